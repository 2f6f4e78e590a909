/*
 * Builds the hoop-check frames sent to a machine and parses two of its replies. The builders are
 * independent and keep no state. Both parsers take the reply through replyData and check its
 * letter, tag and minimum length before reading fixed offsets, so every dereferenced read has its
 * bytes.
 */
#include "common/protocol/remote/FrameCheckFrames.h"

#include "common/protocol/Frames.h"

namespace remote {

Bytes buildMachineInfoRequest() { return toBytes(makeCommandTemplate('R', 'R', 'I', frames::NoLetter)); }

Bytes buildFramePositionRequest() { return toBytes(makeCommandTemplate('R', 'R', 'F', 'P')); }

Bytes buildFrameMove(std::int16_t x, std::int16_t y) {
  Bytes frame(frames::LeadingZeroCount, 0x00);
  frame.insert(frame.end(), std::begin(frames::CommandStart), std::end(frames::CommandStart));
  frame.push_back('M');
  le::append16(frame, 16);
  for (char c : {'P', 'F', 'P', '/'}) frame.push_back(static_cast<std::uint8_t>(c));
  // The cast sends a negative move as two's complement, so x = -1 goes out as FF FF.
  le::append16(frame, static_cast<std::uint16_t>(x));
  frame.push_back('/');
  le::append16(frame, static_cast<std::uint16_t>(y));
  frame.insert(frame.end(), {0x00, 0x00, '/', 0x00, 0x00, 0x0D, 0x00});
  return frame;
}

std::optional<FramePositionReply> parseFramePositionReply(const FrameView& received) {
  const FrameView frame = replyData(received);
  if (!frame.is('M', "PFP") || frame.size() < FramePositionMinimumSize) return std::nullopt;
  FramePositionReply reply;
  // The size check guarantees byte 20, the last byte s16(19) reads, exists before these reads are
  // dereferenced.
  reply.first = {*frame.s16(10), *frame.s16(13)};
  reply.second = {*frame.s16(16), *frame.s16(19)};
  return reply;
}

std::optional<FrameCheckCapOptions> parseFrameCheckCapOptions(const FrameView& received) {
  const FrameView frame = replyData(received);
  if (!frame.is('M', "RCR") || frame.size() < CapOptionsMinimumSize) return std::nullopt;
  // Byte 33 is the last byte read, which is why at least 34 bytes are required.
  return FrameCheckCapOptions{*frame.u8(19) != 0, *frame.u8(32) != 0, *frame.u8(33) != 0};
}

}  // namespace remote
