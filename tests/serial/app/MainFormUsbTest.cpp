// The main window with the USB link its own settings name, over a device folder of FIFOs with
// the simulated machine at the other end: the indicator, its tick and the 3 s watch (their
// handlers called as the timers would), unplug and replug, and the messages.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include <filesystem>

#include "common/protocol/Frames.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "serial/link/UsbLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/link/UsbFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/UsbMachine.h"

namespace {

using linktest::waitFor;
using usbtest::qpath;

// The exact text of the not-ready message. notReadyBoxes compares each recorded box against it, so
// a change to the window's wording has to be made here as well.
const QString NotReady = QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable.");

// Each test selects the USB link in the settings (METHODCOMM/CommMethod 1) and points
// USBDEVICE/DeviceRoot at a temporary folder where the simulated machine plugs in. Message boxes
// are recorded instead of shown.
class MainFormUsbTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    // No ready connection is handed to the form, so makeForm leaves it to makeMachineConnection,
    // and the settings stored below decide what that connection is.
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
    store(QStringLiteral("USBDEVICE/DeviceRoot"), qpath(root.path()));
  }
  // device.plug returns an optional that is empty when plugging in under root/machine1 succeeded,
  // so true here means success.
  bool plug() { return !device.plug(qpath(root / "machine1")).has_value(); }
  // A dynamic_cast to a reference throws std::bad_cast when the form's connection is not a
  // UsbLink, so a test fails at once if the settings chose another link.
  static UsbLink& usb(TMainForm& form) { return dynamic_cast<UsbLink&>(form.connection()); }
  // Counts only boxes with exactly the NotReady text. The tests use it to check that the message
  // appears once, not on every tick or refused command.
  int notReadyBoxes() const {
    int count = 0;
    for (const auto& box : boxes.boxes) count += box.text == NotReady ? 1 : 0;
    return count;
  }

  TempFolder root;
  UsbMachine device;
  serialtest::RecordingBoxes boxes;
};

TEST_F(MainFormUsbTest, NoDeviceAtStartThenTheMachineComesAtTheNextWatchTick) {
  auto form = makeForm();
  UsbLink& link = usb(*form);
  // Told once, watched; no serial timers, no indicator.
  EXPECT_EQ(notReadyBoxes(), 1);
  EXPECT_TRUE(form->tmUSBwatch->isActive());
  EXPECT_EQ(form->tmUSBwatch->interval(), 3000);
  EXPECT_FALSE(form->tmComWatch->isActive());
  EXPECT_FALSE(form->tmCommReceive->isActive());
  EXPECT_FALSE(form->tmSync->isActive());
  EXPECT_FALSE(form->pnlReceive->isVisible());
  EXPECT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srUsbNotReady);
  // A tick with the machine still away changes nothing.
  form->tmUSBwatchTimer();
  EXPECT_TRUE(form->tmUSBwatch->isActive());
  EXPECT_EQ(notReadyBoxes(), 1);

  ASSERT_TRUE(plug());
  {
    usbtest::CapturedStdout out;
    form->tmUSBwatchTimer();
    // std::filesystem::canonical needs the path to exist, so this only works after plug()
    // succeeded. The open message prints the resolved path.
    EXPECT_EQ(out.text(), "Attempting to open (" + std::filesystem::canonical(root / "machine1").string() + ")\n");
  }
  EXPECT_TRUE(link.isUp());
  EXPECT_FALSE(form->tmUSBwatch->isActive());
  EXPECT_TRUE(form->pnlReceive->isVisible());
  EXPECT_EQ(form->pnlReceive->text(), QStringLiteral("USB"));
  EXPECT_TRUE(form->tmSync->isActive());
  EXPECT_EQ(form->tmSync->interval(), 10);
  // The state request reaches the machine, and its answer the window.
  device.machine().setStateReply("DSM", 0);
  ASSERT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srOk);
  // The answer arrives through the link's reader rather than on this thread, so the test polls
  // with waitFor instead of checking once.
  ASSERT_TRUE(waitFor([&] { return form->GetMachineState() == 68; }));
  EXPECT_EQ(notReadyBoxes(), 1);
}

