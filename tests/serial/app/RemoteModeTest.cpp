// "Remote Mode" of the serial main window: the main window with the link its own settings
// name on one end of a socat pair, the simulated machine on the other; the link's ready check
// runs on a clock and timers the test drives. A stand-in for the remote panel records what
// it saw while it was shown.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/core/SerialSettings.h"
#include "common/formats/TapeEncoder.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "serial/app/MachineReady.h"
#include "serial/app/RemotePanelHost.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/link/SerialLink.h"
#include "serial/link/UsbLink.h"
#include "serial/link/UsbTransport.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/PortChoiceDriver.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/link/UsbFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"
#include "tools/simulator/UsbMachine.h"

namespace {

using namespace std::chrono_literals;
using C = MainControl;
using Icon = MessageBoxKind::Icon;
using serialtest::RecordedBox;
using Clock = std::chrono::steady_clock;

const QByteArray StateRequest = QByteArray::fromHex("000000000000553c5552050052 4aff0d00");
const QByteArray RemoteModeFrame = QByteArray::fromHex("000000000000553c554d0800 4643ff2f5a000d00");
const QByteArray Marker = QByteArray::fromHex("553c554d");

const RecordedBox Busy{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Machine is busy")};
const RecordedBox Interrupted{Icon::Information, QStringLiteral("INFORMATION"),
                              QStringLiteral("Communication has been interrupted!")};
const QString UsbText = QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable.");

// What the stand-in panel saw while it was shown.
struct PanelRun {
  std::chrono::milliseconds shownAt{};  // on the test's clock, from the click
  bool routedToRemote = false;          // the dispatcher's remote-mode flag
  bool mainWindowVisible = true;
  bool remoteControls = false;  // the main window's controls in remote mode
  qsizetype bytesReceived = 0;  // by the machine, when the panel showed
};

// Every control's state, the tool bar's included.
struct ControlSnapshot {
  std::vector<std::pair<bool, bool>> actions;
  bool toolBar = false;
  bool operator==(const ControlSnapshot&) const = default;
};

class RemoteModeTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = [this](SettingsStore& store) -> std::unique_ptr<MachineConnection> {
      return std::make_unique<SerialLink>(SerialSettings::readSerialLine(store), clock.clock(), timers.factory());
    };
    options.runRemotePanel = [this](TMainForm& shown) {
      panelRuns.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(clock.now - Clock::time_point{}),
                           shown.dispatcher()->conditions().remoteMode, shown.isVisible(),
                           shown.windowState().remoteMode, machine.bytesReceived().size()});
    };
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
  }
  void TearDown() override { form.reset(); }

  void openForm() {
    form = makeForm();
    form->tmComWatchTimer();
    ASSERT_TRUE(form->connection().isPortOpen());
  }

  // Clicks "Remote Mode" while the machine answers the state request at `answerAt` on the
  // test's clock with `letters` (none: it stays silent), and returns once the command has
  // ended. The test's clock starts at 0 with the click; it moves only as the machine's answer
  // and the check's own timer say.
  void clickRemoteMode(std::optional<std::chrono::milliseconds> answerAt, const QByteArray& letters = "DSN") {
    machine.setStateReply(letters, -1);  // the test sends the answer itself
    clock.now = Clock::time_point{};
    const qsizetype start = machine.bytesReceived().size();
    enum class Step { AwaitRequest, AwaitState, Done } step = Step::AwaitRequest;
    QTimer driver;
    driver.setInterval(1);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      switch (step) {
        case Step::AwaitRequest:
          if (machine.bytesReceived().size() < start + StateRequest.size()) return;
          lockedDuringCheck = !form->tbMode->isEnabled() && !form->control(C::tbtnRemoteMode)->isEnabled() &&
                              !form->control(C::File1)->isEnabled();
          stateDuringCheck = form->GetMachineState();
          if (!answerAt) {
            // Silent: the check's timer at its limit ends it.
            EXPECT_EQ(waitTimer().interval, 2000ms);
            clock.now += 2000ms;
            waitTimer().fire();
            step = Step::Done;
            return;
          }
          clock.now += *answerAt;
          machine.sendFrame(MachineFrames::state(letters));
          step = Step::AwaitState;
          return;
        case Step::AwaitState:
          if (form->GetMachineState() == 255) return;
          // An answer before 0.9 s leaves the rest of the minimum to the timer.
          if (*answerAt < 900ms) {
            ASSERT_TRUE(waitTimer().armed);
            EXPECT_EQ(waitTimer().interval, 900ms - *answerAt);
            clock.now = Clock::time_point{} + 900ms;
            waitTimer().fire();
          }
          step = Step::Done;
          return;
        case Step::Done:
          return;
      }
    });
    driver.start();
    form->control(C::tbtnRemoteMode)->trigger();
    driver.stop();
  }
  // The check's own timer: the last one the link made.
  linktest::FakeTimers::Timer& waitTimer() { return *timers.made.back(); }
  // What reached the machine from `start` on; a marker block sent afterwards shows that
  // everything before it is in.
  QByteArray wire(qsizetype start = 0) {
    EXPECT_EQ(form->SendToMachineQuiet(0, Bytes(Marker.begin(), Marker.end())), srOk);
    EXPECT_TRUE(linktest::waitFor([this] { return machine.bytesReceived().endsWith(Marker); }));
    return machine.bytesReceived().chopped(Marker.size()).mid(start);
  }
  ControlSnapshot snapshot() const {
    ControlSnapshot shot;
    for (std::size_t i = 0; i < MainControlCount; ++i) {
      const QAction* action = form->control(static_cast<MainControl>(i));
      shot.actions.emplace_back(action ? action->isEnabled() : false, action ? action->isChecked() : false);
    }
    shot.toolBar = form->tbMode->isEnabled();
    return shot;
  }
  void expectPatternMode() {
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->windowState().remoteMode);
    EXPECT_FALSE(form->dispatcher()->conditions().remoteMode);
    EXPECT_TRUE(form->control(C::tbtnSendMode)->isChecked());
    EXPECT_FALSE(form->control(C::tbtnRemoteMode)->isChecked());
    EXPECT_TRUE(form->control(C::tbtnRemoteMode)->isEnabled());
    EXPECT_TRUE(form->control(C::tbtnOpen)->isEnabled());
    EXPECT_TRUE(form->tbMode->isEnabled());
    EXPECT_TRUE(form->control(C::File1)->isEnabled());
  }

  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  linktest::FakeClock clock;
  linktest::FakeTimers timers;
  std::unique_ptr<TMainForm> form;
  std::vector<PanelRun> panelRuns;
  bool lockedDuringCheck = false;
  int stateDuringCheck = -1;
};

