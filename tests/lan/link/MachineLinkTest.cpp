#include "tests/lan/link/LoopbackFixture.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <functional>

#include "lan/link/LinkTrace.h"
#include "tests/lan/link/ManualReceiveCheckTimer.h"
#include "tests/support/ProgressWait.h"
#include "tools/simulator/MachineFrames.h"

using namespace std::chrono_literals;

namespace {

// What became of a state wait's time limit.
struct WaitLimit {
  int waits = 0;
  int interval = 0;
  bool fired = false;
  // Attaches to the link's waits; `whenStarted` may end a wait by firing its limit.
  void watch(MachineLink* link, std::function<void(QTimer&)> whenStarted = {}) {
    link->setStateWaitObserver([this, whenStarted](QTimer& limit) {
      ++waits;
      interval = limit.interval();
      QObject::connect(&limit, &QTimer::timeout, [this] { fired = true; });
      if (whenStarted) whenStarted(limit);
    });
  }
};

}  // namespace

TEST_F(Loopback, StateWaitEndsWhenTheMachineAnswers) {
  SimulatedMachine& simulated = machine();
  simulated.setStateReply("DSM", 200);
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  WaitLimit limit;
  limit.watch(link);
  EXPECT_EQ(link->CheckMachineBusy(), 4);
  EXPECT_EQ(limit.waits, 1);
  EXPECT_EQ(limit.interval, MachineLink::StateWaitMilliseconds);
  EXPECT_FALSE(limit.fired) << "the answer ended the wait, not its limit";
  EXPECT_EQ(simulated.received().front(), asBytes(toBytes(CommandTemplate::StateRequest)).mid(6));
}

TEST_F(Loopback, StateWaitGivesUpAfterThreeSecondsAndIgnoresOtherMachines) {
  SimulatedMachine& silent = machine();
  SimulatedMachine& chatty = machine();
  silent.setStateReply("DSM", -1);
  MachineLink* a = connect(silent, "127.0.0.2");
  MachineLink* b = connect(chatty, "127.0.0.3");
  ASSERT_TRUE(a && b);
  // The other machine reports "ready" while this one's wait runs; once its link has taken
  // that, the limit of 3 s is reached at once.
  WaitLimit limit;
  limit.watch(a, [&chatty, b](QTimer& wait) {
    QObject::connect(b, &MachineLink::machineStateChanged, &wait, [&wait] { wait.start(0); });
    chatty.sendNamed("state:DSN");
  });
  EXPECT_EQ(a->CheckMachineBusy(), 68);
  EXPECT_EQ(limit.interval, MachineLink::StateWaitMilliseconds);
  EXPECT_TRUE(limit.fired);
  EXPECT_EQ(b->machineState(), 0);
  EXPECT_EQ(a->machineState(), 68);
}

TEST_F(Loopback, StateWaitReturnsAtOnceWhileNotReady) {
  SimulatedMachine& simulated = machine();
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  link->setMachineState(0);
  link->setReady(false);
  WaitLimit limit;
  limit.watch(link);
  EXPECT_EQ(link->CheckMachineBusy(), 68);
  EXPECT_EQ(limit.waits, 0) << "no wait at all";
  EXPECT_EQ(link->machineState(), 68);
  // Nothing was sent: the next frame is the first the machine sees.
  link->send(toBytes(CommandTemplate::NeedleRight));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !simulated.received().isEmpty(); }, 5000));
  EXPECT_EQ(simulated.received().front(), asBytes(toBytes(CommandTemplate::NeedleRight)).mid(6));
}

TEST_F(Loopback, AFrameHandlerCanWaitForTheSameMachine) {
  SimulatedMachine& simulated = machine();
  simulated.setStateReply("DSN", 200);
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  int answer = -1;
  QList<QByteArray> frames;
  QObject::connect(link, &MachineLink::frameReceived, [&](const QByteArray& frame) {
    frames.append(frame);
    if (frames.size() == 1) answer = link->CheckMachineBusy();
  });
  simulated.sendNamed("status");
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, 6000));
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(frames.size(), 2);
  EXPECT_TRUE(frameViewOf(frames[1]).is('M', "DSN"));
}

