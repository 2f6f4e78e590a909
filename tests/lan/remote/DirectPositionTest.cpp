// The direct move and frame position dialogs over a session with a simulated machine on
// loopback TCP; their timers are in the test's hand and the boxes are answered by it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/protocol/Frames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/remote/TdirectForm.h"
#include "common/widgets/remote/TpositionForm.h"
#include "lan/link/MachineSessionLink.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/remote/RemoteTestSupport.h"
#include "tests/support/FormTestSupport.h"

namespace {

using formtest::waitFor;
using remotetest::framesOf;
using remotetest::hexFrame;

class FrameMoves : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    simulated = &machine();
    simulated->setStateReply("DSN", 0);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    sessionLink = std::make_unique<MachineSessionLink>(link);
    session = std::make_unique<MachineSession>(sessionLink.get());
    // The serial program's way: whatever takes the machine's frames hands them to the session.
    QObject::connect(link, &MachineLink::frameReceived, sessionLink.get(), [this](const QByteArray& frame) {
      sessionLink->deliver(FrameView(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                                     static_cast<std::size_t>(frame.size())));
    });
  }

  void TearDown() override {
    // The session goes first because it was built on the session link it points to.
    session.reset();
    sessionLink.reset();
    Loopback::TearDown();
  }

  std::unique_ptr<TdirectForm> directForm() {
    // The form gets two fake timers. Their states stay in the fixture as direct and wait, so tests
    // can read intervals and fire them by hand.
    auto form = std::make_unique<TdirectForm>(session.get(), nullptr, std::make_unique<FakeTimers::Timer>(direct.state),
                                              std::make_unique<FakeTimers::Timer>(wait.state));
    form->show();
    return form;
  }

  // Only the frames with command "FD" that the simulated machine has received.
  std::vector<QByteArray> moves() const { return framesOf(simulated->received(), "FD"); }

  SimulatedMachine* simulated = nullptr;
  MachineLink* link = nullptr;
  std::unique_ptr<MachineSessionLink> sessionLink;
  std::unique_ptr<MachineSession> session;
  FakeTimers direct;
  FakeTimers wait;
  remotetest::AnsweringBoxes boxes;
};

}  // namespace

