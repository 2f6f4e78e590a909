// The remote panel's jog commands, display poll and reply handlers: the panel over a real
// machine session on a link the test drives (what goes out is kept, replies come in through the
// session's registry), and once through the main window's link to the simulated machine on a
// socat pair.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "common/protocol/remote/JogCommands.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "serial/app/RemotePanelHost.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/remote/RemoteDialogLine.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using namespace std::chrono_literals;
using formtest::RecordingBoxes;
using remote::PanelCommand;
using serialtest::machineFrame;

// Indices into `timers`: the panel is handed this fixture's factory when it is built, so its
// timers sit at 0, 1 and 2 in the order it makes them, the same places PanelLine names.
enum PanelTimer : std::size_t { RemoteMain = 0, Display = 1, ShowPause = 2 };

// M "PI" 0xFF, 35 bytes, the fields the panel reads (byte 9 pattern present, 10-11 number,
// 12-19 name, 22-25 stitches, 27 design top, 29 cap frame, 31 needle, 32 type, 33 convert
// cap, 34 cap kind).
struct Info {
  // The defaults describe a present pattern 5, "ROSE", of 12345 stitches, at needle 7 on a type-1
  // machine. A test names only the fields it checks, through designated initializers.
  bool pattern = true;
  std::uint16_t number = 5;
  const char* name = "ROSE";
  std::uint32_t stitches = 12345;
  bool top = false;
  bool capFrame = false;
  std::uint8_t needle = 7;
  std::uint8_t type = 1;
  bool convertCap = false;
  std::uint8_t capKind = 0;
};
// `values` covers frame bytes 9 to 34, 26 of them, and machineFrame supplies what comes before.
// `at` takes an absolute frame offset so the code reads like the field list above: at(9) is
// values[0] and at(34) is values[25].
Bytes patternInfo(const Info& info) {
  Bytes values(35 - 9, 0);
  auto at = [&values](std::size_t offset) -> std::uint8_t& { return values[offset - 9]; };
  at(9) = info.pattern ? 1 : 0;
  // The number is little-endian: 42 gives 0x2A, 0x00.
  at(10) = info.number & 0xFF;
  at(11) = info.number >> 8;
  // Copying stops at the name's NUL or after 8 bytes. Shorter names leave zero padding, and
  // "ABCDEFGH" fills all 8 bytes with no NUL in the frame.
  for (std::size_t i = 0; info.name[i] != 0 && i < 8; ++i) at(12 + i) = static_cast<std::uint8_t>(info.name[i]);
  // Four little-endian bytes: 12345 = 0x3039 gives 39 30 00 00, and 70000 = 0x011170 gives 70 11
  // 01 00.
  for (std::size_t i = 0; i < 4; ++i) at(22 + i) = static_cast<std::uint8_t>(info.stitches >> (8 * i));
  // Flags from byte 27 on are the letters 'Y'/'N', unlike byte 9, which is 1 or 0.
  at(27) = info.top ? 'Y' : 'N';
  at(29) = info.capFrame ? 'Y' : 'N';
  at(31) = info.needle;
  at(32) = info.type;
  at(33) = info.convertCap ? 'Y' : 'N';
  at(34) = info.capKind;
  return machineFrame('M', "PI", values);
}

// A row of M "PPN": number, 8 name bytes from byte 2, 24-bit stitches from byte 12.
Bytes namesRow(std::uint8_t number, const char* name, std::uint32_t stitches) {
  // The stitches take three little-endian bytes. 0x012345 is written as 45 23 01 and reads back as
  // 74565, and anything above 0xFFFFFF loses its top byte.
  Bytes row(16, 0);
  row[0] = number;
  for (std::size_t i = 0; name[i] != 0 && i < 8; ++i) row[2 + i] = static_cast<std::uint8_t>(name[i]);
  for (std::size_t i = 0; i < 3; ++i) row[12 + i] = static_cast<std::uint8_t>(stitches >> (8 * i));
  return row;
}

// Plain std::string so gtest prints the text when an EXPECT_EQ fails.
std::string text(const QLineEdit* edit) { return edit->text().toStdString(); }

