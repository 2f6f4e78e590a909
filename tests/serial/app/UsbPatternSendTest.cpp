// The main window's USB pattern send over a recording connection and a pattern job port
// that the test drives as the link would: what is written ahead of the job, what the job
// carries, the progress panel, the one report and the controls.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <string>

#include "common/formats/DriveKind.h"
#include "common/services/DataFolder.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using Icon = MessageBoxKind::Icon;
using serialtest::RecordedBox;

const Bytes StateRequest = {0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 'R', 5, 0, 'R', 'J', 0xFF, 0x0D, 0};
const Bytes Zeros(12, 0);

std::string fileBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + seed) & 0xFF);
  return bytes;
}

Bytes slice(const std::string& text, std::size_t from, std::size_t length) {
  const std::string part = text.substr(from, length);
  return Bytes(part.begin(), part.end());
}

class UsbPatternSendTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.path().string())));
    connection.serial = false;
    connection.portOpen = true;
    options.volumes = &volumes;
    // The machine answers the state request while the send waits: ready unless told.
    options.usbStateWait = [this](int milliseconds) {
      waits.push_back(milliseconds);
      if (answer) connection.state = *answer;
    };
    store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
    writeBytes(designs / "rose.dst", pattern);
    writeBytes(designs / "rose.zv1", sidecar);
  }

  std::unique_ptr<TMainForm> makeUsbForm() {
    auto form = makeForm();
    form->setUsbPatternJobs({[this](std::vector<Bytes> pieces) {
                               if (!accept) return false;
                               jobs.push_back(std::move(pieces));
                               return true;
                             },
                             [this] { ++breaks; }, [this] { ++cancels; }});
    return form;
  }

  QString rose() const { return QString::fromStdString((designs / "rose.dst").string()); }

  static bool controlsHeld(TMainForm& form) {
    return !form.control(MainControl::File1)->isEnabled() && !form.tbMode->isEnabled();
  }

  // Posted boxes are shown from the event loop.
  static void drainBoxes() { ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; })); }

  TempFolder designs;
  TempFolder data;
  FixedDrives volumes;
  const std::string pattern = fileBytes(10512, 1);
  const std::string sidecar = fileBytes(3072, 7);
  std::optional<int> answer = 0;
  bool accept = true;
  std::vector<int> waits;
  std::vector<std::vector<Bytes>> jobs;
  int breaks = 0;
  int cancels = 0;
};

TEST_F(UsbPatternSendTest, CompleteSend) {
  serialtest::RecordingBoxes boxes;
  auto form = makeUsbForm();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);

  // Ahead of the job: "RJ", then 0.8 s; a zero block and the sidecar in 1024-byte pieces;
  // a zero block.
  EXPECT_EQ(waits, std::vector<int>{800});
  const std::vector<Bytes> ahead = {StateRequest, Zeros, slice(sidecar, 0, 1024), slice(sidecar, 1024, 1024),
                                    slice(sidecar, 2048, 1024), Zeros};
  EXPECT_EQ(connection.blocks, ahead);
  // The job: the pattern without its 512-byte header, 9 x 1024 + 784.
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(jobs[0][i], slice(pattern, 512 + 1024 * i, 1024)) << i;
  EXPECT_EQ(jobs[0][9].size(), 784u);

  // The panel, not modal, while the job runs; the controls held.
  EXPECT_TRUE(form->pnlProg->isVisible());
  EXPECT_EQ(form->ProgBar2->maximum(), 10000);
  EXPECT_EQ(form->btnCancel->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(controlsHeld(*form));
  // The bar moves by steps of a fifth (2000 bytes), counting the bytes really written.
  form->UsbPatternProgress(1024);
  EXPECT_EQ(form->ProgBar2->value(), 0);
  form->UsbPatternProgress(2048);
  EXPECT_EQ(form->ProgBar2->value(), 2048);
  form->UsbPatternProgress(3072);
  EXPECT_EQ(form->ProgBar2->value(), 2048);
  form->UsbPatternProgress(10000);
  EXPECT_EQ(form->ProgBar2->value(), 10000);

  form->ReportUsbSendResult(UsbJobResult::Complete);
  form->ReportUsbSendResult(UsbJobResult::Complete);  // reported once only
  drainBoxes();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Complete")}}));
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld(*form));
}

