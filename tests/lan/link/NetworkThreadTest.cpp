// The network thread under the links: many machines' frames reach their own links whole and
// in order, and a server closed with live connections leaves no thread behind.
#include "tests/lan/link/LoopbackFixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>

#include "tests/support/ProgressWait.h"
#include "tools/simulator/MachineFrames.h"

namespace {

// Network threads of this process now (the toolkit starts threads of its own as it likes).
int networkThreads() {
  int count = 0;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile name(tasks.filePath(task + QStringLiteral("/comm")));
    if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "network") ++count;
  }
  return count;
}

QHostAddress hallAddress(int index) { return QHostAddress(QStringLiteral("127.0.3.%1").arg(10 + index)); }

// Machines living on a thread of their own, so that they write while this thread is busy.
class MachineThread {
 public:
  MachineThread() {
    thread_.start();
    owner_.moveToThread(&thread_);
  }
  ~MachineThread() {
    QMetaObject::invokeMethod(&owner_, [this] { qDeleteAll(machines_); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }
  // Runs `work` on the machines' thread and waits for it.
  void run(const std::function<void(QList<SimulatedMachine*>&)>& work) {
    QMetaObject::invokeMethod(&owner_, [&] { work(machines_); }, Qt::BlockingQueuedConnection);
  }
  void connectAll(int count, quint16 port) {
    run([&](QList<SimulatedMachine*>& machines) {
      for (int i = 0; i < count; ++i) {
        machines << new SimulatedMachine;
        machines.back()->setAnswerStatusRequests(false);
        QObject::connect(machines.back(), &SimulatedMachine::disconnected, [this] { ++ended; });
        machines.back()->connectToServer(QHostAddress::LocalHost, port, hallAddress(i));
      }
    });
  }
  // Machines whose connection has ended.
  std::atomic<int> ended{0};

 private:
  QThread thread_;
  QObject owner_;
  QList<SimulatedMachine*> machines_;
};

}  // namespace

TEST_F(Loopback, ManyMachinesFramesReachTheirOwnLinksWholeAndInOrder) {
  constexpr int Machines = 40;
  constexpr int Frames = 60;
  QHash<quint32, QList<QByteArray>> received;
  QObject::connect(server.get(), &LanServer::machineConnected, server.get(), [&](MachineLink* link) {
    const quint32 address = link->address().toIPv4Address();
    QObject::connect(link, &MachineLink::frameReceived, link,
                     [&received, address](const QByteArray& frame) { received[address].append(frame); });
  });
  MachineThread hall;
  hall.connectAll(Machines, server->port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == Machines; }, 20000));

  // Every machine's own sequence: progress values that name the machine and the frame, in
  // frames of three kinds and lengths, some split over writes, some sent together.
  const auto frameOf = [](int machine, int k) -> Bytes {
    const auto value = static_cast<std::uint32_t>(machine * 1000 + k);
    if (k % 3 == 0) return MachineFrames::progress(value);
    if (k % 3 == 1) return MachineFrames::state(k % 2 ? QByteArray("DSN") : QByteArray("DDD"));
    MachineProfile profile;
    profile.progress = value;
    return MachineFrames::status(profile);
  };
  hall.run([&](QList<SimulatedMachine*>& machines) {
    for (int i = 0; i < Machines; ++i) {
      if (i % 4 == 1) machines[i]->setSplit(5);
      if (i % 4 == 2) machines[i]->setCoalesce(true);
    }
    for (int k = 0; k < Frames; ++k)
      for (int i = 0; i < Machines; ++i) machines[i]->sendFrame(frameOf(i, k));
    for (int i = 0; i < Machines; ++i) machines[i]->flush();
  });

  const auto total = [&] {
    int count = 0;
    for (const auto& frames : std::as_const(received)) count += static_cast<int>(frames.size());
    return count;
  };
  ASSERT_TRUE(progresswait::waitWhileProgressing([&] { return total() == Machines * Frames; }, total,
                                                 std::chrono::seconds(20)))
      << total();
  for (int i = 0; i < Machines; ++i) {
    const QList<QByteArray>& got = received.value(hallAddress(i).toIPv4Address());
    ASSERT_EQ(got.size(), Frames) << "machine " << i;
    for (int k = 0; k < Frames; ++k) ASSERT_EQ(got[k], asBytes(frameOf(i, k))) << "machine " << i << " frame " << k;
  }
}

TEST_F(Loopback, AServerClosedWithLiveConnectionsLeavesNoThreadBehind) {
  server.reset();
  // QThread::wait() returns as the thread's run ends; the system thread is gone a moment later.
  ASSERT_TRUE(QTest::qWaitFor([] { return networkThreads() == 0; }, 5000));
  names = std::make_unique<MachineList>(folder.filePath("machines.hosts"), folder.filePath("no-hosts"));
  server = std::make_unique<LanServer>(names.get());
  ASSERT_TRUE(server->open(0));
  EXPECT_TRUE(QTest::qWaitFor([] { return networkThreads() == 1; }, 5000));  // named once it runs

  // Machines on their own thread keep sending while the server goes.
  constexpr int Machines = 8;
  {
    MachineThread hall;
    hall.connectAll(Machines, server->port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == Machines; }, 20000));
    hall.run([](QList<SimulatedMachine*>& machines) {
      for (SimulatedMachine* machine : machines)
        for (std::uint32_t k = 0; k < 200; ++k) machine->sendFrame(MachineFrames::progress(k));
    });
    for (MachineLink* link : server->links()) link->send(toBytes(CommandTemplate::MachineStatusRequest));
    server.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every machine sees its connection end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hall.ended == Machines; }, 20000)) << hall.ended;
  }
  EXPECT_TRUE(QTest::qWaitFor([] { return networkThreads() == 0; }, 5000)) << networkThreads();
}
