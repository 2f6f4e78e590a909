/*
 * Tests PatternListCollector, which builds a machine's pattern list one page at a time, and
 * decodePatternNames, which decodes a single names frame. The frames come from machineFrame
 * together with putPageEntry or putText. A "PPM" page holds the current number at byte 9, the last
 * page index at 11, the page index at 12, and 16-byte entries from byte 13. ParsePatternListPage
 * answers More, Complete, Bad or Dropped for each page and keeps the entries from one call to the
 * next.
 */
#include "common/protocol/PatternList.h"

#include <gtest/gtest.h>

#include "tests/lan/link/forms/MachineFrameBuilder.h"

namespace {

using Result = PatternListCollector::PageResult;

FrameView view(const Bytes& bytes) { return FrameView(ByteView(bytes)); }

struct PageEntry {
  std::uint16_t number;
  std::string_view name;
  std::uint32_t stitches;
};

// A page with a terminating entry after the given ones.
Bytes page(int current, int lastPage, int pageIndex, std::initializer_list<PageEntry> entries) {
  // A 13-byte header plus one 16-byte slot per entry, plus one slot for the terminator; two
  // entries give 13 + 16 * 3 = 61 bytes.
  Bytes frame = machineFrame('M', "PPM", 13 + 16 * (entries.size() + 1));
  le::put16(frame, 9, static_cast<std::uint16_t>(current));
  frame[11] = static_cast<std::uint8_t>(lastPage);
  frame[12] = static_cast<std::uint8_t>(pageIndex);
  std::size_t offset = 13;
  for (const auto& e : entries) {
    putPageEntry(frame, offset, e.number, e.name, e.stitches);
    offset += 16;
  }
  return frame;
}

std::vector<std::uint16_t> numbers(const PatternListCollector& list) {
  std::vector<std::uint16_t> out;
  for (const auto& e : list.entries()) out.push_back(e.number);
  return out;
}

TEST(ReadUInt24, LittleEndianThreeBytes) {
  // The first argument is the lowest byte.
  EXPECT_EQ(ReadUInt24(0x01, 0x02, 0x03), 0x030201u);
  EXPECT_EQ(ReadUInt24(0xFF, 0xFF, 0xFF), 0xFFFFFFu);
  // 0x10 and 0x27 give 0x2710, which is 10000.
  EXPECT_EQ(ReadUInt24(0x10, 0x27, 0x00), 10000u);
}

TEST(PatternListPages, ThreePagesCompleteOnTheLast) {
  PatternListCollector list;
  EXPECT_EQ(list.ParsePatternListPage(view(page(5, 2, 0, {{1, "ONE", 1100}, {2, "TWO", 2200}}))), Result::More);
  EXPECT_EQ(list.ParsePatternListPage(view(page(5, 2, 1, {{5, "FIVE", 5500}}))), Result::More);
  // Page index 2 equals the last page, 2, so this page completes the list.
  EXPECT_EQ(list.ParsePatternListPage(view(page(5, 2, 2, {{9, "NINE", 0x123456}}))), Result::Complete);
  EXPECT_EQ(numbers(list), (std::vector<std::uint16_t>{1, 2, 5, 9}));
  // Names are padded with blanks to eight characters.
  EXPECT_EQ(list.entries()[3].name, "NINE    ");
  EXPECT_EQ(list.entries()[3].stitches, 0x123456u);
}

TEST(PatternListPages, PageZeroInTheMiddleStartsAgain) {
  PatternListCollector list;
  list.ParsePatternListPage(view(page(0, 2, 0, {{1, "A", 1}})));
  list.ParsePatternListPage(view(page(0, 2, 1, {{2, "B", 2}})));
  // A page index of 0 clears what the earlier pages collected.
  EXPECT_EQ(list.ParsePatternListPage(view(page(0, 2, 0, {{3, "C", 3}}))), Result::More);
  EXPECT_EQ(numbers(list), (std::vector<std::uint16_t>{3}));
}

TEST(PatternListPages, PageBeyondTheLastIsBad) {
  PatternListCollector list;
  list.ParsePatternListPage(view(page(0, 1, 0, {{1, "A", 1}})));
  // Index 2 is past the last page, 1; the page is Bad, but its entry has already been appended.
  EXPECT_EQ(list.ParsePatternListPage(view(page(0, 1, 2, {{2, "B", 2}}))), Result::Bad);
  EXPECT_EQ(numbers(list), (std::vector<std::uint16_t>{1, 2})) << "what was appended stays";
}

TEST(PatternListPages, NonZeroTailBytesMakeThePageBadAfterAppending) {
  PatternListCollector list;
  Bytes frame = page(0, 0, 0, {{1, "A", 1}, {2, "B", 2}});
  // Byte 14 of the first entry must be zero; entry 1 is still appended, then the page is Bad and
  // entry 2 is never read.
  frame[13 + 14] = 1;
  EXPECT_EQ(list.ParsePatternListPage(view(frame)), Result::Bad);
  EXPECT_EQ(numbers(list), (std::vector<std::uint16_t>{1}));
}

TEST(PatternListPages, NulInTheNameIsABlank) {
  PatternListCollector list;
  Bytes frame = page(0, 0, 0, {{1, "", 1}});
  // The name field starts 2 bytes into the entry, at 13 + 2 = 15.
  putText(frame, 15, std::string_view("AB\0CD\0\0\0", 8));
  list.ParsePatternListPage(view(frame));
  EXPECT_EQ(list.entries()[0].name, "AB CD   ");
}

TEST(PatternListPages, PageWithoutTerminatorStopsAtTheFrameEnd) {
  PatternListCollector list;
  Bytes frame = page(0, 0, 0, {{1, "A", 1}, {2, "B", 2}});
  // 13 + 32 + 7 = 52 bytes: two whole entries and 7 bytes of a third.
  frame.resize(13 + 16 * 2 + 7);  // no terminator, a cut entry after the two whole ones
  // The cut third entry has a number but is too short, so it is not read and the page still
  // completes.
  putText(frame, 13 + 32, "\x03\x00" "CDEFG");
  EXPECT_EQ(list.ParsePatternListPage(view(frame)), Result::Complete);
  EXPECT_EQ(numbers(list), (std::vector<std::uint16_t>{1, 2}));
  frame.resize(13 + 16 * 2);
  // Two whole entries that end exactly at the frame's end also complete the list.
  EXPECT_EQ(list.ParsePatternListPage(view(frame)), Result::Complete);
  EXPECT_EQ(numbers(list), (std::vector<std::uint16_t>{1, 2}));
}

TEST(PatternListPages, TooShortForTheHeaderIsDropped) {
  PatternListCollector list;
  list.ParsePatternListPage(view(page(0, 1, 0, {{1, "A", 1}})));
  const Bytes whole = page(0, 1, 0, {{2, "B", 2}});
  // 12 bytes is one short of the 13-byte header, so the page is dropped and the list is left
  // unchanged.
  const Bytes cut(whole.begin(), whole.begin() + 12);
  EXPECT_EQ(list.ParsePatternListPage(view(cut)), Result::Dropped);
  EXPECT_EQ(numbers(list), (std::vector<std::uint16_t>{1}));
}

TEST(PatternListPages, ListSizeIsCapped) {
  PatternListCollector list;
  // Largest page a frame can carry, sent again and again as page 1 of 2.
  Bytes frame = machineFrame('M', "PPM", 4096);
  frame[11] = 2;
  frame[12] = 1;
  for (std::size_t offset = 13; offset + 16 <= frame.size(); offset += 16) putPageEntry(frame, offset, 1, "X", 1);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(list.ParsePatternListPage(view(frame)), Result::More);
  EXPECT_EQ(list.entries().size(), PatternListCollector::MaxEntries);
}

TEST(PatternListPages, AMachineAnsweringMoreForeverEnds) {
  PatternListCollector list;
  // Page 0 of 2 again and again: each restarts the list and asks for the next page.
  const Bytes again = page(0, 1, 0, {{1, "A", 1}});
  int pages = 0;
  Result result = Result::More;
  while (result == Result::More && pages < 100000) {
    result = list.ParsePatternListPage(view(again));
    ++pages;
  }
  EXPECT_EQ(result, Result::Bad);
  EXPECT_EQ(pages, PatternListCollector::MaxChainPages);
  // The longest list the page index can name still completes, also right after.
  for (int index = 0; index < 255; ++index)
    ASSERT_EQ(list.ParsePatternListPage(view(page(0, 255, index, {{static_cast<std::uint16_t>(index + 1), "P", 1}}))),
              Result::More)
        << index;
  EXPECT_EQ(list.ParsePatternListPage(view(page(0, 255, 255, {{256, "P", 1}}))), Result::Complete);
  EXPECT_EQ(list.entries().size(), 256u);
}

TEST(PatternNamesFrame, EntriesUpToTheTerminator) {
  // Here the current number is at byte 9 and the entries start at 10; the second entry is at 26,
  // with its stitch count at 38 and 39.
  Bytes frame = machineFrame('M', "PPN", 1599);
  frame[9] = 2;
  frame[10] = 1;
  putText(frame, 12, "FIRST");
  frame[26] = 2;
  putText(frame, 28, "SECOND");
  frame[38] = 0x10;
  frame[39] = 0x27;  // 10000
  // the entry at 42 has number 0 and ends the list; the one after it is not read
  frame[58] = 4;
  const auto names = decodePatternNames(view(frame));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->current, 2);
  ASSERT_EQ(names->entries.size(), 2u);
  EXPECT_EQ(names->entries[1].name, "SECOND  ");
  EXPECT_EQ(names->entries[1].stitches, 10000u);
  EXPECT_FALSE(names->repeat);
  ASSERT_NE(findPattern(names->entries, 2), nullptr);
  EXPECT_EQ(findPattern(names->entries, 3), nullptr);
}

