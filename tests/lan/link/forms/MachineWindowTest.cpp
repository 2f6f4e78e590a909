// The machine window on a real link to a simulated machine: what each frame shows, the receive
// wait, the log and its file, and the windows the buttons open.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <QTemporaryDir>
#include <QTranslator>

#include "common/protocol/MachineErrors.h"
#include "common/services/DataFolder.h"
#include "common/widgets/MachineErrorTexts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/ui/ProgramValues.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/FakeMachineParts.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/support/FormTestSupport.h"

namespace {

// Expected colours for the state panel, the repeat box and the design line: red while an error or
// a failed receive wait is shown, black once it is released or the blink turns it off.
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// Each test starts with one window on a fresh link to a simulated machine that stays silent on
// status requests, so only the frames a test dispatches, or the replies it sets up, change the
// window.
class MachineWindowTest : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    // The data folder is set before any window opens because the window's log file is kept there;
    // the log tests check that the file's folder is this one.
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    // Normal mode, 300 by 185 with the lower controls hidden. It is set on every SetUp, so a test
    // that switches to mode 1 does not carry it into the next test.
    programValues().childMode = 0;
    simulated = &machine();
    // Unanswered status requests let the receive wait tests drive every tick by hand and count
    // exactly how many requests reached the machine.
    simulated->setAnswerStatusRequests(false);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    // Opened last: the window needs both the link and the data folder.
    openWindow();
  }

  void TearDown() override {
    // The window goes first, while the link it was opened on still exists.
    window.reset();
    Loopback::TearDown();
  }

  // Replaces any earlier window. The new one is built before the old one is destroyed, which is
  // how the log tests read back the file the previous window wrote.
  void openWindow() {
    window = std::make_unique<TMDIChild>(link);
    // A fixed clock, so every dated log line starts with the same stamp whatever the real time is.
    window->setClock([] { return QDateTime(QDate(2026, 4, 25), QTime(13, 7)); });
    // What one frame shows is checked here, not the pace: every frame comes a full pause after
    // the last show.
    window->setShowClock([this] { return showNow += TMDIChild::ShowInterval; });
  }

  // Hands the frame straight to the window's frame handler without going through the socket, so
  // its effect can be checked on the next line.
  void dispatch(const Bytes& frame) { window->DispatchFrame(FrameView(ByteView(frame))); }

  // Frames the machine got from the PC with these letters (bytes 12..14 of a request, 6..8
  // of a frame without leading zeros).
  int received(const char* type, std::string_view letters) const {
    // A request starts with six zero bytes, which moves the type letter from byte 3 to byte 9 and
    // the letters from byte 6 to byte 12. Only the first character of type is compared.
    int count = 0;
    for (const QByteArray& frame : simulated->received()) {
      const int start = frame.startsWith(QByteArray(6, '\0')) ? 6 : 0;
      // The size check keeps at() and mid() inside the frame; a frame shorter than start + 9 bytes
      // is never counted.
      if (frame.size() >= start + 9 && frame.at(start + 3) == type[0] &&
          frame.mid(start + 6, static_cast<qsizetype>(letters.size())) ==
              QByteArray(letters.data(), static_cast<qsizetype>(letters.size())))
        ++count;
    }
    return count;
  }

  // Reads what the window set on the widget, not what was painted; shownBackground() below reads
  // pixels instead.
  QColor colourOf(QWidget* widget, QPalette::ColorRole role) const { return widget->palette().color(role); }
  // A spot of the window no control covers.
  static constexpr QPoint OpenSpot{50, 150};
  // The window's own colour as it is painted there (grab() paints it afresh).
  QRgb shownBackground() const { return window->grab().toImage().pixel(OpenSpot); }

  std::vector<QLabel*> modelIcons() const {
    return {window->ImageType_VXA, window->ImageType_VXB, window->ImageType_VXK, window->ImageType_VXM,
            window->ImageType_Unknown};
  }
  std::vector<QLabel*> stateIcons() const {
    return {window->Image1Drive, window->Image2Stop, window->Image3Change, window->Image4Stop};
  }
  // Returns the one icon not hidden, or null when none or more than one shows, so a test that
  // expects one icon also fails when an old icon was left visible. isHidden() reads each label's
  // own flag, so this works on a window that was never shown.
  static QLabel* visibleOne(const std::vector<QLabel*>& icons) {
    QLabel* shown = nullptr;
    for (QLabel* icon : icons)
      if (!icon->isHidden()) {
        if (shown) return nullptr;
        shown = icon;
      }
    return shown;
  }
  // Also true for an empty list.
  static bool noneVisible(const std::vector<QLabel*>& icons) {
    return std::all_of(icons.begin(), icons.end(), [](QLabel* icon) { return icon->isHidden(); });
  }

  SimulatedMachine* simulated = nullptr;
  MachineLink* link = nullptr;
  // The show clock's time. Each read adds ShowInterval, so every frame looks as if it came a full
  // pause after the last one shown and nothing is ever held back. The clock lambda captures this,
  // so the window must not outlive the fixture; TearDown releases it first.
  qint64 showNow = 0;
  std::unique_ptr<TMDIChild> window;
};

// ---- the form ---------------------------------------------------------------------------------