TEST_F(FrameMoves, DirectMoveShowsThePositionAndSendsBothMethods) {
  simulated->profile().directStitch = 12345;  // 39 30 00 00
  simulated->profile().directChange = 5;      // 05 00
  auto form = directForm();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("DIRECT"));
  // The no-reply timer starts as soon as the form is built.
  EXPECT_EQ(direct.state->starts, std::vector<int>{TdirectForm::NoReplyMilliseconds});
  EXPECT_FALSE(form->btnDirectGo->isEnabled());
  // Go stays disabled until the machine's position reply fills the edits.
  ASSERT_TRUE(waitFor([&] { return form->btnDirectGo->isEnabled(); }));
  EXPECT_EQ(form->edDirectSth->text(), QStringLiteral("12345"));
  EXPECT_EQ(form->edDirectChg->text(), QStringLiteral("5"));
  EXPECT_TRUE(form->btnDirectClose->isEnabled());
  EXPECT_TRUE(form->lblDirectSth->isEnabled());
  EXPECT_FALSE(form->edDirectChg->isEnabled()) << "Method 1 at first";

  // Method 1, confirmed.
  boxes.answers = {mrOk};
  form->btnDirectGo->click();
  ASSERT_TRUE(waitFor([&] { return moves().size() == 1; }));
  EXPECT_EQ(boxes.asked, std::vector<QString>{QStringLiteral("Attention! Frame will move.")});
  // Method 1 sends the shown stitch (39 30 00 00) with colour change 01 00.
  EXPECT_EQ(moves().back(), hexFrame("55 3C 55 4D 10 00 46 44 FF 2F 39 30 00 00 2F 01 00 2F 01 00 0D 00"));
  EXPECT_EQ(link->machineState(), 68) << "busy before the question";
  EXPECT_FALSE(form->btnDirectGo->isEnabled());
  EXPECT_FALSE(form->btnDirectClose->isEnabled());
  // After a move, the direct timer is rearmed with the after-move interval. Firing it re-enables
  // Go only, while Close waits for the wait timer.
  EXPECT_EQ(direct.state->interval, std::chrono::milliseconds(TdirectForm::AfterMoveMilliseconds));
  direct.fire();
  EXPECT_TRUE(form->btnDirectGo->isEnabled());
  EXPECT_FALSE(form->btnDirectClose->isEnabled());
  wait.fire();
  EXPECT_TRUE(form->btnDirectClose->isEnabled());
  EXPECT_TRUE(wait.state->armed) << "it goes on firing";
  EXPECT_TRUE(boxes.shown.empty());

  // Method 2 with colour change 5, then a cancelled move.
  form->btnMethod2->click();
  EXPECT_TRUE(form->edDirectChg->isEnabled());
  EXPECT_FALSE(form->edDirectSth->isEnabled());
  boxes.answers = {mrOk, mrCancel};
  // Return in the colour change edit starts a move just as Go does. The first answer, OK, goes to
  // it.
  QTest::keyClick(form->edDirectChg, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return moves().size() == 2; }));
  // Under Method 2 the colour change field carries the 5 typed as 05 00.
  EXPECT_EQ(moves().back(), hexFrame("55 3C 55 4D 10 00 46 44 FF 2F 01 00 00 00 2F 05 00 2F 01 00 0D 00"));
  // No timer has fired since the last move, so Go is enabled by hand.
  form->btnDirectGo->setEnabled(true);
  form->btnDirectGo->click();
  // Three questions so far: Method 1, the Return and this one, answered Cancel.
  ASSERT_TRUE(waitFor([&] { return boxes.asked.size() == 3; }));
  // Every frame in flight is delivered before the moves are counted, so a late frame cannot slip
  // past the check.
  ASSERT_TRUE(drain(link, *simulated));
  EXPECT_EQ(moves().size(), 2u) << "nothing on Cancel";
  // The cancelled move left the machine's colour change as it was.
  EXPECT_EQ(simulated->profile().directChange, 5);
}

TEST_F(FrameMoves, DirectMoveEditsAndNoReply) {
  // The machine gets no answers to remote requests, so the edits keep whatever is typed.
  simulated->setAnswerRemoteRequests(false);
  auto form = directForm();
  // Typed text: the number as the edit shows it afterwards, and the number kept.
  struct Case {
    const char* before;
    const char* typed;
    const char* shown;
    int number;
  };
  const Case cases[] = {
      {"", "007", "7", 7}, {"12", "a", "12", 12}, {"", "-", "-", 12}, {"", "-5", "-5", -5}, {"", "999999", "999999", 999999},
  };
  for (const Case& c : cases) {
    form->edDirectSth->setText(QString::fromLatin1(c.before));
    // Moves the cursor to the end without selecting, so the typed keys are appended.
    form->edDirectSth->end(false);
    QTest::keyClicks(form->edDirectSth, QString::fromLatin1(c.typed));
    EXPECT_EQ(form->edDirectSth->text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(form->stitchNumber(), c.number) << c.typed;
  }
  // A reply too short for the colour change is refused with one box and sets nothing. The
  // state frame sent after it is handled after it; the box is posted, so the wait lasts until
  // it has shown and gone.
  const QString noData = QStringLiteral("It could not get data.Please try again.");
  // The reply carries a full stitch field but only one byte of colour change, one short of the two
  // bytes it needs.
  simulated->sendFrame(buildMachineFrame('M', "FD", Bytes{'/', 0x39, 0x30, 0x00, 0x00, '/', 0x05}));
  simulated->sendNamed(QStringLiteral("state:DSM"));
  // The box is posted, so the wait also holds until no posted box remains and the state frame has
  // set state 4.
  ASSERT_TRUE(waitFor([&] { return link->machineState() == 4 && !boxes.shown.empty() && PostedBoxCount() == 0; }));
  EXPECT_EQ(boxes.shown, std::vector<QString>{noData});
  EXPECT_EQ(form->edDirectSth->text(), QStringLiteral("999999"));
  EXPECT_FALSE(form->btnDirectClose->isEnabled());
  // No position in time: a box of its own, Close, and the stitch edit off.
  direct.fire();
  EXPECT_EQ(boxes.shown, (std::vector<QString>{noData, noData}));
  EXPECT_TRUE(form->btnDirectClose->isEnabled());
  EXPECT_FALSE(form->edDirectSth->isEnabled());
}

TEST_F(FrameMoves, EnterBeforeAnyReplySendsStitchZero) {
  simulated->setAnswerRemoteRequests(false);
  auto form = directForm();
  // Before any reply the edits hold their defaults, "0" and "1".
  EXPECT_EQ(form->edDirectSth->text(), QStringLiteral("0"));
  EXPECT_EQ(form->edDirectChg->text(), QStringLiteral("1"));
  boxes.answers = {mrOk};
  QTest::keyClick(form->edDirectSth, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return moves().size() == 1; }));
  // Enter in the stitch edit sends stitch 00 00 00 00 with colour change 01 00.
  EXPECT_EQ(moves().back(), hexFrame("55 3C 55 4D 10 00 46 44 FF 2F 00 00 00 00 2F 01 00 2F 01 00 0D 00"));
  // In its menu the machine refuses a move.
  simulated->setStateReply("DSM", 0);
  // No timer fired after the first move, so Go is enabled by hand before the refused attempt.
  form->btnDirectGo->setEnabled(true);
  form->btnDirectGo->click();
  ASSERT_TRUE(waitFor([&] { return !boxes.shown.empty(); }));
  EXPECT_EQ(boxes.shown.back(), QStringLiteral("Machine is \"MENU\"."));
  ASSERT_TRUE(drain(link, *simulated));
  // The refused move sent nothing more.
  EXPECT_EQ(moves().size(), 1u);
}

