/*
 * Exercises LanServer over real loopback TCP through the Loopback fixture. Each test starts
 * simulated machines bound to their own 127.0.0.x addresses and takes each MachineLink from the
 * server's machineConnected signal. The tests then check naming from the fixture's machine list,
 * reassembly of frames written in pieces, replacement on reconnect, close and reopen, and the
 * connection cap. They also check which link each send helper writes to, by comparing byte arrays
 * on both sides.
 */
#include "tests/lan/link/LoopbackFixture.h"

#include <QStringList>
#include <QTcpSocket>

#include <algorithm>

#include "tools/simulator/MachineFrames.h"

namespace {

// A frame whose values say which machine sent it and its sequence number.
Bytes numberedFrame(std::uint8_t machine, std::uint16_t sequence, std::size_t size) {
  // The two sequence bytes go into values, so size must be at least 11; the subtraction is
  // unsigned. Callers pass 25 or more, so size 30 gives 21 value bytes, all equal to machine.
  Bytes values(size - 9, machine);
  // The sequence is stored low byte first, e.g. 300 becomes 0x2C then 0x01.
  values[0] = static_cast<std::uint8_t>(sequence & 0xFF);
  values[1] = static_cast<std::uint8_t>(sequence >> 8);
  return buildMachineFrame('M', "PPN", values);
}

}  // namespace

TEST_F(Loopback, MachinesAreNamedFromTheMachineList) {
  MachineLink* a = connect(machine(), "127.0.0.2");
  MachineLink* b = connect(machine(), "127.0.0.3");
  MachineLink* unnamed = connect(machine(), "127.0.0.4");
  ASSERT_TRUE(a && b && unnamed);
  EXPECT_EQ(a->name(), "HEAD_A");
  EXPECT_EQ(b->name(), "HEAD_B");
  EXPECT_EQ(unnamed->name(), "127.0.0.4");
  EXPECT_EQ(unnamed->displayName(), "127.0.0.4");
  EXPECT_EQ(a->address(), QHostAddress("127.0.0.2"));
  EXPECT_EQ(server->linkFor(QHostAddress("127.0.0.3")), b);
  EXPECT_EQ(server->linkNamed("127.0.0.4"), unnamed);
  EXPECT_EQ(server->connectionCount(), 3);
  // links() is expected in the order the machines connected.
  EXPECT_EQ(server->links(), (QList<MachineLink*>{a, b, unnamed}));
}

// Frame sizes grow by 7 and by 5 per sequence number (30 to 107 and 25 to 80 bytes), so frame ends
// fall at changing places within the written pieces.
TEST_F(Loopback, InterleavedFramesArriveIntactAtTheirOwnLinks) {
  SimulatedMachine& first = machine();
  SimulatedMachine& second = machine();
  MachineLink* a = connect(first, "127.0.0.2");
  MachineLink* b = connect(second, "127.0.0.3");
  ASSERT_TRUE(a && b);
  QList<QByteArray> gotA, gotB;
  QObject::connect(a, &MachineLink::frameReceived, [&gotA](const QByteArray& f) { gotA.append(f); });
  QObject::connect(b, &MachineLink::frameReceived, [&gotB](const QByteArray& f) { gotB.append(f); });

  // Both machines write their frames in small pieces at the same time; the second also
  // puts several frames into one write.
  first.setSplit(7, 1);
  second.setSplit(5, 1);
  QList<QByteArray> sentA, sentB;
  for (std::uint16_t i = 0; i < 12; ++i) {
    const Bytes fa = numberedFrame(0xA1, i, 30 + 7 * i);
    const Bytes fb = numberedFrame(0xB2, i, 25 + 5 * i);
    sentA.append(asBytes(fa));
    sentB.append(asBytes(fb));
    first.sendFrame(fa);
    // Coalescing starts at i = 0, 3, 6 and 9 and is flushed at i = 2, 5, 8 and 11, so the second
    // machine writes four groups of three frames each.
    if (i % 3 == 0) second.setCoalesce(true);
    second.sendFrame(fb);
    if (i % 3 == 2) {
      second.flush();
      second.setCoalesce(false);
    }
  }
  // Nothing is left to flush after i = 11; this only guards against a group left open.
  second.flush();
  // The wait only needs twelve frames on each side; the exact comparisons below catch extra,
  // missing or reordered frames.
  ASSERT_TRUE(QTest::qWaitFor([&] { return gotA.size() >= 12 && gotB.size() >= 12; }, 10000));
  EXPECT_EQ(gotA, sentA);
  EXPECT_EQ(gotB, sentB);
}

