// The machine window under many frames: what they change reaches the screen a few times a
// second while the window holds every frame and the program acts on every state; and machines
// whose names differ only in characters a file name cannot hold keep files of their own.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <vector>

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
  qint64 now = 100000 - TMDIChild::ShowInterval;
  window->setShowClock([&now] { return now; });
  dispatch(*window, statusFrame({}));  // model type 4 (offset 1024), 5024 stitches: the bar runs to 4000

  // A full pause after the status frame, the report is shown at once.
  now = 100000;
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
  ASSERT_TRUE(window->tmShowHeld->isActive());
  // Set by the first report held back: the pause counts from the report shown last.
  EXPECT_EQ(window->tmShowHeld->interval(), TMDIChild::ShowInterval - 40);
  now = 100000 + TMDIChild::ShowInterval;
  window->tmShowHeld->start(0);
  ASSERT_TRUE(formtest::waitFor([&] { return window->Edit5->text() == QStringLiteral("3524"); }));
  EXPECT_EQ(window->progProgress->value(), 2500);
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("3 / 4"));

  // A full pause after the last one shown, the next report is shown at once.
  now += TMDIChild::ShowInterval;
  dispatch(*window, progressFrame(4, 2, 4024));
  EXPECT_EQ(window->progProgress->value(), 3000);
  EXPECT_FALSE(window->tmShowHeld->isActive());
}

TEST_F(MachineWindowPacing, AHeldReportNeverOverwritesANewerChange) {
  auto window = openWindow(link);
  qint64 now = 5000 - TMDIChild::ShowInterval;
  window->setShowClock([&now] { return now; });
  dispatch(*window, statusFrame({}));
  now = 5000;
  dispatch(*window, progressFrame(4, 1, 2024));
  now += 10;
  dispatch(*window, progressFrame(4, 1, 3024));  // held
  ASSERT_EQ(window->progProgress->value(), 1000);
  // The end stop zeroes the bar and sets the counter; it comes after the held report, so it is
  // what the screen shows when the pause ends.
  Bytes endStop = stateFrame("DDF");
  le::put16(endStop, 9, 3);
  le::put16(endStop, 11, 2);
  now += 10;
  dispatch(*window, endStop);
  EXPECT_EQ(window->progressPosition(), 0);
  EXPECT_EQ(window->progProgress->value(), 1000);
  now = 5000 + TMDIChild::ShowInterval;
  window->tmShowHeld->start(0);
  ASSERT_TRUE(formtest::waitFor([&] { return !window->tmShowHeld->isActive(); }));
  EXPECT_EQ(window->progProgress->value(), 0);
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("3 / 3"));
  EXPECT_FALSE(window->ImageRepeat->isHidden());
  EXPECT_EQ(window->Edit5->text(), QStringLiteral("3024"));
  EXPECT_FALSE(window->Image4Stop->isHidden());
}

// The window's own colour as it is painted, at a spot no control covers.
QRgb shownBackground(TMDIChild& window) { return window.grab().toImage().pixel(50, 150); }

// The state icon on screen, or null while none shows.
QLabel* shownStateIcon(const TMDIChild& window) {
  for (QLabel* icon : {window.Image1Drive, window.Image2Stop, window.Image3Change, window.Image4Stop})
    if (!icon->isHidden()) return icon;
  return nullptr;
}

TEST_F(MachineWindowPacing, ABurstOfStateFramesShowsTheFirstAtOnceAndTheNewestAfterThePause) {
  auto window = openWindow(link);
  qint64 now = 20000;
  window->setShowClock([&now] { return now; });
  const QColor face = QPalette().color(QPalette::Button);
  const QColor shadow = QPalette().color(QPalette::Dark);

  // What the operator does shows at once and does not hold back the machine's first frame.
  window->btnProgResetClick();
  now += 10;
  dispatch(*window, stateFrame("DDD"));
  EXPECT_EQ(shownStateIcon(*window), window->Image1Drive);
  EXPECT_EQ(shownBackground(*window), face.rgb());

  // Within the pause the program acts on every state; the screen stays as it was.
  const struct {
    const char* letters;
    int state;
  } burst[] = {{"DSN", 0}, {"DSS", 1}, {"DDD", 68}, {"DSM", 4}, {"DST", 0}};
  for (const auto& frame : burst) {
    now += 30;
    dispatch(*window, stateFrame(frame.letters));
    EXPECT_EQ(link->machineState(), frame.state) << frame.letters;
    EXPECT_EQ(shownStateIcon(*window), window->Image1Drive) << frame.letters;
    EXPECT_EQ(shownBackground(*window), face.rgb()) << frame.letters;
  }
  ASSERT_TRUE(window->tmShowHeld->isActive());
  now = 20000 + TMDIChild::ShowInterval;
  window->tmShowHeld->start(0);
  ASSERT_TRUE(formtest::waitFor([&] { return !window->tmShowHeld->isActive(); }));
  EXPECT_EQ(shownStateIcon(*window), window->Image4Stop);
  EXPECT_EQ(shownBackground(*window), shadow.rgb());
}

