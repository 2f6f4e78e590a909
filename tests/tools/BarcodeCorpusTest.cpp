#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/BarcodeFuzz.h"

namespace {

std::optional<std::string> check(const std::string& bytes) {
  return encodeBarcodeAndCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// The saved corpus of the barcode fuzz target replayed through the same checks.
TEST(BarcodeCorpus, EveryInputPassesTheFuzzChecks) {
  replayCorpus(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/barcode-corpus", check);
}

// Every symbology and option byte over texts made of the characters the tag reading and the
// run splitter react to, at every length up to a few dozen.
TEST(BarcodeCorpus, EverySymbologyTakesTagFragments) {
  const std::string pieces = "<>0123456789FNC1SHIFTCODEAaz` -";
  for (int type = 0; type < 12; ++type) {
    for (int options : {0, 1, 2, 3, 0x0E, 0x83, 0x42}) {
      for (std::size_t length = 0; length < 40; ++length) {
        std::string input = {static_cast<char>(type), static_cast<char>(options)};
        for (std::size_t i = 0; i < length; ++i) input += pieces[(i * 7 + length * 3 + type) % pieces.size()];
        const auto broken = check(input);
        EXPECT_FALSE(broken) << type << " " << options << " " << length << ": " << broken.value_or("");
      }
    }
  }
}
