#pragma once
// Tries an operation again until it succeeds or a bound is reached (a file another program holds
// for a moment). The caller supplies the wait between tries: on the user-interface thread one
// that runs the event loop for that long, so that sockets and timers are served meanwhile; off
// it a short pause. The helper itself never spins and never sleeps. The clock is the caller's
// too, so that tests drive the time.
//
// The first try starts at once. After a failed try the retry ends when the count of tries is
// reached or the time bound has passed since the start; otherwise it waits (the pause, or the
// time left when that is shorter) and tries again. So no wait follows the last try, and the last
// try starts at the latest when the bound is reached (a wait that overran it is followed by one
// more try).

#include <chrono>
#include <functional>

struct RetryBound {
  // Time from the start after which no wait, and so no further try, begins. Zero: no time bound.
  std::chrono::steady_clock::duration time{};
  // At most this many tries. Zero: no count bound. With neither bound there is one try.
  int tries = 0;
  // What each wait between tries asks for (at least 1 ms).
  std::chrono::steady_clock::duration pause = std::chrono::milliseconds(50);
};

struct RetryOutcome {
  bool succeeded = false;
  int tries = 0;
  explicit operator bool() const { return succeeded; }
};

using RetryClock = std::function<std::chrono::steady_clock::time_point()>;
// Returns when about the time asked has passed: on the user-interface thread a local event loop
// that a single-shot timer quits, never a bare "process pending events" that returns at once
// (that would turn the retry into a busy loop until the bound).
using RetryWait = std::function<void(std::chrono::steady_clock::duration)>;

// Calls `attempt` until it answers true or the bound is reached. `now` defaults to the steady
// clock; `wait` must be given (without one there is a single try).
RetryOutcome retryWithin(const RetryBound& bound, const std::function<bool()>& attempt, const RetryWait& wait,
                         const RetryClock& now = {});