TEST_F(MachineWindowTest, ControlsTextsHintsAndPlaces) {
  // The title is the same name that the log file (HEAD_A.lgh) and the detail journal use.
  EXPECT_EQ(window->objectName(), QStringLiteral("MDIChild"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("HEAD_A"));
  EXPECT_EQ(window->lblMacType->text(), QStringLiteral("Unknown"));
  EXPECT_EQ(window->lblMacType->toolTip(), QStringLiteral("Machine type"));
  EXPECT_EQ(window->Label4->text(), QStringLiteral("ID   Name      Stitches"));
  EXPECT_EQ(window->lblPatternName->text(), QString());
  EXPECT_EQ(window->lblPatternName->toolTip(), QStringLiteral("design name"));
  EXPECT_EQ(window->edRepeat2->toolTip(), QStringLiteral("Repeat number"));
  EXPECT_EQ(window->pnlMacState->toolTip(), QStringLiteral("State"));
  EXPECT_EQ(window->paintThumbnail->toolTip(), QStringLiteral("Thumbnail of pattern"));
  EXPECT_EQ(window->progProgress->toolTip(), QStringLiteral("progress"));
  EXPECT_EQ(window->sbDetail->toolTip(), QStringLiteral("Detail"));
  EXPECT_EQ(window->sbRemote->toolTip(), QStringLiteral("Operate mode"));
  EXPECT_EQ(window->spdLogScoop->toolTip(), QStringLiteral("Log"));
  EXPECT_EQ(window->sbDesign->toolTip(), QStringLiteral("Design view"));
  EXPECT_EQ(window->sbDetail->accessibleName(), QStringLiteral("Detail"));
  EXPECT_EQ(window->memoLog->toolTip(), QStringLiteral("log"));
  EXPECT_EQ(window->btnProgReset->text(), QStringLiteral("Reset"));
  EXPECT_EQ(window->btnProgReset->toolTip(), QStringLiteral("reset progress"));
  EXPECT_EQ(window->btnClose->text(), QStringLiteral("Break"));
  EXPECT_EQ(window->btnClose->toolTip(), QStringLiteral("disconnection"));
  EXPECT_EQ(window->Edit1->toolTip(), QStringLiteral("port"));
  EXPECT_EQ(window->Edit2->toolTip(), QStringLiteral("IP address"));
  EXPECT_EQ(window->Edit5->toolTip(), QStringLiteral("stitches"));
  // The addresses come from the link the fixture connected: the address it was given and the port
  // it got.
  EXPECT_EQ(window->Edit2->text(), QStringLiteral("127.0.0.2"));
  EXPECT_EQ(window->Edit1->text(), QString::number(link->port()));

  // Pixel-exact places from the form; any change to the layout changes these rectangles.
  EXPECT_EQ(window->lblMacType->geometry(), QRect(61, 8, 92, 19));
  EXPECT_EQ(window->pnlMacState->geometry(), QRect(188, 2, 101, 30));
  EXPECT_EQ(window->edRepeat2->geometry(), QRect(30, 3, 64, 24));
  EXPECT_EQ(window->paintThumbnail->geometry(), QRect(5, 45, 90, 90));
  EXPECT_EQ(window->progProgress->geometry(), QRect(102, 87, 186, 26));
  EXPECT_EQ(window->sbDesign->geometry(), QRect(250, 122, 40, 40));
  EXPECT_EQ(window->memoLog->geometry(), QRect(2, 166, 288, 19));
  EXPECT_EQ(window->btnClose->geometry(), QRect(230, 224, 60, 16));
  // The order timer already has its interval but, like every timer listed, does not run until a
  // frame or a call starts it.
  EXPECT_EQ(window->tmPRD_ORDER->interval(), 5000);
  for (QTimer* timer : {window->tmReceiveWait, window->tmBlink, window->tmSendPattern, window->tmRecvDesignListTimer,
                        window->tmPRD_ORDER})
    EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
}

TEST_F(MachineWindowTest, NewWindowIsBusyStoppedAndKnowsNoModel) {
  // 68 is the same state a DDD frame sets in the seven-state test; a new window starts with it and
  // the stop icon.
  EXPECT_EQ(link->machineState(), 68);
  EXPECT_EQ(visibleOne(stateIcons()), window->Image2Stop);
  EXPECT_TRUE(noneVisible(modelIcons()));
  EXPECT_EQ(colourOf(window->pnlMacState, QPalette::Window), Black);
  // A new window leaves the link ready with no transfer running.
  EXPECT_TRUE(link->isReady());
  EXPECT_FALSE(link->transferRunning());
}

TEST_F(MachineWindowTest, NormalModeEndsBelowTheLogLineMonitorModeShowsTheAddresses) {
  // The log line sits at y 166 with height 19, so 166 + 19 = 185 is where the normal-mode window
  // ends.
  EXPECT_EQ(window->size(), QSize(300, 185));
  EXPECT_TRUE(window->Edit1->isHidden());
  EXPECT_TRUE(window->btnClose->isHidden());
  // The mode is read when a window is built, so the window is opened again after changing it.
  programValues().childMode = 1;
  openWindow();
  EXPECT_EQ(window->size(), QSize(300, 251));
  for (QWidget* lower : std::initializer_list<QWidget*>{window->Edit1, window->Edit2, window->Edit3, window->Edit4,
                                                        window->Network_EMB, window->Network_PC, window->Edit5,
                                                        window->btnProgReset, window->btnClose})
    EXPECT_FALSE(lower->isHidden()) << lower->objectName().toStdString();
}

// ---- status frame -------------------------------------------------------------------------------

TEST_F(MachineWindowTest, StatusFrameShowsModelDesignAndProgress) {
  // Type code to label, needle count and model icon. Codes 10, 11, 12 and 14 are unknown models
  // with 15 needles while 13 is known, so the unknown codes are not one range at the top.
  const struct {
    int code;
    const char* label;
    int needles;
    QLabel* TMDIChild::*icon;
  } cases[] = {
      {1, "VXK-0901", 12, &TMDIChild::ImageType_VXK}, {2, "VXK-A", 12, &TMDIChild::ImageType_VXK},
      {3, "VXB", 15, &TMDIChild::ImageType_VXB},      {4, "VXA", 15, &TMDIChild::ImageType_VXA},
      {5, "VXM", 7, &TMDIChild::ImageType_VXM},       {6, "VXK2", 12, &TMDIChild::ImageType_VXK},
      {7, "VXB2", 15, &TMDIChild::ImageType_VXB},     {8, "VXA2", 15, &TMDIChild::ImageType_VXA},
      {9, "VYA", 15, &TMDIChild::ImageType_VXA},      {13, "VXA3", 15, &TMDIChild::ImageType_VXA},
      {10, "V**", 15, &TMDIChild::ImageType_Unknown}, {11, "V**", 15, &TMDIChild::ImageType_Unknown},
      {12, "V**", 15, &TMDIChild::ImageType_Unknown}, {14, "V**", 15, &TMDIChild::ImageType_Unknown},
  };
  // All codes go through one window in turn, so each status frame must hide the previous model's
  // icon; a stale icon would make visibleOne() return null.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    StatusFields f;
    f.typeCode = c.code;
    dispatch(statusFrame(f));
    EXPECT_EQ(window->lblMacType->text(), QString::fromLatin1(c.label));
    EXPECT_EQ(window->needleCount(), c.needles);
    EXPECT_EQ(visibleOne(modelIcons()), window.get()->*c.icon);
  }
  // The line pads the number to three digits plus two spaces and the name to ten columns, matching
  // the "ID   Name      Stitches" heading, and ends with a newline.
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("007  ROSE      5024\n"));
  EXPECT_EQ(colourOf(window->lblPatternName, QPalette::WindowText), Black);
  // 5024 stitches minus the type 4 offset of 1024 gives the maximum of 4000; a position of 1000
  // means the frame's default progress lies 1000 above that offset.
  EXPECT_EQ(window->progressMaximum(), 4000);
  EXPECT_EQ(window->progressPosition(), 1000);
  EXPECT_EQ(window->progProgress->value(), 1000);
  EXPECT_EQ(link->machineState(), 68);
}

TEST_F(MachineWindowTest, ValueLabelsAreReadAsTheirValues) {
  // Goes through the accessibility layer, as a screen reader would; empty if the widget has no
  // interface.
  const auto readName = [](QWidget* widget) {
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(widget);
    return readable ? readable->text(QAccessible::Name) : QString();
  };
  EXPECT_EQ(window->lblMacType->accessibleName(), QStringLiteral("Unknown"));
  StatusFields f;
  f.typeCode = 4;
  dispatch(statusFrame(f));
  for (QLabel* label : {window->lblMacType, window->lblPatternName}) {
    SCOPED_TRACE(label->objectName().toStdString());
    // Trimmed because the pattern line ends in a newline that the accessible name leaves out.
    EXPECT_EQ(label->accessibleName(), label->text().trimmed());
    EXPECT_EQ(readName(label), label->text().trimmed());
  }
  EXPECT_EQ(window->lblMacType->accessibleName(), QStringLiteral("VXA"));
  EXPECT_EQ(window->lblPatternName->accessibleName(), QStringLiteral("007  ROSE      5024"));
  // Their hints describe them; controls without a text of their own are named by their hints.
  EXPECT_EQ(window->lblMacType->accessibleDescription(), QStringLiteral("Machine type"));
  EXPECT_EQ(window->lblPatternName->accessibleDescription(), QStringLiteral("design name"));
  // The address box and the bar show no text of their own, so their names come from their hints.
  EXPECT_EQ(window->Edit2->accessibleName(), QStringLiteral("IP address"));
  EXPECT_EQ(window->progProgress->accessibleName(), QStringLiteral("progress"));
}

