/*
 * Simulates a machine on a serial port, or through the wire_ callbacks when they are set. Incoming
 * bytes are taken either as they arrive or paced to a baud rate. They are logged, cut into frames
 * by the assembler, and each frame from the PC goes to answer(). Setting frames change profile_,
 * so later requests are answered with the new values. Switches can leave requests unanswered,
 * delay the state reply, send an error frame after a byte count or close the line after one. Every
 * reply goes through sendFrame, which sends only while the line is open.
 */
#include "tools/simulator/SerialMachine.h"

#include <QTimer>

#include <algorithm>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"
#include "common/protocol/MachineStatus.h"

namespace {

constexpr int PaceTick = 2;                // ms between paced reads
// With PaceTick at 2 ms, an idle line keeps at most 16 ms of credit, which is about 15 bytes at
// 9600 baud.
constexpr double PaceCreditLimit = 8.0;    // ticks of credit an idle line keeps
constexpr int StreamTick = 2;              // ms between checks of a status stream

}  // namespace

SerialMachine::SerialMachine(QObject* parent) : QObject(parent) {
  paceTimer_.setTimerType(Qt::PreciseTimer);
  paceTimer_.setInterval(PaceTick);
  connect(&paceTimer_, &QTimer::timeout, this, &SerialMachine::readPaced);
  streamTimer_.setTimerType(Qt::PreciseTimer);
  streamTimer_.setInterval(StreamTick);
  connect(&streamTimer_, &QTimer::timeout, this, &SerialMachine::streamTick);
  connect(&port_, &QSerialPort::readyRead, this, &SerialMachine::readAvailable);
  // Only a lost device or a read failure closes the line. The close is queued, so it runs after
  // the port's error signal has returned.
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
      QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
  });
}

SerialMachine::~SerialMachine() = default;

void SerialMachine::setStateReply(const QByteArray& letters, int delayMilliseconds) {
  // In answer(), a negative delay leaves "RJ" unanswered, zero answers at once, and a positive
  // value answers after that many milliseconds.
  stateLetters_ = letters;
  stateDelay_ = delayMilliseconds;
}

std::optional<QString> SerialMachine::open(const QString& path, qint32 baud) {
  port_.setPortName(path);
  // On failure the port's error text is returned and no line settings are applied.
  if (!port_.open(QIODevice::ReadWrite)) return port_.errorString();
  port_.setBaudRate(baud);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::HardwareControl);
  port_.clearError();  // a pseudo-terminal refuses the modem lines; the line works without them
  return std::nullopt;
}

void SerialMachine::setCapChangeAfterPosition(int delayMilliseconds, std::uint8_t capFrame, std::uint8_t convertCap,
                                              std::uint8_t wideCap) {
  capChangeDelay_ = delayMilliseconds;
  capChangeBytes_ = {capFrame, convertCap, wideCap};
  // A negative delay disarms the change. Otherwise it fires once, on the next frame-position
  // request.
  capChangeArmed_ = delayMilliseconds >= 0;
}

void SerialMachine::close() {
  if (!isOpen()) return;
  // When a drop callback is set, it ends the line in place of the port. closed() is emitted in
  // both cases.
  if (wire_.drop) {
    wire_.drop();
  } else {
    port_.close();
  }
  emit closed();
}

void SerialMachine::stopReading() { reading_ = false; }

void SerialMachine::resumeReading() {
  reading_ = true;
  // Reads whatever piled up while reading was stopped. In paced mode readAvailable returns at
  // once, and the pace timer takes the bytes instead.
  readAvailable();
}

void SerialMachine::paceReading(qint32 baud) {
  // A negative baud counts as 0, which turns pacing off.
  pacedBaud_ = std::max<qint32>(0, baud);
  paceCredit_ = 0;
  paceClock_.start();
  // The port takes no more from the line than a read or two: what the machine has not read
  // stays in the line and holds the writer back, as a real line does.
  port_.setReadBufferSize(pacedBaud_ > 0 ? 256 : 0);
  if (pacedBaud_ > 0)
    paceTimer_.start();
  else
    paceTimer_.stop();
}

