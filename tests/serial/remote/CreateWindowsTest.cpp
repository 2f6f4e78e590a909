// The "Letter" and "Create" openers of zorvolink's remote panel through the main window's link
// to the simulated machine on a socat pair: what the machine receives and answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>


#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/remote/RemoteDialogLine.h"

namespace {

using linktest::FakeTimers;
using namespace std::chrono_literals;
using F = remote::CreateField;

// An empty subclass, so these tests get the machine, panel and helpers they use from
// RemoteDialogLine under a fixture name of their own.
class CreateWindowsOnTheLine : public remotetest::RemoteDialogLine {};

// Each int is narrowed to one char, so values such as 0xFF can be written as plain numbers in the
// expected frames below.
QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (const int v : values) out.append(static_cast<char>(v));
  return out;
}

TEST_F(CreateWindowsOnTheLine, TheLetterDialogSendsItsOrderAndAsksForThePatternOnClose) {
  serialtest::RecordingBoxes boxes;
  // The simulated machine reports type 2 for this test; the Create test below uses type 4, which
  // it ties to a disabled check box.
  machine.profile().typeCode = 2;
  runPanel([&](TfrmRemoteMain& panel) {
    // "Close" without "Set": nothing goes out.
    whenShown<TfrmMojinui>(panel, [&](TfrmMojinui& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Letter"));
      dialog.btnLetterClose->click();
    });
    // OpenDialog runs the dialog modally and returns only once it is closed, so the whenShown body
    // has to be queued before this call.
    panel.OpenDialog(RemoteOpener::Letter);
    // received counts the frames that carry the RI request; a count of 1 means Close without Set
    // sent nothing of its own.
    EXPECT_EQ(received(QByteArray("RI\xFF", 3)), 1) << "only the panel's own request";

    whenShown<TfrmMojinui>(panel, [&](TfrmMojinui& dialog) {
      dialog.edInputLetter->setText(QStringLiteral("ABC"));
      // Buttons are picked by their group ids. The order shows font id 1 as 1, and size id 2
      // arrives as 3.
      dialog.fontItems->button(1)->click();
      dialog.sizeItems->button(2)->click();
      dialog.btnLetterOk->click();
      // waitFor spins the event loop until the simulated machine has decoded one letter order,
      // since the send goes over the socat pair.
      ASSERT_TRUE(linktest::waitFor([&] { return machine.letterOrders().size() == 1; }));
      EXPECT_EQ(machine.letterOrders()[0], (LetterOrder{"ABC", 1, 3, 180}));
      // The expected frame is the 20-byte payload with the six-byte head put in front by prepend:
      // 6 + 20 = 26 bytes after the six leading zeros.
      EXPECT_EQ(lastReceived(QByteArray("LS\xFF", 3)),
                bytes({'L', 'S', 0xFF, 'Y', 0x00, 0x01, 0x03, 0x03, 0xB4, 0x00, 0, 0, 0, 0, 'A', 'B', 'C', 0x00, 0x0D,
                       0x00})
                    .prepend(bytes({0x55, 0x3C, 0x55, 'M', 0x14, 0x00})))
          << "26 bytes after the six zeros";
      // "Close": R "RI" 0xFF, then a look at the machine 0.9 s later, the event loop running.
      QTimer::singleShot(0, &dialog, [&] {
        // startedWith looks up the fake timer started with this interval; null means Close never
        // started its pause.
        FakeTimers::Timer* pause = startedWith(900ms);
        ASSERT_NE(pause, nullptr);
        ASSERT_TRUE(pause->armed);
        // Gives the second RI request time to reach the machine before the pause is ended.
        linktest::waitFor([&] { return received(QByteArray("RI\xFF", 3)) == 2; });
        pause->fire();
      });
      dialog.btnLetterClose->click();
    });
    panel.OpenDialog(RemoteOpener::Letter);
    // Two RI frames in all: one from the first Close and one from this one.
    EXPECT_EQ(received(QByteArray("RI\xFF", 3)), 2);
  });
  // RecordingBoxes saw no message box in this whole run.
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CreateWindowsOnTheLine, TheCreateDialogShowsTheMachinesOptionsAndEachChangeReachesIt) {
  serialtest::RecordingBoxes boxes;
  machine.profile().typeCode = 4;
  //                          A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T  U  V  W     X  Y
  machine.profile().createOptions = {1, 0, 0, 7, 1, 3, 1, 0, 1, 0, 1, 1, 9, 0, 0, 0, 1, 4, 2, 0, 0, 0, 0xFB, 1, 0};
  machine.profile().capFrame = true;
  machine.profile().convertCap = true;
  runPanel([&](TfrmRemoteMain& panel) {
    whenShown<TfrmCreate>(panel, [&](TfrmCreate& dialog) {
      // The dialog asks for the options when it opens; hasData turns true only after the machine's
      // reply has been taken in.
      ASSERT_TRUE(linktest::waitFor([&] { return dialog.hasData(); }));
      EXPECT_EQ(received("RCR"), 1);
      // zorvolink's caption has a plain 'h' (the LAN's form writes it full-width).
      EXPECT_EQ(dialog.checkBox(F::ThreadBreakBack)->text(), QStringLiteral(" 4.Thread break back"));
      EXPECT_TRUE(dialog.checkBox(F::AutoThreadCut)->isChecked());
      // The panel's createCells mirror what the dialog shows, so the panel holds the same value as
      // the check box.
      EXPECT_EQ(panel.values().createCells[F::AutoThreadCut], 1);
      EXPECT_EQ(dialog.numeric(F::AdjustWidthAllPattern).edit->text(), QStringLiteral("-0.5"));
      EXPECT_EQ(dialog.traceTypeItems->checkedButton()->text(), QStringLiteral("Square"));
      EXPECT_EQ(dialog.dataFormatItems->checkedId(), 2);
      EXPECT_FALSE(dialog.checkBox(F::FullLengthCut)->isEnabled()) << "type 4";
      EXPECT_FALSE(panel.pnlConvertCapIndi->isHidden());
      EXPECT_FALSE(panel.pnlNormalCapModeIndi->isHidden());

      // One click sends one FC frame. The machine stores the new value at index 13, so each change
      // reaches it right away rather than at Close.
      dialog.checkBox(F::KeepNullData)->click();
      ASSERT_TRUE(linktest::waitFor([&] { return received("FC") == 1; }));
      // last() is the newest frame the machine received, counted from its first 'U'.
      EXPECT_EQ(machine.received().last(),
                bytes({0x55, 0x3C, 0x55, 0x4D, 0x08, 0x00, 0x46, 0x43, 0xFF, 0x2F, 0x4E, 0x01, 0x0D, 0x00}));
      EXPECT_EQ(panel.values().createCells[F::KeepNullData], 1);
      EXPECT_EQ(machine.profile().createOptions[13], 1);

      // Unchecking ConvertCap sets option 23 to 0 and hides the panel's convert-cap indicator,
      // while the dialog stays open.
      dialog.checkBox(F::ConvertCap)->click();
      ASSERT_TRUE(linktest::waitFor([&] { return received("FC") == 2; }));
      EXPECT_EQ(machine.profile().createOptions[23], 0);
      EXPECT_TRUE(panel.pnlConvertCapIndi->isHidden());
      EXPECT_TRUE(dialog.isVisible());
      dialog.btnCreateClose->click();
    });
    panel.OpenDialog(RemoteOpener::Create);
    // The panel keeps the cells the dialog changed.
    EXPECT_EQ(panel.values().createCells[F::ConvertCap], 0);
    EXPECT_EQ(panel.values().createCells[F::KeepNullData], 1);
  });
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CreateWindowsOnTheLine, NoOptionsWithinOneSecondCloseTheCreateDialog) {
  serialtest::RecordingBoxes boxes;
  // The machine ignores the options request, so only the dialog's one-second timer can end the
  // wait.
  machine.setOptionsAnswered(false);
  bool closed = false;
  runPanel([&](TfrmRemoteMain& panel) {
    whenShown<TfrmCreate>(panel, [&](TfrmCreate& dialog) {
      // startedWith finds the dialog's reply wait by its 1000 ms interval; it must be armed before
      // it is fired by hand.
      FakeTimers::Timer* reply = startedWith(1000ms);
      ASSERT_NE(reply, nullptr);
      ASSERT_TRUE(reply->armed);
      reply->fire();
      // This is checked right after fire, still inside the modal loop, so a hidden dialog means
      // the timer itself closed it.
      closed = !dialog.isVisible();
    });
    panel.OpenDialog(RemoteOpener::Create);
  });
  EXPECT_TRUE(closed);
  // Exactly one box, with the ERROR caption and the ask-again text.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
}

