// The bank reader on bank bytes written out by hand from the bank layout: patterns and
// characters read, the measures of a character's variant record, the pattern information of a
// layout list, the cut at 0x7FFFF bytes, and the answers for banks that are damaged, empty or of
// the other kind and for items that are not there.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/formats/PatternBank.h"
#include "common/formats/PatternInfo.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tools/samplefiles/BankFileBuilder.h"

namespace {

// "[01 02][80 00]".
std::string itemsText(const std::vector<StitchRecord>& records) {
  std::string out;
  for (const StitchRecord r : records) out += "[" + hexText(Bytes{r.b0, r.b1}) + "]";
  return out;
}

std::vector<StitchRecord> itemsOf(const std::string& hex) {
  const Bytes bytes = hexBytes(hex);
  std::vector<StitchRecord> items;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) items.push_back({bytes[i], bytes[i + 1]});
  return items;
}

// A pattern bank of three patterns. The pattern headers overlap the table (only their bytes
// 13..15 are read), so the three record offsets follow the table directly.
const std::string PatternBankHex =
    "00 00 00 00 00 00 50 42 00 03 00 00 00 "  // kind "PB" 0, three patterns
    "00 00 12 00 00 00 "                       // 13: P0 = 18, its records offset at 31
    "00 00 15 00 00 00 "                       // 19: P1 = 21, at 34
    "00 00 18 00 00 00 "                       // 25: P2 = 24, at 37
    "00 00 28 00 00 2C 00 00 32 "              // 31: R0 = 40, R1 = 44, R2 = 50
    "01 02 80 00 "                             // 40: pattern 0
    "03 04 05 06 80 00 "                       // 44: pattern 1
    "81 10 20 30 0A 0B 80 00";                 // 50: pattern 2

// A character bank of one font with two characters.
const std::string CharacterBankHex =
    "00 00 00 00 00 00 4D 4A 00 01 00 00 00 "  // "MJ" 0, one font
    "00 00 12 00 00 "                          // 13: F = 18
    "00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 18: two characters
    // 34: character 0: 3 unused bytes, then variant records (offset, top, bottom, width, spacing)
    "00 00 00 "
    "00 00 72 00 64 00 00 00 32 00 0A "  // 37: variant 0 at 114, top 100, bottom 0, width 50, spacing 10
    "00 00 6A 01 2C FF 38 00 C8 00 14 "  // 48: variant 1 at 106, top 300, bottom -200, width 200, spacing 20
    "00 00 76 00 00 80 00 FF FF FF FF "  // 59: variant 2 at 118, top 0, bottom -32768, width and spacing 65535
    // 70: character 1: every variant at 114, top 1, bottom 256, width 2, spacing 3
    "00 00 00 "
    "00 00 72 00 01 01 00 00 02 00 03 "
    "00 00 72 00 01 01 00 00 02 00 03 "
    "00 00 72 00 01 01 00 00 02 00 03 "
    "01 02 81 10 20 30 80 00 "  // 106
    "05 05 80 00 "              // 114
    "80 00";                    // 118: a character without stitches

Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

// The first `size` bytes in a block of their own, so that a read past them is caught.
Bytes cut(const Bytes& bytes, std::size_t size) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

const char* resultName(BankResult r) {
  switch (r) {
    case BankResult::Read: return "read";
    case BankResult::NotLoaded: return "not loaded";
    case BankResult::NoSuchItem: return "no such item";
    case BankResult::Damaged: return "damaged";
  }
  return "?";
}

}  // namespace

TEST(PatternBank, ReadsPatternsByTheirTableEntries) {
  const Bytes bank = hexBytes(PatternBankHex);
  const struct {
    std::int32_t index;
    BankResult result;
    std::string items;
  } cases[] = {
      {0, BankResult::Read, "[01 02][80 00]"},
      {1, BankResult::Read, "[03 04][05 06][80 00]"},
      {2, BankResult::Read, "[81 10][20 30][0A 0B][80 00]"},
      {3, BankResult::NoSuchItem, ""},
      {255, BankResult::NoSuchItem, ""},
      {-1, BankResult::NoSuchItem, ""},
      {std::numeric_limits<std::int32_t>::min(), BankResult::NoSuchItem, ""},
  };
  for (const auto& c : cases) {
    const BankPattern pattern = PatternBank(bank).Pattern(c.index);
    EXPECT_STREQ(resultName(pattern.result), resultName(c.result)) << c.index;
    EXPECT_EQ(itemsText(pattern.records), c.items) << c.index;
  }
  // The first eight values of the pattern information; the end point is not given.
  const BankPattern third = PatternBank(bank).Pattern(2);
  EXPECT_EQ(third.info, (PatternInfo{4, 1, 10, 11, 10, 11, 0, 0, 0, 0}));
}

