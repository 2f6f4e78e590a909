#include "lan/link/MachineLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>

#include "common/protocol/MachineStates.h"
#include "common/services/StateWait.h"
#include "lan/link/LinkTrace.h"
#include "lan/link/MachineSessionLink.h"

namespace {

QHostAddress plainAddress(const QHostAddress& address) {
  bool isIpv4 = false;
  const quint32 value = address.toIPv4Address(&isIpv4);
  return isIpv4 ? QHostAddress(value) : address;
}

}  // namespace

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

MachineLink::MachineLink(QTcpSocket* socket, const QString& name, QObject* parent)
    : QObject(parent), socket_(socket), clock_([] { return FrameAssembler::Clock::now(); }) {
  socket->setParent(this);
  address_ = plainAddress(socket->peerAddress());
  port_ = socket->peerPort();
  localAddress_ = plainAddress(socket->localAddress());
  localPort_ = socket->localPort();
  name_ = name.isEmpty() ? address_.toString() : name;
  displayName_ = name_;
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

  setReceiveCheckTimer(std::make_unique<QtReceiveCheckTimer>());
  connect(socket, &QTcpSocket::readyRead, this, &MachineLink::readAvailable);
  connect(socket, &QTcpSocket::disconnected, this, &MachineLink::markClosed);
  connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (!socket_) return;
    switch (error) {
      case QAbstractSocket::RemoteHostClosedError:
        break;  // the machine closed or reset the connection: disconnected() follows
      case QAbstractSocket::NetworkError:
      case QAbstractSocket::SocketTimeoutError:
        qCInfo(lcLink) << displayName_ << "connection aborted:" << socket_->errorString();
        emit abortedByMachine();
        abortConnection();
        return;
      default:
        qCWarning(lcLink) << displayName_ << "socket error:" << socket_->errorString();
        break;
    }
    if (socket_->state() == QAbstractSocket::UnconnectedState) markClosed();
  });
  if (socket->state() != QAbstractSocket::ConnectedState) closed_ = true;
}

MachineLink::~MachineLink() {
  if (socket_) socket_->disconnect(this);
}

void MachineLink::send(const Bytes& frame) { send(ByteView(frame)); }

void MachineLink::send(const QByteArray& frame) { send(frameViewOf(frame).bytes()); }

void MachineLink::send(ByteView frame) {
  if (closed_ || !socket_) {
    qCWarning(lcLink) << displayName_ << "not connected: frame of" << frame.size() << "bytes not sent";
    return;
  }
  const QByteArray bytes = toByteArray(frame);
  qCDebug(lcLinkTrace).noquote() << displayName_ << "out" << bytes.toHex(' ');
  const qint64 written = socket_->write(bytes);
  if (written != bytes.size())
    qCWarning(lcLink) << displayName_ << "write failed:" << socket_->errorString();
}

void MachineLink::disconnectFromMachine() {
  if (closed_ || !socket_) return;
  socket_->disconnectFromHost();
  if (socket_ && socket_->state() == QAbstractSocket::UnconnectedState) markClosed();
}

void MachineLink::abortConnection() {
  if (socket_) socket_->abort();
  markClosed();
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

void MachineLink::setClock(Clock clock) { clock_ = std::move(clock); }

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
  if (!socket_) return 0;
  qint64 waiting = socket_->bytesAvailable();
  const qintptr descriptor = socket_->socketDescriptor();
  int inSystem = 0;
  if (descriptor >= 0 && ::ioctl(static_cast<int>(descriptor), FIONREAD, &inSystem) == 0 && inSystem > 0)
    waiting += inSystem;
  return waiting;
}

void MachineLink::readWaiting() {
  if (!socket_ || closed_) return;
  if (socket_->bytesAvailable() > 0) readAvailable();
  if (bytesWaiting() <= 0) return;
  // The system holds bytes, so the zero wait finds the socket readable at once (it cannot
  // time out) and the read comes back through readyRead.
  socket_->waitForReadyRead(0);
  if (socket_ && socket_->bytesAvailable() > 0) readAvailable();
}

void MachineLink::readAvailable() {
  if (!socket_) return;
  const QByteArray bytes = socket_->readAll();
  if (bytes.isEmpty()) return;
  const auto droppedBefore = assembler_.framesDropped();
  const auto skippedBefore = assembler_.bytesSkipped();
  const auto countBefore = inbox_.size();
  assembler_.feed(frameViewOf(bytes).bytes(), now(), [this](ByteView frame) {
    QByteArray copy = toByteArray(frame);
    qCDebug(lcLinkTrace).noquote() << displayName_ << "in " << copy.toHex(' ');
    if (express_ && !held_ && inbox_.isEmpty() && deliveryDepth_ == 0 && express_(copy)) return;
    inbox_.append(std::move(copy));
  });
  if (assembler_.framesDropped() != droppedBefore)
    qCWarning(lcLink) << displayName_ << "dropped" << (assembler_.framesDropped() - droppedBefore)
                   << "frame(s) with an impossible length";
  if (assembler_.bytesSkipped() != skippedBefore)
    qCDebug(lcLinkTrace) << displayName_ << "skipped" << (assembler_.bytesSkipped() - skippedBefore)
                         << "byte(s) outside frames";
  armReceiveCheck();
  // Frames are handed on from a posted call, not from inside readyRead: a handler that
  // waits for this machine's answer (a nested event loop) must still see readyRead again.
  if (!held_ && inbox_.size() != countBefore) scheduleDelivery();
}

void MachineLink::scheduleDelivery() {
  if (deliveryScheduled_) return;
  deliveryScheduled_ = true;
  FrameDeliveryPump::instance().schedule(this);
}

void MachineLink::releaseFrames() {
  if (!held_) return;
  held_ = false;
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
  if (deliveryDepth_ == 0 && deletePending_) deleteLater();
}

void MachineLink::deleteWhenIdle() {
  if (deliveryDepth_ > 0)
    deletePending_ = true;
  else
    deleteLater();
}

void MachineLink::armReceiveCheck() {
  if (closed_ || !assembler_.inProgress()) {
    receiveCheck_->stop();
    return;
  }
  if (receiveCheck_->isActive()) return;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(assembler_.deadline() - now());
  receiveCheck_->start(std::chrono::milliseconds(std::max<qint64>(0, remaining.count()) + 1));
}

bool MachineLink::checkReceiveTimeout() {
  // After a long turn of the event loop this check can run before the socket's read event
  // does: what has already arrived is taken in first, so only a frame whose bytes stopped
  // coming is dropped.
  readWaiting();
  if (!assembler_.checkTimeout(now())) return false;
  qCWarning(lcLink) << displayName_ << "unfinished frame dropped after 5 s";
  emit receiveTimedOut();
  return true;
}