TEST_F(CreateWindowsOnTheLine, AMachineThatStopsReadingClosesTheDialogWithoutAChange) {
  serialtest::RecordingBoxes boxes;
  bool closed = false;
  runPanel([&](TfrmRemoteMain& panel) {
    whenShown<TfrmCreate>(panel, [&](TfrmCreate& dialog) {
      ASSERT_TRUE(linktest::waitFor([&] { return dialog.hasData(); }));
      // Reading stops before the click, so the ready check that the change sends first gets no
      // answer.
      machine.stopReading();
      dialog.checkBox(F::CutAtNullJump)->click();  // the ready check gets no answer
      // The dialog is already hidden when click returns: the failed ready check closed it before
      // any FC frame was built.
      closed = !dialog.isVisible();
      // Reading is turned back on so that the panel's later frames reach the machine.
      machine.resumeReading();
    });
    panel.OpenDialog(RemoteOpener::Create);
    // Waits up to 5000 ms for a second RJ frame, so the link settles before the panel closes and
    // the counts below are read.
    linktest::waitFor([&] { return received(QByteArray("RJ\xFF", 3)) >= 2; }, 5000);
  });
  EXPECT_TRUE(closed);
  // No FC frame went out, and the only box says the machine is busy.
  EXPECT_EQ(received("FC"), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Machine is busy"));
}

}  // namespace
