#include "tools/fuzz/AssemblerFuzz.h"

#include <chrono>
#include <vector>

#include "common/protocol/FrameAssembler.h"
#include "common/protocol/Frames.h"

namespace {

// A frame as delivered must carry a start (and, on the LAN, its letters), and exactly the
// bytes its length field announces (the LAN's progress report counts its length from its
// first byte).
bool consistent(ByteView frame, const FramePolicy& policy) {
  if (frame.size() < policy.minimumFrame || frame.size() > policy.maximumFrame) return false;
  const bool secondOk = frame[1] == 0x3E || (policy.commandStarts && frame[1] == 0x3C);
  if (frame[0] != 0x55 || frame[2] != 0x55 || !secondOk) return false;
  const std::size_t length = static_cast<std::size_t>(frame[4]) | (static_cast<std::size_t>(frame[5]) << 8);
  const bool progressReport = policy.progressReports && frame[1] == 0x3E && frame[3] == 'I' && frame[6] == '%' &&
                              frame[7] == 'G' && frame[8] == 0xFF;
  return frame.size() == (progressReport ? length : length + 6);
}

bool assembleAndCheck(const FramePolicy& policy, std::uint32_t seed, ByteView stream) {
  const FrameAssembler::TimePoint now{};

  // All at once.
  FrameAssembler whole(policy);
  std::vector<Bytes> expected;
  bool ok = true;
  whole.feed(stream, now, [&](ByteView frame) {
    ok = ok && consistent(frame, policy);
    expected.emplace_back(frame.begin(), frame.end());
  });

  // In reads of pseudo-random sizes: the same frames, in the same order.
  FrameAssembler pieces(policy);
  std::vector<Bytes> got;
  std::size_t at = 0;
  while (at < stream.size()) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t piece = 1 + (seed >> 16) % 600;
    const std::size_t count = piece < stream.size() - at ? piece : stream.size() - at;
    pieces.feed(stream.subspan(at, count), now, [&](ByteView frame) {
      ok = ok && consistent(frame, policy);
      got.emplace_back(frame.begin(), frame.end());
    });
    at += count;
  }
  ok = ok && got == expected && pieces.pendingSize() <= policy.maximumFrame;

  // The receive check drops what is left, once.
  if (pieces.inProgress()) {
    ok = ok && pieces.checkTimeout(now + policy.timeout) && !pieces.inProgress() &&
         !pieces.checkTimeout(now + 2 * policy.timeout);
  }
  return ok;
}

}  // namespace

bool assembleAndCheck(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return true;
  const std::uint32_t seed = data[0] | 1u;
  const ByteView stream(data + 1, size - 1);
  return assembleAndCheck(FramePolicy::lan(), seed, stream) && assembleAndCheck(FramePolicy::serial(), seed, stream) &&
         assembleAndCheck(FramePolicy::usb(), seed, stream);
}