// The panel on its own, without a main window, over a MachineSession whose link records every sent
// frame. Replies are handed to the session through `reply`, and every panel timer comes from
// `timers` and fires only when a test calls fire().
class RemoteJog : public ::testing::Test {
 protected:
  void SetUp() override {
    RemotePanelSetup setup;
    setup.session = &session;
    setup.timers = timers.factory();
    // Needles run from 1 to 15, so the needle tests use 15 as the upper end.
    setup.needleCount = 15;
    // Counts each ready check and returns `checkAnswer`. A test sets that to false to have every
    // checked command refused.
    setup.checkMachineReady = [this] {
      ++checks;
      return checkAnswer;
    };
    // The text the display poll shows in its box when a send fails;
    // DisplayPollEveryThreeSecondsStopsOnAFailedSend expects it word for word.
    setup.sendRefusalText = [] { return QStringLiteral("Communication has been interrupted!"); };
    panel = std::make_unique<TfrmRemoteMain>(std::move(setup));
  }

  // The frames sent, as the 17-byte commands they are.
  std::vector<Bytes> sentCommands() const { return link.sent; }
  // `list` is the pattern list the link holds with the reply. Only the "PPM" cases below look a
  // number up in it.
  void reply(const Bytes& frame, const std::vector<PatternListEntry>& list = {}) { link.reply(frame, list); }
  // Move mode on a type-1 machine at `needle`, the jog buttons on.
  void onNeedle(std::uint8_t needle) {
    // Only the needle is set, so the machine is type 1, which keeps its jog buttons in move mode.
    reply(patternInfo({.needle = needle}));
    panel->tbFrmMoveClick();
    ASSERT_TRUE(jogEnabled(true));
  }
  // The ten jog buttons. "Close" (spdRemoteClose) and tbOperate are left out because the tests
  // check them on their own.
  std::vector<QToolButton*> jogButtons() const {
    return {panel->spdNeedleRight, panel->spdNeedleLeft, panel->spdForward10, panel->spdForward01,
            panel->spdForwardStop, panel->spdBack01,     panel->spdBack10,    panel->spdPosition,
            panel->spdOrigin,      panel->spdTop};
  }
  // True only when all ten buttons are in state `on`, so a mix of enabled and disabled buttons
  // gives false for either argument.
  bool jogEnabled(bool on) const {
    for (QToolButton* b : jogButtons())
      if (b->isEnabled() != on) return false;
    return true;
  }

  // `session` is initialized from `&link`, so `link` must be declared first. `panel` is declared
  // last, so it is destroyed before the session and timers it uses.
  FakeSessionLink link;
  MachineSession session{&link};
  linktest::FakeTimers timers;
  std::unique_ptr<TfrmRemoteMain> panel;
  bool checkAnswer = true;
  int checks = 0;
};

// ---- needle bar ---------------------------------------------------------------------------------

TEST_F(RemoteJog, NeedleAtEitherEndSendsNothing) {
  // At needle 15 of 15 the right click still runs its ready check once (checks is 1) but sends no
  // frame. The other buttons keep their state.
  onNeedle(15);
  panel->spdNeedleRightClick();
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(sentCommands().empty()) << "needle 15 of 15: no frame";
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 15);
  EXPECT_FALSE(panel->spdNeedleRight->isEnabled());
  EXPECT_TRUE(panel->spdNeedleLeft->isEnabled());
  for (QToolButton* b : {panel->spdForward01, panel->spdForward10, panel->spdForwardStop, panel->spdBack01,
                         panel->spdBack10, panel->spdPosition, panel->spdOrigin, panel->spdTop, panel->spdRemoteClose})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(panel->tbOperate->isEnabled());

  // Still in move mode: the reply moves the needle to 1, the lower end, where the left click sends
  // nothing.
  reply(patternInfo({.needle = 1}));
  panel->spdNeedleLeftClick();
  EXPECT_TRUE(sentCommands().empty()) << "needle 1: no frame";
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 1);
  EXPECT_FALSE(panel->spdNeedleLeft->isEnabled());
  EXPECT_TRUE(panel->spdNeedleRight->isEnabled());
}