// When the ready check lets the command go on, and what the operator is told when not. A
// ready machine gets the remote-mode frame right after the state request, and the panel shows
// over the hidden main window with the replies routed to it; afterwards the window is back in
// pattern mode.
TEST_F(RemoteModeTest, ReadyCheckDecidesAndTimesTheEntry) {
  struct Case {
    const char* name;
    std::optional<std::chrono::milliseconds> answerAt;
    QByteArray letters;
    std::chrono::milliseconds endsAt;
    bool entered;
  };
  const std::vector<Case> cases{
      {"ready at 0.1 s: on at the 0.9 s mark", 100ms, "DSN", 900ms, true},
      {"ready at 1.5 s: on at once", 1500ms, "DSN", 1500ms, true},
      {"busy at 0.3 s", 300ms, "DSM", 900ms, false},
      {"busy at 1.2 s", 1200ms, "DSM", 1200ms, false},
      {"silent: the limit at 2 s", std::nullopt, "DSN", 2000ms, false},
  };
  openForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serialtest::RecordingBoxes boxes;
    panelRuns.clear();
    const qsizetype start = machine.bytesReceived().size();
    clickRemoteMode(c.answerAt, c.letters);
    EXPECT_TRUE(lockedDuringCheck) << "the tool bar and the menus are held during the check";
    EXPECT_EQ(stateDuringCheck, 255);
    if (c.entered) {
      ASSERT_EQ(panelRuns.size(), 1u);
      EXPECT_EQ(panelRuns[0].shownAt, c.endsAt);
      EXPECT_TRUE(panelRuns[0].routedToRemote);
      EXPECT_FALSE(panelRuns[0].mainWindowVisible);
      EXPECT_TRUE(panelRuns[0].remoteControls);
      EXPECT_TRUE(boxes.boxes.empty());
      EXPECT_EQ(wire(start), StateRequest + RemoteModeFrame) << "the remote-mode frame, once, nothing on leaving";
    } else {
      EXPECT_TRUE(panelRuns.empty());
      EXPECT_EQ(clock.now - Clock::time_point{}, c.endsAt);
      EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{Busy}));
      EXPECT_EQ(wire(start), StateRequest) << "no remote-mode frame";
    }
    expectPatternMode();
  }
}