TEST(PatternBank, ReadsCharactersWithTheMeasuresOfTheirVariant) {
  const Bytes bank = hexBytes(CharacterBankHex);
  const struct {
    std::int32_t font, character, variant;
    BankResult result;
    std::string items;
    CharacterMetrics metrics;  // spacing, top, bottom, width, variant
  } cases[] = {
      {0, 0, 1, BankResult::Read, "[01 02][81 10][20 30][80 00]", {20, 300, -200, 200, 1}},
      {0, 0, 0, BankResult::Read, "[05 05][80 00]", {10, 100, 0, 50, 0}},
      {0, 0, 2, BankResult::Read, "[80 00]", {65535, 0, -32768, 65535, 2}},
      {0, 1, 0, BankResult::Read, "[05 05][80 00]", {3, 1, 256, 2, 0}},
      {0, 1, 2, BankResult::Read, "[05 05][80 00]", {3, 1, 256, 2, 2}},
      {0, 2, 0, BankResult::NoSuchItem, "", {}},
      {1, 0, 0, BankResult::NoSuchItem, "", {}},
      {0, 0, 3, BankResult::NoSuchItem, "", {}},  // would be the next character's bytes
      {0, 0, 256, BankResult::NoSuchItem, "", {}},
      {0, 0, -1, BankResult::NoSuchItem, "", {}},
      {-1, 0, 0, BankResult::NoSuchItem, "", {}},
      {0, -1, 0, BankResult::NoSuchItem, "", {}},
  };
  for (const auto& c : cases) {
    const BankCharacter character = PatternBank(bank).Character(c.font, c.character, c.variant);
    const std::string what = std::to_string(c.font) + "/" + std::to_string(c.character) + "/" + std::to_string(c.variant);
    EXPECT_STREQ(resultName(character.result), resultName(c.result)) << what;
    EXPECT_EQ(itemsText(character.records), c.items) << what;
    EXPECT_EQ(character.metrics, c.metrics) << what;
  }
}

TEST(PatternBank, BanksOfTheOtherKindEmptyOrWithoutCountAnswerNoSuchItem) {
  const Bytes patterns = hexBytes(PatternBankHex);
  const Bytes characters = hexBytes(CharacterBankHex);
  EXPECT_EQ(PatternBank(characters).Pattern(0).result, BankResult::NoSuchItem);
  EXPECT_EQ(PatternBank(patterns).Character(0, 0, 0).result, BankResult::NoSuchItem);
  EXPECT_EQ(PatternBank(Bytes{}).Pattern(0).result, BankResult::NoSuchItem);
  EXPECT_EQ(PatternBank(Bytes{}).Character(0, 0, 0).result, BankResult::NoSuchItem);
  // A count of 0; "MJ" without its zero byte is a pattern bank (whose one table entry leads to
  // records from byte 0 on, up to the 0x80 at byte 64).
  EXPECT_EQ(PatternBank(withByte(patterns, 9, 0)).Pattern(0).result, BankResult::NoSuchItem);
  EXPECT_EQ(PatternBank(withByte(characters, 8, 1)).Character(0, 0, 0).result, BankResult::NoSuchItem);
  EXPECT_EQ(PatternBank(withByte(characters, 8, 1)).Pattern(0).records.size(), 33u);
}

