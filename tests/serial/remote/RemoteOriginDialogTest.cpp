// zorvolink's auto origin and frame position dialogs on their own, with zorvolink's policy: the
// reply's byte 10, the Set frame from its table, the waits fired by the test.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "common/protocol/FrameView.h"
#include "common/widgets/remote/TfrmRemoteOrg.h"
#include "common/widgets/remote/TpositionForm.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/remote/ListDialogFixture.h"
#include "tests/support/FormTestSupport.h"

namespace {

using linktest::FakeTimers;
using namespace std::chrono_literals;
using serialtest::machineFrame;

// Fixture that builds the auto origin dialog on the fixture's panel, using the serial origin
// policy passed through recorded(). The sent frames, the ready-check count, the answer that check
// gives and the message boxes all live in listtest::SerialListDialogs.
class SerialOriginDialog : public listtest::SerialListDialogs {
 protected:
  // The dialog is shown before it is returned, so the tests can use isVisible() to tell whether a
  // step closed it.
  std::unique_ptr<TfrmRemoteOrg> makeOrigin() {
    auto origin = std::make_unique<TfrmRemoteOrg>(nullptr, panel.get(), nullptr, recorded(serialOriginPolicy(*panel)));
    origin->show();
    return origin;
  }
  // M "PO" 0xFF '/' code.
  static Bytes originReply(std::uint8_t code) { return machineFrame('M', "PO", Bytes{'/', code}); }
  // The 19-byte set frame from its table.
  static Bytes originSet(std::uint8_t code) {
    // The chosen code sits at index 16, between '/' and the 0x0D 0x00 tail. For example,
    // originSet('r') is what choosing OFF sends.
    return Bytes{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'M', 7, 0, 'P', 'O', 0xFF, '/', code, 0x0D, 0x00};
  }
};

// Only 's' checks ON. 'r', an unknown letter and zero all check OFF, so exactly one of the two
// buttons is always checked. Set stays disabled until a full reply arrives.
TEST_F(SerialOriginDialog, ReplyByteTenChoosesTheItem) {
  struct Case {
    std::uint8_t code;
    bool on;
  };
  for (const Case c : {Case{'s', true}, Case{'r', false}, Case{'x', false}, Case{0, false}}) {
    SCOPED_TRACE(c.code);
    auto origin = makeOrigin();
    EXPECT_EQ(origin->windowTitle(), QStringLiteral("Auto origin"));
    EXPECT_FALSE(origin->btnRemoteOrgReturn->isEnabled());
    const Bytes frame = originReply(c.code);
    origin->replyHandler()(FrameView(frame), {});
    EXPECT_EQ(origin->rbOn->isChecked(), c.on);
    EXPECT_EQ(origin->rbOff->isChecked(), !c.on);
    EXPECT_EQ(origin->rbOn->text(), QStringLiteral("  ON"));
    EXPECT_EQ(origin->rbOff->text(), QStringLiteral("  OFF"));
    EXPECT_TRUE(origin->btnRemoteOrgReturn->isEnabled());
    // This trims away the timers made by this pass's dialog, so the next dialog's timers start
    // again at firstDialogTimer.
    timers.made.resize(firstDialogTimer);
  }
}

TEST_F(SerialOriginDialog, ShortReplyIsDropped) {
  auto origin = makeOrigin();
  // The frame ends before the code byte. The handler drops it and leaves Set disabled, as if no
  // reply had come.
  const Bytes frame = machineFrame('M', "PO");  // ten bytes: no byte 10
  origin->replyHandler()(FrameView(frame), {});
  EXPECT_FALSE(origin->btnRemoteOrgReturn->isEnabled());
  // The error box is posted rather than shown at once, so boxes.shown is read only after
  // showPostedBoxes() has run.
  formtest::showPostedBoxes();
  EXPECT_EQ(boxes.shown, std::vector<QString>{QStringLiteral("It could not get data.Please try again.")})
      << "the operator is told to ask again";
}

// The reply checks ON, and the operator switches to OFF before Set. The sent frame carries 'r',
// not the replied 's', so the radio buttons decide the code. Set is disabled until the 500 ms wait
// fires, and then a second Set sends 's' while the dialog stays open.
TEST_F(SerialOriginDialog, SetSendsTheChosenCodeAndComesBackAfterHalfASecond) {
  auto origin = makeOrigin();
  const Bytes frame = originReply('s');
  origin->replyHandler()(FrameView(frame), {});
  origin->rbOff->click();
  origin->btnRemoteOrgReturn->click();
  // Set runs the ready check exactly once before it sends.
  EXPECT_EQ(checks, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], originSet('r'));
  EXPECT_FALSE(origin->btnRemoteOrgReturn->isEnabled());
  ASSERT_GE(timers.made.size(), firstDialogTimer + 2);
  // Dialog timer 0 is the 900 ms reply wait, and timer 1 is the wait that follows Set.
  FakeTimers::Timer& setWait = dialogTimer(1);
  EXPECT_EQ(setWait.interval, 500ms);
  setWait.fire();
  EXPECT_TRUE(origin->btnRemoteOrgReturn->isEnabled());

