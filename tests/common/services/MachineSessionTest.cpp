/*
 * Tests MachineSession, which sits on a link to the machine and routes its reply frames. Replies
 * go to callbacks registered by QObjects for sets of RemoteReply kinds. The session tracks the
 * machine's state from reports and replies, ends the session once when the link drops, and answers
 * busy checks. Those checks use a clock and timers that a test can swap for fakes through
 * setStateWaitParts.
 */
#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <string>

#include "common/protocol/Frames.h"
#include "common/services/MachineSession.h"
#include "tests/common/services/SessionFakes.h"

namespace {

Bytes machineFrame(char type, std::string_view letters, Bytes values = {}) {
  return buildMachineFrame(type, letters, values);
}

}  // namespace

TEST(MachineSession, RepliesReachTheWindowsRegisteredForThem) {
  FakeSessionLink link;
  MachineSession session(&link);
  std::vector<std::string> got;
  QObject panel;
  // The panel records the second letter of each frame it gets, so the status frame "PI" gives
  // "panel I".
  session.registerReplies(&panel, {RemoteReply::Status, RemoteReply::CreateSettings, RemoteReply::PatternNames},
                          [&got](const FrameView& frame, const auto&) { got.push_back("panel " + std::string(1, static_cast<char>(frame.letter(1)))); });
  link.reply(machineFrame('M', "PI", Bytes(40, 0)));
  EXPECT_EQ(got, std::vector<std::string>{"panel I"});
  EXPECT_FALSE(session.isRegistered(RemoteReply::Needle));

  got.clear();
  {
    // A dialog claims "RCR" while it is open; a pattern list takes "PPN" first, then the panel.
    QObject create;
    QObject patterns;
    session.registerReplies(&create, {RemoteReply::CreateSettings},
                            [&got](const FrameView&, const auto&) { got.push_back("create"); });
    session.registerReplies(&patterns, {RemoteReply::PatternNames},
                            [&got](const FrameView&, const auto&) { got.push_back("patterns"); },
                            MachineSession::Claim::First);
    link.reply(machineFrame('M', "RCR", Bytes(25, 0)));
    link.reply(machineFrame('M', "PPN", Bytes(1, 0)));
    link.reply(machineFrame('M', "PN", Bytes(3, 0)));  // nobody asked for it
    // "RCR" reached only the later registration. "PPN" went to the pattern list first and then to
    // the panel, whose entry "panel P" comes from its second letter. "PN" reached no one.
    EXPECT_EQ(got, (std::vector<std::string>{"create", "patterns", "panel P"}));
  }
  got.clear();
  // The dialogs have gone: "RCR" goes to the panel again.
  link.reply(machineFrame('M', "RCR", Bytes(25, 0)));
  EXPECT_EQ(got, std::vector<std::string>{"panel C"});
}

TEST(MachineSession, StateStartsUnknownAndFollowsTheMachine) {
  FakeSessionLink link;
  link.state = MachineState::Ready;
  MachineSession session(&link);
  EXPECT_EQ(session.state(), MachineSession::UnknownState) << "not taken as ready";
  link.report(4);
  EXPECT_EQ(session.state(), 4);
  QObject panel;
  session.registerReplies(&panel, {RemoteReply::Busy}, [](const FrameView&, const auto&) {});
  // A Busy reply "DDD" moves the state to 68.
  link.reply(machineFrame('M', "DDD"));
  EXPECT_EQ(session.state(), 68);
}

TEST(MachineSession, TheMachineDroppingEndsTheSession) {
  FakeSessionLink link;
  MachineSession session(&link);
  int dropped = 0;
  QObject::connect(&session, &MachineSession::machineDropped, [&dropped] { ++dropped; });
  EXPECT_TRUE(session.send(toBytes(CommandTemplate::StateRequest)));
  link.drop();
  link.drop();
  // The link dropping twice raises machineDropped only once.
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(session.send(toBytes(CommandTemplate::StateRequest)));
  // The send after the drop is refused and never reaches the link, so only the first frame was
  // sent.
  EXPECT_EQ(link.sent.size(), 1u);
  int state = -2;
  QObject guard;
  // With the machine gone, checkBusy answers 68 at once, without waiting.
  session.checkBusy(&guard, [&state](int s) { state = s; });
  EXPECT_EQ(state, 68) << "a machine that has gone is busy";
  deleteEndedWaits();
}

TEST(MachineSession, BusyCheckAcceptsStateSixtyFour) {
  FakeSessionLink link;
  MachineSession session(&link);
  FakeClock clock;
  FakeTimers timers;
  // The fake clock and timers let the test drive the wait. checkBusy starts a 3000 timer and
  // answers nothing until the state arrives.
  session.setStateWaitParts(clock.clock(), timers.factory());
  int state = -2;
  QObject guard;
  session.checkBusy(&guard, [&state](int s) { state = s; });
  EXPECT_EQ(state, -2);
  EXPECT_EQ(timers.state->starts, std::vector<int>{3000});
  link.report(64);
  EXPECT_EQ(state, -2) << "handed on from the event loop";
  runPosted();
  EXPECT_EQ(state, 64);
  EXPECT_EQ(session.state(), 64);
  deleteEndedWaits();
}
