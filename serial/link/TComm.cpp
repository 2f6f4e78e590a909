/*
 * Wraps a QSerialPort as a serial line whose settings live in members and reach the port through
 * SetDcb, which Open and every setter call. Calls made while the port is closed do nothing and
 * answer nullopt, 0, false or -1, so Open must come first. The port's own signals are turned into
 * CommReceive, CommTransmit, CommEvent (filtered by the Events mask) and CommLost. Failures come
 * back as a CommError holding the port's errorString at that moment.
 */
#include "serial/link/TComm.h"

#include <QTimer>

#include <sys/ioctl.h>
#include <sys/stat.h>

#include <array>

// Maps an index to its rate, e.g. cbr115200 (12) gives 115200; -1 or 15 gives 9600.
std::uint32_t baudRateOf(int standard) {
  static constexpr std::array<std::uint32_t, 15> rates{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                        19200, 38400, 56000, 57600, 115200, 128000, 256000};
  if (standard < 0 || standard >= static_cast<int>(rates.size())) return 9600;
  return rates[static_cast<std::size_t>(standard)];
}

TComm::TComm(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    // takingIn_ holds back CommReceive for data that TakeInWaiting draws in, since its caller
    // learns of that data from the return value.
    if (!takingIn_) emit CommReceive();
    if (Events & evRxChar) emit CommEvent(evRxChar);
  });
  connect(&port_, &QSerialPort::bytesWritten, this, [this](qint64 bytes) {
    emit CommTransmit(bytes);
    // evTxEmpty fires only when this write has left nothing in the port's buffer, not on every
    // bytesWritten.
    if ((Events & evTxEmpty) && port_.bytesToWrite() == 0) emit CommEvent(evTxEmpty);
  });
  connect(&port_, &QSerialPort::errorOccurred, this, &TComm::portError);
}

TComm::~TComm() { Close(); }

void TComm::portError(QSerialPort::SerialPortError error) {
  // A timeout, such as the one left by TakeInWaiting's zero wait, is not a failure and raises no
  // event.
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  // Every other error raises evErr when asked for, but only the three below raise CommLost.
  if (Events & evErr) emit CommEvent(evErr);
  // A pseudo-terminal whose other end has gone reports a read or write error rather than a
  // resource error: each of them means the device is no longer usable.
  if (error == QSerialPort::ResourceError) emit CommLost(QStringLiteral("the device is no longer available"));
  else if (error == QSerialPort::ReadError) emit CommLost(QStringLiteral("reading failed"));
  else if (error == QSerialPort::WriteError) emit CommLost(QStringLiteral("writing failed"));
}

bool TComm::isOpen() const { return port_.isOpen(); }

std::optional<CommError> TComm::Open() {
  if (port_.isOpen()) return std::nullopt;
  warnings_.clear();
  struct stat info {};
  const QByteArray path = CommName.toLocal8Bit();
  // A path that does not exist fails stat and gets past this check; port_.open then reports it.
  // Only an existing node that is not a character device is refused here.
  if (::stat(path.constData(), &info) == 0 && !S_ISCHR(info.st_mode))
    return CommError{CommName + QStringLiteral(" is not Comm device.")};
  port_.setPortName(CommName);
  // 0 lets the read buffer grow without limit, so nothing that arrives is dropped before Read
  // takes it.
  port_.setReadBufferSize(0);
  if (!port_.open(QIODevice::ReadWrite)) return CommError{port_.errorString()};
  // baudRate_ starts at 9600, so BaudRateStd is used only after SetBaudRate(0).
  if (baudRate_ == 0) baudRate_ = baudRateOf(BaudRateStd);
  // A refused setting closes the port again, so a failed Open always leaves it closed.
  if (!SetDcb()) {
    const QString reason = port_.errorString();
    port_.close();
    return CommError{reason};
  }
  // Drops anything queued before the settings took effect and the error state left by the setup
  // calls.
  port_.clear(QSerialPort::AllDirections);
  port_.clearError();
  return std::nullopt;
}