// The old link's disconnect must be signalled before the new link's connect, and at that point
// only one connection counts as live.
TEST_F(Loopback, AReconnectFromTheSameAddressReplacesTheLink) {
  MachineLink* old = connect(machine(), "127.0.0.2");
  ASSERT_TRUE(old);
  QPointer<MachineLink> oldLink(old);
  QStringList events;
  QObject::connect(server.get(), &LanServer::machineDisconnected, [&](MachineLink* link) {
    events << (link == old ? "old closed" : "other closed");
  });
  QObject::connect(server.get(), &LanServer::machineConnected, [&](MachineLink* link) {
    events << QStringLiteral("connected, %1 live").arg(server->connectionCount());
    EXPECT_NE(link, old);
  });
  MachineLink* replacement = connect(machine(), "127.0.0.2");
  ASSERT_TRUE(replacement);
  EXPECT_EQ(events, (QStringList{"old closed", "connected, 1 live"}));
  EXPECT_EQ(server->connectionCount(), 1);
  EXPECT_EQ(server->linkFor(QHostAddress("127.0.0.2")), replacement);
  EXPECT_EQ(replacement->name(), "HEAD_A");
  // The old link is not deleted inside the signal, so the QPointer only becomes null after the
  // event loop runs.
  EXPECT_TRUE(QTest::qWaitFor([&] { return oldLink.isNull(); }, 5000)) << "the old link is deleted later";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !machines.front()->isConnected(); }, 5000));
}

// close() ends both links before it returns, so the counts are checked right away, without
// waiting.
TEST_F(Loopback, BreakRefusesMachinesAndOpenAcceptsAgain) {
  SimulatedMachine& a = machine();
  ASSERT_TRUE(connect(a, "127.0.0.2"));
  ASSERT_TRUE(connect(machine(), "127.0.0.3"));
  // The port is saved before closing so the server can be reopened on the same number.
  const quint16 port = server->port();
  QSignalSpy closed(server.get(), &LanServer::machineDisconnected);
  QSignalSpy counts(server.get(), &LanServer::connectionCountChanged);

  server->close();
  EXPECT_FALSE(server->isListening());
  EXPECT_EQ(server->connectionCount(), 0);
  EXPECT_EQ(closed.count(), 2);
  ASSERT_FALSE(counts.isEmpty());
  EXPECT_EQ(counts.last().at(0).toInt(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !a.isConnected(); }, 5000));

  SimulatedMachine& refused = machine();
  QSignalSpy failed(&refused, &SimulatedMachine::connectFailed);
  // With nothing listening, this connection must fail rather than queue up.
  refused.connectToServer(QHostAddress::LocalHost, port, QHostAddress("127.0.0.2"));
  EXPECT_TRUE(failed.wait(5000));
  EXPECT_EQ(server->connectionCount(), 0);

  ASSERT_TRUE(server->open(port)) << server->errorString().toStdString();
  MachineLink* again = connect(machine(), "127.0.0.2");
  ASSERT_TRUE(again);
  EXPECT_EQ(server->connectionCount(), 1);
}

TEST_F(Loopback, MachinesSharingANameAreToldApart) {
  SimulatedMachine& first = machine();
  SimulatedMachine& second = machine();
  MachineLink* a = connect(first, "127.0.0.5");
  MachineLink* b = connect(second, "127.0.0.6");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "TWIN");
  EXPECT_EQ(b->name(), "TWIN");
  EXPECT_EQ(a->displayName(), "TWIN");
  EXPECT_EQ(b->displayName(), "TWIN (127.0.0.6)");

  EXPECT_TRUE(server->SendToNamedMachine("TWIN (127.0.0.6)", ByteView(CommandTemplate::NeedleRight)));
  EXPECT_FALSE(server->SendToNamedMachine("NOBODY", ByteView(CommandTemplate::NeedleRight)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !second.received().isEmpty(); }, 5000));
  // A frame to the first machine afterwards is the first it sees: nothing reached it before.
  server->setActiveLink(a);
  EXPECT_TRUE(server->SendToActiveMachine(ByteView(CommandTemplate::NeedleLeft)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first.received().isEmpty(); }, 5000));
  // Received frames lack the first six bytes of the template, so the expected bytes drop them too.
  EXPECT_EQ(first.received().front(), asBytes(toBytes(CommandTemplate::NeedleLeft)).mid(6));
  // Exactly one frame reached the second machine, so the named send went nowhere else.
  EXPECT_EQ(second.received(), QList<QByteArray>{asBytes(toBytes(CommandTemplate::NeedleRight)).mid(6)});
}

TEST_F(Loopback, SendersReachTheLinkTheyName) {
  SimulatedMachine& first = machine();
  SimulatedMachine& second = machine();
  first.setStateReply("DSM", -1);
  second.setStateReply("DSM", -1);
  MachineLink* a = connect(first, "127.0.0.2");
  MachineLink* b = connect(second, "127.0.0.3");
  ASSERT_TRUE(a && b);

  // The state query's result is already on b when the call returns.
  EXPECT_TRUE(server->SendStateQueryByIndex(b));
  EXPECT_EQ(b->machineState(), 68);
  server->setActiveLink(a);
  // RequestHistoryReport writes to the active link, a, not to b.
  EXPECT_TRUE(server->RequestHistoryReport(0x68));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first.received().isEmpty() && !second.received().isEmpty(); }, 5000));
  EXPECT_EQ(second.received().front(), asBytes(toBytes(CommandTemplate::StateRequest)).mid(6));
  EXPECT_EQ(first.received().front(), asBytes(toBytes(historyRequestFor(0x68))).mid(6));

  // A closed link is not written to, and an active link that has gone sends nothing.
  QSignalSpy gone(server.get(), &LanServer::machineDisconnected);
  a->disconnectFromMachine();
  // The disconnect signal may already have come during the call, so the test waits only if it has
  // not.
  ASSERT_TRUE(gone.count() == 1 || gone.wait(5000));
  // The active link was a, and a is gone, so nothing is sent and the call returns false.
  EXPECT_FALSE(server->SendToActiveMachine(ByteView(CommandTemplate::NeedleLeft)));
  EXPECT_FALSE(server->SendStateQueryByIndex(a));
}

