#pragma once
// The production design list without a window: the registered designs read from the production
// folder's "DesignData", grouped by the design file their records point to, the thread colours
// of a record's colour blocks, and the preview of a design drawn in those colours.
//
// Every "*.dat" of the folder is read, in name order; a record file that cannot be read or is
// larger than a record (1536 bytes) is left out and the files after it are still listed. The
// groups follow the order in which their design paths first appear; records without a design
// path form one group of their own. The list grows as the folder does: it has no fixed number
// of slots.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/formats/DesignDrawing.h"
#include "common/formats/StitchRecord.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/UserThreadList.h"

// One listed record: the file it was read from and the fields the list shows (8-bit text as
// stored, up to the first NUL).
struct DesignListEntry {
  std::string fileName;  // "<name>.dat" inside DesignData
  std::string designNo;
  std::string designName;
  std::string designPath;
};

// The records of one design file, in list order; labelled with the design name of the first.
struct DesignListGroup {
  std::string designPath;
  std::string label;
  std::vector<std::size_t> entries;  // indices into the list
};

// A record file: nothing when it is not a regular file, cannot be read or holds more than
// 1536 bytes; a shorter file reads its missing bytes as zero.
std::optional<DesignDataRecord> ReadDesignDataFile(const std::filesystem::path& file);

// Every record file of the folder, sorted by file name; empty for a missing folder.
std::vector<DesignListEntry> ListDesignData(const std::filesystem::path& designDataFolder);
// Whether the folder holds any "*.dat" at all (readable or not).
bool HasDesignDataFiles(const std::filesystem::path& designDataFolder);

std::vector<DesignListGroup> GroupDesignData(std::span<const DesignListEntry> entries);

// The extents of a design: positions summed from (0, 0) over its moves (y upwards) up to the
// end record, the start included; the stitches after the first colour change and the colour
// blocks (colour changes not followed by the end record).
struct DesignExtents {
  std::int64_t minX = 0;
  std::int64_t maxX = 0;
  std::int64_t minY = 0;
  std::int64_t maxY = 0;
  std::int64_t stitches = 0;
  std::int64_t colourBlocks = 0;

  std::int64_t width() const { return maxX - minX; }
  std::int64_t height() const { return maxY - minY; }
};
DesignExtents ComputeExtents(std::span<const StitchRecord> records);

// The colour (0x00BBGGRR) of user thread `threadNo` (1 to 1000, entry threadNo - 1); nothing for
// 0 (no thread assigned) or a number past the list.
std::optional<std::uint32_t> userThreadColour(const UserThreadTable& table, std::uint16_t threadNo);

// The thread colour of each of the record's colour blocks (colorCount of them, at most 512).
std::vector<std::optional<std::uint32_t>> designBlockColours(const DesignDataRecord& record,
                                                             const UserThreadTable& table);

// What a block without a colour is drawn in: the pen of a colour-grid row that holds no number.
inline constexpr std::uint32_t PreviewColourWithoutThread = 6;

// Where a design goes in a box: the whole-number scale (choosePreviewScale) and the design
// position of its start point, so that it is centred, its top at the top margin.
struct PreviewPlacement {
  int scale = 1;
  std::int64_t startX = 0;
  std::int64_t startY = 0;
};
PreviewPlacement placePreview(const DesignExtents& extents, int boxWidth, int boxHeight);

// Draws the design's lines onto the surface with the drawing core's line drawer: a move draws
// a line from the pen's point, the move after a jump marker only moves the pen, the n-th colour
// change takes blockColours[n] (PreviewColourWithoutThread past the end or for a block without
// thread; black before the first), the end record stops.
void DrawPreviewLines(std::span<const StitchRecord> records, const PreviewPlacement& placement,
                      std::span<const std::optional<std::uint32_t>> blockColours, PixelSurface surface);
