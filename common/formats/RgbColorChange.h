#pragma once
// Colour changes of the lettering layout and of the tape plug-in: a colour value rather than a
// colour number, carried as two stitch items, [0x81, B] then [G, R]. Everything that walks such
// a list takes the item after [0x81, ...] as the colour's second half, never as a move.
//
// TapColorTable gives the colour blocks of a TAP file read by the tape plug-in their colours:
// block n (counted from 0 over the whole file, the opening colour being block 0) takes entry
// n mod 18.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/formats/StitchRecord.h"
#include "common/formats/ThreadPalette.h"

struct RgbColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  // R in the low byte, then G, then B.
  constexpr ColorRef ToColorRef() const {
    return static_cast<ColorRef>(r) | static_cast<ColorRef>(g) << 8 | static_cast<ColorRef>(b) << 16;
  }
  static constexpr RgbColour FromColorRef(ColorRef c) {
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF)};
  }

  friend constexpr bool operator==(RgbColour, RgbColour) = default;
};

struct RgbColorChange {
  StitchRecord first;   // [0x81, B]
  StitchRecord second;  // [G, R]

  static constexpr RgbColorChange Of(RgbColour colour) {
    return {{StitchRecord::ColourChangeByte, colour.b}, {colour.g, colour.r}};
  }
  static constexpr RgbColorChange Of(ColorRef colour) { return Of(RgbColour::FromColorRef(colour)); }

  // The colour of a pair read back from a list (`first` is the [0x81, B] item).
  static constexpr RgbColour Read(StitchRecord first, StitchRecord second) {
    return {second.b1, second.b0, first.b1};
  }
  constexpr RgbColour Colour() const { return Read(first, second); }

  friend constexpr bool operator==(const RgbColorChange&, const RgbColorChange&) = default;
};

inline constexpr std::array<RgbColour, 18> TapColorTable{{
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255},
    {127, 0, 0}, {0, 127, 0}, {0, 0, 127}, {127, 127, 0}, {127, 0, 127}, {0, 127, 127},
    {255, 127, 0}, {255, 0, 127}, {0, 255, 127}, {127, 255, 0}, {127, 0, 255}, {0, 127, 255},
}};

// The colour of block `block` (from 0) of a TAP file.
constexpr RgbColour tapBlockColour(std::size_t block) { return TapColorTable[block % TapColorTable.size()]; }
