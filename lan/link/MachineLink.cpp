#include "lan/link/MachineLink.h"

#include <QEventLoop>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>

#include "common/protocol/MachineStates.h"
#include "lan/link/LinkTrace.h"

namespace {

QHostAddress plainAddress(const QHostAddress& address) {
  bool isIpv4 = false;
  const quint32 value = address.toIPv4Address(&isIpv4);
  return isIpv4 ? QHostAddress(value) : address;
}

}  // namespace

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

  receiveCheck_.setSingleShot(true);
  connect(&receiveCheck_, &QTimer::timeout, this, [this] {
    checkReceiveTimeout();
    armReceiveCheck();
  });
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
  receiveCheck_.stop();
  // Frames that arrived before the end are handed on before the end is.
  if (!inbox_.isEmpty() && deliveryDepth_ == 0) deliverFrames();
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

int MachineLink::CheckMachineBusy() {
  setMachineState(MachineState::Busy);
  if (!ready_) return MachineState::Busy;
  send(ByteView(CommandTemplate::StateRequest));
  if (closed_) return machineState_;

  QPointer<MachineLink> self(this);
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  limit.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the wait 5 % early
  connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &MachineLink::machineStateChanged, &loop, [&loop](int state) {
    if (state == MachineState::Ready || state == MachineState::Menu) loop.quit();
  });
  connect(this, &MachineLink::disconnected, &loop, &QEventLoop::quit);
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  limit.start(StateWaitMilliseconds);
  if (stateWaitObserver_) stateWaitObserver_(limit);
  loop.exec();
  if (!self) return MachineState::Busy;
  return machineState_;
}

FrameAssembler::TimePoint MachineLink::now() const { return clock_(); }

void MachineLink::setClock(Clock clock) { clock_ = std::move(clock); }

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
  if (inbox_.size() != countBefore && !deliveryScheduled_) {
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(this, &MachineLink::deliverFrames, Qt::QueuedConnection);
  }
}

void MachineLink::deliverFrames() {
  deliveryScheduled_ = false;
  ++deliveryDepth_;
  while (!inbox_.isEmpty()) {
    const QByteArray frame = inbox_.takeFirst();
    if (const auto state = machineStateFromFrame(frameViewOf(frame))) setMachineState(*state);
    emit frameReceived(frame);
  }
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
    receiveCheck_.stop();
    return;
  }
  if (receiveCheck_.isActive()) return;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(assembler_.deadline() - now());
  receiveCheck_.start(std::max<qint64>(0, remaining.count()) + 1);
}

bool MachineLink::checkReceiveTimeout() {
  if (!assembler_.checkTimeout(now())) return false;
  qCWarning(lcLink) << displayName_ << "unfinished frame dropped after 5 s";
  emit receiveTimedOut();
  return true;
}
