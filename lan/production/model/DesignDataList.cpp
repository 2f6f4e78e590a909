/*
 * Lists a folder's design data records, groups them by design path, and measures and draws a
 * design's preview from its stitch records. Listing goes over the *.dat file names in sorted order
 * and skips any file that does not read as a DesignDataRecord. ComputeExtents walks the stitches
 * for their bounding box and counts; placePreview chooses a scale and a start point from those
 * extents and the box size; DrawPreviewLines repeats the same walk and draws in each colour
 * block's colour from designBlockColours. A positive scale multiplies design units into pixels,
 * and a negative one divides them.
 */
#include "lan/production/model/DesignDataList.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "common/core/RegularFile.h"
#include "lan/production/model/PreviewScale.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view RecordExtension = ".dat";

bool isRecordFileName(const std::string& name) {
  // At least one character must come before ".dat", so a file named only ".dat" is not a record;
  // the match is case-sensitive.
  return name.size() > RecordExtension.size() &&
         std::string_view(name).substr(name.size() - RecordExtension.size()) == RecordExtension;
}

// The record file names of the folder, sorted.
std::vector<std::string> recordFileNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  // A folder that cannot be opened gives an empty list, not an error.
  if (error) return names;
  for (const fs::directory_entry& entry : it) {
    std::string name = entry.path().filename().string();
    if (isRecordFileName(name)) names.push_back(std::move(name));
  }
  // Sorted, so the listing does not depend on the directory's own order.
  std::sort(names.begin(), names.end());
  return names;
}

// A box size or design extent as the shared scale takes it.
int clampedInt(std::int64_t value) {
  // Negative values become 0 and values above the int range become its maximum.
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// Design units to pixels and back at the scale, as previewToPixels and previewToDesign do, over
// the 64-bit positions of a large design.
std::int64_t toPixels(std::int64_t value, int scale) { return scale > 0 ? value * scale : value / -scale; }
std::int64_t toDesign(std::int64_t value, int scale) { return scale > 0 ? value / scale : value * -scale; }

bool isPreviewMove(const StitchRecord& record) {
  const int dx = record.Dx();
  // Only moves within plus or minus MaxMove count; the extent walk and the drawing both skip all
  // other records.
  return dx >= -StitchRecord::MaxMove && dx <= StitchRecord::MaxMove;
}

}  // namespace

std::optional<DesignDataRecord> ReadDesignDataFile(const fs::path& file) {
  // At most DesignDataRecord::Size bytes are read and a larger file is refused; any failure gives
  // no record.
  const RegularFileBytes read = readRegularFile(file, DesignDataRecord::Size, OverCap::Refuse);
  if (!read) return std::nullopt;
  return DesignDataRecord::read(read.bytes);
}

std::vector<DesignListEntry> ListDesignData(const fs::path& designDataFolder) {
  std::vector<DesignListEntry> entries;
  for (std::string& name : recordFileNames(designDataFolder)) {
    const std::optional<DesignDataRecord> record = ReadDesignDataFile(designDataFolder / name);
    // A file that cannot be read as a record drops out of the list without notice.
    if (!record) continue;
    entries.push_back({std::move(name), record->designNo, record->designName, record->designPath});
  }
  return entries;
}

bool HasDesignDataFiles(const fs::path& designDataFolder) {
  return !recordFileNames(designDataFolder).empty();
}

std::vector<DesignListGroup> GroupDesignData(std::span<const DesignListEntry> entries) {
  std::vector<DesignListGroup> groups;
  // The keys are views of the entries' designPath strings; they stay valid because the map is
  // local and entries does not change during the call.
  std::unordered_map<std::string_view, std::size_t> groupOfPath;
  groupOfPath.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DesignListEntry& entry = entries[i];
    // The first entry with a path opens the group, so groups keep their first-seen order and that
    // entry's design name; every entry adds its index.
    const auto [found, added] = groupOfPath.try_emplace(entry.designPath, groups.size());
    if (added) groups.push_back({entry.designPath, entry.designName, {}});
    groups[found->second].entries.push_back(i);
  }
  return groups;
}

