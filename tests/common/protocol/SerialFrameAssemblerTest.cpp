// The frame assembler with the serial program's policy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "common/protocol/FrameAssembler.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = FrameAssembler::TimePoint;

// Frames as the machine sends them: 'U' '>' 'U', type, length (LE16), payload.
const Bytes StateReady = {0x55, 0x3E, 0x55, 'M', 0x03, 0x00, 'D', 'S', 'N'};
const Bytes StateBusy = {0x55, 0x3E, 0x55, 'M', 0x03, 0x00, 'D', 'S', 'M'};
const Bytes ErrorFrame = {0x55, 0x3E, 0x55, 'E', 0x05, 0x00, 'E', 'R', 'R', 0x00, 0x14};
const Bytes EmptyFrame = {0x55, 0x3E, 0x55, 'M', 0x00, 0x00};
// A progress report I "%G" 0xFF with a length of 12: the serial program counts it as any
// other frame (6 + 12 bytes), unlike the LAN program.
const Bytes ProgressLike = {0x55, 0x3E, 0x55, 'I', 0x0C, 0x00, '%', 'G', 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9};

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<Bytes> feedAll(FrameAssembler& assembler, const std::vector<Bytes>& reads, TimePoint now = {}) {
  std::vector<Bytes> frames;
  for (const Bytes& read : reads) {
    auto got = assembler.feed(read, now);
    frames.insert(frames.end(), got.begin(), got.end());
  }
  return frames;
}

struct Case {
  const char* name;
  Bytes stream;
  std::vector<Bytes> expected;
};

TEST(SerialFrameAssembler, Table) {
  const Bytes big(8192 - 6, 0x11);
  Bytes largest = {0x55, 0x3E, 0x55, 'P', 0xFA, 0x1F};  // 8186 = 0x1FFA
  largest.insert(largest.end(), big.begin(), big.end());
  Bytes tooLarge = {0x55, 0x3E, 0x55, 'P', 0xFB, 0x1F};  // 8187: one byte over 8192 in all
  tooLarge.insert(tooLarge.end(), big.begin(), big.end());
  tooLarge.push_back(0x11);

  const std::vector<Case> cases = {
      {"the second U of UU>U begins the frame", join({{0x55}, StateReady}), {StateReady}},
      {"U>X restarts the search", join({{0x55, 0x3E, 'X'}, StateBusy}), {StateBusy}},
      {"length 0 is complete at its header", join({EmptyFrame, StateReady}), {EmptyFrame, StateReady}},
      {"two frames in one read", join({StateReady, ErrorFrame}), {StateReady, ErrorFrame}},
      {"leading zeros and junk are skipped", join({{0, 0, 0, 0, 0, 0, 0x41, 0x55, 0x3E}, StateBusy}), {StateBusy}},
      {"length 65535 is dropped and the next frame found",
       join({{0x55, 0x3E, 0x55, 'M', 0xFF, 0xFF, 1, 2, 3}, StateReady}),
       {StateReady}},
      {"PC frames are not the machine's", join({{0x55, 0x3C, 0x55, 'R', 0x03, 0x00, 'R', 'J', 0xFF}, StateBusy}), {StateBusy}},
      {"no progress-report rule", ProgressLike, {ProgressLike}},
      {"8192 bytes in all is a frame", join({largest, StateReady}), {largest, StateReady}},
      {"8193 bytes in all is not", join({tooLarge, StateReady}), {StateReady}},
  };
  for (const Case& c : cases) {
    FrameAssembler whole(FramePolicy::serial());
    EXPECT_EQ(feedAll(whole, {c.stream}), c.expected) << c.name;
    // Byte by byte: the same frames.
    std::vector<Bytes> single;
    for (std::uint8_t b : c.stream) single.push_back(Bytes{b});
    FrameAssembler bytewise(FramePolicy::serial());
    EXPECT_EQ(feedAll(bytewise, single), c.expected) << c.name << " (byte by byte)";
  }
}