TEST_F(MachineWindowTest, TheNewestLogLineIsHighlightedOnlyWhileTheLogHasTheFocus) {
  // Shown and made active so that focus changes really reach the log box.
  window->show();
  QApplication::setActiveWindow(window.get());
  window->AddLogLine(QStringLiteral("older"));
  window->AddLogLine(QStringLiteral("newest"));
  // Lines are kept newest first, so value(0) is "newest": adding a line selects it.
  EXPECT_EQ(window->memoLog->textCursor().selectedText(), window->LogLines().value(0));
  // Counts viewport pixels in either the active or the inactive highlight colour of the log box's
  // standard palette; zero means no selection is painted, whichever colour group the style would
  // use.
  const auto highlighted = [this] {
    const QImage picture = window->memoLog->viewport()->grab().toImage();
    const QPalette standard = QApplication::palette(window->memoLog);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor shown = picture.pixelColor(x, y);
        if (shown == standard.color(QPalette::Active, QPalette::Highlight) ||
            shown == standard.color(QPalette::Inactive, QPalette::Highlight))
          ++count;
      }
    return count;
  };
  window->memoLog->setFocus();
  // Focus moves through the window system, so the test waits for it.
  ASSERT_TRUE(formtest::waitFor([&] { return window->memoLog->hasFocus(); }));
  EXPECT_GT(highlighted(), 0);
  window->sbDetail->setFocus();
  ASSERT_TRUE(formtest::waitFor([&] { return !window->memoLog->hasFocus(); }));
  // Losing focus keeps the selection; only its painting goes.
  EXPECT_EQ(window->memoLog->textCursor().selectedText(), window->LogLines().value(0)) << "still selected";
  EXPECT_EQ(highlighted(), 0);
}

TEST_F(MachineWindowTest, ProgressCountsFromTheMachinesOffset) {
  const struct {
    std::uint32_t progress;
    int position;
  } cases[] = {{0, 0}, {1024, 0}, {1025, 1}, {3024, 2000}};
  for (const auto& c : cases) {
    StatusFields f;
    f.progress = c.progress;
    dispatch(statusFrame(f));
    EXPECT_EQ(window->progressPosition(), c.position) << c.progress;
  }
  // 100 stitches against the 1024 offset would give a maximum of −924; it is held at 0, and the
  // position with it, while the bar itself keeps a maximum other than 0.
  StatusFields small;
  small.stitches = 100;
  small.progress = 2000;
  dispatch(statusFrame(small));
  EXPECT_EQ(window->progressMaximum(), 0) << "no negative maximum";
  EXPECT_EQ(window->progressPosition(), 0);
  EXPECT_EQ(window->progProgress->value(), 0);
  EXPECT_NE(window->progProgress->maximum(), 0) << "an empty range would turn the bar into a busy indicator";
}

// A design at its top shows 0 although its progress is 3024. A DTN reply brings back 2000, DTY
// zeroes again, an unknown third letter leaves the 0, and the last DTN shows that the 2000 was
// kept underneath throughout.
TEST_F(MachineWindowTest, DesignTopShowsZeroAndTheTopReplyRestores) {
  StatusFields f;
  f.designTop = true;
  f.progress = 3024;
  dispatch(statusFrame(f));
  EXPECT_EQ(window->progressPosition(), 0);
  dispatch(machineFrame('O', "DTN", 11));
  EXPECT_EQ(window->progressPosition(), 2000);
  dispatch(machineFrame('O', "DTY", 11));
  EXPECT_EQ(window->progressPosition(), 0);
  dispatch(machineFrame('O', "DTx", 11));
  EXPECT_EQ(window->progressPosition(), 0);
  dispatch(machineFrame('O', "DTN", 11));
  EXPECT_EQ(window->progressPosition(), 2000);
}

TEST_F(MachineWindowTest, StatusWithoutDesignKeepsProgressAndStateAndSaysSoInRed) {
  StatusFields f;
  f.repeatTotal = 3;
  dispatch(statusFrame(f));
  // Set by hand so the test can see that a status frame without a design leaves the state alone.
  link->setMachineState(4);
  StatusFields none;
  none.design = false;
  // The earlier frame had three repeats and a design; this one must clear the counter and
  // thumbnail but keep the progress.
  dispatch(statusFrame(none));
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("Pattern is not found."));
  EXPECT_EQ(colourOf(window->lblPatternName, QPalette::WindowText), Red);
  EXPECT_EQ(window->progressPosition(), 1000);
  EXPECT_EQ(window->progressMaximum(), 4000);
  EXPECT_EQ(link->machineState(), 4);
  EXPECT_EQ(window->edRepeat2->text(), QString());
  EXPECT_TRUE(window->ImageRepeat->isHidden());
  EXPECT_EQ(window->paintThumbnail->text(), QStringLiteral("No picture"));
}

TEST_F(MachineWindowTest, RepeatCounterShowsCurrentOfTotalFromTwoRepeats) {
  const struct {
    int total, current;
    const char* text;
  } cases[] = {{0, 0, ""}, {1, 0, ""}, {2, 0, "1 / 2"}, {9, 4, "5 / 9"}};
  for (const auto& c : cases) {
    StatusFields f;
    f.repeatTotal = c.total;
    f.repeatCurrent = c.current;
    dispatch(statusFrame(f));
    EXPECT_EQ(window->edRepeat2->text(), QString::fromLatin1(c.text)) << c.total;
    // The repeat icon is hidden exactly when the counter is empty.
    EXPECT_EQ(window->ImageRepeat->isHidden(), c.total < 2);
  }
}

TEST_F(MachineWindowTest, TheSimulatorStopsWithAnErrorAndCountsRepeatsWithoutHandMadeFrames) {
  // The error stop that answers a state request ("zvsim --state DSE:60").
  simulated->setStateReply("DSE", 0, 60);
  // The reply comes back over the loopback socket, so the log is awaited instead of read at once.
  link->SendStateQuery();
  ASSERT_TRUE(formtest::waitFor([&] { return !window->LogLines().isEmpty(); }));
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("04/25/13:07\tE-60 ") + machineErrorText(60));
  EXPECT_TRUE(window->statePanelRed());
  // A scripted one with a number whose low byte chooses the text ("--send state:DSE:300").
  ASSERT_TRUE(simulated->sendNamed(QStringLiteral("state:DSE:300")));
  // The newest line is first, so value(0) is the second error.
  ASSERT_TRUE(formtest::waitFor([&] { return window->LogLines().size() == 2; }));
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("04/25/13:07\tE-300 undefinition"));

  // Progress with the third of five repeats running ("--send progress:3072:5:2").
  ASSERT_TRUE(simulated->sendNamed(QStringLiteral("progress:3072:5:2")));
  // Edit5 is hidden in normal mode but still gets the reported count, which makes it a reliable
  // sign that the report arrived; the third of five reads "3 / 5".
  ASSERT_TRUE(formtest::waitFor([&] { return window->Edit5->text() == QStringLiteral("3072"); }));
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("3 / 5"));
}

// ---- the production-text request --------------------------------------------------------------

// The window's pause timer, driven by the test: what the window armed, fired when the test says.
struct DrivenPauses {
  // Each pause the window armed: its length in milliseconds and what to do at its end. Nothing
  // runs until fireAll().
  std::vector<std::pair<int, std::function<void()>>> armed;
  // The returned timer captures this, so the DrivenPauses must outlive the window it is given to;
  // TearDown releases the window before the fixture's members go.
  TMDIChild::PauseTimer timer() {
    return [this](int milliseconds, std::function<void()> then) { armed.emplace_back(milliseconds, std::move(then)); };
  }
  void fireAll() {
    // Taken out before running, so a callback that arms a new pause adds it to a fresh list, which
    // the next check of armed or the next fireAll() sees.
    auto due = std::move(armed);
    armed.clear();
    for (auto& pause : due) pause.second();
  }
};

