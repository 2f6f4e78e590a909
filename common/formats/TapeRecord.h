#pragma once
// The three-byte records of tape files, one namespace per form. A record is a move of at most
// 121 tenths of a millimetre on each axis plus, sometimes, a control kind.
//
//  Zorvo (also the body of a .dst): balanced-ternary digits, control in byte 2.
//    byte 0: x+1 x-1 x+9 x-9 y-9 y+9 y-1 y+1   (bit 0 first)
//    byte 1: x+3 x-3 x+27 x-27 y-27 y+27 y-3 y+3
//    byte 2: set set x+81 x-81 y-81 y+81 control control
//  Brd: F Y X, magnitudes in Y and X, F = 0x80 | dy<0 0x40 | dx<0 0x20 | control bits 0, 3, 4.
//  Zsk: Y X F, magnitudes in Y and X, F = 0x80 | dx<0 0x40 | dy<0 0x20 | control bits 0, 1, 4.

#include <array>
#include <cstdint>

enum class TapeControl : std::uint8_t { None, Jump, ColourChange, End };

struct TapeMove {
  int dx = 0;
  int dy = 0;
};

using TapeBytes = std::array<std::uint8_t, 3>;

namespace ZorvoRecord {
// Only records whose byte 2 has bit 7 set carry a control kind: 0xF0.. end, 0xC0.. colour
// change, 0x80.. jump.
TapeControl Control(std::uint8_t b2);
TapeMove Move(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
// |dx|, |dy| <= 121. Bits 0 and 1 of byte 2 are always set.
TapeBytes Encode(TapeControl control, int dx, int dy);
}  // namespace ZorvoRecord

namespace BrdRecord {
// Only when bit 7 and bit 3 or bit 0 are set: bits 4 and 3 with bits 0-2 clear end; else bit 3
// without bit 4 colour change; else bit 0 jump; else none.
TapeControl Control(std::uint8_t f);
// Magnitudes 0..121. A zero move is written with both sign bits set.
TapeBytes Encode(TapeControl control, int dx, int dy);
}  // namespace BrdRecord

namespace ZskRecord {
// A record asks for a control decision when bit 4, or bit 1, or bit 0 without bit 4 is set.
bool Flagged(std::uint8_t f);
// For flagged records with bit 7 set, in this order: bit 4 with bits 0-3 clear end; bit 4
// clear, bit 1 set, bit 0 clear colour change; bit 4 clear and bits 0-3 >= 4 colour change;
// bit 4 set and bits 0-3 >= 2 colour change; bit 4 and bit 1 clear, bit 0 set jump; else none.
TapeControl Control(std::uint8_t f);
// Magnitudes 0..121; a zero move has no sign bits.
TapeBytes Encode(TapeControl control, int dx, int dy);
}  // namespace ZskRecord
