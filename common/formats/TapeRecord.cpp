#include "common/formats/TapeRecord.h"

#include <cstdlib>

namespace {

// Bits of one balanced-ternary digit: weight index 0..4 (1, 3, 9, 27, 81), each with a byte
// and a bit for +1 and for -1.
struct DigitBits {
  int byte;
  std::uint8_t plus;
  std::uint8_t minus;
};
constexpr std::array<DigitBits, 5> XDigits{{{0, 0x01, 0x02}, {1, 0x01, 0x02}, {0, 0x04, 0x08}, {1, 0x04, 0x08}, {2, 0x04, 0x08}}};
constexpr std::array<DigitBits, 5> YDigits{{{0, 0x80, 0x40}, {1, 0x80, 0x40}, {0, 0x20, 0x10}, {1, 0x20, 0x10}, {2, 0x20, 0x10}}};
constexpr std::array<int, 5> Weights{1, 3, 9, 27, 81};

// The three bytes of the digits of v (-121..121) on one axis.
constexpr TapeBytes ternaryBits(int v, const std::array<DigitBits, 5>& digits) {
  TapeBytes bytes{0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    int r = v % 3;  // -2..2
    v /= 3;
    if (r == 2) {
      r = -1;
      ++v;
    } else if (r == -2) {
      r = 1;
      --v;
    }
    if (r == 1) bytes[static_cast<std::size_t>(digits[static_cast<std::size_t>(i)].byte)] |= digits[static_cast<std::size_t>(i)].plus;
    if (r == -1) bytes[static_cast<std::size_t>(digits[static_cast<std::size_t>(i)].byte)] |= digits[static_cast<std::size_t>(i)].minus;
  }
  return bytes;
}

using EncodeTable = std::array<TapeBytes, 243>;
constexpr EncodeTable makeEncodeTable(const std::array<DigitBits, 5>& digits) {
  EncodeTable table{};
  for (int v = -121; v <= 121; ++v) table[static_cast<std::size_t>(v + 121)] = ternaryBits(v, digits);
  return table;
}
constexpr EncodeTable XEncode = makeEncodeTable(XDigits);
constexpr EncodeTable YEncode = makeEncodeTable(YDigits);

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
constexpr DecodeTable XDecode = makeDecodeTable(XDigits);
constexpr DecodeTable YDecode = makeDecodeTable(YDigits);

static_assert(XEncode[121 + 121] == TapeBytes{0x05, 0x05, 0x04});
static_assert(YEncode[121 - 121] == TapeBytes{0x50, 0x50, 0x10});

}  // namespace

namespace ZorvoRecord {

TapeControl Control(std::uint8_t b2) {
  if (!(b2 & 0x80)) return TapeControl::None;
  if ((b2 & 0xF0) == 0xF0) return TapeControl::End;
  if ((b2 & 0xC0) == 0xC0) return TapeControl::ColourChange;
  return TapeControl::Jump;
}

TapeMove Move(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
  return {XDecode[0][b0] + XDecode[1][b1] + XDecode[2][b2], YDecode[0][b0] + YDecode[1][b1] + YDecode[2][b2]};
}

TapeBytes Encode(TapeControl control, int dx, int dy) {
  const TapeBytes& x = XEncode[static_cast<std::size_t>(dx + 121)];
  const TapeBytes& y = YEncode[static_cast<std::size_t>(dy + 121)];
  std::uint8_t row = 0x03;
  switch (control) {
    case TapeControl::None: break;
    case TapeControl::Jump: row = 0x83; break;
    case TapeControl::ColourChange: row = 0xC3; break;
    case TapeControl::End: row = 0xF3; break;
  }
  return {static_cast<std::uint8_t>(x[0] | y[0]), static_cast<std::uint8_t>(x[1] | y[1]),
          static_cast<std::uint8_t>(x[2] | y[2] | row)};
}

}  // namespace ZorvoRecord

namespace BrdRecord {

TapeControl Control(std::uint8_t f) {
  if (!(f & 0x80) || !(f & 0x09)) return TapeControl::None;
  if ((f & 0x18) == 0x18 && (f & 0x07) == 0) return TapeControl::End;
  if ((f & 0x08) && !(f & 0x10)) return TapeControl::ColourChange;
  if (f & 0x01) return TapeControl::Jump;
  return TapeControl::None;
}

TapeBytes Encode(TapeControl control, int dx, int dy) {
  std::uint8_t f = 0x80;
  switch (control) {
    case TapeControl::None: break;
    case TapeControl::Jump: f |= 0x01; break;
    case TapeControl::ColourChange: f |= 0x08; break;
    case TapeControl::End: f |= 0x18; break;
  }
  if (dx == 0 && dy == 0) f |= 0x60;
  if (dx < 0) f |= 0x20;
  if (dy < 0) f |= 0x40;
  return {f, static_cast<std::uint8_t>(std::abs(dy)), static_cast<std::uint8_t>(std::abs(dx))};
}

}  // namespace BrdRecord

namespace ZskRecord {

bool Flagged(std::uint8_t f) { return (f & 0x10) || (f & 0x02) || ((f & 0x01) && !(f & 0x10)); }

TapeControl Control(std::uint8_t f) {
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

TapeBytes Encode(TapeControl control, int dx, int dy) {
  std::uint8_t f = 0x80;
  switch (control) {
    case TapeControl::None: break;
    case TapeControl::Jump: f |= 0x01; break;
    case TapeControl::ColourChange: f |= 0x02; break;
    case TapeControl::End: f |= 0x10; break;
  }
  if (dx < 0) f |= 0x40;
  if (dy < 0) f |= 0x20;
  return {static_cast<std::uint8_t>(std::abs(dy)), static_cast<std::uint8_t>(std::abs(dx)), f};
}

}  // namespace ZskRecord