// The bytes on the wire from the PC to the machine, as they come (no frame assembler).
class ProductionTextRequest : public MachineWindowTest {
 protected:
  void SetUp() override {
    MachineWindowTest::SetUp();
    // Every byte from the PC goes into wire and no frames come back, so the machine answers
    // nothing and the tests count raw bytes.
    simulated->setFrameSplitter([this](const QByteArray& bytes) {
      wire += bytes;
      return QList<QByteArray>{};
    });
    // Set after the base SetUp opened the window; a window opened again later would not have this
    // timer.
    window->setPauseTimer(pauses.timer());
  }

  // Everything the window sent so far has reached the machine: a marker sent after it has
  // (one connection keeps the order).
  void drain() {
    // The marker and the request are both counted by exact bytes on the wire.
    const QByteArray marker = asBytes(toBytes(CommandTemplate::PatternListRequest));
    // Counted before sending, so markers from earlier drains do not end the wait early.
    const qsizetype before = wire.count(marker);
    link->send(ByteView(CommandTemplate::PatternListRequest));
    ASSERT_TRUE(formtest::waitFor([&] { return wire.count(marker) == before + 1; }));
  }

  qsizetype requestsOnTheWire() const { return wire.count(Request); }

  // Begins with the six zero bytes that every request from the PC starts with.
  static inline const QByteArray Request =
      QByteArray::fromHex("00 00 00 00 00 00 55 3C 55 70 07 00 43 45 53 50 44 0D 00");
  QByteArray wire;
  DrivenPauses pauses;
};

// One status frame arms exactly one pause of 100 ms; the request is sent only when that pause
// ends, and the next status frame with the texts still empty asks again.
TEST_F(ProductionTextRequest, AStatusFrameArmsOnePauseOfAHundredMillisecondsAndTheRequestFollowsIt) {
  dispatch(statusFrame({}));
  ASSERT_EQ(pauses.armed.size(), 1u);
  EXPECT_EQ(pauses.armed.front().first, 100);
  drain();
  EXPECT_EQ(requestsOnTheWire(), 0) << "nothing before the pause ends";

  pauses.fireAll();
  drain();
  EXPECT_EQ(requestsOnTheWire(), 1);

  // The next status frame asks again: the texts are still empty.
  dispatch(statusFrame({}));
  ASSERT_EQ(pauses.armed.size(), 1u);
  pauses.fireAll();
  drain();
  EXPECT_EQ(requestsOnTheWire(), 2);
}

TEST_F(ProductionTextRequest, StatusFramesDuringThePauseAreAnsweredByTheRequestAfterTheNextPause) {
  // Fifty frames within one pause still arm only one pause.
  for (int i = 0; i < 50; ++i) dispatch(statusFrame({}));
  ASSERT_EQ(pauses.armed.size(), 1u) << "one pause runs at a time";
  pauses.fireAll();
  drain();
  EXPECT_EQ(requestsOnTheWire(), 1);
  // The frames that came during that pause get a pause of their own and the request after it.
  ASSERT_EQ(pauses.armed.size(), 1u);
  EXPECT_EQ(pauses.armed.front().first, 100);
  drain();
  EXPECT_EQ(requestsOnTheWire(), 1);
  pauses.fireAll();
  drain();
  EXPECT_EQ(requestsOnTheWire(), 2);
  EXPECT_TRUE(pauses.armed.empty()) << "no status frame came during the second pause";

  // Texts that come meanwhile end the requests, the pending one too.
  dispatch(statusFrame({}));
  dispatch(statusFrame({}));
  const Bytes text{'A'};
  // A first text that does not start with 0 ends the requests. The window has two pauses pending
  // here, so fireAll() runs twice and neither sends a request.
  window->SetProductionTexts(ByteView(text), {});
  pauses.fireAll();
  pauses.fireAll();
  drain();
  EXPECT_EQ(requestsOnTheWire(), 2);
  EXPECT_TRUE(pauses.armed.empty());
}

TEST_F(ProductionTextRequest, OnlyWhileBothTextsAreEmpty) {
  const Bytes none;
  const Bytes text{'A', 'B', 'C'};
  // Only the first byte decides: a text that starts with 0 counts as empty whatever follows.
  const Bytes emptyButTail{0x00, 'X', 'Y'};  // empty: its first byte is 0
  const struct {
    const char* what;
    const Bytes& text1;
    const Bytes& text2;
    int sent;
  } cases[] = {
      {"no texts", none, none, 1},
      {"first text", text, none, 0},
      {"second text", none, text, 0},
      {"both texts", text, text, 0},
      {"texts that start with 0", emptyButTail, emptyButTail, 1},
  };
  // One window for every case: each case replaces the texts of the one before, then fires exactly
  // one pause and drains.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window->SetProductionTexts(ByteView(c.text1), ByteView(c.text2));
    const qsizetype before = requestsOnTheWire();
    dispatch(statusFrame({}));
    ASSERT_EQ(pauses.armed.size(), 1u);
    pauses.fireAll();
    drain();
    EXPECT_EQ(requestsOnTheWire() - before, c.sent);
  }
}

TEST_F(ProductionTextRequest, TextsAreKeptAtTheirSizeAndAWindowThatWentSendsNothing) {
  Bytes longText(300, 'L');
  window->SetProductionTexts(ByteView(longText), ByteView(longText));
  // A 300-byte text still has its 128th byte; setting empty texts zeroes both.
  EXPECT_EQ(window->productionText1()[127], 'L');
  window->SetProductionTexts({}, {});
  EXPECT_EQ(window->productionText1()[0], 0);
  EXPECT_EQ(window->productionText2()[127], 0);

  dispatch(statusFrame({}));
  ASSERT_EQ(pauses.armed.size(), 1u);
  // The window is destroyed while its pause is still armed; firing the pause afterwards must send
  // nothing.
  window.reset();
  pauses.fireAll();
  drain();
  EXPECT_EQ(requestsOnTheWire(), 0);
}

// ---- state frames and progress ------------------------------------------------------------------

