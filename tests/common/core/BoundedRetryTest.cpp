#include "common/core/BoundedRetry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A clock that moves only when told: by each wait (as long as it was asked, unless the test says
// otherwise) and by each try (as long as a try takes). Records "T" for a try and "W" for a wait.
class FakeTime {
 public:
  Clock::time_point now() const { return now_; }
  RetryClock clock() {
    return [this] { return now_; };
  }
  RetryWait wait() {
    return [this](Clock::duration asked) {
      events_ += 'W';
      asked_.push_back(asked);
      now_ += waitTakes_ ? *waitTakes_ : asked;
    };
  }
  // A try that fails `failures` times, then succeeds (never, with a negative count). After 100
  // tries it succeeds anyway, so that a retry that never ends fails the test instead of hanging it.
  std::function<bool()> attempt(int failures) {
    return [this, failures] {
      events_ += 'T';
      now_ += tryTakes_;
      ++tries_;
      return (failures >= 0 && tries_ > failures) || tries_ >= 100;
    };
  }

  Clock::time_point start_ = Clock::time_point(1000s);
  Clock::time_point now_ = start_;
  Clock::duration tryTakes_{};
  std::optional<Clock::duration> waitTakes_;
  std::string events_;
  std::vector<Clock::duration> asked_;
  int tries_ = 0;
};

TEST(BoundedRetry, TheFirstSuccessEndsIt) {
  FakeTime time;
  const RetryOutcome once = retryWithin({5s, 0, 1s}, time.attempt(0), time.wait(), time.clock());
  EXPECT_TRUE(once);
  EXPECT_EQ(once.tries, 1);
  EXPECT_EQ(time.events_, "T");

  FakeTime later;
  const RetryOutcome third = retryWithin({5s, 0, 1s}, later.attempt(2), later.wait(), later.clock());
  EXPECT_TRUE(third.succeeded);
  EXPECT_EQ(third.tries, 3);
  EXPECT_EQ(later.events_, "TWTWT");
  EXPECT_EQ(later.asked_, (std::vector<Clock::duration>{1s, 1s}));
}

TEST(BoundedRetry, TheTimeBoundEndsItWithoutAWaitAfterTheLastTry) {
  struct Case {
    Clock::duration pause;
    const char* events;
    std::vector<Clock::duration> asked;
  };
  const Case cases[] = {
      // Tries at 0, 1, 2, 3, 4 and 5 s: the last one when the bound is reached.
      {1s, "TWTWTWTWTWT", {1s, 1s, 1s, 1s, 1s}},
      // Tries at 0, 2, 4 and 5 s: the last wait asks only for the time left.
      {2s, "TWTWTWT", {2s, 2s, 1s}},
      {10s, "TWT", {5s}},
  };
  for (const Case& c : cases) {
    FakeTime time;
    const RetryOutcome outcome = retryWithin({5s, 0, c.pause}, time.attempt(-1), time.wait(), time.clock());
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(time.events_, c.events);
    EXPECT_EQ(outcome.tries, static_cast<int>(time.events_.size() - time.asked_.size()));
    EXPECT_EQ(time.asked_, c.asked);
    EXPECT_EQ(time.now(), time.start_ + 5s);
  }
}

TEST(BoundedRetry, SlowTriesAndLongWaitsStillEndAtTheBound) {
  FakeTime slow;  // each try takes 3 s: tries at 0 and 4 s, the second ends past the bound
  slow.tryTakes_ = 3s;
  EXPECT_EQ(retryWithin({5s, 0, 1s}, slow.attempt(-1), slow.wait(), slow.clock()).tries, 2);
  EXPECT_EQ(slow.events_, "TWT");
  EXPECT_EQ(slow.asked_, (std::vector<Clock::duration>{1s}));

  FakeTime overrun;  // the event loop kept the wait busy for 10 s: one more try, then the end
  overrun.waitTakes_ = 10s;
  EXPECT_EQ(retryWithin({5s, 0, 1s}, overrun.attempt(-1), overrun.wait(), overrun.clock()).tries, 2);
  EXPECT_EQ(overrun.events_, "TWT");

  FakeTime late;  // a try that already took the whole bound is not repeated
  late.tryTakes_ = 6s;
  EXPECT_EQ(retryWithin({5s, 0, 1s}, late.attempt(-1), late.wait(), late.clock()).tries, 1);
  EXPECT_EQ(late.events_, "T");
}

TEST(BoundedRetry, TheCountBoundEndsIt) {
  FakeTime counted;
  const RetryOutcome outcome = retryWithin({{}, 3, 1s}, counted.attempt(-1), counted.wait(), counted.clock());
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.tries, 3);
  EXPECT_EQ(counted.events_, "TWTWT");

  FakeTime both;  // whichever bound comes first
  EXPECT_EQ(retryWithin({2s, 10, 1s}, both.attempt(-1), both.wait(), both.clock()).tries, 3);
  FakeTime fewer;
  EXPECT_EQ(retryWithin({60s, 2, 1s}, fewer.attempt(-1), fewer.wait(), fewer.clock()).tries, 2);
  EXPECT_EQ(fewer.events_, "TWT");
}

TEST(BoundedRetry, NoBoundOrNoWaitMeansOneTry) {
  FakeTime unbounded;
  EXPECT_EQ(retryWithin({{}, 0, 1s}, unbounded.attempt(-1), unbounded.wait(), unbounded.clock()).tries, 1);
  EXPECT_EQ(unbounded.events_, "T");

  FakeTime noWait;
  EXPECT_EQ(retryWithin({5s, 0, 1s}, noWait.attempt(-1), RetryWait{}, noWait.clock()).tries, 1);
  EXPECT_EQ(noWait.events_, "T");
}

TEST(BoundedRetry, AWaitIsNeverAskedForNothing) {
  FakeTime time;
  EXPECT_EQ(retryWithin({3ms, 0, 0s}, time.attempt(-1), time.wait(), time.clock()).tries, 4);
  EXPECT_EQ(time.asked_, (std::vector<Clock::duration>{1ms, 1ms, 1ms}));
}

}  // namespace
