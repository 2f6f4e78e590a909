// The tape plug-in as the layout editor calls it: a 100,000-record TAP read and written through
// zvTap.so loaded by the binder (the load and release of the library included in every call),
// and one load-call-release cycle on its own (a line of 30 letters makes 30 of them).
//   records/s  items_per_second
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/BenchSink.h"
#include "bench/SettledAllocator.h"
#include "common/formats/ZorvoTap.h"
#include "lan/lettering/model/PluginBinder.h"
#include "plugins/include/zv_plugin.h"

namespace {

constexpr int Records = 100'000;

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const std::vector<std::uint8_t>& layout() const { return layout_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path tap() const { return folder_ / "design.tap"; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    std::mt19937 random(1);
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
    for (const StitchRecord r : items) {
      layout_.push_back(r.b0);
      layout_.push_back(r.b1);
    }
    if (!writeZorvoTapFile(items, tap())) std::abort();
  }
  std::filesystem::path folder_;
  std::vector<std::uint8_t> layout_;
};

void ReadTap(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  const std::string path = Workspace::get().tap().string();
  std::size_t items = 0;
  const SettledLoop settled(state);
  for (auto _ : state) {
    std::vector<std::uint8_t> list;
    ZvStitchSink sink = benchSinkInto(list);
    const auto result = binder.Call<ZvReadZorvoTapFn>(ZV_LIBRARY_ZVTAP, "readZorvoTap", &sink, path.c_str());
    if (result != std::optional<std::uint8_t>(1)) state.SkipWithError("read failed");
    items = list.size() / 2;
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Records);
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(ReadTap)->Unit(benchmark::kMillisecond);

// The atomic save (temporary file, flush to disk, rename) included.
void WriteTap(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  const std::vector<std::uint8_t>& layout = Workspace::get().layout();
  const ZvStitchSpan span{layout.data(), layout.size() / 2};
  const std::string path = (Workspace::get().folder() / "written.tap").string();
  const SettledLoop settled(state);
  for (auto _ : state) {
    const auto result = binder.Call<ZvWriteZorvoTapFn>(ZV_LIBRARY_ZVTAP, "writeZorvoTap", &span, path.c_str());
    if (result != std::optional<std::uint8_t>(1)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Records);
}
BENCHMARK(WriteTap)->Unit(benchmark::kMillisecond);

// Load the library, check its interface version, look up one export, call it, release it.
void LoadCallRelease(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  for (auto _ : state) {
    const auto result = binder.Call<ZvPluginAbiFn>(ZV_LIBRARY_ZVTAP, "zvPluginAbi");
    if (result != std::optional<std::uint8_t>(ZV_PLUGIN_ABI)) state.SkipWithError("not called");
  }
}
BENCHMARK(LoadCallRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
