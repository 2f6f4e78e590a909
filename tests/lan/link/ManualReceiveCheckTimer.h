#pragma once
// A receive-check timer that fires only when the test says so, as late as the test likes.

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <functional>

#include "lan/link/ReceiveCheckTimer.h"

class ManualReceiveCheckTimer final : public ReceiveCheckTimer {
 public:
  void start(std::chrono::milliseconds delay) override {
    active_ = true;
    delay_ = delay;
  }
  void stop() override { active_ = false; }
  bool isActive() const override { return active_; }

  // The timer's event, whenever the test wants it (a no-op unless started, as a QTimer).
  void fireNow() {
    if (!active_) return;
    active_ = false;
    fire();
  }
  std::chrono::milliseconds delay() const { return delay_; }

 private:
  bool active_ = false;
  std::chrono::milliseconds delay_{0};
};

// Waits for `condition` WITHOUT running the event loop (as a long turn of the program's own
// does); false after `timeoutMs`.
inline bool holdTheEventLoopUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::yieldCurrentThread();
  }
  return true;
}
