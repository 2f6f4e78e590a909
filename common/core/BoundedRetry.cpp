/*
 * Runs the try-and-wait loop: each round makes one try, stops on success or on a reached bound,
 * and otherwise waits for the pause, cut to the time left.
 */
#include "common/core/BoundedRetry.h"

#include <algorithm>

RetryOutcome retryWithin(const RetryBound& bound, const std::function<bool()>& attempt, const RetryWait& wait,
                         const RetryClock& now) {
  using Clock = std::chrono::steady_clock;
  const auto clock = [&now] { return now ? now() : Clock::now(); };
  // A zero or negative time, or a count of zero or less, switches that bound off.
  const bool timeBound = bound.time > Clock::duration::zero();
  const bool countBound = bound.tries > 0;
  const Clock::time_point start = clock();
  RetryOutcome outcome;
  for (;;) {
    ++outcome.tries;
    if (attempt()) {
      outcome.succeeded = true;
      return outcome;
    }
    if (!wait || (!timeBound && !countBound)) return outcome;
    if (countBound && outcome.tries >= bound.tries) return outcome;
    // Never a zero pause: that would make the retry a busy loop.
    Clock::duration pause = std::max<Clock::duration>(bound.pause, std::chrono::milliseconds(1));
    if (timeBound) {
      const Clock::duration elapsed = clock() - start;
      if (elapsed >= bound.time) return outcome;
      // Example: time 200 ms, pause 50 ms, 180 ms elapsed: the wait asks for 20 ms, and the try
      // after it is the last one.
      pause = std::min(pause, bound.time - elapsed);
    }
    wait(pause);
  }
}
