// zorvolink's needle and frame-out dialogs through the main window's link to the simulated
// machine on a socat pair: the machine's values shown, the setting frames it receives (and
// keeps), a machine that does not answer, and a machine that is not ready at Set.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/services/MachineSession.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/NeedlePanels.h"
#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"
#include "serial/app/RemotePanelHost.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using namespace std::chrono_literals;
using Timer = linktest::FakeTimers::Timer;

// A setting frame as the machine receives it (from its first 'U'): 'U' '<' 'U' 'M', the
// length, then the payload and 0x0D 0x00; `slotCount` two-byte slots after `head`.
QByteArray settingFrame(std::initializer_list<std::uint8_t> head, const Bytes& entries, std::size_t slotCount) {
  // The frame starts with the head bytes, and the entries follow them directly.
  Bytes frame(head);
  frame.insert(frame.end(), entries.begin(), entries.end());
  // resize pads the slots with zeros and would also cut off any entries beyond slotCount pairs.
  // With a 10-byte head and 250 slots the frame is 510 bytes here, and 512 after the 0x0D 0x00
  // tail.
  frame.resize(head.size() + 2 * slotCount, 0x00);
  frame.insert(frame.end(), {0x0D, 0x00});
  // Copied into a QByteArray so it can be compared with the frames the machine recorded.
  return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
}

class NeedleDialogsOnTheLine : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    // With no connection given, the form builds its own through makeMachineConnection, and so
    // opens the real serial end.
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    // COM2 is mapped to the pc end of the socat pair, and PortNumber 2 selects it.
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    // BorerType 1 turns the borer option on; the needle test expects cbBorerSet to be enabled.
    store(QStringLiteral("BORER/BorerType"), QStringLiteral("1"));
    // The pair has to be running before either end is opened.
    ASSERT_TRUE(pair.start());
    // open returns an error only on failure, so an empty optional means the machine end is open at
    // 38400.
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
    // DSN is the state reply that lets the ready checks pass; the busy test switches to DSM to
    // make them refuse.
    machine.setStateReply("DSN", 0);
    form = makeForm();
    // Runs the port-watch step once, directly, so the port is open without waiting for its timer.
    form->tmComWatchTimer();
    ASSERT_TRUE(form->IsPortOpen());
    form->SetRemoteMode(true);
  }
  // Clears the parts openOnPanel installed, so that no lambda holding this fixture outlives it.
  void TearDown() override { setRemotePanelParts({}); }

  // Runs the panel (its timers fake) and opens `opener`'s dialog in it; `body` runs in the
  // dialog's modal loop with the dialog's timer, and the dialog is closed after it.
  template <class Dialog>
  void openOnPanel(RemoteOpener opener, std::function<void(Dialog&, Timer&)> body) {
    RemotePanelParts parts;
    // Fake timers let each test check a wait's interval and fire it by hand.
    parts.timers = timers.factory();
    parts.run = [&](TfrmRemoteMain& panel) {
      bool ran = false;
      // The opener's ready check runs the event loop before the dialog is made: the driver
      // looks again until the dialog shows.
      std::function<void()> drive = [&] {
        Dialog* dialog = panel.findChild<Dialog*>();
        // If the dialog is not shown yet, the driver queues itself again and returns, looping
        // until the dialog is visible.
        if (!dialog || !dialog->isVisible()) return QTimer::singleShot(0, &panel, drive);
        ran = true;
        // The newest fake timer made is taken as the dialog's timer, since the dialog is made
        // last.
        body(*dialog, *timers.made.back());
        // If body left the dialog open, reject ends the modal loop so OpenDialog can return.
        if (dialog->isVisible()) dialog->reject();
      };
      // The driver is queued first because OpenDialog blocks in the dialog's modal loop.
      QTimer::singleShot(0, &panel, drive);
      panel.OpenDialog(opener);
      EXPECT_TRUE(ran) << "the dialog opened";
      // The panel is closed once the dialog is gone, so that RunRemotePanel returns.
      panel.close();
    };
    setRemotePanelParts(std::move(parts));
    // RunRemotePanel builds the panel from the parts installed just above.
    RunRemotePanel(*form);
  }
  // The frames the machine received with these letters (bytes 6-8 from the first 'U').
  QList<QByteArray> received(const QByteArray& letters) const {
    QList<QByteArray> frames;
    for (const QByteArray& frame : machine.received())
      if (frame.mid(6, letters.size()) == letters) frames.append(frame);
    return frames;
  }

  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  std::unique_ptr<TMainForm> form;
  linktest::FakeTimers timers;
};

