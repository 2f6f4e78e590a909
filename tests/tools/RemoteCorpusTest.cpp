#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/RemoteFuzz.h"

namespace {

std::optional<std::string> check(const std::string& bytes) {
  return parseRemoteAndCheck(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// The saved corpus of the remote reply fuzz target replayed through the same checks.
TEST(RemoteCorpus, EveryInputPassesTheFuzzChecks) {
  replayCorpus(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/remote-corpus", check);
}

// Every reply kind, and a raw frame past the table, at every length up to past its fields.
TEST(RemoteCorpus, EveryReplyKindTakesEveryShortLength) {
  for (int selector = 0; selector < 17; ++selector) {
    for (std::size_t length = 0; length < 620; length += (length < 40 ? 1 : 97)) {
      std::string input(1 + length, '\0');
      input[0] = static_cast<char>(selector == 16 ? 250 : selector);
      for (std::size_t i = 1; i < input.size(); ++i) input[i] = static_cast<char>(i * 13 + selector);
      const auto broken = check(input);
      EXPECT_FALSE(broken) << selector << " " << length << ": " << broken.value_or("");
    }
  }
}
