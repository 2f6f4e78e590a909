#pragma once
// The short lines of the line drawer: every pixel of a line shorter than ShortLine along both
// axes, as offsets from its start in a surface with rows of a given length, so that the drawer
// stores a short line without stepping.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/formats/DesignDrawing.h"

namespace short_lines {

// Lines shorter than this along both axes are drawn from a table instead of stepping.
inline constexpr int ShortLine = 16;

// The short lines' pixels as offsets from the start pixel in a surface with a given row length,
// for each of the four directions, made once per thread for the surfaces it draws on, so that a
// pixel of a short line costs one load and one store.
inline constexpr int ShortLineEntries = 4 * ShortLine * ShortLine * ShortLine;

}  // namespace short_lines

struct SurfaceRasteriser::ShortLineOffsets {
  std::ptrdiff_t pixelsPerLine = 0;
  // Rows short enough that a short line's pixels lie within 65,536 pixels of the lowest one of
  // its direction: the offsets are kept in 16 bits from that pixel (32 kB, which stays in the
  // first-level cache beside the surface's lines); longer rows take 32-bit offsets.
  bool narrow = false;
  std::array<std::ptrdiff_t, 4> lowest{};
  std::array<std::uint16_t, short_lines::ShortLineEntries> offset16{};
  std::array<std::int32_t, short_lines::ShortLineEntries> offset{};

  // Makes the table for surfaces whose rows are `line` pixels long.
  void MakeFor(std::ptrdiff_t line);
};
