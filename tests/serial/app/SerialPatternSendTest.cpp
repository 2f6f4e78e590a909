// The Send command over the serial line: the main window with the link its own settings name
// on one end of a socat pair, the simulated machine on the other, real pattern windows over
// real files. What reaches the machine is compared with what the send must put on the line:
// "RJ" (two-way machines), [the sidecar, a zero block], a zero block, the pattern without a
// DST header in pieces of 512 bytes, a closing zero block. The send's two 1 s waits are timers
// the test fires once what they wait for is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/formats/DriveKind.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/DataFolder.h"
#include "serial/app/SerialPatternSend.h"
#include "serial/app/TprogForm.h"
#include "serial/link/SerialLink.h"
#include "serial/patterns/PatternWindows.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using Icon = MessageBoxKind::Icon;
using serialtest::RecordedBox;

const QByteArray StateRequest = QByteArray::fromHex("000000000000553c5552050052 4aff0d00");
const QByteArray Zeros(12, '\0');
const QByteArray Marker = QByteArray::fromHex("553c554d");

const RecordedBox Complete{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Complete")};
const RecordedBox NoSetting{Icon::Information, QStringLiteral("INFORMATION"),
                            QStringLiteral("It was unable to send a setting.")};
const RecordedBox BreakOff{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Break off")};
const RecordedBox Interrupted{Icon::Information, QStringLiteral("ERROR"),
                              QStringLiteral("Communication has been interrupted!")};
const RecordedBox PortInUse{Icon::Information, QStringLiteral("ERROR"),
                            QStringLiteral("COM port has already been used with others.")};
const RecordedBox Busy{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Machine is busy")};

// A readable pattern body of exactly `size` bytes: tape records up to the end record, then
// bytes the readers never look at (they stop at the end record).
QByteArray patternBody(std::size_t size, unsigned seed) {
  StitchList list;
  list.Append(StitchRecord::ColourChange(0));
  for (int i = 0; i < 30; ++i) list.Append(StitchRecord::Move(i % 2 ? 12 : -12, i % 3 ? 9 : -9));
  list.Append(StitchRecord::End());
  const Bytes records = encodeTape(list, TapeDialect::Zorvo);
  QByteArray body(reinterpret_cast<const char*>(records.data()), static_cast<qsizetype>(records.size()));
  for (std::size_t i = body.size(); i < size; ++i) body.append(static_cast<char>((i * 31 + seed + i / 509) & 0xFF));
  return body;
}

// The send's waits: the test ends each once what it waits for is there.
class ManualWaits {
 public:
  struct Slot {
    bool armed = false;
    std::function<void()> fired;
  };
  StateWait::TimerFactory factory() {
    return [this] {
      auto timer = std::make_unique<Timer>();
      timer->slot = std::make_shared<Slot>();
      current_ = timer->slot;
      return timer;
    };
  }
  // Ends the armed wait, if any, when `ready` holds.
  void fireWhen(const std::function<bool()>& ready) {
    const auto slot = current_.lock();
    if (!slot || !slot->armed || !ready()) return;
    slot->armed = false;
    auto fired = slot->fired;
    fired();
  }

 private:
  struct Timer final : WaitTimer {
    std::shared_ptr<Slot> slot;
    ~Timer() override { slot->armed = false; }
    void start(std::chrono::milliseconds, std::function<void()> fired) override {
      slot->armed = true;
      slot->fired = std::move(fired);
    }
    void stop() override { slot->armed = false; }
  };
  std::weak_ptr<Slot> current_;
};

class SerialPatternSendTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.path().string())));
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    options.patterns = nullptr;
    options.volumes = &volumes;
    options.makePatterns = [](TMainForm& form) -> std::unique_ptr<PatternFiles> {
      return std::make_unique<zorvolink::PatternWindows>(*form.mdiArea, form,
                                                         [&form] { return form.PatternReadContext(); });
    };
    options.serialSendTimers = waits.factory();
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    store(QStringLiteral("RATESETTING/SpeedBaud"), QStringLiteral("9600"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 9600).has_value());
  }
  void TearDown() override { form.reset(); }

  // The window, its port opened by the watch's first tick.
  void openForm() {
    form = makeForm();
    form->tmComWatchTimer();
    link = dynamic_cast<SerialLink*>(&form->connection());
    ASSERT_NE(link, nullptr);
    QObject::connect(form.get(), &TMainForm::patternSendFinished, form.get(), [this](int result) { finished = result; });
  }
  // A pattern file in a pattern window of its own: `header` (a DST family's 512 bytes) and
  // `body`.
  QString openPattern(const std::string& name, const QByteArray& body, const QByteArray& header = {}) {
    writeBytes(designs / name, (header + body).toStdString());
    const QString path = QString::fromStdString((designs / name).string());
    EXPECT_TRUE(form->patternFiles().OpenPatternFile(path));
    return path;
  }
  // The Send command, run to its end: the state wait ends once the machine has answered (or,
  // for a silent machine, once "RJ" has reached it); the end wait at once.
  std::optional<int> send(const std::function<void()>& whileRunning = {}) {
    finished.reset();
    const qsizetype start = machine.bytesReceived().size();
    form->PatternSendClick();
    if (whileRunning) whileRunning();
    EXPECT_TRUE(formtest::waitFor(
        [this, start] {
          waits.fireWhen([this, start] {
            return form->GetMachineState() != SerialPatternSend::NoAnswerState ||
                   (silent && machine.bytesReceived().size() >= start + StateRequest.size());
          });
          return finished.has_value();
        },
        30000));
    return finished;
  }
  // A marker block after everything else: once it is in, whatever the send wrote is in too.
  QByteArray wireThenMarker() {
    EXPECT_EQ(form->SendToMachineQuiet(form->CommMethod(), Bytes(Marker.begin(), Marker.end())), srOk);
    EXPECT_TRUE(formtest::waitFor([this] { return machine.bytesReceived().endsWith(Marker); }));
    return machine.bytesReceived().chopped(Marker.size());
  }
  bool controlsHeld() const { return !form->control(MainControl::File1)->isEnabled() || !form->tbMode->isEnabled(); }

  TempFolder lines;
  TempFolder designs;
  TempFolder data;
  FixedDrives volumes;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  ManualWaits waits;
  std::unique_ptr<TMainForm> form;
  SerialLink* link = nullptr;
  std::optional<int> finished;
  bool silent = false;  // the machine does not answer "RJ"
};

