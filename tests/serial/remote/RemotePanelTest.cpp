// The remote panel: its enabling profiles, operate and move mode, its first-reply check and
// its dialog openers, on their own and through the main window's link to the simulated
// machine on a socat pair.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QAction>
#include <QImage>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/protocol/Frames.h"
#include "common/services/MachineSession.h"
#include "serial/app/RemotePanelHost.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/remote/RemoteDialogLine.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using linktest::FakeTimers;
using serialtest::machineFrame;
using namespace std::chrono_literals;

// The panel's timers in the order it makes them.
enum PanelTimer : std::size_t { RemoteMain = 0, Display = 1, ShowPause = 2 };

// M "PI" 0xFF of 35 bytes: pattern present (byte 9), name from byte 12, needle (31), type (32).
Bytes patternInfo(int typeCode, bool pattern, int needle = 1) {
  // Byte n of the frame lands at values[n - 9], so the 26 values fill frame bytes 9 to 34. For
  // example, the needle at byte 31 is values[22] and the type at byte 32 is values[23].
  Bytes values(35 - 9, 0);
  values[9 - 9] = pattern ? 1 : 0;
  if (pattern) {
    // The name is written only when a pattern is present. A no-pattern frame keeps zeros at byte
    // 12, which the panel reads as an empty CurrentPatternName.
    const char name[] = "ROSE";
    for (std::size_t i = 0; i < 4; ++i) values[12 - 9 + i] = static_cast<std::uint8_t>(name[i]);
  }
  values[31 - 9] = static_cast<std::uint8_t>(needle);
  values[32 - 9] = static_cast<std::uint8_t>(typeCode);
  return machineFrame('M', "PI", values);
}

// These are the actions that stay disabled when no pattern is known, even in operate mode.
std::vector<QAction*> patternTools(TfrmRemoteMain& p) {
  return {p.tbPatternList, p.tbRemoteNeedle, p.tbRemoteAdjust, p.tbRemoteRepeat,
          p.tbRemoteOffset, p.tbRemoteFrameout, p.tbRemoteOriginSet, p.tbRemoteDirect};
}

// These are the frame jog buttons that operate mode takes away and move mode gives back, depending
// on the type's profile.
std::vector<QToolButton*> jogButtons(TfrmRemoteMain& p) {
  return {p.spdNeedleLeft, p.spdNeedleRight, p.spdBack01, p.spdBack10, p.spdForwardStop,
          p.spdForward10, p.spdForward01, p.spdPosition, p.spdOrigin, p.spdTop};
}

// Returns true when every button's enabled state equals `on`. An empty list gives true.
bool allEnabled(const std::vector<QToolButton*>& buttons, bool on) {
  for (QToolButton* b : buttons)
    if (b->isEnabled() != on) return false;
  return true;
}

// Every opener given a stand-in window that closes itself at once.
void giveStandInWindows(TfrmRemoteMain& panel, std::vector<RemoteOpener>* opened = nullptr) {
  // Each opener from 0 to RemoteOpenerCount - 1 gets a factory. The opener is recorded when a list
  // is passed, and the window is an empty QDialog with no reply handler that rejects itself on the
  // next event loop pass. Any opener can then run without a real dialog or a hang.
  for (int i = 0; i < RemoteOpenerCount; ++i) {
    const auto opener = static_cast<RemoteOpener>(i);
    panel.setWindowFactory(opener, [opener, opened](TfrmRemoteMain& owner) {
      if (opened) opened->push_back(opener);
      auto* dialog = new QDialog(&owner);
      QTimer::singleShot(0, dialog, &QDialog::reject);
      return TfrmRemoteMain::OpenedWindow{dialog, {}};
    });
  }
}

