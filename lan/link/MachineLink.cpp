#include "lan/link/MachineLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "common/protocol/MachineStates.h"
#include "common/services/StateWait.h"
#include "lan/link/LinkTrace.h"
#include "lan/link/MachineSessionLink.h"

// Hands on the frames of every link, one frame per link in turn, within a time budget per
// turn of the event loop: a backlog from hundreds of machines is worked off over several
// turns, no machine waits behind another's backlog, and the windows repaint and answer the
// operator in between.
//
// A turn also ends after a number of frames: each frame may leave a machine window to repaint,
// and the paint pass that follows the turn grows with the windows left dirty (with hundreds
// of overlapping windows, each dirty one costs a walk over all of them). Frames handled in 10 ms
// can leave a paint pass of over 50 ms; a few dozen frames keep it short.
class FrameDeliveryPump {
 public:
  static constexpr qint64 BudgetMilliseconds = 10;
  static constexpr int FramesPerTurn = 40;

  static FrameDeliveryPump& instance() {
    static FrameDeliveryPump pump;
    return pump;
  }

  void schedule(MachineLink* link) {
    waiting_.append(link);
    post();
  }

 private:
  void post() {
    if (posted_) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    posted_ = true;
    QMetaObject::invokeMethod(application, [this] { run(); }, Qt::QueuedConnection);
  }

  void run() {
    posted_ = false;
    QElapsedTimer turn;
    turn.start();
    // A frame handler may run an event loop of its own, and this pump again inside it:
    // the list is looked at afresh after every frame.
    int handed = 0;
    while (!waiting_.isEmpty()) {
      if (turn.elapsed() >= BudgetMilliseconds || handed == FramesPerTurn) {
        post();
        return;
      }
      const QPointer<MachineLink> link = waiting_.takeFirst();
      if (!link) continue;
      ++handed;
      link->deliverNextFrame();
    }
  }

  QList<QPointer<MachineLink>> waiting_;
  bool posted_ = false;
};

namespace {

QHostAddress addressOf(const sockaddr_in& address) { return QHostAddress(ntohl(address.sin_addr.s_addr)); }

}  // namespace

MachineLink::MachineLink(std::shared_ptr<NetworkLoop> network, int descriptor, const QString& name, QObject* parent)
    : QObject(parent),
      network_(std::move(network)),
      channel_(std::make_shared<LinkChannel>()),
      descriptor_(descriptor),
      clock_([] { return FrameAssembler::Clock::now(); }) {
  channel_->id = network_->nextId();
  channel_->link = this;
  sockaddr_in peer{};
  sockaddr_in local{};
  socklen_t peerSize = sizeof peer;
  socklen_t localSize = sizeof local;
  // A connection the machine ended before it was taken has no peer any more.
  if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
      ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || peer.sin_family != AF_INET) {
    closed_ = true;
  } else {
    address_ = addressOf(peer);
    port_ = ntohs(peer.sin_port);
    localAddress_ = addressOf(local);
    localPort_ = ntohs(local.sin_port);
  }
  name_ = name.isEmpty() ? address_.toString() : name;
  displayName_ = name_;
  setReceiveCheckTimer(std::make_unique<QtReceiveCheckTimer>());
}

MachineLink::~MachineLink() {
  channel_->link = nullptr;
  {
    std::lock_guard lock(channel_->mutex);
    channel_->express = {};
  }
  if (attached_)
    network_->abort(channel_->id);
  else if (descriptor_ >= 0)
    ::close(descriptor_);
}

void MachineLink::setDisplayName(const QString& displayName) {
  displayName_ = displayName;
  if (attached_) network_->rename(channel_->id, displayName);
}

void MachineLink::attachToNetwork() {
  if (attached_ || descriptor_ < 0) return;
  if (closed_) {
    ::close(descriptor_);
    descriptor_ = -1;
    return;
  }
  attached_ = true;
  network_->attach(channel_, descriptor_, displayName_);
  descriptor_ = -1;
}