// The DST family is known by its extension in any case: its 512-byte header stays at home.
// With sidecars not sent (Zv1Wr 1, the default) a sidecar beside it stays at home too, and
// the operator is told before "Complete".
TEST_F(SerialPatternSendTest, DstFamilyWithoutItsHeaderInAnyCase) {
  const QByteArray header(512, 'H');
  const QByteArray body = patternBody(10000, 1);
  openForm();
  for (const char* name : {"rose.dst", "lily.DsT"}) {
    SCOPED_TRACE(name);
    serialtest::RecordingBoxes boxes;
    const std::string stem = std::string(name).substr(0, 4);
    writeBytes(designs / (stem + ".zv1"), std::string(3072, 'S'));
    openPattern(name, body, header);
    const qsizetype start = machine.bytesReceived().size();
    ASSERT_EQ(send(), psSidecarNotSent);
    EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{NoSetting, Complete}));
    EXPECT_EQ(wireThenMarker().mid(start), StateRequest + Zeros + body + Zeros) << "10000 pattern bytes, no sidecar";
    EXPECT_FALSE(controlsHeld());
  }
}

// Sidecars sent (Zv1Wr 0): the sidecar and a zero block first. A 1000-byte TAP goes out as
// pieces of 512 and 488 bytes under the "Progress" window (maximum 1000, step 1000 / 512 = 1),
// the main window half transparent meanwhile.
TEST_F(SerialPatternSendTest, SidecarThenTheTapInPieces) {
  serialtest::RecordingBoxes boxes;
  store(QStringLiteral("RDSET/Zv1Wr"), QStringLiteral("0"));
  openForm();
  const QByteArray sidecar = patternBody(3072, 7).replace(0, 4, "SIDE");
  writeBytes(designs / "tulip.zv1", sidecar.toStdString());
  const QByteArray tap = patternBody(1000, 2);
  openPattern("tulip.tap", tap);
  std::vector<int> pieces;
  struct Seen {
    QString title;
    bool windowModal = false;
    bool onTop = false;
    int maximum = 0;
    qint64 step = 0;
    double opacity = 1;
  } seen;
  QObject::connect(link, &SerialLink::pieceWritten, form.get(), [&](int bytes) {
    pieces.push_back(bytes);
    SerialPatternSend* running = form->serialPatternSend();
    if (!running || !running->progress() || !seen.title.isEmpty()) return;
    TprogForm* progress = running->progress();
    seen = {progress->windowTitle(), progress->windowModality() == Qt::WindowModal,
            progress->windowFlags().testFlag(Qt::WindowStaysOnTopHint), progress->ProgBar->maximum(), progress->step(),
            form->windowOpacity()};
    EXPECT_EQ(progress->btnCansel->text(), QStringLiteral("Cancel"));
    // For review: the window as the operator sees it.
    QDir().mkpath(QStringLiteral("/tmp/pattern-shots"));
    progress->grab().save(QStringLiteral("/tmp/pattern-shots/serial-send-progress.png"));
  });
  ASSERT_EQ(send(), psComplete);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{Complete}));
  EXPECT_EQ(wireThenMarker(), StateRequest + sidecar + Zeros + Zeros + tap + Zeros);
  // "RJ", the sidecar (six pieces), two zero blocks, the pattern, the closing zero block.
  const std::vector<int> expected{17, 512, 512, 512, 512, 512, 512, 12, 12, 512, 488, 12};
  EXPECT_EQ(std::vector<int>(pieces.begin(), pieces.begin() + std::min(pieces.size(), expected.size())), expected);
  EXPECT_EQ(seen.title, QStringLiteral("Progress"));
  EXPECT_TRUE(seen.windowModal);
  EXPECT_TRUE(seen.onTop);
  EXPECT_EQ(seen.maximum, 1000);
  EXPECT_EQ(seen.step, 1);
  EXPECT_NEAR(seen.opacity, 0.5, 1.0 / 255) << "half transparent (the window keeps 8-bit alpha)";
  EXPECT_EQ(form->windowOpacity(), 1.0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is restored";
  EXPECT_EQ(form->serialPatternSend(), nullptr);
  EXPECT_FALSE(controlsHeld());
}

