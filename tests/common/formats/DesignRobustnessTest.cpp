/*
 * Checks that decoding a design survives damaged input. Each fixture is first decoded and compared
 * with its expected record text. Every truncation, random bit flips with cut sidecars, wholly
 * random files and any saved corpus then go through fuzzOneDesign, which returns an empty value
 * when all is well and otherwise a message about what broke. The Fixtures table pairs each file
 * with the reader selector that the decode test and the flip test both use. A fixed seed makes the
 * random rounds repeat exactly from run to run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/common/formats/DesignFuzzCheck.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// Pairs a fixture file with the selector passed to readerPolicy and fuzzOneDesign.
struct Fixture {
  const char* name;
  int selector;  // the reader made for it
};
// FixturesReadAsTheirFilesSay reads Fixtures[i] at the same index as its own cases array, so the
// two lists must stay in the same order.
constexpr Fixture Fixtures[] = {
    {"zorvo.tap", 0}, {"brd.tap", 1}, {"zsk.tap", 2}, {"sample.dst", 3}, {"sample.dsb", 4}, {"sample.dsz", 5},
};

Bytes fixture(const char* name) {
  const std::string bytes = readBytes(std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tests/fixtures/formats" / name);
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

TEST(DesignRobustness, FixturesReadAsTheirFilesSay) {
  struct Case {
    const char* name;
    const char* records;
  };
  const Case cases[] = {
      {"zorvo.tap", "C1 J (30,-40) (12,0) C2 (-121,121) E"},
      {"brd.tap", "C1 J (30,-40) (12,0) (62,5) J (63,5) C2 (1,1) E"},
      {"zsk.tap", "C1 J (30,-40) (12,0) C2 (-5,-6) E"},
      {"sample.dst", "C1 (1,0) J (30,-40) (12,0) C2 (0,1) E"},
      {"sample.dsb", "C1 (12,0) (100,0) J (100,0) C2 (0,2) E"},
      {"sample.dsz", "C1 (0,5) C2 (0,114) J (0,115) (0,1) E"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Bytes file = fixture(cases[i].name);
    ASSERT_FALSE(file.empty()) << cases[i].name;
    // A fresh colour rule and list are built for each case, so no state carries from one fixture
    // to the next.
    std::uint32_t needleZero = 1;
    NeedleColours needles;
    BlockColourRule colours({}, needles, needleZero);
    StitchList list;
    // The selector comes from Fixtures at the same index, so each file is decoded by its own
    // reader.
    decodeTape(file, readerPolicy(Fixtures[i].selector), colours, list);
    EXPECT_EQ(listText(list), cases[i].records) << cases[i].name;
  }
}

TEST(DesignRobustness, EveryTruncationOfEveryFixture) {
  const Bytes sidecar = fixture("zorvo.zv1");
  for (const Fixture& f : Fixtures) {
    const Bytes file = fixture(f.name);
    // Lengths run from 0 to file.size() inclusive, so the empty prefix and the whole file are both
    // tried. Each prefix goes to all six readers, not only the fixture's own.
    for (std::size_t length = 0; length <= file.size(); ++length)
      for (int reader = 0; reader < 6; ++reader) {
        auto broken = fuzzOneDesign(reader, ByteView(file).first(length), sidecar);
        // gtest builds the streamed message only on failure, so *broken is dereferenced only when
        // broken holds a message.
        ASSERT_FALSE(broken) << f.name << " cut at " << length << " reader " << reader << ": " << *broken;
      }
  }
}

TEST(DesignRobustness, ByteFlipsAndRandomFiles) {
  // Seed 7 makes every flip position, cut length and random file the same on each run.
  std::mt19937 random(7);
  const Bytes sidecar = fixture("zorvo.zv1");
  for (const Fixture& f : Fixtures) {
    const Bytes original = fixture(f.name);
    for (int round = 0; round < 300; ++round) {
      Bytes file = original;
      // From 1 to 4 flips, each toggling one bit of a random byte. The same bit can be hit twice
      // and undone. The fixture must be non-empty, which the first test asserts, because its size
      // is used as a modulus.
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < flips; ++k) file[random() % file.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
      // The modulus is size + 1, so the sidecar is cut to any length from 0 up to its whole size.
      const Bytes cutSidecar(sidecar.begin(), sidecar.begin() + static_cast<std::ptrdiff_t>(random() % (sidecar.size() + 1)));
      auto broken = fuzzOneDesign(f.selector, file, cutSidecar);
      ASSERT_FALSE(broken) << f.name << " round " << round << ": " << *broken;
    }
  }
  for (int round = 0; round < 300; ++round) {
    // Random designs of 0 to 1999 bytes, with sidecars of 0 to 3099 bytes.
    Bytes file(random() % 2000);
    for (auto& b : file) b = static_cast<std::uint8_t>(random());
    Bytes junkSidecar(random() % 3100);
    for (auto& b : junkSidecar) b = static_cast<std::uint8_t>(random());
    // The round number is the reader selector here, so values 0 to 299 reach fuzzOneDesign, not
    // only 0 to 5.
    auto broken = fuzzOneDesign(round, file, junkSidecar);
    ASSERT_FALSE(broken) << "random round " << round << ": " << *broken;
  }
}

TEST(DesignRobustness, FuzzCorpusReplays) {
  // Inputs that the fuzz targets have found worth keeping, replayed through the same check.
  const auto corpus = std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tests/fixtures/formats/fuzz";
  // A checkout without the corpus folder skips the test instead of failing it.
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no saved corpus";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string bytes = readBytes(entry.path());
    // Entry layout: byte 0 is the reader, byte 1 is the sidecar length in 16-byte units, then the
    // sidecar, then the design. For example, byte 1 = 3 asks for 48 bytes; if only 20 remain, the
    // sidecar takes all 20 and the design is empty.
    if (bytes.size() < 2) continue;
    const Bytes data(bytes.begin(), bytes.end());
    std::size_t sidecarSize = static_cast<std::size_t>(data[1]) * 16;
    ByteView rest = ByteView(data).subspan(2);
    if (sidecarSize > rest.size()) sidecarSize = rest.size();
    auto broken = fuzzOneDesign(data[0], rest.subspan(sidecarSize), rest.first(sidecarSize));
    // EXPECT rather than ASSERT, so one bad entry does not stop the rest of the corpus from
    // replaying.
    EXPECT_FALSE(broken) << entry.path() << ": " << *broken;
  }
}
