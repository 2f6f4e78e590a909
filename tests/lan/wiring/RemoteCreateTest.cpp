// The data-creation options and letter dialogs opened from the remote panel of a real machine
// window, on simulated machines over loopback TCP: what the machine holds afterwards.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/protocol/remote/RemoteFrames.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "tests/lan/wiring/RemotePanelFixture.h"
#include "tests/support/RecordingBoxes.h"

using namespace remotepaneltest;
using formtest::waitFor;

namespace {

using F = remote::CreateField;

// Opens the dialog of `opener` from the shown panel, runs the script on it and closes it if
// the script left it open. True when a dialog of that class was shown.
template <typename Dialog>
bool withDialog(TfrmRemoteMain& panel, QAction* opener, const std::function<void(Dialog&)>& script) {
  // Set only when a dialog of class Dialog is shown.
  bool ran = false;
  auto shown = formtest::whenModalShows<Dialog>(
      [&](Dialog* dialog) {
        ran = true;
        // The script can close the dialog and have it deleted, so the guard is checked before
        // rejecting.
        QPointer<Dialog> guard(dialog);
        script(*dialog);
        // A dialog left open is rejected so that the trigger below returns.
        if (guard && guard->isVisible()) guard->done(QDialog::Rejected);
      },
      10000, &panel);
  opener->trigger();
  // True only when the modal hook ran and the script saw the dialog.
  return waitFor([&] { return *shown; }) && ran;
}

}  // namespace

TEST_F(RemotePanel, TheCreateDialogSetsTheOptionsOfItsMachineOnly) {
  formtest::RecordingBoxes boxes;
  // Yes answers the confirmation asked by the defaults button, which is counted later.
  boxes.yesNoAnswer = mrYes;
  Machine& a = addMachine("127.0.0.2", 2);
  Machine& b = addMachine("127.0.0.3", 2);
  a.simulated->profile().createOptions[19] = 1;  // Trace: kept by the defaults
  // Copied to check at the end that nothing meant for a reached b.
  const Bytes bOptions = b.simulated->profile().createOptions;
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    check.fire();
    ASSERT_TRUE(shown.tbRemoteCreate->isEnabled());
    ASSERT_TRUE(withDialog<TfrmCreate>(shown, shown.tbRemoteCreate, [&](TfrmCreate& dialog) {
      ASSERT_TRUE(waitFor([&] { return dialog.hasData(); }));
      // Auto thread cut starts checked; clicking it sends the change to machine a, whose option 3
      // becomes 0.
      QCheckBox* cut = dialog.checkBox(F::AutoThreadCut);
      EXPECT_TRUE(cut->isChecked());
      cut->click();
      ASSERT_TRUE(waitFor([&] { return a.simulated->profile().createOptions[3] == 0; }));
      EXPECT_EQ(a.simulated->settingsReceived().last(), QByteArray("U<UM\x08\0FC\xFF/D\0\r\0", 14));
      // "0.6" is sent in tenths: option 17 becomes 6.
      dialog.numeric(F::SweepLength).edit->setText(QStringLiteral("0.6"));
      dialog.numeric(F::SweepLength).set->click();
      ASSERT_TRUE(waitFor([&] { return a.simulated->profile().createOptions[17] == 6; }));

      // Another machine's answer never reaches the dialog; its own machine's does.
      b.simulated->profile().convertCap = false;
      b.simulated->sendFrame(*MachineFrames::remoteReply(asBytes(remote::buildRequest(remote::Request::CreateSettings)).mid(6),
                                                         b.simulated->profile()));
      // b's reply, with convert cap off, is fully handled before a's, so the checked box can only
      // come from a.
      ASSERT_TRUE(drained(b));
      a.simulated->profile().convertCap = true;
      a.simulated->sendFrame(*MachineFrames::remoteReply(asBytes(remote::buildRequest(remote::Request::CreateSettings)).mid(6),
                                                         a.simulated->profile()));
      ASSERT_TRUE(waitFor([&] { return dialog.checkBox(F::ConvertCap)->isChecked(); }));
      // The panel's convert-cap indicator follows a's answer while the dialog is open too.
      EXPECT_FALSE(shown.imgConvertCapIndi->isHidden());

      // The defaults of type 2: template 2 with its overrides, Trace kept.
      dialog.btnCreateDefault->click();
      // 25 option bytes: option 3 is back to 1, and option 19, Trace, keeps the 1 set above.
      const Bytes expected = {1, 0, 0, 1, 1, 3, 1, 0, 1, 0, 0, 0, 13, 0, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1, 0};
      ASSERT_TRUE(waitFor([&] { return a.simulated->profile().createOptions == expected; }));
      // Only one question is asked: the defaults confirmation.
      EXPECT_EQ(boxes.questions.size(), 1u);
      EXPECT_TRUE(dialog.checkBox(F::Trace)->isChecked());
      EXPECT_TRUE(dialog.checkBox(F::AutoThreadCut)->isChecked()) << "the defaults are shown";
      dialog.btnCreateClose->click();
    }));
    // The dialog has gone: the machine's options answers go to the panel's indicators again.
    a.simulated->profile().convertCap = false;
    // With convert cap off, the indicator hides, which shows the answer reaches the panel once the
    // dialog is gone.
    a.simulated->sendFrame(*MachineFrames::remoteReply(asBytes(remote::buildRequest(remote::Request::CreateSettings)).mid(6),
                                                       a.simulated->profile()));
    ASSERT_TRUE(waitFor([&] { return shown.imgConvertCapIndi->isHidden(); }));
  }));
  ASSERT_TRUE(drained(b));
  // b's options are what they were before a's dialog ran.
  EXPECT_EQ(b.simulated->profile().createOptions, bOptions);
}

