/*
 * Checks how the machine's pattern-list replies become rows: the "PPN" names frame read by
 * patternRowsFromNames, the "PPM" page read by patternRowsFromList against entries already
 * collected, the text shown for each row, and which new pattern names are accepted. Local helpers
 * build the frames from their first 'U', each entry 16 bytes, with the current pattern number
 * right after the letters.
 */
#include "common/protocol/remote/MachinePatternList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/Bytes.h"

using namespace remote;

namespace {

// A machine frame from the first 'U' with the given letters and values.
Bytes machineFrame(std::string_view letters, const Bytes& values) {
  Bytes frame{0x55, 0x3E, 0x55, 'M'};
  // The length field counts the letters and values only, not the four header bytes or the length
  // itself.
  le::append16(frame, static_cast<std::uint16_t>(letters.size() + values.size()));
  for (char c : letters) frame.push_back(static_cast<std::uint8_t>(c));
  frame.insert(frame.end(), values.begin(), values.end());
  return frame;
}

// A 16-byte M "PPN" entry: number byte 0, name 2..9, stitches 12..14.
Bytes namesEntry(std::uint8_t number, std::string_view name, std::uint32_t stitches) {
  Bytes entry(16, 0);
  entry[0] = number;
  // Names longer than eight bytes are cut; shorter ones leave the zero bytes, which the parser
  // shows as blanks.
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) entry[2 + i] = static_cast<std::uint8_t>(name[i]);
  // Stitches take three little-endian bytes, so 12345 (0x3039) is stored as 39 30 00.
  entry[12] = stitches & 0xFF;
  entry[13] = (stitches >> 8) & 0xFF;
  entry[14] = (stitches >> 16) & 0xFF;
  return entry;
}

Bytes namesFrame(std::uint8_t current, const std::vector<Bytes>& entries) {
  // The current pattern number is the first value, byte 9 of the frame, ahead of the entries.
  Bytes values{current};
  for (const Bytes& e : entries) values.insert(values.end(), e.begin(), e.end());
  return machineFrame("PPN", values);
}

std::optional<MachinePatternRows> fromNames(const Bytes& frame) { return patternRowsFromNames(frame.data(), frame.size()); }

}  // namespace