TEST_F(Loopback, ALinkThatDropsDuringAWaitStaysAliveUntilTheHandlerReturns) {
  SimulatedMachine& simulated = machine();
  simulated.setStateReply("DSM", -1);
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  QPointer<MachineLink> guard(link);
  bool aliveAfterWait = false;
  int answer = -1;
  WaitLimit limit;
  limit.watch(link, [&simulated](QTimer&) { simulated.disconnectFromServer(); });
  QObject::connect(link, &MachineLink::frameReceived, [&](const QByteArray&) {
    answer = link->CheckMachineBusy();
    aliveAfterWait = !guard.isNull();
  });
  simulated.sendNamed("status");
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, 6000));
  EXPECT_EQ(limit.waits, 1);
  EXPECT_FALSE(limit.fired) << "the end of the connection ends the wait";
  EXPECT_EQ(answer, 68);
  EXPECT_TRUE(aliveAfterWait);
  EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
  EXPECT_EQ(server->connectionCount(), 0);
}

TEST_F(Loopback, UnfinishedFrameIsDroppedAfterFiveSecondsOnce) {
  SimulatedMachine& simulated = machine();
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  auto fakeNow = FrameAssembler::TimePoint{} + 100s;
  link->setClock([&fakeNow] { return fakeNow; });
  QSignalSpy timedOut(link, &MachineLink::receiveTimedOut);
  QSignalSpy frames(link, &MachineLink::frameReceived);

  const QByteArray status = asBytes(MachineFrames::status(MachineProfile{}));
  simulated.sendRaw(status.left(20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->receiveInProgress(); }, 5000));
  fakeNow += 4999ms;
  EXPECT_FALSE(link->checkReceiveTimeout());
  fakeNow += 1ms;
  EXPECT_TRUE(link->checkReceiveTimeout());
  EXPECT_FALSE(link->checkReceiveTimeout());
  EXPECT_EQ(timedOut.count(), 1);

  // The rest of the dropped frame is skipped; the next whole frame is delivered.
  simulated.sendRaw(status.mid(20) + status);
  ASSERT_TRUE(frames.wait(5000));
  EXPECT_EQ(frames.count(), 1);
  EXPECT_EQ(frames.at(0).at(0).toByteArray(), status);
}

TEST_F(Loopback, TraceIsOffUnlessSwitchedOn) {
  EXPECT_FALSE(lcLinkTrace().isDebugEnabled());
  SimulatedMachine& simulated = machine();
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);

  static QStringList lines;
  lines.clear();
  QLoggingCategory::setFilterRules("zorvo.link.trace.debug=true");
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QByteArray(context.category) == "zorvo.link.trace") lines << text;
  });
  QSignalSpy frames(link, &MachineLink::frameReceived);
  link->send(toBytes(CommandTemplate::MachineStatusRequest));
  ASSERT_TRUE(frames.wait(5000));
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules("zorvo.link.trace.debug=false");

  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "HEAD_A out 00 00 00 00 00 00 55 3c 55 52 05 00 52 49 52 0d 00");
  EXPECT_TRUE(lines[1].startsWith("HEAD_A in  55 3e 55 4d 2a 00 50 49 ff")) << lines[1].toStdString();
}

// The receive check, with the link's clock and timer in the test's hands.
class ReceiveCheck : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    link = connect(machine(), "127.0.0.2");
    ASSERT_TRUE(link);
    link->setClock([this] { return fakeNow; });
    auto timer = std::make_unique<ManualReceiveCheckTimer>();
    check = timer.get();
    link->setReceiveCheckTimer(std::move(timer));
  }

  MachineLink* link = nullptr;
  ManualReceiveCheckTimer* check = nullptr;
  FrameAssembler::TimePoint fakeNow = FrameAssembler::TimePoint{} + 100s;
  const QByteArray status = asBytes(MachineFrames::status(MachineProfile{}));
};

