// Outline-font characters as a line of lettering makes them. ConvertGlyphs: TChangeFont on 20
// letters of a generated font (two satin columns, a satin arc and three runs each) at the window's
// template scale 3/28, the glyphs read beforehand; it reports the time per glyph ("per_glyph", in
// seconds) and the records a glyph gives. LoadLine: 20 TEmbFont letters of that font loaded (each
// loading, calling and releasing emfcodec.so through the binder), converted and placed one after
// another on a horizontal line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/core/AtomicFile.h"
#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "lan/lettering/model/TChangeFont.h"
#include "lan/lettering/model/TEmbFont.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

constexpr int Letters = 20;

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const std::filesystem::path& font() const { return font_; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    font_ = folder_ / "letters.mnf";
    if (folder_.empty() || !writeFileAtomically(font_, benchGlyphFont(Letters).Full())) std::abort();
  }
  std::filesystem::path folder_;
  std::filesystem::path font_;
};

FontCharacterSpec templateSpec(std::uint16_t code) {
  FontCharacterSpec characterSpec;
  characterSpec.code = code;
  characterSpec.parameter.scale = 3.0 / 28.0;
  return characterSpec;
}

void ConvertGlyphs(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  std::vector<OutlineGlyph> glyphs(Letters);
  for (int i = 0; i < Letters; ++i) {
    std::int16_t slant = 0;
    if (PluginCalls::ReadZorvoEmfFont(binder, glyphs[i], Workspace::get().font(),
                                      static_cast<std::uint16_t>('A' + i), 0, slant, false) != 0) {
      state.SkipWithError("glyph not read");
      return;
    }
  }
  std::size_t records = 0;
  for (auto _ : state) {
    records = 0;
    for (int i = 0; i < Letters; ++i) {
      StitchList list;
      TChangeFont conversion(list);
      conversion.Generate(glyphs[i], templateSpec(static_cast<std::uint16_t>('A' + i)));
      records += list.Count();
      benchmark::DoNotOptimize(list);
    }
  }
  state.counters["per_glyph"] =
      benchmark::Counter(static_cast<double>(Letters),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["records_per_glyph"] = static_cast<double>(records) / Letters;
}
BENCHMARK(ConvertGlyphs)->Unit(benchmark::kMicrosecond);

void LoadLine(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  const std::string font = Workspace::get().font().string();
  std::size_t records = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<TEmbFont>> line;
    LayoutPoint pen{0, 0};
    records = 0;
    for (int i = 0; i < Letters; ++i) {
      auto letter =
          std::make_unique<TEmbFont>(font, pen, 2, templateSpec(static_cast<std::uint16_t>('A' + i)));
      if (letter->Load(binder, HorizontalMode) != 0) {
        state.SkipWithError("letter not loaded");
        return;
      }
      pen = letter->Place(pen.x, pen.y, HorizontalMode);
      letter->UpdateBox(HorizontalMode);
      records += letter->Stitches().Count();
      line.push_back(std::move(letter));
    }
    benchmark::DoNotOptimize(line);
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(LoadLine)->Unit(benchmark::kMillisecond);

}  // namespace
