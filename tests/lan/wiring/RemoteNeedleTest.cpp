// The needle and frame-out dialogs opened from the remote panel of a real machine window, on
// links to simulated machines over loopback TCP; the dialogs' timers are in the test's hand.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <deque>

#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/DataFolder.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/NeedlePanels.h"
#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/remote/TfrmRemoteMain.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/RemoteNeedleParts.h"
#include "lan/wiring/RemotePanelParts.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/support/FormTestSupport.h"

namespace {

using formtest::waitFor;

// The frames the simulated machine kept of the given setting ("PN" or "PF"), from the first 'U'.
QList<QByteArray> settingsOf(const SimulatedMachine& machine, const char* letters) {
  QList<QByteArray> frames;
  for (const QByteArray& frame : machine.settingsReceived())
    if (frame.mid(6, 2) == letters) frames.append(frame);
  return frames;
}

class RemoteNeedleDialogs : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 0;
    installRemotePanel();
    // The panel's start-up check gets a fake timer that shares `check.state`, and each panel that
    // opens is recorded in `panel`.
    setRemotePanelTestParts({[this] { return std::make_unique<FakeTimers::Timer>(check.state); },
                             [this](TfrmRemoteMain& opened) { panel = &opened; }});
    // Each needle or frame-out dialog gets its own fake timer on `dialogTimer.state`, and is
    // recorded in `dialog` so that `withDialog` can find it.
    setRemoteNeedleTestParts({[this] { return std::make_unique<FakeTimers::Timer>(dialogTimer.state); },
                              [this](QDialog& opened) { dialog = &opened; }});
  }

  void TearDown() override {
    // The installed parts capture `this`, so they are cleared before the fixture goes, and later
    // tests start without them.
    setRemoteNeedleTestParts({});
    setRemotePanelTestParts({});
    // The windows are built on links from `connect()`, so they are destroyed before the base
    // fixture's teardown.
    for (auto& window : windows_) window.reset();
    Loopback::TearDown();
  }

  // A simulated machine with its window, which has seen its status.
  SimulatedMachine& addMachine(const char* address, MachineLink** link = nullptr) {
    SimulatedMachine& simulated = machine();
    // The machine answers state requests with "DSN", which lets openers go through; "DSM" would
    // refuse them.
    simulated.setStateReply("DSN", 0);
    MachineLink* connected = connect(simulated, address);
    EXPECT_TRUE(connected);
    if (link) *link = connected;
    windows_.push_back(std::make_unique<TMDIChild>(connected));
    TMDIChild* window = windows_.back().get();
    window->show();
    simulated.sendNamed(QStringLiteral("status"));
    // A non-zero type code shows that the window has handled the status, so the panel opens on a
    // known machine.
    EXPECT_TRUE(waitFor([window] { return window->machineTypeCode() != 0; }));
    return simulated;
  }

  // Opens the panel of the last machine window, triggers `opener` once the panel's start-up
  // check has run, and runs the script on the dialog it opens. True when the dialog opened.
  bool withDialog(QAction* TfrmRemoteMain::*opener, const std::function<void(QDialog&)>& script) {
    bool opened = false;
    dialog = nullptr;
    // The script runs while the panel is modal, inside the click below. The guard turns null if
    // the panel deletes itself meanwhile.
    auto shown = formtest::whenModalShows<TfrmRemoteMain>([&](TfrmRemoteMain* shownPanel) {
      QPointer<TfrmRemoteMain> guard(shownPanel);
      // The Close button turns enabled once the panel has its status. Only then does firing the
      // check enable the openers.
      if (waitFor([&] { return guard && guard->spdRemoteClose->isEnabled(); })) {
        check.fire();
        (guard->*opener)->trigger();
        if (waitFor([&] { return dialog && dialog->isVisible(); })) {
          opened = true;
          script(*dialog);
        }
      }
      // The panel is closed if it is still shown, which ends the modal loop that
      // `sbRemote->click()` entered.
      if (guard && guard->isVisible()) guard->done(QDialog::Rejected);
    });
    // The last window added is used, so tests add the panel's machine last.
    windows_.back()->sbRemote->click();
    return *shown && opened;
  }

  FakeTimers check;
  FakeTimers dialogTimer;
  TfrmRemoteMain* panel = nullptr;
  // A `QPointer`, so a dialog that is deleted reads as null instead of dangling.
  QPointer<QDialog> dialog;
  std::deque<std::unique_ptr<TMDIChild>> windows_;
};

}  // namespace

