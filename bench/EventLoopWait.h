#pragma once
// Runs the event loop until a condition holds or a bound in milliseconds passes; the benchmarks
// that drive the link and its windows wait this way.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

template <typename Predicate>
bool runUntil(Predicate done, int milliseconds, int slice = 20) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, slice);
  }
  return true;
}

// The longest time the event loop was held between start() and stop(): a zero-interval timer
// notes the time between its ticks.
class LoopGapMeter {
 public:
  LoopGapMeter() {
    tick_.setInterval(0);
    QObject::connect(&tick_, &QTimer::timeout, [this] { longest_ = std::max(longest_, gap_.restart()); });
  }
  void start() {
    longest_ = 0;
    gap_.start();
    tick_.start();
  }
  void stop() { tick_.stop(); }
  qint64 longestMilliseconds() const { return longest_; }

 private:
  QTimer tick_;
  QElapsedTimer gap_;
  qint64 longest_ = 0;
};
