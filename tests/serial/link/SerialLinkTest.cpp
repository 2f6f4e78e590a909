// The serial link over a socat pseudo-terminal pair, the simulated machine at the other end.
// The link's timers are fired by the tests; waits drain the event loop until a condition holds.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTimer>

#include <poll.h>

#include <string>
#include <vector>

#include "common/protocol/Frames.h"
#include "serial/link/SerialLink.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using namespace linktest;
using namespace std::chrono_literals;

Bytes pattern(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

class SerialLinkTest : public ::testing::Test {
 protected:
  SerialLinkTest() : pair(folder / "pc", folder / "machine") {}

  SerialSettings::SerialLine line(bool pacing = false) const {
    SerialSettings::SerialLine l;
    l.device = (folder / "pc").string();
    l.baud = 240000;
    l.pacing = pacing;
    return l;
  }
  std::unique_ptr<SerialLink> makeLink(bool pacing = false) {
    return std::make_unique<SerialLink>(line(pacing), clock.clock(), timers.factory());
  }
  void connectMachine() {
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((folder / "machine").string()), 240000).has_value());
  }

  TempFolder folder;
  SocatPair pair;
  SerialMachine machine;
  FakeTimers timers;
  FakeClock clock;
};

TEST_F(SerialLinkTest, BlockGoesOutInPiecesOf512Exactly) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  ASSERT_TRUE(link->isPortOpen());
  QSignalSpy pieces(link.get(), &SerialLink::pieceWritten);
  const Bytes block = pattern(1200, 3);
  ASSERT_EQ(link->send(block), srOk);
  ASSERT_TRUE(waitFor([&] { return machine.bytesReceived().size() >= 1200; }));
  EXPECT_EQ(machine.bytesReceived(), qbytes(block));
  ASSERT_TRUE(waitFor([&] { return pieces.size() == 3; }));
  EXPECT_EQ(pieces[0][0].toInt(), 512);
  EXPECT_EQ(pieces[1][0].toInt(), 512);
  EXPECT_EQ(pieces[2][0].toInt(), 176);
  // Each piece had its own time limit: 3000 ms + 10 ms a byte.
  std::vector<std::chrono::milliseconds> limits;
  for (const auto& start : timers.starts)
    if (start.timer == &timers[Write]) limits.push_back(start.interval);
  EXPECT_EQ(limits, (std::vector<std::chrono::milliseconds>{8120ms, 8120ms, 4760ms}));
  EXPECT_FALSE(link->sendError());
  EXPECT_FALSE(timers[Write].armed);
}

TEST_F(SerialLinkTest, FramesArriveWhileBlocksAreWritten) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  QSignalSpy frames(link.get(), &SerialLink::frameReceived);
  std::size_t total = 0;
  for (int i = 0; i < 8; ++i) {
    const Bytes block = pattern(4096, static_cast<std::uint8_t>(i));
    total += block.size();
    ASSERT_EQ(link->send(block), srOk);
  }
  std::vector<Bytes> sent;
  for (int i = 0; i < 40; ++i) {
    sent.push_back(MachineFrames::state(i % 2 ? "DSM" : "DSN"));
    if (i % 3 == 0) sent.push_back(buildMachineFrame('E', "ERR", Bytes{0, static_cast<std::uint8_t>(i)}));
  }
  for (const Bytes& frame : sent) machine.sendFrame(frame);
  ASSERT_TRUE(waitFor([&] {
    return frames.size() == static_cast<qsizetype>(sent.size()) &&
           machine.bytesReceived().size() == static_cast<qsizetype>(total);
  }));
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(frames[static_cast<qsizetype>(i)][0].toByteArray(), qbytes(sent[i]));
  EXPECT_FALSE(link->sendError());
}

TEST_F(SerialLinkTest, BytesWaitingToBeReadAreKeptWhenABlockStarts) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  QSignalSpy frames(link.get(), &SerialLink::frameReceived);
  const Bytes error = buildMachineFrame('E', "ERR", Bytes{0, 20});
  machine.sendFrame(error);
  // The frame is waiting at the program's end, not read yet (the event loop does not run
  // here), when the next block starts.
  pollfd waiting{static_cast<int>(link->port().handle()), POLLIN, 0};
  machine.port().waitForBytesWritten(10000);
  ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
  ASSERT_EQ(link->send(pattern(600, 1)), srOk);
  ASSERT_TRUE(waitFor([&] { return frames.size() == 1 && machine.bytesReceived().size() == 600; }));
  EXPECT_EQ(frames[0][0].toByteArray(), qbytes(error));
}

