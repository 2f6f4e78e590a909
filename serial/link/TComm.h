#pragma once
// The serial port: a thin class over QSerialPort with the port's usual properties and their
// defaults. Events come as signals on the thread that owns the object; errors come back as
// values (CommError) with the text for the operator or the log, never as exceptions.

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <optional>

#include "common/core/Bytes.h"

enum TCommBaudRateStd : int {
  cbr110, cbr300, cbr600, cbr1200, cbr2400, cbr4800, cbr9600, cbr14400, cbr19200, cbr38400, cbr56000, cbr57600,
  cbr115200, cbr128000, cbr256000
};
enum TCommByteSize : int { cbs4, cbs5, cbs6, cbs7, cbs8 };
enum TCommParity : int { cpNone, cpOdd, cpEven, cpMark, cpSpace };
enum TCommStopBits : int { csb1, csb15, csb2 };
enum TCommFlowControl : int { cfXonXoff = 1, cfDtrDsr = 2, cfRtsCts = 4 };  // a set: OR them
enum TCommEvent : int {
  evRxChar = 0x0001, evRxFlag = 0x0002, evTxEmpty = 0x0004, evCts = 0x0008, evDsr = 0x0010, evRlsd = 0x0020,
  evBreak = 0x0040, evErr = 0x0080, evRing = 0x0100, evPerr = 0x0200, evRx80full = 0x0400, evEvent1 = 0x0800,
  evEvent2 = 0x1000
};

// The rate a standard index names; any other index gives 9600.
std::uint32_t baudRateOf(int standard);

// What went wrong, as text.
struct CommError {
  QString message;
};

class TComm : public QObject {
  Q_OBJECT
 public:
  explicit TComm(QObject* parent = nullptr);
  ~TComm() override;

  // The properties. The line settings apply at once while the port is open.
  QString CommName = QStringLiteral("COM1");  // the device path on this system
  std::uint32_t BaudRate() const { return baudRate_; }
  std::optional<CommError> SetBaudRate(std::uint32_t rate);
  TCommBaudRateStd BaudRateStd = cbr9600;
  TCommByteSize ByteSize() const { return byteSize_; }
  std::optional<CommError> SetByteSize(TCommByteSize size);
  TCommParity Parity() const { return parity_; }
  std::optional<CommError> SetParity(TCommParity parity);
  TCommStopBits StopBits() const { return stopBits_; }
  std::optional<CommError> SetStopBits(TCommStopBits bits);
  int FlowControls() const { return flow_; }
  std::optional<CommError> SetFlowControls(int flow);
  std::uint32_t QueueIn = 4096;
  std::uint32_t QueueOut = 4096;  // the most one Write takes
  std::uint16_t QueXonLim = 1024;
  std::uint16_t QueXoffLim = 3072;
  bool FlowBug = false;
  int Events = 0;  // TCommEvent bits CommEvent reports

  // Opens CommName for reading and writing, exclusively, with the line settings; clears
  // both directions. Open already: nothing. A modem line the device cannot set (DTR or RTS
  // on a pseudo-terminal) is a warning (see warnings()), not a failed open.
  std::optional<CommError> Open();
  // Closes the port. Input not yet read is dropped; output the driver still holds is dropped too,
  // so that closing never waits for a line that does not drain (wait for driverBytesToWrite() to
  // reach 0 first to keep it); output already passed on is not taken back.
  void Close();
  bool isOpen() const;
  // The system's handle of the open port (-1 while closed).
  qintptr handle() const { return port_.isOpen() ? port_.handle() : -1; }
  QStringList warnings() const { return warnings_; }

  // What has arrived; 0 bytes while closed.
  Bytes Read(std::size_t count);
  // Has the port take in what the device already holds, without waiting; true when bytes
  // came (Read() takes them; no CommReceive reports them). The port's own report of them
  // comes from the event loop, so a long turn of this thread holds it back.
  bool TakeInWaiting();
  int Getch();  // the next byte, or -1
  qint64 bytesAvailable() const;
  // Queues bytes to go out; more than QueueOut at once is refused. Returns the bytes queued.
  std::optional<CommError> Write(ByteView bytes);
  std::optional<CommError> Puts(const QByteArray& text);
  std::optional<CommError> Putch(char character);
  qint64 bytesToWrite() const;
  // Bytes the device driver still holds to send (handed over by the port, not yet on the line);
  // 0 while closed or when the driver cannot tell (a pseudo-terminal passes them on at once).
  qint64 driverBytesToWrite() const;

  // A break of 500 ms (timed by the event loop, not waited for).
  std::optional<CommError> SendBreak();
  void SetDtr(bool on);
  void SetRts(bool on);
  bool isDsr() const;
  bool isCts() const;
  bool isRing() const;
  bool isRlsd() const;
  std::optional<CommError> RxPurge();
  std::optional<CommError> TxPurge();
  // Applies the line settings to the open port.
  bool SetDcb();

 signals:
  // Bytes have arrived (not read yet: Read() takes them).
  void CommReceive();
  // Bytes have left the program for the device.
  void CommTransmit(qint64 bytes);
  // A line or device event of Events; evErr comes with the error.
  void CommEvent(int mask);
  // The device has failed (unplugged, hung up, an I/O error): the port should be closed.
  void CommLost(const QString& reason);

 private:
  void portError(QSerialPort::SerialPortError error);

  mutable QSerialPort port_;  // reading the modem lines is not const in QSerialPort
  std::uint32_t baudRate_ = 9600;
  TCommByteSize byteSize_ = cbs8;
  TCommParity parity_ = cpNone;
  TCommStopBits stopBits_ = csb1;
  int flow_ = cfRtsCts;
  QStringList warnings_;
  bool takingIn_ = false;
};
