#pragma once
// The port choice of the Multi mode on a clock and timers the test drives: each timer is fired
// as it comes due, the clock moved on by its interval.

#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

#include "serial/app/SendPortChoice.h"
#include "tests/serial/link/LinkFixtures.h"

namespace serialtest {

// Fires the port choice's timers as they come due, moving the clock on by their intervals.
struct PortChoiceDriver {
  linktest::FakeTimers timers;
  linktest::FakeClock clock;
  QTimer pump;
  int fired = 0;
  // The timers made, with whether each still exists (a wait's timer goes with the wait).
  std::vector<std::pair<linktest::FakeTimers::Timer*, std::shared_ptr<bool>>> live;
  explicit PortChoiceDriver(PortChoiceSetup& setup) {
    setup.clock = clock.clock();
    setup.timers = [this]() -> std::unique_ptr<WaitTimer> {
      auto timer = timers.factory()();
      auto* fake = static_cast<linktest::FakeTimers::Timer*>(timer.get());
      live.emplace_back(fake, fake->alive);
      return timer;
    };
    pump.setInterval(0);
    QObject::connect(&pump, &QTimer::timeout, [this] {
      for (auto& [timer, alive] : live)
        if (*alive && timer->armed) {
          clock.now += timer->interval;
          ++fired;
          timer->fire();
          return;
        }
    });
    pump.start();
  }
};

}  // namespace serialtest
