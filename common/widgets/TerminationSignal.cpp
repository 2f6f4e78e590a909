#include "common/widgets/TerminationSignal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPair[2] = {-1, -1};
constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
std::atomic<bool> endingFlag{false};
// Posted by the handler itself, so that the watch on a bounded ending starts even when the
// main thread never comes back to its loop to read the signal.
sem_t signalled;
bool signalledMade = false;
TerminationSignal* installed = nullptr;

// How far the main thread has come: every event it takes while the program ends, every step of
// the ending, and the watch's own pings all move it. Read by the watch thread.
std::atomic<std::uint64_t> mainThreadMoves{0};
// When the ending last did one of its steps (steady clock, nanoseconds).
std::atomic<std::int64_t> lastStepAt{0};

std::int64_t steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Closes the modal windows from the top down. Their closing questions answer "No" by now; one
// that still refuses stops the walk (the bound ends the program past it).
void closeModalWindows() {
  QWidget* previous = nullptr;
  while (QWidget* modal = QApplication::activeModalWidget()) {
    if (modal == previous) break;
    previous = modal;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }
}
}  // namespace

void TerminationSignal::catchSignals() {
  if (signalPair[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0) {
    signalPair[0] = signalPair[1] = -1;
    return;
  }
  ::fcntl(signalPair[0], F_SETFL, O_NONBLOCK);
  ::fcntl(signalPair[1], F_SETFL, O_NONBLOCK);
  if (!signalledMade) signalledMade = ::sem_init(&signalled, 0, 0) == 0;
  struct sigaction action {};
  action.sa_handler = &TerminationSignal::handle;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : EndingSignals) ::sigaction(signal, &action, nullptr);
}

TerminationSignal::TerminationSignal(std::function<void()> onTerminate, QObject* parent)
    : QObject(parent), onTerminate_(std::move(onTerminate)) {
  catchSignals();
  if (signalPair[1] < 0) return;
  notifier_ = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::readSignal);
  installed = this;
}

TerminationSignal::~TerminationSignal() {
  if (watcher_.joinable()) {
    {
      std::lock_guard lock(watchMutex_);
      watchStop_ = true;
    }
    watchWake_.notify_all();
    if (signalledMade) ::sem_post(&signalled);
    watcher_.join();
    // What the wake left counted is no signal.
    while (::sem_trywait(&signalled) == 0) {
    }
  }
  if (installed == this) installed = nullptr;
  // The ending belongs to the program this handler served.
  endingFlag = false;
  for (int signal : EndingSignals) ::signal(signal, SIG_DFL);
  delete notifier_;
  for (int& end : signalPair) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void TerminationSignal::setBound(std::chrono::milliseconds bound, std::function<void()> lastSteps) {
  bound_ = bound;
  lastSteps_ = std::move(lastSteps);
  if (!watcher_.joinable() && signalledMade && notifier_) watcher_ = std::thread([this] { watch(); });
}

bool TerminationSignal::ending() { return endingFlag.load(); }

bool TerminationSignal::requestEnding() {
  if (!installed || signalPair[0] < 0) return false;
  endingFlag = true;
  handle(0);
  return true;
}

void TerminationSignal::handle(int) {
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe means a signal is already pending.
  [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
  if (signalledMade) ::sem_post(&signalled);
}

void TerminationSignal::readSignal() {
  char byte = 0;
  bool any = false;
  while (::read(signalPair[1], &byte, 1) == 1) any = true;
  // A second signal while the program ends changes nothing: the ending runs once.
  if (!any || requested_) return;
  requested_ = true;
  endingFlag = true;
  QCoreApplication::instance()->installEventFilter(this);
  startBound();
  closeModalWindows();
  if (onTerminate_) onTerminate_();
}

void TerminationSignal::progressed() {
  mainThreadMoves.fetch_add(1, std::memory_order_relaxed);
  lastStepAt.store(steadyNow(), std::memory_order_relaxed);
}

void TerminationSignal::startBound() {
  if (!watcher_.joinable()) return;
  // The bound counts from the signal, and again from each step the ending makes.
  progressed();
  boundTimer_ = new QTimer(this);
  boundTimer_->setSingleShot(true);
  connect(boundTimer_, &QTimer::timeout, this, &TerminationSignal::boundPassed);
  boundTimer_->start(bound_);
}

void TerminationSignal::boundPassed() {
  // A long ending done in one turn (a hall of windows closing) makes this timer overdue by the
  // time it can fire: it ends the program only when the steps have stood still for the bound.
  const auto still = std::chrono::nanoseconds(steadyNow() - lastStepAt.load(std::memory_order_relaxed));
  if (still < bound_) {
    boundTimer_->start(std::chrono::ceil<std::chrono::milliseconds>(bound_ - still));
    return;
  }
  runLastStepsAndExit();
}

void TerminationSignal::runLastStepsAndExit() {
  std::fprintf(stderr, "%s: the ending has not moved for %lld ms after the signal to end; ending now\n",
               qPrintable(QCoreApplication::applicationName()), static_cast<long long>(bound_.count()));
  if (lastSteps_) lastSteps_();
  std::fflush(nullptr);
  ::_exit(0);
}

void TerminationSignal::watch() {
  while (::sem_wait(&signalled) != 0) {
  }
  // From the signal on, the main thread is pinged: any loop running there takes the ping, and
  // so does the reading of the signal itself. Only a main thread that takes no ping and makes
  // no step of the ending for the whole bound is held outside any loop, and is stopped.
  const auto look = std::clamp(std::chrono::milliseconds(bound_ / 20), std::chrono::milliseconds(10),
                               std::chrono::milliseconds(250));
  std::unique_lock lock(watchMutex_);
  std::uint64_t seen = mainThreadMoves.load();
  auto stillSince = std::chrono::steady_clock::now();
  for (;;) {
    if (watchStop_) return;
    QMetaObject::invokeMethod(
        this, [] { mainThreadMoves.fetch_add(1, std::memory_order_relaxed); }, Qt::QueuedConnection);
    if (watchWake_.wait_for(lock, look, [this] { return watchStop_; })) return;
    const std::uint64_t moves = mainThreadMoves.load();
    const auto now = std::chrono::steady_clock::now();
    if (moves != seen) {
      seen = moves;
      stillSince = now;
    } else if (now - stillSince >= bound_) {
      break;
    }
  }
  static const char said[] = "the program did not end in time after the signal to end: stopped\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said, sizeof said - 1);
  ::_exit(1);
}

bool TerminationSignal::eventFilter(QObject* watched, QEvent* event) {
  mainThreadMoves.fetch_add(1, std::memory_order_relaxed);
  // A box that opens while the program ends is closed from its own loop, once that runs.
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isModal()) QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}
