#include "serial/link/SerialLink.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

#include "common/protocol/Frames.h"
#include "serial/link/UsbLink.h"
#include "serial/link/UsbTransport.h"

// Off unless asked for (QT_LOGGING_RULES="zorvo.link.trace.debug=true"): every byte out and in.
Q_LOGGING_CATEGORY(linkTrace, "zorvo.link.trace", QtWarningMsg)

namespace {

QByteArray hex(ByteView bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toHex(' ');
}

}  // namespace

SerialLink::SerialLink(const SerialSettings::SerialLine& line, Clock clock, TimerFactory timers, QObject* parent)
    : SessionLink(parent), line_(line),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      timers_(timers ? std::move(timers) : TimerFactory([] { return std::make_unique<QtWaitTimer>(); })),
      pacingTimer_(timers_()), closedTimer_(timers_()), writeTimer_(timers_()), receiveTimer_(timers_()) {
  port_.CommName = QString::fromStdString(line_.device);
  port_.SetBaudRate(static_cast<std::uint32_t>(line_.baud));
  port_.SetByteSize(cbs8);
  port_.SetParity(cpNone);
  port_.SetStopBits(csb1);
  port_.SetFlowControls(cfRtsCts);
  connect(&port_, &TComm::CommReceive, this, &SerialLink::received);
  connect(&port_, &TComm::CommTransmit, this, &SerialLink::bytesLeft);
  // The port is closed from the event loop, not inside the port's own error report.
  connect(&port_, &TComm::CommLost, this, &SerialLink::lost, Qt::QueuedConnection);
}

SerialLink::~SerialLink() { shutDown(); }

void SerialLink::setLine(const SerialSettings::SerialLine& line) {
  const bool changed = line.device != line_.device || line.baud != line_.baud;
  line_ = line;
  if (!changed) return;
  closePort();
  port_.CommName = QString::fromStdString(line_.device);
  port_.SetBaudRate(static_cast<std::uint32_t>(line_.baud));
}

bool SerialLink::open() {
  if (port_.isOpen()) return true;
  if (auto error = port_.Open()) {
    qCDebug(linkTrace) << "open" << port_.CommName << "failed:" << error->message;
    return false;
  }
  for (const QString& warning : port_.warnings()) qCWarning(linkTrace).noquote() << warning;
  assembler_.reset();
  return true;
}

void SerialLink::watchPort() {
  if (ended_) return;
  // A lost adapter is seen from the port's own error report (lost()) and from its device
  // having gone. The idle port is not closed and opened again at every tick: bytes the
  // machine sends meanwhile would be lost, and each opening would toggle DTR.
  if (port_.isOpen() && !QFileInfo::exists(port_.CommName)) lost(QStringLiteral("the device has gone"));
  const bool wasOpen = portOpen_;
  portOpen_ = open();
  if (portOpen_ != wasOpen) emit portOpenChanged(portOpen_);
  if (portOpen_ && waitingForPort_) {
    waitingForPort_ = false;
    closedTimer_->stop();
    writePiece();
  }
}

void SerialLink::lost(const QString& reason) {
  if (!port_.isOpen()) return;
  qCWarning(linkTrace).noquote() << "port" << port_.CommName << "lost:" << reason;
  if (writing_) failBlock("the port was lost");
  port_.Close();
  if (portOpen_) {
    portOpen_ = false;
    emit portOpenChanged(false);
  }
}

void SerialLink::closePort() {
  if (writing_ && !waitingForPort_) failBlock("the port was closed");
  port_.Close();
  if (portOpen_) {
    portOpen_ = false;
    emit portOpenChanged(false);
  }
}

void SerialLink::shutDown() {
  if (ended_) return;
  ended_ = true;
  pacingTimer_->stop();
  closedTimer_->stop();
  writeTimer_->stop();
  receiveTimer_->stop();
  queue_.clear();
  writing_ = false;
  port_.Close();
  portOpen_ = false;
}

TSendResult SerialLink::send(ByteView block) {
  if (ended_ || block.size() > LargestBlock) return srTimeOut;
  if (block.empty()) return srOk;
  sendError_ = false;
  queue_.emplace_back(block.begin(), block.end());
  if (!writing_) nextBlock();
  return srOk;
}

void SerialLink::nextBlock() {
  if (writing_ || queue_.empty() || ended_) return;
  block_ = std::move(queue_.front());
  queue_.pop_front();
  writing_ = true;
  offset_ = 0;
  if (line_.pacing) {
    pacingTimer_->start(PacingPause, [this] { beginBlock(); });
    return;
  }
  beginBlock();
}

void SerialLink::beginBlock() {
  if (!port_.isOpen()) {
    waitingForPort_ = true;
    closedTimer_->start(ClosedPortLimit, [this] {
      waitingForPort_ = false;
      failBlock("the port stayed closed");
    });
    return;
  }
  writePiece();
}