TEST_F(ReceiveCheck, ACheckThatComesLateReadsTheRestOfTheFrameFirst) {
  QSignalSpy timedOut(link, &MachineLink::receiveTimedOut);
  // The machine is as far ahead of its window as the network thread reads: with the last of
  // those frames comes the start of a status frame, so the link stops reading this machine
  // with the status unfinished, and the status's rest stays in the socket.
  link->holdFrames();
  SimulatedMachine& simulated = *machines.front();
  simulated.setCoalesce(true);
  constexpr int Ahead = LinkChannel::PauseAbove;
  for (int i = 0; i < Ahead - 1; ++i) simulated.sendFrame(MachineFrames::progress(static_cast<std::uint32_t>(i)));
  simulated.flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->framesWaiting() == Ahead - 1; }, 10000));
  simulated.sendRaw(asBytes(MachineFrames::progress(Ahead - 1)) + status.left(20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->receiveInProgress(); }, 5000));
  ASSERT_EQ(link->framesWaiting(), Ahead);
  ASSERT_TRUE(check->isActive());
  EXPECT_EQ(check->delay(), 5001ms);

  // The machine finishes the frame half a second later; the check's turn comes 6 s after the
  // start, with the frame's rest unread in the socket.
  fakeNow += 500ms;
  simulated.sendRaw(status.mid(20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->bytesWaiting() == status.size(); }, 5000));
  fakeNow += 5500ms;
  check->fireNow();

  EXPECT_EQ(timedOut.count(), 0);
  EXPECT_FALSE(link->receiveInProgress());
  EXPECT_FALSE(check->isActive());
  QList<QByteArray> frames;
  QObject::connect(link, &MachineLink::frameReceived, link, [&](const QByteArray& frame) { frames << frame; });
  link->releaseFrames();
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() == Ahead + 1; }, 10000)) << frames.size();
  EXPECT_EQ(frames.back(), status);
}

TEST_F(ReceiveCheck, AFrameWhoseBytesStoppedIsDroppedAfterFiveSecondsOnce) {
  QSignalSpy timedOut(link, &MachineLink::receiveTimedOut);
  QSignalSpy frames(link, &MachineLink::frameReceived);
  machines.front()->sendRaw(status.left(20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->receiveInProgress(); }, 5000));

  // A timer that fires early finds the frame young and waits on.
  fakeNow += 4999ms;
  check->fireNow();
  EXPECT_EQ(timedOut.count(), 0);
  EXPECT_TRUE(link->receiveInProgress());
  ASSERT_TRUE(check->isActive());
  EXPECT_LE(check->delay(), 2ms);

  fakeNow += 1ms;
  check->fireNow();
  EXPECT_EQ(timedOut.count(), 1);
  EXPECT_FALSE(link->receiveInProgress());
  EXPECT_FALSE(check->isActive());
  check->fireNow();
  EXPECT_EQ(link->checkReceiveTimeout(), false);
  EXPECT_EQ(timedOut.count(), 1);

  // The link goes on: the next whole frame is delivered.
  machines.front()->sendRaw(status);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() == 1; }, 5000));
  EXPECT_EQ(frames.at(0).at(0).toByteArray(), status);
}

