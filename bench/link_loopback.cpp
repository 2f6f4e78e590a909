// 200 simulated machines, each sending 100 status frames to the server over loopback:
// every frame must reach the link of the machine that sent it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <memory>
#include <vector>

#include "bench/EventLoopWait.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

// With 200 machines each sending 100 frames, a complete run delivers 20,000 frames per iteration.
constexpr int MachineCount = 200;
constexpr int FramesPerMachine = 100;

void ManyMachinesOverLoopback(benchmark::State& state) {
  // Both list files are given paths that do not exist on disk. In this test, links are told apart
  // by their source address, not by a name from the list.
  MachineList names(QStringLiteral("/nonexistent/machines.hosts"), QStringLiteral("/nonexistent/hosts"));
  std::int64_t totalFrames = 0;
  double totalSeconds = 0;
  for (auto _ : state) {
    // A new server is built for each iteration. Opening on port 0 lets the system choose a free
    // port, which server.port() reports when the machines connect.
    LanServer server(&names);
    if (!server.open(0)) {
      state.SkipWithError("cannot listen");
      return;
    }
    // Frames per link, and frames that named another machine.
    QHash<MachineLink*, int> counts;
    int misrouted = 0;
    int delivered = 0;
    QObject::connect(&server, &LanServer::machineConnected, [&](MachineLink* link) {
      // The machine at 127.0.1.x reports design number x.
      const int expected = static_cast<int>(link->address().toIPv4Address() & 0xFF);
      // The inner lambda runs after the outer one has returned, so link and expected are captured
      // by value. The counters are captured by reference and live for the whole iteration.
      QObject::connect(link, &MachineLink::frameReceived, [&, link, expected](const QByteArray& frame) {
        if (frameViewOf(frame).u16(10) != expected) ++misrouted;
        ++counts[link];
        ++delivered;
      });
    });

    std::vector<std::unique_ptr<SimulatedMachine>> machines;
    for (int i = 0; i < MachineCount; ++i) {
      auto machine = std::make_unique<SimulatedMachine>();
      const int last = i + 1;
      const int third = 1 + i / 250;
      machine->profile().designNumber = static_cast<std::uint16_t>(last);
      // Each machine binds its own loopback source address, so the server sees 200 distinct peers.
      machine->connectToServer(QHostAddress::LocalHost, server.port(),
                               QHostAddress(QStringLiteral("127.0.%1.%2").arg(third).arg(last)));
      machines.push_back(std::move(machine));
    }
    // The machines connect before the clock starts, so connection setup is not part of the
    // measured time.
    if (!runUntil([&] { return server.connectionCount() == MachineCount; }, 30000, 50)) {
      state.SkipWithError("not every machine connected");
      return;
    }

    QElapsedTimer clock;
    clock.start();
    // The frame loop is on the outside, so the machines send in turn, one frame each per round,
    // instead of each machine sending all 100 at once.
    for (int f = 0; f < FramesPerMachine; ++f)
      for (auto& machine : machines) machine->sendNamed(QStringLiteral("status"));
    const bool complete = runUntil([&] { return delivered >= MachineCount * FramesPerMachine; }, 60000, 50);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    // Requiring exactly 200 entries in counts means every machine's link received at least one
    // frame.
    if (!complete || misrouted != 0 || counts.size() != MachineCount) {
      state.SkipWithError("frames lost or misrouted");
      return;
    }
    // Each link must get exactly 100 frames. A surplus on one link and a shortfall on another
    // would pass the total check but fail here.
    for (int count : counts)
      if (count != FramesPerMachine) {
        state.SkipWithError("a link did not get all its frames");
        return;
      }
    totalFrames += delivered;
    totalSeconds += seconds;
    machines.clear();
    server.close();
  }
  state.counters["frames"] = static_cast<double>(totalFrames) / static_cast<double>(state.iterations());
  state.counters["frames/s"] = static_cast<double>(totalFrames) / totalSeconds;
}
// With UseManualTime, the reported time is only the send-to-delivery interval passed to
// SetIterationTime.
BENCHMARK(ManyMachinesOverLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