void MachineLink::setExpressHandler(ExpressHandler handler) {
  std::lock_guard lock(channel_->mutex);
  channel_->express = std::move(handler);
}

void MachineLink::send(const Bytes& frame) { send(ByteView(frame)); }

void MachineLink::send(const QByteArray& frame) { send(frameViewOf(frame).bytes()); }

void MachineLink::send(ByteView frame) {
  if (closed_ || !attached_) {
    qCWarning(lcLink) << displayName_ << "not connected: frame of" << frame.size() << "bytes not sent";
    return;
  }
  QByteArray bytes = toByteArray(frame);
  qCDebug(lcLinkTrace).noquote() << displayName_ << "out" << bytes.toHex(' ');
  network_->send(channel_->id, std::move(bytes));
}

void MachineLink::disconnectFromMachine() {
  if (closed_) return;
  // What was sent before still goes out; the network thread closes after it.
  if (attached_) network_->disconnect(channel_->id);
  markClosed();
}

void MachineLink::abortConnection() {
  if (attached_ && !closed_) network_->abort(channel_->id);
  markClosed();
}

void MachineLink::networkEvent(LinkEvent& event) {
  switch (event.kind) {
    case LinkEvent::Kind::Frame:
      channel_->bytesUnhanded.fetch_sub(event.frame.size());
      takeFrame(std::move(event.frame));
      return;
    case LinkEvent::Kind::Receiving:
      receivingReported(event.inProgress, event.deadline, event.seq);
      return;
    case LinkEvent::Kind::ExpressTaken:
      channel_->expressNoticePosted = false;
      emit expressFramesTaken();
      return;
    case LinkEvent::Kind::Closed:
      markClosed();
      return;
    case LinkEvent::Kind::Aborted:
      if (closed_) return;
      qCInfo(lcLink) << displayName_ << "connection aborted:" << event.error;
      emit abortedByMachine();
      abortConnection();
      return;
  }
}

void MachineLink::takeFrame(QByteArray&& frame) {
  // A link closed on this side hands nothing on any more.
  if (closed_) {
    channel_->framesUnhanded.fetch_sub(1);
    return;
  }
  inbox_.append(std::move(frame));
  // Frames are handed on from a posted call, not from here: a handler that waits for this
  // machine's answer (a nested event loop) must still see the frames that follow.
  if (!held_) scheduleDelivery();
}

void MachineLink::receivingReported(bool inProgress, FrameAssembler::TimePoint deadline, std::uint64_t seq) {
  if (seq <= receivingSeq_) return;  // the receive check has seen a newer state
  receivingSeq_ = seq;
  receiving_ = inProgress;
  receiveDeadline_ = deadline;
  armReceiveCheck();
}

void MachineLink::markClosed() {
  if (closed_) return;
  closed_ = true;
  receiveCheck_->stop();
  // Frames that arrived before the end are handed on before the end is (held ones have
  // nobody to go to).
  if (deliveryDepth_ == 0 && !held_)
    while (!inbox_.isEmpty()) handFrameOn(inbox_.takeFirst());
  emit disconnected();
}

void MachineLink::setMachineState(int state) {
  if (state == machineState_) return;
  machineState_ = state;
  emit machineStateChanged(state);
}

void MachineLink::SendStateQuery() {
  setMachineState(MachineState::Busy);
  send(ByteView(CommandTemplate::StateRequest));
}

void MachineLink::RequestHistoryReport(std::uint8_t kind) { send(ByteView(historyRequestFor(kind))); }

// The design transfer's wait: ready (0) or menu (4).
int MachineLink::CheckMachineBusy() { return CheckMachineBusy(sendStateWait()); }

namespace {

// The real timer, shown to the test's observer once it runs.
class ObservedWaitTimer : public QtWaitTimer {
 public:
  explicit ObservedWaitTimer(MachineLink::StateWaitObserver observer) : observer_(std::move(observer)) {}
  void start(std::chrono::milliseconds interval, std::function<void()> fired) override {
    QtWaitTimer::start(interval, std::move(fired));
    if (observer_) observer_(timer());
  }

