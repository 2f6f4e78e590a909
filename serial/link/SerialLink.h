#pragma once
// The link to the machine over a serial port (RS-232C or a USB serial adapter).
//
// - Writes: blocks queue on the main thread and go out one after the other, in pieces of at
//   most 512 bytes. Each piece must leave within 3000 ms + 10 ms per byte; a block that finds
//   the port closed waits at most 2 s for it. Either failure drops the rest of the block and
//   sets the send-error flag. A one-way machine on RS-232C at 19200 baud or more gets a
//   0.2 s pause before each block.
// - Reads: every byte is read as it arrives and fed to the frame assembler; each complete
//   frame is handed on at once, in order. Received bytes are dropped only when the port is
//   opened, never before a block goes out (a machine's error or state reply would be lost).
//   An unfinished frame is dropped 3 s after its last byte, but only once the port holds
//   nothing more: after a long turn of this thread the time-out can come before the port's
//   report of bytes that arrived in time, so the time-out takes them in first.
// - The watch (the main window's 1 s tick) opens a closed port.
// - Every clock and timer can be replaced, so the order of events and their intervals can be
//   checked without waiting.

#include <QByteArray>
#include <QLoggingCategory>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

#include "common/core/SerialSettings.h"
#include "common/protocol/FrameAssembler.h"
#include "common/services/SessionLink.h"
#include "common/services/StateWait.h"
#include "serial/link/MachineConnection.h"
#include "serial/link/ReadyCheck.h"
#include "serial/link/TComm.h"

Q_DECLARE_LOGGING_CATEGORY(linkTrace)

class SerialLink final : public SessionLink, public MachineConnection {
  Q_OBJECT
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using TimerFactory = std::function<std::unique_ptr<WaitTimer>()>;

  static constexpr std::size_t PieceSize = 512;
  static constexpr std::size_t LargestBlock = 4096;
  static constexpr std::chrono::milliseconds ClosedPortLimit{2000};
  static constexpr std::chrono::milliseconds PacingPause{200};
  static constexpr std::chrono::milliseconds ReadyLimit = ReadyCheck::Limit;
  static constexpr std::chrono::milliseconds ReadyMinimum = ReadyCheck::Minimum;
  static constexpr int AwaitedState = ReadyCheck::AwaitedState;
  static std::chrono::milliseconds writeTimeout(std::size_t pieceBytes) {
    return std::chrono::milliseconds(3000 + 10 * static_cast<long long>(pieceBytes));
  }

  explicit SerialLink(const SerialSettings::SerialLine& line, Clock clock = {}, TimerFactory timers = {},
                      QObject* parent = nullptr);
  ~SerialLink() override;

  const SerialSettings::SerialLine& line() const { return line_; }
  TComm& port() { return port_; }
  // Another port or rate: the port closes when either changed, and the watch opens the new
  // one at its next tick.
  void setLine(const SerialSettings::SerialLine& line);

  // MachineConnection.
  bool usesSerialPort() const override { return true; }
  bool start() override { return true; }
  bool retryUsb() override { return true; }
  void watchPort() override;
  void pollReceive() override {}
  bool isPortOpen() const override { return portOpen_; }
  void closePort() override;
  bool writesPending() const override {
    return blocksWaiting() > 0 || port_.bytesToWrite() > 0 || port_.driverBytesToWrite() > 0;
  }
  TSendResult send(ByteView block) override;
  TSendResult CheckMachineReady() override;
  int machineState() const override { return state_; }
  void setMachineState(int state) override;
  bool sendError() const override { return sendError_; }
  void StopUsbLink() override { receiving_ = false; }
  void ResetUsbReceiveState() override { assembler_.reset(); }
  void setFrameHandler(FrameHandler handler) override { handler_ = std::move(handler); }
  void shutDown() override;

  // SessionLink.
  bool sendFrame(ByteView frame) override {
    ready_.lastSend = send(frame);
    return ready_.lastSend == srOk;
  }
  bool isConnected() const override { return portOpen_; }
  bool transferRunning() const override { return false; }

  // Blocks handed over and not yet written whole (the one being written included).
  std::size_t blocksWaiting() const { return queue_.size() + (writing_ ? 1 : 0); }
  // Every byte read from the port so far, handed on or not.
  std::uint64_t bytesRead() const { return bytesRead_; }
  // The ready check is in its last part, which holds off the operator's input.
  bool holdingInput() const { return ready_.holdingInput; }

 signals:
  // Each complete frame, after the frame handler has had it.
  void frameReceived(const QByteArray& frame);
  // A piece has left the program whole.
  void pieceWritten(int bytes);
  // A block has been written whole (true) or given up (false).
  void blockDone(bool whole);
  void portOpenChanged(bool open);

 private:
  void nextBlock();
  void beginBlock();
  void writePiece();
  void bytesLeft(qint64 bytes);
  void failBlock(const char* why);
  void received();
  bool readAvailable();
  void receiveDue();
  void lost(const QString& reason);
  bool open();
  void armReceiveTimeout();

  SerialSettings::SerialLine line_;
  Clock clock_;
  TimerFactory timers_;
  TComm port_;
  FrameAssembler assembler_{FramePolicy::serial()};
  bool portOpen_ = false;
  bool receiving_ = true;
  bool reading_ = false;
  bool ended_ = false;
  int state_ = AwaitedState;
  bool sendError_ = false;
  ReadyCheck ready_;
  FrameHandler handler_;
  std::uint64_t bytesRead_ = 0;

  std::deque<Bytes> queue_;
  Bytes block_;
  bool writing_ = false;
  bool waitingForPort_ = false;
  std::size_t offset_ = 0;
  std::size_t piece_ = 0;
  qint64 pieceLeft_ = 0;
  std::unique_ptr<WaitTimer> pacingTimer_;
  std::unique_ptr<WaitTimer> closedTimer_;
  std::unique_ptr<WaitTimer> writeTimer_;
  std::unique_ptr<WaitTimer> receiveTimer_;
};

// The link the settings name: the serial port for RS-232C and USB-COM, the machine's USB
// pipes (the device folder of [USBDEVICE] DeviceRoot) for the USB method.
std::unique_ptr<MachineConnection> makeMachineConnection(SettingsStore& store);