TEST_F(MachineWindowTest, TheSevenStateFrames) {
  // Drive and change states paint the window in the button colour, the stops in the dark one.
  const QColor face = QPalette().color(QPalette::Button);
  const QColor shadow = QPalette().color(QPalette::Dark);
  // What the window repaints of itself on screen: a new shade must be repainted there, and a
  // grab() cannot tell (it paints the window afresh whether or not the window asked for it).
  struct PaintWatch : QObject {
    QWidget* watched = nullptr;
    QRegion painted;
    bool eventFilter(QObject* object, QEvent* event) override {
      if (object == watched && event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } repaints;
  repaints.watched = window.get();
  window->installEventFilter(&repaints);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The first paint of the open spot is awaited before its colour is taken as the start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return repaints.painted.contains(OpenSpot); }, 5000));
  // Whatever the window paints before any state frame; a DSM frame must leave it.
  const QColor start = QColor::fromRgb(shownBackground());
  QColor shown = start;
  // The shade is what the window paints: its controls keep their palettes (a new one, at every
  // change of state, has the style draw their pictures afresh and keep them).
  const qint64 buttonPalette = window->sbDetail->palette().cacheKey();
  // The cases run in order on one window, and each one's colour is compared with the one before
  // it, so reordering them changes which steps must repaint.
  const struct {
    const char* letters;
    QLabel* TMDIChild::*icon;  // null: none shown
    bool iconsUnchanged;
    QColor colour;
    int state;
  } cases[] = {
      {"DSM", nullptr, true, start, 4},
      {"DDD", &TMDIChild::Image1Drive, false, face, 68},
      {"DSS", &TMDIChild::Image3Change, false, face, 1},
      {"DSN", &TMDIChild::Image2Stop, false, shadow, 0},
      {"DDD", &TMDIChild::Image1Drive, false, face, 68},
      {"DST", &TMDIChild::Image4Stop, false, shadow, 0},
      {"DDF", &TMDIChild::Image4Stop, false, shadow, 4},
      {"DSE", nullptr, false, shadow, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    std::vector<bool> before;
    // Hidden flags before the frame, for the case where no icon may change.
    for (QLabel* icon : stateIcons()) before.push_back(icon->isHidden());
    // Cleared before the frame so only paints caused by this frame count.
    repaints.painted = QRegion();
    dispatch(stateFrame(c.letters));
    // Only a change of shade must be repainted; a frame that keeps the shade has nothing to wait
    // for.
    if (c.colour != shown) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return repaints.painted.contains(OpenSpot); }, 5000))
          << "the new shade is not repainted";
    }
    shown = c.colour;
    if (c.iconsUnchanged) {
      std::vector<bool> after;
      for (QLabel* icon : stateIcons()) after.push_back(icon->isHidden());
      EXPECT_EQ(after, before);
    } else if (c.icon) {
      EXPECT_EQ(visibleOne(stateIcons()), window.get()->*c.icon);
    } else {
      EXPECT_TRUE(noneVisible(stateIcons()));
    }
    EXPECT_EQ(shownBackground(), c.colour.rgb());
    EXPECT_EQ(link->machineState(), c.state);
    EXPECT_EQ(window->sbDetail->palette().cacheKey(), buttonPalette);
  }
}

TEST_F(MachineWindowTest, EndStopZeroesProgressAndShowsTheRepeatCounter) {
  dispatch(statusFrame({}));
  Bytes frame = stateFrame("DDF");
  // Total 3 at byte 9 and current 1 at byte 11 read "2 / 3", current + 1; the progress of 1000
  // from the status frame drops to 0.
  le::put16(frame, 9, 3);
  le::put16(frame, 11, 1);
  dispatch(frame);
  EXPECT_EQ(window->progressPosition(), 0);
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("2 / 3"));
  EXPECT_FALSE(window->ImageRepeat->isHidden());
}

TEST_F(MachineWindowTest, ErrorStopLogsTheErrorAndEndsTheTransfer) {
  QString stopped;
  window->hooks().DesignTransferStopped = [&stopped](const QString& text) { stopped = text; };
  // Made busy with a transfer running, so the error stop must free the link and stop the transfer.
  link->setReady(false);
  link->setTransferRunning(true);
  Bytes frame = stateFrame("DSE");
  // Bytes 9 and 10 form the little-endian code 0x012C = 300, read back as "E-300".
  frame[9] = 0x2C;
  frame[10] = 0x01;
  dispatch(frame);
  EXPECT_EQ(link->machineState(), 3);
  EXPECT_TRUE(window->statePanelRed());
  EXPECT_EQ(colourOf(window->pnlMacState, QPalette::Window), Red);
  EXPECT_EQ(colourOf(window->edRepeat2, QPalette::Base), Red);
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("04/25/13:07\tE-300 undefinition"));
  EXPECT_TRUE(window->logInRed());
  EXPECT_TRUE(link->isReady());
  EXPECT_FALSE(link->transferRunning());
  // The hook gets the error text without the log stamp.
  EXPECT_EQ(stopped, QStringLiteral("E-300 undefinition"));
}

TEST_F(MachineWindowTest, ProgressReportMovesTheBarByTheModelsOffset) {
  // Type 4 subtracts the 1024 offset: 3024 gives 2000, and total 4 with current 1 reads "2 / 4".
  dispatch(statusFrame({}));  // type 4, 4000 stitches to go
  dispatch(progressFrame(4, 1, 3024));
  EXPECT_EQ(window->progressPosition(), 2000);
  EXPECT_EQ(window->Edit5->text(), QStringLiteral("3024"));
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("2 / 4"));
  StatusFields other;
  other.typeCode = 14;
  dispatch(statusFrame(other));
  // Type 14 has no offset, so 3024 stays 3024, and a total of 0 leaves the counter empty.
  dispatch(progressFrame(0, 0, 3024));
  EXPECT_EQ(window->progressPosition(), 3024);
  EXPECT_EQ(window->edRepeat2->text(), QString());
  window->btnProgResetClick();
  EXPECT_EQ(window->progressPosition(), 0);
  // The last codes on either side of the rule.
  for (const auto& [typeCode, position] : {std::pair{9, 2000}, std::pair{10, 3024}, std::pair{13, 2000}}) {
    SCOPED_TRACE(typeCode);
    StatusFields model;
    model.typeCode = typeCode;
    dispatch(statusFrame(model));
    dispatch(progressFrame(0, 0, 3024));
    EXPECT_EQ(window->progressPosition(), position);
  }
}

TEST_F(MachineWindowTest, TruncatedFramesChangeNothing) {
  dispatch(statusFrame({}));
  const QString line = window->lblPatternName->text();
  const int position = window->progressPosition();
  // Copies the first size bytes; size must not exceed the whole frame.
  const auto cut = [](const Bytes& whole, std::size_t size) { return Bytes(whole.begin(), whole.begin() + size); };
  StatusFields other;
  other.typeCode = 6;
  other.progress = 5000;
  dispatch(cut(statusFrame(other), 44));
  dispatch(cut(progressFrame(2, 0, 4000), 18));
  Bytes names = machineFrame('M', "PPN", 1599);
  names[9] = 1;
  names[10] = 1;
  dispatch(cut(names, 9));
  dispatch(cut(stateFrame("DSE"), 10));
  dispatch(cut(stateFrame("DDF"), 12));
  dispatch(cut(machineFrame('E', "\x01\x02\x03", 12), 10));
  dispatch(cut(machineFrame('I', "G", 49), 40));
  EXPECT_EQ(window->lblPatternName->text(), line);
  // Still the type 4 label from the full frame at the start: the cut type 6 frame changed nothing.
  EXPECT_EQ(window->lblMacType->text(), QStringLiteral("VXA"));
  EXPECT_EQ(window->progressPosition(), position);
  EXPECT_FALSE(window->statePanelRed());
  EXPECT_TRUE(window->LogLines().isEmpty());
}

// ---- receive wait -------------------------------------------------------------------------------

TEST_F(MachineWindowTest, StatusOnTickFiveIsShownAtOnceAndTheNextTickLogsIn) {
  // Ticks are called by hand; the 250 ms timer only has to be running.
  window->StartReceiveWait();
  EXPECT_TRUE(window->tmReceiveWait->isActive());
  EXPECT_EQ(window->tmReceiveWait->interval(), 250);
  for (int tick = 1; tick <= 4; ++tick) window->tmReceiveWaitTimer();
  dispatch(statusFrame({}));
  // A status inside the wait is shown at once, before the next tick.
  EXPECT_FALSE(window->lblPatternName->text().isEmpty());
  window->tmReceiveWaitTimer();
  EXPECT_FALSE(window->tmReceiveWait->isActive());
  EXPECT_EQ(window->LogLines(), QStringList{QStringLiteral("04/25/13:07\tLog-in")});
  // Tick five ends the wait, logs in and leaves the count at four.
  EXPECT_EQ(window->receiveWaitTicks(), 4);
  // The fourth tick is the only one of the five that sent a status request.
  ASSERT_TRUE(formtest::waitFor([&] { return received("R", "RIR") == 1; }));
  ASSERT_TRUE(drain(link, *simulated));
  // drain() here is the fixture-wide helper that waits until the machine has all the link sent,
  // not the byte counter of the request tests.
  EXPECT_EQ(received("R", "RIR"), 1) << "only tick 4 asked again";
}