// Panel built with fake timers and a counting ready check, with no link and no main window.
// checkAnswer is what every check returns, and checks counts how often one ran.
class RemotePanelAlone : public ::testing::Test {
 protected:
  std::unique_ptr<TfrmRemoteMain> makePanel() {
    RemotePanelSetup setup;
    setup.timers = timers.factory();
    setup.checkMachineReady = [this] {
      ++checks;
      return checkAnswer;
    };
    auto panel = std::make_unique<TfrmRemoteMain>(std::move(setup));
    giveStandInWindows(*panel);
    return panel;
  }

  FakeTimers timers;
  bool checkAnswer = true;
  int checks = 0;
};

// What "OperateMode" makes of the tools for each type, from the profile table (V = on), and
// what the type's routine with V = off leaves of the jog buttons.
struct ProfileCase {
  // This is the machine type code written into values().MachineTypeCode, from 0 to 9.
  int type;
  bool profile;       // a routine exists
  bool letter;        // "Letter" / "&Letter"
  bool directCreate;  // "Direct", "Create"
  bool moveMode;      // "MoveMode" still enabled
  bool locked;        // V = on
  bool jogWhenOff;    // jog buttons after the routine with V = off
};

// What the operator sees on the panel is words, never the name a control has in the code; the
// indicators are lit words on the black strip.
TEST_F(RemotePanelAlone, EveryControlShowsWordsNotItsName) {
  auto panel = makePanel();
  for (QLabel* label : panel->findChildren<QLabel*>()) {
    // Controls without an object name are skipped, since there is no name for their text to be
    // confused with.
    if (!label->objectName().isEmpty()) {
      EXPECT_NE(label->text(), label->objectName());
    }
  }
  for (QToolButton* button : panel->findChildren<QToolButton*>()) {
    if (!button->objectName().isEmpty()) {
      EXPECT_NE(button->text(), button->objectName());
    }
  }
  for (QAction* action : panel->findChildren<QAction*>()) {
    if (!action->objectName().isEmpty()) {
      EXPECT_NE(action->text(), action->objectName());
    }
  }
  const std::vector<std::pair<QLabel*, const char*>> indicators{
      {panel->pnlTopIndi, "TOP"},         {panel->pnlFrmoutIndi, "FRAME OUT"},
      {panel->pnlWideCapModeIndi, "WIDE CAP"}, {panel->pnlNormalCapModeIndi, "CAP"},
      {panel->pnlConvertCapIndi, "CONVERT CAP"},
  };
  for (const auto& [label, word] : indicators) {
    EXPECT_EQ(label->text(), QLatin1String(word));
    // Every indicator must sit on pnlRemoteIndicator, the strip that the next test measures.
    EXPECT_EQ(label->parentWidget(), panel->pnlRemoteIndicator);
  }
}

// The 1- and 10-step frame buttons are told apart by eye and by ear: each has a face (one arrow
// for a step, two for ten, pointing the way the frame goes) and a name of its own.
TEST_F(RemotePanelAlone, TheStepButtonsHaveFacesAndNamesOfTheirOwn) {
  auto panel = makePanel();
  panel->show();
  const std::vector<std::pair<QToolButton*, const char*>> steps{
      {panel->spdBack01, "Frame back 1 step"},
      {panel->spdBack10, "Frame back 10 steps"},
      {panel->spdForward10, "Frame forward 10 steps"},
      {panel->spdForward01, "Frame forward 1 step"},
  };
  std::vector<QImage> faces;
  for (const auto& [button, name] : steps) {
    SCOPED_TRACE(name);
    // The name comes from the accessibility interface, which is what a screen reader announces for
    // the button.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->text(QAccessible::Name), QLatin1String(name));
    ASSERT_FALSE(button->icon().isNull());
    faces.push_back(button->icon().pixmap(button->iconSize()).toImage());
  }
  // Each pair of the four faces is compared, so no two step buttons may look alike.
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j) EXPECT_NE(faces[i], faces[j]) << i << " " << j;
  // Two arrows take more ink than one.
  const auto ink = [](const QImage& face) {
    int count = 0;
    for (int y = 0; y < face.height(); ++y)
      for (int x = 0; x < face.width(); ++x) count += qAlpha(face.pixel(x, y)) > 128;
    return count;
  };
  // faces[1] is Back10 and faces[0] is Back01. The ten-step face needs more than one and a half
  // times the ink, so a one-step face of 100 pixels needs the ten-step face above 150. faces[2]
  // and faces[3] are the forward pair.
  EXPECT_GT(ink(faces[1]), ink(faces[0]) * 3 / 2);
  EXPECT_GT(ink(faces[2]), ink(faces[3]) * 3 / 2);
  formtest::saveScreenshot(*panel, QStringLiteral("serial.TfrmRemoteMain"));
}