TEST_F(Loopback, AMachinesBacklogDoesNotHoldUpAnotherMachinesFrames) {
  SimulatedMachine& busy = machine();
  SimulatedMachine& other = machine();
  MachineLink* busyLink = connect(busy, "127.0.0.2");
  MachineLink* otherLink = connect(other, "127.0.0.3");
  ASSERT_TRUE(busyLink && otherLink);

  // Each frame of the busy machine takes its window a millisecond to show.
  constexpr int Backlog = 300;
  QList<quint32> values;
  int busyDeliveredWhenOtherArrived = -1;
  QObject::connect(busyLink, &MachineLink::frameReceived, busyLink, [&](const QByteArray& frame) {
    values << *frameViewOf(frame).u32(15);
    if (values.size() == 1) other.sendNamed(QStringLiteral("state:DSN"));
    QElapsedTimer busyFor;
    busyFor.start();
    while (busyFor.nsecsElapsed() < 1'000'000) {
    }
  });
  QObject::connect(otherLink, &MachineLink::frameReceived, otherLink,
                   [&](const QByteArray&) { busyDeliveredWhenOtherArrived = static_cast<int>(values.size()); });

  busy.setCoalesce(true);
  for (int i = 0; i < Backlog; ++i) busy.sendFrame(MachineFrames::progress(static_cast<std::uint32_t>(i)));
  busy.flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == Backlog && busyDeliveredWhenOtherArrived >= 0; }, 20000));

  // The other machine's frame came out while the backlog was still being worked off...
  EXPECT_LT(busyDeliveredWhenOtherArrived, Backlog / 2);
  // ...and the busy machine's frames all came, in the order sent.
  for (int i = 0; i < Backlog; ++i) ASSERT_EQ(values[i], static_cast<quint32>(i)) << "frame " << i;
}

TEST_F(Loopback, ABacklogOfQuickFramesIsHandedOnOverSeveralTurns) {
  SimulatedMachine& machine = this->machine();
  MachineLink* link = connect(machine, "127.0.0.2");
  ASSERT_TRUE(link);

  // A call that posts itself again counts the turns of the event loop: between two of its
  // runs, the windows get their paint pass.
  int turn = 0;
  std::function<void()> tick;
  QObject ticker;
  tick = [&] {
    ++turn;
    QMetaObject::invokeMethod(&ticker, tick, Qt::QueuedConnection);
  };
  tick();

  constexpr int Backlog = 300;
  QList<quint32> values;
  QHash<int, int> framesInTurn;
  QObject::connect(link, &MachineLink::frameReceived, link, [&](const QByteArray& frame) {
    values << *frameViewOf(frame).u32(15);
    ++framesInTurn[turn];
  });

  machine.setCoalesce(true);
  for (int i = 0; i < Backlog; ++i) machine.sendFrame(MachineFrames::progress(static_cast<std::uint32_t>(i)));
  machine.flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == Backlog; }, 20000));

  // However quick each frame is, a turn hands on a few dozen of them at most: every window
  // they touch is painted in the pass after the turn, and that pass must stay short.
  int most = 0;
  for (const int count : std::as_const(framesInTurn)) most = std::max(most, count);
  EXPECT_LE(most, 50);
  EXPECT_GE(framesInTurn.size(), Backlog / 50);
  for (int i = 0; i < Backlog; ++i) ASSERT_EQ(values[i], static_cast<quint32>(i)) << "frame " << i;
}

// A block answer taken on the express path goes at once; one that arrives behind frames of its
// machine still waiting keeps its place after them.
TEST_F(Loopback, TheExpressPathTakesAFrameOnlyWhenNothingOfItsMachineWaitsBeforeIt) {
  SimulatedMachine& simulated = machine();
  simulated.setAnswerStatusRequests(false);
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  const Bytes answer = buildMachineFrame('M', "PPR", Bytes{'Y', 0x0D, 0x00});
  // The handler runs on the network thread.
  QMutex seen;
  QList<QByteArray> offered;
  QList<QByteArray> taken;
  link->setExpressHandler([&](const QByteArray& frame, QByteArray& reply) {
    QMutexLocker lock(&seen);
    offered << frame;
    if (!frameViewOf(frame).is('M', "PPR")) return false;
    taken << frame;
    reply = asBytes(toBytes(CommandTemplate::MachineStatusRequest));
    return true;
  });
  const auto takenCount = [&] {
    QMutexLocker lock(&seen);
    return taken.size();
  };
  QList<QByteArray> handedOn;
  QObject::connect(link, &MachineLink::frameReceived, link, [&](const QByteArray& frame) { handedOn << frame; });
  QSignalSpy noticed(link, &MachineLink::expressFramesTaken);

  // Alone: taken as it arrives, never queued; the handler's reply goes to the machine at once.
  simulated.sendFrame(answer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return takenCount() == 1; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return simulated.received().size() == 1; }, 5000));
  EXPECT_TRUE(simulated.received().front().contains("RIR"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return noticed.count() == 1; }, 5000));
  EXPECT_TRUE(handedOn.isEmpty());

  // Behind a frame of the same machine: queued after it, in order.
  const Bytes state = MachineFrames::state("DSN");
  simulated.setCoalesce(true);
  simulated.sendFrame(state);
  simulated.sendFrame(answer);
  simulated.flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return handedOn.size() == 2; }, 5000));
  EXPECT_EQ(handedOn[0], asBytes(state));
  EXPECT_EQ(handedOn[1], asBytes(answer));
  QMutexLocker lock(&seen);
  EXPECT_EQ(taken.size(), 1);
  EXPECT_EQ(offered.size(), 2);  // the first answer and the state frame
}