// The panel steps its own needle count at once (7 to 8), before any reply arrives. A reply only
// clears the pending flag and gives the controls back.
TEST_F(RemoteJog, NeedleMoveLocksOutUntilTheMachineReportsTheNeedle) {
  onNeedle(7);
  panel->spdNeedleRightClick();
  ASSERT_EQ(sentCommands().size(), 1u);
  EXPECT_EQ(sentCommands()[0], remote::buildPanelCommand(PanelCommand::NeedleRight));
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 8);
  EXPECT_TRUE(panel->values().NeedleMovePending);
  EXPECT_TRUE(jogEnabled(false)) << "in move mode the ten jog buttons wait for the reply";
  EXPECT_FALSE(panel->spdRemoteClose->isEnabled());
  EXPECT_FALSE(panel->tbOperate->isEnabled());

  // Before the reply (the buttons are off only in move mode): sent again, stepped once.
  panel->spdNeedleRightClick();
  EXPECT_EQ(sentCommands().size(), 2u);
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 8);

  // "PL" carries '/' then the needle, 9 here. The panel shows the 9 but keeps its own count of 8.
  reply(machineFrame('M', "PL", {'/', 9}));
  EXPECT_EQ(text(panel->redNeedle), "9");
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 8) << "the reply is shown, the count is the panel's";
  EXPECT_FALSE(panel->values().NeedleMovePending);
  EXPECT_TRUE(jogEnabled(true));
  EXPECT_TRUE(panel->spdRemoteClose->isEnabled());
  EXPECT_TRUE(panel->tbOperate->isEnabled());

  // With the lock released, the left step takes the count from 8 back to 7.
  panel->spdNeedleLeftClick();
  EXPECT_EQ(sentCommands().back(), remote::buildPanelCommand(PanelCommand::NeedleLeft));
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 7);
}

TEST_F(RemoteJog, AnUnaskedNeedleReplyOpensNoFrameMovesOnATypeWithoutThem) {
  // Types 3, 4, 7 and 8 keep their jog buttons off in move mode; the machine reporting its
  // needle unasked gives back "Close" and "OperateMode" only.
  for (std::uint8_t type : {3, 4, 7, 8}) {
    SCOPED_TRACE(type);
    // Each pass sends pattern information with needle 7 and the type under test, then enters move
    // mode.
    reply(patternInfo({.type = type}));
    panel->tbFrmMoveClick();
    ASSERT_TRUE(jogEnabled(false));
    // Turned off by hand so that it shows when the unasked reply turns them back on.
    panel->spdRemoteClose->setEnabled(false);
    panel->tbOperate->setEnabled(false);
    reply(machineFrame('M', "PL", {'/', 4}));
    EXPECT_EQ(text(panel->redNeedle), "4");
    EXPECT_TRUE(jogEnabled(false)) << "no frame moves on a machine that forbids them";
    EXPECT_TRUE(panel->spdRemoteClose->isEnabled());
    EXPECT_TRUE(panel->tbOperate->isEnabled());
  }
  // A type that moves its frame: the reply gives every jog button back.
  reply(patternInfo({.type = 2}));
  panel->tbFrmMoveClick();
  panel->SetJogButtonsEnabled(false);
  reply(machineFrame('M', "PL", {'/', 4}));
  EXPECT_TRUE(jogEnabled(true));
  // Replies alone drive this test, so no command goes out.
  EXPECT_TRUE(sentCommands().empty());
}

TEST_F(RemoteJog, RefusedCommandsSendNothingAndLeaveTheControls) {
  onNeedle(7);
  checkAnswer = false;
  // Pointers to member functions, one for each checked jog command. Each is called once, which
  // gives the six ready checks counted below.
  for (auto click : {&TfrmRemoteMain::spdNeedleRightClick, &TfrmRemoteMain::spdForward10Click,
                     &TfrmRemoteMain::spdBack01Click, &TfrmRemoteMain::spdPositionClick,
                     &TfrmRemoteMain::spdOriginClick, &TfrmRemoteMain::spdTopClick}) {
    (panel.get()->*click)();
    EXPECT_TRUE(jogEnabled(true));
  }
  EXPECT_EQ(checks, 6);
  EXPECT_TRUE(sentCommands().empty());
  EXPECT_TRUE(panel->spdRemoteClose->isEnabled());
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 7);
  // A refused position or origin return must not arm the two-second return timer.
  EXPECT_FALSE(timers[RemoteMain].armed);
}

// ---- frame moves ----------------------------------------------------------------------------------