// A two-way machine that does not answer "RJ": busy, and nothing but "RJ" goes out.
TEST_F(SerialPatternSendTest, SilentMachineIsBusy) {
  serialtest::RecordingBoxes boxes;
  machine.setStateReply("DSN", -1);
  silent = true;
  openForm();
  openPattern("quiet.tap", patternBody(1000, 3));
  ASSERT_EQ(send([this] { EXPECT_FALSE(form->close()) << "the window stays while its send runs"; }), psMachineBusy);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{Busy}));
  EXPECT_EQ(wireThenMarker(), StateRequest);
  EXPECT_FALSE(controlsHeld());
}

// A one-way machine ("PAST") is not asked; a port that is not open sends nothing and says so
// (never "Complete" for a send that did not happen).
TEST_F(SerialPatternSendTest, OneWayMachineSkipsTheCheckAndNeedsAnOpenPort) {
  store(QStringLiteral("MACHINESETTING/MachineType"), QStringLiteral("PAST"));
  const QByteArray tap = patternBody(700, 4);
  {
    serialtest::RecordingBoxes boxes;
    openForm();
    openPattern("past.tap", tap);
    ASSERT_EQ(send(), psSidecarNotSent);
    EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{NoSetting, Complete}));
    EXPECT_EQ(wireThenMarker(), Zeros + tap + Zeros) << "no \"RJ\"";
    form.reset();
  }
  serialtest::RecordingBoxes boxes;
  store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "nowhere").string()));
  const qsizetype before = machine.bytesReceived().size();
  openForm();
  ASSERT_FALSE(link->isPortOpen());
  openPattern("past.tap", tap);
  ASSERT_EQ(send(), psPortInUse);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{PortInUse}));
  EXPECT_EQ(machine.bytesReceived().size(), before);
  EXPECT_FALSE(controlsHeld());
}

// The pair goes away after 3000 bytes: "Communication has been interrupted!", and the
// controls come back.
TEST_F(SerialPatternSendTest, LineLostMidPattern) {
  serialtest::RecordingBoxes boxes;
  openForm();
  const QByteArray tap = patternBody(64 * 1024, 5);
  openPattern("long.tap", tap);
  machine.setDropAfterBytes(3000);
  QObject::connect(&machine, &SerialMachine::closed, form.get(), [this] { pair.stop(SIGKILL); });
  ASSERT_EQ(send(), psTimeOut);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{Interrupted}));
  EXPECT_EQ(machine.bytesReceived(), (StateRequest + Zeros + tap).left(3000));
  EXPECT_FALSE(controlsHeld());
}