TEST_F(MachineWindowTest, NoStatusAsksThreeTimesThenBlinksRed) {
  window->StartReceiveWait();
  // Twelve ticks with no status keep the wait running and send three requests; the thirteenth ends
  // it.
  for (int tick = 1; tick <= 12; ++tick) {
    window->tmReceiveWaitTimer();
    EXPECT_TRUE(window->tmReceiveWait->isActive()) << tick;
  }
  ASSERT_TRUE(formtest::waitFor([&] { return received("R", "RIR") == 3; }));
  EXPECT_TRUE(window->LogLines().isEmpty());
  window->tmReceiveWaitTimer();
  EXPECT_FALSE(window->tmReceiveWait->isActive());
  // The wait then logs the failure, blinks every 200 ms starting red, hides every state icon and
  // turns off both buttons.
  EXPECT_EQ(window->LogLines(), QStringList{QStringLiteral("04/25/13:07\tNo receiving data.")});
  EXPECT_TRUE(window->tmBlink->isActive());
  EXPECT_EQ(window->tmBlink->interval(), 200);
  EXPECT_TRUE(window->statePanelRed());
  EXPECT_TRUE(noneVisible(stateIcons()));
  EXPECT_FALSE(window->sbDetail->isEnabled());
  EXPECT_FALSE(window->sbRemote->isEnabled());
  // Each blink swaps the panel and the repeat box between red and black together.
  window->tmBlinkTimer();
  EXPECT_EQ(colourOf(window->pnlMacState, QPalette::Window), Black);
  EXPECT_EQ(colourOf(window->edRepeat2, QPalette::Base), Black);
  window->tmBlinkTimer();
  EXPECT_EQ(colourOf(window->pnlMacState, QPalette::Window), Red);
  // A late status is shown, but the buttons stay off for good.
  dispatch(statusFrame({}));
  // Turning the window off and on again would normally enable its children; the buttons must stay
  // off.
  window->setEnabled(false);
  window->setEnabled(true);
  EXPECT_FALSE(window->sbDetail->isEnabled());
  ASSERT_TRUE(drain(link, *simulated));
  // The late status sent no further requests.
  EXPECT_EQ(received("R", "RIR"), 3);
}

// ---- errors and the log -------------------------------------------------------------------------

TEST_F(MachineWindowTest, MachineErrorsAreUndatedRedLines) {
  Bytes error = machineFrame('E', "\x01\x02\x03", 12);
  error[10] = 0;
  dispatch(error);
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("E-??? Default error"));
  EXPECT_TRUE(window->logInRed());
  EXPECT_TRUE(window->statePanelRed());
  error[10] = 23;
  dispatch(error);
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("E-23 undefinition"));
  error[10] = 21;
  dispatch(error);
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("E-21 Needle move"));
  // An undated line alone never creates the log file.
  EXPECT_FALSE(QFile::exists(window->LogFilePath())) << "undated lines are not saved on their own";
}

TEST_F(MachineWindowTest, ReleaseWithBlackPanelOnlyResetsTheFont) {
  dispatch(machineFrame('E', "\x01\x02\x03", 12));  // red panel, red font
  // One blink tick is what turns the panel black while the red log font stays.
  window->tmBlinkTimer();                              // the panel turns black, the font stays red
  ASSERT_FALSE(window->statePanelRed());
  ASSERT_TRUE(window->logInRed());
  const QStringList before = window->LogLines();
  dispatch(machineFrame('E', "CR", 11));
  EXPECT_FALSE(window->logInRed());
  EXPECT_EQ(window->LogLines(), before) << "nothing logged";
}

TEST_F(MachineWindowTest, ReleaseFrameWithRedPanelLogsTheRelease) {
  dispatch(stateFrame("DSE"));
  dispatch(machineFrame('E', "CR", 11));
  EXPECT_FALSE(window->statePanelRed());
  EXPECT_EQ(colourOf(window->pnlMacState, QPalette::Window), Black);
  EXPECT_EQ(colourOf(window->edRepeat2, QPalette::Base), Black);
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("04/25/13:07\tRelease. Error message"));
  ASSERT_TRUE(drain(link, *simulated));
  // Neither the error nor the release sent a clear request.
  EXPECT_EQ(received("E", "CR"), 0) << "only a click asks the machine to clear";
}

TEST_F(MachineWindowTest, ClickOnTheRedLogLineReleasesAndAsksTheMachineToClear) {
  dispatch(stateFrame("DSE"));
  window->memoLogClick();
  EXPECT_FALSE(window->statePanelRed());
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("04/25/13:07\tRelease. Error message"));
  ASSERT_TRUE(formtest::waitFor([&] { return received("E", "CR") == 1; }));
  QByteArray clear;
  // The clear request has no leading zeros, so it is found as an 11-byte frame of type E; the last
  // such frame is taken.
  for (const QByteArray& frame : simulated->received())
    if (frame.size() == 11 && frame.at(3) == 'E') clear = frame;
  EXPECT_EQ(clear, QByteArray::fromHex("553c554505004352000d00"));

  // Black panel: no request; red panel while a transfer runs (not ready): no request.
  window->memoLogClick();
  dispatch(stateFrame("DSE"));
  link->setReady(false);
  window->memoLogClick();
  ASSERT_TRUE(drain(link, *simulated));
  EXPECT_EQ(received("E", "CR"), 1);
}

TEST_F(MachineWindowTest, ErrorTextsByNameMatchTheBuiltInTableAndALanguageModuleReplacesThem) {
  // Every code from 0 to 255 must give the same text by name as the built-in table, which holds 64
  // texts.
  for (unsigned code = 0; code < 256; ++code)
    EXPECT_EQ(machineErrorText(code).toStdString(), MachineErrorCodeText(code)) << code;
  EXPECT_EQ(builtInMachineErrorTexts().size(), 64u);

  QTemporaryDir modules;
  const QString module = modules.filePath(QStringLiteral("zorvolan.deu"));
  // The module replaces text 60 and the shared text for codes without one of their own, so code 23
  // takes the replacement too.
  ASSERT_TRUE(formtest::makeModule(
      formtest::translationSource({{"SError60", "X limit", "X-Grenze"}, {"SErrorOther", "undefinition", "undefiniert"}}),
      modules.filePath(QStringLiteral("zorvolan.deu.ts")), module));
  QTranslator translator;
  ASSERT_TRUE(translator.load(module));
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  Bytes error = machineFrame('E', "\x01\x02\x03", 12);
  error[10] = 60;
  dispatch(error);
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("E-60 X-Grenze"));
  error[10] = 23;
  dispatch(error);
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("E-23 undefiniert"));
  // Removed so later tests see the built-in texts again.
  QCoreApplication::removeTranslator(&translator);
}

