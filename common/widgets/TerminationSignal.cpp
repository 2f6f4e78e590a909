#include "common/widgets/TerminationSignal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPair[2] = {-1, -1};
constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Closes the modal windows from the top down; one that refuses to close stops the walk.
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
}

TerminationSignal::~TerminationSignal() {
  for (int signal : EndingSignals) ::signal(signal, SIG_DFL);
  delete notifier_;
  for (int& end : signalPair) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void TerminationSignal::handle(int) {
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe means a signal is already pending.
  [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
}

void TerminationSignal::readSignal() {
  char byte = 0;
  bool any = false;
  while (::read(signalPair[1], &byte, 1) == 1) any = true;
  if (!any) return;
  if (!requested_) {
    requested_ = true;
    QCoreApplication::instance()->installEventFilter(this);
  }
  closeModalWindows();
  if (onTerminate_) onTerminate_();
}

bool TerminationSignal::eventFilter(QObject* watched, QEvent* event) {
  // A box that opens while the program ends is closed from its own loop, once that runs.
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isModal()) QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}