// A link that refuses the request: the box of its result, nothing sent, no wait (the test
// moves no clock and fires no timer).
TEST_F(RemoteModeTest, RefusedRequestShowsItsResult) {
  openForm();
  form->connection().shutDown();
  serialtest::RecordingBoxes boxes;
  form->control(C::tbtnRemoteMode)->trigger();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{Interrupted}));
  EXPECT_TRUE(panelRuns.empty());
  EXPECT_TRUE(machine.received().isEmpty());
  expectPatternMode();
}

// The tool bar comes back as it was, with and without pattern windows: needle down and dot
// size pressed by the operator stay pressed; without a pattern window the pattern buttons stay
// off.
TEST_F(RemoteModeTest, ToolBarComesBackAsItWas) {
  options.patterns = nullptr;
  options.makePatterns = [](TMainForm& shown) -> std::unique_ptr<PatternFiles> {
    return std::make_unique<zorvolink::PatternWindows>(*shown.mdiArea, shown,
                                                       [&shown] { return shown.PatternReadContext(); });
  };
  openForm();
  {
    const ControlSnapshot before = snapshot();
    serialtest::RecordingBoxes boxes;
    clickRemoteMode(50ms);
    ASSERT_EQ(panelRuns.size(), 1u);
    EXPECT_EQ(snapshot(), before);
    for (C off : {C::tbtnPatternSend, C::tbtnJumpLine, C::tbtnZoomin, C::tbtnZoomout, C::tbtnBackColor,
                  C::tbtnDotSize, C::tbtnNdlDown})
      EXPECT_FALSE(form->control(off)->isEnabled()) << controlName(off);
  }
  for (int windows : {1, 2}) {
    SCOPED_TRACE(windows);
    // A pattern opened in its window, the way the Open command does.
    StitchList stitches;
    stitches.Append(StitchRecord::ColourChange(1));
    for (int i = 0; i < 4; ++i) stitches.Append(StitchRecord::Move(20, i % 2 == 0 ? 20 : -20));
    stitches.Append(StitchRecord::End());
    const std::filesystem::path file = lines / ("p" + std::to_string(windows) + ".tap");
    ASSERT_TRUE(writeTapeFile(stitches, TapeDialect::Zorvo, file).ok);
    ASSERT_TRUE(form->patternFiles().OpenPatternFile(QString::fromStdString(file.string())));
    ASSERT_TRUE(linktest::waitFor([&] { return form->windowState().patternWindows == windows; }));
    if (!form->control(C::tbtnNdlDown)->isChecked()) form->control(C::tbtnNdlDown)->trigger();
    ASSERT_TRUE(form->control(C::tbtnDotSize)->isEnabled());
    if (!form->control(C::tbtnDotSize)->isChecked()) form->control(C::tbtnDotSize)->trigger();
    ASSERT_TRUE(form->control(C::tbtnNdlDown)->isChecked());
    ASSERT_TRUE(form->control(C::tbtnDotSize)->isChecked());
    const ControlSnapshot before = snapshot();
    panelRuns.clear();
    serialtest::RecordingBoxes boxes;
    clickRemoteMode(50ms);
    ASSERT_EQ(panelRuns.size(), 1u);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(form->control(C::tbtnPatternSend)->isEnabled());
  }
}

// Multi mode: the port is chosen first; Cancel ends the command with nothing sent and
// "Remote Mode" up again. Send goes on to the check on the port chosen.
TEST_F(RemoteModeTest, MultiModeChoosesThePortFirst) {
  bool confirm = false;
  int choices = 0;
  options.portChoice.selectPort = [&](TMainForm& shown) {
    ++choices;
    EXPECT_FALSE(shown.connection().isPortOpen()) << "the port is free while the operator chooses";
    return confirm;
  };
  openForm();
  form->SetMultiConnection(true);
  serialtest::RecordingBoxes boxes;
  form->control(C::tbtnRemoteMode)->trigger();
  EXPECT_EQ(choices, 1);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(panelRuns.empty());
  expectPatternMode();
  form->tmComWatchTimer();
  EXPECT_EQ(wire(), QByteArray()) << "nothing sent";

  confirm = true;
  const qsizetype start = machine.bytesReceived().size();
  clickRemoteMode(100ms);
  EXPECT_EQ(choices, 2);
  ASSERT_EQ(panelRuns.size(), 1u);
  EXPECT_EQ(wire(start), StateRequest + RemoteModeFrame);
  expectPatternMode();
}

