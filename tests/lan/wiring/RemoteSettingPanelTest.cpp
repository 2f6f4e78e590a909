// The offset, adjust, auto-origin and repeat dialogs opened from the remote panel of a real
// machine window, on simulated machines over loopback TCP: what each asks, shows and sets, as
// the simulated machine keeps it.
#include <QRadioButton>

#include "common/widgets/params/AdjustControls.h"
#include "common/widgets/params/RepeatControls.h"
#include "common/widgets/remote/TRemoteRepeatForm.h"
#include "common/widgets/remote/TfrmRemoteOrg.h"
#include "common/widgets/remote/ToffsetForm.h"
#include "common/widgets/remote/TremoteAdjustForm.h"
#include "lan/remote/RemoteSettingOpeners.h"
#include "tests/lan/wiring/RemotePanelFixture.h"

using namespace remotepaneltest;
using formtest::waitFor;

namespace {

class RemoteSettingPanel : public RemotePanel {
 protected:
  // Installs test parts for the remote-setting openers. Each timer they make is a FakeTimers timer
  // on noReply's state, so no reply timeout runs on its own. Each dialog they open is recorded in
  // opened.
  void SetUp() override {
    RemotePanel::SetUp();
    setRemoteSettingTestParts({[this] { return std::make_unique<FakeTimers::Timer>(noReply.state); },
                               [this](QDialog& dialog) { opened = &dialog; }});
  }
  // The parts are cleared before the base teardown because both lambdas capture this. An opener
  // used after the fixture is gone would otherwise call into a destroyed object.
  void TearDown() override {
    setRemoteSettingTestParts({});
    RemotePanel::TearDown();
  }

  // The dialog the opener brings up once the machine has passed the busy check.
  template <typename Dialog>
  Dialog* openFrom(QAction* opener) {
    // Cleared first so that a dialog left over from an earlier open cannot satisfy the wait below.
    opened = nullptr;
    opener->trigger();
    if (!waitFor([&] { return !opened.isNull(); })) return nullptr;
    // qobject_cast gives null when the opened dialog is of another type, so the caller's
    // ASSERT_TRUE fails instead of using the wrong dialog.
    return qobject_cast<Dialog*>(opened.data());
  }

  // The panel is up, its check done.
  static bool ready(TfrmRemoteMain& shown, FakeTimers& check) {
    // Returns false if the close button never becomes enabled within waitFor's limit. Only after
    // that is the check timer fired, and then the Offset action must be enabled.
    if (!waitFor([&] { return shown.spdRemoteClose->isEnabled(); })) return false;
    check.fire();
    return shown.Offset1->isEnabled();
  }

  static QByteArray lastSetting(const Machine& m) {
    // Gives an empty QByteArray when nothing was received, so a comparison with an expected frame
    // fails instead of calling last() on an empty list.
    return m.simulated->settingsReceived().isEmpty() ? QByteArray() : m.simulated->settingsReceived().last();
  }

  FakeTimers noReply;
  // QPointer turns null when the dialog is destroyed, which the tests use to see that a Cancel or
  // Return click closed it.
  QPointer<QDialog> opened;
};

// Spaces are removed before fromHex so that the expected frames can be written in readable byte
// groups.
QByteArray hexBytes(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

}  // namespace

TEST_F(RemoteSettingPanel, EachDialogReadsAndSetsTheMachineOfItsPanel) {
  // Machine b gets no panel. It is checked at the end to show that settings reach only the machine
  // whose panel opened the dialogs.
  Machine& a = addMachine("127.0.0.2", 1);
  Machine& b = addMachine("127.0.0.3", 1);
  MachineProfile& machine = a.simulated->profile();
  // The profile values are stored before the panel opens, so each dialog shows them once its reply
  // arrives.
  machine.offsetX = 100;
  machine.offsetY = -5;
  machine.adjust = {120, 0, 80, 0, 0xD3, 0xFF, 0xFB, 6};
  machine.autoOrigin = true;
  machine.repeat = {3, 2, 120, 0, 0xCE, 0xFF, 1};
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(ready(shown, check));

    auto* offset = openFrom<ToffsetForm>(shown.Offset1);
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->windowTitle(), QStringLiteral("OFFSET"));
    // OK is waited for before the fields are read, because the test takes its enabling as the sign
    // that the machine's answer is in.
    ASSERT_TRUE(waitFor([&] { return offset->btnOffsetOk->isEnabled(); }));
    // The stored offsets are shown in tenths: 100 appears as 10 and -5 as -0.5. The 12.34 typed
    // next is stored as 123, which the following wait checks.
    EXPECT_EQ(offset->edOfsX->text(), QStringLiteral("10"));
    EXPECT_EQ(offset->edOfsY->text(), QStringLiteral("-0.5"));
    offset->edOfsX->setText(QStringLiteral("12.34"));
    offset->btnOffsetOk->click();
    ASSERT_TRUE(waitFor([&] { return machine.offsetX == 123; }));
    EXPECT_EQ(lastSetting(a), hexBytes("55 3C 55 4D 0B 00 50 4F 46 2F 7B 00 2F FB FF 0D 00"));
    EXPECT_TRUE(offset->isVisible()) << "the dialog stays for further changes";
    offset->btnOffsetCancel->click();
    ASSERT_TRUE(waitFor([&] { return opened.isNull(); }));