TEST_F(SerialLinkTest, AFrameArrivingWhileAHandlerWaitsFollowsInOrder) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  const Bytes first = MachineFrames::state("DSN");
  const Bytes second = buildMachineFrame('E', "ERR", Bytes{0, 20});
  const Bytes third = MachineFrames::state("DSM");
  std::vector<Bytes> handled;
  bool waited = false;
  link->setFrameHandler([&](ByteView frame) {
    handled.emplace_back(frame.begin(), frame.end());
    if (waited) return;
    waited = true;
    // A handler that runs the event loop (a wait for the machine) while the third frame
    // reaches the port. The port does not report it while its report is being handled.
    machine.sendFrame(third);
    EXPECT_TRUE(waitFor([&] { return link->port().bytesAvailable() >= static_cast<qint64>(third.size()); }));
  });
  // The first two come in one read: both wait at the program's end before it reads.
  machine.sendRaw(qbytes(first) + qbytes(second));
  machine.port().waitForBytesWritten(10000);
  pollfd waiting{static_cast<int>(link->port().handle()), POLLIN, 0};
  ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
  ASSERT_TRUE(waitFor([&] { return handled.size() == 3; }));
  EXPECT_EQ(handled, (std::vector<Bytes>{first, second, third}));
}

// The time-out of an unfinished frame comes while a handler of the frames before it waits in a
// loop of its own, and the frame's rest has reached the port meanwhile (unreported, since its
// report is being handled): the frame is kept and follows the frames before it.
TEST_F(SerialLinkTest, ATimeOutWhileAHandlerWaitsKeepsTheUnfinishedFrame) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  const Bytes first = MachineFrames::state("DSN");
  const Bytes second = buildMachineFrame('E', "ERR", Bytes{0, 20});
  const Bytes third = MachineFrames::state("DSM");
  std::vector<Bytes> handled;
  link->setFrameHandler([&](ByteView frame) {
    handled.emplace_back(frame.begin(), frame.end());
    if (handled.size() != 1) return;
    machine.sendRaw(qbytes(Bytes(third.begin() + 4, third.end())));
    EXPECT_TRUE(waitFor([&] { return link->port().bytesAvailable() >= static_cast<qint64>(third.size() - 4); }));
    clock.now += FramePolicy::serial().timeout + 1s;
    EXPECT_TRUE(timers[Receive].armed);
    timers[Receive].fire();
  });
  // The first frame comes in two pieces, so the time-out is armed while its handler runs.
  machine.sendRaw(qbytes(Bytes(first.begin(), first.begin() + 5)));
  ASSERT_TRUE(waitFor([&] { return link->bytesRead() == 5; }));
  // The rest of the first, the second and the start of the third come in one read.
  machine.sendRaw(qbytes(Bytes(first.begin() + 5, first.end())) + qbytes(second) +
                  qbytes(Bytes(third.begin(), third.begin() + 4)));
  machine.port().waitForBytesWritten(10000);
  pollfd waiting{static_cast<int>(link->port().handle()), POLLIN, 0};
  ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
  ASSERT_TRUE(waitFor([&] { return handled.size() == 3; })) << handled.size() << " frames";
  EXPECT_EQ(handled, (std::vector<Bytes>{first, second, third}));
}

TEST(TComm, RefusesWhatIsNotACharacterDevice) {
  TempFolder folder;
  writeBytes(folder / "plain", "not a port");
  TComm port;
  port.CommName = QString::fromStdString((folder / "plain").string());
  const auto error = port.Open();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, port.CommName + QStringLiteral(" is not Comm device."));
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.BaudRate(), 9600u);
  EXPECT_EQ(port.FlowControls(), cfRtsCts);
  EXPECT_EQ(port.QueueIn, 4096u);
  EXPECT_EQ(port.QueXonLim, 1024);
  EXPECT_EQ(port.QueXoffLim, 3072);
}