// The indicator words stand inside the panel at its own size, whole and clear of every button;
// with none lit, no black band shows.
TEST_F(RemotePanelAlone, TheIndicatorsStandInsideThePanel) {
  auto panel = makePanel();
  panel->show();
  QApplication::processEvents();
  const QImage unlit = panel->grab().toImage();
  int black = 0;
  // Pure black pixels are counted with no indicator lit. Fewer than ten full rows' worth means no
  // band is drawn.
  for (int y = 0; y < unlit.height(); ++y)
    for (int x = 0; x < unlit.width(); ++x) black += unlit.pixel(x, y) == qRgb(0, 0, 0);
  EXPECT_LT(black, unlit.width() * 10) << "a black band";
  // Three indicators are lit at the same time, so the checks below see them all in place together.
  for (QLabel* word : {panel->pnlTopIndi, panel->pnlFrmoutIndi, panel->pnlConvertCapIndi}) word->show();
  QApplication::processEvents();
  for (QLabel* word : {panel->pnlTopIndi, panel->pnlFrmoutIndi, panel->pnlConvertCapIndi}) {
    SCOPED_TRACE(word->text().toStdString());
    const QRect at(word->mapTo(panel.get(), QPoint(0, 0)), word->size());
    EXPECT_TRUE(panel->rect().contains(at));
    // A width below the size hint would clip the word.
    EXPECT_GE(word->width(), word->sizeHint().width());
    for (QToolButton* button : panel->findChildren<QToolButton*>()) {
      // Hidden buttons and unnamed internal ones, such as a toolbar's own, are not checked for
      // overlap.
      if (!button->isVisible() || button->objectName().isEmpty()) continue;
      const QRect buttonAt(button->mapTo(panel.get(), QPoint(0, 0)), button->size());
      EXPECT_FALSE(buttonAt.intersects(at)) << button->objectName().toStdString();
    }
  }
  formtest::saveScreenshot(*panel, QStringLiteral("serial.TfrmRemoteMain.indicators"));
}