// Frames that come while a link is held (its window is not built yet) are kept, in order,
// and handed on after its release.
TEST_F(Loopback, FramesOfAHeldLinkWaitForItsRelease) {
  SimulatedMachine& simulated = machine();
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  link->holdFrames();
  QList<quint32> values;
  QObject::connect(link, &MachineLink::frameReceived, link,
                   [&](const QByteArray& frame) { values << *frameViewOf(frame).u32(15); });
  for (std::uint32_t i = 0; i < 20; ++i) simulated.sendFrame(MachineFrames::progress(i));
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->framesWaiting() == 20; }, 5000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(values.isEmpty());

  link->releaseFrames();
  ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 20; }, 5000));
  for (std::uint32_t i = 0; i < 20; ++i) EXPECT_EQ(values[static_cast<qsizetype>(i)], i);
}

// A machine that sends faster than its frames are taken is not read further until they are:
// its bytes wait in the system (its connection's flow control holds it back), nothing is
// dropped, and every frame comes in order once its link takes them.
TEST_F(Loopback, AMachineFarAheadOfItsLinkWaitsInTheSystemAndLosesNothing) {
  SimulatedMachine& simulated = machine();
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  link->holdFrames();
  constexpr int Frames = 9000;
  const qint64 frameSize = static_cast<qint64>(MachineFrames::progress(0).size());
  simulated.setCoalesce(true);
  for (int i = 0; i < Frames; ++i) simulated.sendFrame(MachineFrames::progress(static_cast<std::uint32_t>(i)));
  simulated.flush();
  // Every byte has reached this side (held, on its way, or not read yet), and the link's frames
  // stay as they are while the network thread goes round twice and what it handed over is taken.
  int previous = -1;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        link->bytesWaiting();
        link->bytesWaiting();
        QCoreApplication::sendPostedEvents();
        const int now = link->framesWaiting();
        const bool steady = now == previous;
        previous = now;
        return steady && now >= LinkChannel::PauseAbove && now * frameSize + link->bytesWaiting() == Frames * frameSize;
      },
      20000));
  EXPECT_LT(link->framesWaiting(), Frames);  // the rest was not read
  EXPECT_GT(link->bytesWaiting(), 0);

  QList<quint32> values;
  QObject::connect(link, &MachineLink::frameReceived, link,
                   [&](const QByteArray& frame) { values << *frameViewOf(frame).u32(15); });
  link->releaseFrames();
  ASSERT_TRUE(progresswait::waitWhileProgressing([&] { return values.size() == Frames; },
                                                 [&] { return values.size(); }, 20s))
      << values.size();
  for (int i = 0; i < Frames; ++i) ASSERT_EQ(values[i], static_cast<quint32>(i)) << "frame " << i;
}

