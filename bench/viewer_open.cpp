// A design of a million stitches (200 colour blocks) opened into the design viewer at its
// default size: the read and analysis alone, and the whole way from the file to the end of the
// viewer's first drawing pass (window made, design read and analysed, view fitted, shown and
// drawn). The back buffer's size is reported with it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>

#include "bench/EventLoopWait.h"
#include "bench/pictures_designs.h"
#include "common/core/Settings.h"
#include "common/formats/DesignOpen.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/DesignView.h"
#include "lan/designs/viewer/TViewForm.h"

namespace {

struct Fixture {
  QTemporaryDir dir;
  std::filesystem::path design;
  Fixture() {
    design = std::filesystem::path(dir.path().toStdString()) / "million.tap";
    if (!writeTapeFile(benchmarkDesign(1'000'000, 7), TapeDialect::Zorvo, design)) std::abort();
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void ReadAndAnalyse(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    DesignViewData data;
    const DesignOpenResult result = OpenDesign(f.design, {}, data);
    if (!result) state.SkipWithError("the design did not open");
    benchmark::DoNotOptimize(data.patternInfo);
  }
}
BENCHMARK(ReadAndAnalyse)->Unit(benchmark::kMillisecond);

void OpenToFirstPaint(benchmark::State& state) {
  const Fixture& f = fixture();
  const QString path = QString::fromStdString(f.design.string());
  MemorySettingsStore settings;
  ViewerHost host;
  host.settings = &settings;
  host.startFolder = f.dir.path();
  std::size_t bufferBytes = 0;
  QSize bufferSize;
  QSize viewSize;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    {
      TViewForm viewer(nullptr, path, host);
      if (!viewer.OpenDesignFile(path)) state.SkipWithError("the design did not open");
      viewer.show();
      if (!runUntil([&] { return viewer.PaintBox()->WalkCount() > 0; }, 10000, 1))
        state.SkipWithError("the viewer did not paint");
      state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
      bufferBytes = viewer.PaintBox()->BackBufferBytes();
      bufferSize = viewer.PaintBox()->BackBufferSize();
      viewSize = viewer.PaintBox()->size();
    }
    QCoreApplication::processEvents();
  }
  state.counters["view_w"] = viewSize.width();
  state.counters["view_h"] = viewSize.height();
  state.counters["buffer_w"] = bufferSize.width();
  state.counters["buffer_h"] = bufferSize.height();
  state.counters["buffer_MiB"] = static_cast<double>(bufferBytes) / (1024.0 * 1024.0);
}
BENCHMARK(OpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