TEST(PatternNamesFrame, RepeatMarkOnlyWhenTheFrameReachesIt) {
  Bytes frame = machineFrame('M', "PPN", 1599);
  frame[9] = 1;
  // The repeat mark 'R' is followed by two 16-bit values; cutting the frame to 1598 bytes loses
  // the last byte, so no repeat is read.
  frame[1594] = 'R';
  le::put16(frame, 1595, 3);
  le::put16(frame, 1597, 1);
  EXPECT_EQ(*decodePatternNames(view(frame))->repeat, (RepeatCount{3, 1}));
  const Bytes cut(frame.begin(), frame.begin() + 1598);
  EXPECT_FALSE(decodePatternNames(view(cut))->repeat);
}

TEST(PatternNamesFrame, NinetyNineEntriesAtMostAndBoundedByTheFrame) {
  Bytes frame = machineFrame('M', "PPN", 1700);
  frame[9] = 1;
  // 1700 bytes would hold (1700 - 10) / 16 = 105 entries, but at most 99 are read.
  for (std::size_t offset = 10; offset + 16 <= frame.size(); offset += 16) frame[offset] = 7;
  EXPECT_EQ(decodePatternNames(view(frame))->entries.size(), 99u);
  // Three whole entries and 5 more bytes give 3 entries.
  const Bytes cut(frame.begin(), frame.begin() + 10 + 16 * 3 + 5);
  EXPECT_EQ(decodePatternNames(view(cut))->entries.size(), 3u);
  // Nine bytes end before the current number at byte 9, so decoding fails.
  const Bytes header(frame.begin(), frame.begin() + 9);
  EXPECT_FALSE(decodePatternNames(view(header)));
}

}  // namespace
