#pragma once
// The transfer of one design to one machine: the sidecar first when wanted, then the design
// in 3072-byte blocks, each sent only after the machine accepted the one before. One
// transfer object belongs to each machine link (DesignTransfer::of) and dies with it.
//
// The machine window hands it the machine's block answers (M "PPR": onAcknowledge) and
// error stops (M "DSE": onMachineError). The transfer ends by itself after 3 s without an
// answer and when the machine disconnects. finished() says how it ended; only Completed
// means the machine accepted every block.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "common/core/Bytes.h"
#include "common/protocol/transfer/DesignBlockReader.h"
#include "common/services/StateWait.h"

#include "lan/link/MachineLink.h"
class DesignListCache;

class DesignTransfer : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Completed,     // the machine accepted the last block
    Refused,       // the machine answered a block with something other than 'Y'
    TimedOut,      // no answer within 3 s
    MachineError,  // the machine stopped with an error
    Disconnected,  // the machine went away part-way
    ReadFailed,    // the design could not be read
    NotStarted,    // nothing was sent: no such file, not a regular file, too large
    Replaced,      // a new transfer to the same machine took its place
  };
  Q_ENUM(Outcome)

  static constexpr int AnswerWaitMilliseconds = 3000;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The link's transfer, made on first use.
  static DesignTransfer* of(MachineLink* link);

  MachineLink* link() const { return link_; }

  // Send the design's ".zv1" sidecar ahead of it (when there is one). Kept until changed.
  void setSidecarFirst(bool first) { sidecarFirst_ = first; }
  bool sidecarFirst() const { return sidecarFirst_; }

  // Starts a transfer (a running one starts over with this design). False when nothing was
  // sent; finished() has then told why.
  bool SendDesign(const QString& designPath);
  // A transfer a machine asked for: the design and its sidecar go out only as regular files
  // inside the shared folder's canonical root, opened without following a link, so one swapped
  // for a link after it was checked is refused. A sidecar that fails this is left out (the
  // design goes alone) and a warning is logged.
  bool SendSharedDesign(const QString& designPath, const QString& canonicalShareRoot);
  // A production order's send: the sidecar block carries the order (ORDER_INFORMATION) and
  // the design record's thread numbers. The sidecar file itself is not changed.
  bool SendProductionDesign(const QString& designPath, const QByteArray& orderRecord, const QByteArray& designRecord);

  // The machine's answer to the last block (M "PPR"); ignored while no transfer runs.
  void onAcknowledge(const FrameView& frame);
  void onAcknowledge(const QByteArray& frame) { onAcknowledge(frameViewOf(frame)); }
  // The machine stopped with an error (M "DSE"); the text is shown to the operator.
  void onMachineError(const QString& text);
  // Sends the next block or ends the transfer (driven by the answers).
  void SendNextDesignBlock();
  // E "CR" to the machine.
  void SendErrorClear();

  bool isRunning() const { return running_; }
  // The last transfer began with the sidecar block (the design-list cache asks).
  bool sidecarSent() const { return sidecarSent_; }
  QString designPath() const { return designPath_; }
  QString machineHost() const { return machineHost_; }
  int blockCount() const { return static_cast<int>(reader_.blockCount()); }
  int blocksSent() const { return blocksSent_; }

  // The cache the sends are recorded in; by default the program's (DesignListCacheService).
  void setDesignListCache(DesignListCache* cache) { cache_ = cache; cacheSet_ = true; }

  // Tests put in a time of their own for the answer wait: the clock it is counted on (read on
  // the network thread too) and the timer that wakes it, so that they drive the wait to its
  // end without real seconds passing. Set while no transfer runs; by default the steady clock
  // and a precise QTimer.
  void setClock(Clock clock, std::unique_ptr<WaitTimer> timer);

 signals:
  // The transfer began; the design has this many blocks.
  void started(int blockCount);
  void blockSent(int blocksSent, int blockCount);
  // The message names the machine and the design; empty only for a time-out, which the
  // operator sees by the controls coming back.
  void finished(DesignTransfer::Outcome outcome, const QString& message);
  // Something went wrong that does not end the transfer (the sidecar could not be read).
  void problem(const QString& message);

 private:
  explicit DesignTransfer(MachineLink* link);
  ~DesignTransfer() override;
  // The link's express path, on the network thread: an accepted answer to a block that is not
  // the last one sends the next block at once. Anything else (the last block, a refusal, a
  // read failure, which end the transfer and tell the windows) is left to the machine
  // window's usual delivery.
  bool takeAnswerAtOnce(const QByteArray& frame, QByteArray& nextBlock);
  // Blocks went out on the express path: the windows are told, the answer wait runs on.
  void expressBlocksSent();
  // The answer wait, counted from the last block sent.
  void restartAnswerWait();
  void startAnswerWait(std::chrono::milliseconds wait);
  void reportBlocksSent();
  void sendBlock(const Bytes& frame);
  // shareRoot: nothing for a design the operator chose; the share's canonical root (empty:
  // nothing is shared) for one a machine asked for.
  bool start(const QString& designPath, const QByteArray* orderRecord, const QByteArray* designRecord,
             const std::optional<std::filesystem::path>& shareRoot);
  void sendSidecarFirst(const QString& designPath, const QByteArray* orderRecord, const QByteArray* designRecord,
                        const std::filesystem::path& shareRoot);
  void end(Outcome outcome, const QString& message);
  void recordSend(const QString& readPath);
  void timedOut();
  void linkClosed();

  QPointer<MachineLink> link_;
  DesignListCache* cache_ = nullptr;
  bool cacheSet_ = false;
  // The network thread's express path reads blocks and counts them too: reader_, running_,
  // blocksSent_, nextBlockPermitted_ and lastBlockAt_ change, and clock_ is read, only under
  // this lock.
  std::mutex blocks_;
  DesignBlockReader reader_;
  Clock clock_;
  std::chrono::steady_clock::time_point lastBlockAt_{};
  std::unique_ptr<WaitTimer> answerTimer_;
  QString designPath_;
  QString machineHost_;
  QString machineAddress_;
  bool sidecarFirst_ = false;
  bool sidecarSent_ = false;
  std::atomic<bool> running_{false};
  bool nextBlockPermitted_ = false;
  std::atomic<int> blocksSent_{0};
  int blocksReported_ = 0;  // by blockSent()
};
