// One lettering character out of a character bank of 524,288 bytes, as the layout editor reads
// every character of a line: through ptncodec.so loaded by the binder (the load, the read of the
// whole bank and the release included in every call), and as the plain function on the file.
// The bank holds one font of 255 characters in three variants of 335 stitches each; the
// character read is the last one's last variant, whose records lie at the end of the bytes read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/BenchSink.h"
#include "common/core/AtomicFile.h"
#include "common/formats/PatternBank.h"
#include "lan/lettering/model/PluginBinder.h"
#include "plugins/include/zv_plugin.h"
#include "tools/samplefiles/BankFileBuilder.h"

namespace {

constexpr std::int32_t LastCharacter = 254;
constexpr std::int32_t LastVariant = 2;
constexpr std::size_t BankBytes = 524'288;
constexpr int Stitches = 335;

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const std::filesystem::path& bank() const { return bank_; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    if (folder_.empty()) std::abort();
    BankFont font(LastCharacter + 1);
    for (std::size_t c = 0; c < font.size(); ++c)
      for (std::size_t v = 0; v < 3; ++v) {
        BankVariant& variant = font[c].variants[v];
        for (int i = 0; i < Stitches; ++i)
          variant.records.insert(variant.records.end(),
                                 {static_cast<std::uint8_t>(i % 21 - 10), static_cast<std::uint8_t>(c % 7)});
        variant.records.insert(variant.records.end(), {0x80, 0x00});
        variant.top = 300;
        variant.bottom = -50;
        variant.width = 200;
        variant.spacing = 20;
      }
    auto bytes = BankFileBuilder::characterBank({font});
    if (!bytes || bytes->size() > PatternBank::MaxBytes) std::abort();
    bytes->resize(BankBytes, 0xFF);  // unused space at the end, as banks have it
    bank_ = folder_ / "characters.bin";
    if (!writeFileAtomically(bank_, *bytes)) std::abort();
  }
  std::filesystem::path folder_;
  std::filesystem::path bank_;
};

void ReadCharacterThroughPlugin(benchmark::State& state) {
  const PluginBinder binder(ZV_PLUGIN_DIR);
  const std::string path = Workspace::get().bank().string();
  for (auto _ : state) {
    std::vector<std::uint8_t> list;
    ZvStitchSink sink = benchSinkInto(list);
    ZvCharacterMetrics metrics{0, 0, 0, 0, LastVariant};
    const auto result = binder.Call<ZvReadCharacterFn>(ZV_LIBRARY_PTNCODEC, "readCharacter", &sink,
                                                       path.c_str(), LastCharacter, &metrics, 0);
    if (result != std::optional<std::uint8_t>(0) || list.size() != 2 * (Stitches + 1))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(ReadCharacterThroughPlugin)->Unit(benchmark::kMicrosecond);

void ReadCharacterPlain(benchmark::State& state) {
  const std::filesystem::path& path = Workspace::get().bank();
  for (auto _ : state) {
    const BankCharacter character = readBankCharacter(path, 0, LastCharacter, LastVariant);
    if (character.result != BankResult::Read) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(character);
  }
}
BENCHMARK(ReadCharacterPlain)->Unit(benchmark::kMicrosecond);

}  // namespace
