/*
 * Opens a design for a window in three steps. readDesign fills the stitch list and the sidecar
 * record. AnalyseDesign then walks the records once to derive the pattern information and colour
 * blocks, with each block's needle taken either from the sidecar file beside the design or from
 * the record just read. OpenDesign resets every part of DesignViewData before reading, so each
 * failure status leaves a closed, empty view. The serial functions only return preset policies.
 */
#include "common/formats/DesignOpen.h"

#include <algorithm>
#include <limits>

#include "common/formats/DesignFile.h"
#include "common/formats/PatternPaths.h"
#include "common/formats/SidecarPath.h"

namespace {

// Saturates instead of wrapping when a 64-bit count or extent is stored in a 32-bit field.
std::int32_t held(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool hasMove(std::span<const StitchRecord> records) {
  return std::any_of(records.begin(), records.end(), [](StitchRecord r) { return r.IsMove(); });
}

}  // namespace

BlockNeedles ReadBlockNeedles(const std::filesystem::path& designPath) {
  BlockNeedles needles{};
  const SidecarLookup lookup = findSidecar(designPath);
  if (!lookup.found) return needles;
  // Reads only up to the end of the entries. Each entry takes two bytes and its first byte is the
  // needle, so block 3 reads the byte at Entries + 4; a file ending earlier leaves the remaining
  // needles 0.
  const DesignFileBytes file = readDesignPrefix(*lookup.found, SidecarOffset::EntriesEnd);
  if (!file) return needles;
  for (std::size_t block = 1; block <= needles.size(); ++block) {
    const std::size_t at = SidecarOffset::Entries + 2 * (block - 1);
    if (at < file.bytes.size()) needles[block - 1] = file.bytes[at];
  }
  return needles;
}

AnalyseResult AnalyseDesign(std::span<const StitchRecord> records, const BlockNeedles& needles, PatternInfo& info,
                            std::vector<ColorBlock>& blocks, const AnalysePolicy& policy) {
  // Both outputs are reset first, so each return path starts from empty info and an empty block
  // list.
  info = PatternInfo{};
  blocks.clear();
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t maxX = 0;
  std::int64_t maxY = 0;
  std::int64_t minX = 0;
  std::int64_t minY = 0;
  std::int64_t stitches = 0;
  std::int32_t changes = 0;
  // Records since the last block closed. It is not reset when block 1 opens, so the first block's
  // count includes the records before its colour change.
  std::int64_t counter = 0;
  bool blockOpen = false;
  ColorBlock block;
  const auto needleOf = [&needles](int number) -> std::int32_t {
    return number >= 1 && number <= static_cast<int>(needles.size()) ? needles[number - 1] : 0;
  };
  const auto keepExtents = [&] {
    info.stitches = held(stitches);
    info.colorChanges = changes;
    info.maxX = held(maxX);
    info.maxY = held(maxY);
    info.minX = held(minX);
    info.minY = held(minY);
  };

  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    ++counter;
    if (r.IsColourChange()) {
      const bool last = i + 1 == records.size();
      // A trailing change neither counts a stitch nor opens a block.
      if (last) continue;
      if (records[i + 1].IsEnd()) {
        // Only the recount policy counts it; either way it opens and closes no block.
        if (policy.countChangeBeforeEnd) ++stitches;
        continue;
      }
      if (!blockOpen) {
        // The first real change opens block 1 without counting a stitch, unlike every later
        // change.
        changes = 1;
        blockOpen = true;
      } else {
        // Example: move, change, move, move, change, move gives 5 stitches (four moves plus this
        // change). Block 1 gets firstStitch 1 and recordCount 5, covering records 0..4 with this
        // change included, because counter was bumped before being stored. Block 2 gets
        // firstStitch 4 and recordCount 1.
        ++stitches;
        block.recordCount = held(counter);
        blocks.push_back(block);
        counter = 0;
        ++changes;
        // Checked after the closed block was stored, so `blocks` keeps every block up to here,
        // which OpenDesign keeps for .dsb and .dsz. With the default limit of 251, the 252nd
        // counted change stops the walk.
        if (policy.maxColorChanges > 0 && changes > policy.maxColorChanges) {
          info.width = 0;
          info.height = 0;
          keepExtents();
          return AnalyseResult::TooManyColorChanges;
        }
      }
      block = ColorBlock{};
      block.color = r.Colour();
      block.firstStitch = held(stitches);
      block.number = changes;
      // Needle of the sidecar entry with the block's number; a number past the needle array gives
      // 0.
      block.needle = needleOf(changes);
    } else if (r.IsMove()) {
      // Moves are within -121..121 as the readers make them; other codes are only counted.
      if (r.Dx() < -StitchRecord::MaxMove || r.Dx() > StitchRecord::MaxMove) continue;
      ++stitches;
      x += r.Dx();
      y += r.Dy();
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
      minX = std::min(minX, x);
      minY = std::min(minY, y);
    }
  }
  // The open block is closed at the end with the records since the last change.
  if (blockOpen) {
    block.recordCount = held(counter);
    blocks.push_back(block);
  } else if (policy.blockWithoutColourChange) {
    block = ColorBlock{};
    block.recordCount = held(counter);
    block.number = 1;
    block.needle = needleOf(1);
    blocks.push_back(block);
  }
  keepExtents();
  // Extents start at 0, 0, so the start point always lies inside: a design that only moves right
  // by 10 has minX 0, maxX 10 and width 10.
  info.width = held(maxX - minX);
  info.height = held(maxY - minY);
  return AnalyseResult::Complete;
}