TEST_F(RemoteJog, FrameMoveRunsUntilForwardStop) {
  // `own` is a pointer to the button member that stays enabled while its move runs.
  struct Case {
    void (TfrmRemoteMain::*click)();
    PanelCommand command;
    QToolButton* TfrmRemoteMain::*own;
  };
  const std::vector<Case> cases{
      {&TfrmRemoteMain::spdForward01Click, PanelCommand::Forward1, &TfrmRemoteMain::spdForward01},
      {&TfrmRemoteMain::spdForward10Click, PanelCommand::Forward10, &TfrmRemoteMain::spdForward10},
      {&TfrmRemoteMain::spdBack01Click, PanelCommand::Back1, &TfrmRemoteMain::spdBack01},
      {&TfrmRemoteMain::spdBack10Click, PanelCommand::Back10, &TfrmRemoteMain::spdBack10},
  };
  onNeedle(7);
  for (const Case& c : cases) {
    // Cleared for each case so that the case's command is sent[0].
    link.sent.clear();
    (panel.get()->*c.click)();
    ASSERT_EQ(sentCommands().size(), 1u);
    EXPECT_EQ(sentCommands()[0], remote::buildPanelCommand(c.command));
    for (QToolButton* b : jogButtons()) {
      // During a frame move only the moving button and ForwardStop stay enabled, so the move can
      // be stopped.
      const bool stays = b == panel.get()->*c.own || b == panel->spdForwardStop;
      EXPECT_EQ(b->isEnabled(), stays) << b->objectName().toStdString();
    }
    EXPECT_FALSE(panel->spdRemoteClose->isEnabled());
    EXPECT_FALSE(panel->tbOperate->isEnabled());

    const int checksBefore = checks;
    // The stop skips the ready check: checks is taken just before it and must not change.
    panel->spdForwardStopClick();
    EXPECT_EQ(checks, checksBefore) << "the stop runs no ready check";
    EXPECT_EQ(sentCommands().back(), remote::buildPanelCommand(PanelCommand::ForwardStop));
    EXPECT_TRUE(jogEnabled(true));
    EXPECT_TRUE(panel->spdRemoteClose->isEnabled());
  }
}

// Stop sends its command even when nothing moves, but gives buttons back only after a move it
// ends.
TEST_F(RemoteJog, ForwardStopWithNothingRunningReenablesNothing) {
  onNeedle(7);
  panel->SetJogButtonsEnabled(false);
  panel->spdRemoteClose->setEnabled(false);
  panel->spdForwardStopClick();
  ASSERT_EQ(sentCommands().size(), 1u);
  EXPECT_EQ(sentCommands()[0], remote::buildPanelCommand(PanelCommand::ForwardStop));
  EXPECT_EQ(checks, 0);
  EXPECT_TRUE(jogEnabled(false));
  EXPECT_FALSE(panel->spdRemoteClose->isEnabled());
  // A second stop after a stopped move changes nothing either.
  panel->spdForwardStopClick();
  EXPECT_TRUE(jogEnabled(false));
}

// ---- returns ------------------------------------------------------------------------------------

TEST_F(RemoteJog, ReturnsAskFirstAndComeBackTwoSecondsLater) {
  // A return asks "Sure?" under its own caption. With Yes it sends its command and locks every jog
  // button except its own, ForwardStop included, until the RemoteMain timer fires 2000 ms later.
  struct Case {
    void (TfrmRemoteMain::*click)();
    const char* caption;
    PanelCommand command;
    QToolButton* TfrmRemoteMain::*own;
  };
  const std::vector<Case> cases{
      {&TfrmRemoteMain::spdPositionClick, "Position", PanelCommand::PositionReturn, &TfrmRemoteMain::spdPosition},
      {&TfrmRemoteMain::spdOriginClick, "Origin", PanelCommand::OriginReturn, &TfrmRemoteMain::spdOrigin},
  };
  onNeedle(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // A new recorder for each case, so questions[0] is always that case's question.
    RecordingBoxes boxes;
    boxes.yesNoAnswer = mrNo;
    link.sent.clear();
    (panel.get()->*c.click)();
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(boxes.questions[0].caption.toStdString(), c.caption);
    EXPECT_EQ(boxes.questions[0].text, QStringLiteral("Sure?"));
    EXPECT_TRUE(sentCommands().empty()) << "No: nothing sent";
    // Answered No: nothing goes out and the timer stays idle.
    EXPECT_FALSE(timers[RemoteMain].armed) << "No: no timer";
    EXPECT_TRUE(jogEnabled(true));

    boxes.yesNoAnswer = mrYes;
    (panel.get()->*c.click)();
    ASSERT_EQ(sentCommands().size(), 1u);
    EXPECT_EQ(sentCommands()[0], remote::buildPanelCommand(c.command));
    for (QToolButton* b : jogButtons())
      EXPECT_EQ(b->isEnabled(), b == panel.get()->*c.own) << b->objectName().toStdString();
    ASSERT_TRUE(timers[RemoteMain].armed);
    EXPECT_EQ(timers[RemoteMain].interval, 2000ms);
    // The fake fires the tick the machine would take two seconds to reach. The buttons and "Close"
    // come back.
    timers[RemoteMain].fire();
    EXPECT_TRUE(jogEnabled(true));
    EXPECT_TRUE(panel->spdRemoteClose->isEnabled());
  }
}