TEST_F(RemotePanelAlone, ProfileTableForEveryType) {
  // Types 0 and 9 have no routine, so nothing a profile enables comes on for them. Types 1 and 2
  // get everything, including Letter. For types 7 and 8, MoveMode is switched off in operate mode.
  const ProfileCase cases[] = {
      {0, false, false, false, true, false, false}, {1, true, true, true, true, true, true},
      {2, true, true, true, true, true, true},      {3, true, false, true, true, false, false},
      {4, true, false, true, true, false, false},   {5, true, false, false, true, true, true},
      {6, true, false, false, true, true, true},    {7, true, false, false, false, false, false},
      {8, true, false, false, false, true, true},   {9, false, false, false, true, false, false},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.type);
    auto panel = makePanel();
    panel->values().MachineTypeCode = c.type;
    // A nonzero first letter of the pattern name makes the pattern tools eligible. With an empty
    // name they stay off even for type 1, as the line test for a machine with no pattern shows.
    panel->values().CurrentPatternName[0] = 'R';
    panel->tbOperateClick();
    EXPECT_TRUE(panel->operateMode());
    EXPECT_FALSE(panel->moveMode());
    EXPECT_EQ(panel->Prog1->menuAction()->isEnabled(), c.profile);
    EXPECT_EQ(panel->Func1->menuAction()->isEnabled(), c.profile);
    EXPECT_EQ(panel->Origin1->isEnabled(), c.profile);
    // View stays disabled in operate mode for every type.
    EXPECT_FALSE(panel->View1->menuAction()->isEnabled());
    EXPECT_EQ(panel->tbLetterEmb->isEnabled(), c.letter);
    EXPECT_EQ(panel->Letter1->isEnabled(), c.letter);
    EXPECT_EQ(panel->tbRemoteDirect->isEnabled(), c.directCreate);
    EXPECT_EQ(panel->tbRemoteCreate->isEnabled(), c.directCreate);
    EXPECT_EQ(panel->tbRemoteAdjust->isEnabled(), c.profile);
    EXPECT_EQ(panel->tbPatternList->isEnabled(), c.profile);
    EXPECT_FALSE(panel->Locate1->isEnabled());
    EXPECT_FALSE(panel->tbRemoteLocal->isEnabled());
    EXPECT_FALSE(panel->tbSpeedDisp->isEnabled());
    EXPECT_EQ(panel->tbFrmMove->isEnabled(), c.moveMode);
    EXPECT_EQ(panel->locked(), c.locked);
    if (c.profile) {
      EXPECT_TRUE(allEnabled(jogButtons(*panel), false)) << "operate mode takes the jog buttons";
    }

    // A fresh panel runs the routine directly with V = off, without operate mode. The return value
    // says whether a routine exists for the type, and only then are jog and View checked.
    auto other = makePanel();
    const bool routine = other->ApplyProfile(c.type, false);
    EXPECT_EQ(routine, c.profile);
    if (routine) {
      EXPECT_TRUE(allEnabled(jogButtons(*other), c.jogWhenOff));
      EXPECT_TRUE(other->View1->menuAction()->isEnabled());
    }
  }
}

TEST_F(RemotePanelAlone, OperateModeBeforeAnyPatternInformationEnablesNothing) {
  auto panel = makePanel();
  panel->tbOperateClick();
  // The ready check runs once. With no type or pattern set, operate mode is entered but every
  // pattern tool stays off.
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(panel->operateMode());
  EXPECT_FALSE(panel->moveMode());
  for (QAction* tool : patternTools(*panel)) EXPECT_FALSE(tool->isEnabled()) << tool->objectName().toStdString();
  EXPECT_FALSE(panel->tbRemoteCreate->isEnabled());
  EXPECT_FALSE(panel->tbLetterEmb->isEnabled());
  EXPECT_FALSE(panel->Prog1->menuAction()->isEnabled());
}

TEST_F(RemotePanelAlone, RefusedOperateModeOnATypeWithoutFrameMovesKeepsTheJogButtonsOff) {
  // These are the types whose routine with V = off leaves the jog buttons off in the profile
  // table.
  for (int type : {3, 4, 7, 8}) {
    SCOPED_TRACE(type);
    auto panel = makePanel();
    panel->values().MachineTypeCode = type;
    // Move mode is entered first, so the refused operate click has a previous mode to fall back
    // to.
    panel->tbFrmMoveClick();
    ASSERT_TRUE(allEnabled(jogButtons(*panel), false));
    checkAnswer = false;
    panel->tbOperateClick();
    EXPECT_TRUE(panel->moveMode());
    EXPECT_FALSE(panel->operateMode());
    EXPECT_TRUE(panel->tbFrmMove->isChecked());
    EXPECT_TRUE(allEnabled(jogButtons(*panel), false)) << "a refusal opens no frame moves";
    EXPECT_FALSE(panel->Prog1->menuAction()->isEnabled());
  }
  // A type that moves its frame gets them back.
  auto panel = makePanel();
  panel->values().MachineTypeCode = 1;
  checkAnswer = false;
  // No move mode is entered first. A refused check on type 1 still leaves every jog button
  // enabled.
  panel->tbOperateClick();
  EXPECT_TRUE(allEnabled(jogButtons(*panel), true));
}