TEST_F(MachineWindowTest, MachineMessageShowsTwentyCharactersWithItsDate) {
  Bytes frame = machineFrame('I', "G", 49);
  putText(frame, 11, "123456789012345678901234567890");
  // Bytes 37 to 40 give the stamp from the frame itself, not the window clock: byte 38 comes first
  // (05), then byte 37 (04), then 09:07.
  frame[37] = 4;
  frame[38] = 5;
  frame[39] = 9;
  frame[40] = 7;
  dispatch(frame);
  // Only the first 20 of the 30 characters are shown.
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("05/04/09:07\t12345678901234567890"));
  EXPECT_FALSE(window->logInRed());
}

TEST_F(MachineWindowTest, DatedLinesAreTrimmedToTwoHundredAndSavedNewestFirst) {
  // 201 dated lines leave 200: "event 1", the oldest, is dropped.
  for (int i = 1; i <= 201; ++i) window->AddLogLine(QStringLiteral("event %1").arg(i));
  EXPECT_EQ(window->LogLines().size(), 200);
  QFile file(window->LogFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("04/25/13:07\tevent 201\r\n"));
  EXPECT_TRUE(text.endsWith("04/25/13:07\tevent 2\r\n"));
  // Lines end in CR LF, one per kept line, newest at the top.
  EXPECT_EQ(text.count("\r\n"), 200);
  EXPECT_EQ(QFileInfo(window->LogFilePath()).fileName(), QStringLiteral("HEAD_A.lgh"));
  EXPECT_EQ(QFileInfo(window->LogFilePath()).absolutePath(), DataFolder::path());
}

TEST_F(MachineWindowTest, TheLogComesBackWhenTheMachineConnectsAgain) {
  window->AddLogLine(QStringLiteral("first"));
  dispatch(stateFrame("DSE"));
  openWindow();
  // The error stop's line is the newest, so it comes back first, above "first".
  EXPECT_EQ(window->LogLines(),
            (QStringList{QStringLiteral("04/25/13:07\tE-??? Default error"), QStringLiteral("04/25/13:07\tfirst")}));
  EXPECT_TRUE(window->memoLog->toPlainText().startsWith(QStringLiteral("04/25/13:07\tE-??? Default error")));
}

TEST_F(MachineWindowTest, AFiveHundredLineLogIsCutByTheFirstDatedLine) {
  QFile file(window->LogFilePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Written with l500 at the top, so it reads as newest first like the window's own file.
  for (int i = 500; i >= 1; --i) file.write(QStringLiteral("l%1\r\n").arg(i).toUtf8());
  file.close();
  openWindow();
  // A log read back is not cut while no dated line has been added.
  EXPECT_EQ(window->LogLines().size(), 500);
  window->AddLogLine(QStringLiteral("new"));
  EXPECT_EQ(window->LogLines().size(), 200);
  EXPECT_EQ(window->LogLines().first(), QStringLiteral("04/25/13:07\tnew"));
  // The new line plus l500 down to l302, 199 old lines, make the 200 kept.
  EXPECT_EQ(window->LogLines().last(), QStringLiteral("l302"));
}

TEST_F(MachineWindowTest, AnUnwritableLogKeepsTheLinesShown) {
  // A folder where the file should be makes every write fail.
  ASSERT_TRUE(QDir().mkpath(window->LogFilePath()));  // a folder where the file should be
  window->AddLogLine(QStringLiteral("kept"));
  EXPECT_EQ(window->LogLines().value(0), QStringLiteral("04/25/13:07\tkept"));
  EXPECT_TRUE(QFileInfo(window->LogFilePath()).isDir());
}

// ---- pattern list -------------------------------------------------------------------------------

Bytes listPage(int current, int lastPage, int page, std::initializer_list<std::pair<int, const char*>> entries) {
  // A 13-byte header and one 16-byte slot per entry plus one more. Current design at byte 9, last
  // page at 11, this page at 12, and each entry's stitches are 1024 + 100 × number, so design 5
  // has 1524.
  Bytes frame = machineFrame('M', "PPM", 13 + 16 * (entries.size() + 1));
  le::put16(frame, 9, static_cast<std::uint16_t>(current));
  frame[11] = static_cast<std::uint8_t>(lastPage);
  frame[12] = static_cast<std::uint8_t>(page);
  std::size_t offset = 13;
  for (const auto& [number, name] : entries) {
    putPageEntry(frame, offset, static_cast<std::uint16_t>(number), name, 1024u + 100u * number);
    offset += 16;
  }
  return frame;
}

TEST_F(MachineWindowTest, ThreePagesNeedTwoRequestsAndShowTheCurrentPattern) {
  Bytes reconciled;
  // Keeps a copy of the frame the window passed on, to show the hook was called.
  window->hooks().ReconcileDesignList16 = [&reconciled](const FrameView& frame) {
    reconciled.assign(frame.bytes().begin(), frame.bytes().end());
    return TMDIChild::Hooks::ReconciledDesign{};
  };
  dispatch(listPage(5, 2, 0, {{1, "ONE"}, {2, "TWO"}}));
  // A page other than the last shows the hourglass and starts the five-second list timer.
  EXPECT_TRUE(window->hourglassShown());
  EXPECT_TRUE(window->tmRecvDesignListTimer->isActive());
  EXPECT_EQ(window->tmRecvDesignListTimer->interval(), 5000);
  dispatch(listPage(5, 2, 1, {{5, "FIVE"}}));
  dispatch(listPage(5, 2, 2, {{9, "NINE"}}));
  EXPECT_FALSE(window->hourglassShown());
  EXPECT_FALSE(window->tmRecvDesignListTimer->isActive());
  // The last page ends both; the four entries of the three pages are kept.
  EXPECT_EQ(window->PatternList().size(), 4u);
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("005  FIVE      1524\n"));
  // Design 5 is found on page 1: 1524 − 1024 gives a maximum of 500.
  EXPECT_EQ(window->progressMaximum(), 500);
  EXPECT_FALSE(reconciled.empty());
  // Pages 1 and 2 were each asked for once.
  ASSERT_TRUE(formtest::waitFor([&] { return received("R", "RD") == 2; }));
}

TEST_F(MachineWindowTest, CurrentPatternMissingFromTheListIsNotShownAsAnother) {
  dispatch(listPage(7, 0, 0, {{1, "ONE"}, {2, "TWO"}}));
  // A current number missing from the list reads as not found, never as another entry.
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("Pattern is not found."));
  EXPECT_EQ(colourOf(window->lblPatternName, QPalette::WindowText), Red);
}

TEST_F(MachineWindowTest, BadPageIsReportedAfterTheHandlerReturned) {
  dispatch(listPage(0, 1, 0, {{1, "ONE"}}));
  bool shownInside = false;
  QString text;
  auto answered = formtest::whenModalShows([&text](QWidget* box) {
    for (QLabel* label : box->findChildren<QLabel*>())
      if (!label->text().isEmpty()) text = label->text();
    box->close();
  });
  dispatch(listPage(0, 1, 2, {{2, "TWO"}}));
  // Checked just after the handler returned: the message box must not have opened inside it.
  shownInside = QApplication::activeModalWidget() != nullptr;
  EXPECT_FALSE(shownInside);
  EXPECT_FALSE(window->hourglassShown());
  ASSERT_TRUE(formtest::waitFor([&] { return *answered; }));
  EXPECT_EQ(text, QStringLiteral("No receiving data."));
}