void SerialMachine::readAvailable() {
  // In paced mode readyRead is ignored and only readPaced takes bytes, so the two paths never both
  // read.
  if (!reading_ || !port_.isOpen() || pacedBaud_ > 0) return;
  receive(port_.readAll());
}

void SerialMachine::readPaced() {
  // Ten bits per byte with 8 data bits, no parity and one stop bit. For example, 9600 baud gives
  // 0.96 bytes per ms, about 1.9 bytes per tick.
  const double bytesPerMillisecond = pacedBaud_ / 10000.0;
  paceCredit_ += static_cast<double>(paceClock_.nsecsElapsed()) / 1e6 * bytesPerMillisecond;
  // The clock restarts before the early return, so time spent not reading still earns credit, up
  // to the cap.
  paceClock_.start();
  // An idle line does not save up time for a burst later.
  paceCredit_ = std::min(paceCredit_, PaceCreditLimit * PaceTick * bytesPerMillisecond);
  if (!reading_ || !port_.isOpen()) return;
  // The credit is truncated to whole bytes. The fraction stays in paceCredit_ for the next tick.
  const qint64 allowed = std::min<qint64>(static_cast<qint64>(paceCredit_), port_.bytesAvailable());
  if (allowed <= 0) return;
  const QByteArray bytes = port_.read(allowed);
  paceCredit_ -= static_cast<double>(bytes.size());
  receive(bytes);
}

void SerialMachine::receive(QByteArray bytes) {
  if (bytes.isEmpty()) return;
  // Once the running total would reach dropAfter_, only the bytes up to it are kept and the line
  // closes without framing them. For example, with dropAfter_ at 100, 95 bytes logged and 10
  // arriving, 5 are kept.
  if (dropAfter_ >= 0 && bytes_.size() + bytes.size() >= dropAfter_) {
    bytes.truncate(static_cast<qsizetype>(std::max<qint64>(0, dropAfter_ - bytes_.size())));
    bytes_.append(bytes);
    emit bytesArrived(bytes);
    close();
    return;
  }
  const qint64 before = bytes_.size();
  bytes_.append(bytes);
  emit bytesArrived(bytes);
  // The error frame goes out once, on the read that crosses errorAfter_, before any frame of that
  // read is answered.
  if (errorAfter_ >= 0 && before < errorAfter_ && bytes_.size() >= errorAfter_) {
    sendFrame(buildMachineFrame('E', "ERR", Bytes{0x00, errorCode_}));
  }
  // Frames are collected first and answered after feed returns, so answering never runs inside the
  // assembler's callback.
  QList<QByteArray> frames;
  assembler_.feed(ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
                  FrameAssembler::Clock::now(), [&frames](ByteView frame) {
                    frames.append(QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())));
                  });
  for (const QByteArray& frame : frames) {
    received_.append(frame);
    emit frameReceived(frame);
    answer(frame);
  }
}

Bytes SerialMachine::page(int number) const {
  const auto& patterns = profile_.patterns;
  // Rounds up: 5 patterns on 2 pages gives 3 per page. A page past the patterns still gets its
  // header and end marker, but no entries.
  const std::size_t perPage = (patterns.size() + static_cast<std::size_t>(pages_) - 1) / static_cast<std::size_t>(pages_);
  const std::size_t first = std::min(patterns.size(), static_cast<std::size_t>(number) * perPage);
  const std::size_t last = std::min(patterns.size(), first + perPage);
  Bytes values;
  le::append16(values, profile_.hasDesign ? profile_.designNumber : 0);
  values.push_back(static_cast<std::uint8_t>(pages_ - 1));  // the last page
  values.push_back(static_cast<std::uint8_t>(number));      // this page
  for (std::size_t i = first; i < last; ++i) {
    const MachineProfile::Pattern& pattern = patterns[i];
    le::append16(values, pattern.number);
    // Each entry is 16 bytes: number, name cut or space-padded to 8, stitch count in 3
    // little-endian bytes, then 3 zero bytes.
    QByteArray name = pattern.name.left(8);
    name.append(QByteArray(8 - name.size(), ' '));
    values.insert(values.end(), name.begin(), name.end());
    values.insert(values.end(), {static_cast<std::uint8_t>(pattern.stitches & 0xFF),
                                 static_cast<std::uint8_t>((pattern.stitches >> 8) & 0xFF),
                                 static_cast<std::uint8_t>((pattern.stitches >> 16) & 0xFF), 0, 0, 0});
  }
  values.insert(values.end(), 16, 0);  // the entry numbered 0 ends the page
  return buildMachineFrame('M', "PPM", values);
}

