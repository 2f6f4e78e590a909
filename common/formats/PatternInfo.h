#pragma once
// The pattern information of a design and its colour blocks, as the design windows of both
// programs and the dialogs they open pass them along. Every reader of pattern information fills
// or reads this one record.

#include <cstdint>

// Ten 32-bit values. The viewer fills the first eight; the last two are kept for the forms
// that carry the record further and are 0 otherwise. Lengths are in design units (0.1 mm).
struct PatternInfo {
  std::int32_t stitches = 0;
  std::int32_t colorChanges = 0;
  std::int32_t width = 0;   // maxX - minX
  std::int32_t height = 0;  // maxY - minY
  std::int32_t maxX = 0;
  std::int32_t maxY = 0;
  std::int32_t minX = 0;
  std::int32_t minY = 0;
  std::int32_t reserved8 = 0;
  std::int32_t reserved9 = 0;

  friend bool operator==(const PatternInfo&, const PatternInfo&) = default;
};
static_assert(sizeof(PatternInfo) == 10 * sizeof(std::int32_t));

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