void SerialLink::writePiece() {
  piece_ = std::min(PieceSize, block_.size() - offset_);
  pieceLeft_ = static_cast<qint64>(piece_);
  const ByteView bytes(block_.data() + offset_, piece_);
  qCDebug(linkTrace).noquote() << "out" << hex(bytes);
  writeTimer_->start(writeTimeout(piece_), [this] { failBlock("a piece did not leave in time"); });
  if (auto error = port_.Write(bytes)) {
    qCWarning(linkTrace).noquote() << "write failed:" << error->message;
    failBlock("the write failed");
  }
}

void SerialLink::bytesLeft(qint64 bytes) {
  if (!writing_ || waitingForPort_ || pieceLeft_ <= 0) return;
  pieceLeft_ -= bytes;
  if (pieceLeft_ > 0) return;
  writeTimer_->stop();
  offset_ += piece_;
  emit pieceWritten(static_cast<int>(piece_));
  if (offset_ < block_.size()) return writePiece();
  writing_ = false;
  block_.clear();
  emit blockDone(true);
  nextBlock();
}

void SerialLink::failBlock(const char* why) {
  if (!writing_) return;
  qCWarning(linkTrace) << "block of" << block_.size() << "bytes given up after" << offset_ << "bytes:" << why;
  sendError_ = true;
  pacingTimer_->stop();
  closedTimer_->stop();
  writeTimer_->stop();
  writing_ = false;
  waitingForPort_ = false;
  pieceLeft_ = 0;
  block_.clear();
  // What is still waiting to go out of this block goes no further.
  port_.TxPurge();
  emit blockDone(false);
  // The next block is started from the event loop, never inside the port's report.
  QMetaObject::invokeMethod(this, [this] { nextBlock(); }, Qt::QueuedConnection);
}

void SerialLink::received() {
  reading_ = true;
  if (!readAvailable()) return;
  reading_ = false;
  armReceiveTimeout();
}

// False when the link went away in a frame's handler.
bool SerialLink::readAvailable() {
  QPointer<SerialLink> self(this);
  // The port does not report bytes that arrive while a handler of its report runs an event
  // loop of its own (a wait for the machine): they are taken here, after the frames before
  // them, or they would wait unread for the next bytes from the machine.
  for (;;) {
    const qint64 available = port_.bytesAvailable();
    if (available <= 0) break;
    const Bytes bytes = port_.Read(static_cast<std::size_t>(available));
    if (bytes.empty()) break;
    bytesRead_ += bytes.size();
    qCDebug(linkTrace).noquote() << "in" << hex(bytes);
    if (!receiving_) continue;
    std::vector<Bytes> frames = assembler_.feed(bytes, clock_());
    for (const Bytes& frame : frames) {
      if (!self) return false;
      if (!receiving_) break;
      if (handler_) handler_(frame);
      if (!self) return false;
      if (!receiving_) break;
      emit frameReceived(QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())));
    }
    if (!self) return false;
  }
  return true;
}

void SerialLink::armReceiveTimeout() {
  if (!assembler_.inProgress()) return receiveTimer_->stop();
  const auto now = clock_();
  const auto wait = std::max(std::chrono::milliseconds(0),
                             std::chrono::ceil<std::chrono::milliseconds>(assembler_.deadline() - now));
  receiveTimer_->start(wait, [this] { receiveDue(); });
}

void SerialLink::receiveDue() {
  // A read under way (a frame's handler waits in a loop of its own) takes in what follows
  // its frames and arms the time-out again.
  if (reading_) return;
  // After a long turn of this thread the time-out can come before the port's report of bytes
  // that arrived in time: the rest of the frame may be among them. (The port may finish a
  // write meanwhile, and whoever hears of it may end this link.)
  QPointer<SerialLink> self(this);
  const bool came = port_.TakeInWaiting();
  if (!self) return;
  if (came || port_.bytesAvailable() > 0) return received();
  if (assembler_.checkTimeout(clock_())) {
    qCDebug(linkTrace) << "an unfinished frame was dropped";
    return;
  }
  armReceiveTimeout();
}

void SerialLink::setMachineState(int state) {
  state_ = state;
  emit machineStateChanged(state);
}

TSendResult SerialLink::CheckMachineReady() { return ready_.run(*this, clock_, timers_); }

std::unique_ptr<MachineConnection> makeMachineConnection(SettingsStore& store) {
  const SerialSettings::SerialLine line = SerialSettings::readSerialLine(store);
  if (line.method == SerialSettings::cmUsb) return std::make_unique<UsbLink>(makeUsbTransport(store));
  return std::make_unique<SerialLink>(line);
}