TEST_F(MachineWindowTest, PatternNamesFrameShowsTheCurrentEntry) {
  Bytes frame = machineFrame('M', "PPN", 1599);
  // Byte 9 names design 2 as current, the number put at byte 26 ahead of the second name, so that
  // entry's line shows.
  frame[9] = 2;
  frame[10] = 1;
  putText(frame, 12, "FIRST");
  frame[26] = 2;
  // Zero bytes inside a name show as spaces; those at its end are dropped.
  putText(frame, 28, std::string_view("SEC\0ND\0\0", 8));
  // 3024 stitches give a maximum of 2000.
  le::put16(frame, 38, 3024);
  frame[1594] = 'R';
  // The 'R' field carries total 2 and current 1, read as "2 / 2".
  le::put16(frame, 1595, 2);
  le::put16(frame, 1597, 1);
  dispatch(frame);
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("002  SEC ND    3024\n"));
  EXPECT_EQ(window->progressMaximum(), 2000);
  EXPECT_EQ(window->progressPosition(), 0);
  EXPECT_EQ(window->edRepeat2->text(), QStringLiteral("2 / 2"));
  // No current design: the line reads not found and the counter is cleared.
  frame[9] = 0;
  dispatch(frame);
  EXPECT_EQ(window->lblPatternName->text(), QStringLiteral("Pattern is not found."));
  EXPECT_EQ(window->edRepeat2->text(), QString());
}

TEST_F(MachineWindowTest, ReconciledDesignListSetsOrClearsTheThumbnail) {
  TMDIChild::Hooks::ReconciledDesign answer;
  window->hooks().ReconcileDesignList8 = [&answer](const FrameView&) { return answer; };
  Bytes frame = machineFrame('M', "PPN", 1599);
  frame[9] = 1;
  frame[10] = 1;
  putText(frame, 12, "ROSE");

  // A path from the cache sets the thumbnail flag and keeps the path; an empty answer clears the
  // flag.
  answer = std::optional<QString>(QStringLiteral("/designs/rose.tap"));
  dispatch(frame);
  EXPECT_TRUE(window->thumbnailFlag());
  EXPECT_EQ(window->machineDesignPath(), QStringLiteral("/designs/rose.tap"));

  answer = std::optional<QString>();  // the cache does not know the current design
  dispatch(frame);
  EXPECT_FALSE(window->thumbnailFlag());
}

// ---- buttons and the windows they open ----------------------------------------------------------

TEST_F(MachineWindowTest, DetailOpensTheProductionWindowOfTheModelsGroup) {
  FakeParts parts;
  // The machine answers the state request at once with a stop, so the detail window may open.
  simulated->setStateReply("DSN", 0);
  // Type 2 opens Tdetail2 and type 6 Tdetail3; each modal is accepted and the window is enabled
  // again with no detail window left.
  for (int type : {2, 6}) {
    StatusFields f;
    f.typeCode = type;
    dispatch(statusFrame(f));
    auto closed = formtest::whenModalShows([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    window->sbDetailClick();
    EXPECT_TRUE(*closed);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->productionDetail(), nullptr);
  }
  EXPECT_EQ(partsJournal(), (QStringList{QStringLiteral("Tdetail2 for HEAD_A"), QStringLiteral("Tdetail3 for HEAD_A")}));
}

TEST_F(MachineWindowTest, BusyOrMenuMachineOpensNothing) {
  FakeParts parts;
  const struct {
    const char* reply;
    int delay;
    const char* text;
  } cases[] = {{"DSM", 0, "Machine is \"MENU\"."}, {"DSN", -1, "Machine is busy"}};
  for (const auto& c : cases) {
    // Each case sets its own reply before the click; the message box is awaited for up to ten
    // seconds.
    simulated->setStateReply(c.reply, c.delay);
    QString text;
    auto answered = formtest::whenModalShows(
        [&text](QWidget* box) {
          for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) text = label->text();
          box->close();
        },
        10000);
    window->sbRemoteClick();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    // Neither case opens any window part.
    EXPECT_TRUE(partsJournal().isEmpty());
    EXPECT_TRUE(window->isEnabled());
  }
}

TEST_F(MachineWindowTest, RepliesReachThePanelOnlyWhileItIsOpen) {
  FakeParts parts;
  simulated->setStateReply("DSN", 0);
  StatusFields f;
  f.typeCode = 6;
  dispatch(statusFrame(f));
  auto whileOpen = formtest::whenModalShows([&](QWidget* modal) {
    // With the needle dialog open, a PN reply goes to it.
    parts.panel->needle = true;
    dispatch(stateFrame("DDD"));
    dispatch(statusFrame(f));
    dispatch(machineFrame('M', "PN", 30));
    dispatch(machineFrame('M', "RCR", 40));
    // Cap mode replies go to the panel until the create dialog is open; the same reply then goes
    // to the create settings.
    window->SetCreateDialogOpen(true);
    dispatch(machineFrame('M', "RCR", 40));
    dispatch(machineFrame('O', "DTY", 11));
    static_cast<QDialog*>(modal)->reject();
  });
  window->sbRemoteClick();
  ASSERT_TRUE(*whileOpen);
  EXPECT_EQ(partsJournal(), (QStringList{
                                QStringLiteral("SetMachineType 6 12"),
                                QStringLiteral("ReceiveMachineState MDDD"),
                                QStringLiteral("ShowRemotePatternInfo MPI"),
                                QStringLiteral("ShowNeedleReply MPN"),
                                QStringLiteral("ReceiveCapModes MRCR"),
                                QStringLiteral("ReceiveCreateSettings MRCR"),
                                QStringLiteral("ShowTopReply ODTY"),
                            }));
  // The panel is gone once its dialog is rejected.
  EXPECT_EQ(window->remotePanel(), nullptr);
  partsJournal().clear();
  dispatch(stateFrame("DDD"));
  dispatch(machineFrame('M', "PN", 30));
  // After the panel closed, replies reach no part and the window shows the state itself.
  EXPECT_TRUE(partsJournal().isEmpty());
  EXPECT_EQ(visibleOne(stateIcons()), window->Image1Drive) << "with the panel closed the window shows the state";
}

TEST_F(MachineWindowTest, ClosingTheWindowClosesItsDialogsPanelLast) {
  FakeParts parts;
  simulated->setStateReply("DSN", 0);
  QPointer<TMDIChild> guard(window.get());
  auto closeInside = formtest::whenModalShows([&](QWidget*) {
    parts.panel->needle = true;
    window->close();
  });
  window->sbRemoteClick();
  ASSERT_TRUE(*closeInside);
  // The window's close ends the needle dialog before the panel.
  EXPECT_EQ(partsJournal(), (QStringList{QStringLiteral("SetMachineType 0 0"), QStringLiteral("close needle dialog"),
                                         QStringLiteral("close panel")}));
}

TEST_F(MachineWindowTest, DesignViewWithoutAPictureSaysSo) {
  QString text;
  auto answered = formtest::whenModalShows([&text](QWidget* box) {
    for (QLabel* label : box->findChildren<QLabel*>())
      if (!label->text().isEmpty()) text = label->text();
    box->close();
  });
  window->sbDesignClick();
  EXPECT_TRUE(*answered);
  // No design has a picture yet, so the design view only shows this message.
  EXPECT_EQ(text, QStringLiteral("No picture data"));
}

TEST_F(MachineWindowTest, BreakDisconnectsThisMachine) {
  QSignalSpy gone(link, &MachineLink::disconnected);
  window->btnCloseClick();
  // The signal may already have come during the click, so the count is checked before waiting.
  EXPECT_TRUE(gone.count() == 1 || gone.wait(5000));
}

}  // namespace
