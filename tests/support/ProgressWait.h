#pragma once
// Waits on work that real processes do at the machine's pace (many simulated machines
// connecting, a hall of windows opening, a flood of frames handled). A busy machine stretches
// such work far past what it takes alone, so a fixed total time either fails a test that was
// still moving or lets ctest end its process without a word. These waits go on while the work
// moves, give up once it stands still, and always end before ctest's limit, so that a slow run
// passes or fails with the test's own message.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

namespace progresswait {

// The time ctest gives each test's process (its TIMEOUT, which zv_add_test tells the test as
// ZV_TEST_TIMEOUT, in seconds). A test run in a whole binary keeps to the same bound.
inline std::chrono::milliseconds testLimit() {
  const int seconds = qEnvironmentVariableIntValue("ZV_TEST_TIMEOUT");
  return std::chrono::seconds(seconds > 0 ? seconds : 120);
}

// What a test keeps of its limit after its waits: its process's start before the test began,
// its last steps and checks, ending the programs it started, and its report.
constexpr std::chrono::milliseconds Margin = std::chrono::seconds(20);

// How long a hall of machines connecting at once may stand still and yet be moving: the system
// turns away connections beyond the server's listen queue, and each is tried again after 1, 2,
// 4, 8, 16 and 32 s.
constexpr std::chrono::milliseconds ConnectingIdle = std::chrono::seconds(40);

// How long the running test may still wait: up to `Margin` before its limit, counted from the
// test's start. Outside a test, from now.
inline std::chrono::milliseconds timeLeft() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const qint64 started = test ? test->result()->start_timestamp() : now;
  const qint64 left = started + (testLimit() - Margin).count() - now;
  return std::chrono::milliseconds(std::max<qint64>(left, 0));
}

// Waits, running the event loop, until `done` holds, for as long as `progress` keeps rising: it
// gives up once `progress` has stood still for `idle`, or when the test's time runs out
// (timeLeft). `done` is looked at often, `progress` a few times a second (it may read files).
// A failure says why the wait gave up and where the progress stood.
inline ::testing::AssertionResult waitWhileProgressing(const std::function<bool()>& done,
                                                       const std::function<std::int64_t()>& progress,
                                                       std::chrono::milliseconds idle) {
  using namespace std::chrono;
  constexpr milliseconds Step(250);
  const steady_clock::time_point end = steady_clock::now() + timeLeft();
  std::int64_t highest = progress();
  steady_clock::time_point moved = steady_clock::now();
  for (;;) {
    const steady_clock::time_point now = steady_clock::now();
    const milliseconds slice = std::min({Step, duration_cast<milliseconds>(end - now),
                                         duration_cast<milliseconds>(moved + idle - now)});
    if (QTest::qWaitFor(done, static_cast<int>(std::max<milliseconds::rep>(slice.count(), 0)))) {
      return ::testing::AssertionSuccess();
    }
    const std::int64_t reached = progress();
    if (reached > highest) {
      highest = reached;
      moved = steady_clock::now();
      continue;
    }
    if (steady_clock::now() >= moved + idle)
      return ::testing::AssertionFailure()
             << "stood still at " << reached << " for " << duration_cast<milliseconds>(idle).count() << " ms";
    if (steady_clock::now() >= end)
      return ::testing::AssertionFailure() << "still moving at " << reached << " when the test's time ran out ("
                                           << duration_cast<seconds>(testLimit()).count()
                                           << " s less a margin for its last steps)";
  }
}

// Waits, running the event loop, until `condition` holds or the test's time runs out
// (timeLeft): for a step that ends by itself but whose pace is the machine's.
inline bool waitWithinTheTest(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, static_cast<int>(timeLeft().count()));
}

}  // namespace progresswait
