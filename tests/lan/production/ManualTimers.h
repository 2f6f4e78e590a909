#pragma once
// Timers that run only when the test fires them: the windows' clocks and reply checks stepped
// by hand, with no real time passing.

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/services/StateWait.h"

struct ManualTimers {
  struct Slot {
    std::chrono::milliseconds interval{0};
    std::function<void()> fired;
    bool active = false;
  };
  class Timer : public WaitTimer {
   public:
    explicit Timer(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
    void start(std::chrono::milliseconds interval, std::function<void()> fired) override {
      slot_->interval = interval;
      slot_->fired = std::move(fired);
      slot_->active = true;
    }
    void stop() override { slot_->active = false; }

   private:
    std::shared_ptr<Slot> slot_;
  };

  std::unique_ptr<WaitTimer> make() {
    entries.push_back(std::make_shared<Slot>());
    return std::make_unique<Timer>(entries.back());
  }
  bool armed(std::chrono::milliseconds interval) const {
    for (const auto& slot : entries)
      if (slot->active && slot->interval == interval) return true;
    return false;
  }
  // Fires the running timer of that interval; false when none runs.
  bool fire(std::chrono::milliseconds interval) {
    for (const auto& slot : entries)
      if (slot->active && slot->interval == interval) {
        slot->active = false;
        auto fired = slot->fired;
        fired();
        return true;
      }
    return false;
  }
  std::vector<std::shared_ptr<Slot>> entries;
};