bool TComm::SetDcb() {
  // While closed, the settings are only stored; Open applies them later.
  if (!port_.isOpen()) return true;
  // A value outside its list (a cast from a number) is refused, not looked up.
  if (byteSize_ < cbs4 || byteSize_ > cbs8 || parity_ < cpNone || parity_ > cpSpace || stopBits_ < csb1 ||
      stopBits_ > csb2)
    return false;
  if (!port_.setBaudRate(static_cast<qint32>(baudRate_))) return false;
  // cbs4 has no 4-bit counterpart and is sent as 5 bits; the others add 4, e.g. cbs7 (3) gives 7.
  const auto bits = static_cast<QSerialPort::DataBits>(byteSize_ < cbs5 ? 5 : byteSize_ + 4);
  if (!port_.setDataBits(bits)) return false;
  static constexpr std::array<QSerialPort::Parity, 5> parities{QSerialPort::NoParity, QSerialPort::OddParity,
                                                                 QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                                 QSerialPort::SpaceParity};
  // The range check above keeps these indexes inside both tables.
  if (!port_.setParity(parities[static_cast<std::size_t>(parity_)])) return false;
  static constexpr std::array<QSerialPort::StopBits, 3> stops{QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                                QSerialPort::TwoStop};
  if (!port_.setStopBits(stops[static_cast<std::size_t>(stopBits_)])) return false;
  // This system has no DSR output flow control: RTS/CTS is the one hardware handshake.
  const auto flow = (flow_ & cfRtsCts)    ? QSerialPort::HardwareControl
                    : (flow_ & cfXonXoff) ? QSerialPort::SoftwareControl
                                          : QSerialPort::NoFlowControl;
  if (!port_.setFlowControl(flow)) return false;
  // DTR on. Pseudo-terminals and some adapters refuse the modem-line request: the line works
  // without it, so it is noted, not fatal.
  if (!(flow_ & cfDtrDsr) && !port_.setDataTerminalReady(true)) {
    warnings_ << QStringLiteral("DTR not set on %1: %2").arg(CommName, port_.errorString());
    port_.clearError();
  }
  return true;
}

std::optional<CommError> TComm::SetBaudRate(std::uint32_t rate) {
  // The new value is stored even when the open port refuses it.
  baudRate_ = rate;
  if (!SetDcb()) return CommError{port_.errorString()};
  return std::nullopt;
}

std::optional<CommError> TComm::SetByteSize(TCommByteSize size) {
  byteSize_ = size;
  if (!SetDcb()) return CommError{port_.errorString()};
  return std::nullopt;
}

std::optional<CommError> TComm::SetParity(TCommParity parity) {
  parity_ = parity;
  if (!SetDcb()) return CommError{port_.errorString()};
  return std::nullopt;
}

std::optional<CommError> TComm::SetStopBits(TCommStopBits bits) {
  stopBits_ = bits;
  if (!SetDcb()) return CommError{port_.errorString()};
  return std::nullopt;
}

std::optional<CommError> TComm::SetFlowControls(int flow) {
  flow_ = flow;
  if (!SetDcb()) return CommError{port_.errorString()};
  return std::nullopt;
}

void TComm::Close() {
  if (!port_.isOpen()) return;
  // Flushing an output queue that is already empty is not harmless: on a pseudo-terminal it
  // discards what the other end has not read yet.
  port_.clear(driverBytesToWrite() > 0 ? QSerialPort::AllDirections : QSerialPort::Input);
  port_.close();
}

qint64 TComm::driverBytesToWrite() const {
  if (!port_.isOpen()) return 0;
  int queued = 0;
  // TIOCOUTQ gives the driver's output queue length; a failed call counts as empty.
  if (::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &queued) != 0) return 0;
  return queued > 0 ? queued : 0;
}

