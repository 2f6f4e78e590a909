#pragma once
// The one thread that owns the USB pipes of a running link. It waits in poll() on the read
// pipe, a wake-up descriptor and, while something is queued, the write pipe; so it can always
// be stopped and never blocks in a read or a write.
//
// - Reads take up to 1024 bytes; the frame assembler (the USB policy) turns them into frames.
//   An unfinished frame is dropped 3 s after its last byte, once a look finds the pipe empty:
//   a thread held up past that time reads what came meanwhile first, since the rest of the
//   frame may be among it.
// - Writes come from one queue, in order: commands (one block each) and pattern jobs (their
//   pieces one after the other, nothing written between them). Nothing queued is dropped
//   while the link is up.
// - The machine's end closing (a hang-up or end of file on the read pipe), a read error or a
//   write error (EPIPE: the machine no longer reads) end the link: both pipes are closed, a
//   running or waiting job ends with WriteFailed, and ended() tells why.
// - Frames, job progress and the end go out as signals from the worker thread; connect them
//   queued. The worker never touches a widget or a timer.

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/FrameAssembler.h"
#include "serial/link/UsbJob.h"
#include "serial/link/UsbTransport.h"

// Why the link went down.
enum class UsbLinkLoss {
  ReadFailed,      // the machine's end closed or a read failed
  WriteFailed,     // a command could not be written
  JobWriteFailed,  // a pattern job's piece could not be written (the job reports it)
};
Q_DECLARE_METATYPE(UsbLinkLoss)

// How the main thread stops a queued or running pattern job.
struct UsbJobControl {
  enum Stop : int { None = 0, Break = 1, Cancel = 2 };
  std::atomic<int> stop{None};
};

class UsbWorker final : public QObject {
  Q_OBJECT
 public:
  static constexpr std::size_t ReadSize = 1024;
  // Called on the worker thread.
  using Clock = std::function<FrameAssembler::TimePoint()>;

  explicit UsbWorker(UsbPipes pipes, Clock clock = {});
  ~UsbWorker() override;

  void start();
  // Ends the thread and closes the pipes; no signal follows.
  void stop();
  // The thread runs (it has not ended on a failure or a stop).
  bool running() const { return running_.load(); }
  // The write side is open: queued blocks will be written.
  bool writable() const { return writable_.load(); }
  const QString& devicePath() const { return devicePath_; }

  // Both false (nothing queued) once the write side is closed.
  bool queueCommand(Bytes block);
  bool queueJob(std::vector<Bytes> pieces, std::shared_ptr<UsbJobControl> control);
  // Has the thread look at its queue again (a job's stop).
  void wake();
  // Drops a partly assembled frame (any thread).
  void resetAssembler();
  // Every byte read so far.
  std::uint64_t bytesRead() const { return bytesRead_.load(); }

 signals:
  void frameReceived(const QByteArray& frame);
  void jobProgress(qint64 bytesWrittenSoFar);
  void jobFinished(UsbJobResult result);
  void ended(UsbLinkLoss why);

 private:
  struct Item {
    std::vector<Bytes> pieces;                // a command: one piece
    std::shared_ptr<UsbJobControl> control;   // a pattern job only
  };

  void run();
  bool readSome();
  // How long poll() may wait before an unfinished frame's time runs out (-1: no such frame).
  int receiveWait();
  // Drops an unfinished frame whose time has run out.
  void checkReceiveTimeout();
  // Writes what it can of the front item; false on a write failure.
  bool writeSome();
  bool hasWork();
  void fail(UsbLinkLoss why);

  Clock clock_;
  QString devicePath_;
  UniqueFd write_;
  UniqueFd read_;
  UniqueFd wake_;  // eventfd
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> writable_{true};
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> bytesRead_{0};

  std::mutex queueMutex_;
  std::deque<Item> queue_;

  std::mutex assemblerMutex_;
  FrameAssembler assembler_{FramePolicy::usb()};

  // The worker thread's own: where it is in the front item.
  std::size_t piece_ = 0;
  std::size_t offset_ = 0;
  qint64 jobWritten_ = 0;
};