  origin->rbOn->click();
  origin->btnRemoteOrgReturn->click();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], originSet('s'));
  EXPECT_TRUE(origin->isVisible());
}

TEST_F(SerialOriginDialog, RefusedCheckClosesWithoutSending) {
  auto origin = makeOrigin();
  const Bytes frame = originReply('s');
  origin->replyHandler()(FrameView(frame), {});
  // With ready set to false, the check refuses. Set then closes the dialog and sends nothing.
  ready = false;
  origin->btnRemoteOrgReturn->click();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(origin->isVisible());
}

TEST_F(SerialOriginDialog, ReplyAfterTheWaitFiredIsDropped) {
  auto origin = makeOrigin();
  // The reply wait is armed as soon as the dialog opens. When it fires, the dialog hides and the
  // panel counts one reset.
  ASSERT_TRUE(dialogTimer(0).armed);
  EXPECT_EQ(dialogTimer(0).interval, 900ms);
  dialogTimer(0).fire();
  EXPECT_FALSE(origin->isVisible());
  EXPECT_EQ(resets, 1);
  const Bytes frame = originReply('s');
  // A reply that arrives after the wait has fired checks nothing.
  origin->replyHandler()(FrameView(frame), {});
  EXPECT_FALSE(origin->rbOn->isChecked());
  // The error box comes later than the late reply, so the test waits for it instead of reading it
  // at once.
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.shown.empty(); }));
  EXPECT_EQ(boxes.captions[0], QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.shown[0], QStringLiteral("It could not get data.Please try again."));
}

}  // namespace

namespace {

// The frame position dialog is built but no opener shows it; its rules are zorvolink's.
class SerialPositionDialog : public listtest::SerialListDialogs {};

// Each of the three buttons is tried with both answers to its confirmation. Cancel sends nothing,
// and OK sends one frame that differs only in the letter at index 14. Entry leaves the form open,
// while Return and Repair close it even when the answer is Cancel.
TEST_F(SerialPositionDialog, ReturnAndRepairCloseEntryStaysAndCancelSendsNothing) {
  struct Case {
    const char* button;
    std::uint8_t letter;
    bool staysOpen;
  };
  for (const Case c : {Case{"Entry", 'E', true}, Case{"Return", 'P', false}, Case{"Repair", 'R', false}}) {
    SCOPED_TRACE(c.button);
    for (const int answer : {mrCancel, mrOk}) {
      // sent collects frames across passes, so it is cleared before each one.
      sent.clear();
      TpositionForm position(nullptr, panel.get(), recorded(serialPositionPolicy(*panel)));
      position.show();
      EXPECT_EQ(position.windowTitle(), QStringLiteral("LOCATE"));
      QPushButton* button = nullptr;
      // Buttons are found by their visible text, and the last match wins.
      for (QPushButton* b : position.findChildren<QPushButton*>())
        if (b->text() == QLatin1String(c.button)) button = b;
      ASSERT_NE(button, nullptr);
      // The queued answer is what the "Frame will move" confirmation returns on this pass.
      boxes.answers = {answer};
      button->click();
      EXPECT_EQ(position.isVisible(), c.staysOpen);
      if (answer == mrCancel) {
        EXPECT_TRUE(sent.empty());
      } else {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (Bytes{0, 0, 0, 0, 0, 0, 'U', '<', 'U', 'M', 6, 0, 'F', 'F', c.letter, '/', 0x0D, 0x00}));
      }
    }
  }
  // Three buttons times two answers gives six: every click asks first, including the ones answered
  // with Cancel.
  EXPECT_EQ(boxes.asked.size(), 6u);
  EXPECT_EQ(boxes.asked[0], QStringLiteral("Attention! Frame will move."));
}

}  // namespace