TEST(PatternBank, DamagedBanksAnswerDamagedWithNothingRead) {
  const Bytes patterns = hexBytes(PatternBankHex);
  const Bytes characters = hexBytes(CharacterBankHex);
  const struct {
    const char* what;
    Bytes bank;
    std::int32_t index;
  } patternCases[] = {
      {"header offset past the data", withByte(patterns, 14, 0xFF), 0},
      {"header offset whose records offset is cut", withByte(patterns, 15, 0x2B), 0},  // P0 + 13 = 56
      {"records offset past the data", withByte(patterns, 32, 0x01), 0},
      {"records offset at the data end", withByte(patterns, 39, 0x3A), 2},
      {"run without an end record", withByte(patterns, 56, 0x7F), 2},
      {"run cut inside a record", cut(patterns, 55), 2},
      {"table cut in an entry", cut(patterns, 27), 2},
      {"table cut before the offsets", cut(patterns, 31), 0},
      {"a count with no table", cut(patterns, 10), 0},
      {"no count", cut(patterns, 9), 0},
      {"a single byte", cut(patterns, 1), 0},
  };
  for (const auto& c : patternCases) {
    const BankPattern pattern = PatternBank(c.bank).Pattern(c.index);
    EXPECT_STREQ(resultName(pattern.result), "damaged") << c.what;
    EXPECT_TRUE(pattern.records.empty()) << c.what;
    EXPECT_EQ(pattern.info, PatternInfo{}) << c.what;
  }

  const struct {
    const char* what;
    Bytes bank;
    std::int32_t character, variant;
  } characterCases[] = {
      {"font offset past the data", withByte(characters, 14, 0x01), 0, 0},
      {"font header at the data end", withByte(characters, 15, 0x78), 0, 0},
      {"character entry past the data", withByte(characters, 19, 3), 2, 2},
      {"variant record cut", cut(characters, 56), 0, 1},
      {"run offset past the data", withByte(characters, 49, 0x01), 0, 1},
      {"run without an end record", withByte(characters, 118, 0x7F), 0, 2},
      {"font table cut", cut(characters, 15), 0, 0},
      // The run (at 10, an end record) lies before the record, which lacks the last byte of its
      // spacing.
      {"variant record cut in its last field",
       hexBytes("00 00 00 00 00 00 4D 4A 00 01 80 00 00 00 00 12 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 "
                "00 00 00 00 00 00 00 0A 00 01 00 02 00 03 00"),
       0, 0},
  };
  for (const auto& c : characterCases) {
    const BankCharacter character = PatternBank(c.bank).Character(0, c.character, c.variant);
    EXPECT_STREQ(resultName(character.result), "damaged") << c.what;
    EXPECT_TRUE(character.records.empty()) << c.what;
    EXPECT_EQ(character.metrics, CharacterMetrics{}) << c.what;
  }
}

TEST(PatternBank, EndRecordNeedsOnlyItsFirstByte) {
  // Only first bytes are looked at: a run whose end record is the last byte read is whole.
  const Bytes patterns = hexBytes(PatternBankHex);
  EXPECT_EQ(itemsText(PatternBank(cut(patterns, 57)).Pattern(2).records), "[81 10][20 30][0A 0B][80 00]");
  // A colour's second half starting 0x80 ends the run there, as any record starting 0x80 does.
  EXPECT_EQ(itemsText(PatternBank(withByte(patterns, 52, 0x80)).Pattern(2).records), "[81 10][80 00]");
}

