/*
 * Checks FrameView's bounded field reads over frames built by buildMachineFrame: the header, the
 * padded letters, little-endian integers from byte 9 on, and text. Each read returns no value once
 * it would pass the frame's end.
 */
#include <gtest/gtest.h>

#include "common/protocol/FrameView.h"
#include "common/protocol/Frames.h"

TEST(FrameView, FieldsInsideTheFrame) {
  const Bytes values = {0x01, 0x34, 0x12, 'A', 0xE9, 'B', 0x00, 'C', 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF};
  const Bytes frame = buildMachineFrame('M', "PI", values);
  const FrameView view(frame);
  EXPECT_TRUE(view.isFromMachine());
  EXPECT_EQ(view.type(), 'M');
  EXPECT_EQ(view.letter(0), 'P');
  EXPECT_EQ(view.letter(1), 'I');
  EXPECT_EQ(view.letter(2), 0xFF);
  EXPECT_TRUE(view.hasLetters("PI"));
  EXPECT_TRUE(view.hasLetters("PI\xFF"));
  EXPECT_FALSE(view.hasLetters("PIR"));
  EXPECT_TRUE(view.is('M', "PI"));
  EXPECT_FALSE(view.is('I', "PI"));
  // The length field counts from byte 6, so it equals the size minus 6.
  EXPECT_EQ(view.lengthField(), frame.size() - 6);
  EXPECT_EQ(view.u8(9), 0x01);
  EXPECT_EQ(view.u16(10), 0x1234);
  // Byte 0xE9 comes back as UTF-8 C3 A9, so text is converted rather than copied byte for byte.
  EXPECT_EQ(view.text(12, 3), std::string("A\xC3\xA9"
                                          "B"));
  // The zero at byte 15 ends the text before the 8-byte limit is reached.
  EXPECT_EQ(view.zeroTerminatedText(12, 8), std::string("A\xC3\xA9"
                                                        "B"));
  EXPECT_EQ(view.u32(17), 0x12345678u);
  EXPECT_EQ(view.u24(17), 0x345678u);
  EXPECT_EQ(view.s16(21), -2);
}

TEST(FrameView, NothingPastTheEnd) {
  const Bytes frame = buildMachineFrame('M', "PI", Bytes{0x01, 0x02});
  const FrameView view(frame);
  ASSERT_EQ(view.size(), 11u);
  EXPECT_EQ(view.u8(10), 0x02);
  EXPECT_FALSE(view.u8(11));
  EXPECT_FALSE(view.u16(10));
  EXPECT_FALSE(view.u32(8));
  EXPECT_FALSE(view.u24(9));
  EXPECT_FALSE(view.s16(static_cast<std::size_t>(-1)));
  EXPECT_FALSE(view.text(9, 3));
  EXPECT_TRUE(view.text(9, 2));
  EXPECT_FALSE(view.slice(5, 7));
  EXPECT_EQ(view.zeroTerminatedText(10, 8), std::string("\x02"));
  EXPECT_EQ(view.zeroTerminatedText(11, 8), std::string());
  EXPECT_FALSE(view.zeroTerminatedText(12, 8));

  const Bytes stub = {0x55, 0x3E};
  const FrameView shortView(stub);
  EXPECT_FALSE(shortView.isFromMachine());
  EXPECT_EQ(shortView.type(), '\0');
  EXPECT_EQ(shortView.letter(0), 0);
  EXPECT_FALSE(shortView.hasLetters("P"));
  EXPECT_TRUE(shortView.hasLetters(""));
  EXPECT_FALSE(FrameView().u8(0));
}
