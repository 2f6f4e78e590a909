// The USB pattern send of the main window with the link its own settings name, over the FIFO
// pair of a device folder, with the simulated machine on the other side: the bytes the
// machine receives, the one report, the controls, a machine error, Cancel and a pulled cable.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

#include <string>

#include "common/formats/DriveKind.h"
#include "common/services/DataFolder.h"
#include "serial/link/SerialLink.h"
#include "serial/link/UsbLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/UsbMachine.h"

namespace {

using Icon = MessageBoxKind::Icon;
using serialtest::RecordedBox;

const QByteArray StateRequest = QByteArray::fromHex("000000000000553c5552050052 4aff0d00");
const QByteArray Zeros(12, '\0');
const QString NotReady = QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable.");

std::string fileBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed + i / 997) & 0xFF);
  return bytes;
}

QByteArray bytesOf(const std::string& text, std::size_t from = 0) {
  return QByteArray::fromStdString(text.substr(from));
}

class UsbPatternSendLinkTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.path().string())));
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    options.volumes = &volumes;
    // The wait after "RJ" lasts until the machine's answer is in, or until the request has
    // reached a machine that is told to stay silent.
    options.usbStateWait = [this](int) {
      formtest::waitFor([this] {
        return form && (form->GetMachineState() != 255 ||
                        (silent && device.machine().bytesReceived().size() >= StateRequest.size()));
      });
    };
    store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
    store(QStringLiteral("USBDEVICE/DeviceRoot"), QString::fromStdString(devices.path().string()));
    device.machine().setStateReply("DSN", 0);
    ASSERT_FALSE(device.plug(QString::fromStdString((devices / "machine1").string())).has_value());
    writeBytes(designs / "rose.dst", pattern);
  }

  void TearDown() override { form.reset(); }

  void open() {
    form = makeForm();
    link = dynamic_cast<UsbLink*>(&form->connection());
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->isPortOpen());
  }

  QString rose() const { return QString::fromStdString((designs / "rose.dst").string()); }
  const QByteArray& wire() { return device.machine().bytesReceived(); }
  bool controlsHeld() const {
    return !form->control(MainControl::File1)->isEnabled() && !form->tbMode->isEnabled();
  }

  // A marker block after everything else: once it is in, whatever the send wrote is in too.
  void markTheEnd() {
    const qsizetype before = wire().size();
    ASSERT_EQ(form->SendToMachineQuiet(1, Bytes{0x55, 0x3C, 0x55, 'M'}), srOk);
    ASSERT_TRUE(formtest::waitFor([&] { return wire().size() == before + 4; }));
  }

  TempFolder designs;
  TempFolder devices;
  TempFolder data;
  FixedDrives volumes;
  UsbMachine device;
  bool silent = false;
  std::unique_ptr<TMainForm> form;
  UsbLink* link = nullptr;
  const std::string pattern = fileBytes(10512, 3);
};

TEST_F(UsbPatternSendLinkTest, WireBytesAndOneReport) {
  serialtest::RecordingBoxes boxes;
  const std::string sidecar = fileBytes(3072, 9);
  writeBytes(designs / "rose.zv1", sidecar);
  open();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  EXPECT_TRUE(form->pnlProg->isVisible());
  EXPECT_TRUE(controlsHeld());
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Complete")}}));
  EXPECT_EQ(form->ProgBar2->value(), 10000) << "the bar counts every byte written";
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld());

  markTheEnd();
  // "RJ", a zero block and the sidecar, a zero block, the pattern without its header; no
  // closing zero block.
  const QByteArray expected = StateRequest + Zeros + bytesOf(sidecar) + Zeros + bytesOf(pattern, 512);
  EXPECT_EQ(wire().left(expected.size()), expected);
  EXPECT_EQ(wire().size(), expected.size() + 4);
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(UsbPatternSendLinkTest, SilentMachineIsBusy) {
  serialtest::RecordingBoxes boxes;
  silent = true;
  device.machine().setStateReply("DSN", -1);
  open();
  EXPECT_EQ(form->PatternSendClickUsb(rose()), psMachineBusy);
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld());
  markTheEnd();
  EXPECT_EQ(wire(), StateRequest + QByteArray::fromHex("553c554d")) << "nothing but the state request";
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Machine is busy")}}));
}