Bytes TComm::Read(std::size_t count) {
  if (!port_.isOpen() || count == 0) return {};
  Bytes bytes(count);
  const qint64 got = port_.read(reinterpret_cast<char*>(bytes.data()), static_cast<qint64>(count));
  // A read error (-1) gives an empty result; otherwise the buffer shrinks to what came, e.g. count
  // 64, got 10 gives 10 bytes.
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

int TComm::Getch() {
  char byte = 0;
  if (!port_.isOpen() || !port_.getChar(&byte)) return -1;
  // Going through uint8 gives 0..255, so byte 0xFF is 255 and not -1.
  return static_cast<std::uint8_t>(byte);
}

bool TComm::TakeInWaiting() {
  if (!port_.isOpen()) return false;
  const qint64 before = port_.bytesAvailable();
  takingIn_ = true;
  // A zero wait only pulls in what the device already holds; the flag stays set for just this
  // call.
  port_.waitForReadyRead(0);
  takingIn_ = false;
  // Nothing waiting is no fault of the port.
  if (port_.error() == QSerialPort::TimeoutError) port_.clearError();
  // Success is measured as growth of the buffered byte count, not as the return of the wait.
  return port_.bytesAvailable() > before;
}

qint64 TComm::bytesAvailable() const { return port_.isOpen() ? port_.bytesAvailable() : 0; }

std::optional<CommError> TComm::Write(ByteView bytes) {
  if (!port_.isOpen() || bytes.empty()) return std::nullopt;
  // Checked before anything is queued, e.g. with QueueOut 4096 a 5000-byte write is refused whole.
  if (bytes.size() > QueueOut) return CommError{QStringLiteral("送信データ長が長すぎます.")};
  const qint64 queued = port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  if (queued != static_cast<qint64>(bytes.size())) return CommError{port_.errorString()};
  return std::nullopt;
}

std::optional<CommError> TComm::Puts(const QByteArray& text) {
  return Write(ByteView(reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size())));
}

std::optional<CommError> TComm::Putch(char character) {
  const std::uint8_t byte = static_cast<std::uint8_t>(character);
  return Write(ByteView(&byte, 1));
}

qint64 TComm::bytesToWrite() const { return port_.isOpen() ? port_.bytesToWrite() : 0; }

std::optional<CommError> TComm::SendBreak() {
  if (!port_.isOpen()) return std::nullopt;
  if (!port_.setBreakEnabled(true)) return CommError{port_.errorString()};
  // The break is lifted by the event loop after 500 ms; a port closed by then is left alone.
  QTimer::singleShot(500, this, [this] {
    if (port_.isOpen()) port_.setBreakEnabled(false);
  });
  return std::nullopt;
}

void TComm::SetDtr(bool on) {
  // Under DTR/DSR flow control the line is left to that setting and the call is ignored.
  if (port_.isOpen() && !(flow_ & cfDtrDsr)) port_.setDataTerminalReady(on);
}

void TComm::SetRts(bool on) {
  // Under RTS/CTS flow control the port drives RTS, so the call is ignored.
  if (port_.isOpen() && !(flow_ & cfRtsCts)) port_.setRequestToSend(on);
}

// Each call reads the modem lines afresh; a closed port reports every line off.
bool TComm::isDsr() const { return port_.isOpen() && (port_.pinoutSignals() & QSerialPort::DataSetReadySignal); }
bool TComm::isCts() const { return port_.isOpen() && (port_.pinoutSignals() & QSerialPort::ClearToSendSignal); }
bool TComm::isRing() const { return port_.isOpen() && (port_.pinoutSignals() & QSerialPort::RingIndicatorSignal); }
bool TComm::isRlsd() const {
  return port_.isOpen() && (port_.pinoutSignals() & QSerialPort::DataCarrierDetectSignal);
}

std::optional<CommError> TComm::RxPurge() {
  // A closed port has nothing to purge and counts as success.
  if (port_.isOpen() && !port_.clear(QSerialPort::Input)) return CommError{port_.errorString()};
  return std::nullopt;
}

std::optional<CommError> TComm::TxPurge() {
  if (port_.isOpen() && !port_.clear(QSerialPort::Output)) return CommError{port_.errorString()};
  return std::nullopt;
}
