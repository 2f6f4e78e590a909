#pragma once
// The link to the machine over its USB pipes (connection method 1).
//
// - The device is found through a UsbTransport (the folder back-end: a folder per device
//   holding the pipes PIPE00, written by the program, and PIPE02, read by it).
// - One worker thread owns both pipes: it reads what the machine sends and assembles frames,
//   and writes one queue in order (commands and pattern jobs; a pattern job's pieces are
//   never split by a command). Frames, the end of the link and job progress come to the main
//   thread by queued signals.
// - A failed read (the machine's end closed) or a failed write takes the link down: both
//   pipes are closed. retryUsb() (the main window's 3 s watch) starts it again once the
//   device is back, with one reader. StopUsbLink() ends it for the rest of the run.
// - send() answers at once: srUsbNotReady while the write side is closed, srTimeOut for a
//   block above 4096 bytes, else srOk with the block queued (nothing is ever dropped while
//   the link is up).

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/services/SessionLink.h"
#include "common/services/StateWait.h"
#include "serial/link/MachineConnection.h"
#include "serial/link/ReadyCheck.h"
#include "serial/link/UsbJob.h"
#include "serial/link/UsbWorker.h"

class UsbTransport;

class UsbLink final : public SessionLink, public MachineConnection {
  Q_OBJECT
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using TimerFactory = std::function<std::unique_ptr<WaitTimer>()>;

  static constexpr std::size_t LargestBlock = 4096;
  static constexpr int AwaitedState = ReadyCheck::AwaitedState;

  explicit UsbLink(std::unique_ptr<UsbTransport> transport, Clock clock = {}, TimerFactory timers = {},
                   QObject* parent = nullptr);
  ~UsbLink() override;

  // MachineConnection.
  bool usesSerialPort() const override { return false; }
  bool start() override;
  bool retryUsb() override;
  void watchPort() override {}
  void pollReceive() override {}
  bool isPortOpen() const override;
  void closePort() override {}
  TSendResult send(ByteView block) override;
  TSendResult CheckMachineReady() override;
  int machineState() const override { return state_; }
  void setMachineState(int state) override;
  bool sendError() const override { return false; }
  void StopUsbLink() override;
  void ResetUsbReceiveState() override;
  void setFrameHandler(FrameHandler handler) override { handler_ = std::move(handler); }
  void setLinkEventHandler(LinkEventHandler handler) override { linkEvents_ = std::move(handler); }
  void shutDown() override;

  // SessionLink.
  bool sendFrame(ByteView frame) override {
    ready_.lastSend = send(frame);
    return ready_.lastSend == srOk;
  }
  bool isConnected() const override { return isPortOpen(); }
  // As on the serial line: commands asked for during a pattern job queue behind it.
  bool transferRunning() const override { return false; }

  // The link runs (reader and write side open).
  bool isUp() const;
  // StopUsbLink was called: the link never starts again in this run.
  bool stopped() const { return stopped_; }
  // The path of the device in use (or last used).
  QString devicePath() const { return devicePath_; }
  // Bytes the current worker has read.
  std::uint64_t bytesRead() const;
  // Worker threads started so far and those running now (one at most).
  int workersStarted() const { return workersStarted_; }
  int workersRunning() const;

  // Queues the pieces as one job: nothing else is written between them. False (nothing
  // queued) while the write side is closed or another job runs.
  bool startPatternJob(std::vector<Bytes> pieces);
  // The machine reported an error: the job stops after the piece being written (BrokenOff).
  void breakPatternJob();
  // The operator cancelled: the job stops after the piece being written (Cancelled).
  void cancelPatternJob();
  bool patternJobRunning() const { return jobRunning_; }

 signals:
  // The link has started (the reader runs).
  void linkUp();
  // The link has gone down (pipes closed).
  void linkDown(UsbLinkLoss why);
  // Each complete frame, after the frame handler has had it.
  void frameReceived(const QByteArray& frame);
  // After each piece of the pattern job, the bytes really written so far.
  void patternProgress(qint64 bytesWrittenSoFar);
  // Once per pattern job.
  void patternFinished(UsbJobResult result);

 private:
  void workerFrame(const QByteArray& frame);
  void workerEnded(UsbLinkLoss why);
  void jobFinished(UsbJobResult result);
  // Ends the worker (joined); a job still running ends with `result`, if any is given.
  void stopWorker(std::optional<UsbJobResult> result);

  std::unique_ptr<UsbTransport> transport_;
  Clock clock_;
  TimerFactory timers_;
  std::unique_ptr<UsbWorker> worker_;
  FrameHandler handler_;
  LinkEventHandler linkEvents_;
  QString devicePath_;
  int state_ = AwaitedState;
  bool stopped_ = false;
  bool ended_ = false;
  bool jobRunning_ = false;
  std::shared_ptr<UsbJobControl> job_;
  ReadyCheck ready_;
  int workersStarted_ = 0;
  // Which worker the queued signals come from: those of a worker already replaced are dropped.
  int generation_ = 0;
};
