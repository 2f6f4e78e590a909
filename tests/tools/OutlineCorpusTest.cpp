// The saved corpus of the outline plug-in's reader fuzz targets replayed through the same
// checks, each input through all three readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/OutlineFuzz.h"

namespace {

std::optional<std::string> check(const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (const OutlineFuzzReader reader : {OutlineFuzzReader::FullFont, OutlineFuzzReader::CompactFont,
                                         OutlineFuzzReader::File})
    if (auto broken = readOutlineAndCheck(reader, data, bytes.size())) return broken;
  return std::nullopt;
}

}  // namespace

TEST(OutlineCorpus, EveryInputPassesTheFuzzChecks) {
  replayCorpus(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/outline-corpus", check);
}

// Every cut of each saved input: a font or file that ends anywhere is read as far as it goes.
TEST(OutlineCorpus, EveryInputCutShort) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZV_TEST_SOURCE_DIR) /
                                                               "tools/fuzz/outline-corpus")) {
    const std::string bytes = [&] {
      std::ifstream in(entry.path(), std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      const auto broken = check(bytes.substr(0, size));
      EXPECT_FALSE(broken) << entry.path().filename() << " cut at " << size << ": " << broken.value_or("");
    }
  }
}
