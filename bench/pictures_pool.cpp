// Thumbnails of a folder of 500 designs of 30,000 stitches, read and drawn by the picture pool
// while the UI thread runs its event loop: the time until the last thumbnail has arrived, and
// the longest stretch the UI thread spent in one turn of its loop (the turn that queues the jobs
// included; queue_ms is that turn alone).
// The CPU time of the whole process per design, and the same of a plain pass in the same run
// that only reads each file and decodes its records by table look-up (PlainTapeLoop.h) on the
// same pool, give a figure that holds on a loaded machine:
//   cpu_ms/design    CPU time per thumbnail
//   plain_cpu_ms     CPU time per design of the plain pass
//   x plain          the thumbnail's CPU time over the plain pass's
//   idle_ms          CPU per design x 500 designs / threads: the time to the last thumbnail on
//                    that many idle cores, which the wall time shows only on a quiet machine
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QThreadPool>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/PlainTapeLoop.h"
#include "bench/pictures_designs.h"
#include "common/formats/TapeEncoder.h"
#include "lan/designs/pictures/PictureLoader.h"

namespace {

constexpr int DesignCount = 500;

const std::vector<QString>& designFolder() {
  static const std::vector<QString> paths = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zvbench-pictures";
    std::filesystem::create_directories(folder);
    std::vector<QString> made;
    for (int i = 0; i < DesignCount; ++i) {
      const std::filesystem::path path = folder / ("design" + std::to_string(i) + ".tap");
      if (!std::filesystem::exists(path))
        writeTapeFile(benchmarkDesign(30'000, static_cast<std::uint32_t>(i)), TapeDialect::Zorvo, path);
      made.push_back(QString::fromStdString(path.string()));
    }
    return made;
  }();
  return paths;
}

double processCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The plain pass: every file read and decoded on the pool, nothing drawn.
void plainPass(const std::vector<QString>& paths) {
  for (const QString& path : paths)
    PictureLoader::pool()->start([name = path.toStdString()] { plainReadFile(name.c_str(), PlainForm::Ternary, 0); });
  PictureLoader::pool()->waitForDone();
}

void ThumbnailsOfAFolder(benchmark::State& state) {
  const std::vector<QString>& paths = designFolder();
  PictureLoader::pool()->setMaxThreadCount(static_cast<int>(state.range(0)));
  double longestTurn = 0.0;
  double queueing = 0.0;
  double cpu = 0.0, plainCpu = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const double plainStart = processCpuSeconds();
    plainPass(paths);
    plainCpu += processCpuSeconds() - plainStart;
    state.ResumeTiming();
    const double cpuStart = processCpuSeconds();
    PictureLoader loader;
    int arrived = 0;
    QObject::connect(&loader, &PictureLoader::pictureReady, [&](const PictureResult& result) {
      if (result.readOk()) ++arrived;
    });
    QElapsedTimer turn;
    turn.start();
    loader.StartGeneration();
    for (int i = 0; i < DesignCount; ++i) {
      PictureRequest request;
      request.key = static_cast<quint64>(i);
      request.path = paths[static_cast<std::size_t>(i)];
      request.box = QSize(64, 64);
      request.smallBox = QSize(32, 32);
      loader.Request(request);
    }
    // Queueing the requests is a turn of the UI thread's loop too, and counts with the others.
    queueing = std::max(queueing, static_cast<double>(turn.nsecsElapsed()) / 1e6);
    longestTurn = std::max(longestTurn, queueing);
    // A turn of the loop runs from waking up to going to sleep again.
    QEventLoop loop;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { turn.restart(); });
    const auto asleep = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
      longestTurn = std::max(longestTurn, static_cast<double>(turn.nsecsElapsed()) / 1e6);
    });
    QObject::connect(&loader, &PictureLoader::pictureReady, &loop, [&] {
      if (loader.pendingCount() == 0) loop.quit();
    });
    turn.restart();
    if (loader.pendingCount() > 0) loop.exec();
    QObject::disconnect(awake);
    QObject::disconnect(asleep);
    if (arrived != DesignCount) state.SkipWithError("not every thumbnail arrived");
    cpu += processCpuSeconds() - cpuStart;
  }
  const double designs = static_cast<double>(state.iterations()) * DesignCount;
  state.counters["cpu_ms/design"] = 1000 * cpu / designs;
  state.counters["plain_cpu_ms"] = 1000 * plainCpu / designs;
  state.counters["x plain"] = cpu / plainCpu;
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["idle_ms"] = 1000 * cpu / designs * DesignCount / static_cast<double>(state.range(0));
  state.counters["queue_ms"] = queueing;
  state.counters["longest_ui_turn_ms"] = longestTurn;
}
BENCHMARK(ThumbnailsOfAFolder)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