TEST_F(RemotePanel, TheLetterDialogSendsItsOrderAndAsksForThePatternOnClose) {
  Machine& a = addMachine("127.0.0.2", 1);
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    check.fire();
    ASSERT_TRUE(shown.Letter1->isEnabled());
    ASSERT_TRUE(withDialog<TfrmMojinui>(shown, shown.Letter1, [&](TfrmMojinui& dialog) {
      // "AB#C" is followed by "ABC"; the order sent carries "ABC".
      dialog.edInputLetter->setText(QStringLiteral("AB#C"));
      dialog.edInputLetter->setText(QStringLiteral("ABC"));
      dialog.fontItems->button(1)->click();
      dialog.sizeItems->button(2)->click();
      dialog.btnLetterOk->click();
      // OK sends one letter order and leaves the dialog open.
      ASSERT_TRUE(waitFor([&] { return a.simulated->letterOrders().size() == 1; }));
      EXPECT_EQ(a.simulated->letterOrders()[0], (LetterOrder{"ABC", 1, 3, 180}));
      // A limit width of 500 gives the second order an area of 290.
      dialog.edLimitWidth->setText(QStringLiteral("500"));
      dialog.btnLetterOk->click();
      ASSERT_TRUE(waitFor([&] { return a.simulated->letterOrders().size() == 2; }));
      EXPECT_EQ(a.simulated->letterOrders()[1].area, 290);
      // No pattern info request is made until the dialog closes; one follows the close.
      EXPECT_EQ(a.simulated->patternInfoRequests(), 0);
      dialog.btnLetterClose->click();
    }));
    ASSERT_TRUE(waitFor([&] { return a.simulated->patternInfoRequests() == 1; }));
  }));
  ASSERT_TRUE(drained(a));
  // Still one after the link has drained: closing asks only once.
  EXPECT_EQ(a.simulated->patternInfoRequests(), 1);
}

TEST_F(RemotePanel, TheMachineDroppingClosesTheOpenDialog) {
  formtest::RecordingBoxes boxes;
  Machine& a = addMachine("127.0.0.2", 3);
  bool closed = false;
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(waitFor([&] { return shown.spdRemoteClose->isEnabled(); }));
    check.fire();
    // When the machine drops, the panel and the dialog may be deleted or only hidden; the guards
    // cover both cases.
    QPointer<TfrmRemoteMain> panel(&shown);
    ASSERT_TRUE(withDialog<TfrmCreate>(shown, shown.tbRemoteCreate, [&](TfrmCreate& dialog) {
      ASSERT_TRUE(waitFor([&] { return dialog.hasData(); }));
      QPointer<TfrmCreate> guard(&dialog);
      // Disconnecting machine a must close the dialog and then its panel.
      a.simulated->disconnectFromServer();
      closed = waitFor([&] { return !guard || !guard->isVisible(); });
    }));
    EXPECT_TRUE(waitFor([&] { return !panel || !panel->isVisible(); }));
  }));
  EXPECT_TRUE(closed);
}
