/*
 * Checks that FrameAssembler turns reads of any size into whole machine frames, each delivered
 * once. Bytes before a start are skipped, frames over 4096 bytes or without their three letters
 * are dropped, the progress report ends where its length field says, and an unfinished frame is
 * dropped 5 s after its first bytes. Test frames come from buildMachineFrame, where nine header
 * bytes plus the values give the size, and splitAt or bytewise cut them into reads. assemble feeds
 * one fresh assembler at a single time point, so no timeout fires there; the timeout tests pass
 * their own times to feed and checkTimeout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/protocol/FrameAssembler.h"
#include "common/protocol/Frames.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = FrameAssembler::TimePoint;

// A machine frame of exactly totalSize bytes (at least 9); its values never hold a start.
Bytes frameOfSize(char type, std::string_view letters, std::size_t totalSize, std::uint8_t fill = 0x11) {
  // Nine header bytes plus totalSize - 9 values make the frame; the default fill 0x11 never forms
  // a start sequence.
  return buildMachineFrame(type, letters, Bytes(totalSize - 9, fill));
}

// The progress report I "%G" 0xFF: its length field counts from the frame's first byte.
Bytes progressReport(std::size_t totalSize) {
  Bytes frame = frameOfSize('I', "%G", totalSize, 0x22);
  // A machine frame's length field is normally its size minus 6; here it is set to the whole size,
  // so 19 gives bytes 0x13 0x00 instead of 0x0D 0x00.
  frame[4] = static_cast<std::uint8_t>(totalSize & 0xFF);
  frame[5] = static_cast<std::uint8_t>(totalSize >> 8);
  return frame;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<Bytes> splitAt(const Bytes& bytes, std::initializer_list<std::size_t> cuts) {
  std::vector<Bytes> reads;
  std::size_t begin = 0;
  for (std::size_t cut : cuts) {
    // Cuts are absolute offsets in ascending order; each read runs from the previous cut to this
    // one, and the last read takes the rest.
    reads.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(begin), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    begin = cut;
  }
  reads.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(begin), bytes.end());
  return reads;
}

std::vector<Bytes> bytewise(const Bytes& bytes) {
  std::vector<Bytes> reads;
  for (std::uint8_t b : bytes) reads.push_back(Bytes{b});
  return reads;
}

std::vector<Bytes> assemble(const std::vector<Bytes>& reads) {
  FrameAssembler assembler;
  std::vector<Bytes> frames;
  // All reads share one time point, so no frame can time out in these cases.
  const TimePoint now{};
  for (const Bytes& read : reads) {
    auto got = assembler.feed(read, now);
    frames.insert(frames.end(), got.begin(), got.end());
  }
  return frames;
}

// A 48-byte status frame, a state frame with no values (9 bytes) and a one-value acknowledgement
// (10 bytes).
const Bytes StatusFrame = frameOfSize('M', "PI", 48);
const Bytes StateFrame = buildMachineFrame('M', "DSM", {});
const Bytes Ack = buildMachineFrame('M', "PPR", Bytes{'Y'});

}  // namespace

TEST(FrameAssembler, DeliversEveryFrameWholeOnce) {
  // This junk holds 0x55 and 0x3E but no 55 3E 55 start of its own. Its last two bytes and the
  // next frame's first byte do spell one, a false start the assembler must get past.
  const Bytes junk = {0x00, 0x55, 0x13, 0x55, 0x3E, 0x00, 0x55, 0x55, 0x3E};
  const Bytes exactlyMaximum = frameOfSize('M', "PPN", 4096);
  // One byte over the limit, and filled with zeros so nothing inside it looks like a start.
  const Bytes oversize = frameOfSize('M', "PPN", 4097, 0x00);
  const Bytes shortProgress = progressReport(19);
  // The length field of 2 covers only two letters, so the third letter byte is missing.
  const Bytes tooShort = {0x55, 0x3E, 0x55, 'M', 0x02, 0x00, 'D', 'S'};
  const Bytes echoed = toBytes(CommandTemplate::StateRequest);
  // The command template opens with six zero bytes; the frame the assembler finds begins after
  // them.
  const Bytes echoedFrame(echoed.begin() + 6, echoed.end());

  struct Case {
    const char* name;
    std::vector<Bytes> reads;
    std::vector<Bytes> frames;
  };
  const Case cases[] = {
      {"one frame in one read", {StatusFrame}, {StatusFrame}},
      {"one frame over several reads", splitAt(StatusFrame, {1, 2, 5, 6, 9, 30}), {StatusFrame}},
      {"one byte per read", bytewise(StatusFrame), {StatusFrame}},
      {"two frames in one read", {join({StatusFrame, StateFrame})}, {StatusFrame, StateFrame}},
      {"a frame and the start of the next", splitAt(join({Ack, StatusFrame, StateFrame}), {Ack.size() + 20}),
       {Ack, StatusFrame, StateFrame}},
      {"junk before a frame", {join({junk, StateFrame})}, {StateFrame}},
      {"junk split across reads", splitAt(join({junk, StateFrame}), {2, 5, 8, 9}), {StateFrame}},
      {"exactly 4096 bytes", splitAt(exactlyMaximum, {1000, 4095}), {exactlyMaximum}},
      {"4097 bytes dropped, next frame delivered", splitAt(join({oversize, StateFrame}), {7, 3000}), {StateFrame}},
      {"progress report completes at its length", {join({shortProgress, StateFrame})}, {shortProgress, StateFrame}},
      {"progress report in pieces", splitAt(join({shortProgress, StateFrame}), {4, 8, 18, 19}),
       {shortProgress, StateFrame}},
      {"six surplus bytes after a progress report",
       {join({shortProgress, Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, StateFrame})}, {shortProgress, StateFrame}},
      {"a frame without letters dropped", {join({tooShort, Ack})}, {Ack}},
      {"an echoed PC frame is a frame", {join({echoed, StateFrame})}, {echoedFrame, StateFrame}},
      {"empty reads change nothing", {Bytes{}, StateFrame, Bytes{}}, {StateFrame}},
  };
  for (const Case& c : cases) EXPECT_EQ(assemble(c.reads), c.frames) << c.name;
}

TEST(FrameAssembler, FramesAreConsistentWithTheirLength) {
  // The length field here is 0xFFFF. The 55 3E 55 at byte 6 starts a second header: its type is
  // StatusFrame's first byte and its length bytes 3E 55 give 0x553E. Both headers are dropped
  // before StatusFrame itself is found.
  const Bytes oversizeHeader = {0x55, 0x3E, 0x55, 'M', 0xFF, 0xFF, 0x55, 0x3E, 0x55};
  FrameAssembler assembler;
  const auto frames = assembler.feed(join({oversizeHeader, StatusFrame}), TimePoint{});
  // The announced 64 KiB is not waited for: the search goes on inside the dropped header.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], StatusFrame);
  EXPECT_EQ(assembler.framesDropped(), 2u);
  const auto more = assembler.feed(StateFrame, TimePoint{});
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0], StateFrame);
}

TEST(FrameAssembler, UnfinishedFrameDroppedAfterFiveSeconds) {
  FrameAssembler assembler;
  TimePoint now{};
  // Twenty of the 48 bytes arrive, so the frame stays unfinished.
  EXPECT_TRUE(assembler.feed(Bytes(StatusFrame.begin(), StatusFrame.begin() + 20), now).empty());
  EXPECT_TRUE(assembler.inProgress());
  EXPECT_FALSE(assembler.checkTimeout(now + 4999ms));
  EXPECT_TRUE(assembler.checkTimeout(now + 5000ms));
  // checkTimeout reports a drop only once; after that the assembler holds no frame.
  EXPECT_FALSE(assembler.checkTimeout(now + 9000ms)) << "reported once";
  EXPECT_FALSE(assembler.inProgress());
  // The rest of the dropped frame is junk now; the next frame is whole.
  now += 6s;
  // The last 28 bytes of the dropped frame come first and are skipped like junk.
  const auto frames = assembler.feed(join({Bytes(StatusFrame.begin() + 20, StatusFrame.end()), StateFrame}), now);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], StateFrame);
}

TEST(FrameAssembler, FiveSecondsCountFromTheUnfinishedFramesFirstBytes) {
  FrameAssembler assembler;
  const TimePoint start{};
  assembler.feed(Bytes(StatusFrame.begin(), StatusFrame.begin() + 10), start);
  // The frame completes after 4 s, and the same read starts the next one.
  const Bytes rest = join({Bytes(StatusFrame.begin() + 10, StatusFrame.end()), Bytes(Ack.begin(), Ack.begin() + 4)});
  // The status frame completes at 4 s, and the Ack's first four bytes start a new frame, so the
  // deadline becomes 4 s + 5 s = 9 s.
  EXPECT_EQ(assembler.feed(rest, start + 4s).size(), 1u);
  EXPECT_FALSE(assembler.checkTimeout(start + 8s));
  EXPECT_TRUE(assembler.checkTimeout(start + 9s));
  EXPECT_EQ(assembler.framesDelivered(), 1u);
}

TEST(FrameAssembler, FiveSecondsCountFromTheFirstBytesEvenWhileMoreArrive) {
  // A frame that keeps trickling in without completing is still dropped 5 s after its first
  // bytes on the LAN (the serial program counts from the last byte instead).
  FrameAssembler assembler;
  const TimePoint start{};
  assembler.feed(Bytes(StatusFrame.begin(), StatusFrame.begin() + 10), start);
  assembler.feed(Bytes(StatusFrame.begin() + 10, StatusFrame.begin() + 20), start + 2s);
  assembler.feed(Bytes(StatusFrame.begin() + 20, StatusFrame.begin() + 30), start + 4s);
  // The reads at 2 s and 4 s do not move the deadline away from the first bytes at 0 s.
  EXPECT_EQ(assembler.deadline(), start + 5s);
  EXPECT_FALSE(assembler.checkTimeout(start + 4999ms));
  EXPECT_TRUE(assembler.checkTimeout(start + 5s));
  EXPECT_FALSE(assembler.inProgress());
}