TEST_F(UsbPatternSendTest, SilentMachineIsBusy) {
  serialtest::RecordingBoxes boxes;
  answer.reset();
  connection.state = 0;  // an earlier answer does not count
  auto form = makeUsbForm();
  EXPECT_EQ(form->PatternSendClickUsb(rose()), psMachineBusy);
  EXPECT_EQ(connection.blocks, std::vector<Bytes>{StateRequest});
  EXPECT_TRUE(jobs.empty());
  drainBoxes();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Machine is busy")}}));
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld(*form));

  answer = 68;
  boxes.boxes.clear();
  connection.blocks.clear();
  EXPECT_EQ(form->PatternSendClickUsb(rose()), psMachineBusy);
  EXPECT_EQ(connection.blocks, std::vector<Bytes>{StateRequest});
}

TEST_F(UsbPatternSendTest, OneWayMachineSkipsTheCheck) {
  store(QStringLiteral("MACHINESETTING/MachineType"), QStringLiteral("PAST"));
  std::filesystem::remove(designs / "rose.zv1");
  answer.reset();
  auto form = makeUsbForm();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(connection.blocks, std::vector<Bytes>{Zeros});
  ASSERT_EQ(jobs.size(), 1u);
}

TEST_F(UsbPatternSendTest, MachineErrorBreaksOffOnce) {
  serialtest::RecordingBoxes boxes;
  auto form = makeUsbForm();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  form->UsbPatternProgress(3072);
  connection.frames(serialtest::machineFrame('E', "ERR", {0, 20}));
  EXPECT_EQ(breaks, 1);
  // The job stops after its piece and reports.
  form->ReportUsbSendResult(UsbJobResult::BrokenOff);
  drainBoxes();
  EXPECT_EQ(boxes.boxes,
            (std::vector<RecordedBox>{{Icon::Error, QStringLiteral("ERROR"), QStringLiteral("E-20   Needle detect")},
                                      {Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Break off")}}));
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld(*form));
  EXPECT_FALSE(form->errorDuringSend());
  // A later machine error stops nothing and reports no send.
  connection.frames(serialtest::machineFrame('E', "ERR", {0, 20}));
  EXPECT_EQ(breaks, 1);
  drainBoxes();
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[2].text, QStringLiteral("E-20   Needle detect"));
}

TEST_F(UsbPatternSendTest, CancelReportsNothing) {
  serialtest::RecordingBoxes boxes;
  auto form = makeUsbForm();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  form->btnCancel->click();
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld(*form));
  form->ReportUsbSendResult(UsbJobResult::Cancelled);
  drainBoxes();
  EXPECT_TRUE(boxes.boxes.empty());
}

// A send right after Cancel, while the cancelled job still writes its last piece: it waits
// for that job's end, then goes out as any other; a job still writing when the wait is over
// means the machine takes nothing: "Machine is busy", and nothing more is written.
TEST_F(UsbPatternSendTest, ASendAfterCancelWaitsForTheCancelledJob) {
  serialtest::RecordingBoxes boxes;
  std::filesystem::remove(designs / "rose.zv1");
  auto form = makeUsbForm();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  form->btnCancel->click();
  ASSERT_TRUE(form->usbPatternSendRunning()) << "the cancelled job has not ended yet";
  // Without a wait of its own the send runs the event loop until the job's end arrives.
  QTimer::singleShot(0, form.get(), [&form] { form->ReportUsbSendResult(UsbJobResult::Cancelled); });
  connection.blocks.clear();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  EXPECT_EQ(connection.blocks, (std::vector<Bytes>{StateRequest, Zeros}));
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(form->pnlProg->isVisible());
  form->ReportUsbSendResult(UsbJobResult::Complete);
  drainBoxes();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Complete")}}));

  // The next cancelled job does not end within the wait.
  std::vector<int> jobEndWaits;
  form.reset();
  options.usbJobEndWait = [&jobEndWaits](int milliseconds) { jobEndWaits.push_back(milliseconds); };
  form = makeUsbForm();
  connection.portOpen = true;  // the window's close closed it
  jobs.clear();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  form->btnCancel->click();
  boxes.boxes.clear();
  connection.blocks.clear();
  EXPECT_EQ(form->PatternSendClickUsb(rose()), psMachineBusy);
  EXPECT_EQ(jobEndWaits, std::vector<int>{800});
  EXPECT_TRUE(connection.blocks.empty());
  EXPECT_EQ(jobs.size(), 1u);
  drainBoxes();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Machine is busy")}}));
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld(*form));
  // Its end comes later and reports nothing.
  form->ReportUsbSendResult(UsbJobResult::Cancelled);
  drainBoxes();
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_FALSE(form->usbPatternSendRunning());
}

