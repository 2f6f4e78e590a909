/*
 * Tests StateWait, which sets the link's machine state to a start value, sends one state request
 * and then ends in one of three ways: with a state the link reports, with a value at the time
 * limit, or with the start value when the link drops. A running transfer ends it at once. The
 * result comes through a posted call, and each wait deletes itself later. Each case builds fresh
 * hand-driven fakes and replays the machine's answers and the passing time. It then flushes the
 * posted calls and compares the result, the intervals the timer was started with and the frames
 * sent.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <optional>
#include <string>

#include "common/protocol/Frames.h"
#include "tests/common/services/SessionFakes.h"

namespace {

// The one frame every wait that is not skipped for a transfer must send.
Bytes stateRequest() { return toBytes(CommandTemplate::StateRequest); }

struct WaitCase {
  std::string name;
  StateWaitSetup setup;
  bool transfer = false;
  // What happens once the wait has started: the machine's answers, time passing, the limit.
  std::function<void(FakeSessionLink&, FakeClock&, FakeTimers&)> meanwhile;
  std::optional<int> result;  // empty: the wait has not ended
  // Each interval in milliseconds passed to the timer, in order: 3000 is the limit, and a later
  // entry is the timer re-armed for what remains.
  std::vector<int> timerStarts;
  // Frames the link must have sent: one state request, or none when a transfer runs.
  std::size_t requests = 1;
};

// Copies a setup and sets a minimum time before an answer may end the wait.
StateWaitSetup withMinimum(StateWaitSetup setup, int milliseconds) {
  setup.minimum = std::chrono::milliseconds(milliseconds);
  return setup;
}

}  // namespace

TEST(StateWait, Table) {
  const std::vector<WaitCase> cases{
      {"menu ends the send wait", sendStateWait(), false,
       [](auto& link, auto& clock, auto&) {
         clock.advance(200);
         link.report(4);
       },
       4, {3000}},
      {"64 does not end the send wait", sendStateWait(), false,
       [](auto& link, auto& clock, auto&) {
         clock.advance(200);
         link.report(64);
       },
       std::nullopt, {3000}},
      {"64 at the limit of the send wait", sendStateWait(), false,
       [](auto& link, auto&, auto& timers) {
         // Reported before the limit, 64 does not end the send wait; at the limit the wait returns
         // the last state seen instead of the start value.
         link.report(64);
         timers.fire();
       },
       64, {3000}},
      {"64 ends the remote wait", remoteStateWait(), false, [](auto& link, auto&, auto&) { link.report(64); }, 64,
       {3000}},
      {"no answer: the start value at the limit", remoteStateWait(), false,
       [](auto&, auto& clock, auto& timers) {
         // Nothing reported, so at the limit the result is the start value, 68 here.
         clock.advance(3000);
         timers.fire();
       },
       68, {3000}},
      {"an error state does not end it", remoteStateWait(), false,
       [](auto& link, auto&, auto&) { link.report(MachineState::Error); }, std::nullopt, {3000}},
      {"an early answer waits for the minimum", withMinimum(remoteStateWait(), 900), false,
       [](auto& link, auto& clock, auto&) {
         // An answer at 100 ms against a minimum of 900 re-arms the timer for the 800 ms left, and
         // no result comes yet.
         clock.advance(100);
         link.report(0);
       },
       std::nullopt, {3000, 800}},
      {"then returns at the minimum", withMinimum(remoteStateWait(), 900), false,
       [](auto& link, auto& clock, auto& timers) {
         clock.advance(100);
         link.report(0);
         // The clock reaches 900 ms before the timer fires, so the answer held back, 0, is
         // returned.
         clock.advance(800);
         timers.fire();
       },
       0, {3000, 800}},
      {"an answer after the minimum ends at once", withMinimum(remoteStateWait(), 900), false,
       [](auto& link, auto& clock, auto&) {
         // At 1000 ms the minimum is past, so the answer ends the wait with no second timer start.
         clock.advance(1000);
         link.report(4);
       },
       4, {3000}},
      {"busy again before the minimum: waits on to the limit", withMinimum(remoteStateWait(), 900), false,
       [](auto& link, auto& clock, auto& timers) {
         clock.advance(100);
         link.report(0);
         // A return to the start value cancels the held answer, so the 800 ms timer re-arms for
         // the remainder of the limit: 3000 - 900 = 2100.
         link.report(68);
         clock.advance(800);
         timers.fire();
       },
       std::nullopt, {3000, 800, 2100}},
      {"a transfer runs: at once, nothing asked", remoteStateWait(), true, {}, 68, {}, 0},
      {"the machine drops: the start value at once", remoteStateWait(), false,
       [](auto& link, auto&, auto&) { link.drop(); }, 68, {3000}},
      {"a state it reported before dropping is not its answer", remoteStateWait(), false,
       [](auto& link, auto&, auto&) {
         // A state reported before the drop is ignored; a drop always gives the start value.
         link.report(MachineState::Error);
         link.drop();
       },
       68, {3000}},
  };
  for (const WaitCase& c : cases) {
    FakeSessionLink link;
    // The link starts at Ready, so the check below proves the wait itself wrote the start value.
    link.state = MachineState::Ready;
    link.transfer = c.transfer;
    FakeClock clock;
    FakeTimers timers;
    std::optional<int> result;
    // The wait is bound to this object; its lifetime decides whether the result is delivered.
    QObject window;
    StateWait::start(&link, c.setup, &window, [&result](int state) { result = state; }, clock.clock(),
                     timers.factory());
    // With a transfer running the wait ends at once, and this test checks the start value only
    // when no transfer runs.
    if (!c.transfer) {
      EXPECT_EQ(link.state, c.setup.startValue) << c.name << ": the start value is set";
    }
    if (c.meanwhile) c.meanwhile(link, clock, timers);
    // The result reaches the callback only through a posted call, so nothing is seen until this
    // flush.
    runPosted();
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(timers.state->starts, c.timerStarts) << c.name;
    ASSERT_EQ(link.sent.size(), c.requests) << c.name;
    if (c.requests == 1) {
      EXPECT_EQ(link.sent.front(), stateRequest()) << c.name;
    }
    if (result) {
      EXPECT_FALSE(timers.armed()) << c.name << ": the timer is stopped";
    }
    // Deletes this case's waits before the link and timers declared in the loop body go out of
    // scope.
    deleteEndedWaits();
  }
}

TEST(StateWait, TheWindowClosedDuringTheWaitIsNoticed) {
  FakeSessionLink link;
  FakeClock clock;
  FakeTimers timers;
  bool ran = false;
  auto* window = new QObject;
  StateWait::start(&link, remoteStateWait(), window, [&ran](int) { ran = true; }, clock.clock(), timers.factory());
  // Deleting the window ends the wait and stops its timer; later answers and a timer shot must not
  // reach the callback.
  delete window;
  EXPECT_FALSE(timers.armed()) << "the wait ended with its window";
  link.report(0);
  timers.fire();
  runPosted();
  EXPECT_FALSE(ran) << "nothing runs for a window that has gone";
  deleteEndedWaits();
}

TEST(StateWait, TheLinkDestroyedDuringTheWaitGivesTheStartValue) {
  auto* link = new FakeSessionLink;
  FakeClock clock;
  FakeTimers timers;
  std::optional<int> result;
  QObject window;
  StateWait::start(link, remoteStateWait(), &window, [&result](int state) { result = state; }, clock.clock(),
                   timers.factory());
  // Destroying the link counts as losing the machine, so the wait gives the start value once the
  // posted call runs.
  delete link;
  runPosted();
  EXPECT_EQ(result, 68);
  deleteEndedWaits();
}

TEST(StateWait, BlockingFormRunsTheEventLoop) {
  FakeSessionLink link;
  // The answer comes from the event loop the wait runs.
  QTimer::singleShot(0, &link, [&link] { link.report(4); });
  EXPECT_EQ(StateWait::run(&link, sendStateWait()), 4);
  // A transfer: no loop at all.
  link.transfer = true;
  // With a transfer run() returns the start value at once, and only the first run sent a request,
  // so one frame in all.
  EXPECT_EQ(StateWait::run(&link, sendStateWait()), 68);
  EXPECT_EQ(link.sent.size(), 1u);
  deleteEndedWaits();
}
