/*
 * Checks the three-byte record codecs of each tape dialect. Encode turns a control kind and a move
 * into bytes; Control sorts a flag byte into a kind, and for Zsk, Flagged tells whether a byte is
 * marked at all. Zorvo stitches are also decoded back with Move. Fixed hex strings pin down the
 * byte layout, and the commented cases pin down which test wins when several flag bits are set.
 */
#include <gtest/gtest.h>

#include "common/formats/TapeRecord.h"
#include "tests/common/formats/FormatsTestSupport.h"

namespace {
// Wraps Encode so that a case can be compared as hex text.
std::string zorvo(TapeControl c, int dx, int dy) {
  const TapeBytes b = ZorvoRecord::Encode(c, dx, dy);
  return hexText(b);
}
}  // namespace

TEST(ZorvoRecord, GoldenStitchBytes) {
  struct Case {
    int dx, dy;
    const char* bytes;
  };
  // The cases cover the ±121 extremes, single steps on each axis, zero, and the two moves from the
  // encoder's written example.
  const Case cases[] = {
      {1, 0, "01 00 03"},     {-1, 0, "02 00 03"},       {0, 1, "80 00 03"},   {0, -1, "40 00 03"},
      {121, 121, "A5 A5 27"}, {-121, -121, "5A 5A 1B"},  {121, 0, "05 05 07"},  {0, -121, "50 50 13"},
      {30, -40, "50 55 03"},  {12, 0, "04 01 03"},       {0, 0, "00 00 03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zorvo(TapeControl::None, c.dx, c.dy), c.bytes) << c.dx << "," << c.dy;
    const TapeBytes b = ZorvoRecord::Encode(TapeControl::None, c.dx, c.dy);
    // Move takes the three bytes one by one, and the round trip is only checked for plain
    // stitches.
    const TapeMove back = ZorvoRecord::Move(b[0], b[1], b[2]);
    EXPECT_EQ(back.dx, c.dx);
    EXPECT_EQ(back.dy, c.dy);
  }
  // A jump with the same move as the plain stitch 30,-40 changes only the third byte, from 03 to
  // 83.
  EXPECT_EQ(zorvo(TapeControl::Jump, 30, -40), "50 55 83");
  EXPECT_EQ(zorvo(TapeControl::ColourChange, 0, 0), "00 00 C3");
  EXPECT_EQ(zorvo(TapeControl::End, 0, 0), "00 00 F3");
}

TEST(ZorvoRecord, ControlKinds) {
  // Control looks at the third byte alone. The cases sit at the edges of each band: 00 and 7F give
  // none, 83 and BF a jump, C3 and EF a colour change, and F0 and F3 the end.
  EXPECT_EQ(ZorvoRecord::Control(0x00), TapeControl::None);
  EXPECT_EQ(ZorvoRecord::Control(0x7F), TapeControl::None);
  EXPECT_EQ(ZorvoRecord::Control(0x83), TapeControl::Jump);
  EXPECT_EQ(ZorvoRecord::Control(0xBF), TapeControl::Jump);
  EXPECT_EQ(ZorvoRecord::Control(0xC3), TapeControl::ColourChange);
  EXPECT_EQ(ZorvoRecord::Control(0xEF), TapeControl::ColourChange);
  EXPECT_EQ(ZorvoRecord::Control(0xF0), TapeControl::End);
  EXPECT_EQ(ZorvoRecord::Control(0xF3), TapeControl::End);
}

TEST(BrdRecord, RowsAndControlKinds) {
  // A zero jump is the same three bytes as the Brd lead. In C1 28 1E, 0x28 is 40 and 0x1E is 30,
  // so dy's size comes before dx's, and ±12 differ only in the first byte.
  EXPECT_EQ(hexText(BrdRecord::Encode(TapeControl::Jump, 0, 0)), "E1 00 00");
  EXPECT_EQ(hexText(BrdRecord::Encode(TapeControl::Jump, 30, -40)), "C1 28 1E");
  EXPECT_EQ(hexText(BrdRecord::Encode(TapeControl::None, 12, 0)), "80 00 0C");
  EXPECT_EQ(hexText(BrdRecord::Encode(TapeControl::None, -12, 0)), "A0 00 0C");
  EXPECT_EQ(hexText(BrdRecord::Encode(TapeControl::None, 0, 0)), "E0 00 00");
  EXPECT_EQ(hexText(BrdRecord::Encode(TapeControl::ColourChange, 0, 0)), "E8 00 00");
  EXPECT_EQ(hexText(BrdRecord::Encode(TapeControl::End, 0, 0)), "F8 00 00");

  // Control is tested in order: end first, then colour change, then jump. The commented cases show
  // a byte failing one test and falling through to the next.
  EXPECT_EQ(BrdRecord::Control(0xF8), TapeControl::End);
  EXPECT_EQ(BrdRecord::Control(0x98), TapeControl::End);
  EXPECT_EQ(BrdRecord::Control(0xE8), TapeControl::ColourChange);
  EXPECT_EQ(BrdRecord::Control(0x89), TapeControl::ColourChange);  // bit 3 wins over bit 0
  EXPECT_EQ(BrdRecord::Control(0xE1), TapeControl::Jump);
  EXPECT_EQ(BrdRecord::Control(0x99), TapeControl::Jump);  // end and colour tests fail, bit 0 set
  EXPECT_EQ(BrdRecord::Control(0x9A), TapeControl::None);  // bits 4 and 3 with bit 1: no kind
  EXPECT_EQ(BrdRecord::Control(0xE0), TapeControl::None);
  EXPECT_EQ(BrdRecord::Control(0x09), TapeControl::None);  // bit 7 clear
}

TEST(ZskRecord, RowsAndControlKindsInOrder) {
  EXPECT_EQ(hexText(ZskRecord::Encode(TapeControl::Jump, 0, 0)), "00 00 81");
  EXPECT_EQ(hexText(ZskRecord::Encode(TapeControl::Jump, 30, -40)), "28 1E A1");
  // Zsk puts the sizes first, dy before dx, and the flag byte last: 3 and 12 give 03 0C.
  EXPECT_EQ(hexText(ZskRecord::Encode(TapeControl::None, -12, 3)), "03 0C C0");
  EXPECT_EQ(hexText(ZskRecord::Encode(TapeControl::ColourChange, 0, 0)), "00 00 82");
  EXPECT_EQ(hexText(ZskRecord::Encode(TapeControl::End, 0, 0)), "00 00 90");

  struct Case {
    std::uint8_t f;
    bool flagged;
    TapeControl kind;
  };
  // Flagged and Control are separate tests, so a byte can be flagged yet have no kind.
  const Case cases[] = {
      {0x90, true, TapeControl::End},           // bit 4, low nibble 0
      {0x82, true, TapeControl::ColourChange},  // bit 1 without bit 0
      {0x84, false, TapeControl::None},         // low nibble 4 but not flagged
      {0x86, true, TapeControl::ColourChange},  // bit 4 clear, low nibble >= 4
      {0x93, true, TapeControl::ColourChange},  // bit 4, low nibble >= 2
      {0x81, true, TapeControl::Jump},
      {0xE1, true, TapeControl::Jump},
      {0x91, true, TapeControl::None},          // bit 4 with low nibble 1: flagged, no kind
      {0x83, true, TapeControl::None},          // bits 1 and 0: no test matches
      {0x80, false, TapeControl::None},
      {0x12, true, TapeControl::None},          // bit 7 clear
  };
  for (const Case& c : cases) {
    // int() prints the uint8_t as a number instead of as a character.
    EXPECT_EQ(ZskRecord::Flagged(c.f), c.flagged) << int(c.f);
    EXPECT_EQ(ZskRecord::Control(c.f), c.kind) << int(c.f);
  }
}
