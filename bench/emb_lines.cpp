// Object lines as the layout window and the export use them: a line of 100 designs bent into an
// arc and turned, laid out again whole (extent, pen walk, arc, every object placed, turned and
// boxed), and a line of 30 letters of 2,000 stitches each re-encoded into one output list (every
// move turned from its absolute position and split into machine-sized pieces).
//   Relayout target 1 ms or less; AppendStitches 10 ms or less.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/SettledAllocator.h"
#include "common/formats/ZorvoTap.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEmbLines.h"

namespace {

constexpr int Letters = 30;
constexpr int LetterStitches = 2'000;
constexpr int Designs = 100;

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  std::filesystem::path small() const { return folder_ / "small.tap"; }
  std::filesystem::path letter() const { return folder_ / "letter.tap"; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    // A small design (a 60 x 40 zig-zag) and a letter of 2,000 stitches wandering within a
    // 300 x 400 box.
    std::vector<StitchRecord> small{{0x81, 0x00}, {0x00, 0xFF}};
    for (int i = 0; i < 6; ++i) small.push_back(StitchRecord::Move(10, i % 2 ? -40 : 40));
    small.push_back(StitchRecord::End());

    std::mt19937 random(108);
    std::uniform_int_distribution<int> step(-40, 40);
    std::vector<StitchRecord> letter{{0x81, 0x00}, {0x00, 0xFF}};
    int x = 0, y = 0;
    for (int i = 0; i < LetterStitches; ++i) {
      int dx = step(random), dy = step(random);
      if (x + dx < 0 || x + dx > 300) dx = -dx;
      if (y + dy < 0 || y + dy > 400) dy = -dy;
      x += dx;
      y += dy;
      letter.push_back(StitchRecord::Move(dx, dy));
    }
    letter.push_back(StitchRecord::End());
    if (folder_.empty() || !writeZorvoTapFile(small, this->small()) || !writeZorvoTapFile(letter, this->letter()))
      std::abort();
  }
  std::filesystem::path folder_;
};

std::unique_ptr<TEmbLines> lineOf(const std::filesystem::path& design, int count, std::int32_t pitch) {
  auto line = std::make_unique<TEmbLines>(PluginBinder(ZV_PLUGIN_DIR), 0, 0, 20'000, 20'000, pitch, TDrawParameter{});
  for (int i = 0; i < count; ++i) {
    if (line->AddObject(design.string(), 0, 0, 2, 0, DesignObject, 0) != 0) return nullptr;
  }
  return line;
}

void RelayoutArchedLine(benchmark::State& state) {
  auto line = lineOf(Workspace::get().small(), Designs, 10);
  if (!line) {
    state.SkipWithError("load failed");
    return;
  }
  // 100 x 60 + 99 x 10 = 6,990 long; the arch point 1,500 above the centre; turned by 0.3.
  line->SetArchPoint(20'000, 18'500, false);
  line->RotateByDrag({20'000, 21'000}, {20'300, 21'000});
  for (auto _ : state) {
    line->Relayout();
    benchmark::DoNotOptimize(line->Objects().back()->GetBox());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Designs);
  state.counters["radius"] = line->GetArc().radius;
}
BENCHMARK(RelayoutArchedLine)->Unit(benchmark::kMicrosecond);

void AppendStitchesOfThirtyLetters(benchmark::State& state) {
  auto line = lineOf(Workspace::get().letter(), Letters, 20);
  if (!line) {
    state.SkipWithError("load failed");
    return;
  }
  line->SetArchPoint(20'000, 17'000, false);
  std::size_t items = 0;
  const SettledLoop settled(state);
  for (auto _ : state) {
    StitchList output;
    PenState pen;
    line->AppendStitches(output, pen, false);
    items = output.Count();
    benchmark::DoNotOptimize(output);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Letters * LetterStitches);
  state.counters["output_items"] = static_cast<double>(items);
}
BENCHMARK(AppendStitchesOfThirtyLetters)->Unit(benchmark::kMillisecond);

}  // namespace
