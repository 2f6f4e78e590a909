#include "serial/link/UsbWorker.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <limits>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(usbTrace, "zorvo.usb.trace", QtWarningMsg)

UsbWorker::UsbWorker(UsbPipes pipes, Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return FrameAssembler::Clock::now(); })),
      devicePath_(pipes.devicePath), write_(std::move(pipes.write)), read_(std::move(pipes.read)),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  qRegisterMetaType<UsbJobResult>();
  qRegisterMetaType<UsbLinkLoss>();
}

UsbWorker::~UsbWorker() { stop(); }

void UsbWorker::start() {
  if (thread_.joinable()) return;
  running_ = true;
  thread_ = std::thread([this] { run(); });
}

void UsbWorker::stop() {
  stopping_ = true;
  wake();
  if (thread_.joinable()) thread_.join();
  running_ = false;
  writable_ = false;
  write_.reset();
  read_.reset();
}

void UsbWorker::wake() {
  if (!wake_.valid()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
}

bool UsbWorker::queueCommand(Bytes block) {
  if (!writable_) return false;
  {
    std::lock_guard lock(queueMutex_);
    std::vector<Bytes> pieces;
    pieces.push_back(std::move(block));
    queue_.push_back(Item{std::move(pieces), nullptr});
  }
  wake();
  return true;
}

bool UsbWorker::queueJob(std::vector<Bytes> pieces, std::shared_ptr<UsbJobControl> control) {
  if (!writable_) return false;
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(Item{std::move(pieces), std::move(control)});
  }
  wake();
  return true;
}

void UsbWorker::resetAssembler() {
  std::lock_guard lock(assemblerMutex_);
  assembler_.reset();
}

bool UsbWorker::hasWork() {
  std::lock_guard lock(queueMutex_);
  return !queue_.empty();
}

void UsbWorker::run() {
  // A write after the machine has gone gives EPIPE here, whether or not the program ignores
  // the signal; the signal stays with this thread and is taken back after the failed write.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  if (!wake_.valid()) return fail(UsbLinkLoss::ReadFailed);
  while (!stopping_) {
    const bool wantWrite = hasWork();
    pollfd fds[3] = {{wake_.get(), POLLIN, 0}, {read_.get(), POLLIN, 0}, {write_.get(), POLLOUT, 0}};
    const nfds_t count = wantWrite ? 3 : 2;
    if (::poll(fds, count, receiveWait()) < 0) {
      if (errno == EINTR) continue;
      return fail(UsbLinkLoss::ReadFailed);
    }
    const bool woken = fds[0].revents & POLLIN;
    if (woken) {
      std::uint64_t counter = 0;
      [[maybe_unused]] const ssize_t got = ::read(wake_.get(), &counter, sizeof counter);
    }
    if (stopping_) break;
    // Linux reports a hang-up on the read pipe only once a writer has come and gone since it
    // was opened: a device that has not opened its end yet is idle, not unplugged.
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!readSome()) return fail(UsbLinkLoss::ReadFailed);
    } else {
      // Only a look that finds the pipe empty gives up an unfinished frame: a thread held up
      // past the frame's time reads what came meanwhile first, the frame's rest among it.
      checkReceiveTimeout();
    }
    // A wake-up may carry a job's stop, which a full pipe must not hold up.
    if (wantWrite && (woken || (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)))) {
      if (!writeSome()) return;
    }
  }
  running_ = false;
}

bool UsbWorker::readSome() {
  std::uint8_t buffer[ReadSize];
  const ssize_t got = ::read(read_.get(), buffer, sizeof buffer);
  if (got < 0) {
    if (errno == EAGAIN || errno == EINTR) return true;
    qCWarning(usbTrace) << "read failed:" << std::strerror(errno);
    return false;
  }
  if (got == 0) {
    qCDebug(usbTrace) << "the machine's end of the read pipe closed";
    return false;
  }
  bytesRead_ += static_cast<std::uint64_t>(got);
  std::vector<QByteArray> frames;
  {
    std::lock_guard lock(assemblerMutex_);
    assembler_.feed(ByteView(buffer, static_cast<std::size_t>(got)), clock_(), [&frames](ByteView frame) {
      frames.emplace_back(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
    });
  }
  for (const QByteArray& frame : frames) emit frameReceived(frame);
  return true;
}

int UsbWorker::receiveWait() {
  std::lock_guard lock(assemblerMutex_);
  if (!assembler_.inProgress()) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(assembler_.deadline() - clock_()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
}

void UsbWorker::checkReceiveTimeout() {
  std::lock_guard lock(assemblerMutex_);
  if (assembler_.checkTimeout(clock_())) qCDebug(usbTrace) << "an unfinished frame was dropped";
}

bool UsbWorker::writeSome() {
  Item* item = nullptr;
  {
    std::lock_guard lock(queueMutex_);
    if (queue_.empty()) return true;
    item = &queue_.front();  // only this thread removes items; the deque keeps its address
  }
  auto finishFront = [this] {
    std::lock_guard lock(queueMutex_);
    queue_.pop_front();
    piece_ = 0;
    offset_ = 0;
    jobWritten_ = 0;
  };
  // A job is stopped between its pieces, never inside one.
  if (item->control && offset_ == 0) {
    const int stop = item->control->stop.load();
    if (stop != UsbJobControl::None) {
      finishFront();
      emit jobFinished(stop == UsbJobControl::Break ? UsbJobResult::BrokenOff : UsbJobResult::Cancelled);
      return true;
    }
  }
  while (piece_ < item->pieces.size() && item->pieces[piece_].empty()) ++piece_;
  if (piece_ >= item->pieces.size()) {
    const bool job = item->control != nullptr;
    finishFront();
    if (job) emit jobFinished(UsbJobResult::Complete);
    return true;
  }
  const Bytes& piece = item->pieces[piece_];
  const ssize_t written = ::write(write_.get(), piece.data() + offset_, piece.size() - offset_);
  if (written < 0) {
    if (errno == EAGAIN || errno == EINTR) return true;
    qCWarning(usbTrace) << "write failed:" << std::strerror(errno);
    if (errno == EPIPE) {
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      const timespec now{0, 0};
      sigtimedwait(&pipeSignal, nullptr, &now);
    }
    fail(item->control ? UsbLinkLoss::JobWriteFailed : UsbLinkLoss::WriteFailed);
    return false;
  }
  offset_ += static_cast<std::size_t>(written);
  if (offset_ < piece.size()) return true;
  if (item->control) {
    jobWritten_ += static_cast<qint64>(piece.size());
    emit jobProgress(jobWritten_);
  }
  offset_ = 0;
  ++piece_;
  if (piece_ >= item->pieces.size()) {
    const bool job = item->control != nullptr;
    finishFront();
    if (job) emit jobFinished(UsbJobResult::Complete);
  }
  return true;
}

void UsbWorker::fail(UsbLinkLoss why) {
  writable_ = false;
  write_.reset();
  read_.reset();
  bool jobWaiting = false;
  {
    std::lock_guard lock(queueMutex_);
    for (const Item& item : queue_) jobWaiting = jobWaiting || item.control != nullptr;
    queue_.clear();
  }
  running_ = false;
  if (jobWaiting) emit jobFinished(UsbJobResult::WriteFailed);
  emit ended(why);
}