TEST_F(RemotePanelAlone, PanelIsDisabledWhileTheReadyCheckRuns) {
  RemotePanelSetup setup;
  setup.timers = timers.factory();
  TfrmRemoteMain* seen = nullptr;
  std::vector<bool> enabledDuring;
  // The check records the panel's enabled state from inside itself, then tries a nested check,
  // which must refuse.
  setup.checkMachineReady = [&] {
    enabledDuring.push_back(seen->isEnabled());
    // A click during the wait starts no second check.
    EXPECT_FALSE(seen->CheckMachineReady());
    return true;
  };
  TfrmRemoteMain panel(std::move(setup));
  seen = &panel;
  giveStandInWindows(panel);
  panel.values().MachineTypeCode = 1;
  panel.values().CurrentPatternName[0] = 'R';
  panel.tbOperateClick();
  panel.OpenDialog(RemoteOpener::Adjust);
  // There is one entry for the operate click and one for the opener, and the panel is disabled
  // during both. Afterwards it is enabled again and no check is marked as running.
  EXPECT_EQ(enabledDuring, (std::vector<bool>{false, false}));
  EXPECT_TRUE(panel.isEnabled());
  EXPECT_FALSE(panel.checkRunning());
}

TEST_F(RemotePanelAlone, OpenersWithoutAWindowStayDisabled) {
  RemotePanelSetup setup;
  setup.timers = timers.factory();
  setup.checkMachineReady = [] { return true; };
  TfrmRemoteMain panel(std::move(setup));
  panel.values().MachineTypeCode = 1;
  panel.values().CurrentPatternName[0] = 'R';
  // Only Repeat has a factory here, because giveStandInWindows is not called. Openers without one
  // stay disabled even though type 1 would otherwise enable them.
  panel.setWindowFactory(RemoteOpener::Repeat, [](TfrmRemoteMain& owner) {
    return TfrmRemoteMain::OpenedWindow{new QDialog(&owner), {}};
  });
  panel.tbOperateClick();
  EXPECT_TRUE(panel.tbRemoteRepeat->isEnabled());
  EXPECT_TRUE(panel.Repeat1->isEnabled());
  EXPECT_FALSE(panel.tbRemoteAdjust->isEnabled());
  EXPECT_FALSE(panel.Production1->isEnabled());
  EXPECT_TRUE(panel.Prog1->menuAction()->isEnabled());
}

// The panel through the main window: its link on a socat pair, the simulated machine on the
// other end, the dispatcher handing the panel's replies to the session.
class RemotePanelOnTheLine : public remotetest::PanelLine {
 protected:
  // Runs the panel with `body` in place of its modal loop.
  void runPanel(std::function<void(TfrmRemoteMain&)> body, std::function<void(TfrmRemoteMain&)> built = {}) {
    // run takes the place of the panel's modal loop and shows the panel before body runs. built
    // receives the panel for setup, such as installing window factories.
    RemotePanelParts parts;
    parts.timers = timers.factory();
    parts.built = std::move(built);
    parts.run = [&](TfrmRemoteMain& panel) {
      panel.show();
      body(panel);
    };
    setRemotePanelParts(std::move(parts));
    // This runs the panel through the main window's path, and the check below it runs once body
    // has returned.
    RunRemotePanel(*form);
  }
};