// A needle step answered by "PL" sets a needle-moved flag. The return clears it even when answered
// No, which lets a later tick apply the machine type's jog rule.
TEST_F(RemoteJog, AReturnClearsTheNeedleMovedFlagEvenWhenAnsweredNo) {
  onNeedle(7);
  panel->spdNeedleRightClick();
  reply(machineFrame('M', "PL", {'/', 8}));
  RecordingBoxes boxes;
  boxes.yesNoAnswer = mrNo;
  panel->spdPositionClick();
  // With the needle-moved flag cleared, a tick of tmRemoteMain runs its jog rule again: a
  // type-3 machine takes the jog buttons away.
  reply(patternInfo({.needle = 8, .type = 3}));
  // Nothing armed the timer on No, so it is armed by hand. `fired` also runs tbFrmMoveClick, which
  // applies the type-3 rule with the jog buttons just turned on.
  timers[RemoteMain].armed = true;
  timers[RemoteMain].fired = [this] { panel->tbFrmMoveClick(); };
  panel->SetJogButtonsEnabled(true);
  timers[RemoteMain].fire();
  EXPECT_TRUE(jogEnabled(false));
}

// ---- design top -----------------------------------------------------------------------------------

TEST_F(RemoteJog, DesignTopTogglesAndComesBackWithTheReply) {
  onNeedle(7);
  // Makes sure move mode is checked before the top command, whatever onNeedle left.
  panel->tbFrmMove->setChecked(true);
  // The top indicator starts hidden (top is false in the default Info), so the first click asks
  // for top on. During the wait only spdTop and ForwardStop stay enabled.
  panel->spdTopClick();
  ASSERT_EQ(sentCommands().size(), 1u);
  EXPECT_EQ(sentCommands()[0], remote::buildDesignTopCommand(true));
  for (QToolButton* b : jogButtons()) {
    const bool stays = b == panel->spdTop || b == panel->spdForwardStop;
    EXPECT_EQ(b->isEnabled(), stays) << b->objectName().toStdString();
  }
  EXPECT_FALSE(panel->spdRemoteClose->isEnabled());
  // "DTY" and "DTN" answer with no data bytes: the last letter alone sets the indicator.
  reply(machineFrame('O', "DTY", {}));
  EXPECT_TRUE(panel->pnlTopIndi->isVisibleTo(panel.get()));
  EXPECT_TRUE(jogEnabled(true));
  EXPECT_TRUE(panel->spdRemoteClose->isEnabled());

  panel->spdTopClick();
  EXPECT_EQ(sentCommands().back(), remote::buildDesignTopCommand(false));
  reply(machineFrame('O', "DTN", {}));
  EXPECT_FALSE(panel->pnlTopIndi->isVisibleTo(panel.get()));
}

// ---- display poll -----------------------------------------------------------------------------------

