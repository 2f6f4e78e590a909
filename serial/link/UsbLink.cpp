/*
 * Drives a UsbWorker thread that start() builds from the pipes the transport opens, and passes its
 * frames, progress and end to the main thread through queued connections. Each worker gets a
 * generation number, and stopWorker raises it so that late signals of a replaced worker are
 * ignored. Commands go through send(); a pattern job is tracked by jobRunning_ and a shared
 * control that break and cancel set before waking the worker. stopped_ (StopUsbLink) and ended_
 * (shutDown) keep start() from ever running again.
 */
#include "serial/link/UsbLink.h"

#include "serial/link/UsbTransport.h"

// Without a clock or timer factory, steady_clock and QtWaitTimer are used; the metatypes are
// registered so the queued signals can carry them.
UsbLink::UsbLink(std::unique_ptr<UsbTransport> transport, Clock clock, TimerFactory timers, QObject* parent)
    : SessionLink(parent), transport_(std::move(transport)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      timers_(timers ? std::move(timers) : TimerFactory([] { return std::make_unique<QtWaitTimer>(); })) {
  qRegisterMetaType<UsbJobResult>();
  qRegisterMetaType<UsbLinkLoss>();
}

UsbLink::~UsbLink() { shutDown(); }

bool UsbLink::start() {
  if (stopped_ || ended_ || !transport_) return false;
  if (worker_ && worker_->running()) return true;
  // A worker that has ended is joined before a new one reads: never two readers.
  if (worker_) stopWorker(UsbJobResult::WriteFailed);
  auto pipes = transport_->open();
  if (!pipes) return false;
  devicePath_ = pipes->devicePath;
  worker_ = std::make_unique<UsbWorker>(std::move(*pipes));
  // E.g. with generation_ at 3, this worker's handlers keep 4; after stopWorker raises it to 5,
  // anything the worker still sends is dropped.
  const int generation = ++generation_;
  connect(worker_.get(), &UsbWorker::frameReceived, this, [this](const QByteArray& frame) { workerFrame(frame); },
          Qt::QueuedConnection);
  connect(worker_.get(), &UsbWorker::jobProgress, this,
          [this, generation](qint64 written) {
            // Progress is reported only while a job is marked running.
            if (generation == generation_ && jobRunning_) emit patternProgress(written);
          },
          Qt::QueuedConnection);
  connect(worker_.get(), &UsbWorker::jobFinished, this,
          [this, generation](UsbJobResult result) {
            if (generation == generation_) jobFinished(result);
          },
          Qt::QueuedConnection);
  connect(worker_.get(), &UsbWorker::ended, this,
          [this, generation](UsbLinkLoss why) {
            if (generation == generation_) workerEnded(why);
          },
          Qt::QueuedConnection);
  worker_->start();
  ++workersStarted_;
  emit linkUp();
  return true;
}

bool UsbLink::retryUsb() { return start(); }

bool UsbLink::isUp() const { return worker_ && worker_->running(); }

bool UsbLink::isPortOpen() const { return worker_ && worker_->writable(); }

int UsbLink::workersRunning() const { return isUp() ? 1 : 0; }

std::uint64_t UsbLink::bytesRead() const { return worker_ ? worker_->bytesRead() : 0; }

// Checks run in order: closed gives srUsbNotReady even for an empty block; 4097 bytes gives
// srTimeOut; an empty block gives srOk with nothing queued.
TSendResult UsbLink::send(ByteView block) {
  if (!isPortOpen()) return srUsbNotReady;
  if (block.size() > LargestBlock) return srTimeOut;
  if (block.empty()) return srOk;
  // The worker may close its write side between the check above and this call; that also gives
  // srUsbNotReady.
  return worker_->queueCommand(Bytes(block.begin(), block.end())) ? srOk : srUsbNotReady;
}

TSendResult UsbLink::CheckMachineReady() { return ready_.run(*this, clock_, timers_); }

void UsbLink::setMachineState(int state) {
  state_ = state;
  emit machineStateChanged(state);
}

void UsbLink::StopUsbLink() {
  // Repeat calls do nothing, and the job result and Stopped event are sent once.
  if (stopped_) return;
  stopped_ = true;
  stopWorker(UsbJobResult::WriteFailed);
  if (linkEvents_) linkEvents_(LinkEvent::Stopped);
}

void UsbLink::ResetUsbReceiveState() {
  if (worker_) worker_->resetAssembler();
}

void UsbLink::shutDown() {
  if (ended_) return;
  ended_ = true;
  // No job result is emitted here, since this also runs from the destructor.
  stopWorker(std::nullopt);
}

void UsbLink::stopWorker(std::optional<UsbJobResult> result) {
  // stop() joins the thread before the worker is freed.
  ++generation_;  // whatever the old worker still has on its way is dropped
  if (worker_) {
    worker_->stop();
    worker_.reset();
  }
  if (jobRunning_) {
    jobRunning_ = false;
    job_.reset();
    if (result) emit patternFinished(*result);
  }
}

void UsbLink::workerFrame(const QByteArray& frame) {
  if (stopped_ || ended_) return;
  const ByteView bytes(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  // The frame handler sees each frame before the frameReceived listeners do.
  if (handler_) handler_(bytes);
  emit frameReceived(frame);
}

void UsbLink::workerEnded(UsbLinkLoss why) {
  // The thread has ended by itself; joining it takes no time.
  stopWorker(UsbJobResult::WriteFailed);
  emit linkDown(why);
  // A failed piece of a pattern job is told by the job's result.
  if (linkEvents_) linkEvents_(why == UsbLinkLoss::WriteFailed ? LinkEvent::CommandWriteFailed : LinkEvent::Down);
}

void UsbLink::jobFinished(UsbJobResult result) {
  // A job that stopWorker has already ended keeps the result it gave there; a later report is
  // ignored.
  if (!jobRunning_) return;
  jobRunning_ = false;
  job_.reset();
  emit patternFinished(result);
}

bool UsbLink::startPatternJob(std::vector<Bytes> pieces) {
  if (jobRunning_ || !isPortOpen()) return false;
  auto control = std::make_shared<UsbJobControl>();
  // The control is shared with the worker; if queueing fails, nothing is recorded and no job runs.
  if (!worker_->queueJob(std::move(pieces), control)) return false;
  job_ = std::move(control);
  jobRunning_ = true;
  return true;
}

void UsbLink::breakPatternJob() {
  if (!job_) return;
  // The stop is honoured only between pieces; the wake-up makes the worker look even when the pipe
  // is full.
  job_->stop = UsbJobControl::Break;
  if (worker_) worker_->wake();
}

void UsbLink::cancelPatternJob() {
  if (!job_) return;
  job_->stop = UsbJobControl::Cancel;
  if (worker_) worker_->wake();
}
