// The sewing-time estimate of registration (target 20 ms or less):
//   EstimateSewingTimeFile   a 100,000-stitch tape design of 20 colour blocks with a jump every
//                            100 stitches: the file read and decoded, then the walk with its
//                            eight-record look-ahead;
//   EstimateSewingTimeWalk   the walk alone over the same stitch list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchFolder.h"
#include "common/formats/StitchList.h"
#include "common/formats/TapeEncoder.h"
#include "lan/production/model/DesignRegistration.h"

namespace {

constexpr int Stitches = 100'000;

// A function-local static builds the workspace once, on the first get() from either benchmark, and
// both share it. Its destructor removes the folder at program exit.
class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const std::filesystem::path& file() const { return file_; }
  const StitchList& design() const { return design_; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    file_ = folder_ / "design.tap";
    // The fixed seed gives the same design on every run, with moves from -121 to 121 on each axis.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> move(-121, 121);
    design_.Append(StitchRecord::ColourChange(1));
    for (int i = 0; i < Stitches; ++i) {
      // A colour change comes before stitches 4999, 9999 and so on, 20 in all, and a jump marker
      // before every hundredth move, 1000 in all. With the leading colour change and the end
      // record, the list holds 101,022 records.
      if (i % 5'000 == 4'999) design_.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(i / 5'000)));
      if (i % 100 == 99) design_.Append(StitchRecord::JumpMarker());
      design_.Append(StitchRecord::Move(move(random), move(random)));
    }
    design_.Append(StitchRecord::End());
    // The tape is encoded and written once. The stream closes when the constructor returns, before
    // any benchmark reads the file.
    const Bytes bytes = encodeTape(design_, TapeDialect::Zorvo);
    std::ofstream out(file_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path folder_;
  std::filesystem::path file_;
  StitchList design_;
};

void EstimateSewingTimeFile(benchmark::State& state) {
  const auto& path = Workspace::get().file();
  for (auto _ : state) {
    std::int32_t profile1 = 0;
    std::int32_t profile2 = 0;
    if (!EstimateSewingTime(path, profile1, profile2)) state.SkipWithError("design not read");
    benchmark::DoNotOptimize(profile1);
    benchmark::DoNotOptimize(profile2);
  }
  // Items count only the 100,000 moves and not the markers, so the rates of the two benchmarks
  // compare directly.
  state.SetItemsProcessed(state.iterations() * Stitches);
}
BENCHMARK(EstimateSewingTimeFile)->Unit(benchmark::kMillisecond);

void EstimateSewingTimeWalk(benchmark::State& state) {
  const StitchList& design = Workspace::get().design();
  // Works on the records already in memory. Its time set against EstimateSewingTimeFile's
  // therefore shows the cost of reading and decoding the file.
  for (auto _ : state) benchmark::DoNotOptimize(estimateSewingTime(design.Records()));
  state.SetItemsProcessed(state.iterations() * Stitches);
}
BENCHMARK(EstimateSewingTimeWalk)->Unit(benchmark::kMillisecond);

}  // namespace
