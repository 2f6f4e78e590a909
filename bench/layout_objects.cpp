// Layout objects as an export and the layout window use them: a 100,000-stitch design turned by
// 37 degrees re-encoded into an output list (every move rotated from its absolute position and
// split into machine-sized pieces), and the same design loaded from its TAP file through zvTap.so
// (binding, read, list check and measuring included).
//   records/s  items_per_second
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/SettledAllocator.h"
#include "common/formats/ZorvoTap.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEmbPattern.h"

namespace {

constexpr int Records = 100'000;

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  std::filesystem::path tap() const { return folder_ / "design.tap"; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    std::mt19937 random(37);
    std::uniform_int_distribution<int> move(-121, 121);
    // The opening colour, then 100,000 file records: stitches, a jump every 100th, a colour
    // change every 10,000th, the end last.
    std::vector<StitchRecord> items{{0x81, 0x00}, {0x00, 0xFF}};
    for (int i = 1; i < Records - 1; ++i) {
      if (i % 10'000 == 0) {
        items.push_back({0x81, 0x7F});
        items.push_back({0x00, 0xFF});
      } else {
        if (i % 100 == 0) items.push_back(StitchRecord::JumpMarker());
        items.push_back(StitchRecord::Move(move(random), move(random)));
      }
    }
    items.push_back(StitchRecord::End());
    if (folder_.empty() || !writeZorvoTapFile(items, tap())) std::abort();
  }
  std::filesystem::path folder_;
};

void LoadTapDesign(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  const std::string path = Workspace::get().tap().string();
  std::size_t items = 0;
  for (auto _ : state) {
    TEmbPattern design(path, {0, 0}, 2, 0);
    if (design.Load(binder, 0) != 0) state.SkipWithError("load failed");
    items = design.Stitches().Count();
    benchmark::DoNotOptimize(design.GetPatternInfo());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Records);
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(LoadTapDesign)->Unit(benchmark::kMillisecond);

void ReencodeTurned37(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  TEmbPattern design(Workspace::get().tap().string(), {0, 0}, 2, 0);
  if (design.Load(binder, 0) != 0) {
    state.SkipWithError("load failed");
    return;
  }
  design.Place(5'000, 5'000, 0);
  design.UpdateBox(0);
  design.SetAngle(37.0 * std::numbers::pi / 180.0);
  std::size_t items = 0;
  const SettledLoop settled(state);
  for (auto _ : state) {
    StitchList output;
    PenState pen;
    design.ReencodeStitches(output, pen, false);
    items = output.Count();
    benchmark::DoNotOptimize(output);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Records));
  state.counters["output_items"] = static_cast<double>(items);
}
BENCHMARK(ReencodeTurned37)->Unit(benchmark::kMillisecond);

}  // namespace