void SerialMachine::answer(const QByteArray& frame) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  // Only frames from the PC are answered.
  if (view.isFromMachine()) return;
  if (view.type() == 'O') return answerCommand(view);
  if (view.type() == 'I' && view.hasLetters("%RS")) {
    ++productionResets_;
    return;
  }
  // A setting the PC sends changes what the next request answers (the needle, frame-out,
  // pattern-list and direct-move settings too).
  if (view.type() == 'M') {
    // Each M frame goes to the first handler that takes it. keepSetting is tried only when
    // takeRemoteSetting refuses the frame.
    if (view.hasLetters("PFP")) return takeSetting(view);
    if (view.hasLetters("PPP") || view.hasLetters("FD\xFF")) return takeListSettings(frame);
    if (takeCreateSetting(frame)) return;
    if (!MachineFrames::takeRemoteSetting(frame, profile_)) MachineFrames::keepSetting(frame, profile_);
    return;
  }
  if (view.type() != 'R') return;
  // A request whose letters are listed in unanswered_ gets no reply at all.
  for (const QByteArray& letters : unanswered_)
    if (view.hasLetters(std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())))) return;
  if (view.hasLetters("RJ\xFF")) {
    if (stateDelay_ < 0) return;
    const Bytes reply = MachineFrames::state(stateLetters_);
    if (stateDelay_ == 0) return sendFrame(reply);
    // The reply is captured by value, so a later setStateReply does not change a reply already
    // waiting.
    QTimer::singleShot(stateDelay_, this, [this, reply] { sendFrame(reply); });
  } else if (view.hasLetters("RS\xFF")) {
    // An empty productionReply_ leaves "RS" unanswered.
    if (!productionReply_.empty()) sendFrame(productionReply_);
  } else if (view.hasLetters("RIR")) {
    sendFrame(MachineFrames::status(profile_));
  } else if (view.hasLetters("RI\xFF")) {
    if (answersPatternInfo_) sendFrame(MachineFrames::status(profile_));
  } else if (view.hasLetters("RK\xFF")) {
    sendFrame(MachineFrames::speedReply(profile_.speed));
  } else if (view.hasLetters("RH\xFF")) {
    sendFrame(MachineFrames::stitchCountReply(profile_.progress));
  } else if (view.hasLetters("RD\xFF") && patternNames_) {
    sendFrame(MachineFrames::patternNames(profile_));
  } else if (view.hasLetters("RD\xFF")) {
    // Each "RD" answers the next page and wraps after the last one. With pages_ at 3, the answers
    // go 0, 1, 2, 0.
    sendFrame(page(nextPage_));
    nextPage_ = nextPage_ + 1 >= pages_ ? 0 : nextPage_ + 1;
  } else if (view.hasLetters("RFP")) {
    answerFramePosition();
  } else if (view.hasLetters("RCR") && !optionsAnswered_) {
    // a machine that leaves the option request unanswered
  } else if ((view.hasLetters("RAD") || view.hasLetters("RRP") || view.hasLetters("ROF")) && !settingsAnswered_) {
    // a machine that leaves the setting requests unanswered
  } else if ((view.hasLetters("RND") || view.hasLetters("RFO")) && !needleRequestsAnswered_) {
    // a machine that leaves the needle and frame-out requests unanswered
  } else if (const auto reply = MachineFrames::remoteReply(frame, profile_)) {
    sendFrame(*reply);
  }
}

