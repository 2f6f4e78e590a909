#pragma once
// Frames as the machine sends them, written byte by byte, and message boxes that are recorded
// instead of shown.

#include <cstdint>
#include <string_view>

#include "common/core/Bytes.h"
#include "tests/support/RecordingBoxes.h"

namespace serialtest {

// 'U' '>' 'U', the type, the payload length (low byte first), then the payload: three letters
// (0xFF for a missing one) and the values.
inline Bytes machineFrame(char type, std::string_view letters, const Bytes& values = {}) {
  Bytes payload;
  for (std::size_t i = 0; i < 3; ++i)
    payload.push_back(i < letters.size() ? static_cast<std::uint8_t>(letters[i]) : std::uint8_t{0xFF});
  payload.insert(payload.end(), values.begin(), values.end());
  Bytes frame{'U', '>', 'U', static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(payload.size() & 0xFF),
              static_cast<std::uint8_t>(payload.size() >> 8)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

// A frame with `size` bytes in all, every byte from 9 on zero.
inline Bytes machineFrameOfSize(char type, std::string_view letters, std::size_t size) {
  return machineFrame(type, letters, Bytes(size - 9, 0));
}

// Installed for a test's lifetime: every box is recorded and closed at once.
using formtest::RecordedBox;
using formtest::RecordingBoxes;

}  // namespace serialtest
