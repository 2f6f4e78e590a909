#pragma once
// The pattern information of a design and its colour blocks, as the design windows of both
// programs and the dialogs they open pass them along. Every reader of pattern information fills
// or reads this one record.

#include <cstdint>
#include <span>

#include "common/formats/StitchRecord.h"

// Ten 32-bit values. The viewer fills the first eight; the last two, the end point, only the
// layout's forms fill, and are 0 otherwise. Lengths are in design units (0.1 mm).
struct PatternInfo {
  std::int32_t stitches = 0;
  std::int32_t colorChanges = 0;
  std::int32_t width = 0;   // maxX - minX
  std::int32_t height = 0;  // maxY - minY
  std::int32_t maxX = 0;
  std::int32_t maxY = 0;
  std::int32_t minX = 0;
  std::int32_t minY = 0;
  std::int32_t endX = 0;
  std::int32_t endY = 0;

  friend bool operator==(const PatternInfo&, const PatternInfo&) = default;
};
static_assert(sizeof(PatternInfo) == 10 * sizeof(std::int32_t));

// The pattern information of a layout list (a bank pattern, a design placed in the layout), by
// the layout's own rule, which differs from the viewer's count: every item is a record; an item
// whose first byte, read as signed, lies in -121..121 is a move, and the extents take in the
// point after each move (so they always hold the start, 0); a colour change [0x81, B] takes the
// item after it along (also a record) and counts one change; anything else (the end, a jump
// marker, bytes no move has) is only counted. The move after a jump marker is a move like any
// other. Width and height come from the extents; the end point is where the moves lead. Sums
// are kept in 64 bits; a value beyond 32 bits is stored as the nearest one that fits.
PatternInfo layoutPatternInfo(std::span<const StitchRecord> items);

// One colour block of a stitch list (six 32-bit values; the sixth is not used).
struct ColorBlock {
  std::int32_t color = 0;        // thread palette index: byte 1 of the block's colour change
  std::int32_t firstStitch = 0;  // the stitch count when the block starts
  // Records from the one after the block's colour change up to and including the record that
  // ends the block (the next colour change, or the list's last record); block 1 also counts
  // its own colour change.
  std::int32_t recordCount = 0;
  std::int32_t number = 0;  // 1, 2, 3 ...
  std::int32_t needle = 0;  // byte 0 of the block's sidecar entry (needle and flag bits); 0 without one
  std::int32_t unused = 0;

  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};
static_assert(sizeof(ColorBlock) == 24);
