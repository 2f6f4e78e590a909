// The folder service answering a machine while the event loop goes on: the time to the answer,
// and the longest the event loop was kept from a 1 ms heartbeat meanwhile.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include "bench/folders_trees.h"
#include "common/protocol/Frames.h"
#include "common/protocol/folders/FolderFrames.h"
#include "lan/link/folders/DesignFolderService.h"

namespace {

// Runs the request through a service without a machine and measures the event loop's gaps.
void answerBesideTheEventLoop(benchmark::State& state, const DesignFolderPaths& paths, const Bytes& request,
                              bool search) {
  // Kept across iterations, so the counter reports the longest gap of any iteration, not just the
  // last.
  double longestGap = 0;
  for (auto _ : state) {
    // A new service for each iteration; the lambda keeps its own copy of the paths and returns it
    // on every call.
    DesignFolderService service(nullptr, [paths] { return paths; });
    QElapsedTimer clock;
    QElapsedTimer sinceBeat;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      // Gap since the previous beat, in milliseconds: 7,000,000 ns elapsed gives 7.0.
      longestGap = std::max(longestGap, sinceBeat.nsecsElapsed() / 1e6);
      sinceBeat.restart();
    });
    QEventLoop loop;
    // loop.exec() below returns once the service emits requestsAnswered.
    QObject::connect(&service, &DesignFolderService::requestsAnswered, &loop, &QEventLoop::quit);
    clock.start();
    // Both clocks start just before the frame is handed over, so the answer time and the first gap
    // include its handling.
    sinceBeat.start();
    heartbeat.start();
    const FrameView frame(request);
    if (search) service.onSearchFrame(frame);
    else service.onFolderFrame(frame);
    loop.exec();
    // Manual time in seconds, from just before the frame to the loop's end, as UseManualTime asks.
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  }
  state.counters["max_event_loop_gap_ms"] = longestGap;
}

Bytes machineRequest(char type, std::string_view letters, Bytes values) {
  // Every request gets the bytes 0x0D and 0x00 after its values before it is framed.
  values.push_back(0x0D);
  values.push_back(0x00);
  return buildMachineFrame(type, letters, values);
}

void ServiceListsAFolderOf5000Designs(benchmark::State& state) {
  BenchTree tree;
  DesignFolderPaths paths;
  paths.accessFolder = QString::fromStdString(BenchTree::designFolder(tree.root(), 5000).string());
  answerBesideTheEventLoop(state, paths, machineRequest('N', "CDR", {}), false);
}
BENCHMARK(ServiceListsAFolderOf5000Designs)->UseManualTime()->Unit(benchmark::kMillisecond);

void ServiceSearchesATreeOf50000Files(benchmark::State& state) {
  BenchTree tree;
  DesignFolderPaths paths;
  // design49998 is file 49998 of searchTree, at tree/group49/sub499/design49998.tap, since 49998 %
  // 6 is 0.
  paths.accessFolder = QString::fromStdString(BenchTree::searchTree(tree.root(), 50000).string());
  // BenchTree makes no file at this path.
  paths.searchList = QString::fromStdString((tree.root() / "no-search-list").string());
  // A zero byte, the 11 letters of the name, then another zero byte: 13 bytes in all.
  Bytes name{0};
  for (char c : std::string("design49998")) name.push_back(static_cast<std::uint8_t>(c));
  name.push_back(0);
  answerBesideTheEventLoop(state, paths, machineRequest('M', "SFR", name), true);
}
BENCHMARK(ServiceSearchesATreeOf50000Files)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Made before any benchmark runs, since each iteration's QTimer and QEventLoop need a Qt
  // application object.
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