TEST_F(UsbPatternSendLinkTest, MachineErrorThenBreakOff) {
  serialtest::RecordingBoxes boxes;
  const std::string large = fileBytes(1 << 20, 5);
  writeBytes(designs / "large.tap", large);
  device.machine().setErrorAfterBytes(StateRequest.size() + Zeros.size() + 3000, 20);
  open();
  ASSERT_EQ(form->PatternSendClickUsb(QString::fromStdString((designs / "large.tap").string())), psComplete);
  ASSERT_TRUE(formtest::waitFor([&] { return boxes.boxes.size() >= 2; }));
  EXPECT_EQ(boxes.boxes,
            (std::vector<RecordedBox>{{Icon::Error, QStringLiteral("ERROR"), QStringLiteral("E-20   Needle detect")},
                                      {Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Break off")}}));
  EXPECT_FALSE(form->usbPatternSendRunning());
  EXPECT_FALSE(controlsHeld());
  markTheEnd();
  EXPECT_LT(wire().size(), static_cast<qsizetype>(large.size())) << "the job stopped";
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(UsbPatternSendLinkTest, CancelGivesTheControlsBack) {
  serialtest::RecordingBoxes boxes;
  const std::string large = fileBytes(1 << 20, 6);
  writeBytes(designs / "large.tap", large);
  open();
  // Cancel at the first piece written: the pipe holds far less than the pattern by then.
  bool cancelled = false;
  QObject::connect(link, &UsbLink::patternProgress, form.get(), [&] {
    if (cancelled) return;
    cancelled = true;
    form->btnCancel->click();
    EXPECT_FALSE(form->pnlProg->isVisible());
    EXPECT_FALSE(controlsHeld());
  });
  ASSERT_EQ(form->PatternSendClickUsb(QString::fromStdString((designs / "large.tap").string())), psComplete);
  ASSERT_TRUE(formtest::waitFor([&] { return !form->usbPatternSendRunning(); }));
  markTheEnd();
  EXPECT_LT(wire().size(), static_cast<qsizetype>(large.size()));
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  EXPECT_TRUE(boxes.boxes.empty());
}

// The operator cancels and sends again at once, before the cancelled job has finished the
// piece it was writing: the new send waits for that end and goes out whole after it.
TEST_F(UsbPatternSendLinkTest, ASendRightAfterCancelGoesOutWhole) {
  serialtest::RecordingBoxes boxes;
  const std::string large = fileBytes(1 << 20, 8);
  writeBytes(designs / "large.tap", large);
  options.usbJobEndWait = [this](int) { formtest::waitFor([this] { return !form->usbPatternSendRunning(); }); };
  open();
  bool resent = false;
  TPatternSendResult again = psCutOff;
  QObject::connect(link, &UsbLink::patternProgress, form.get(), [&] {
    if (resent) return;
    resent = true;
    form->btnCancel->click();
    again = form->PatternSendClickUsb(rose());
  });
  ASSERT_EQ(form->PatternSendClickUsb(QString::fromStdString((designs / "large.tap").string())), psComplete);
  ASSERT_TRUE(formtest::waitFor([&] { return resent && !boxes.boxes.empty(); }));
  EXPECT_EQ(again, psComplete);
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Complete")}}));
  EXPECT_FALSE(controlsHeld());
  markTheEnd();
  // The first send stopped between its pieces; the second one follows it whole.
  const QByteArray second = StateRequest + Zeros + bytesOf(pattern, 512) + QByteArray::fromHex("553c554d");
  EXPECT_TRUE(wire().endsWith(second));
  const qsizetype first = wire().size() - second.size() - StateRequest.size() - Zeros.size();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, static_cast<qsizetype>(large.size()));
  EXPECT_EQ(first % 1024, 0) << "the cancelled job ends after a whole piece";
  EXPECT_EQ(wire().left(StateRequest.size() + Zeros.size() + first),
            StateRequest + Zeros + bytesOf(large).left(first));
}

TEST_F(UsbPatternSendLinkTest, UnplugMidSendIsToldOnce) {
  serialtest::RecordingBoxes boxes;
  const std::string large = fileBytes(1 << 20, 7);
  writeBytes(designs / "large.tap", large);
  open();
  ASSERT_EQ(form->PatternSendClickUsb(QString::fromStdString((designs / "large.tap").string())), psComplete);
  ASSERT_TRUE(formtest::waitFor([&] { return wire().size() > 3000; }));
  device.unplug();
  // The job fails, then the link goes down: the indicator hidden, commands refused.
  ASSERT_TRUE(formtest::waitFor([&] { return !form->usbPatternSendRunning() && !link->isPortOpen(); }));
  ASSERT_TRUE(formtest::waitFor([&] { return form->pnlReceive->isHidden(); }));
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Error, QStringLiteral("INFORMATION"), NotReady}}));
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld());
  EXPECT_EQ(form->SendToMachineQuiet(1, Bytes(17, 0)), srUsbNotReady);
}

TEST_F(UsbPatternSendLinkTest, LinkLostBeforeThePatternIsToldOnce) {
  serialtest::RecordingBoxes boxes;
  writeBytes(designs / "rose.zv1", fileBytes(3072, 2));
  // The cable is pulled once the machine has answered, before the sidecar goes out: whoever
  // notices first (the refused job, the job's failed piece or the failed sidecar command)
  // tells it, and only once.
  options.usbStateWait = [this](int) {
    formtest::waitFor([this] { return form && form->GetMachineState() != 255; });
    device.unplug();
  };
  open();
  const TPatternSendResult result = form->PatternSendClickUsb(rose());
  EXPECT_TRUE(result == psComplete || result == psCutOff) << result;
  ASSERT_TRUE(formtest::waitFor([&] { return !form->usbPatternSendRunning() && form->pnlReceive->isHidden(); }));
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, NotReady);
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld());
  EXPECT_EQ(form->SendToMachineQuiet(1, Bytes(17, 0)), srUsbNotReady);
}

TEST_F(UsbPatternSendLinkTest, UnreadablePatternSendsNothing) {
  serialtest::RecordingBoxes boxes;
  open();
  EXPECT_EQ(form->PatternSendClickUsb(QString::fromStdString((designs / "gone.tap").string())), psPatternNotFound);
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld());
  markTheEnd();
  EXPECT_EQ(wire(), QByteArray::fromHex("553c554d"));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Pattern is not found."));
}

}  // namespace
