// The "Pattern" window on large folders, shown offscreen, as the operator opens them: the time
// until the whole list is shown (listed_ms), until every thumbnail has arrived (the benchmark's
// time), and the longest stretch the UI thread was busy meanwhile (opening the folder, adding
// the listing and the arriving thumbnails included).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/pictures_designs.h"
#include "common/formats/TapeEncoder.h"
#include "common/services/QtSettingsStore.h"
#include "lan/designs/browser/TfrmPattern.h"
#include "lan/designs/pictures/PictureLoader.h"

namespace {

// A folder of `count` designs of `stitches` stitches each, made once per run of the benchmark.
QString designFolder(int count, std::size_t stitches) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zvbench-browser-" + std::to_string(count) + "x" + std::to_string(stitches));
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path path = folder / ("design" + std::to_string(i) + ".tap");
    if (!std::filesystem::exists(path))
      writeTapeFile(benchmarkDesign(stitches, static_cast<std::uint32_t>(i)), TapeDialect::Zorvo, path);
  }
  return QString::fromStdString(folder.string()) + QLatin1Char('/');
}

void OpenFolder(benchmark::State& state, int count, std::size_t stitches) {
  const QString folder = designFolder(count, stitches);
  PictureLoader::pool()->setMaxThreadCount(static_cast<int>(state.range(0)));
  const std::filesystem::path settingsFile = std::filesystem::temp_directory_path() / "zvbench-browser.ini";
  double longestTurn = 0.0;
  double listedMs = 0.0;
  for (auto _ : state) {
    auto settings = QtSettingsStore::forFile(QString::fromStdString(settingsFile.string()));
    PatternBrowserHost host;
    host.settings = settings.get();
    TfrmPattern window(nullptr, host);
    window.show();
    QCoreApplication::processEvents();

    // A heartbeat every millisecond: the longest gap between two beats is the longest stretch
    // the UI thread was busy with something else.
    QElapsedTimer clock;
    QElapsedTimer beat;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      longestTurn = std::max(longestTurn, static_cast<double>(beat.nsecsElapsed()) / 1e6);
      beat.restart();
    });
    clock.start();
    beat.start();
    heartbeat.start();
    // The operator's click: opening the folder runs inside one turn of the loop.
    QTimer::singleShot(0, &window, [&] { window.OpenFolder(folder); });
    bool listed = false;
    while (!listed || !window.ListingComplete() || window.ThumbnailsPending()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      if (!listed && window.ListingComplete() && !window.ItemNames().isEmpty()) {
        listed = true;
        listedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      }
    }
    heartbeat.stop();
    if (window.ItemNames().size() != count) state.SkipWithError("not every design was listed");
    for (int row = 0; row < count; ++row) {
      if (!window.ItemShowsThumbnail(row)) {
        state.SkipWithError("not every thumbnail was shown");
        break;
      }
    }
    window.reject();
  }
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["listed_ms"] = listedMs;
  state.counters["longest_ui_turn_ms"] = longestTurn;
}

void Thumbnails500x30000(benchmark::State& state) { OpenFolder(state, 500, 30'000); }
void Folder5000(benchmark::State& state) { OpenFolder(state, 5'000, 300); }

BENCHMARK(Thumbnails500x30000)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Folder5000)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