TEST(PatternBank, OnlyTheFirst524287BytesAreRead) {
  // One pattern: header 13 bytes, table 6, pattern header 16, so its records start at 35. A run
  // of 262,126 stitches [01 00] puts the byte after them at 524,287, the first byte not read.
  const std::size_t stitches = (0x7FFFF - 35) / 2;
  Bytes run;
  for (std::size_t i = 0; i < stitches; ++i) run.insert(run.end(), {0x01, 0x00});
  Bytes endsUnread = run;
  endsUnread.push_back(0x80);
  Bytes endsRead(run.begin(), run.end() - 2);
  endsRead.insert(endsRead.end(), {0x80, 0x00, 0xFF});
  const Bytes unread = *BankFileBuilder::patternBank({endsUnread});
  const Bytes whole = *BankFileBuilder::patternBank({endsRead});
  ASSERT_EQ(unread.size(), 524'288u);
  ASSERT_EQ(whole.size(), 524'288u);
  ASSERT_EQ(unread[524'287], 0x80);
  ASSERT_EQ(whole[524'285], 0x80);

  Bytes longer = whole;
  longer.resize(700'000, 0x80);
  for (const Bytes& bank : {whole, longer}) {
    const BankPattern pattern = PatternBank(bank).Pattern(0);
    ASSERT_EQ(pattern.result, BankResult::Read);
    EXPECT_EQ(pattern.records.size(), stitches);
    EXPECT_EQ(pattern.info, (PatternInfo{static_cast<std::int32_t>(stitches), 0, static_cast<std::int32_t>(stitches - 1), 0,
                                         static_cast<std::int32_t>(stitches - 1), 0, 0, 0, 0, 0}));
  }
  Bytes unreadLonger = unread;
  unreadLonger.push_back(0x00);
  for (const Bytes& bank : {unread, unreadLonger})
    EXPECT_EQ(PatternBank(bank).Pattern(0).result, BankResult::Damaged);

  // The last byte read, 524,286, is read: a pattern header at 3 puts the records offset (36) in
  // the table entry's unused bytes, and 262,125 stitches from 36 put an end record's first byte
  // there (its second byte is the first one not read).
  Bytes lastByte = hexBytes("00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 03 00 00 24");
  lastByte.resize(36, 0x00);
  for (std::size_t i = 0; i < 262'125; ++i) lastByte.insert(lastByte.end(), {0x00, 0x01});
  lastByte.insert(lastByte.end(), {0x80, 0x00});
  ASSERT_EQ(lastByte[524'286], 0x80);
  const BankPattern atLastByte = PatternBank(lastByte).Pattern(0);
  EXPECT_EQ(atLastByte.result, BankResult::Read);
  EXPECT_EQ(atLastByte.records.size(), 262'126u);
  EXPECT_EQ(atLastByte.info.height, 262'125);
}

TEST(PatternBank, BuilderWritesTheLayoutByteForByte) {
  // Two fonts, the second with one character whose variants say bottoms -200, 300 and -1.
  BankCharacterEntry entry;
  entry.variants[0] = {hexBytes("80 00"), 0x0102, -200, 0x0304, 0x0506};
  entry.variants[1] = {hexBytes("05 05 80 00"), 7, 300, 8, 9};
  entry.variants[2] = {hexBytes("80"), 0, -1, 0, 0};
  const auto bank = BankFileBuilder::characterBank({BankFont{}, BankFont{entry}});
  ASSERT_TRUE(bank.has_value());
  EXPECT_EQ(hexText(*bank),
            "00 00 00 00 00 00 4D 4A 00 02 00 00 00 "
            "00 00 17 00 00 00 00 27 00 00 "                          // fonts at 23 and 39
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "        // 23: no characters
            "00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "        // 39: one character
            "00 00 00 "                                               // 55: character 0
            "00 00 5B 01 02 FF 38 03 04 05 06 "                       // runs at 91, 93, 97
            "00 00 5D 00 07 01 2C 00 08 00 09 "
            "00 00 61 00 00 FF FF 00 00 00 00 "
            "80 00 05 05 80 00 80");
  EXPECT_EQ(hexText(*BankFileBuilder::patternBank({hexBytes("01 02 80 00")})),
            "00 00 00 00 00 00 00 00 00 01 00 00 00 "
            "00 00 13 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 23 "
            "01 02 80 00");
  EXPECT_FALSE(BankFileBuilder::patternBank(std::vector<Bytes>(256)).has_value());
}

// The layout list's rule for the pattern information, on lists written out by hand.
TEST(PatternBank, LayoutPatternInfo) {
  const struct {
    const char* what;
    const char* items;
    PatternInfo info;  // records, changes, width, height, max x, max y, min x, min y, end x, end y
  } cases[] = {
      {"colour, jump and stitches", "81 00 00 FF 0A 05 82 00 EC FD 80 00", {6, 1, 20, 5, 10, 5, -10, 0, -10, 2}},
      {"nothing", "", {}},
      {"extents hold the start", "F6 F6 FB FB", {2, 0, 15, 15, 0, 0, -15, -15, -15, -15}},
      {"moves at the range ends", "79 87 87 79", {2, 0, 121, 121, 121, 0, 0, -121, 0, 0}},
      {"first bytes no move has", "7A 05 7F 05 86 05 83 05 82 00", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a colour change at the end", "05 05 81 00", {2, 1, 5, 5, 5, 5, 0, 0, 5, 5}},
      {"two colour changes in a row", "81 01 81 02 81 03 02 02", {4, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(layoutPatternInfo(itemsOf(c.items)), c.info) << c.what;
}

TEST(PatternBank, LayoutPatternInfoSumsBeyond32Bits) {
  // 17,800,000 moves of 121 lead to 2,153,800,000, past the largest int32: the values stop at
  // it instead of turning negative.
  const std::vector<StitchRecord> items(17'800'000, StitchRecord{0x79, 0x87});
  const PatternInfo info = layoutPatternInfo(items);
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(info, (PatternInfo{17'800'000, 0, Max, Max, Max, 0, 0, Min, Max, Min}));
}