TEST_F(RemoteJog, DisplayPollEveryThreeSecondsStopsOnAFailedSend) {
  RecordingBoxes boxes;
  // Switching to speed blanks the stitches box to a single space and arms a 3000 ms poll. Nothing
  // is sent until the first tick.
  panel->tbSpeedDispClick();
  EXPECT_EQ(text(panel->edStitches), " ");
  ASSERT_TRUE(timers[Display].armed);
  EXPECT_EQ(timers[Display].interval, 3000ms);
  EXPECT_TRUE(sentCommands().empty());
  timers[Display].fire();
  ASSERT_EQ(sentCommands().size(), 1u);
  EXPECT_EQ(sentCommands()[0], remote::buildPanelCommand(PanelCommand::SpeedRequest));
  EXPECT_TRUE(panel->displayRunning());
  EXPECT_TRUE(timers[Display].armed) << "the next poll";
  // 0xB0, 0x04 read little-endian is 0x04B0 = 1200.
  reply(machineFrame('M', "PX", {'/', 0xB0, 0x04}));
  EXPECT_EQ(text(panel->edSpeed), "1200");

  // Switching to stitches blanks the speed box. The next tick asks for the count, and 0xA0 0x86
  // 0x01 0x00 = 0x0186A0 = 100000.
  panel->tbStitchesDispClick();
  EXPECT_EQ(text(panel->edSpeed), " ");
  timers[Display].fire();
  EXPECT_EQ(sentCommands().back(), remote::buildPanelCommand(PanelCommand::StitchCountRequest));
  reply(machineFrame('M', "PH", {'/', 0xA0, 0x86, 0x01, 0x00}));
  EXPECT_EQ(text(panel->edStitches), "100000");
  EXPECT_EQ(checks, 0) << "the poll runs no ready check";

  // With the link down the tick's send fails. The poll stops without re-arming and shows the
  // refusal text in an INFORMATION box.
  link.connected = false;
  timers[Display].fire();
  EXPECT_FALSE(timers[Display].armed);
  EXPECT_FALSE(panel->displayRunning());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Communication has been interrupted!"));
}

// ---- replies ---------------------------------------------------------------------------------------

TEST_F(RemoteJog, PatternInformation) {
  // The line is the number padded to 3 digits, two spaces, the name padded to 8, two spaces and
  // the stitches: "042  TULIP     70000".
  reply(patternInfo({.number = 42, .name = "TULIP", .stitches = 70000, .top = true, .capFrame = true, .needle = 12,
                     .type = 5, .convertCap = true, .capKind = 1}));
  EXPECT_EQ(text(panel->edPatternName), "042  TULIP     70000");
  EXPECT_TRUE(panel->pnlTopIndi->isVisibleTo(panel.get()));
  // With the cap frame on, cap kind 1 shows the wide indicator and kind 0 the normal one. Kind 2
  // changes neither, and with the cap frame off both are hidden.
  EXPECT_TRUE(panel->pnlWideCapModeIndi->isVisibleTo(panel.get()));
  EXPECT_FALSE(panel->pnlNormalCapModeIndi->isVisibleTo(panel.get()));
  EXPECT_TRUE(panel->pnlConvertCapIndi->isVisibleTo(panel.get()));
  EXPECT_EQ(text(panel->redNeedle), "12");
  EXPECT_EQ(panel->values().CurrentNeedleNumber, 12);
  EXPECT_EQ(panel->GetMachineType(), 5);
  EXPECT_EQ(std::string(panel->values().CurrentPatternName.data()), "TULIP");
  EXPECT_TRUE(panel->spdRemoteClose->isEnabled());
  EXPECT_TRUE(panel->tbRemote->isEnabled());

  // Cap kind 2: both cap indicators as they were.
  reply(patternInfo({.capFrame = true, .capKind = 2}));
  EXPECT_TRUE(panel->pnlWideCapModeIndi->isVisibleTo(panel.get()));
  EXPECT_FALSE(panel->pnlNormalCapModeIndi->isVisibleTo(panel.get()));
  reply(patternInfo({.capFrame = true, .capKind = 0}));
  EXPECT_FALSE(panel->pnlWideCapModeIndi->isVisibleTo(panel.get()));
  EXPECT_TRUE(panel->pnlNormalCapModeIndi->isVisibleTo(panel.get()));
  reply(patternInfo({.capFrame = false, .capKind = 1}));
  EXPECT_FALSE(panel->pnlWideCapModeIndi->isVisibleTo(panel.get()));
  EXPECT_FALSE(panel->pnlNormalCapModeIndi->isVisibleTo(panel.get()));

  // No pattern: the line says so, the rest is still taken.
  panel->spdRemoteClose->setEnabled(false);
  // Even with top set in the frame, no pattern hides the top indicator. The needle and machine
  // type are still taken.
  reply(patternInfo({.pattern = false, .top = true, .needle = 3, .type = 2}));
  EXPECT_EQ(text(panel->edPatternName), "Pattern is not found.");
  EXPECT_EQ(panel->values().CurrentPatternName[0], 0);
  EXPECT_FALSE(panel->pnlTopIndi->isVisibleTo(panel.get()));
  EXPECT_EQ(text(panel->redNeedle), "3");
  EXPECT_EQ(panel->GetMachineType(), 2);
  EXPECT_TRUE(panel->spdRemoteClose->isEnabled());

  // A name of 8 characters without its NUL: 8 characters, the kept name ends there.
  reply(patternInfo({.name = "ABCDEFGH"}));
  // The name fills its 8 places exactly, so there are no pad spaces before the two separators.
  EXPECT_EQ(text(panel->edPatternName), "005  ABCDEFGH  12345");
  EXPECT_EQ(std::string(panel->values().CurrentPatternName.data()), "ABCDEFGH");
}