TEST_F(RemotePanelOnTheLine, NoPatternInformationBeforeTheFirstTickClosesThePanel) {
  serialtest::RecordingBoxes boxes;
  bool visibleAfter = true;
  runPanel([&](TfrmRemoteMain& panel) {
    // The panel first waits 500 ms on ShowPause. Only when that fires does it send the three-byte
    // request "RI" 0xFF, and then it arms the 900 ms RemoteMain wait.
    ASSERT_TRUE(timers[ShowPause].armed);
    EXPECT_EQ(timers[ShowPause].interval, 500ms);
    EXPECT_EQ(received("RI"), 0) << "nothing before the pause is over";
    timers[ShowPause].fire();
    ASSERT_TRUE(linktest::waitFor([&] { return received(QByteArray("RI\xFF", 3)) == 1; }));
    EXPECT_EQ(received("RJ"), 0) << "no ready check before the request";
    ASSERT_TRUE(timers[RemoteMain].armed);
    EXPECT_EQ(timers[RemoteMain].interval, 900ms);
    // No pattern reply has arrived, so firing the wait marks the panel to close. It hides on a
    // later pass of the event loop, which is why the test waits for that.
    timers[RemoteMain].fire();
    EXPECT_TRUE(panel.closePending());
    linktest::waitFor([&] { return !panel.isVisible(); });
    visibleAfter = panel.isVisible();
  });
  EXPECT_FALSE(visibleAfter);
  // The failure shows exactly one ERROR box.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
}

TEST_F(RemotePanelOnTheLine, NoPatternOnTheMachineThenOperateModeLeavesCreateAndLetter) {
  serialtest::RecordingBoxes boxes;
  // The test below it treats the state reply "DSN" as ready and "DSM" as busy.
  machine.setStateReply("DSN", 0);
  runPanel(
      [&](TfrmRemoteMain& panel) {
        timers[ShowPause].fire();
        ASSERT_TRUE(linktest::waitFor([&] { return received(QByteArray("RI\xFF", 3)) == 1; }));
        // Type 1 with no pattern fills the panel's values and leaves the name empty.
        machine.sendFrame(patternInfo(1, false));
        ASSERT_TRUE(linktest::waitFor([&] { return panel.values().RemoteReplyReceived; }));
        EXPECT_EQ(panel.GetMachineType(), 1);
        EXPECT_EQ(panel.values().CurrentPatternName[0], 0);
        // With a reply already in, the same wait that closed the panel in the previous test leaves
        // it open and the jog buttons on.
        timers[RemoteMain].fire();
        EXPECT_FALSE(panel.closePending());
        EXPECT_TRUE(allEnabled(jogButtons(panel), true));

        panel.tbOperateClick();  // the machine's ready check, through the main window
        EXPECT_EQ(received("RJ"), 1);
        EXPECT_TRUE(panel.operateMode());
        // With no pattern, every pattern tool and the Prog menu stay off, while Create and Letter
        // stay available for making one.
        for (QAction* tool : patternTools(panel)) EXPECT_FALSE(tool->isEnabled()) << tool->objectName().toStdString();
        EXPECT_FALSE(panel.Prog1->menuAction()->isEnabled());
        EXPECT_FALSE(panel.Origin1->isEnabled());
        EXPECT_TRUE(panel.tbRemoteCreate->isEnabled());
        EXPECT_TRUE(panel.tbLetterEmb->isEnabled());
        EXPECT_TRUE(panel.Func1->menuAction()->isEnabled()) << "\"&Create\" is in it";
        panel.close();
      },
      [](TfrmRemoteMain& panel) { giveStandInWindows(panel); });
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RemotePanelOnTheLine, OpenerWithABusyMachineOpensNothingAndALateReplyIsDropped) {
  serialtest::RecordingBoxes boxes;
  int replies = 0;
  int windows = 0;
  runPanel(
      [&](TfrmRemoteMain& panel) {
        timers[ShowPause].fire();
        machine.sendFrame(patternInfo(1, true));
        ASSERT_TRUE(linktest::waitFor([&] { return panel.values().RemoteReplyReceived; }));

        machine.setStateReply("DSM", 0);
        // A busy machine makes the opener show an INFORMATION box. It creates no window, sends no
        // "RAD" request and registers no Adjust reply handler.
        panel.OpenDialog(RemoteOpener::Adjust);
        EXPECT_EQ(windows, 0);
        EXPECT_EQ(received("RAD"), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Machine is busy"));
        EXPECT_FALSE(panel.session()->isRegistered(RemoteReply::Adjust));

        // Ready: the dialog opens, asks, and gets its reply while it is open.
        machine.setStateReply("DSN", 0);
        panel.OpenDialog(RemoteOpener::Adjust);
        // Once the machine is ready, the factory runs once and the request goes out. The reply
        // reaches the dialog's handler, which accepts, and the Adjust registration is gone
        // afterwards.
        EXPECT_EQ(windows, 1);
        EXPECT_EQ(received("RAD"), 1);
        EXPECT_EQ(replies, 1);
        EXPECT_FALSE(panel.session()->isRegistered(RemoteReply::Adjust));

        // A reply after it closed reaches nobody; the panel's own next reply still comes.
        machine.sendFrame(machineFrame('M', "RAD", Bytes(8, 0)));
        machine.sendFrame(patternInfo(2, true));
        ASSERT_TRUE(linktest::waitFor([&] { return panel.GetMachineType() == 2; }));
        EXPECT_EQ(replies, 1);
        panel.close();
      },
      [&](TfrmRemoteMain& panel) {
        panel.setWindowFactory(RemoteOpener::Adjust, [&](TfrmRemoteMain& owner) {
          ++windows;
          auto* dialog = new QDialog(&owner);
          QTimer::singleShot(10000, dialog, &QDialog::reject);  // a guard: the test fails, never hangs
          TfrmRemoteMain::OpenedWindow opened{dialog, [&, dialog](const FrameView& frame,
                                                                  const std::vector<PatternListEntry>&) {
                                                if (frame.hasLetters("RAD")) ++replies;
                                                dialog->accept();
                                              }};
          // The simulated machine answers the request while the dialog shows.
          return opened;
        });
      });
}

}  // namespace