// Multi mode, a port that does not open again within its 5 s: "COM port has already been used
// with others." under "ERROR", and the command ends there.
TEST_F(RemoteModeTest, MultiModePortThatStaysClosedEndsTheCommand) {
  serialtest::PortChoiceDriver driver(options.portChoice);
  options.portChoice.selectPort = [](TMainForm& shown) {
    SerialSettings::SerialLine line = dynamic_cast<SerialLink&>(shown.connection()).line();
    line.device = "/nonexistent/zorvo-port";
    dynamic_cast<SerialLink&>(shown.connection()).setLine(line);
    return true;
  };
  openForm();
  form->SetMultiConnection(true);
  serialtest::RecordingBoxes boxes;
  form->control(C::tbtnRemoteMode)->trigger();
  EXPECT_EQ(driver.fired, 10) << "tried every 500 ms for 5 s";
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("ERROR"),
                                                    QStringLiteral("COM port has already been used with others.")}}));
  EXPECT_TRUE(panelRuns.empty());
  EXPECT_TRUE(machine.received().isEmpty());
  expectPatternMode();
}

// The program's own panel: "Remote main" over the hidden main window, the replies routed to
// it while it shows.
TEST_F(RemoteModeTest, TheRemotePanelShowsOverTheHiddenWindow) {
  options.runRemotePanel = RunRemotePanel;
  linktest::FakeTimers panelTimers;
  QString caption;
  bool hidden = false;
  bool routed = false;
  RemotePanelParts parts;
  parts.timers = panelTimers.factory();
  parts.run = [&](TfrmRemoteMain& panel) {
    caption = panel.windowTitle();
    hidden = !form->isVisible();
    routed = form->dispatcher()->conditions().remoteMode;
  };
  setRemotePanelParts(parts);
  openForm();
  serialtest::RecordingBoxes boxes;
  clickRemoteMode(100ms);
  setRemotePanelParts({});
  EXPECT_EQ(caption, QStringLiteral("Remote main"));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(routed);
  EXPECT_TRUE(boxes.boxes.empty());
  expectPatternMode();
}

// The USB method: the link over the machine's pipes, its ready check on the test's clock.
class RemoteModeUsbTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = [this](SettingsStore& store) -> std::unique_ptr<MachineConnection> {
      return std::make_unique<UsbLink>(makeUsbTransport(store), clock.clock(), timers.factory());
    };
    options.runRemotePanel = [this](TMainForm& shown) {
      ++panels;
      routedWhileShown = shown.dispatcher()->conditions().remoteMode;
    };
    store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
    store(QStringLiteral("USBDEVICE/DeviceRoot"), usbtest::qpath(root.path()));
  }

  TempFolder root;
  linktest::FakeClock clock;
  linktest::FakeTimers timers;
  serialtest::RecordingBoxes boxes;
  int panels = 0;
  bool routedWhileShown = false;
};

// Without a device reading its pipe: refused at once with the USB text under "ERROR", no
// state request.
TEST_F(RemoteModeUsbTest, UnpluggedUsbIsRefusedWithoutARequest) {
  usbtest::HandDevice device(root / "machine1");  // the pipes are there, nobody reads
  auto form = makeForm();
  ASSERT_FALSE(form->connection().isPortOpen());
  boxes.boxes.clear();  // the start's own notice

  form->control(C::tbtnRemoteMode)->trigger();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("ERROR"), UsbText}}));
  EXPECT_EQ(panels, 0);
  device.openReader();
  EXPECT_TRUE(device.read().empty()) << "no state request";
  EXPECT_FALSE(form->control(C::tbtnRemoteMode)->isChecked());
  EXPECT_TRUE(form->control(C::tbtnSendMode)->isChecked());
  EXPECT_TRUE(form->tbMode->isEnabled());
}