void press(TfrmNdl& dialog, int needle) {
  // Needles are numbered from 1 and panels from 0, so needle 3 is panels[2].
  QFrame* panel = dialog.pnlThreads->panels[static_cast<std::size_t>(needle - 1)];
  QTest::mousePress(panel, Qt::LeftButton);
  QTest::mouseRelease(panel, Qt::LeftButton);
}

TEST_F(NeedleDialogsOnTheLine, NeedlesAreReadChangedAndSet) {
  // Four bytes make two two-byte entries, and so the two rows checked below.
  machine.profile().colourChanges = {0x05, 0x00, 0x86, 0x06};
  openOnPanel<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer& timer) {
    EXPECT_EQ(timer.interval, 1000ms);
    ASSERT_TRUE(linktest::waitFor([&] { return dialog.ReplyReceived(); }));
    ASSERT_EQ(dialog.blockModel->rowCount(), 2);
    EXPECT_EQ(dialog.blockModel->Row(1)->entry, (ColorChangeEntry{0x86, 0x06}));
    EXPECT_TRUE(dialog.cbBorerSet->isEnabled()) << "BORER BorerType 1";
    // A row has to be chosen before the needle panel and the stop box change anything.
    dialog.lbColorChange->setCurrentIndex(dialog.blockModel->index(0));
    press(dialog, 3);
    dialog.cbStopSet->click();
    dialog.btnRemoteNeedleOk->click();
    ASSERT_TRUE(linktest::waitFor([&] { return !received(QByteArray("PN\xFF", 3)).isEmpty(); }));
    // The head carries a count of 2, then the two entries and zero pairs up to 250 slots, for 512
    // bytes from the first 'U'. The chosen row has become 0x83 0x00.
    EXPECT_EQ(received(QByteArray("PN\xFF", 3)).front(),
              settingFrame({'U', '<', 'U', 'M', 0xFA, 0x01, 'P', 'N', 0xFF, 2}, {0x83, 0x00, 0x86, 0x06}, 250));
    // The machine stores what it received, so its profile now holds the sent entries.
    EXPECT_EQ(machine.profile().colourChanges, (Bytes{0x83, 0x00, 0x86, 0x06})) << "the machine keeps it";
    // After Set the same timer is rearmed as the 1300 ms send wait, and firing it enables OK
    // again.
    EXPECT_EQ(timer.interval, 1300ms);
    timer.fire();
    EXPECT_TRUE(dialog.btnRemoteNeedleOk->isEnabled());
  });
  // Only one RND request went out: Set did not ask again.
  EXPECT_EQ(received("RND").size(), 1);
}

