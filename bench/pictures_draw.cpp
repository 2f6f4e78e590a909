// One design of a million stitches drawn into the browser's 64 x 64 thumbnail and the file
// information dialog's 150 x 150 preview: measuring, fitting and drawing from memory, and the
// whole job (read from the file, then draw).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>

#include "bench/pictures_designs.h"
#include "common/formats/TapeEncoder.h"
#include "common/formats/ThumbnailGeometry.h"
#include "lan/designs/pictures/DesignImage.h"
#include "lan/designs/pictures/PictureLoader.h"

namespace {

// Built once on first use with seed 7, so every benchmark here draws the same list: 1,000,000
// moves, 199 extra colour changes (every 5000th stitch from 5000), 1004 jumps (every 997th from
// 0), the opening colour and the end, 1,001,205 records in all.
const StitchList& millionStitches() {
  static const StitchList list = benchmarkDesign(1'000'000, 7);
  return list;
}

void DrawFromMemory(benchmark::State& state) {
  const StitchList& list = millionStitches();
  // The box side from the argument: 64 or 150, always square.
  const int box = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A fresh geometry each iteration, so measuring and fitting are timed together with the
    // drawing instead of being reused.
    ThumbnailGeometry geometry;
    MeasureAndPlace(list.Records(), geometry, box, box);
    QImage image = renderDesignPicture(list.Records(), geometry, QSize(box, box));
    benchmark::DoNotOptimize(image.constBits());
  }
  // Reports the list's record count (1,001,205 for this design), not the stitch count.
  state.counters["records"] = static_cast<double>(list.Count());
}
BENCHMARK(DrawFromMemory)->Arg(64)->Arg(150)->Unit(benchmark::kMillisecond);

void MeasureOnly(benchmark::State& state) {
  const StitchList& list = millionStitches();
  for (auto _ : state) {
    ThumbnailGeometry geometry;
    benchmark::DoNotOptimize(MeasureDesign(list.Records(), geometry));
  }
}
BENCHMARK(MeasureOnly)->Unit(benchmark::kMillisecond);

void ReadAndDraw(benchmark::State& state) {
  // The file is written once, before timing starts; each iteration then reads it from disk and
  // draws it, and it is removed after the last one.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "zvbench-million.tap";
  writeTapeFile(millionStitches(), TapeDialect::Zorvo, path);
  PictureRequest request;
  request.path = QString::fromStdString(path.string());
  request.box = QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PictureResult result = renderPicture(request, DesignReadContext{});
    // A failed read flags the run with an error rather than reporting the time of an empty
    // picture.
    if (!result.readOk()) state.SkipWithError("the design was not read");
    benchmark::DoNotOptimize(result.image.constBits());
  }
  std::filesystem::remove(path);
}
BENCHMARK(ReadAndDraw)->Arg(64)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The application object exists for the whole run, before any benchmark starts.
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