TEST_F(RemoteNeedleDialogs, ANeedleChangeReachesTheMachineAsTheWholeFrame) {
  // Added first, so that `a` owns the last window and gets the panel.
  SimulatedMachine& other = addMachine("127.0.0.3");
  SimulatedMachine& a = addMachine("127.0.0.2");
  // Block 1 needle 1; block 2 needle 2 with a stop and sp1; block 3 needle 3, borer, frame out.
  a.profile().colourChanges = {0x01, 0x00, 0x82, 0x08, 0x43, 0x01};
  QPointer<QDialog> kept;
  ASSERT_TRUE(withDialog(&TfrmRemoteMain::Needle1, [&](QDialog& shown) {
    auto* needle = qobject_cast<TfrmNdl*>(&shown);
    ASSERT_TRUE(needle);
    kept = needle;
    EXPECT_EQ(needle->windowTitle(), QStringLiteral("Needle"));
    // Opening the dialog starts exactly one timer, the no-reply wait.
    EXPECT_EQ(dialogTimer.state->starts, std::vector<int>{TfrmNdl::NoReplyMilliseconds});
    ASSERT_TRUE(waitFor([&] { return needle->ReplyReceived(); }));
    EXPECT_EQ(needle->blockModel->rowCount(), 3);
    EXPECT_TRUE(needle->btnRemoteNeedleOk->isEnabled());
    EXPECT_EQ(needle->pnlThreads->ShownCount(), TfrmNdl::NeedlePanelsFor(panel->needleCount()));

    // Another machine's reply never reaches this dialog.
    other.sendFrame(buildMachineFrame('M', "PN\xFF", Bytes{1, 0x05, 0x00}));
    // Lets the other machine's frame be delivered. The frame checks below show that it changed
    // nothing here.
    QCoreApplication::processEvents();

    // Change the needle of block 2 to 3, then Set.
    needle->lbColorChange->setCurrentIndex(needle->blockModel->index(1));
    EXPECT_TRUE(needle->cbStopSet->isChecked());
    QTest::mousePress(needle->pnlThreads->panels[2], Qt::LeftButton);
    QTest::mouseRelease(needle->pnlThreads->panels[2], Qt::LeftButton);
    // Choosing needle 3, the third thread panel, clears the stop on its own.
    EXPECT_FALSE(needle->cbStopSet->isChecked());
    needle->btnRemoteNeedleOk->click();
    ASSERT_TRUE(waitFor([&] { return !settingsOf(a, "PN").isEmpty(); }));
    // Set restarts the dialog timer with the after-set wait.
    EXPECT_EQ(dialogTimer.state->starts.back(), TfrmNdl::AfterSetMilliseconds);
  }));
  // 518 bytes: six zeros, 'U' '<' 'U' 'M', length 506, "PN" 0xFF, count 3, the three entries
  // (block 2 now needle 3, no stop, normal speed), zero pairs to 250, 0x0D 0x00.
  QByteArray expected(6, '\0');
  // The length FA01 is little-endian 506, the kept frame's 512 bytes minus its first six. The
  // three entries follow the count.
  expected += QByteArray::fromHex("553C554DFA01504EFF03" "0100" "0300" "4301");
  // 250 pairs make 500 bytes, and the three entries already fill 6 of them.
  expected.append(500 - 6, '\0');
  expected += QByteArray::fromHex("0D00");
  ASSERT_EQ(expected.size(), 518);
  const QList<QByteArray> sent = settingsOf(a, "PN");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.first(), expected.mid(6)) << "the machine holds the frame after the six zeros";
  // The machine's copy of block 2 goes from 0x82 0x08 to 0x03 0x00, and the other blocks stay as
  // they were.
  EXPECT_EQ(a.profile().colourChanges, (Bytes{0x01, 0x00, 0x03, 0x00, 0x43, 0x01}));
  EXPECT_TRUE(settingsOf(other, "PN").isEmpty());
  // `kept` is null if the dialog was deleted, and hidden if it only closed with the panel.
  EXPECT_TRUE(!kept || !kept->isVisible()) << "the dialog closes with the panel";
}

