#pragma once
// Helpers for the design format tests: bytes from hex text, and stitch lists as short text
// ("C1 J (30,-40) (12,0) C2 E": colour change 1, jump marker, two moves, colour change 2, end),
// so expectations read like the record tables they come from.

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "common/core/Bytes.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "tests/support/TempFolder.h"

inline Bytes hexBytes(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string token;
  while (in >> token) out.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
  return out;
}

// The 512-byte header of a DST-family file as machines and digitisers write it: labelled text
// fields ending in CR, the end-of-text byte 0x1A, then vendor bytes. The readers skip it
// unread, so its bytes must never show up as stitches: it holds bytes with bits 0 and 1 set
// (where the DST reader starts a record), bytes of 0x80 and above (where the Brd and Zsk
// readers start one) and a name in Latin-1.
inline Bytes tajimaHeader() {
  const std::string text =
      "LA:R\xD6SE 2         \r"  // the name, 16 characters
      "ST:   5024\rCO:  3\r+X:  100\r-X:  100\r+Y:  120\r-Y:  120\r"
      "AX:+    0\rAY:+    0\rMX:+    0\rMY:+    0\rPD:******\r\x1A";
  Bytes header(text.begin(), text.end());
  // Vendor bytes: records of every reader's form, the end records among them.
  for (const char* hex : {"83", "C3", "F3", "E1", "E8", "F8", "80", "81", "82", "90", "A5", "FF"})
    header.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
  for (std::size_t i = 0; header.size() < 512; ++i) header.push_back(static_cast<std::uint8_t>(0x80 + i % 0x80));
  return header;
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

inline void put(const std::filesystem::path& path, const Bytes& bytes) { writeBytes(path, asString(bytes)); }

// A sidecar of `size` zero bytes whose block k (1-based) has needle needles[k-1].
inline Bytes sidecarWithNeedles(std::initializer_list<int> needles, std::size_t size = SidecarOffset::Size) {
  Bytes bytes(size, 0);
  std::size_t at = SidecarOffset::Entries;
  for (int n : needles) {
    if (at < bytes.size()) bytes[at] = static_cast<std::uint8_t>(n);
    at += 2;
  }
  return bytes;
}