namespace {

TEST_F(RemotePanelOnTheLine, RepliesAreMatchedOnAllThreeLetters) {
  serialtest::RecordingBoxes boxes;
  machine.setStateReply("DSN", 0);
  std::vector<QByteArray> seen;
  runPanel(
      [&](TfrmRemoteMain& panel) {
        timers[ShowPause].fire();
        machine.sendFrame(patternInfo(1, true));
        ASSERT_TRUE(linktest::waitFor([&] { return panel.values().RemoteReplyReceived; }));
        panel.OpenDialog(RemoteOpener::OriginSet);
        EXPECT_EQ(received("ROG"), 1);
        panel.close();
      },
      [&](TfrmRemoteMain& panel) {
        panel.setWindowFactory(RemoteOpener::OriginSet, [&](TfrmRemoteMain& owner) {
          auto* dialog = new QDialog(&owner);
          QTimer::singleShot(10000, dialog, &QDialog::reject);  // a guard: the test fails, never hangs
          // The offset reply comes first: it is not the origin dialog's.
          machine.sendFrame(machineFrame('M', "POF", Bytes(4, 0)));
          return TfrmRemoteMain::OpenedWindow{
              dialog, [&, dialog](const FrameView& frame, const std::vector<PatternListEntry>&) {
                QByteArray letters;
                for (std::size_t i = 0; i < 3; ++i) letters.append(static_cast<char>(frame.letter(i)));
                seen.push_back(letters);
                dialog->accept();
              }};
        });
      });
  // The handler saw exactly one frame, "PO" 0xFF. The earlier "POF" frame shares its first two
  // letters but did not reach the origin dialog's handler.
  EXPECT_EQ(seen, (std::vector<QByteArray>{QByteArray("PO\xFF", 3)}));
}

}  // namespace
