#pragma once
// The frames of the hoop check: the machine information request, the frame position request
// and its reply, the frame move, and the cap options the machine reports while the hoop check
// is open. Offsets of received frames count from their first 'U'; the builders return the
// whole sent buffer (six zero bytes first).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"

namespace remote {

// R "RI" 0xFF: the machine answers with its status M "PI" 0xFF (type code at byte 32).
Bytes buildMachineInfoRequest();
// R "RFP": the machine answers with M "PF" 'P' (the frame position).
Bytes buildFramePositionRequest();

// M "PFP" '/' X '/' Y 00 00 '/' 00 00, 28 bytes: moves the frame by X and Y units of 0.1 mm
// (Y positive upwards).
inline constexpr std::size_t FrameMoveSize = 28;
Bytes buildFrameMove(std::int16_t x, std::int16_t y);

// M "PF" 'P': two points of the frame, each signed 16-bit (0.1 mm), P1 at bytes 10-11 and
// 13-14, P2 at 16-17 and 19-20. A shorter frame carries no position.
struct FramePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const FramePoint&) const = default;
};
struct FramePositionReply {
  FramePoint first;
  FramePoint second;
  bool operator==(const FramePositionReply&) const = default;
};
inline constexpr std::size_t FramePositionMinimumSize = 21;
std::optional<FramePositionReply> parseFramePositionReply(const FrameView& frame);

// M "RCR": the cap options, each set when its byte is not 0 (cap frame at byte 19, convert
// cap at 32, wide cap at 33). A frame that ends before byte 33 carries none.
struct FrameCheckCapOptions {
  bool capFrame = false;
  bool convertCap = false;
  bool wideCap = false;
  bool operator==(const FrameCheckCapOptions&) const = default;
};
inline constexpr std::size_t CapOptionsMinimumSize = 34;
std::optional<FrameCheckCapOptions> parseFrameCheckCapOptions(const FrameView& frame);

}  // namespace remote