TEST_F(MainFormUsbTest, TheIndicatorIsLimeAfterFramesAndSilverOnATickWithout) {
  ASSERT_TRUE(plug());
  auto form = makeForm();
  // With the timer stopped, the test's own tmSyncTimer calls are the only ticks that set the
  // indicator colour.
  form->tmSync->stop();  // the test ticks it
  ASSERT_TRUE(form->pnlReceive->isVisible());
  EXPECT_FALSE(form->receiveIndicatorLime());
  device.machine().sendFrame(MachineFrames::state("DSN"));
  ASSERT_TRUE(waitFor([&] { return form->GetMachineState() == 0; }));
  form->tmSyncTimer();
  EXPECT_TRUE(form->receiveIndicatorLime());
  EXPECT_TRUE(form->pnlReceive->styleSheet().contains(QStringLiteral("lime")));
  // A second tick with no frame between the two ticks turns the indicator back to silver.
  form->tmSyncTimer();
  EXPECT_FALSE(form->receiveIndicatorLime());
  EXPECT_TRUE(form->pnlReceive->styleSheet().contains(QStringLiteral("silver")));
}

TEST_F(MainFormUsbTest, UnplugHidesTheIndicatorAndReplugBringsTheLinkBackWithOneReader) {
  ASSERT_TRUE(plug());
  auto form = makeForm();
  UsbLink& link = usb(*form);
  ASSERT_TRUE(link.isUp());
  EXPECT_EQ(notReadyBoxes(), 0);
  device.unplug();
  // The reader notices the unplug on its own, so the window changes asynchronously and the test
  // waits for the indicator to hide.
  ASSERT_TRUE(waitFor([&] { return !form->pnlReceive->isVisible(); }));
  EXPECT_TRUE(form->tmUSBwatch->isActive());
  EXPECT_FALSE(form->tmSync->isActive());
  EXPECT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srUsbNotReady);
  // An unplug while idle tells nothing.
  EXPECT_EQ(notReadyBoxes(), 0);
  ASSERT_FALSE(device.replug().has_value());
  form->tmUSBwatchTimer();
  EXPECT_TRUE(form->pnlReceive->isVisible());
  EXPECT_FALSE(form->tmUSBwatch->isActive());
  form->tmUSBwatchTimer();  // a late tick starts no second reader
  // One worker was started per successful open: one at start and one at replug. The tick after the
  // watch stopped added none, so exactly one reader runs.
  EXPECT_EQ(link.workersStarted(), 2);
  EXPECT_EQ(link.workersRunning(), 1);
  device.machine().setStateReply("DSN", 0);
  ASSERT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_TRUE(waitFor([&] { return form->GetMachineState() == 0; }));
}

TEST_F(MainFormUsbTest, AFailedCommandWriteTellsOnceAndCommandsAnswerNotReadyUntilTheLinkIsBack) {
  // The hand device lets the test open and close the device's reader and writer ends itself.
  // Closing the reader makes the form's next command write fail.
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto form = makeForm();
  ASSERT_TRUE(usb(*form).isUp());
  hand.closeReader();  // the machine no longer reads
  // The send itself still reports srOk; the failed write only shows afterwards, as the hidden
  // indicator and the single message.
  ASSERT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_TRUE(waitFor([&] { return !form->pnlReceive->isVisible(); }));
  EXPECT_EQ(notReadyBoxes(), 1);
  EXPECT_TRUE(form->tmUSBwatch->isActive());
  // While the link is down, each of the three commands answers srUsbNotReady, and none of them
  // adds another box.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srUsbNotReady);
  EXPECT_EQ(notReadyBoxes(), 1);
  hand.openReader();
  form->tmUSBwatchTimer();
  EXPECT_TRUE(form->pnlReceive->isVisible());
  ASSERT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_TRUE(waitFor([&] { return hand.read() == toBytes(CommandTemplate::StateRequest); }));
}

TEST_F(MainFormUsbTest, AfterStopUsbLinkTheWatchNeverStartsItAgain) {
  ASSERT_TRUE(plug());
  auto form = makeForm();
  // After StopUsbLink the watch is off. A manual tick with the machine replugged still opens
  // nothing, so workersStarted stays at its first 1.
  form->connection().StopUsbLink();
  EXPECT_FALSE(form->pnlReceive->isVisible());
  EXPECT_FALSE(form->tmUSBwatch->isActive());
  EXPECT_FALSE(form->tmSync->isActive());
  device.unplug();
  ASSERT_FALSE(device.replug().has_value());
  form->tmUSBwatchTimer();
  EXPECT_FALSE(form->pnlReceive->isVisible());
  EXPECT_EQ(usb(*form).workersStarted(), 1);
  EXPECT_EQ(form->SendToMachine(1, toBytes(CommandTemplate::StateRequest)), srUsbNotReady);
}

}  // namespace
