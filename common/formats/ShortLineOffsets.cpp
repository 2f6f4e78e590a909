#include "common/formats/ShortLineOffsets.h"

#include <algorithm>
#include <limits>
#include <memory>

using short_lines::ShortLine;
using short_lines::ShortLineEntries;

namespace {

// The minor-axis offsets of the pixels of every short line, by its lengths along the two axes:
// pixel k of a line with adx >= ady lies k columns and minor[k] rows from its start (rows and
// columns swapped when ady > adx), in the direction of each axis. The steps are those of the
// stepping loop in drawStepped, which depend only on the lengths, never on the directions. The
// entries past the end repeat the end pixel, so that every short line is the same number of
// stores, whatever its length, and nothing waits on a loop's end or on the error term.
struct ShortLineTable {
  std::array<std::uint8_t, ShortLine * ShortLine * ShortLine> minor{};
};

constexpr ShortLineTable makeShortLineTable() {
  ShortLineTable table;
  for (int ady = 0; ady < ShortLine; ++ady) {
    for (int adx = 0; adx < ShortLine; ++adx) {
      std::uint8_t* out = table.minor.data() + (ady * ShortLine + adx) * ShortLine;
      int error = adx - ady, minor = 0, k = 0;
      if (adx >= ady) {
        for (; k < adx; ++k) {
          out[k] = static_cast<std::uint8_t>(minor);
          const int twice = 2 * error;
          error -= ady;
          if (twice <= adx) error += adx, ++minor;
        }
      } else {
        for (; k < ady; ++k) {
          out[k] = static_cast<std::uint8_t>(minor);
          const int twice = 2 * error;
          error += adx;
          if (twice >= -ady) error -= ady, ++minor;
        }
      }
      for (; k < ShortLine; ++k) out[k] = static_cast<std::uint8_t>(minor);
    }
  }
  return table;
}

constexpr ShortLineTable ShortLines = makeShortLineTable();

}  // namespace


void SurfaceRasteriser::ShortLineOffsets::MakeFor(std::ptrdiff_t line) {
  pixelsPerLine = line;
  for (int direction = 0; direction < 4; ++direction) {
    const std::ptrdiff_t stepX = (direction & 1) != 0 ? -1 : 1;
    const std::ptrdiff_t stepY = (direction & 2) != 0 ? -line : line;
    for (int ady = 0; ady < ShortLine; ++ady) {
      for (int adx = 0; adx < ShortLine; ++adx) {
        const bool alongX = adx >= ady;
        const int length = alongX ? adx : ady;
        const std::ptrdiff_t major = alongX ? stepX : stepY, across = alongX ? stepY : stepX;
        const int combination = ady * ShortLine + adx;
        const std::uint8_t* minor = ShortLines.minor.data() + combination * ShortLine;
        std::int32_t* out = offset.data() + (direction * ShortLine * ShortLine + combination) * ShortLine;
        for (int k = 0; k < ShortLine; ++k)
          out[k] = static_cast<std::int32_t>(std::min(k, length) * major + minor[k] * across);
      }
    }
    // The lowest pixel a short line of this direction reaches: the far corner below or left.
    lowest[direction] = std::min<std::ptrdiff_t>(stepX, 0) * (ShortLine - 1) + std::min<std::ptrdiff_t>(stepY, 0) * (ShortLine - 1);
  }
  narrow = (ShortLine - 1) * (line + 1) <= std::numeric_limits<std::uint16_t>::max();
  if (!narrow) return;
  constexpr int PerDirection = ShortLine * ShortLine * ShortLine;
  for (int i = 0; i < ShortLineEntries; ++i)
    offset16[i] = static_cast<std::uint16_t>(offset[i] - lowest[i / PerDirection]);
}

const SurfaceRasteriser::ShortLineOffsets* SurfaceRasteriser::shortLineOffsets() {
  // The thread's table, remade when a surface with other rows comes along; surfaces whose rows
  // are too long for 32-bit offsets draw every line by stepping.
  constexpr std::ptrdiff_t Longest = std::numeric_limits<std::int32_t>::max() / (2 * ShortLine);
  if (surface_.pixelsPerLine <= 0 || surface_.pixelsPerLine > Longest) return nullptr;
  thread_local std::unique_ptr<ShortLineOffsets> table;
  if (!table) table = std::make_unique<ShortLineOffsets>();
  if (table->pixelsPerLine != surface_.pixelsPerLine) table->MakeFor(surface_.pixelsPerLine);
  return table.get();
}