TEST_F(RemoteJog, SpeedStitchesCapsAndPatternLines) {
  // After the first '/', the speed 0x20 0x03 = 800. After the second field's leading 0, the
  // stitches 0x10 0x27 0 0 = 10000.
  reply(machineFrame('M', "PXX", {'/', 0x20, 0x03, '/', 0, 0x10, 0x27, 0x00, 0x00}));
  EXPECT_EQ(text(panel->edSpeed), "800");
  EXPECT_EQ(text(panel->edStitches), "10000");

  Bytes options(25, 0);
  options[10] = 1;  // byte 19: cap frame
  options[24] = 1;  // byte 33: wide cap
  reply(machineFrame('M', "RCR", options));
  // Byte 33 set selects the wide cap, so the wide indicator shows while convertCap stays off.
  EXPECT_TRUE(panel->values().capFrame && panel->values().wideCap && !panel->values().convertCap);
  EXPECT_TRUE(panel->pnlWideCapModeIndi->isVisibleTo(panel.get()));

  // With braces this vector holds the single byte 7, the current pattern's number, not seven zero
  // bytes. The rows follow it.
  Bytes names{7};
  for (const Bytes& row : {namesRow(3, "ONE", 100), namesRow(7, "SEVEN", 0x012345)})
    names.insert(names.end(), row.begin(), row.end());
  // No terminating row: the rows end with the frame.
  reply(machineFrame('M', "PPN", names));
  // Row 7's stitches 0x012345 come out as 74565.
  EXPECT_EQ(text(panel->edPatternName), "007  SEVEN     74565");
  // No row has number 9, so the line falls back to 000, eight '?' and 0.
  names[0] = 9;
  reply(machineFrame('M', "PPN", names));
  EXPECT_EQ(text(panel->edPatternName), "000  ????????  0") << "a number that names no row";

  const std::vector<PatternListEntry> list{{3, "ONE     ", 100}, {258, "BIG     ", 5}};
  // "PPM" carries a little-endian number: 0x02, 0x01 is 258, found in the list. Number 9 is not in
  // the list and gives the '?' line, and with an empty list the name is blank.
  reply(machineFrame('M', "PPM", {0x02, 0x01, 0, 0}), list);
  EXPECT_EQ(text(panel->edPatternName), "258  BIG       5");
  reply(machineFrame('M', "PPM", {0x09, 0x00, 0, 0}), list);
  EXPECT_EQ(text(panel->edPatternName), "000  ????????  0");
  reply(machineFrame('M', "PPM", {0x09, 0x00, 0, 0}), {});
  EXPECT_EQ(text(panel->edPatternName), "000            0") << "an empty list: no name";
}

TEST_F(RemoteJog, NoCurrentPatternIsABoxAfterTheReply) {
  RecordingBoxes boxes;
  panel->spdRemoteClose->setEnabled(false);
  // Number 0 means no current pattern. The box comes later from the event loop, and the test waits
  // up to 5 s for it.
  reply(machineFrame('M', "PPN", {0}));
  EXPECT_TRUE(boxes.boxes.empty()) << "not from inside the reply";
  ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.boxes.empty(); }, 5000));
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Pattern is not found."));
  EXPECT_TRUE(panel->spdRemoteClose->isEnabled());
}

