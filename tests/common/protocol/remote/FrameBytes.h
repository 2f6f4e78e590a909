#pragma once
// Frames written out in the tests as the hex bytes they are.

#include <cstdio>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"

namespace framebytes {

// "55 3C 55 ..." to bytes; "00x6" stands for six zero bytes.
inline Bytes hex(std::string_view text) {
  Bytes out;
  std::string token;
  auto flush = [&] {
    if (token.empty()) return;
    if (token == "00x6") {
      out.insert(out.end(), 6, 0x00);
    } else {
      out.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
    }
    token.clear();
  };
  for (char c : text) {
    if (c == ' ') flush();
    else token.push_back(c);
  }
  flush();
  return out;
}

inline std::string dump(const Bytes& bytes) {
  std::string text;
  char cell[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02x ", b);
    text += cell;
  }
  return text;
}

// A machine frame from the first 'U': header, letters as given (no padding), values.
inline Bytes machineFrame(char type, std::string_view letters, const Bytes& values) {
  Bytes frame{0x55, 0x3E, 0x55, static_cast<std::uint8_t>(type)};
  le::append16(frame, static_cast<std::uint16_t>(letters.size() + values.size()));
  for (char c : letters) frame.push_back(static_cast<std::uint8_t>(c));
  frame.insert(frame.end(), values.begin(), values.end());
  return frame;
}

}  // namespace framebytes