TEST_F(SerialLinkTest, TheLineSettingsRefuseValuesOutsideTheirLists) {
  ASSERT_TRUE(pair.start());
  struct Row {
    const char* name;
    std::function<void(TComm&)> set;
  };
  const std::vector<Row> rows = {
      {"parity 9", [](TComm& port) { port.SetParity(static_cast<TCommParity>(9)); }},
      {"stop bits 3", [](TComm& port) { port.SetStopBits(static_cast<TCommStopBits>(3)); }},
      {"byte size -1", [](TComm& port) { port.SetByteSize(static_cast<TCommByteSize>(-1)); }},
  };
  for (const Row& row : rows) {
    TComm port;
    port.CommName = QString::fromStdString((folder / "pc").string());
    row.set(port);
    EXPECT_TRUE(port.Open().has_value()) << row.name;
    EXPECT_FALSE(port.isOpen()) << row.name;
  }
  // Within the lists the same line opens.
  TComm port;
  port.CommName = QString::fromStdString((folder / "pc").string());
  port.SetParity(cpSpace);
  port.SetStopBits(csb2);
  EXPECT_FALSE(port.Open().has_value());
  EXPECT_TRUE(port.isOpen());
}

QStringList traced;
void keepTrace(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (QByteArray(context.category) == "zorvo.link.trace") traced << message;
}

TEST_F(SerialLinkTest, HexTraceOnlyWhenSwitchedOn) {
  connectMachine();
  machine.setStateReply("DSN", -1);  // only the frame sent below comes in
  auto link = makeLink();
  link->watchPort();
  traced.clear();
  const QtMessageHandler previous = qInstallMessageHandler(keepTrace);
  const Bytes request = toBytes(CommandTemplate::StateRequest);
  ASSERT_EQ(link->send(request), srOk);
  ASSERT_TRUE(waitFor([&] { return machine.bytesReceived().size() == 17; }));
  EXPECT_TRUE(traced.isEmpty()) << traced.join('\n').toStdString();
  QLoggingCategory::setFilterRules(QStringLiteral("zorvo.link.trace.debug=true"));
  ASSERT_EQ(link->send(request), srOk);
  machine.sendFrame(MachineFrames::state("DSN"));
  // What came in, in as many reads as it took.
  const auto inHex = [] {
    QStringList parts;
    for (const QString& line : traced)
      if (line.startsWith(QStringLiteral("in "))) parts << line.mid(3);
    return parts.join(' ');
  };
  ASSERT_TRUE(waitFor([&] { return inHex().size() >= 26; }));
  QLoggingCategory::setFilterRules(QString());
  qInstallMessageHandler(previous);
  EXPECT_TRUE(traced.contains(QStringLiteral("out 00 00 00 00 00 00 55 3c 55 52 05 00 52 4a ff 0d 00")))
      << traced.join('\n').toStdString();
  EXPECT_EQ(inHex(), QStringLiteral("55 3e 55 4d 03 00 44 53 4e"));
}

TEST_F(SerialLinkTest, AFrameHandlerCanSend) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  std::vector<TSendResult> results;
  QSignalSpy frames(link.get(), &SerialLink::frameReceived);
  QObject::connect(link.get(), &SerialLink::frameReceived, link.get(), [&](const QByteArray& frame) {
    if (frame.mid(6, 3) == "DSN") results.push_back(link->send(toBytes(CommandTemplate::StateRequest)));
  });
  machine.sendFrame(MachineFrames::state("DSN"));
  ASSERT_TRUE(waitFor([&] { return machine.received().size() == 1; }));
  EXPECT_EQ(results, std::vector<TSendResult>{srOk});
  const QByteArray request = qbytes(toBytes(CommandTemplate::StateRequest));
  EXPECT_EQ(machine.bytesReceived(), request);
  EXPECT_EQ(machine.received()[0], request.mid(6)) << "the frame after its six leading zeros";
  // The machine's answer to it (DSN again, by default) comes back through the same handler.
  ASSERT_TRUE(waitFor([&] { return frames.size() >= 2; }));
}

TEST_F(SerialLinkTest, BlockSizesAndShutDown) {
  auto link = makeLink();  // no device: the blocks wait for the port
  EXPECT_EQ(link->send(pattern(4096, 1)), srOk);
  EXPECT_EQ(link->blocksWaiting(), 1u);
  EXPECT_EQ(link->send(pattern(4097, 1)), srTimeOut);
  EXPECT_EQ(link->blocksWaiting(), 1u) << "a refused block is not queued";
  link->shutDown();
  EXPECT_EQ(link->send(pattern(10, 1)), srTimeOut);
}

TEST_F(SerialLinkTest, MissingDeviceIsTriedAtEveryWatchTick) {
  auto link = makeLink();
  for (int tick = 0; tick < 3; ++tick) {
    link->watchPort();
    EXPECT_FALSE(link->isPortOpen()) << tick;
  }
  connectMachine();
  link->watchPort();
  EXPECT_TRUE(link->isPortOpen());
  // An open port is left as it is.
  QSignalSpy changes(link.get(), &SerialLink::portOpenChanged);
  link->watchPort();
  EXPECT_TRUE(link->isPortOpen());
  EXPECT_EQ(changes.size(), 0);
}