    auto* adjust = openFrom<TremoteAdjustForm>(shown.Adjust1);
    ASSERT_TRUE(adjust);
    // As with the offset dialog, the Set button's enabling is awaited before the width field is
    // read. After Set, the test waits for the seventh stored adjust byte to become 10 and then
    // compares the whole frame.
    ASSERT_TRUE(waitFor([&] { return adjust->btnRemoteAdjustSet->isEnabled(); }));
    EXPECT_EQ(adjust->Controls().edWidth->text(), QStringLiteral("-0.5"));
    adjust->Controls().edWidth->setText(QStringLiteral("1.5"));
    adjust->btnRemoteAdjustSet->click();
    ASSERT_TRUE(waitFor([&] { return machine.adjust[6] == 10; }));
    EXPECT_EQ(lastSetting(a), hexBytes("55 3C 55 4D 0D 00 50 41 41 78 00 50 00 D3 FF 0A 06 0D 00"));
    adjust->btnRemoteAdjustRet->click();
    ASSERT_TRUE(waitFor([&] { return opened.isNull(); }));

    auto* origin = openFrom<TfrmRemoteOrg>(shown.Origin1);
    ASSERT_TRUE(origin);
    ASSERT_TRUE(waitFor([&] { return origin->btnRemoteOrgReturn->isEnabled(); }));
    // rbOn is checked because autoOrigin was set true. Choosing Off and pressing Return stores
    // false.
    EXPECT_TRUE(origin->rbOn->isChecked());
    origin->rbOff->click();
    origin->btnRemoteOrgReturn->click();
    ASSERT_TRUE(waitFor([&] { return !machine.autoOrigin; }));
    EXPECT_EQ(lastSetting(a), hexBytes("55 3C 55 4D 07 00 50 4F FF 2F 72 0D 00"));
    origin->btnRemoteOrgCancel->click();
    ASSERT_TRUE(waitFor([&] { return opened.isNull(); }));

    auto* repeat = openFrom<TRemoteRepeatForm>(shown.Repeat1);
    ASSERT_TRUE(repeat);
    ASSERT_TRUE(waitFor([&] { return repeat->btnRemoteRepeatSet->isEnabled(); }));
    EXPECT_TRUE(repeat->Controls().rbPriorityY->isChecked());
    // Button1 is clicked between the field edits and Set. After Set, the test waits for the first
    // stored repeat value to be 30 before comparing the frame.
    repeat->Controls().edPieceX->setText(QStringLiteral("45"));
    repeat->Controls().edSpaceY->setText(QStringLiteral("1234"));
    repeat->Controls().Button1->click();
    repeat->btnRemoteRepeatSet->click();
    ASSERT_TRUE(waitFor([&] { return machine.repeat[0] == 30; }));
    EXPECT_EQ(lastSetting(a), hexBytes("55 3C 55 4D 0C 00 50 4B 41 1E 02 78 00 0F 27 78 0D 00"));
    EXPECT_EQ(machine.repeat, (Bytes{30, 2, 120, 0, 0x0F, 0x27, 0})) << "the machine keeps X first as 0";
  }));
  // drained(b) is asserted first, so the emptiness check runs only once that holds.
  ASSERT_TRUE(drained(b));
  EXPECT_TRUE(b.simulated->settingsReceived().isEmpty()) << "only the panel's machine is set";
}

TEST_F(RemoteSettingPanel, AnotherMachinesReplyNeverReachesTheDialogAndClosingThePanelClosesIt) {
  Machine& a = addMachine("127.0.0.2", 4);
  Machine& b = addMachine("127.0.0.3", 4);
  // With a not answering, the offset dialog stays waiting, so any data it got could only have come
  // from b.
  a.simulated->setAnswerRemoteRequests(false);
  QPointer<QDialog> dialog;
  ASSERT_TRUE(withPanel(a, [&](TfrmRemoteMain& shown) {
    ASSERT_TRUE(ready(shown, check));
    auto* offset = openFrom<ToffsetForm>(shown.Offset1);
    ASSERT_TRUE(offset);
    dialog = offset;
    // b sends a reply to an OffsetSettings request built here from the same request enum, so the
    // reply has the form an offset dialog waits for.
    const Bytes request = remote::buildRequest(remote::Request::OffsetSettings);
    b.simulated->sendFrame(*MachineFrames::remoteReply(asBytes(request).mid(6), b.simulated->profile()));
    // The state change serves as a marker: once b's link shows state 4, the frames b sent before
    // it have been handled, so the checks below are not made too early.
    b.simulated->sendNamed(QStringLiteral("state:DSM"));
    ASSERT_TRUE(waitFor([&] { return b.link->machineState() == 4; }));
    EXPECT_FALSE(offset->dataReceived());
    EXPECT_FALSE(offset->btnOffsetOk->isEnabled());
    // Closing the panel must also close the dialog. The pointer is kept outside the lambda so the
    // check after withPanel sees either a destroyed or a hidden dialog.
    shown.spdRemoteClose->click();
  }));
  EXPECT_TRUE(waitFor([&] { return dialog.isNull() || !dialog->isVisible(); }));
}
