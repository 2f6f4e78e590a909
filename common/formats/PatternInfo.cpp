// The pattern information of layout lists.
#include "common/formats/PatternInfo.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// Saturates a 64-bit running total into int32 instead of wrapping.
std::int32_t stored(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool isLayoutMove(StitchRecord item) {
  // The first byte is read as signed; any value within ±MaxMove makes the record a move.
  const int first = static_cast<std::int8_t>(item.b0);
  return first >= -StitchRecord::MaxMove && first <= StitchRecord::MaxMove;
}

}  // namespace

PatternInfo layoutPatternInfo(std::span<const StitchRecord> items) {
  std::int64_t records = 0, changes = 0;
  // Extremes start at the origin, so a pattern lying wholly right of it has minX 0.
  std::int64_t x = 0, y = 0, maxX = 0, maxY = 0, minX = 0, minY = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    ++records;
    if (isLayoutMove(item)) {
      x += item.Dx();
      y += item.Dy();
      maxX = std::max(maxX, x);
      minX = std::min(minX, x);
      maxY = std::max(maxY, y);
      minY = std::min(minY, y);
    } else if (item.IsColourChange()) {
      ++changes;
      // A colour change takes the next record with it, counting it but not moving by it. A change
      // in the last position has no partner to skip.
      if (i + 1 < items.size()) {
        ++i;
        ++records;
      }
    }
  }
  PatternInfo info;
  info.stitches = stored(records);
  info.colorChanges = stored(changes);
  // Width is the span of the extremes: from -20 to 35 gives 55.
  info.width = stored(maxX - minX);
  info.height = stored(maxY - minY);
  info.maxX = stored(maxX);
  info.maxY = stored(maxY);
  info.minX = stored(minX);
  info.minY = stored(minY);
  info.endX = stored(x);
  info.endY = stored(y);
  return info;
}