TEST_F(SerialLinkTest, ClosedPortGivesSendErrorAtTwoSeconds) {
  auto link = makeLink();
  link->watchPort();
  ASSERT_FALSE(link->isPortOpen());
  QSignalSpy pieces(link.get(), &SerialLink::pieceWritten);
  ASSERT_EQ(link->send(pattern(100, 5)), srOk);
  ASSERT_TRUE(timers[ClosedPort].armed);
  EXPECT_EQ(timers[ClosedPort].interval, 2000ms);
  EXPECT_FALSE(link->sendError());
  timers[ClosedPort].fire();
  EXPECT_TRUE(link->sendError());
  EXPECT_EQ(pieces.size(), 0);
  EXPECT_FALSE(timers[Write].armed) << "nothing was written";
  // The next block clears the flag when it is handed over.
  ASSERT_EQ(link->send(pattern(10, 5)), srOk);
  EXPECT_FALSE(link->sendError());
}

TEST_F(SerialLinkTest, APortThatOpensInTimeTakesTheWaitingBlock) {
  auto link = makeLink();
  const Bytes block = pattern(700, 9);
  ASSERT_EQ(link->send(block), srOk);
  ASSERT_TRUE(timers[ClosedPort].armed);
  connectMachine();
  link->watchPort();
  EXPECT_FALSE(timers[ClosedPort].armed);
  ASSERT_TRUE(waitFor([&] { return machine.bytesReceived().size() >= 700; }));
  EXPECT_EQ(machine.bytesReceived(), qbytes(block));
  EXPECT_FALSE(link->sendError());
}

TEST_F(SerialLinkTest, PairKilledMidBlockThenReopenedAtTheFirstTickAfterANewPair) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  ASSERT_TRUE(link->isPortOpen());
  QSignalSpy pieces(link.get(), &SerialLink::pieceWritten);
  // The machine end stops taking bytes, so the blocks cannot all have gone when the pair dies.
  pair.signal(SIGSTOP);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(link->send(pattern(4096, static_cast<std::uint8_t>(i))), srOk);
  ASSERT_TRUE(waitFor([&] { return pieces.size() >= 1; }));
  ASSERT_GT(link->blocksWaiting(), 0u);
  machine.close();
  pair.stop(SIGKILL);
  ASSERT_TRUE(waitFor([&] { return !link->isPortOpen(); }));
  EXPECT_TRUE(link->sendError());
  link->watchPort();
  EXPECT_FALSE(link->isPortOpen()) << "no device yet";
  connectMachine();
  link->watchPort();
  EXPECT_TRUE(link->isPortOpen()) << "the first tick after the new pair opens it";
}

TEST_F(SerialLinkTest, AMachineThatLeavesTheLineMidBlock) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  machine.setDropAfterBytes(600);
  const Bytes block = pattern(4096, 2);
  ASSERT_EQ(link->send(block), srOk);
  ASSERT_TRUE(waitFor([&] { return !machine.isOpen(); }));
  EXPECT_EQ(machine.bytesReceived(), qbytes(Bytes(block.begin(), block.begin() + 600)));
  // A serial line has no hang-up of its own: the port stays usable, and the machine that is
  // gone shows by its silence (the ready check's 255) or by writes that time out.
  ASSERT_TRUE(waitFor([&] { return link->blocksWaiting() == 0; }));
  link->watchPort();
  EXPECT_TRUE(link->isPortOpen());
  EXPECT_EQ(link->send(pattern(10, 1)), srOk);
}

TEST_F(SerialLinkTest, StalledReaderTimesOutAndTheLoopGoesOn) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  QSignalSpy pieces(link.get(), &SerialLink::pieceWritten);
  QSignalSpy done(link.get(), &SerialLink::blockDone);
  pair.signal(SIGSTOP);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(link->send(pattern(4096, static_cast<std::uint8_t>(i))), srOk);
  // The line fills: a piece does not get out, its time limit running.
  qsizetype last = -1;
  int still = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        still = pieces.size() == last && pieces.size() > 0 && timers[Write].armed ? still + 1 : 0;
        last = pieces.size();
        return still >= 20;
      },
      30000))
      << pieces.size() << " pieces";
  EXPECT_LT(pieces.size(), 64 * 8) << "the line cannot have taken every piece";
  ASSERT_TRUE(timers[Write].armed);
  EXPECT_EQ(timers[Write].interval, 8120ms);
  timers[Write].fire();
  EXPECT_TRUE(link->sendError());
  ASSERT_GE(done.size(), 1);
  EXPECT_FALSE(done.last()[0].toBool());
  // The event loop runs on, and the next block goes out once the machine reads again.
  bool turned = false;
  QTimer::singleShot(0, [&] { turned = true; });
  ASSERT_TRUE(waitFor([&] { return turned; }));
  pair.signal(SIGCONT);
  const qsizetype before = pieces.size();
  ASSERT_TRUE(waitFor([&] { return pieces.size() > before + 8; }, 30000));
}

