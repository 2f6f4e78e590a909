#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/ZvTapFuzz.h"

namespace {

std::optional<std::string> check(const std::string& bytes) {
  return readZvTapAndCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// The saved corpus of the tape plug-in's reader fuzz target replayed through the same checks.
TEST(ZvTapCorpus, EveryInputPassesTheFuzzChecks) {
  replayCorpus(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/zvtap-corpus", check);
}

// Every file of up to three bytes drawn from the bytes the reader reacts to (sync bits, control
// rows, digits of every weight), and longer files of records with control rows and moves.
TEST(ZvTapCorpus, ShortFilesAndControlRows) {
  const std::string bytes = {'\x00', '\x01', '\x03', '\x10', '\x55', '\x7F', '\x83', '\xAA', '\xC3', '\xF3', '\xFF'};
  const std::size_t n = bytes.size();
  for (std::size_t length = 0; length <= 3; ++length) {
    std::size_t combinations = 1;
    for (std::size_t i = 0; i < length; ++i) combinations *= n;
    for (std::size_t c = 0; c < combinations; ++c) {
      std::string input;
      for (std::size_t i = 0, k = c; i < length; ++i, k /= n) input += bytes[k % n];
      const auto broken = check(input);
      EXPECT_FALSE(broken) << length << " bytes, combination " << c << ": " << broken.value_or("");
    }
  }
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      std::string input("\x00\x00\x83", 3);
      for (int r = 0; r < 20; ++r) input += {bytes[(a + r) % n], bytes[(b * 3 + r) % n], bytes[(a * b + r) % n]};
      input += bytes[a];
      const auto broken = check(input);
      EXPECT_FALSE(broken) << a << " " << b << ": " << broken.value_or("");
    }
  }
}