TEST_F(MachineWindowPacing, AnErrorStopShowsAtOnceAndTheLogHasEveryChange) {
  auto window = openWindow(link);
  qint64 now = 30000;
  window->setShowClock([&now] { return now; });
  dispatch(*window, stateFrame("DDD"));
  now += 10;
  dispatch(*window, stateFrame("DSN"));  // held
  ASSERT_TRUE(window->tmShowHeld->isActive());

  // An error stop, its release and a second one, all within the pause: each is shown and
  // logged as it comes, and what was held shows with the first.
  Bytes error = stateFrame("DSE");
  error[9] = 0x2C;
  error[10] = 0x01;
  now += 10;
  dispatch(*window, error);
  EXPECT_EQ(link->machineState(), 3);
  EXPECT_EQ(shownStateIcon(*window), nullptr);
  EXPECT_EQ(shownBackground(*window), QPalette().color(QPalette::Dark).rgb());
  EXPECT_EQ(window->pnlMacState->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_FALSE(window->tmShowHeld->isActive());
  now += 10;
  dispatch(*window, machineFrame('E', "CR", 11));
  EXPECT_FALSE(window->statePanelRed());
  EXPECT_EQ(window->pnlMacState->palette().color(QPalette::Window), QColor(0, 0, 0));
  now += 10;
  dispatch(*window, error);
  EXPECT_EQ(window->pnlMacState->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(window->LogLines(), (QStringList{QStringLiteral("04/25/13:07\tE-300 undefinition"),
                                             QStringLiteral("04/25/13:07\tRelease. Error message"),
                                             QStringLiteral("04/25/13:07\tE-300 undefinition")}));
  EXPECT_FALSE(window->tmShowHeld->isActive());
}

TEST_F(MachineWindowPacing, TheDesignLineFollowsStatusFramesAtThePaceOfTheRest) {
  auto window = openWindow(link);
  qint64 now = 60000;
  window->setShowClock([&now] { return now; });
  dispatch(*window, statusFrame({}));
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("007  ROSE      5024\n"));

  // Within the pause the window takes every status; the line shows the one shown last.
  now += 20;
  dispatch(*window, statusFrame({.number = 8, .name = "TULIP", .stitches = 6024}));
  now += 20;
  dispatch(*window, statusFrame({.design = false}));
  now += 20;
  dispatch(*window, statusFrame({.number = 9, .name = "LILY", .stitches = 7024}));
  EXPECT_EQ(window->designNumber(), 9);
  EXPECT_EQ(window->progressMaximum(), 7024 - 1024);
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("007  ROSE      5024\n"));
  EXPECT_EQ(window->lblPatternName->accessibleName(), QStringLiteral("007  ROSE      5024"));

  ASSERT_TRUE(window->tmShowHeld->isActive());
  now = 60000 + TMDIChild::ShowInterval;
  window->tmShowHeld->start(0);
  ASSERT_TRUE(formtest::waitFor([&] { return !window->tmShowHeld->isActive(); }));
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("009  LILY      7024\n"));
  EXPECT_EQ(window->lblPatternName->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(MachineWindowPacing, AStatusHeldByThePaceEndsTheReceiveWait) {
  auto window = openWindow(link);
  qint64 now = 70000;
  window->setShowClock([&now] { return now; });
  window->StartReceiveWait();
  dispatch(*window, progressFrame(4, 1, 2024));  // shown: the pause begins
  now += 10;
  dispatch(*window, statusFrame({}));
  ASSERT_TRUE(window->lblPatternName->text().isEmpty()) << "held by the pace";
  window->tmReceiveWaitTimer();
  EXPECT_FALSE(window->tmReceiveWait->isActive());
  EXPECT_EQ(window->LogLines(), QStringList{QStringLiteral("04/25/13:07\tLog-in")});
}

TEST_F(MachineWindowPacing, AWindowClosedWithAChangeHeldGoesQuietly) {
  auto window = openWindow(link);
  qint64 now = 40000;
  window->setShowClock([&now] { return now; });
  dispatch(*window, stateFrame("DDD"));
  now += 10;
  dispatch(*window, progressFrame(4, 1, 2024));
  dispatch(*window, stateFrame("DSN"));
  ASSERT_TRUE(window->tmShowHeld->isActive());
  window->close();
  window.reset();
  // The pause would have ended by now.
  QTimer pause;
  pause.setSingleShot(true);
  pause.start(2 * TMDIChild::ShowInterval);
  EXPECT_TRUE(formtest::waitFor([&] { return !pause.isActive(); }));
}

TEST_F(MachineWindowPacing, WindowsReportingTogetherShowAFewAtATimeAndAnErrorStillAtOnce) {
  qint64 now = 10'000'000;
  std::vector<std::unique_ptr<TMDIChild>> windows;
  for (int i = 0; i < TMDIChild::ShowsPerStretch + 5; ++i) {
    windows.push_back(openWindow(link));
    windows.back()->setShowClock([&now] { return now; });
  }
  for (auto& window : windows) dispatch(*window, stateFrame("DDD"));
  const auto shown = [&] {
    return std::count_if(windows.begin(), windows.end(),
                         [](const auto& window) { return shownStateIcon(*window) == window->Image1Drive; });
  };
  EXPECT_EQ(shown(), TMDIChild::ShowsPerStretch);
  for (std::size_t i = TMDIChild::ShowsPerStretch; i < windows.size(); ++i) {
    ASSERT_TRUE(windows[i]->tmShowHeld->isActive()) << i;
    EXPECT_EQ(windows[i]->tmShowHeld->interval(), TMDIChild::ShowStretch) << i;
  }

  // An error stop shows at once however many windows showed before it.
  dispatch(*windows.back(), stateFrame("DSE"));
  EXPECT_TRUE(windows.back()->statePanelRed());
  EXPECT_EQ(shownStateIcon(*windows.back()), nullptr);
  EXPECT_FALSE(windows.back()->tmShowHeld->isActive());

  // The others follow when their timers run.
  now += TMDIChild::ShowStretch;
  for (auto& window : windows)
    if (window->tmShowHeld->isActive()) window->tmShowHeld->start(0);
  ASSERT_TRUE(formtest::waitFor([&] { return shown() == static_cast<long>(windows.size()) - 1; }));
}

// A widget set again to what it shows still repaints through every window it overlaps.
TEST_F(MachineWindowPacing, AFrameThatChangesNothingOnScreenTouchesNoWidget) {
  auto window = openWindow(link);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  qint64 now = 50000;
  window->setShowClock([&now] { return now; });

  struct Counter : QObject {
    int changes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::UpdateRequest:
        case QEvent::LayoutRequest:
          ++changes;
          break;
        default:
          break;
      }
      return false;
    }
  } counter;
  window->installEventFilter(&counter);
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(&counter);

  StatusFields twoRepeats;
  twoRepeats.repeatTotal = 2;
  twoRepeats.repeatCurrent = 1;
  const Bytes frames[] = {statusFrame(twoRepeats), stateFrame("DDD"), stateFrame("DSN"),
                          progressFrame(2, 1, 2024)};
  for (const Bytes& frame : frames) {
    SCOPED_TRACE(frame.size());
    now += TMDIChild::ShowInterval;
    dispatch(*window, frame);
    QCoreApplication::sendPostedEvents();
    counter.changes = 0;
    // The same frame again, a full pause later.
    now += TMDIChild::ShowInterval;
    dispatch(*window, frame);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(counter.changes, 0);
  }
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
