// The outline plug-in as the layout editor calls it for one letter: readZorvoEmfFont of the last
// glyph of a 2,000-glyph outline font (every record before it passed over element by element),
// through emfcodec.so loaded by the binder, the load and release of the library included.
// Full form and compact form.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "common/core/AtomicFile.h"
#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

constexpr int Glyphs = 2'000;
constexpr std::uint16_t LastCode = 0x21 + Glyphs - 1;

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  std::filesystem::path font(bool compact) const { return folder_ / (compact ? "font.mhf" : "font.mnf"); }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    const OutlineFontBuilder builder = manyGlyphFont(Glyphs);
    if (folder_.empty() || !writeFileAtomically(font(false), builder.Full()) ||
        !writeFileAtomically(font(true), builder.Compact()))
      std::abort();
  }
  std::filesystem::path folder_;
};

void ReadLastGlyph(benchmark::State& state) {
  const bool compact = state.range(0) != 0;
  const PluginBinder binder(ZV_PLUGIN_DIR);
  const std::filesystem::path path = Workspace::get().font(compact);
  for (auto _ : state) {
    OutlineGlyph glyph;
    std::int16_t slant = 0;
    const std::uint8_t result = PluginCalls::ReadZorvoEmfFont(binder, glyph, path, LastCode, 0xAA50, slant, compact);
    if (result != 0 || !glyph.elements || glyph.elements->size() != 6) state.SkipWithError("glyph not read");
    benchmark::DoNotOptimize(glyph);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(ReadLastGlyph)->ArgName("compact")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