TEST_F(RemoteNeedleDialogs, FrameOutKeepsEveryColourChangeItWasGiven) {
  SimulatedMachine& a = addMachine("127.0.0.2");
  Bytes entries;
  // 200 pairs with needles cycling 1 to 15 and flag bytes of zero, more than one screen of rows.
  for (int i = 0; i < 200; ++i) entries.insert(entries.end(), {static_cast<std::uint8_t>(i % 15 + 1), 0x00});
  a.profile().colourChanges = entries;
  // The dialog shows a tenth of these values: -1000 shows as "-100".
  a.profile().frameOutX = -1000;
  a.profile().frameOutY = 1000;
  ASSERT_TRUE(withDialog(&TfrmRemoteMain::Frameout1, [&](QDialog& shown) {
    auto* frameOut = qobject_cast<TfrmoutForm*>(&shown);
    ASSERT_TRUE(frameOut);
    EXPECT_EQ(frameOut->windowTitle(), QStringLiteral("FRMOUT"));
    ASSERT_TRUE(waitFor([&] { return frameOut->ReplyReceived(); }));
    EXPECT_EQ(frameOut->distances->edFrmoutX->text(), QStringLiteral("-100"));
    EXPECT_EQ(frameOut->distances->edFrmoutY->text(), QStringLiteral("100"));
    EXPECT_FALSE(frameOut->distances->rbRight->isChecked());
    EXPECT_EQ(frameOut->blockModel->rowCount(), 200);
    // Mark colour change 150.
    frameOut->lbFrmout->setCurrentIndex(frameOut->blockModel->index(149));
    EXPECT_FALSE(frameOut->cbFrmout->isChecked());
    frameOut->cbFrmout->click();
    frameOut->btnFrmoutOk->click();
    ASSERT_TRUE(waitFor([&] { return !settingsOf(a, "PF").isEmpty(); }));
    // Both buttons stay disabled after Set until the dialog timer fires. Firing it below enables
    // them again.
    EXPECT_FALSE(frameOut->btnFrmoutOk->isEnabled());
    EXPECT_FALSE(frameOut->btnFrmoutCancel->isEnabled());
    EXPECT_EQ(dialogTimer.state->starts.back(), TfrmoutForm::AfterSetMilliseconds);
    dialogTimer.fire();
    EXPECT_TRUE(frameOut->btnFrmoutOk->isEnabled());
    EXPECT_TRUE(frameOut->btnFrmoutCancel->isEnabled());
  }));
  Bytes marked = entries;
  // The flag byte of pair 150 sits at offset 2 × 149 + 1 = 299.
  marked[2 * 149 + 1] = 0x01;
  // Length 0102 is little-endian 513, that is 519 minus 6. 18FC and E803 are -1000 and 1000 as
  // little-endian 16-bit values.
  QByteArray expected = QByteArray::fromHex("553C554D01025046FF2F18FC2FE8032F");
  expected.append(char(200));
  expected.append(reinterpret_cast<const char*>(marked.data()), static_cast<qsizetype>(marked.size()));
  // 400 entry bytes, padded to the 500 that the frame holds.
  expected.append(500 - 400, '\0');
  expected += QByteArray::fromHex("0D00");
  const QList<QByteArray> sent = settingsOf(a, "PF");
  ASSERT_EQ(sent.size(), 1);
  // 16 header bytes, 1 count, 400 entries, 100 padding and 2 ending bytes make 519.
  EXPECT_EQ(sent.first().size(), 525 - 6);
  EXPECT_EQ(sent.first(), expected) << "colour changes 126 to 200 go back too";
  EXPECT_EQ(a.profile().colourChanges, marked);
}