TEST_F(SerialLinkTest, PacingTimerBeforeEachBlock) {
  connectMachine();
  auto link = makeLink(true);
  link->watchPort();
  std::vector<std::string> events;
  QObject::connect(link.get(), &SerialLink::pieceWritten, link.get(), [&](int bytes) { events.push_back("piece " + std::to_string(bytes)); });
  const Bytes request = toBytes(CommandTemplate::StateRequest);
  ASSERT_EQ(link->send(request), srOk);
  ASSERT_EQ(link->send(request), srOk);
  ASSERT_TRUE(timers[Pacing].armed);
  EXPECT_EQ(timers[Pacing].interval, 200ms);
  EXPECT_FALSE(timers[Write].armed) << "nothing goes out before the pause";
  events.push_back("pause");
  timers[Pacing].fire();
  // The pause before the second block is armed once the first has gone out; the machine reads
  // it from the line in its own time.
  ASSERT_TRUE(waitFor([&] { return timers[Pacing].armed && machine.bytesReceived().size() >= 17; }));
  EXPECT_EQ(timers[Pacing].interval, 200ms);
  EXPECT_EQ(machine.bytesReceived(), qbytes(request));
  events.push_back("pause");
  timers[Pacing].fire();
  ASSERT_TRUE(waitFor([&] { return machine.bytesReceived().size() == 34; }));
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "piece 17", "pause", "piece 17"}));
}

TEST_F(SerialLinkTest, NoPacingWithoutTheSetting) {
  connectMachine();
  auto link = makeLink(false);
  link->watchPort();
  ASSERT_EQ(link->send(toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_EQ(link->send(toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_TRUE(waitFor([&] { return machine.bytesReceived().size() == 34; }));
  for (const auto& start : timers.starts) EXPECT_NE(start.timer, &timers[Pacing]);
}

TEST_F(SerialLinkTest, UnfinishedFrameDroppedThreeSecondsAfterItsLastByte) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  QSignalSpy frames(link.get(), &SerialLink::frameReceived);
  const Bytes state = MachineFrames::state("DSN");
  machine.sendRaw(qbytes(Bytes(state.begin(), state.begin() + 5)));
  ASSERT_TRUE(waitFor([&] { return timers[Receive].armed; }));
  EXPECT_EQ(timers[Receive].interval, 3000ms);
  clock.now += 3s;
  timers[Receive].fire();
  // The rest of the dropped frame is noise; the next frame is whole.
  machine.sendRaw(qbytes(Bytes(state.begin() + 5, state.end())));
  machine.sendFrame(state);
  ASSERT_TRUE(waitFor([&] { return frames.size() == 1; }));
  EXPECT_EQ(frames[0][0].toByteArray(), qbytes(state));
}

TEST_F(SerialLinkTest, StoppedLinkReceivesNothingMore) {
  connectMachine();
  auto link = makeLink();
  link->watchPort();
  QSignalSpy frames(link.get(), &SerialLink::frameReceived);
  machine.sendFrame(MachineFrames::state("DSN"));
  ASSERT_TRUE(waitFor([&] { return frames.size() == 1; }));
  const std::uint64_t before = link->bytesRead();
  link->StopUsbLink();
  const Bytes busy = MachineFrames::state("DSM");
  machine.sendFrame(busy);
  // Frames after it are read (and traced) but handed to nobody; a send still works, and the
  // machine's answer to it is not handed on either.
  ASSERT_EQ(link->send(toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_TRUE(waitFor([&] { return machine.received().size() == 1; }));
  const std::uint64_t answer = MachineFrames::state("DSN").size();
  ASSERT_TRUE(waitFor([&] { return link->bytesRead() == before + busy.size() + answer; }));
  EXPECT_EQ(frames.size(), 1);
}

}  // namespace
