#pragma once
// Helpers for the design format tests: bytes from hex text, and stitch lists as short text
// ("C1 J (30,-40) (12,0) C2 E": colour change 1, jump marker, two moves, colour change 2, end),
// so expectations read like the record tables they come from.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/core/Bytes.h"
#include "common/formats/StitchList.h"

inline Bytes hexBytes(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string token;
  while (in >> token) out.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
  return out;
}

inline std::string hexText(ByteView bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

inline std::string recordText(StitchRecord r) {
  if (r.IsEnd()) return "E";
  if (r.IsJumpMarker()) return "J";
  if (r.IsColourChange()) return "C" + std::to_string(r.Colour());
  return "(" + std::to_string(r.Dx()) + "," + std::to_string(r.Dy()) + ")";
}

inline std::string listText(const StitchList& list) {
  std::string out;
  for (const StitchRecord& r : list.Records()) {
    if (!out.empty()) out += ' ';
    out += recordText(r);
  }
  return out;
}

// The reverse of listText, for building lists in tests.
inline StitchList listFrom(const std::string& text) {
  StitchList list;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    if (token == "E") list.Append(StitchRecord::End());
    else if (token == "J") list.Append(StitchRecord::JumpMarker());
    else if (token[0] == 'C') list.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(std::stoi(token.substr(1)))));
    else {
      const auto comma = token.find(',');
      list.Append(StitchRecord::Move(std::stoi(token.substr(1, comma - 1)), std::stoi(token.substr(comma + 1))));
    }
  }
  list.Rewind();
  return list;
}

inline std::string asString(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }
inline ByteView asView(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }
