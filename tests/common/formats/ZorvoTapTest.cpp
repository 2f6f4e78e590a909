// The tape plug-in's codec as plain functions: TAP bytes to the layout list and back, colour
// pairs from the 18-colour table, the mended record forms and the writer's refusals. Expected
// items and bytes are written out by hand from the record coding.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/formats/RgbColorChange.h"
#include "common/formats/ZorvoTap.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// "[81 00][00 FF]": the items of a list as the layout writes them.
std::string itemsText(std::span<const StitchRecord> items) {
  // Each record prints as "[b0 b1]" in upper-case hex, high nibble first, so {0x81, 0x00} gives
  // "[81 00]"; every expected item string in the reader tests is written in this form.
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const StitchRecord r : items) {
    out += '[';
    out += digits[r.b0 >> 4];
    out += digits[r.b0 & 15];
    out += ' ';
    out += digits[r.b1 >> 4];
    out += digits[r.b1 & 15];
    out += ']';
  }
  return out;
}

std::vector<StitchRecord> items(const std::string& hex) {
  const Bytes bytes = hexBytes(hex);
  std::vector<StitchRecord> out;
  // Bytes are paired into records two at a time; an odd last byte has no partner and is left out.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) out.push_back({bytes[i], bytes[i + 1]});
  return out;
}

std::string fileHex(const std::filesystem::path& path) {
  const std::string bytes = readBytes(path);
  // Gives the whole file as spaced hex, so a written file can be compared with the expected record
  // bytes in one string.
  return hexText(Bytes(bytes.begin(), bytes.end()));
}

// Decodes the hex file bytes and prints the resulting layout items, so each read case is a single
// string comparison.
std::string readHex(const std::string& hex) { return itemsText(decodeZorvoTap(hexBytes(hex)).Records()); }

std::string writeHex(const std::string& layoutHex) {
  // An encoder result with no bytes shows as "refused", so out-of-range layouts sit in the same
  // table as byte output.
  const std::optional<Bytes> bytes = encodeZorvoTap(items(layoutHex));
  return bytes ? hexText(*bytes) : "refused";
}

// The 18 block colours (R, G, B) as the layout pair [81 B][G R].
const std::array<const char*, 18> blockPairs{
    "[81 00][00 FF]", "[81 00][FF 00]", "[81 FF][00 00]", "[81 00][FF FF]", "[81 FF][00 FF]", "[81 FF][FF 00]",
    "[81 00][00 7F]", "[81 00][7F 00]", "[81 7F][00 00]", "[81 00][7F 7F]", "[81 7F][00 7F]", "[81 7F][7F 00]",
    "[81 00][7F FF]", "[81 7F][00 FF]", "[81 7F][FF 00]", "[81 00][FF 7F]", "[81 FF][00 7F]", "[81 FF][7F 00]"};

// The reader opens every list with block 0's colour, and the first colour change moves to block 1,
// so these two pairs appear throughout the expected items.
const std::string red = blockPairs[0];
const std::string green = blockPairs[1];

// One reader case: a label, the file as spaced hex, and the expected items as itemsText prints
// them.
struct ReadCase {
  const char* what;
  const char* bytes;
  std::string items;
};

}  // namespace

TEST(ZorvoTapColours, PairCarriesBlueThenGreenAndRed) {
  // 0x00123456 splits into blue 0x12, green 0x34 and red 0x56, giving [81 12][34 56]; Read
  // rebuilds the same value from that pair.
  const RgbColorChange pair = RgbColorChange::Of(ColorRef{0x00123456});
  EXPECT_EQ(itemsText(std::array{pair.first, pair.second}), "[81 12][34 56]");
  EXPECT_EQ(RgbColorChange::Read({0x81, 0x12}, {0x34, 0x56}).ToColorRef(), 0x00123456u);
  // Orange has blue 0, green 127 and red 255, so its pair is [81 00][7F FF], the same as table
  // entry 12.
  const RgbColorChange orange = RgbColorChange::Of(RgbColour{255, 127, 0});
  EXPECT_EQ(itemsText(std::array{orange.first, orange.second}), "[81 00][7F FF]");
}

TEST(ZorvoTapColours, BlocksTakeTheTableInTurnPastTheEighteenthAndTheTwoHundredFiftySixth) {
  // Block numbers are taken modulo 18: 18 and 36 give entry 0 again, 255 gives entry 3, 256 entry
  // 4 and 299 entry 11, so nothing changes at 256.
  for (std::size_t block : {0u, 1u, 5u, 17u, 18u, 19u, 35u, 36u, 255u, 256u, 299u}) {
    const RgbColorChange pair = RgbColorChange::Of(tapBlockColour(block));
    EXPECT_EQ(itemsText(std::array{pair.first, pair.second}), blockPairs[block % 18]) << block;
  }
}

TEST(ZorvoTapReader, RecordsToLayoutItems) {
  const ReadCase cases[] = {
      {"jump, stitch, colour, end", "00 00 83 01 00 03 00 00 C3 00 00 F3",
       red + "[82 00][00 00][01 00]" + green + "[80 00]"},
      {"two junk bytes before the first record drop out of the window", "10 20 00 00 83 01 00 03",
       red + "[82 00][00 00][01 00]"},
      {"junk that fills the window: the two bytes before the sync byte start the record",
       "10 40 10 23 01 00 03", red + "[00 35][01 00]"},
      {"empty file: the opening colour and a zero move", "", red + "[00 00]"},
      {"no byte syncs: the window is the file, zeros before it", "10 20", red + "[00 36]"},
      {"no byte syncs: the window is the last three bytes", "04 10 20 08", red + "[AF 12]"},
      {"first record a zero stitch", "00 00 03", red + "[00 00]"},
      {"zero stitches stay", "00 00 83 00 00 03 00 00 00", red + "[82 00][00 00][00 00][00 00]"},
      {"zero-length jumps after the first record are dropped", "00 00 83 00 00 83 01 00 03",
       red + "[82 00][00 00][01 00]"},
      {"a jump with a move", "00 00 83 06 42 83", red + "[82 00][00 00][82 00][05 FD]"},
      {"largest moves", "00 00 83 55 55 17 AA AA 2B", red + "[82 00][00 00][79 87][87 79]"},
      {"end stops the reading", "00 00 83 00 00 F3 01 00 03", red + "[82 00][00 00][80 00]"},
      {"one-byte tail dropped", "00 00 83 01 00 03 05", red + "[82 00][00 00][01 00]"},
      {"two-byte tail dropped", "00 00 83 01 00 03 05 00", red + "[82 00][00 00][01 00]"},
      // Mended: the move of a control record is an item of its own, after a colour pair or jump
      // marker and before an end.
      {"colour change with a move", "00 00 83 01 00 C3 01 00 03",
       red + "[82 00][00 00]" + green + "[01 00][01 00]"},
      {"end with a move", "00 00 83 01 00 F3 01 00 03", red + "[82 00][00 00][01 00][80 00]"},
      {"first record an end", "00 00 F3 01 00 03", red + "[00 00][80 00]"},
      {"first record an end with a move", "01 00 F3 01 00 03", red + "[01 00][80 00]"},
      {"first record a colour change", "00 00 C3 01 00 03", red + green + "[00 00][01 00]"},
      {"first record a colour change with a move", "05 00 C3", red + green + "[0A 00]"},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(readHex(c.bytes), c.items) << c.what << ": " << c.bytes;
}

TEST(ZorvoTapReader, NineteenColourChangesWrapToTheFirstColour) {
  // The file opens with a zero jump, which reads as the jump marker and a zero move; each later
  // block is a colour change with no move, followed by a one-unit stitch.
  std::string file = "00 00 83";
  std::string expected = red + "[82 00][00 00]";
  for (int block = 1; block <= 19; ++block) {
    file += " 00 00 C3 01 00 03";
    // Block 18 takes entry 18 % 18 = 0 and block 19 entry 1, so the table wraps instead of running
    // out.
    expected += std::string(blockPairs[static_cast<std::size_t>(block) % 18]) + "[01 00]";
  }
  file += " 00 00 F3";
  expected += "[80 00]";
  EXPECT_EQ(readHex(file), expected);
  // Block 18 is red again, block 19 green.
  EXPECT_NE(expected.find("[01 00]" + red + "[01 00]" + green + "[01 00][80 00]"), std::string::npos);
}

TEST(ZorvoTapReader, BlocksPastTheTwoHundredFiftySixthKeepTakingTheTable) {
  std::string file = "00 00 83";
  // Writes 300 colour changes with no moves and no stitches between them.
  for (int block = 1; block <= 300; ++block) file += " 00 00 C3";
  const StitchList list = decodeZorvoTap(hexBytes(file));
  // Two items come from the opening colour and two from the opening jump with its zero move, plus
  // one pair per change. A zero-move colour change after the first record adds no move item.
  ASSERT_EQ(list.Count(), 2u + 2u + 2u * 300u);
  for (std::size_t block : {255u, 256u, 257u, 299u, 300u}) {
    // Block b's pair follows the first four items and b - 1 earlier pairs, so block 255 starts at
    // 4 + 2 * 254 = 512.
    const std::size_t at = 4 + 2 * (block - 1);
    EXPECT_EQ(itemsText(std::array{list[at], list[at + 1]}), blockPairs[block % 18]) << block;
  }
}

TEST(ZorvoTapWriter, LayoutItemsToRecords) {
  const struct {
    const char* what;
    const char* items;
    const char* bytes;
  } cases[] = {
      {"the written example", "81 00 00 FF 82 00 05 FD 0A 0A 81 00 FF 00 80 00",
       "00 00 83 06 42 83 A5 00 03 00 00 C3 00 00 F3"},
      {"zero stitch", "81 00 00 FF 00 00", "00 00 83 00 00 03"},
      {"only the opening colour", "81 00 00 FF", "00 00 83"},
      {"nothing at all", "", "00 00 83"},
      {"the first two items are left out whatever they are", "0A 0A 0A 0A 01 00", "00 00 83 01 00 03"},
      {"largest moves", "81 00 00 FF 79 87 82 00 87 79", "00 00 83 55 55 17 AA AA AB"},
      {"0x7F passed over, the item after it taken", "81 00 00 FF 7F 05 0A 0A", "00 00 83 A5 00 03"},
      {"0x7F before a colour pair", "81 00 00 FF 7F 00 81 12 34 56 0A 0A", "00 00 83 00 00 C3 A5 00 03"},
      {"0x7F before a jump", "81 00 00 FF 7F 00 82 00 05 FD", "00 00 83 06 42 83"},
      {"0x83 writes nothing", "81 00 00 FF 83 00 0A 0A", "00 00 83 A5 00 03"},
      {"items after the end are written", "81 00 00 FF 80 00 0A 0A", "00 00 83 00 00 F3 A5 00 03"},
      {"a colour pair's second half is never a move", "81 00 00 FF 81 79 79 79 0A 0A",
       "00 00 83 00 00 C3 A5 00 03"},
      {"a jump marker as the last item ends the writing", "81 00 00 FF 0A 0A 82 00", "00 00 83 A5 00 03"},
      {"0x7F as the last item ends the writing", "81 00 00 FF 0A 0A 7F 00", "00 00 83 A5 00 03"},
      {"a colour change without its second half", "81 00 00 FF 0A 0A 81 00", "00 00 83 A5 00 03 00 00 C3"},
      {"a stitch of 122", "81 00 00 FF 0A 0A 7A 00", "refused"},
      {"a stitch of -122", "81 00 00 FF 86 00", "refused"},
      {"a stitch of dy 122", "81 00 00 FF 00 7A", "refused"},
      {"a stitch of dy -128", "81 00 00 FF 00 80", "refused"},
      {"a jump of 122", "81 00 00 FF 82 00 00 7A", "refused"},
      {"a jump marker before a colour pair", "81 00 00 FF 82 00 81 00 FF 00", "refused"},
      {"0x7F twice: the second is a stitch of 127", "81 00 00 FF 7F 00 7F 00", "refused"},
  };
  // Each layout is encoded through writeHex, so a refusal compares as the text "refused".
  for (const auto& c : cases) EXPECT_EQ(writeHex(c.items), c.bytes) << c.what;
}

namespace {

// The record of a move from the bit table of the coding: digits of weight 1, 3, 9, 27, 81,
// balanced ternary, x in bits 0-3 and y in bits 4-7 of byte 0 (1 and 9) and byte 1 (3 and 27),
// 81 in bits 2-5 of byte 2; bits 0 and 1 of byte 2 set, 0x80 more for a jump.
std::array<std::uint8_t, 3> handRecord(int dx, int dy, bool jump) {
  // Byte 2 always carries bits 0 and 1, and a jump adds 0x80, so it is 0x03 or 0x83 before any
  // digit bit is set.
  std::array<std::uint8_t, 3> r{0, 0, static_cast<std::uint8_t>(jump ? 0x83 : 0x03)};
  // For digit i (weight 3^i): byte, then the bits for x +, x -, y +, y -.
  const int place[5][5] = {{0, 0x01, 0x02, 0x80, 0x40}, {1, 0x01, 0x02, 0x80, 0x40}, {0, 0x04, 0x08, 0x20, 0x10},
                           {1, 0x04, 0x08, 0x20, 0x10}, {2, 0x04, 0x08, 0x20, 0x10}};
  int x = dx, y = dy;
  for (int i = 0; i < 5; ++i) {
    // C++ % keeps the sign of a negative x, so adding 3 and taking % 3 again gives 0 to 2; -4 % 3
    // is -1, which becomes 2 and then the digit -1.
    int rx = ((x % 3) + 3) % 3, ry = ((y % 3) + 3) % 3;  // 0, 1 or 2 (2 meaning -1)
    if (rx == 2) rx = -1;
    if (ry == 2) ry = -1;
    // x - rx is a multiple of 3, so the division is exact. For 5, the digits come out -1 (carry
    // 2), then -1 (carry 1), then 1, since 9 - 3 - 1 = 5.
    x = (x - rx) / 3;
    y = (y - ry) / 3;
    // Digits of weight 1 and 9 go to byte 0, 3 and 27 to byte 1, and 81 to byte 2. For dx 5 and dy
    // -3 as a jump this gives 06 42 83, the record in the writer's first example.
    std::uint8_t& b = r[static_cast<std::size_t>(place[i][0])];
    if (rx == 1) b |= static_cast<std::uint8_t>(place[i][1]);
    if (rx == -1) b |= static_cast<std::uint8_t>(place[i][2]);
    if (ry == 1) b |= static_cast<std::uint8_t>(place[i][3]);
    if (ry == -1) b |= static_cast<std::uint8_t>(place[i][4]);
  }
  return r;
}

}  // namespace

// Every move of the coding's range as a stitch and as a jump: the records are those of the bit
// table, and reading them back gives the moves again (the zero jump excepted, which is dropped).
TEST(ZorvoTapRoundTrip, EveryMoveInRangeWritesItsRecordAndReadsBack) {
  // The opening colour pair is one of the first two items, which the writer always leaves out.
  std::vector<StitchRecord> layout{{0x81, 0x00}, {0x00, 0xFF}};
  // Reading puts back the opening colour, and the file's leading 00 00 83 reads as a jump marker
  // with a zero move.
  std::vector<StitchRecord> expected{{0x81, 0x00}, {0x00, 0xFF}, {0x82, 0}, {0, 0}};
  // Every written file begins with this zero jump record.
  Bytes expectedBytes{0x00, 0x00, 0x83};
  // 121 = 1 + 3 + 9 + 27 + 81 is the largest move five balanced ternary digits hold, so the loops
  // cover 243 * 243 moves; a move of 122 is refused.
  for (int dx = -121; dx <= 121; ++dx) {
    for (int dy = -121; dy <= 121; ++dy) {
      const StitchRecord move = StitchRecord::Move(dx, dy);
      // Each move goes in once as a stitch and once after a jump marker, so each move yields a
      // stitch record and then a jump record.
      layout.push_back(move);
      layout.push_back(StitchRecord::JumpMarker());
      layout.push_back(move);
      expected.push_back(move);
      // A zero jump is dropped on reading, so only its zero stitch is expected back.
      if (dx != 0 || dy != 0) {
        expected.push_back(StitchRecord::JumpMarker());
        expected.push_back(move);
      }
      for (bool jump : {false, true})
        for (std::uint8_t b : handRecord(dx, dy, jump)) expectedBytes.push_back(b);
    }
  }
  const std::optional<Bytes> bytes = encodeZorvoTap(layout);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), expectedBytes.size());
  // Records are compared three bytes at a time, so a failure names the record index and shows both
  // records in hex.
  for (std::size_t i = 0; i < bytes->size(); i += 3) {
    ASSERT_TRUE((*bytes)[i] == expectedBytes[i] && (*bytes)[i + 1] == expectedBytes[i + 1] &&
                (*bytes)[i + 2] == expectedBytes[i + 2])
        << "record " << i / 3 << ": " << hexText(ByteView(*bytes).subspan(i, 3)) << " for "
        << hexText(ByteView(expectedBytes).subspan(i, 3));
  }
  const StitchList back = decodeZorvoTap(*bytes);
  ASSERT_EQ(back.Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(back[i], expected[i]) << "item " << i << ": " << itemsText(std::array{back[i]});
}

TEST(ZorvoTapFiles, WrittenWholeOrNotAtAll) {
  TempFolder folder;
  const auto path = folder / "layout.tap";
  // The first two items are the skipped opening colour; 0A 0A becomes A5 00 03 and the end item
  // becomes 00 00 F3.
  ASSERT_TRUE(writeZorvoTapFile(items("81 00 00 FF 0A 0A 80 00"), path));
  EXPECT_EQ(fileHex(path), "00 00 83 A5 00 03 00 00 F3");

  // A move out of range: nothing written, the old file as it was.
  const std::string old = readBytes(path);
  EXPECT_FALSE(writeZorvoTapFile(items("81 00 00 FF 0A 0A 7A 00"), path));
  EXPECT_EQ(readBytes(path), old);
  // A refused write must not create a file that was not there before.
  EXPECT_FALSE(writeZorvoTapFile(items("81 00 00 FF 0A 0A 7A 00"), folder / "new.tap"));
  EXPECT_FALSE(std::filesystem::exists(folder / "new.tap"));

  // No such folder.
  EXPECT_FALSE(writeZorvoTapFile(items("81 00 00 FF 0A 0A"), folder / "missing" / "x.tap"));
}

TEST(ZorvoTapFiles, ReadRefusesWhatIsNoRegularFile) {
  TempFolder folder;
  // Neither a missing path nor a folder yields a list.
  EXPECT_FALSE(readZorvoTapFile(folder / "missing.tap"));
  EXPECT_FALSE(readZorvoTapFile(folder.path()));
  writeBytes(folder / "empty.tap", "");
  // An empty regular file is accepted and decodes like any empty input, to the opening colour and
  // a zero move.
  const std::optional<StitchList> empty = readZorvoTapFile(folder / "empty.tap");
  ASSERT_TRUE(empty);
  EXPECT_EQ(itemsText(empty->Records()), red + "[00 00]");
}