TEST_F(UsbPatternSendTest, WriteFailureIsReportedOnce) {
  serialtest::RecordingBoxes boxes;
  std::filesystem::remove(designs / "rose.zv1");
  auto form = makeUsbForm();
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  form->ReportUsbSendResult(UsbJobResult::WriteFailed);
  drainBoxes();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Error, QStringLiteral("INFORMATION"),
                                                    QStringLiteral("USB is not ready. Re-turn on ZorvoLink after "
                                                                   "connect the USB cable.")}}));
  EXPECT_FALSE(controlsHeld(*form));
}

TEST_F(UsbPatternSendTest, LinkLostMidSendIsToldOnce) {
  serialtest::RecordingBoxes boxes;
  const QString notReady = QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable.");
  auto form = makeUsbForm();
  ASSERT_TRUE(connection.linkEvents);

  // A sidecar command fails after the job was queued: the job ends first, then the link.
  ASSERT_EQ(form->PatternSendClickUsb(rose()), psComplete);
  connection.portOpen = false;
  form->ReportUsbSendResult(UsbJobResult::WriteFailed);
  connection.linkEvents(MachineConnection::LinkEvent::CommandWriteFailed);
  drainBoxes();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, notReady);
  EXPECT_FALSE(controlsHeld(*form));

  // Back up at a watch tick; the job is refused this time, and the link's failure follows.
  connection.portOpen = true;
  form->tmUSBwatchTimer();
  boxes.boxes.clear();
  accept = false;
  EXPECT_EQ(form->PatternSendClickUsb(rose()), psCutOff);
  connection.linkEvents(MachineConnection::LinkEvent::CommandWriteFailed);
  drainBoxes();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, notReady);

  // Outside a send, once the link is back, a failed command is told again.
  form->tmUSBwatchTimer();
  boxes.boxes.clear();
  connection.linkEvents(MachineConnection::LinkEvent::CommandWriteFailed);
  drainBoxes();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, notReady);
}

TEST_F(UsbPatternSendTest, UnreadablePattern) {
  serialtest::RecordingBoxes boxes;
  auto form = makeUsbForm();
  EXPECT_EQ(form->PatternSendClickUsb(QString::fromStdString((designs / "gone.dst").string())), psPatternNotFound);
  drainBoxes();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Pattern is not found."));
  EXPECT_TRUE(connection.blocks.empty()) << "nothing goes out for a pattern that cannot be read";
  EXPECT_TRUE(jobs.empty());
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld(*form));
}

TEST_F(UsbPatternSendTest, LinkGoneBeforeTheJob) {
  serialtest::RecordingBoxes boxes;
  const RecordedBox notReady{Icon::Information, QStringLiteral("ERROR"),
                             QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable.")};
  // The job is refused (the write side closed meanwhile): one message, no panel.
  accept = false;
  auto form = makeUsbForm();
  EXPECT_EQ(form->PatternSendClickUsb(rose()), psCutOff);
  drainBoxes();
  EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{notReady});
  EXPECT_FALSE(form->pnlProg->isVisible());
  EXPECT_FALSE(controlsHeld(*form));
  EXPECT_FALSE(form->usbPatternSendRunning());

  // The link down before the send: nothing is written.
  boxes.boxes.clear();
  connection.blocks.clear();
  connection.portOpen = false;
  accept = true;
  EXPECT_EQ(form->PatternSendClickUsb(rose()), psCutOff);
  EXPECT_TRUE(connection.blocks.empty());
  EXPECT_TRUE(jobs.empty());
  drainBoxes();
  EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>{notReady});
  EXPECT_FALSE(controlsHeld(*form));
}

}  // namespace