// A machine that stopped at a frame's end as its window fell 2,048 frames behind is read again
// once the window is down to 512. Nothing else would read it: no frame is unfinished, so no
// receive check runs, and the clock stands still.
TEST_F(ReceiveCheck, AMachinePausedBetweenFramesIsReadAgainOnceItsWindowIsDownTo512) {
  link->holdFrames();
  SimulatedMachine& simulated = *machines.front();
  simulated.setCoalesce(true);
  constexpr int Ahead = LinkChannel::PauseAbove;
  constexpr int Frames = Ahead + 1000;
  for (int i = 0; i < Ahead; ++i) simulated.sendFrame(MachineFrames::progress(static_cast<std::uint32_t>(i)));
  simulated.flush();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->framesWaiting() == Ahead; }, 10000));
  // The rest waits in the system, whole frames, none of it read.
  for (int i = Ahead; i < Frames; ++i) simulated.sendFrame(MachineFrames::progress(static_cast<std::uint32_t>(i)));
  simulated.flush();
  const qint64 frameSize = static_cast<qint64>(MachineFrames::progress(0).size());
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->bytesWaiting() == (Frames - Ahead) * frameSize; }, 10000));
  EXPECT_EQ(link->framesWaiting(), Ahead);
  EXPECT_FALSE(link->receiveInProgress());
  EXPECT_FALSE(check->isActive());

  QList<quint32> values;
  QObject::connect(link, &MachineLink::frameReceived, link,
                   [&](const QByteArray& frame) { values << *frameViewOf(frame).u32(15); });
  link->releaseFrames();
  ASSERT_TRUE(progresswait::waitWhileProgressing([&] { return values.size() == Frames; },
                                                 [&] { return values.size(); }, 20s))
      << values.size();
  for (int i = 0; i < Frames; ++i) ASSERT_EQ(values[i], static_cast<quint32>(i)) << "frame " << i;
  EXPECT_FALSE(check->isActive());
}

// The windows' thread takes the frames the network thread hands over a few milliseconds a turn.
// What a long turn leaves comes in the next turns, also when its machine sends nothing more.
TEST_F(Loopback, WhatALongTurnLeavesComesInTheNextTurnsWhenNothingMoreArrives) {
  SimulatedMachine& leaving = machine();
  SimulatedMachine& quiet = machine();
  MachineLink* leavingLink = connect(leaving, "127.0.0.2");
  MachineLink* quietLink = connect(quiet, "127.0.0.3");
  ASSERT_TRUE(leavingLink && quietLink);
  // The window of the machine that leaves takes 20 ms over it: the turn that tells it has no
  // time left for the frames behind.
  bool left = false;
  QObject::connect(leavingLink, &MachineLink::disconnected, leavingLink, [&] {
    left = true;
    QElapsedTimer busyFor;
    busyFor.start();
    while (busyFor.elapsed() < 20) {
    }
  });
  QList<quint32> values;
  QObject::connect(quietLink, &MachineLink::frameReceived, quietLink,
                   [&](const QByteArray& frame) { values << *frameViewOf(frame).u32(15); });

  // Half a frame, so that the network thread's taking the end of the connection shows: the
  // connection's unfinished bytes are gone with it.
  const QByteArray half = asBytes(MachineFrames::progress(0)).left(5);
  leaving.sendRaw(half);
  ASSERT_TRUE(QTest::qWaitFor([&] { return leavingLink->bytesWaiting() == half.size(); }, 5000));

  // While this thread is busy, the one machine leaves, then the other sends its last frames
  // and falls quiet: all of it waits for the windows' thread together, the leaving first.
  constexpr int Frames = 200;
  const qint64 frameSize = static_cast<qint64>(MachineFrames::progress(0).size());
  leaving.abort();
  ASSERT_TRUE(holdTheEventLoopUntil([&] { return leavingLink->bytesWaiting() == 0; }));
  quiet.setCoalesce(true);
  for (int i = 0; i < Frames; ++i) quiet.sendFrame(MachineFrames::progress(static_cast<std::uint32_t>(i)));
  quiet.flush();
  ASSERT_TRUE(holdTheEventLoopUntil([&] { return quietLink->bytesWaiting() == Frames * frameSize; }));
  // The network thread goes round twice: what it read is handed over.
  quietLink->bytesWaiting();
  quietLink->bytesWaiting();

  ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == Frames; }, 10000)) << values.size();
  EXPECT_TRUE(left);
  for (int i = 0; i < Frames; ++i) ASSERT_EQ(values[i], static_cast<quint32>(i)) << "frame " << i;
}
