/*
 * Checks that the bounds-checked little- and big-endian readers return a value only when the whole
 * field fits, that the writers refuse an out-of-range field without touching the buffer, and two
 * 8-bit text conversions.
 */
#include <gtest/gtest.h>

#include "common/core/Bytes.h"

TEST(Bytes, LittleEndianFieldsAreBoundsChecked) {
  Bytes buffer{0x34, 0x12, 0x78, 0x56, 0xFF};
  EXPECT_EQ(le::u16(buffer, 0), 0x1234);
  EXPECT_EQ(le::u32(buffer, 0), 0x56781234u);
  EXPECT_EQ(le::s8(buffer, 4), -1);
  // Bytes 3 and 4 are 0x56 and 0xFF, so the signed 16-bit read gives 0xFF56, a negative number.
  EXPECT_EQ(le::s16(buffer, 3), static_cast<std::int16_t>(0xFF56));
  EXPECT_FALSE(le::u16(buffer, 4).has_value());
  EXPECT_FALSE(le::u32(buffer, 2).has_value());
  // An offset near SIZE_MAX must fail rather than wrap around to a small index.
  EXPECT_FALSE(le::u8(buffer, SIZE_MAX).has_value());

  EXPECT_TRUE(le::put16(buffer, 3, 0xBEEF));
  EXPECT_EQ(buffer[3], 0xEF);
  EXPECT_EQ(buffer[4], 0xBE);
  EXPECT_FALSE(le::put32(buffer, 2, 1));
  EXPECT_EQ(buffer[2], 0x78);  // untouched

  Bytes out;
  le::append16(out, 0x0C09);
  le::append32(out, 0x01020304);
  EXPECT_EQ(out, (Bytes{0x09, 0x0C, 0x04, 0x03, 0x02, 0x01}));
}

TEST(Bytes, BigEndianFieldsAreBoundsChecked) {
  const Bytes buffer{0x12, 0x34, 0x56, 0xFF};
  EXPECT_EQ(be::u16(buffer, 0), 0x1234);
  EXPECT_EQ(be::u16(buffer, 2), 0x56FF);
  EXPECT_EQ(be::u24(buffer, 0), 0x123456u);
  EXPECT_EQ(be::u24(buffer, 1), 0x3456FFu);
  EXPECT_FALSE(be::u16(buffer, 3).has_value());
  EXPECT_FALSE(be::u24(buffer, 2).has_value());
  EXPECT_FALSE(be::u24(buffer, SIZE_MAX - 1).has_value());
  EXPECT_FALSE(be::u16(ByteView{}, 0).has_value());
}

TEST(Bytes, EightBitText) {
  EXPECT_EQ(latin1ToUtf8("A\xE9"), "A\xC3\xA9");
  EXPECT_EQ(toAsciiField("Ab\xC3\xA9z"), "Ab_z");
}
