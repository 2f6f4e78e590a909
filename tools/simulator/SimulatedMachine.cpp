/*
 * Plays a machine's end of a TCP connection to the program's server. Outgoing frames go through
 * sendFrame, which reports them and then either holds them back for flush() or passes them to
 * queueWrite. queueWrite cuts the bytes into pieces, and writeNow writes each piece, either at
 * once or one per timer tick, counting bytes so the connection can be cut at a chosen point.
 * Incoming bytes are split into frames by the frame assembler or a custom splitter; each frame is
 * logged and signalled, then handled by answer(), which replies to setting, remote-operation,
 * status and state requests from the current MachineProfile.
 */
#include "tools/simulator/SimulatedMachine.h"

#include <QPointer>
#include <QTcpSocket>

#include "common/protocol/FrameView.h"

namespace {

QByteArray toByteArray(ByteView bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// The socket is a child of this object, so it is destroyed with the machine.
SimulatedMachine::SimulatedMachine(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
  // Each timeout writes one piece, and writeNextPiece restarts the timer while pieces remain.
  pieceTimer_.setSingleShot(true);
  connect(&pieceTimer_, &QTimer::timeout, this, &SimulatedMachine::writeNextPiece);
  // Qt calls slots in the order they were connected, so connected() is emitted before the handler
  // connected later sets connected_.
  connect(socket_, &QTcpSocket::connected, this, [this] {
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit connected();
  });
  connect(socket_, &QTcpSocket::disconnected, this, &SimulatedMachine::disconnected);
  connect(socket_, &QTcpSocket::readyRead, this, &SimulatedMachine::readAvailable);
  // An error counts as a failed connection only before a connection was made; an error on a live
  // connection, such as the server closing it, emits nothing here.
  connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
    if (!connected_) emit connectFailed(socket_->errorString());
  });
  connect(socket_, &QTcpSocket::connected, this, [this] { connected_ = true; });
}

// Drops the socket's connections to this object, so signals the socket emits while it is destroyed
// as a child do not reach a machine that is already partly destroyed.
SimulatedMachine::~SimulatedMachine() { socket_->disconnect(this); }

void SimulatedMachine::setStateReply(const QByteArray& letters, int delayMilliseconds,
                                     std::optional<std::uint16_t> errorCode) {
  stateLetters_ = letters;
  stateCode_ = errorCode;
  stateDelay_ = delayMilliseconds;
}

void SimulatedMachine::setSplit(int pieceSize, int pieceDelayMilliseconds) {
  pieceSize_ = pieceSize;
  pieceDelay_ = pieceDelayMilliseconds;
}

void SimulatedMachine::connectToServer(const QHostAddress& host, quint16 port, const QHostAddress& localAddress) {
  // Reset so that errors during this new attempt are reported as connectFailed again.
  connected_ = false;
  // Port 0 lets the system choose the port; only the source address is fixed.
  if (!localAddress.isNull()) socket_->bind(localAddress, 0);
  socket_->connectToHost(host, port);
}

void SimulatedMachine::disconnectFromServer() { socket_->disconnectFromHost(); }

void SimulatedMachine::abort() { socket_->abort(); }

bool SimulatedMachine::isConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

QHostAddress SimulatedMachine::localAddress() const { return socket_->localAddress(); }

void SimulatedMachine::sendFrame(const Bytes& frame) {
  const QByteArray bytes = toByteArray(frame);
  // frameSent fires for every frame, held-back ones included, when the frame is sent, not when its
  // bytes are written.
  emit frameSent(bytes);
  if (coalesce_) {
    heldBack_ += bytes;
    return;
  }
  queueWrite(bytes);
}

bool SimulatedMachine::sendNamed(const QString& kind) {
  const auto frame = MachineFrames::named(kind, profile_);
  if (!frame) return false;
  sendFrame(*frame);
  return true;
}

// Raw bytes bypass frameSent and coalescing, but they are still split, delayed and counted toward
// the drop point.
void SimulatedMachine::sendRaw(const QByteArray& bytes) { queueWrite(bytes); }

void SimulatedMachine::flush() {
  if (heldBack_.isEmpty()) return;
  // All held-back frames go out as one buffer, so with splitting on, a piece may span a frame
  // boundary.
  queueWrite(heldBack_);
  heldBack_.clear();
}

void SimulatedMachine::queueWrite(const QByteArray& bytes) {
  if (pieceSize_ <= 0) {
    pieces_.append(bytes);
  } else {
    // A 10-byte frame with pieceSize 4 becomes pieces of 4, 4 and 2 bytes.
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize_) pieces_.append(bytes.mid(at, pieceSize_));
  }
  if (pieceDelay_ <= 0) {
    while (!pieces_.isEmpty()) writeNow(pieces_.takeFirst());
  } else if (!pieceTimer_.isActive()) {
    // With a delay set, the first piece goes out at once if no timer is running; otherwise the new
    // pieces wait in the queue behind those still pending.
    writeNextPiece();
  }
}

void SimulatedMachine::writeNextPiece() {
  if (pieces_.isEmpty()) return;
  writeNow(pieces_.takeFirst());
  if (!pieces_.isEmpty()) pieceTimer_.start(pieceDelay_);
}

