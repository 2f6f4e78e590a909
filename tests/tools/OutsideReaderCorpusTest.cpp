/*
 * Runs every OutsideReader value, from 0 to OutsideReaderCount - 1, as its own test instance. Each
 * instance replays that reader's corpus subfolder, named by outsideReaderName, and then feeds
 * patterned buffers whose lengths sit just below, on and above the sizes listed in the second
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/CorpusReplay.h"
#include "tools/fuzz/ReaderFuzz.h"

namespace {

class OutsideReaderCorpus : public ::testing::TestWithParam<int> {
 protected:
  // Turns the gtest parameter back into the reader it numbers.
  OutsideReader reader() const { return static_cast<OutsideReader>(GetParam()); }
  std::optional<std::string> check(const std::string& bytes) const {
    return readOutsideAndCheck(reader(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
};

}  // namespace

// The saved corpus of the reader's fuzz target replayed through the same checks.
TEST_P(OutsideReaderCorpus, EveryInputPassesTheFuzzChecks) {
  replayCorpus(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tools/fuzz/reader-corpus" / outsideReaderName(reader()),
               [this](const std::string& bytes) { return check(bytes); });
}

// Every length around the sizes the readers know (fields, records, files), of patterned bytes.
TEST_P(OutsideReaderCorpus, EveryLengthAroundTheKnownSizes) {
  for (const std::size_t length : {0, 1, 2, 3, 4, 5, 9, 10, 16, 30, 31, 63, 64, 65, 76, 77, 78, 127, 128, 129, 149, 150,
                                   166, 511, 512, 513, 1535, 1536, 1537, 2059, 3968, 3969, 31999, 32000, 32001}) {
    // Seed 0xFF makes every byte 0xFF; the other seeds give the ramp (i * 31 + seed) & 0xFF, so
    // seed 0 starts at zero.
    for (const int seed : {0, 0x55, 0xFF}) {
      std::string input(length, '\0');
      for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<char>(seed == 0xFF ? 0xFF : (i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
      const auto broken = check(input);
      EXPECT_FALSE(broken) << length << " bytes, seed " << seed << ": " << broken.value_or("");
    }
  }
}

// gtest test names take only letters, digits and underscores, so each dash in a reader's name
// becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Readers, OutsideReaderCorpus, ::testing::Range(0, OutsideReaderCount),
                         [](const auto& info) {
                           std::string name = outsideReaderName(static_cast<OutsideReader>(info.param));
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });
