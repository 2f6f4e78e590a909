// The hoop check's frames, byte for byte, and its two replies with their length rules.
#include <gtest/gtest.h>

#include "common/protocol/Frames.h"
#include "common/protocol/remote/FrameCheckFrames.h"
#include "tests/common/protocol/remote/FrameBytes.h"

namespace {

using framebytes::hex;

TEST(FrameCheckFrames, RequestsAreTheFixedSeventeenBytes) {
  EXPECT_EQ(remote::buildMachineInfoRequest(), hex("00x6 55 3C 55 52 05 00 52 49 FF 0D 00"));
  EXPECT_EQ(remote::buildFramePositionRequest(), hex("00x6 55 3C 55 52 05 00 52 46 50 0D 00"));
}

TEST(FrameCheckFrames, MoveCarriesBothValuesSigned) {
  struct Case {
    std::int16_t x;
    std::int16_t y;
    const char* bytes;
  };
  const Case cases[] = {
      // Move X 150 and Y -40 negated by "Set".
      {-150, 40, "00x6 55 3C 55 4D 10 00 50 46 50 2F 6A FF 2F 28 00 00 00 2F 00 00 0D 00"},
      {0, 0, "00x6 55 3C 55 4D 10 00 50 46 50 2F 00 00 2F 00 00 00 00 2F 00 00 0D 00"},
      {32767, -32767, "00x6 55 3C 55 4D 10 00 50 46 50 2F FF 7F 2F 01 80 00 00 2F 00 00 0D 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Bytes frame = remote::buildFrameMove(c.x, c.y);
    EXPECT_EQ(frame.size(), remote::FrameMoveSize);
    EXPECT_EQ(frame, hex(c.bytes));
  }
}

TEST(FrameCheckFrames, PositionReplyNeedsItsTwentyOneBytes) {
  // P1 (-1450, 200), P2 (300, -5): s16 at 10-11, 13-14, 16-17, 19-20.
  const Bytes reply = hex("55 3E 55 4D 0F 00 50 46 50 2F 56 FA 2F C8 00 2F 2C 01 2F FB FF");
  ASSERT_EQ(reply.size(), 21u);
  const auto position = remote::parseFramePositionReply(FrameView(reply));
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->first, (remote::FramePoint{-1450, 200}));
  EXPECT_EQ(position->second, (remote::FramePoint{300, -5}));

  const Bytes shortReply(reply.begin(), reply.end() - 1);
  EXPECT_FALSE(remote::parseFramePositionReply(FrameView(shortReply)).has_value());
  Bytes other = reply;
  other[8] = 0xFF;  // M "PF" 0xFF is the frame-out reply
  EXPECT_FALSE(remote::parseFramePositionReply(FrameView(other)).has_value());
}

TEST(FrameCheckFrames, CapOptionsFromBytesNineteenThirtyTwoThirtyThree) {
  Bytes options(25, 0);
  options[10] = 1;
  options[23] = 7;
  Bytes frame = buildMachineFrame('M', "RCR", options);
  ASSERT_EQ(frame.size(), 34u);  // options at bytes 9 to 33
  auto caps = remote::parseFrameCheckCapOptions(FrameView(frame));
  ASSERT_TRUE(caps.has_value());
  EXPECT_EQ(*caps, (remote::FrameCheckCapOptions{true, true, false}));

  options[24] = 1;
  options[10] = 0;
  frame = buildMachineFrame('M', "RCR", options);
  caps = remote::parseFrameCheckCapOptions(FrameView(frame));
  ASSERT_TRUE(caps.has_value());
  EXPECT_EQ(*caps, (remote::FrameCheckCapOptions{false, true, true}));

  // Cut before byte 33: no options at all rather than a wide cap read as clear.
  frame.resize(33);
  EXPECT_FALSE(remote::parseFrameCheckCapOptions(FrameView(frame)).has_value());
}

// Both replies closed by the end mark 0x0D 0x00: read as the bare reply when whole before it,
// refused when the mark would stand in for their last field.
TEST(FrameCheckFrames, RepliesAreReadBeforeTheirEndMark) {
  const auto marked = [](Bytes frame) {
    frame.push_back(0x0D);
    frame.push_back(0x00);
    le::put16(frame, 4, static_cast<std::uint16_t>(frame.size() - 6));
    return frame;
  };
  const Bytes position = hex("55 3E 55 4D 0F 00 50 46 50 2F 56 FA 2F C8 00 2F 2C 01 2F FB FF");
  struct PositionCase {
    const char* name;
    Bytes frame;
    std::optional<remote::FramePositionReply> expected;
  };
  const remote::FramePositionReply whole{{-1450, 200}, {300, -5}};
  const PositionCase positions[] = {
      {"whole", marked(position), whole},
      {"P2.y one byte short", marked(Bytes(position.begin(), position.end() - 1)), std::nullopt},
      // The mark where P2.y belongs would read P2.y = 13.
      {"P2.y missing", marked(Bytes(position.begin(), position.end() - 2)), std::nullopt},
  };
  for (const PositionCase& c : positions)
    EXPECT_EQ(remote::parseFramePositionReply(FrameView(c.frame)), c.expected) << c.name;

  Bytes options(25, 0);
  options[10] = 1;  // cap frame, byte 19
  const Bytes caps = buildMachineFrame('M', "RCR", options);
  EXPECT_EQ(remote::parseFrameCheckCapOptions(FrameView(marked(caps))),
            (remote::FrameCheckCapOptions{true, false, false}));
  // Without byte 33 the mark's 0x0D would be read as a wide cap.
  EXPECT_FALSE(
      remote::parseFrameCheckCapOptions(FrameView(marked(Bytes(caps.begin(), caps.end() - 1)))).has_value());
}

}  // namespace