void SimulatedMachine::writeNow(const QByteArray& bytes) {
  // Pieces written while disconnected are dropped, not kept for a later connection.
  if (!isConnected()) return;
  QByteArray piece = bytes;
  // The cut happens when this piece reaches the limit. With dropAfter_ at 100 and 90 bytes
  // written, a 20-byte piece is shortened to 10; a 10-byte piece is written whole, and the
  // connection still closes.
  const bool cut = dropAfter_ >= 0 && written_ + piece.size() >= dropAfter_;
  if (cut) piece.truncate(dropAfter_ - written_);
  if (!piece.isEmpty()) {
    socket_->write(piece);
    written_ += piece.size();
  }
  socket_->flush();
  if (cut) {
    // A close after the bytes, not a reset: a reset could discard them at the receiver.
    pieces_.clear();
    socket_->disconnectFromHost();
  }
}

void SimulatedMachine::readAvailable() {
  const QByteArray bytes = socket_->readAll();
  QList<QByteArray> frames;
  if (splitter_) {
    frames = splitter_(bytes);
  } else {
    assembler_.feed(ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
                    FrameAssembler::Clock::now(), [&frames](ByteView frame) { frames.append(toByteArray(frame)); });
  }
  // A slot connected to frameReceived or settingReceived may delete the machine; the guard ends
  // the loop before any member is touched again.
  QPointer<SimulatedMachine> self(this);
  for (const QByteArray& frame : frames) {
    if (keepReceived_) received_.append(frame);
    emit frameReceived(frame);
    if (!self) return;
    // A setting frame is stored and applied to the profile before settingReceived, and it is still
    // passed on to answer().
    if (MachineFrames::isSettingFrame(frame)) {
      settings_.append(frame);
      takeSetting(frame);
      emit settingReceived(frame);
      if (!self) return;
    }
    answer(frame);
  }
}

void SimulatedMachine::takeSetting(const QByteArray& frame) {
  // A frame the profile does not take is checked for the frame-position command M "FF", and its
  // third letter is recorded.
  if (MachineFrames::applySetting(profile_, frame)) return;
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  if (view.type() == 'M' && view.letter(0) == 'F' && view.letter(1) == 'F') framePositions_.append(static_cast<char>(view.letter(2)));
}

void SimulatedMachine::answer(const QByteArray& frame) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  if (view.isFromMachine()) return;
  if (view.type() == 'O' && view.hasLetters("DT")) {
    // Design top: the machine takes it and says what it is now.
    const auto value = view.u8(8);
    // Values other than 'Y' and 'N' are ignored, and no reply is sent.
    if (!value || (*value != 'Y' && *value != 'N')) return;
    profile_.designTop = *value == 'Y';
    if (answerRemote_) sendFrame(MachineFrames::designTopReply(profile_.designTop));
    return;
  }
  // The checks run in order, and the first that takes the frame ends the handling, so a frame
  // taken as a remote or kept setting gets no further answer.
  if (MachineFrames::takeRemoteSetting(frame, profile_)) return;
  if (MachineFrames::keepSetting(frame, profile_)) return;
  // Every remaining 'M' frame ends here, whether it changed the create options, was a lettering
  // order, or neither.
  if (view.type() == 'M') {
    if (RemoteSettings::applyCreateOptions(frame, profile_)) {
      emit createOptionsChanged(toByteArray(ByteView(profile_.createOptions.data(), profile_.createOptions.size())));
    } else if (const auto order = RemoteSettings::letterOrder(frame)) {
      letterOrders_.append(*order);
      emit letterOrderReceived(*order);
    }
    return;
  }
  if (view.type() != 'R') return;
  if (view.hasLetters("RI\xFF")) {
    ++patternInfoRequests_;
    emit patternInfoRequested();
    if (answerStatus_) sendFrame(MachineFrames::status(profile_));
    return;
  }
  if (answerRemote_) {
    if (view.hasLetters("RD\xFF")) {
      if (patternPages_ > 0) {
        sendFrame(MachineFrames::patternListPage(profile_, nextPage_, patternPages_));
        // The pages cycle: with 3 pages, successive "RD" requests get pages 0, 1, 2, then 0 again.
        nextPage_ = nextPage_ + 1 >= patternPages_ ? 0 : nextPage_ + 1;
        return;
      }
      sendFrame(MachineFrames::patternNames(profile_));
      sendFrame(MachineFrames::patternListPage(profile_));
      return;
    }
    if (const auto reply = MachineFrames::remoteReply(frame, profile_)) {
      sendFrame(*reply);
      return;
    }
  }
  // "RIR" and "RJ" are answered even when remote answering is switched off.
  if (view.hasLetters("RIR")) {
    if (answerStatus_) sendFrame(MachineFrames::status(profile_));
  } else if (view.hasLetters("RJ\xFF")) {
    if (stateDelay_ < 0) return;
    // The reply is built now, so a later setStateReply does not change a reply already waiting on
    // the timer.
    const Bytes reply = MachineFrames::state(stateLetters_, stateCode_);
    if (stateDelay_ == 0)
      sendFrame(reply);
    else
      QTimer::singleShot(stateDelay_, this, [this, reply] { sendFrame(reply); });
  }
}
