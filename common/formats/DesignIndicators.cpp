/*
 * Derives a design window's indicator flags from the sidecar record. The needle and frame-out
 * flags come from the entries of the design's blocks, and the other flags come from fixed 16-bit
 * fields.
 */
#include "common/formats/DesignIndicators.h"

#include <algorithm>

DesignIndicators UpdateIndicators(const SidecarHeader& header, int colorChanges, const IndicatorPolicy& policy) {
  DesignIndicators shown;
  // Clamped so that a count above the record's entries never reads past the last entry; a count of
  // 0 or less looks at no entry.
  const int blocks = std::min(colorChanges, static_cast<int>(SidecarOffset::EntryCount));
  for (int block = 1; block <= blocks; ++block) {
    const ColorChangeEntry entry = header.Entry(block);
    if (entry.b0 != 0) shown.needle = true;
    if (entry.FrameOut()) shown.frameOut = true;
  }
  const auto& bytes = header.Data();
  // Little-endian 16-bit field read from the raw record bytes at a fixed offset.
  const auto u16 = [&bytes](std::size_t at) { return static_cast<unsigned>(bytes[at] | (bytes[at + 1] << 8)); };
  shown.adjust = u16(SidecarOffset::ScaleX) != 100 || u16(SidecarOffset::ScaleY) != 100 ||
                 u16(SidecarOffset::Angle) != 0 || u16(SidecarOffset::Width) != 0 ||
                 u16(SidecarOffset::Conversion) != 0;
  shown.repeat = u16(SidecarOffset::PiecesTotal) != 1 || u16(SidecarOffset::SpaceX) != 0 ||
                 u16(SidecarOffset::SpaceY) != 0 || (policy.priorityShowsRepeat && u16(SidecarOffset::Priority) != 0);
  shown.offset = header.OffsetX() != 0 || header.OffsetY() != 0;
  return shown;
}