DesignExtents ComputeExtents(std::span<const StitchRecord> records) {
  DesignExtents extents;
  std::int64_t x = 0, y = 0;
  bool coloured = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord& record = records[i];
    // The end record stops the walk; any record after it is ignored.
    if (record.IsEnd()) break;
    if (record.IsColourChange()) {
      coloured = true;
      // A colour change counts a block only when a record other than the end follows it, so a
      // change right before the end, or as the last record, adds none.
      if (i + 1 < records.size() && !records[i + 1].IsEnd()) ++extents.colourBlocks;
      continue;
    }
    if (!isPreviewMove(record)) continue;
    x += record.Dx();
    y += record.Dy();
    extents.minX = std::min(extents.minX, x);
    extents.maxX = std::max(extents.maxX, x);
    extents.minY = std::min(extents.minY, y);
    extents.maxY = std::max(extents.maxY, y);
    // Stitches count only from the first colour change on, but moves before it still widen the
    // extents.
    if (coloured) ++extents.stitches;
  }
  return extents;
}

std::optional<std::uint32_t> userThreadColour(const UserThreadTable& table, std::uint16_t threadNo) {
  // Thread numbers start at 1: thread 1 reads table entry 0, and 0 or any number above EntryCount
  // has no colour.
  if (threadNo == 0 || threadNo > userthreads::EntryCount) return std::nullopt;
  return userThreadRecord(table, threadNo - 1u).threadColor;
}

std::vector<std::optional<std::uint32_t>> designBlockColours(const DesignDataRecord& record,
                                                             const UserThreadTable& table) {
  // colorCount is capped at ThreadCount, so threadNo is never read past its end.
  const std::size_t count = std::min<std::size_t>(record.colorCount, DesignDataRecord::ThreadCount);
  std::vector<std::optional<std::uint32_t>> colours;
  colours.reserve(count);
  for (std::size_t k = 0; k < count; ++k) colours.push_back(userThreadColour(table, record.threadNo[k]));
  return colours;
}

PreviewPlacement placePreview(const DesignExtents& extents, int boxWidth, int boxHeight) {
  PreviewPlacement placement;
  placement.scale =
      choosePreviewScale(clampedInt(extents.width()), clampedInt(extents.height()), boxWidth, boxHeight);
  const int s = placement.scale;
  // Centres the design: half of the unused pixels, turned back into design units, minus minX. Box
  // 300, width 100 at scale 2 leaves 100 pixels, half is 50 pixels or 25 units; with minX -10,
  // startX is 35, and the leftmost point, x -10 relative to the start, lands at 25 units, which is
  // 50 pixels.
  placement.startX = toDesign((boxWidth - toPixels(extents.width(), s)) / 2, s) - extents.minX;
  // Adds maxY because drawing subtracts Dy: pixel y grows downward, so the design's highest point
  // lands at the top margin.
  placement.startY = toDesign((boxHeight - toPixels(extents.height(), s)) / 2, s) + extents.maxY;
  return placement;
}

void DrawPreviewLines(std::span<const StitchRecord> records, const PreviewPlacement& placement,
                      std::span<const std::optional<std::uint32_t>> blockColours, PixelSurface surface) {
  // Nothing is drawn on a surface that cannot be drawn on.
  if (!surface.CanDraw()) return;
  SurfaceRasteriser rasteriser(surface);
  const int s = placement.scale;
  std::int64_t x = placement.startX, y = placement.startY;
  // Lines before the first colour change use surfacePixelOf(0).
  std::uint32_t pixel = surfacePixelOf(0);
  std::size_t nextBlock = 0;
  bool jump = false;
  for (const StitchRecord& record : records) {
    if (record.IsEnd()) break;
    if (record.IsColourChange()) {
      const std::size_t block = nextBlock++;
      const std::optional<std::uint32_t> colour =
          block < blockColours.size() ? blockColours[block] : std::optional<std::uint32_t>();
      // A block beyond the colour list, or one whose thread has no colour, draws in
      // PreviewColourWithoutThread.
      pixel = surfacePixelOf(colour.value_or(PreviewColourWithoutThread));
      continue;
    }
    if (record.IsJumpMarker()) {
      // A jump marker makes only the next move reposition without a line; the flag is cleared
      // after that move.
      jump = true;
      continue;
    }
    if (!isPreviewMove(record)) continue;
    // Dy is subtracted because the design's y axis points up while the pixel y axis points down.
    const std::int64_t nx = x + record.Dx(), ny = y - record.Dy();
    if (!jump)
      rasteriser.DrawLine(static_cast<double>(toPixels(x, s)), static_cast<double>(toPixels(y, s)),
                          static_cast<double>(toPixels(nx, s)), static_cast<double>(toPixels(ny, s)), pixel);
    jump = false;
    x = nx;
    y = ny;
  }
}