// A ready machine on its pipes: the state request, the remote-mode frame, the panel.
TEST_F(RemoteModeUsbTest, ReadyMachineOnItsPipesGetsTheRemoteModeFrame) {
  UsbMachine device;
  ASSERT_FALSE(device.plug(usbtest::qpath(root / "machine1")).has_value());
  device.machine().setStateReply("DSN", 0);
  auto form = makeForm();
  ASSERT_TRUE(form->connection().isPortOpen());
  // The answer at once: the rest of the 0.9 s is the check's timer, fired here.
  QTimer driver;
  driver.setInterval(1);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (form->GetMachineState() != 0 || timers.made.empty() || !timers.made.back()->armed) return;
    EXPECT_EQ(timers.made.back()->interval, 900ms);
    clock.now += 900ms;
    timers.made.back()->fire();
  });
  driver.start();
  form->control(C::tbtnRemoteMode)->trigger();
  driver.stop();
  EXPECT_EQ(panels, 1);
  EXPECT_TRUE(routedWhileShown);
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_TRUE(linktest::waitFor(
      [&] { return device.machine().bytesReceived().size() >= StateRequest.size() + RemoteModeFrame.size(); }));
  EXPECT_EQ(device.machine().bytesReceived(), StateRequest + RemoteModeFrame);
  EXPECT_FALSE(form->windowState().remoteMode);
}

// The refusal table the panel and its dialogs share, and the panel's hold while a check runs.
class ScriptedCheck final : public MachineReadyCheck {
 public:
  ReadyRefusal CheckMachineReady() override {
    ++runs;
    if (during) during();
    return answer;
  }
  ReadyRefusal answer = ReadyRefusal::None;
  std::function<void()> during;
  int runs = 0;
};

TEST(MachineReadyTest, RefusalForEachResultAndState) {
  struct Case {
    TSendResult result;
    int state;
    ReadyRefusal refusal;
    const char* text;
  };
  const std::vector<Case> cases{
      {srOk, 0, ReadyRefusal::None, ""},
      {srOk, 4, ReadyRefusal::None, ""},
      {srOk, 64, ReadyRefusal::None, ""},
      {srOk, 68, ReadyRefusal::Busy, "Machine is busy"},
      {srOk, 255, ReadyRefusal::Busy, "Machine is busy"},
      {srCutOff, 0, ReadyRefusal::CutOff, "A connection is cut off!"},
      {srTimeOut, 255, ReadyRefusal::TimeOut, "Communication has been interrupted!"},
      {srUsbNotReady, 255, ReadyRefusal::UsbNotReady,
       "USB is not ready. Re-turn on ZorvoLink after connect the USB cable."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.result << "/" << c.state);
    EXPECT_EQ(readyRefusalFor(c.result, c.state), c.refusal);
    serialtest::RecordingBoxes boxes;
    ScriptedCheck check;
    check.answer = c.refusal;
    EXPECT_EQ(MachineReadyForCommand(check, nullptr), c.refusal == ReadyRefusal::None);
    if (c.refusal == ReadyRefusal::None) {
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{Icon::Information, QStringLiteral("INFORMATION"),
                                                        QString::fromUtf8(c.text)}}));
    }
  }
}

TEST(MachineReadyTest, TheHolderIsDisabledWhileTheCheckRuns) {
  serialtest::RecordingBoxes boxes;
  ScriptedCheck check;
  auto panel = std::make_unique<QWidget>();
  bool disabledDuring = false;
  check.during = [&] { disabledDuring = !panel->isEnabled(); };
  EXPECT_TRUE(MachineReadyForCommand(check, panel.get(), panel.get()));
  EXPECT_TRUE(disabledDuring);
  EXPECT_TRUE(panel->isEnabled());

  // A holder that was disabled stays so.
  panel->setEnabled(false);
  EXPECT_TRUE(MachineReadyForCommand(check, panel.get(), panel.get()));
  EXPECT_FALSE(panel->isEnabled());

  // One that goes away during the check: the refusal is shown over nobody.
  panel->setEnabled(true);
  check.answer = ReadyRefusal::Busy;
  check.during = [&] { panel.reset(); };
  EXPECT_FALSE(MachineReadyForCommand(check, panel.get(), panel.get()));
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{Busy}));
  EXPECT_EQ(check.runs, 3);
}

}  // namespace
