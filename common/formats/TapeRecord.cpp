/*
 * Builds the three-byte records of the Zorvo, Brd and Zsk forms from a move and a control kind. A
 * Zorvo record comes from two compile-time tables of 243 byte triples, one per axis, indexed by
 * move + 121; each entry holds the bits of that value's balanced-ternary digits. Encode ORs the
 * two axes' triples and adds the control row in byte 2. Brd and Zsk records write the magnitudes
 * and sign bits directly.
 */
#include "common/formats/TapeRecord.h"

#include <cstdlib>

namespace {

using namespace tape_detail;

// The three bytes of the digits of v (-121..121) on one axis.
constexpr TapeBytes ternaryBits(int v, const std::array<DigitBits, 5>& digits) {
  TapeBytes bytes{0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    // % truncates toward zero, so r is -2..2; a 2 becomes -1 with a carry, and a -2 becomes 1 with
    // a borrow. For v = 5 the digits come out as -1, -1, +1, so 5 = -1 - 3 + 9.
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

// 121 is 1 + 3 + 9 + 27 + 81, every digit +1.
static_assert(XEncode[121 + 121] == TapeBytes{0x05, 0x05, 0x04});
static_assert(YEncode[121 - 121] == TapeBytes{0x50, 0x50, 0x10});

}  // namespace

namespace ZorvoRecord {

TapeBytes Encode(TapeControl control, int dx, int dy) {
  // dx and dy must lie within -121..121 to stay inside the 243 entries.
  const TapeBytes& x = XEncode[static_cast<std::size_t>(dx + 121)];
  const TapeBytes& y = YEncode[static_cast<std::size_t>(dy + 121)];
  // Bits 0 and 1 of byte 2 are set in every record; control kinds add bits 7..4.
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

TapeBytes Encode(TapeControl control, int dx, int dy) {
  std::uint8_t f = 0x80;
  switch (control) {
    case TapeControl::None: break;
    case TapeControl::Jump: f |= 0x01; break;
    case TapeControl::ColourChange: f |= 0x08; break;
    case TapeControl::End: f |= 0x18; break;
  }
  // A zero move sets both sign bits, which the two lines below cannot do.
  if (dx == 0 && dy == 0) f |= 0x60;
  if (dx < 0) f |= 0x20;
  if (dy < 0) f |= 0x40;
  return {f, static_cast<std::uint8_t>(std::abs(dy)), static_cast<std::uint8_t>(std::abs(dx))};
}

}  // namespace BrdRecord

namespace ZskRecord {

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
  // Magnitudes come before the flag byte, and a zero move has no sign bits.
  return {static_cast<std::uint8_t>(std::abs(dy)), static_cast<std::uint8_t>(std::abs(dx)), f};
}

}  // namespace ZskRecord
