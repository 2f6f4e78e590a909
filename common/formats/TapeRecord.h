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
#include <cstddef>
#include <cstdint>

enum class TapeControl : std::uint8_t { None, Jump, ColourChange, End };

struct TapeMove {
  int dx = 0;
  int dy = 0;
};

using TapeBytes = std::array<std::uint8_t, 3>;

// The record rules are defined here, inline, because the decoder runs them for every record
// of a design: a call per record costs more than the rule.
namespace tape_detail {

// Bits of one balanced-ternary digit: weight index 0..4 (1, 3, 9, 27, 81), each with a byte
// and a bit for +1 and for -1.
struct DigitBits {
  int byte;
  std::uint8_t plus;
  std::uint8_t minus;
};
inline constexpr std::array<DigitBits, 5> XDigits{{{0, 0x01, 0x02}, {1, 0x01, 0x02}, {0, 0x04, 0x08}, {1, 0x04, 0x08}, {2, 0x04, 0x08}}};
inline constexpr std::array<DigitBits, 5> YDigits{{{0, 0x80, 0x40}, {1, 0x80, 0x40}, {0, 0x20, 0x10}, {1, 0x20, 0x10}, {2, 0x20, 0x10}}};
inline constexpr std::array<int, 5> Weights{1, 3, 9, 27, 81};

// Per byte position, the sum of the digits its set bits stand for.
using DecodeTable = std::array<std::array<std::int8_t, 256>, 3>;
constexpr DecodeTable makeDecodeTable(const std::array<DigitBits, 5>& digits) {
  DecodeTable table{};
  for (int position = 0; position < 3; ++position)
    for (int value = 0; value < 256; ++value) {
      int sum = 0;
      for (int i = 0; i < 5; ++i) {
        const DigitBits& d = digits[static_cast<std::size_t>(i)];
        if (d.byte != position) continue;
        if (value & d.plus) sum += Weights[static_cast<std::size_t>(i)];
        if (value & d.minus) sum -= Weights[static_cast<std::size_t>(i)];
      }
      table[static_cast<std::size_t>(position)][static_cast<std::size_t>(value)] = static_cast<std::int8_t>(sum);
    }
  return table;
}
inline constexpr DecodeTable XDecode = makeDecodeTable(XDigits);
inline constexpr DecodeTable YDecode = makeDecodeTable(YDigits);

}  // namespace tape_detail

namespace ZorvoRecord {
// Only records whose byte 2 has bit 7 set carry a control kind: 0xF0.. end, 0xC0.. colour
// change, 0x80.. jump.
constexpr TapeControl Control(std::uint8_t b2) {
  if (!(b2 & 0x80)) return TapeControl::None;
  if ((b2 & 0xF0) == 0xF0) return TapeControl::End;
  if ((b2 & 0xC0) == 0xC0) return TapeControl::ColourChange;
  return TapeControl::Jump;
}
constexpr TapeMove Move(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
  using namespace tape_detail;
  return {XDecode[0][b0] + XDecode[1][b1] + XDecode[2][b2], YDecode[0][b0] + YDecode[1][b1] + YDecode[2][b2]};
}
// |dx|, |dy| <= 121. Bits 0 and 1 of byte 2 are always set.
TapeBytes Encode(TapeControl control, int dx, int dy);
}  // namespace ZorvoRecord

namespace BrdRecord {
// Only when bit 7 and bit 3 or bit 0 are set: bits 4 and 3 with bits 0-2 clear end; else bit 3
// without bit 4 colour change; else bit 0 jump; else none.
constexpr TapeControl Control(std::uint8_t f) {
  if (!(f & 0x80) || !(f & 0x09)) return TapeControl::None;
  if ((f & 0x18) == 0x18 && (f & 0x07) == 0) return TapeControl::End;
  if ((f & 0x08) && !(f & 0x10)) return TapeControl::ColourChange;
  if (f & 0x01) return TapeControl::Jump;
  return TapeControl::None;
}
// Magnitudes 0..121. A zero move is written with both sign bits set.
TapeBytes Encode(TapeControl control, int dx, int dy);
}  // namespace BrdRecord

namespace ZskRecord {
// A record asks for a control decision when bit 4, or bit 1, or bit 0 without bit 4 is set.
constexpr bool Flagged(std::uint8_t f) { return (f & 0x10) || (f & 0x02) || ((f & 0x01) && !(f & 0x10)); }
// For flagged records with bit 7 set, in this order: bit 4 with bits 0-3 clear end; bit 4
// clear, bit 1 set, bit 0 clear colour change; bit 4 clear and bits 0-3 >= 4 colour change;
// bit 4 set and bits 0-3 >= 2 colour change; bit 4 and bit 1 clear, bit 0 set jump; else none.
constexpr TapeControl Control(std::uint8_t f) {
  if (!Flagged(f) || !(f & 0x80)) return TapeControl::None;
  const int low = f & 0x0F;
  const bool bit4 = (f & 0x10) != 0;
  if (bit4 && low == 0) return TapeControl::End;
  if (!bit4 && (f & 0x02) && !(f & 0x01)) return TapeControl::ColourChange;
  if (!bit4 && low >= 4) return TapeControl::ColourChange;
  if (bit4 && low >= 2) return TapeControl::ColourChange;
  if (!bit4 && !(f & 0x02) && (f & 0x01)) return TapeControl::Jump;
  return TapeControl::None;
}
// Magnitudes 0..121; a zero move has no sign bits.
TapeBytes Encode(TapeControl control, int dx, int dy);
}  // namespace ZskRecord
