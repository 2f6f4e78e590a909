// One 10 MB design sent to 50 simulated machines at once over loopback. The machines answer
// every block at once, on threads of their own as real machines answer on their own, so
// the figure is what the PC side can push: seconds for the whole send, the aggregate MB/s
// and the PC side's CPU (every thread but the machines': its main thread and its network
// thread) per MB sent, and the machines' CPU with their share of the process's. A machine
// keeps only what is checked afterwards, a running checksum of the blocks and their count
// (keeping every frame would make the machines most of the work measured), compared with
// the file's.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "common/protocol/FrameView.h"
#include "common/protocol/transfer/DesignListCache.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "lan/link/transfer/DesignListCacheService.h"
#include "lan/link/transfer/DesignTransfer.h"
#include "tools/simulator/SimulatedDesignReceiver.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

constexpr int MachineCount = 50;
constexpr int MachineThreads = 4;
constexpr qint64 DesignSize = 10 * 1000 * 1000;

// Simulated machines living on one thread.
class MachineRack : public QObject {
 public:
  void connectAll(quint16 port, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      auto* machine = new SimulatedMachine(this);
      machine->setKeepReceived(false);
      auto* receiver = new SimulatedDesignReceiver(machine);
      receiver->setKeepData(false);
      receivers.push_back(receiver);
      machine->connectToServer(QHostAddress(QHostAddress::LocalHost), port,
                               QHostAddress(QStringLiteral("127.0.1.%1").arg(i + 1)));
    }
  }
  // Machines that received every block of the padded payload, in order.
  int identicalCopies(std::size_t checksum, int blocks) const {
    return static_cast<int>(std::count_if(receivers.begin(), receivers.end(), [&](const SimulatedDesignReceiver* r) {
      return r->designsCompleted() > 0 && r->blockCount() == blocks && r->blocksReceived() == blocks &&
             r->designChecksum() == checksum;
    }));
  }
  std::vector<SimulatedDesignReceiver*> receivers;
};

double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
double threadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// The CPU of the machines' threads together.
double racksCpuSeconds(const std::vector<MachineRack*>& racks) {
  double seconds = 0;
  for (MachineRack* rack : racks) {
    double own = 0;
    QMetaObject::invokeMethod(rack, [&own] { own = threadCpuSeconds(); }, Qt::BlockingQueuedConnection);
    seconds += own;
  }
  return seconds;
}

// Sleeps until something happens (a time-bounded processEvents returns at once when nothing
// is pending and would burn the CPU measured here); a timer wakes the loop to look at the clock.
bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(20);
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void SendToFiftyMachines(benchmark::State& state) {
  QTemporaryDir folder;
  const QString designPath = folder.filePath(QStringLiteral("bench.tap"));
  QByteArray payload(DesignSize, '\0');
  for (qint64 i = 0; i < DesignSize; ++i) payload[i] = static_cast<char>((i * 31 + i / 3072) & 0xFF);
  {
    std::ofstream out(designPath.toStdString(), std::ios::binary);
    out.write(payload.constData(), payload.size());
  }
  DesignListCache cache(folder.path().toStdString(), nullptr);
  DesignListCacheService::setInstance(&cache);

  MachineList names(folder.filePath(QStringLiteral("machines.hosts")), folder.filePath(QStringLiteral("hosts")));
  LanServer server(&names);
  if (!server.open(0)) {
    state.SkipWithError("cannot listen");
    return;
  }
  std::vector<std::unique_ptr<QThread>> threads;
  std::vector<MachineRack*> racks;
  const quint16 port = server.port();
  for (int t = 0; t < MachineThreads; ++t) {
    threads.push_back(std::make_unique<QThread>());
    threads.back()->start();
    auto* rack = new MachineRack;
    rack->moveToThread(threads.back().get());
    const int first = t * MachineCount / MachineThreads;
    const int count = (t + 1) * MachineCount / MachineThreads - first;
    QMetaObject::invokeMethod(rack, [rack, port, first, count] { rack->connectAll(port, first, count); },
                              Qt::BlockingQueuedConnection);
    racks.push_back(rack);
  }
  const bool connected = waitUntil([&] { return server.connectionCount() == MachineCount; }, 30000);
  // What the machine windows do with the block answers.
  for (MachineLink* link : server.links()) {
    QObject::connect(link, &MachineLink::frameReceived, link, [link](const QByteArray& frame) {
      if (frameViewOf(frame).is('M', "PPR")) DesignTransfer::of(link)->onAcknowledge(frame);
    });
  }

  int completed = 0;
  int failed = 0;
  double seconds = 0;
  double pcCpuSeconds = 0;
  double uiCpuSeconds = 0;
  double machinesCpuSeconds = 0;
  for (auto _ : state) {
    completed = failed = 0;
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuSeconds();
    const double processBefore = processCpuSeconds();
    const double racksBefore = racksCpuSeconds(racks);
    for (MachineLink* link : server.links()) {
      DesignTransfer* transfer = DesignTransfer::of(link);
      QObject::connect(
          transfer, &DesignTransfer::finished, transfer,
          [&](DesignTransfer::Outcome outcome, const QString&) {
            (outcome == DesignTransfer::Outcome::Completed ? completed : failed)++;
          },
          Qt::SingleShotConnection);
      transfer->SendDesign(designPath);
    }
    waitUntil([&] { return completed + failed == server.connectionCount(); }, 600000);
    seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    uiCpuSeconds = threadCpuSeconds() - cpuBefore;
    machinesCpuSeconds = racksCpuSeconds(racks) - racksBefore;
    pcCpuSeconds = processCpuSeconds() - processBefore - machinesCpuSeconds;
    state.SetIterationTime(seconds);
  }

  // What a machine stores: the payload followed by zeros up to a whole block.
  constexpr int BlockSize = 3072;
  const int blocks = static_cast<int>((DesignSize + BlockSize - 1) / BlockSize);
  const std::size_t checksum =
      SimulatedDesignReceiver::checksumOf(payload + QByteArray(qsizetype{blocks} * BlockSize - DesignSize, '\0'));
  int identical = 0;
  for (MachineRack* rack : racks) {
    int copies = 0;
    QMetaObject::invokeMethod(rack, [&] { copies = rack->identicalCopies(checksum, blocks); },
                              Qt::BlockingQueuedConnection);
    identical += copies;
  }
  const double megabytes = static_cast<double>(DesignSize) * MachineCount / 1e6;
  state.counters["seconds"] = seconds;
  state.counters["MB/s"] = megabytes / seconds;
  state.counters["pc_cpu_s"] = pcCpuSeconds;
  state.counters["pc_cpu_ms_per_MB"] = 1000 * pcCpuSeconds / megabytes;
  state.counters["pc_main_thread_cpu_s"] = uiCpuSeconds;
  state.counters["machines_cpu_s"] = machinesCpuSeconds;
  state.counters["machines_cpu_share_%"] = 100 * machinesCpuSeconds / (machinesCpuSeconds + pcCpuSeconds);
  state.counters["completed"] = completed;
  state.counters["identical_copies"] = identical;
  if (!connected || completed != MachineCount || identical != MachineCount)
    state.SkipWithError("not every machine received a whole copy");

  server.close();
  for (std::size_t t = 0; t < racks.size(); ++t) {
    MachineRack* rack = racks[t];
    QMetaObject::invokeMethod(rack, [rack] { delete rack; }, Qt::BlockingQueuedConnection);
    threads[t]->quit();
    threads[t]->wait();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DesignListCacheService::setInstance(nullptr);
}

BENCHMARK(SendToFiftyMachines)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