// A reply too short for its fields is dropped: nothing it would change changes. Each cut is its
// own block, so a read past it is an address sanitizer report.
TEST_F(RemoteJog, ShortRepliesAreDropped) {
  // A known state to compare against: needle 4, type 1, speed display on, and both boxes holding
  // "keep", so that any write by a cut reply shows.
  reply(patternInfo({.needle = 4, .type = 1}));
  panel->tbSpeedDispClick();
  panel->edSpeed->setText(QStringLiteral("keep"));
  panel->edStitches->setText(QStringLiteral("keep"));
  const std::string line = text(panel->edPatternName);
  struct Case {
    Bytes whole;
    std::size_t needed;
  };
  // `needed` is the length below which each reply is treated as short. Every cut from 9 bytes up
  // to needed - 1 is fed in.
  const std::vector<Case> cases{
      {patternInfo({.needle = 9, .type = 2}), 35},
      {machineFrame('M', "PXX", {'/', 0x20, 0x03, '/', 0, 0x10, 0x27, 0, 0}), 18},
      {machineFrame('M', "PL", {'/', 9}), 11},
      {machineFrame('M', "PX", {'/', 0x20, 0x03}), 12},
      {machineFrame('M', "PH", {'/', 1, 2, 3, 4}), 14},
  };
  for (const Case& c : cases) {
    for (std::size_t length = 9; length < c.needed; ++length) {
      Bytes cut(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(length));
      // Makes capacity equal the cut's length, so a read past its end leaves the block.
      cut.shrink_to_fit();
      reply(cut);
    }
  }
  EXPECT_EQ(text(panel->redNeedle), "4");
  EXPECT_EQ(panel->GetMachineType(), 1);
  EXPECT_EQ(text(panel->edPatternName), line);
  EXPECT_EQ(text(panel->edSpeed), "keep");
  EXPECT_EQ(text(panel->edStitches), "keep");
}

// ---- through the main window's link to the simulated machine ----------------------------------------

class RemoteJogOnTheLine : public remotetest::PanelLine {
 protected:
  void configureMachine(SerialMachine& m) override {
    // Needle 14 of 15 lets one right step reach the upper end.
    m.profile().typeCode = 4;  // 15 needles
    m.profile().needle = 14;
    m.setStateReply("DSN", 0);
  }

  // Builds the expected frame from byte 6 of the command on and counts the received frames equal
  // to it in full, not just by their letters.
  int received(const Bytes& command) const {
    const QByteArray wanted(reinterpret_cast<const char*>(command.data()) + 6, static_cast<qsizetype>(command.size() - 6));
    int count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame == wanted) ++count;
    return count;
  }
};

TEST_F(RemoteJogOnTheLine, NeedleMovesAndDesignTopAgainstTheMachine) {
  RemotePanelParts parts;
  parts.timers = timers.factory();
  // The machine's ready check is the one of the other tests; here each command goes on.
  parts.checkMachineReady = [] { return true; };
  parts.run = [&](TfrmRemoteMain& panel) {
    panel.show();
    timers[ShowPause].fire();
    ASSERT_TRUE(linktest::waitFor([&] { return panel.values().RemoteReplyReceived; }));
    EXPECT_EQ(panel.values().CurrentNeedleNumber, 14);
    EXPECT_EQ(panel.GetMachineType(), 4);
    // Move mode is not entered here, so the jog buttons are turned on by hand.
    panel.SetJogButtonsEnabled(true);

    panel.spdNeedleRightClick();
    // The pending flag clears only when the machine's needle report comes back over the socat
    // pair.
    ASSERT_TRUE(linktest::waitFor([&] { return !panel.values().NeedleMovePending; }));
    EXPECT_EQ(received(remote::buildPanelCommand(PanelCommand::NeedleRight)), 1);
    EXPECT_EQ(panel.redNeedle->text(), QStringLiteral("15"));
    // At 15 of 15 this click sends nothing and turns the right button off; the count after
    // RunRemotePanel shows no second frame.
    panel.spdNeedleRightClick();
    EXPECT_EQ(panel.values().CurrentNeedleNumber, 15);
    EXPECT_FALSE(panel.spdNeedleRight->isEnabled()) << "15 of 15";

    panel.spdTopClick();
    // Waits for "DTY" from the machine, which both re-enables spdTop and shows the indicator.
    ASSERT_TRUE(linktest::waitFor([&] { return panel.spdTop->isEnabled() && panel.pnlTopIndi->isVisible(); }));
    EXPECT_TRUE(machine.profile().designTop);
    EXPECT_EQ(received(remote::buildDesignTopCommand(true)), 1);
    panel.close();
  };
  setRemotePanelParts(std::move(parts));
  // Returns after `run` closes the panel, so the check below sees every frame the machine
  // received.
  RunRemotePanel(*form);
  // The second needle click at 15 sent nothing more.
  EXPECT_EQ(received(remote::buildPanelCommand(PanelCommand::NeedleRight)), 1);
}

}  // namespace