TEST_F(Loopback, AMachineDroppingMidFrameClosesOnlyItsLink) {
  SimulatedMachine& dropping = machine();
  SimulatedMachine& steady = machine();
  MachineLink* a = connect(dropping, "127.0.0.2");
  MachineLink* b = connect(steady, "127.0.0.3");
  ASSERT_TRUE(a && b);
  QList<QByteArray> gotA;
  QObject::connect(a, &MachineLink::frameReceived, [&gotA](const QByteArray& f) { gotA.append(f); });
  QSignalSpy closed(server.get(), &LanServer::machineDisconnected);

  const Bytes whole = MachineFrames::state("DSN");
  const Bytes cut = MachineFrames::status(MachineProfile{});
  // The connection drops 20 bytes into the second frame. Only the whole first frame is delivered,
  // and the partial one is thrown away.
  dropping.setDropAfterBytes(static_cast<qint64>(whole.size() + 20));
  dropping.sendFrame(whole);
  dropping.sendFrame(cut);
  ASSERT_TRUE(closed.wait(5000));
  // Only a's link closed; b's link is checked below by a fresh status frame.
  EXPECT_EQ(closed.at(0).at(0).value<MachineLink*>(), a);
  EXPECT_EQ(server->connectionCount(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !gotA.isEmpty(); }, 5000));
  EXPECT_EQ(gotA, QList<QByteArray>{asBytes(whole)});

  QSignalSpy stillThere(b, &MachineLink::frameReceived);
  steady.sendNamed("status");
  EXPECT_TRUE(stillThere.wait(5000));
}

// A hall powering up: every connection made while the program's event loop stood still is
// taken when it runs again.
TEST_F(Loopback, EveryConnectionWaitingAtOnceIsTaken) {
  constexpr int Machines = 60;
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  for (int i = 0; i < Machines; ++i) {
    auto socket = std::make_unique<QTcpSocket>();
    ASSERT_TRUE(socket->bind(QHostAddress(QStringLiteral("127.0.4.%1").arg(i + 1))));
    socket->connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(socket->waitForConnected(5000));
    sockets.push_back(std::move(socket));
  }
  // The wait allows 20 s because all the waiting connections must be accepted in later turns of
  // the event loop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == Machines; }, 20000))
      << server->connectionCount() << " taken";
  for (int i = 0; i < Machines; ++i)
    EXPECT_TRUE(server->linkFor(QHostAddress(QStringLiteral("127.0.4.%1").arg(i + 1)))) << i;
}

TEST_F(Loopback, ConnectionsBeyondTheCapAreClosedAtOnceCountedAndServedAgainLater) {
  server->setConnectionCap(2);
  QSignalSpy refused(server.get(), &LanServer::connectionRefused);
  SimulatedMachine& first = machine();
  ASSERT_TRUE(connect(first, "127.0.0.2"));
  ASSERT_TRUE(connect(machine(), "127.0.0.3"));

  std::vector<SimulatedMachine*> beyond;
  for (int i = 0; i < 3; ++i) {
    beyond.push_back(&machine());
    beyond.back()->connectToServer(QHostAddress::LocalHost, server->port(),
                                   QHostAddress(QStringLiteral("127.0.0.%1").arg(20 + i)));
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return refused.count() == 3 &&
               std::none_of(beyond.begin(), beyond.end(), [](SimulatedMachine* m) { return m->isConnected(); });
      },
      10000));
  EXPECT_EQ(server->refusedCount(), 3);
  // connectionRefused carries the running refused total, so its last value is 3.
  EXPECT_EQ(refused.last().at(0).toInt(), 3);
  EXPECT_EQ(server->connectionCount(), 2);

  // A served machine connecting again at the cap replaces its older connection.
  MachineLink* again = connect(machine(), "127.0.0.2");
  // A reconnect from an address already served replaces its link, so it is not refused even at the
  // cap.
  ASSERT_TRUE(again);
  EXPECT_EQ(server->connectionCount(), 2);
  EXPECT_EQ(server->refusedCount(), 3);

  // Once a machine leaves, the next one is served.
  machines.back()->disconnectFromServer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == 1; }, 10000));
  MachineLink* later = connect(machine(), "127.0.0.30");
  ASSERT_TRUE(later);
  EXPECT_TRUE(later->isConnected());
  EXPECT_EQ(server->connectionCount(), 2);
  EXPECT_EQ(server->refusedCount(), 3);
}