// The USB pipes: the serial line's rules, with frames of at most 4096 bytes in all.
TEST(SerialFrameAssembler, UsbFramesEndAt4096Bytes) {
  Bytes largest = {0x55, 0x3E, 0x55, 'P', 0xFA, 0x0F};  // 4090 = 0x0FFA: 4096 in all
  largest.insert(largest.end(), 4090, 0x22);
  Bytes tooLarge = {0x55, 0x3E, 0x55, 'P', 0xFB, 0x0F};  // 4091: one byte over
  tooLarge.insert(tooLarge.end(), 4091, 0x22);
  const std::vector<Case> cases = {
      {"4096 bytes in all is a frame", join({largest, StateReady}), {largest, StateReady}},
      {"4097 bytes in all is not", join({tooLarge, StateReady}), {StateReady}},
      {"machine starts only", join({{0x55, 0x3C, 0x55, 'R', 0x03, 0x00, 'R', 'J', 0xFF}, StateBusy}), {StateBusy}},
      {"no progress-report rule", ProgressLike, {ProgressLike}},
      {"length 0 is complete at its header", join({EmptyFrame, ErrorFrame}), {EmptyFrame, ErrorFrame}},
  };
  for (const Case& c : cases) {
    FrameAssembler whole(FramePolicy::usb());
    EXPECT_EQ(feedAll(whole, {c.stream}), c.expected) << c.name;
    // In reads of 1024 bytes, as the link takes them.
    std::vector<Bytes> reads;
    for (std::size_t at = 0; at < c.stream.size(); at += 1024)
      reads.emplace_back(c.stream.begin() + static_cast<std::ptrdiff_t>(at),
                         c.stream.begin() + static_cast<std::ptrdiff_t>(std::min(at + 1024, c.stream.size())));
    FrameAssembler pieces(FramePolicy::usb());
    EXPECT_EQ(feedAll(pieces, reads), c.expected) << c.name << " (1024-byte reads)";
  }
  FrameAssembler usb(FramePolicy::usb());
  EXPECT_TRUE(usb.feed(Bytes(largest.begin(), largest.end() - 1), {}).empty());
  EXPECT_TRUE(usb.checkTimeout(TimePoint{} + 3s)) << "a frame's rest is awaited 3 s";
}

TEST(SerialFrameAssembler, AnySplitOfARecordedStreamGivesTheSameFrames) {
  // A state reply, an 'E' frame, an empty frame and a page of the pattern list with its
  // entries, as read from a machine, with line noise between them.
  const Bytes page = {0x55, 0x3E, 0x55, 'M', 0x27, 0x00, 'P', 'P', 'M', 0xFF, 0x00, 0x00, 0x00,
                      0x01, 0x00, 'A',  'B',  'C',  ' ',  ' ',  ' ',  ' ',  ' ',  0x10, 0x27, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const Bytes stream = join({{0x00, 0x00}, StateReady, {0x55, 0x55}, ErrorFrame, EmptyFrame, {0x13}, page, StateBusy});
  const std::vector<Bytes> expected = {StateReady, ErrorFrame, EmptyFrame, page, StateBusy};
  for (std::size_t a = 0; a <= stream.size(); ++a) {
    for (std::size_t b = a; b <= stream.size(); b += 3) {
      FrameAssembler assembler(FramePolicy::serial());
      const std::vector<Bytes> reads = {Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(a)),
                                        Bytes(stream.begin() + static_cast<std::ptrdiff_t>(a),
                                              stream.begin() + static_cast<std::ptrdiff_t>(b)),
                                        Bytes(stream.begin() + static_cast<std::ptrdiff_t>(b), stream.end())};
      ASSERT_EQ(feedAll(assembler, reads), expected) << "cut at " << a << " and " << b;
    }
  }
}

TEST(SerialFrameAssembler, ThreeSecondsCountFromTheLastByte) {
  FrameAssembler assembler(FramePolicy::serial());
  const TimePoint start{};
  assembler.feed(Bytes(ErrorFrame.begin(), ErrorFrame.begin() + 4), start);
  // A byte at 2 s keeps the frame alive: the time runs from there.
  assembler.feed(Bytes(ErrorFrame.begin() + 4, ErrorFrame.begin() + 5), start + 2s);
  EXPECT_FALSE(assembler.checkTimeout(start + 4999ms));
  EXPECT_EQ(assembler.deadline(), start + 5s);
  EXPECT_TRUE(assembler.checkTimeout(start + 5s));
  EXPECT_FALSE(assembler.inProgress());
  // After 3 s of silence the rest of the dropped frame is junk; a good frame follows.
  const auto frames = assembler.feed(join({Bytes(ErrorFrame.begin() + 5, ErrorFrame.end()), StateReady}), start + 9s);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], StateReady);
}

TEST(SerialFrameAssembler, ResetDropsAPartialFrame) {
  FrameAssembler assembler(FramePolicy::serial());
  assembler.feed(Bytes(StateReady.begin(), StateReady.begin() + 7), {});
  assembler.reset();
  EXPECT_FALSE(assembler.inProgress());
  EXPECT_TRUE(assembler.feed(Bytes(StateReady.begin() + 7, StateReady.end()), {}).empty());
  EXPECT_EQ(assembler.feed(StateBusy, {}), std::vector<Bytes>{StateBusy});
}

}  // namespace
