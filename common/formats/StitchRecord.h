#pragma once
// One two-byte record of a stitch list. Byte 0 alone tells the kind: 0x80 end, 0x81 colour
// change, 0x82 jump marker; anything else is a move whose two bytes are signed dx and dy in
// tenths of a millimetre (y upwards). A move on its own is a stitch; after a jump marker it is
// a jump. Readers and writers keep every move within -121..121 (five balanced-ternary digits).

#include <cstdint>

struct StitchRecord {
  std::uint8_t b0 = 0;
  std::uint8_t b1 = 0;

  static constexpr std::uint8_t EndByte = 0x80;
  static constexpr std::uint8_t ColourChangeByte = 0x81;
  static constexpr std::uint8_t JumpMarkerByte = 0x82;
  static constexpr int MaxMove = 121;

  static constexpr StitchRecord Move(int dx, int dy) {
    return {static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy)};
  }
  static constexpr StitchRecord End() { return {EndByte, 0}; }
  static constexpr StitchRecord ColourChange(std::uint8_t colour) { return {ColourChangeByte, colour}; }
  static constexpr StitchRecord JumpMarker() { return {JumpMarkerByte, 0}; }

  constexpr bool IsEnd() const { return b0 == EndByte; }
  constexpr bool IsColourChange() const { return b0 == ColourChangeByte; }
  constexpr bool IsJumpMarker() const { return b0 == JumpMarkerByte; }
  constexpr bool IsMove() const { return b0 < EndByte || b0 > JumpMarkerByte; }

  constexpr int Dx() const { return static_cast<std::int8_t>(b0); }
  constexpr int Dy() const { return static_cast<std::int8_t>(b1); }
  constexpr std::uint8_t Colour() const { return b1; }

  friend constexpr bool operator==(StitchRecord, StitchRecord) = default;
};

static_assert(sizeof(StitchRecord) == 2);
