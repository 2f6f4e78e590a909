#pragma once
// A link, a clock and a timer that the tests of the remote session and the state wait drive
// by hand.

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "common/protocol/MachineStates.h"
#include "common/services/SessionLink.h"
#include "common/services/StateWait.h"

class FakeSessionLink : public SessionLink {
 public:
  bool sendFrame(ByteView frame) override {
    if (!connected) return false;
    sent.emplace_back(frame.begin(), frame.end());
    return true;
  }
  bool isConnected() const override { return connected; }
  int machineState() const override { return state; }
  void setMachineState(int value) override {
    if (value == state) return;
    state = value;
    emit machineStateChanged(value);
  }
  bool transferRunning() const override { return transfer; }

  // The machine reports a state, or drops.
  void report(int value) { setMachineState(value); }
  void drop() {
    connected = false;
    emit disconnected();
  }
  void reply(const Bytes& frame, const std::vector<PatternListEntry>& list = {}) {
    emit replyArrived(QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())), list);
  }

  std::vector<Bytes> sent;
  bool connected = true;
  int state = MachineState::Ready;
  bool transfer = false;
};

struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  void advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }
  StateWait::Clock clock() {
    return [this] { return now; };
  }
};

// Every timer the wait makes reports here; fire() runs the armed one.
struct FakeTimers {
  struct State {
    bool armed = false;
    std::chrono::milliseconds interval{};
    std::function<void()> fired;
    std::vector<int> starts;
  };
  std::shared_ptr<State> state = std::make_shared<State>();

  class Timer : public WaitTimer {
   public:
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Timer() override { state_->armed = false; }
    void start(std::chrono::milliseconds interval, std::function<void()> fired) override {
      state_->armed = true;
      state_->interval = interval;
      state_->fired = std::move(fired);
      state_->starts.push_back(static_cast<int>(interval.count()));
    }
    void stop() override { state_->armed = false; }

   private:
    std::shared_ptr<State> state_;
  };

  StateWait::TimerFactory factory() {
    return [s = state] { return std::make_unique<Timer>(s); };
  }
  bool armed() const { return state->armed; }
  void fire() {
    if (!state->armed) return;
    state->armed = false;
    auto fired = state->fired;
    fired();
  }
};

// A wait hands its result on from the event loop: runs what it posted.
inline void runPosted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

// Waits delete themselves later: the tests run no event loop of their own.
inline void deleteEndedWaits() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