// A machine error frame mid-pattern, Cancel and Esc: the send stops after the piece being
// written, without the closing zero block, with "Break off" (after the machine's own error box).
TEST_F(SerialPatternSendTest, BreakOffMidPattern) {
  enum class Way { MachineError, CancelButton, EscKey };
  const QByteArray tap = patternBody(64 * 1024, 6);
  const qsizetype full = StateRequest.size() + Zeros.size() + tap.size();
  openForm();
  openPattern("long.tap", tap);
  for (const Way way : {Way::MachineError, Way::CancelButton, Way::EscKey}) {
    SCOPED_TRACE(static_cast<int>(way));
    serialtest::RecordingBoxes boxes;
    const qsizetype start = machine.bytesReceived().size();
    QMetaObject::Connection stopper;
    if (way == Way::MachineError) {
      machine.setErrorAfterBytes(start + 3000, 20);
    } else {
      stopper = QObject::connect(&machine, &SerialMachine::bytesArrived, form.get(), [&, way] {
        SerialPatternSend* running = form->serialPatternSend();
        if (machine.bytesReceived().size() - start < 3000 || !running || !running->progress()) return;
        if (way == Way::CancelButton) {
          running->progress()->btnCansel->click();
        } else {
          QTest::keyClick(running->progress(), Qt::Key_Escape);
        }
      });
    }
    ASSERT_EQ(send(), psBreakOff);
    QObject::disconnect(stopper);
    machine.setErrorAfterBytes(-1, 0);
    ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
    if (way == Way::MachineError) {
      EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{
                                 {Icon::Error, QStringLiteral("ERROR"), QStringLiteral("E-20   Needle detect")}, BreakOff}));
    } else {
      EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{BreakOff}));
    }
    const QByteArray wire = wireThenMarker().mid(start);
    EXPECT_LT(wire.size(), full) << "the send stopped";
    EXPECT_EQ(wire, (StateRequest + Zeros + tap).left(wire.size())) << "and sent no closing zero block";
    EXPECT_FALSE(controlsHeld());
    EXPECT_FALSE(form->errorDuringSend());
  }
}

// What stops the command before anything is sent: no pattern window, simple edit, and Cancel
// in the port choice of the Multi mode (no box at all).
TEST_F(SerialPatternSendTest, RefusedBeforeSending) {
  const RecordedBox notOpen{Icon::Warning, QStringLiteral("INFORMATION"), QStringLiteral("Pattern is not open!")};
  const RecordedBox editing{Icon::Warning, QStringLiteral("INFORMATION"),
                            QStringLiteral("Now is editing pattern! Please save pattern.")};
  options.portChoice.selectPort = [](TMainForm&) { return false; };
  openForm();
  {
    serialtest::RecordingBoxes boxes;
    form->PatternSendClick();
    EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{notOpen}));
  }
  openPattern("rose.tap", patternBody(600, 8));
  {
    serialtest::RecordingBoxes boxes;
    form->SetSimpleEdit(true);
    form->PatternSendClick();
    form->SetSimpleEdit(false);
    EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{editing}));
  }
  {
    serialtest::RecordingBoxes boxes;
    form->SetMultiConnection(true);
    form->PatternSendClick();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(form->serialPatternSend(), nullptr);
    form->tmComWatchTimer();
    EXPECT_EQ(wireThenMarker(), QByteArray()) << "nothing sent";
    EXPECT_FALSE(controlsHeld());
  }
  EXPECT_FALSE(finished.has_value());
}

// The command is the main window's Send button and its "&Send" menu item.
TEST_F(SerialPatternSendTest, TheSendControlsRunTheCommand) {
  openForm();
  openPattern("menu.tap", patternBody(600, 9));
  for (const MainControl control : {MainControl::tbtnPatternSend, MainControl::Send}) {
    serialtest::RecordingBoxes boxes;
    ASSERT_TRUE(form->control(control)->isEnabled());
    finished.reset();
    form->control(control)->trigger();
    ASSERT_TRUE(formtest::waitFor([this] {
      waits.fireWhen([this] { return form->GetMachineState() != SerialPatternSend::NoAnswerState; });
      return finished.has_value();
    }));
    EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{NoSetting, Complete}));
  }
}

// Back in pattern mode the window's caption is the pattern's path (remote mode had set it to
// the program's name).
TEST_F(SerialPatternSendTest, PatternModeCaptionIsThePatternPath) {
  openForm();
  const QString path = openPattern("caption.tap", patternBody(600, 11));
  form->EnterRemoteModeControls();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("ZORVO Link"));
  form->ReturnToPatternMode();
  EXPECT_EQ(form->windowTitle(), path);
}

// Multi mode: the port is given up for the choice and taken again after Send; then the
// pattern goes out as in Single mode.
TEST_F(SerialPatternSendTest, MultiModeSendsOnThePortChosen) {
  serialtest::RecordingBoxes boxes;
  int choices = 0;
  options.portChoice.selectPort = [&choices](TMainForm& form) {
    ++choices;
    EXPECT_FALSE(form.connection().isPortOpen()) << "the port is free while the operator chooses";
    return true;
  };
  openForm();
  form->SetMultiConnection(true);
  const QByteArray tap = patternBody(900, 10);
  openPattern("multi.tap", tap);
  const qsizetype start = machine.bytesReceived().size();
  ASSERT_EQ(send(), psSidecarNotSent);
  EXPECT_EQ(choices, 1);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{NoSetting, Complete}));
  EXPECT_EQ(wireThenMarker().mid(start), StateRequest + Zeros + tap + Zeros);
}

}  // namespace
