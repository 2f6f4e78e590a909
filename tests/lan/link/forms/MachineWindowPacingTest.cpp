// The machine window under many reports: progress reaches the screen a few times a second
// while the window holds every report, and machines whose names differ only in characters a
// file name cannot hold keep files of their own.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include "common/services/DataFolder.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/ui/ProgramValues.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/support/FormTestSupport.h"

namespace {

class MachineWindowPacing : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 1;  // the stitch count shows
    simulated = &machine();
    simulated->setAnswerStatusRequests(false);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
  }
  void TearDown() override {
    programValues().childMode = 0;
    Loopback::TearDown();
  }

  std::unique_ptr<TMDIChild> openWindow(MachineLink* on) {
    auto window = std::make_unique<TMDIChild>(on);
    window->setClock([] { return QDateTime(QDate(2026, 4, 25), QTime(13, 7)); });
    return window;
  }
  static void dispatch(TMDIChild& window, const Bytes& frame) { window.DispatchFrame(FrameView(ByteView(frame))); }

  SimulatedMachine* simulated = nullptr;
  MachineLink* link = nullptr;
};

TEST_F(MachineWindowPacing, ProgressIsShownAFewTimesASecondAndTheWindowHoldsEveryReport) {
  auto window = openWindow(link);
  qint64 now = 100000;
  window->setProgressClock([&now] { return now; });
  dispatch(*window, statusFrame({}));  // model type 4 (offset 1024), 5024 stitches: the bar runs to 4000

  // The first report of a design is shown at once.
  dispatch(*window, progressFrame(4, 1, 2024));
  EXPECT_EQ(window->progProgress->value(), 1000);
  EXPECT_EQ(window->Edit5->text(), QStringLiteral("2024"));
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("2 / 4"));

  // Reports within the pause: the window holds each one, the screen keeps the shown one.
  const struct {
    qint64 after;
    int current;
    std::uint32_t value;
  } held[] = {{40, 1, 2524}, {100, 2, 3024}, {200, 2, 3524}};
  for (const auto& report : held) {
    now = 100000 + report.after;
    dispatch(*window, progressFrame(4, report.current, report.value));
    EXPECT_EQ(window->progressPosition(), static_cast<int>(report.value) - 1024) << report.after;
    EXPECT_EQ(window->reportedStitches(), report.value) << report.after;
    EXPECT_EQ(window->repeatCount().current, report.current) << report.after;
    EXPECT_EQ(window->progProgress->value(), 1000) << report.after;
    EXPECT_EQ(window->Edit5->text(), QStringLiteral("2024")) << report.after;
  }
  // The pause ends with the newest report on screen.
  ASSERT_TRUE(window->tmShowProgress->isActive());
  // Set by the first report held back: the pause counts from the report shown last.
  EXPECT_EQ(window->tmShowProgress->interval(), TMDIChild::ProgressShowInterval - 40);
  now = 100000 + TMDIChild::ProgressShowInterval;
  window->tmShowProgress->start(0);
  ASSERT_TRUE(formtest::waitFor([&] { return window->Edit5->text() == QStringLiteral("3524"); }));
  EXPECT_EQ(window->progProgress->value(), 2500);
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("3 / 4"));

  // A full pause after the last one shown, the next report is shown at once.
  now += TMDIChild::ProgressShowInterval;
  dispatch(*window, progressFrame(4, 2, 4024));
  EXPECT_EQ(window->progProgress->value(), 3000);
  EXPECT_FALSE(window->tmShowProgress->isActive());
}

TEST_F(MachineWindowPacing, AHeldReportNeverOverwritesANewerChange) {
  auto window = openWindow(link);
  qint64 now = 5000;
  window->setProgressClock([&now] { return now; });
  dispatch(*window, statusFrame({}));
  dispatch(*window, progressFrame(4, 1, 2024));
  now += 10;
  dispatch(*window, progressFrame(4, 1, 3024));  // held
  ASSERT_EQ(window->progProgress->value(), 1000);
  // The end stop zeroes the bar and sets the counter: the held report goes first, then the stop.
  Bytes endStop = stateFrame("DDF");
  le::put16(endStop, 9, 3);
  le::put16(endStop, 11, 2);
  dispatch(*window, endStop);
  EXPECT_EQ(window->progProgress->value(), 0);
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("3 / 3"));
  EXPECT_EQ(window->Edit5->text(), QStringLiteral("3024"));
  EXPECT_FALSE(window->tmShowProgress->isActive());
}

TEST_F(MachineWindowPacing, NamesDifferingInASpaceAndAnUnderscoreKeepTwoLogFiles) {
  MachineLink* other = connect(machine(), "127.0.0.3");
  ASSERT_TRUE(other);
  link->setDisplayName(QStringLiteral("LINE 1"));
  other->setDisplayName(QStringLiteral("LINE_1"));
  auto spaced = openWindow(link);
  auto underscored = openWindow(other);
  spaced->AddLogLine(QStringLiteral("from the spaced one"));
  underscored->AddLogLine(QStringLiteral("from the underscored one"));

  ASSERT_NE(spaced->LogFilePath(), underscored->LogFilePath());
  EXPECT_EQ(QFileInfo(underscored->LogFilePath()).fileName(), QStringLiteral("LINE_1.lgh"));
  const auto text = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  EXPECT_EQ(text(spaced->LogFilePath()), QByteArray("04/25/13:07\tfrom the spaced one\r\n"));
  EXPECT_EQ(text(underscored->LogFilePath()), QByteArray("04/25/13:07\tfrom the underscored one\r\n"));
}

}  // namespace