TEST_F(NeedleDialogsOnTheLine, FrameOutIsReadMarkedAndSet) {
  // The third entry is 00 00, and the copy at Set stops before it.
  machine.profile().colourChanges = {0x02, 0x06, 0x40, 0x00, 0x00, 0x00, 0x05, 0x00};
  machine.profile().frameOutX = 0;
  // The dialog shows Y divided by ten: 1000 becomes "100".
  machine.profile().frameOutY = 1000;
  openOnPanel<TfrmoutForm>(RemoteOpener::Frameout, [&](TfrmoutForm& dialog, Timer& timer) {
    EXPECT_EQ(timer.interval, 3000ms);
    ASSERT_TRUE(linktest::waitFor([&] { return dialog.ReplyReceived(); }));
    EXPECT_TRUE(dialog.distances->rbFront->isChecked());
    EXPECT_EQ(dialog.distances->edFrmoutY->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.blockModel->rowCount(), 4);
    dialog.lbFrmout->setCurrentIndex(dialog.blockModel->index(0));
    dialog.cbFrmout->click();
    // The left preset sets X to 1000, which the machine keeps (checked below).
    dialog.distances->rbLeftClick();
    dialog.btnFrmoutOk->click();
    ASSERT_TRUE(linktest::waitFor([&] { return !received(QByteArray("PF\xFF", 3)).isEmpty(); }));
    // Copied up to the entry without needle byte; byte 22 counts the one with a needle number.
    EXPECT_EQ(received(QByteArray("PF\xFF", 3)).front(),
              settingFrame({'U', '<', 'U', 'M', 0x01, 0x02, 'P', 'F', 0xFF, '/', 0xE8, 0x03, '/', 0xE8, 0x03, '/', 1},
                           {0x02, 0x07, 0x40, 0x00}, 250));
    EXPECT_EQ(machine.profile().frameOutX, 1000);
    // For the frame-out dialog the send wait is 1000 ms, not the needle dialog's 1300 ms.
    EXPECT_EQ(timer.interval, 1000ms);
    timer.fire();
    EXPECT_TRUE(dialog.btnFrmoutCancel->isEnabled());
  });
}

TEST_F(NeedleDialogsOnTheLine, NoReplyClosesWhenTheTimerFires) {
  serialtest::RecordingBoxes boxes;
  // The machine ignores both the RND and the RFO requests, so each dialog waits until its timer
  // fires.
  machine.setNeedleRequestsAnswered(false);
  openOnPanel<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer& timer) {
    // The request has to have reached the machine before the wait is ended by hand.
    ASSERT_TRUE(linktest::waitFor([&] { return received("RND").size() == 1; }));
    timer.fire();
    EXPECT_FALSE(dialog.isVisible());
  });
  openOnPanel<TfrmoutForm>(RemoteOpener::Frameout, [&](TfrmoutForm& dialog, Timer& timer) {
    ASSERT_TRUE(linktest::waitFor([&] { return received("RFO").size() == 1; }));
    timer.fire();
    EXPECT_FALSE(dialog.isVisible());
  });
  ASSERT_EQ(boxes.boxes.size(), 2u);
  for (const auto& box : boxes.boxes) {
    EXPECT_EQ(box.caption, QStringLiteral("ERROR"));
    EXPECT_EQ(box.text, QStringLiteral("It could not get data.Please try again."));
  }
}

TEST_F(NeedleDialogsOnTheLine, ABusyMachineAtSetClosesWithoutSending) {
  serialtest::RecordingBoxes boxes;
  openOnPanel<TfrmNdl>(RemoteOpener::Needle, [&](TfrmNdl& dialog, Timer&) {
    ASSERT_TRUE(linktest::waitFor([&] { return dialog.ReplyReceived(); }));
    // From here the ready check at Set is refused, so the dialog closes without building a frame.
    machine.setStateReply("DSM", 0);
    dialog.btnRemoteNeedleOk->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  // DSN again, so the frame-out opener's own ready check passes.
  machine.setStateReply("DSN", 0);
  openOnPanel<TfrmoutForm>(RemoteOpener::Frameout, [&](TfrmoutForm& dialog, Timer&) {
    ASSERT_TRUE(linktest::waitFor([&] { return dialog.ReplyReceived(); }));
    machine.setStateReply("DSM", 0);
    dialog.btnFrmoutOk->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_TRUE(received(QByteArray("PN\xFF", 3)).isEmpty());
  EXPECT_TRUE(received(QByteArray("PF\xFF", 3)).isEmpty());
  ASSERT_EQ(boxes.boxes.size(), 2u);
  // Two boxes in all, one per dialog; the first says the machine is busy.
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Machine is busy"));
}

}  // namespace