TEST_F(FrameMoves, FramePositionCommands) {
  TpositionForm form(session.get(), nullptr);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("LOCATE"));
  struct Case {
    QPushButton* button;
    int answer;
    const char* expected;  // nothing sent when empty
  };
  // Each click asks "Frame will move" once and sends a frame only when answered OK. Cancel on
  // Repair sends nothing.
  const Case cases[] = {
      {form.btnPositionSet, mrOk, "55 3C 55 4D 06 00 46 46 45 2F 0D 00"},
      {form.btnPositionRepair, mrCancel, ""},
      {form.btnPosition, mrOk, "55 3C 55 4D 06 00 46 46 50 2F 0D 00"},
      {form.btnPositionRepair, mrOk, "55 3C 55 4D 06 00 46 46 52 2F 0D 00"},
  };
  // The number of "FF" frames expected so far, raised by one for each case with a frame.
  std::size_t sent = 0;
  for (const Case& c : cases) {
    const auto asked = boxes.asked.size();
    boxes.answers = {c.answer};
    c.button->click();
    ASSERT_TRUE(waitFor([&] { return boxes.asked.size() == asked + 1; }));
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Attention! Frame will move."));
    ASSERT_TRUE(drain(link, *simulated));
    if (*c.expected) ++sent;
    const auto frames = framesOf(simulated->received(), "FF");
    ASSERT_EQ(frames.size(), sent) << c.expected;
    if (*c.expected) {
      EXPECT_EQ(frames.back(), hexFrame(c.expected));
    }
  }
  // The simulator saw the three commands in the order sent: set, position and repair.
  EXPECT_EQ(simulated->framePositions(), (QList<char>{'E', 'P', 'R'}));
  // A machine in its menu is not refused; no state is changed by a command.
  simulated->setStateReply("DSM", 0);
  boxes.answers = {mrOk};
  form.btnPosition->click();
  ASSERT_TRUE(waitFor([&] { return simulated->framePositions().size() == 4; }));
  // The position command left the machine state at 4, and no box was shown.
  EXPECT_EQ(link->machineState(), 4);
  EXPECT_TRUE(boxes.shown.empty());
}
