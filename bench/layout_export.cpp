// The layout's export as Save runs it: the output list of a layout of 3 lines x 20 letters of
// about 1,500 stitches (each letter with a colour change of its own, so the file has runs to
// squeeze), written as a TAP file through zvTap.so by the binder, then squeezed and put in place
// by a rename; and the EPL export's pattern information and 33 display pictures of a design of
// 50,000 stitches in 32 colours.
//   Output list + TAP write + squeeze: 20 ms or less. Header and 33 pictures: 10 ms or less.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/formats/ZorvoTap.h"
#include "lan/lettering/model/ColourChangeSqueeze.h"
#include "lan/lettering/model/EplPreview.h"
#include "lan/lettering/model/LayoutExport.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "lan/lettering/model/TEmbLines.h"

namespace {

constexpr int Lines = 3;
constexpr int LettersPerLine = 20;
constexpr int LetterStitches = 1'500;
constexpr int DesignStitches = 50'000;
constexpr int DesignColours = 32;

// A random walk of `count` stitches inside a box of `width` x `height`, as moves.
void appendWalk(std::vector<StitchRecord>& items, std::mt19937& random, int count, int width, int height) {
  std::uniform_int_distribution<int> step(-40, 40);
  int x = 0, y = 0;
  for (int i = 0; i < count; ++i) {
    int dx = step(random), dy = step(random);
    if (x + dx < 0 || x + dx > width) dx = -dx;
    if (y + dy < 0 || y + dy > height) dy = -dy;
    x += dx;
    y += dy;
    items.push_back(StitchRecord::Move(dx, dy));
  }
}

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const std::filesystem::path& folder() const { return folder_.path(); }
  std::filesystem::path letter() const { return folder() / "letter.tap"; }

 private:
  Workspace() {
    // A letter in two colours within a 300 x 400 box.
    std::mt19937 random(114);
    std::vector<StitchRecord> letter{{0x81, 0x00}, {0x00, 0xFF}};
    appendWalk(letter, random, LetterStitches / 2, 300, 400);
    letter.push_back({0x81, 0x00});
    letter.push_back({0xFF, 0x00});
    appendWalk(letter, random, LetterStitches - LetterStitches / 2, 300, 400);
    letter.push_back(StitchRecord::End());
    if (folder().empty() || !writeZorvoTapFile(letter, this->letter())) std::abort();
  }
  OwnedBenchFolder folder_;
};

void ExportLayoutAsTap(benchmark::State& state) {
  const Workspace& workspace = Workspace::get();
  const PluginBinder binder(ZV_PLUGIN_DIR);
  LayoutLines lines;
  for (int n = 0; n < Lines; ++n) {
    auto line = std::make_unique<TEmbLines>(binder, 0, 0, 20'000, 15'000 + 6'000 * n, 20, TDrawParameter{});
    for (int i = 0; i < LettersPerLine; ++i) {
      if (line->AddObject(workspace.letter().string(), 0, 0, 2, 0, DesignObject, 0) != 0) {
        state.SkipWithError("letter not loaded");
        return;
      }
    }
    lines.push_back(std::move(line));
  }
  const std::filesystem::path path = workspace.folder() / "layout.tap";
  std::size_t items = 0;
  for (auto _ : state) {
    const StitchList output = LayoutExport::BuildOutputList(lines, true);
    if (PluginCalls::WriteZorvoTap(binder, output, path) != 1 || !SqueezeColorChanges(path)) {
      state.SkipWithError("write or squeeze failed");
      return;
    }
    items = output.Count();
  }
  state.counters["output_items"] = static_cast<double>(items);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(ExportLayoutAsTap)->Unit(benchmark::kMillisecond);

void EplHeaderAndPictures(benchmark::State& state) {
  std::mt19937 random(50);
  std::vector<StitchRecord> items;
  for (int colour = 0; colour < DesignColours; ++colour) {
    items.push_back({0x81, static_cast<std::uint8_t>(colour * 8)});
    items.push_back({static_cast<std::uint8_t>(255 - colour * 8), 0x40});
    appendWalk(items, random, DesignStitches / DesignColours, 1'200, 900);
  }
  items.push_back(StitchRecord::End());
  StitchList list;
  for (const StitchRecord item : items) list.Append(item);
  std::vector<std::uint8_t> images(ZV_EPL_IMAGE_BYTES);
  for (auto _ : state) {
    std::vector<ZvEplColorBlock> blocks;
    const PluginCalls::EplInfo info = ComputeEplHeader(list, blocks);
    TLcdData lcd(list, blocks, info, LcdImages(images.data(), ZV_EPL_IMAGE_BYTES));
    lcd.Render();
    benchmark::DoNotOptimize(images.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * DesignStitches);
}
BENCHMARK(EplHeaderAndPictures)->Unit(benchmark::kMillisecond);

}  // namespace