TEST(MachinePatternList, NamesFrameRowsAndTheCurrentRow) {
  struct Case {
    const char* what;
    Bytes frame;
    std::size_t rows;
    std::optional<std::size_t> currentRow;
  };
  std::vector<Bytes> many;
  // Numbers i % 255 + 1 stay in 1 to 255 and are never 0, so only the 250-row cap ends the list;
  // the first entry is number 2, which is the current number given, so it is row 0.
  for (int i = 1; i <= 260; ++i) many.push_back(namesEntry(static_cast<std::uint8_t>(i % 255 + 1), "P", 1));
  Bytes cut = namesFrame(2, {namesEntry(1, "A", 1), namesEntry(2, "B", 2), namesEntry(3, "C", 3)});
  cut.resize(cut.size() - 1);  // the third entry runs past the frame's end
  // A first entry numbered 0 yields no rows, and an entry cut by the frame's end is dropped while
  // the entries before it are kept.
  const std::vector<Case> cases{
      {"first entry 0", namesFrame(5, {namesEntry(0, "", 0), namesEntry(5, "E", 1)}), 0, std::nullopt},
      {"current matches the second", namesFrame(7, {namesEntry(3, "C", 1), namesEntry(7, "G", 2)}), 2, 1},
      {"current matches nothing", namesFrame(9, {namesEntry(3, "C", 1), namesEntry(7, "G", 2)}), 2, std::nullopt},
      {"more than 250 entries", namesFrame(2, many), 250, 0},
      {"an entry cut by the frame's end", cut, 2, 1},
      {"no entries at all", namesFrame(4, {}), 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto rows = fromNames(c.frame);
    ASSERT_TRUE(rows) << c.what;
    EXPECT_EQ(rows->entries.size(), c.rows) << c.what;
    EXPECT_EQ(rows->currentRow, c.currentRow) << c.what;
  }
  // With no byte after the letters there is no current number, so the parse fails rather than
  // giving an empty list.
  const Bytes tooShort = machineFrame("PPN", {});
  EXPECT_FALSE(fromNames(tooShort)) << "no current number";
}

TEST(MachinePatternList, NameBytesInBothPaths) {
  // Name bytes: A, 0x00, B, 0xC9, C, 0x80, then blanks.
  const std::string name("A\0B\xC9" "C\x80", 6);
  // The six name bytes are padded with zeros to eight; in the names frame 0x00 and 0x80 become
  // blanks and 0xC9 becomes its UTF-8 form C3 89.
  const auto names = fromNames(namesFrame(1, {namesEntry(1, name, 12345)}));
  ASSERT_TRUE(names);
  // The names frame: a zero byte is a blank; a Latin-1 letter stays.
  EXPECT_EQ(names->entries[0].name, "A B\xC3\x89" "C   ");
  // The paged list: every byte with its top bit set is a blank too.
  const Bytes page = machineFrame("PPM", {0x01, 0x00, 0, 0});
  // The page's first two bytes, 01 00, are the current number 1, which matches the collected entry
  // 1, so row 0 is current; the rows take their names from the collected entries.
  const auto listed = patternRowsFromList(page.data(), page.size(), names->entries);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->entries[0].name, "A B C   ");
  EXPECT_EQ(listed->currentRow, 0u);
  // Select and delete send the name as the machine sent it.
  EXPECT_EQ(patternNameBytes(names->entries[0]), std::string("A B\xC9" "C   ", 8));
  // A single value byte is too short for the two-byte current number, so no rows are given.
  const Bytes shortPage = machineFrame("PPM", {0x01});
  EXPECT_FALSE(patternRowsFromList(shortPage.data(), shortPage.size(), names->entries));
}

TEST(MachinePatternList, CollectedListIsCapped) {
  // Ten entries more than CollectedRowsMaximum; the rows stop at 65535, and the current number 2
  // matches no entry numbered 1, so no row is current.
  const std::vector<PatternListEntry> collected(CollectedRowsMaximum + 10, PatternListEntry{1, "X       ", 1});
  const Bytes page = machineFrame("PPM", {0x02, 0x00, 0, 0});
  const auto rows = patternRowsFromList(page.data(), page.size(), collected);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->entries.size(), 65535u);
  EXPECT_EQ(rows->current, 2);
  EXPECT_FALSE(rows->currentRow);
}

TEST(MachinePatternList, RowTexts) {
  struct Case {
    int number;
    const char* id;
  };
  // Numbers below 10 get a leading zero to make two digits; longer numbers are printed as they
  // are.
  for (const Case& c : {Case{7, "07"}, Case{0, "00"}, Case{9, "09"}, Case{12, "12"}, Case{123, "123"}, Case{65535, "65535"}})
    EXPECT_EQ(patternIdText(c.number), c.id) << c.number;
  // A line is the id, one space, the eight-character name, two spaces and the stitch count in
  // decimal.
  EXPECT_EQ(patternSelectionLine({7, "ABC     ", 12345}), "07 ABC       12345");
  EXPECT_EQ(patternSelectionLine({123, "ABCDEFGH", 0}), "123 ABCDEFGH  0");
}

TEST(MachinePatternList, NewNames) {
  struct Case {
    std::u32string name;
    bool ok;
  };
  // These cases accept one to eight ASCII letters or digits in either case and reject an empty
  // name, more than eight characters, a hyphen, a space, an underscore and a non-ASCII letter.
  for (const Case& c : {Case{U"AB", true}, Case{U"abc12345", true}, Case{U"", false}, Case{U"-", false},
                        Case{U"AB-CD", false}, Case{U"ABCDEFGHI", false}, Case{U"A B", false}, Case{U"\u00C9", false},
                        Case{U"A_B", false}})
    EXPECT_EQ(isPatternName(c.name), c.ok);
}
