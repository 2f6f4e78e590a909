#pragma once
// Frames as a machine sends them, for the machine window's tests: 'U' '>' 'U', type, payload
// length, three sub-letters (0xFF where there are fewer), then zeros to the given total size.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/core/Bytes.h"

inline Bytes machineFrame(char type, std::string_view letters, std::size_t totalSize) {
  Bytes frame(totalSize < 9 ? 9 : totalSize, 0);
  frame[0] = 0x55;
  frame[1] = 0x3E;
  frame[2] = 0x55;
  frame[3] = static_cast<std::uint8_t>(type);
  le::put16(frame, 4, static_cast<std::uint16_t>(frame.size() - 6));
  for (std::size_t i = 0; i < 3; ++i)
    frame[6 + i] = i < letters.size() ? static_cast<std::uint8_t>(letters[i]) : 0xFF;
  return frame;
}

inline void putText(Bytes& frame, std::size_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) frame.at(offset + i) = static_cast<std::uint8_t>(text[i]);
}

// Status frame M "PI" with a design.
struct StatusFields {
  int typeCode = 4;
  bool design = true;
  int number = 7;
  std::string_view name = "ROSE";
  std::uint32_t stitches = 5024;
  bool designTop = false;
  int repeatTotal = -1;  // -1: no 'R' mark
  int repeatCurrent = 0;
  std::uint32_t progress = 2024;
};

inline Bytes statusFrame(const StatusFields& f, std::size_t totalSize = 46) {
  Bytes frame = machineFrame('M', "PI", totalSize);
  frame[9] = f.design ? 1 : 0;
  le::put16(frame, 10, static_cast<std::uint16_t>(f.number));
  putText(frame, 12, f.name.substr(0, 8));
  le::put32(frame, 22, f.stitches);
  frame[27] = f.designTop ? 'Y' : 'N';
  frame[32] = static_cast<std::uint8_t>(f.typeCode);
  if (f.repeatTotal >= 0) {
    frame[35] = 'R';
    le::put16(frame, 36, static_cast<std::uint16_t>(f.repeatTotal));
    le::put16(frame, 38, static_cast<std::uint16_t>(f.repeatCurrent));
  }
  le::put32(frame, 41, f.progress);
  return frame;
}

inline Bytes progressFrame(int total, int current, std::uint32_t value) {
  Bytes frame = machineFrame('I', "%G", 20);
  le::put16(frame, 10, static_cast<std::uint16_t>(total));
  le::put16(frame, 12, static_cast<std::uint16_t>(current));
  le::put32(frame, 15, value);
  return frame;
}

inline Bytes stateFrame(std::string_view letters, std::size_t totalSize = 15) {
  return machineFrame('M', letters, totalSize);
}

// One 16-byte entry of a pattern list page (M "PPM") at the given offset.
inline void putPageEntry(Bytes& frame, std::size_t offset, std::uint16_t number, std::string_view name,
                         std::uint32_t stitches) {
  le::put16(frame, offset, number);
  putText(frame, offset + 2, name.substr(0, 8));
  frame.at(offset + 10) = static_cast<std::uint8_t>(stitches & 0xFF);
  frame.at(offset + 11) = static_cast<std::uint8_t>((stitches >> 8) & 0xFF);
  frame.at(offset + 12) = static_cast<std::uint8_t>((stitches >> 16) & 0xFF);
}
