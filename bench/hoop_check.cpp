// The hoop check on a pattern of a million stitches: a reload (the TAP file read again, the
// sidecar into a scratch header) and the redraw of the pattern into the 320 x 320 view, plain,
// adjusted and as 4 x 4 repeats; and one arrow tick (the outline offset and move values). The
// window's image layers come on top of this.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/SettledAllocator.h"
#include "bench/pictures_designs.h"
#include "common/formats/DesignReader.h"
#include "common/formats/HoopGeometry.h"
#include "common/formats/HoopMoves.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"

namespace {

class PatternFile {
 public:
  PatternFile() {
    folder_ = makeBenchFolder();
    path_ = folder_ / "million.tap";
    ok_ = static_cast<bool>(writeTapeFile(benchmarkDesign(1'000'000, 11), TapeDialect::Zorvo, path_));
  }
  ~PatternFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
  bool ok_ = false;
};

const PatternFile& patternFile() {
  static const PatternFile file;
  return file;
}

void ReloadAndRedraw(benchmark::State& state, const HoopPatternParameters& parameters) {
  const PatternFile& file = patternFile();
  if (!file.Ok()) {
    state.SkipWithError("cannot write the pattern");
    return;
  }
  std::vector<std::uint32_t> pixels(HoopViewPixels * HoopViewPixels);
  std::size_t records = 0;
  const SettledLoop settled(state);
  for (auto _ : state) {
    StitchList list;
    SidecarHeader scratch;
    HoopViewScale view;
    if (readDesign(file.Path(), scratch, list, TapeDialect::Zorvo, SidecarPlacement::BesideDesign, {}))
      view.PatternRead();
    std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu);
    HoopSurfacePen pen(PixelSurface{pixels.data(), HoopViewPixels, HoopViewPixels, HoopViewPixels});
    const HoopPatternDrawing drawing = DrawHoopPattern(list.Records(), view, parameters, pen);
    benchmark::DoNotOptimize(drawing.box);
    records = list.Count();
  }
  state.counters["records"] = static_cast<double>(records);
}

void HoopReloadPlain(benchmark::State& state) { ReloadAndRedraw(state, HoopPatternParameters{}); }

void HoopReloadAdjusted(benchmark::State& state) {
  HoopPatternParameters parameters;
  parameters.scaleX = 120;
  parameters.scaleY = 80;
  parameters.angle = 30;
  parameters.conversion = 4;
  ReloadAndRedraw(state, parameters);
}

void HoopReloadRepeats4x4(benchmark::State& state) {
  HoopPatternParameters parameters;
  parameters.repeatMode = 16;
  parameters.repeatX = 4;
  parameters.repeatY = 4;
  parameters.pitchX = 2200;
  parameters.pitchY = -2200;
  ReloadAndRedraw(state, parameters);
}

void HoopArrowTick(benchmark::State& state) {
  HoopCheckState hoop;
  hoop.view.PatternRead();
  HoopMoveDirection direction = HoopMoveDirection::Right;
  for (auto _ : state) {
    if (!TickHoopMove(hoop.moves, direction, hoop.view))
      direction = direction == HoopMoveDirection::Right ? HoopMoveDirection::Left : HoopMoveDirection::Right;
    benchmark::DoNotOptimize(hoop.moves);
  }
}

}  // namespace

BENCHMARK(HoopReloadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(HoopReloadAdjusted)->Unit(benchmark::kMillisecond);
BENCHMARK(HoopReloadRepeats4x4)->Unit(benchmark::kMillisecond);
BENCHMARK(HoopArrowTick)->Unit(benchmark::kMicrosecond);
