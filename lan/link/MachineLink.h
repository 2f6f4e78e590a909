#pragma once
// One connected machine as the windows' thread sees it: its state and the flags a design
// transfer needs. Its socket and frame assembler live on the network thread (NetworkLoop);
// every frame the machine sends arrives here whole, in order, and only here.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "common/core/Bytes.h"
#include "common/protocol/FrameAssembler.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "lan/link/NetworkLoop.h"
#include "lan/link/ReceiveCheckTimer.h"

struct StateWaitSetup;

// A view of a frame delivered as QByteArray (valid while the array lives unchanged).
inline FrameView frameViewOf(const QByteArray& frame) {
  return FrameView(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
}
inline QByteArray toByteArray(ByteView bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

class MachineLink : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<FrameAssembler::TimePoint()>;

  // Takes the connected descriptor over; attachToNetwork() hands it to the network thread.
  // name: from the machine list, or empty.
  MachineLink(std::shared_ptr<NetworkLoop> network, int descriptor, const QString& name, QObject* parent = nullptr);
  ~MachineLink() override;

  // The machine's name, else its dotted address: the caption of its window.
  QString name() const { return name_; }
  // The name, told apart from another link's equal name by the address.
  QString displayName() const { return displayName_; }
  void setDisplayName(const QString& displayName);
  // Reading starts: frames go to this link from now on.
  void attachToNetwork();
  QHostAddress address() const { return address_; }
  quint16 port() const { return port_; }
  QHostAddress localAddress() const { return localAddress_; }
  quint16 localPort() const { return localPort_; }
  bool isConnected() const { return !closed_; }

  // Production batch size entered for this machine; 0 until set.
  int batchSize() const { return batchSize_; }
  void setBatchSize(int size) { batchSize_ = size; }

  // Writes one whole frame. Nothing is written once the link is closed (logged).
  void send(const Bytes& frame);
  void send(ByteView frame);
  void send(const QByteArray& frame);
  // Closes the connection; disconnected() follows.
  void disconnectFromMachine();
  // Closes at once, dropping unwritten bytes (a replaced or broken-off connection).
  void abortConnection();

  // 0 ready, 1 colour change, 3 error, 4 menu, 68 busy (MachineStates.h). State frames
  // of this machine set it as they arrive.
  int machineState() const { return machineState_; }
  void setMachineState(int state);
  // Clear while a design transfer to this machine runs.
  bool isReady() const { return ready_; }
  void setReady(bool ready) { ready_ = ready; }
  bool transferRunning() const { return transferRunning_; }
  void setTransferRunning(bool running) { transferRunning_ = running; }

  // Marks the machine busy, asks for its state and waits (the event loop keeps running) at
  // most 3 s until it reports 0 or 4; returns the state then. Returns 68 at once, sending
  // nothing, while the ready flag is clear. The link may be gone when this returns:
  // callers hold it in a QPointer and check it.
  int CheckMachineBusy();
  // The same wait with the caller's accepted states (StateWait.h).
  int CheckMachineBusy(const StateWaitSetup& setup);
  static constexpr int StateWaitMilliseconds = 3000;
  // Marks the machine busy and asks for its state, without waiting.
  void SendStateQuery();
  // Asks for a history report (kinds of historyRequestFor()).
  void RequestHistoryReport(std::uint8_t kind);

  // Tests replace the clock and the timer of the 5 s receive check and drive the check
  // themselves.
  void setClock(Clock clock);
  void setReceiveCheckTimer(std::unique_ptr<ReceiveCheckTimer> timer);
  // Tests: shown the state wait's time limit as it starts, so that they can end the wait by
  // firing it (start(0)) instead of letting real seconds pass, or see that it never fired.
  using StateWaitObserver = std::function<void(QTimer& limit)>;
  void setStateWaitObserver(StateWaitObserver observer) { stateWaitObserver_ = std::move(observer); }
  // Takes in what the socket already holds, then drops an unfinished frame older than 5 s;
  // true (and receiveTimedOut()) when it did.
  bool checkReceiveTimeout();
  // As last reported by the network thread.
  bool receiveInProgress() const { return receiving_; }
  // Bytes that have reached this side but are not in a frame handed to this link yet (the
  // system's buffer, an unfinished frame, frames on their way from the network thread).
  qint64 bytesWaiting() const;

  // A frame this handler takes as it arrives is not queued behind other machines' frames (a
  // design transfer's block answer: the next block goes out at once). It runs on the network
  // thread, as the frame arrives, without waiting for this one; `answer` is written to the
  // machine at once. It is offered only while no frame of this machine waits before it, so
  // the machine's order holds; false queues the frame as usual. Setting it waits until a
  // call of the one before has returned.
  using ExpressHandler = LinkChannel::ExpressHandler;
  void setExpressHandler(ExpressHandler handler);

  // While held, complete frames are kept in order and handed on only after release (a
  // machine's window is built some turns after its connection is taken).
  void holdFrames();
  void releaseFrames();
  bool framesHeld() const { return held_; }
  // Complete frames not handed on yet.
  int framesWaiting() const { return static_cast<int>(inbox_.size()); }

  // Deletes the link later, but never while it is handing frames on (a frame handler that
  // runs an event loop must find the link alive when it returns).
  void deleteWhenIdle();

 signals:
  // Every complete frame from the machine, in order.
  void frameReceived(const QByteArray& frame);
  // An unfinished frame was dropped after 5 s.
  void receiveTimedOut();
  // The express handler took one or more frames since this was last told (told a few times
  // a second at most).
  void expressFramesTaken();
  // The connection was aborted on this side's network (not closed by the machine).
  void abortedByMachine();
  void machineStateChanged(int state);
  // Once, when the connection has ended.
  void disconnected();

 private:
  friend class FrameDeliveryPump;
  friend class NetworkLoop;
  // What the network thread reports for this link, in order.
  void networkEvent(LinkEvent& event);
  void takeFrame(QByteArray&& frame);
  void receivingReported(bool inProgress, FrameAssembler::TimePoint deadline, std::uint64_t seq);
  // Queues the link for the delivery of its next frame (frames go out in order, one per
  // link in turn).
  void scheduleDelivery();
  void deliverNextFrame();
  void handFrameOn(const QByteArray& frame);
  void armReceiveCheck();
  void markClosed();
  FrameAssembler::TimePoint now() const;

  std::shared_ptr<NetworkLoop> network_;
  std::shared_ptr<LinkChannel> channel_;
  int descriptor_ = -1;
  bool attached_ = false;
  bool receiving_ = false;
  FrameAssembler::TimePoint receiveDeadline_{};
  std::uint64_t receivingSeq_ = 0;
  QString name_;
  QString displayName_;
  QHostAddress address_;
  quint16 port_ = 0;
  QHostAddress localAddress_;
  quint16 localPort_ = 0;
  int batchSize_ = 0;
  int machineState_ = 68;
  bool ready_ = true;
  bool transferRunning_ = false;
  bool closed_ = false;
  QList<QByteArray> inbox_;
  bool deliveryScheduled_ = false;
  bool held_ = false;
  int deliveryDepth_ = 0;
  bool deletePending_ = false;
  std::unique_ptr<ReceiveCheckTimer> receiveCheck_;
  Clock clock_;
  StateWaitObserver stateWaitObserver_;
};