// The remote panel's commands. The needle bar stays within the machine's needles; a frame move
// runs until "D;/" and the returns need no answer.
void SerialMachine::answerCommand(const FrameView& view) {
  const int needles = machineTypeFor(profile_.typeCode).needleCount;
  if (view.hasLetters("D>/") || view.hasLetters("D</")) {
    const int step = view.letter(1) == '>' ? 1 : -1;
    // The needle is clamped to the machine's needles. With needle 1, "D</" stays at 1 and still
    // answers.
    profile_.needle = static_cast<std::uint8_t>(std::clamp(profile_.needle + step, 1, needles));
    sendFrame(MachineFrames::needleNumberReply(profile_.needle));
  } else if (view.hasLetters("DT")) {
    // Any letter other than 'Y' or 'N' leaves the state as it is and only reports it.
    if (view.letter(2) == 'Y' || view.letter(2) == 'N') profile_.designTop = view.letter(2) == 'Y';
    sendFrame(MachineFrames::designTopReply(profile_.designTop));
  }
}

void SerialMachine::takeListSettings(const QByteArray& frame) {
  const FrameView view(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  if (view.hasLetters("PPP") || view.hasLetters("FD\xFF")) {
    // A frame too short for its fields leaves the profile as it was.
    MachineFrames::applySetting(profile_, frame);
  } else if (view.hasLetters("PO\xFF")) {
    MachineFrames::takeRemoteSetting(frame, profile_);
  }
}

// The hoop check's frame move: kept, nothing answered.
void SerialMachine::takeSetting(const FrameView& view) {
  if (!view.hasLetters("PFP")) return;
  // x is read at byte 10 and y at byte 13. A frame too short for either is dropped without a
  // record.
  const auto x = view.s16(10);
  const auto y = view.s16(13);
  if (!x || !y) return;
  frameMoves_.append(FrameMove{*x, *y});
  emit frameMoveReceived(*x, *y);
}

void SerialMachine::answerFramePosition() {
  // With framePositionSize_ at 0, the request gets no reply, but an armed cap change still fires.
  if (framePositionSize_ > 0) sendFrame(MachineFrames::framePosition(profile_, framePositionSize_));
  if (!capChangeArmed_) return;
  capChangeArmed_ = false;
  // The unrequested "RCR" is built from a copy of the options padded to 25, with bytes 10, 23 and
  // 24 replaced. profile_ itself is not changed.
  QTimer::singleShot(capChangeDelay_, this, [this] {
    Bytes options = profile_.createOptions;
    options.resize(25, 0);
    options[10] = capChangeBytes_[0];
    options[23] = capChangeBytes_[1];
    options[24] = capChangeBytes_[2];
    sendFrame(buildMachineFrame('M', "RCR", options));
  });
}

void SerialMachine::streamPatternInfo(int perSecond, int count) {
  streamRate_ = std::max(1, perSecond);
  streamCount_ = std::max(0, count);
  streamSent_ = 0;
  streamClock_.start();
  streamTimer_.start();
  streamTick();
}

void SerialMachine::streamTick() {
  // As many frames as the rate owes by now, so a late tick does not slow the stream down.
  const qint64 owed = std::min<qint64>(streamCount_, streamClock_.elapsed() * streamRate_ / 1000 + 1);
  const std::uint32_t first = profile_.stitches;
  while (streamSent_ < owed) {
    MachineProfile frameProfile = profile_;
    // Each frame raises the stitch count by one so consecutive frames differ. profile_ keeps its
    // own count.
    frameProfile.stitches = first + static_cast<std::uint32_t>(streamSent_);
    sendFrame(MachineFrames::status(frameProfile));
    ++streamSent_;
  }
  // A count of 0 ends the stream on the first tick, which streamPatternInfo runs itself.
  if (streamSent_ >= streamCount_) {
    streamTimer_.stop();
    emit streamFinished();
  }
}

void SerialMachine::write(const QByteArray& bytes) {
  // When set, wire_.write replaces the port for all output.
  if (wire_.write) return wire_.write(bytes);
  port_.write(bytes);
}

void SerialMachine::sendFrame(const Bytes& frame) {
  // Frames are dropped while the line is closed, and frameSent is emitted only for frames written.
  if (!isOpen()) return;
  const QByteArray bytes(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
  write(bytes);
  emit frameSent(bytes);
}

void SerialMachine::sendRaw(const QByteArray& bytes) {
  // Raw bytes are written without a frameSent signal.
  if (isOpen()) write(bytes);
}
