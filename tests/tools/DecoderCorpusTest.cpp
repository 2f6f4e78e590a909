#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/DecoderFuzz.h"

namespace {

std::optional<std::string> check(const std::string& bytes) {
  return decodeAndCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// The saved corpus of the frame decoder fuzz target replayed through the same checks.
TEST(DecoderCorpus, EveryInputPassesTheFuzzChecks) {
  replayCorpus(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/decoder-corpus", check);
}

// Every selector, including the raw frame past the table, with short and long values.
TEST(DecoderCorpus, EveryFrameKindTakesShortAndLongValues) {
  for (int selector = 0; selector < 256; selector += 1) {
    for (std::size_t length : {0u, 1u, 9u, 40u, 600u, 5000u}) {
      std::string input(2 + length, '\xFF');
      input[0] = static_cast<char>(selector);
      input[1] = static_cast<char>(selector * 37);
      for (std::size_t i = 2; i < input.size(); ++i) input[i] = static_cast<char>(i * 7 + selector);
      const auto broken = check(input);
      EXPECT_FALSE(broken) << selector << " " << length << ": " << broken.value_or("");
    }
  }
}
