// The main window with the link its own settings name, on one end of a socat pair, the
// simulated machine on the other: the machine's state, its errors and its paged pattern list
// reach the window, and the window's requests reach the machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <chrono>
#include <poll.h>

#include <vector>

#include "common/protocol/Frames.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/link/SerialLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/ProgressWait.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"

namespace {

class MainFormLinkTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
  }

  // The message boxes up now.
  static QList<QMessageBox*> openBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) boxes << box;
    return boxes;
  }
  // The machine's notice of an error code of its own.
  static Bytes notice(unsigned code) {
    return serialtest::machineFrame('M', "DSE", {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)});
  }

  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
};

TEST_F(MainFormLinkTest, StateErrorsAndPagesReachTheWindow) {
  serialtest::RecordingBoxes boxes;
  auto form = makeForm();
  auto* link = dynamic_cast<SerialLink*>(&form->connection());
  ASSERT_NE(link, nullptr);
  form->tmComWatchTimer();
  ASSERT_TRUE(link->isPortOpen());

  // The machine's state goes from the dispatcher to the link.
  machine.sendFrame(MachineFrames::state("DSM"));
  ASSERT_TRUE(linktest::waitFor([&] { return form->GetMachineState() == 68; }));
  machine.sendFrame(MachineFrames::state("DSN"));
  ASSERT_TRUE(linktest::waitFor([&] { return form->GetMachineState() == 0; }));

  // Three pages of nine patterns: the first is asked for, the dispatcher asks for the other two.
  machine.profile().patterns.clear();
  for (std::uint16_t n = 1; n <= 9; ++n) machine.profile().patterns.push_back({n, "P" + QByteArray::number(n), 100u * n});
  machine.setPages(3);
  const Bytes request = toBytes(CommandTemplate::PatternListRequest);
  ASSERT_EQ(form->SendToMachineQuiet(0, request), srOk);
  ASSERT_TRUE(linktest::waitFor([&] { return form->dispatcher()->patternList().size() == 9; }));
  ASSERT_EQ(machine.received().size(), 3);
  for (const QByteArray& frame : machine.received()) EXPECT_EQ(frame.mid(6, 3), QByteArray("RD\xFF"));
  EXPECT_EQ(form->dispatcher()->patternList().back().number, 9);

  // A machine error while a block goes out: its box, and the flag for the send.
  machine.setErrorAfterBytes(machine.bytesReceived().size() + 1000, 20);
  ASSERT_EQ(form->SendToMachineQuiet(0, Bytes(4096, 0x20)), srOk);
  ASSERT_TRUE(linktest::waitFor([&] { return form->errorDuringSend(); }));
  ASSERT_TRUE(linktest::waitFor([] { return PostedBoxCount() == 0; }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("E-20   Needle detect"));
  ASSERT_TRUE(linktest::waitFor([&] { return link->blocksWaiting() == 0; }));
  EXPECT_FALSE(link->sendError()) << "the block still went out whole";
}

// A machine that reports ever new codes: one box, its text the newest, and a count; the
// program's windows and posted boxes stay as many as they were whatever the machine sends.
TEST_F(MainFormLinkTest, ThousandsOfDistinctNoticesShareOneBox) {
  auto form = makeForm();
  form->tmComWatchTimer();
  machine.sendFrame(notice(1));
  ASSERT_TRUE(linktest::waitFor([&] { return openBoxes().size() == 1; }));
  const auto widgetsWithOneBox = QApplication::allWidgets().size();

  constexpr unsigned Notices = 5000;
  for (unsigned code = 2; code <= Notices; ++code) machine.sendFrame(notice(code * 13));
  const QString last = QStringLiteral("Machine error:%1\n\n(%2 times)").arg(Notices * 13).arg(Notices);
  // Each notice sets the box's text anew: in the sanitized build beside other work that takes
  // most of a minute, moving all the while as the count in the box rises.
  const auto counted = [] {
    static const QRegularExpression times(QStringLiteral("\\((\\d+) times\\)"));
    return openBoxes().isEmpty() ? 0 : times.match(openBoxes()[0]->text()).captured(1).toInt();
  };
  ASSERT_TRUE(progresswait::waitWhileProgressing(
      [&] { return openBoxes().size() == 1 && openBoxes()[0]->text() == last; }, counted, std::chrono::seconds(20)))
      << (openBoxes().isEmpty() ? QString() : openBoxes()[0]->text()).toStdString();
  EXPECT_EQ(openBoxes()[0]->windowTitle(), QStringLiteral("ZORVO-Link"));
  EXPECT_EQ(PostedBoxCount(), 1);
  EXPECT_EQ(QApplication::allWidgets().size(), widgetsWithOneBox);

  openBoxes()[0]->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(linktest::waitFor([] { return PostedBoxCount() == 0; }));
  // The next notice starts a new box of its own.
  machine.sendFrame(notice(7));
  ASSERT_TRUE(linktest::waitFor([&] { return openBoxes().size() == 1; }));
  EXPECT_EQ(openBoxes()[0]->text(), QStringLiteral("Machine error:7"));
  openBoxes()[0]->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(linktest::waitFor([] { return PostedBoxCount() == 0; }));
}

// The link's thread starved: a busy turn of the main thread, longer than the frame time-out,
// while the machine's frames arrive in pieces. When such a turn ends, the time-out can run
// before the port's report of the bytes that came meanwhile; every frame is still taken and
// every notice counted.
TEST_F(MainFormLinkTest, StarvedLinkThreadTakesEveryFrame) {
  using namespace std::chrono_literals;
  linktest::FakeClock clock;
  linktest::FakeTimers timers;
  options.makeConnection = [&](SettingsStore& settings) -> std::unique_ptr<MachineConnection> {
    return std::make_unique<SerialLink>(SerialSettings::readSerialLine(settings), clock.clock(), timers.factory());
  };
  auto form = makeForm();
  auto* link = dynamic_cast<SerialLink*>(&form->connection());
  ASSERT_NE(link, nullptr);
  form->tmComWatchTimer();
  ASSERT_TRUE(link->isPortOpen());
  QSignalSpy frames(link, &SerialLink::frameReceived);

  constexpr unsigned Notices = 40;
  QByteArray line;
  for (unsigned code = 1; code <= Notices; ++code) line += linktest::qbytes(notice(code));
  const qsizetype frameSize = line.size() / Notices;
  // The pieces end inside a frame: in its start bytes, its header, its data.
  const std::vector<std::pair<qsizetype, qsizetype>> cuts{{0, 1}, {3, 2}, {7, 3}, {12, 5}, {20, 6}, {33, 10}};
  std::vector<qsizetype> ends;
  for (const auto& [frame, into] : cuts) ends.push_back(frame * frameSize + into);
  ends.push_back(line.size());

  qsizetype sent = 0;
  const auto sendUpTo = [&](qsizetype end) {
    machine.sendRaw(line.mid(sent, end - sent));
    sent = end;
  };
  sendUpTo(ends.front());
  for (std::size_t piece = 1; piece < ends.size(); ++piece) {
    ASSERT_TRUE(linktest::waitFor([&] { return link->bytesRead() == static_cast<std::uint64_t>(sent); }));
    ASSERT_TRUE(timers[linktest::Receive].armed) << "an unfinished frame waits for its rest";
    // The busy turn: the next piece reaches the program's end of the line while this thread
    // does not look, and the frame's time runs out meanwhile.
    sendUpTo(ends[piece]);
    ASSERT_TRUE(machine.port().waitForBytesWritten(10000));
    pollfd waiting{static_cast<int>(link->port().handle()), POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
    clock.now += FramePolicy::serial().timeout + 1s;
    // Then the time-out comes first.
    timers[linktest::Receive].fire();
  }

  ASSERT_TRUE(linktest::waitFor([&] { return frames.size() == static_cast<qsizetype>(Notices); }))
      << frames.size() << " frames";
  for (unsigned i = 0; i < Notices; ++i) EXPECT_EQ(frames[i][0].toByteArray(), line.mid(i * frameSize, frameSize)) << i;
  const QString counted = QStringLiteral("Machine error:%1\n\n(%2 times)").arg(Notices).arg(Notices);
  ASSERT_TRUE(linktest::waitFor([&] { return openBoxes().size() == 1 && openBoxes()[0]->text() == counted; }))
      << (openBoxes().isEmpty() ? QString() : openBoxes()[0]->text()).toStdString();
  EXPECT_FALSE(timers[linktest::Receive].armed) << "nothing is left unfinished";
  openBoxes()[0]->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(linktest::waitFor([] { return PostedBoxCount() == 0; }));
}

TEST_F(MainFormLinkTest, ReadyCheckThroughTheWindow) {
  auto form = makeForm();
  form->tmComWatchTimer();
  machine.setStateReply("DSM", 0);
  EXPECT_EQ(form->CheckMachineReady(), srOk);
  EXPECT_EQ(form->GetMachineState(), 68);
  ASSERT_EQ(machine.received().size(), 1);
  EXPECT_EQ(machine.bytesReceived(), QByteArray::fromHex("000000000000553c5552050052 4aff0d00"));
}

}  // namespace
