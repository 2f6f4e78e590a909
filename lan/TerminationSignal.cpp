/*
 * Turns SIGTERM into an ordinary call on the Qt event loop. The handler writes one byte into one
 * end of a socket pair, and a QSocketNotifier on the other end calls readSignal, which runs
 * `onTerminate_`. The pair lives at file scope because a signal handler cannot reach an instance,
 * so only one instance can hold it at a time.
 */
#include "lan/TerminationSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPair[2] = {-1, -1};
}

TerminationSignal::TerminationSignal(std::function<void()> onTerminate, QObject* parent)
    : QObject(parent), onTerminate_(std::move(onTerminate)) {
  // If the pair cannot be made, neither the notifier nor the handler is installed, and
  // isInstalled() reports false.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0) return;
  ::fcntl(signalPair[0], F_SETFL, O_NONBLOCK);
  notifier_ = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::readSignal);

  struct sigaction action {};
  action.sa_handler = &TerminationSignal::handle;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

// The default action is restored before the sockets close, so a late signal does not write to a
// closed descriptor.
TerminationSignal::~TerminationSignal() {
  ::signal(SIGTERM, SIG_DFL);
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
  // Reads at most one byte per activation. Bytes still pending leave the socket readable, so the
  // notifier fires again for them.
  while (::read(signalPair[1], &byte, 1) == 1) {
    if (onTerminate_) onTerminate_();
    break;
  }
}