 private:
  MachineLink::StateWaitObserver observer_;
};

}  // namespace

int MachineLink::CheckMachineBusy(const StateWaitSetup& setup) {
  MachineSessionLink session(this);
  const StateWaitObserver observer = stateWaitObserver_;
  return StateWait::run(&session, setup, {}, [observer] { return std::make_unique<ObservedWaitTimer>(observer); });
}

FrameAssembler::TimePoint MachineLink::now() const { return clock_(); }

void MachineLink::setClock(Clock clock) {
  clock_ = clock;
  std::lock_guard lock(channel_->mutex);
  channel_->clock = std::move(clock);
}

void MachineLink::setReceiveCheckTimer(std::unique_ptr<ReceiveCheckTimer> timer) {
  if (receiveCheck_) receiveCheck_->stop();
  receiveCheck_ = std::move(timer);
  receiveCheck_->setHandler([this] {
    checkReceiveTimeout();
    armReceiveCheck();
  });
  armReceiveCheck();
}

qint64 MachineLink::bytesWaiting() const {
  if (!attached_ || closed_) return 0;
  return network_->bytesNotAssembled(channel_->id) + channel_->bytesUnhanded.load();
}

void MachineLink::scheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  FrameDeliveryPump::instance().schedule(this);
}

void MachineLink::holdFrames() {
  held_ = true;
  channel_->held = true;
}

void MachineLink::releaseFrames() {
  if (!held_) return;
  held_ = false;
  channel_->held = false;
  if (!inbox_.isEmpty()) scheduleDelivery();
}

void MachineLink::deliverNextFrame() {
  deliveryScheduled_ = false;
  if (held_ || inbox_.isEmpty()) return;
  const QByteArray frame = inbox_.takeFirst();
  // The next frame is queued before this one is handled, so that a handler waiting for this
  // machine's answer (in an event loop of its own) still receives it.
  if (!inbox_.isEmpty()) scheduleDelivery();
  handFrameOn(frame);
}

void MachineLink::handFrameOn(const QByteArray& frame) {
  ++deliveryDepth_;
  if (const auto state = machineStateFromFrame(frameViewOf(frame))) setMachineState(*state);
  emit frameReceived(frame);
  --deliveryDepth_;
  // Only now may the express path take this machine's next frame: nothing of it waits.
  const int unhanded = channel_->framesUnhanded.fetch_sub(1) - 1;
  if (unhanded <= LinkChannel::ResumeBelow && channel_->readingPaused.load() && channel_->readingPaused.exchange(false))
    network_->resumeReading(channel_->id);
  if (deliveryDepth_ == 0 && deletePending_) deleteLater();
}

void MachineLink::deleteWhenIdle() {
  if (deliveryDepth_ > 0)
    deletePending_ = true;
  else
    deleteLater();
}

void MachineLink::armReceiveCheck() {
  if (closed_ || !receiving_) {
    receiveCheck_->stop();
    return;
  }
  if (receiveCheck_->isActive()) return;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(receiveDeadline_ - now());
  receiveCheck_->start(std::chrono::milliseconds(std::max<qint64>(0, remaining.count()) + 1));
}

bool MachineLink::checkReceiveTimeout() {
  if (!attached_ || closed_) return false;
  // After a long turn of this thread the check can run late: the network thread takes in
  // what has already arrived first, so only a frame whose bytes stopped coming is dropped.
  const ReceiveCheckResult result = network_->checkReceive(channel_->id, now());
  if (result.seq > receivingSeq_) {
    receivingSeq_ = result.seq;
    receiving_ = result.inProgress;
    receiveDeadline_ = result.deadline;
  }
  if (!result.timedOut) return false;
  qCWarning(lcLink) << displayName_ << "unfinished frame dropped after 5 s";
  emit receiveTimedOut();
  return true;
}
