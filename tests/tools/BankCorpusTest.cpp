// The bank reader's fuzz checks over its saved corpus, and over every one-byte change of a saved
// pattern bank and character bank: each read answers, stays inside the bank's bytes and gives a
// list ended by [0x80, 0] or nothing at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/BankFuzz.h"

namespace {

const std::filesystem::path Corpus = std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/bank-corpus";

std::optional<std::string> check(const std::string& bytes) {
  // A block of exactly the input's size, so that a read past it is caught.
  const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
  return readBankAndCheck(input.data(), input.size());
}

std::string corpusFile(const char* name) {
  std::ifstream in(Corpus / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(BankCorpus, EveryInputPassesTheFuzzChecks) { replayCorpus(Corpus, check); }

TEST(BankCorpus, EveryOneByteChangeAndEveryCut) {
  for (const char* name : {"three-patterns-last", "font-variant-1"}) {
    const std::string bank = corpusFile(name);
    ASSERT_FALSE(bank.empty()) << name;
    for (std::size_t at = 0; at < bank.size(); ++at) {
      for (const char value : {'\x00', '\x01', '\x7F', '\x80', '\xFF'}) {
        std::string changed = bank;
        changed[at] = value;
        const auto broken = check(changed);
        EXPECT_FALSE(broken) << name << " byte " << at << ": " << broken.value_or("");
      }
      const auto broken = check(bank.substr(0, at));
      EXPECT_FALSE(broken) << name << " cut at " << at << ": " << broken.value_or("");
    }
  }
}
