#pragma once
// Frames written the way the frame tables write them: "55 3C 55 ...", with "00x6" for the six
// zero bytes that go before every frame the PC sends.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"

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
