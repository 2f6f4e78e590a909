// The ready check on the injected clock and timers: R "RJ", then the machine's state, never
// back before 0.9 s, at most 2 s.
#include <gtest/gtest.h>

#include <QTimer>

#include <string>
#include <vector>

#include "serial/link/SerialLink.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace linktest;
using namespace std::chrono_literals;

class ReadyCheckTest : public ::testing::Test {
 protected:
  ReadyCheckTest() {
    SerialSettings::SerialLine line;
    line.device = (folder / "no-device").string();  // the request waits for the port, unwritten
    link = std::make_unique<SerialLink>(line, clock.clock(), timers.factory());
  }
  // The wait's own timer: the one made after the link's.
  FakeTimers::Timer& waitTimer() { return timers[timers.made.size() - 1]; }
  // Runs steps inside the check's event loop, one per turn.
  void during(std::function<void()> steps) { QTimer::singleShot(0, link.get(), std::move(steps)); }

  TempFolder folder;
  FakeTimers timers;
  FakeClock clock;
  std::unique_ptr<SerialLink> link;
};

TEST_F(ReadyCheckTest, ReadyAt100msReturnsAtTheMinimumNotBefore) {
  std::vector<std::string> events;
  during([&] {
    EXPECT_EQ(link->machineState(), 255) << "set before the request";
    EXPECT_EQ(link->blocksWaiting(), 1u) << "the request was handed over";
    EXPECT_EQ(timers.made.size(), std::size_t{FirstWait} + 1);
    EXPECT_EQ(waitTimer().interval, 2000ms);
    EXPECT_FALSE(link->holdingInput());
    clock.now += 100ms;
    link->setMachineState(0);
    events.push_back("ready at 100");
    QTimer::singleShot(0, link.get(), [&] {
      EXPECT_TRUE(link->holdingInput()) << "input waits in the tail";
      ASSERT_TRUE(waitTimer().armed);
      EXPECT_EQ(waitTimer().interval, 800ms);
      clock.now += 800ms;
      events.push_back("clock at 900");
      waitTimer().fire();
    });
  });
  EXPECT_EQ(link->CheckMachineReady(), srOk);
  events.push_back("returned");
  EXPECT_EQ(link->machineState(), 0);
  EXPECT_FALSE(link->holdingInput());
  EXPECT_EQ(events, (std::vector<std::string>{"ready at 100", "clock at 900", "returned"}));
}

TEST_F(ReadyCheckTest, SilentMachineGives255AtTwoSeconds) {
  during([&] {
    EXPECT_EQ(waitTimer().interval, 2000ms);
    clock.now += 2000ms;
    waitTimer().fire();
  });
  EXPECT_EQ(link->CheckMachineReady(), srOk);
  EXPECT_EQ(link->machineState(), 255);
}

TEST_F(ReadyCheckTest, BusyMachineGives68) {
  during([&] {
    clock.now += 950ms;
    link->setMachineState(68);  // after the minimum: the check ends at once
  });
  EXPECT_EQ(link->CheckMachineReady(), srOk);
  EXPECT_EQ(link->machineState(), 68);
}

TEST_F(ReadyCheckTest, OtherStatesDoNotEndIt) {
  during([&] {
    clock.now += 300ms;
    link->setMachineState(4);
    QTimer::singleShot(0, link.get(), [&] {
      EXPECT_FALSE(link->holdingInput());
      clock.now += 1700ms;
      waitTimer().fire();
    });
  });
  EXPECT_EQ(link->CheckMachineReady(), srOk);
  EXPECT_EQ(link->machineState(), 4);
}

TEST_F(ReadyCheckTest, RefusedSendReturnsAtOnce) {
  link->shutDown();
  // No timer is fired by the test: the check ends on its own, with nothing sent.
  EXPECT_EQ(link->CheckMachineReady(), srTimeOut);
  EXPECT_EQ(link->blocksWaiting(), 0u);
}

TEST_F(ReadyCheckTest, ASecondCheckInsideTheFirstIsRefused) {
  TSendResult inner = srOk;
  during([&] {
    inner = link->CheckMachineReady();
    link->setMachineState(0);
    clock.now += 900ms;
    QTimer::singleShot(0, link.get(), [&] { waitTimer().fire(); });
  });
  EXPECT_EQ(link->CheckMachineReady(), srOk);
  EXPECT_EQ(inner, srTimeOut);
  EXPECT_EQ(link->blocksWaiting(), 1u) << "one request only";
}

}  // namespace
