#pragma once
// The tests' time for waits that run the event loop: each one-shot timer moves the test's clock
// by its interval and fires from the event loop, so a bounded retry or wait reaches its end at
// once and exactly on its bound.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

#include "common/services/StateWait.h"

struct SteppingTime {
  std::chrono::steady_clock::time_point now{};
  int pauses = 0;
  class Timer : public WaitTimer {
   public:
    explicit Timer(SteppingTime& time) : time_(time) {}
    void start(std::chrono::milliseconds interval, std::function<void()> fired) override {
      time_.now += interval;
      ++time_.pauses;
      QTimer::singleShot(0, &guard_, std::move(fired));
    }
    void stop() override {}

   private:
    SteppingTime& time_;
    QObject guard_;
  };
};