AnalysePolicy SerialCountPolicy() {
  return {.maxColorChanges = 0, .countChangeBeforeEnd = false, .blockWithoutColourChange = true};
}

AnalysePolicy SerialRecountPolicy() {
  return {.maxColorChanges = 0, .countChangeBeforeEnd = true, .blockWithoutColourChange = true};
}

BlockNeedles NeedlesOfHeader(const SidecarHeader& header) {
  BlockNeedles needles{};
  for (std::size_t block = 1; block <= needles.size(); ++block) needles[block - 1] = header.Entry(static_cast<int>(block)).b0;
  return needles;
}

DesignOpenPolicy SerialOpenPolicy() { return {.analyse = SerialCountPolicy(), .needlesFromHeader = true}; }

DesignOpenResult OpenDesign(const std::filesystem::path& path, const DesignReadContext& context,
                            DesignViewData& data, const DesignOpenPolicy& policy) {
  DesignOpenResult result;
  data.designOpen = false;
  data.designPath = path;
  const DesignFileKind kind = designFileKindOf(path);
  // Stored as Tap for a path of no design kind, which also makes such a file editable below.
  data.kind = kind == DesignFileKind::None ? DesignFileKind::Tap : kind;
  data.stitches.Clear();
  data.colorChangeList.clear();
  data.colorChangeWorkList.clear();
  data.colorBlocks.clear();
  data.patternInfo = PatternInfo{};
  // Filled with defaults before reading, so a design without a readable sidecar still has a
  // complete record.
  data.header = SidecarHeader::Default(path.filename().string(), context.defaultNameRule);

  const DesignReadResult read =
      readDesign(path, data.header, data.stitches, data.tapeDialect, SidecarPlacement::ByDriveKind, context);
  result.readStatus = read.status;
  if (!read) {
    // Only NotFound is told apart; every other read failure is reported as Unreadable.
    result.status = read.status == DesignReadStatus::NotFound ? DesignOpenStatus::NotFound : DesignOpenStatus::Unreadable;
    data.stitches.Clear();
    return result;
  }
  // A file of codes without a single move is refused, as there is nothing to draw or count.
  if (!hasMove(data.stitches.Records())) {
    result.status = DesignOpenStatus::NoStitches;
    data.stitches.Clear();
    return result;
  }

  // The LAN policy reads the sidecar file beside the design; the serial policy uses the record
  // just read, or all 0 when none was read.
  const BlockNeedles needles = !policy.needlesFromHeader ? ReadBlockNeedles(path)
                                : read.sidecar                ? NeedlesOfHeader(data.header)
                                                              : BlockNeedles{};
  const AnalyseResult analysed =
      AnalyseDesign(data.stitches.Records(), needles, data.patternInfo, data.colorBlocks, policy.analyse);
  const bool dstFamilyOpensAnyway = data.kind == DesignFileKind::Dsb || data.kind == DesignFileKind::Dsz;
  // A .dsb or .dsz with too many changes still opens, keeping the blocks found so far and a width
  // and height of 0.
  if (analysed == AnalyseResult::TooManyColorChanges && !dstFamilyOpensAnyway) {
    result.status = DesignOpenStatus::TooManyColorChanges;
    data.stitches.Clear();
    data.colorBlocks.clear();
    return result;
  }

  // Only .tap designs are editable; all other kinds open read-only.
  data.cells.readOnly = data.kind != DesignFileKind::Tap;
  data.designOpen = true;
  data.stitches.Rewind();
  data.cells.jumpLine = true;
  data.cells.each = false;
  data.cells.dotSize = false;
  result.status = DesignOpenStatus::Opened;
  return result;
}

void DiscardTempSidecar(const std::filesystem::path& designPath, const std::filesystem::path& startFolder,
                        const VolumeInfo& volumes) {
  // Only designs on CD-ROM have a copy. An empty start folder is skipped because "zvoctemp" alone
  // would name a folder relative to the working directory.
  if (volumes.DriveKindOf(designPath) != DriveKind::CdRom || startFolder.empty()) return;
  RemoveSidecarCopyIn(startFolder / "zvoctemp", designPath);
}
