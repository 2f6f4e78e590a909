#pragma once
// Opening a design into a design window: the reader by kind (and, for tape, by form), the
// analysis of the stitch list into pattern information and colour blocks, and the needle of
// each block from the design's sidecar. Results are values; nothing here throws.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "common/formats/DesignReader.h"
#include "common/formats/DesignViewData.h"
#include "common/formats/DriveKind.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/StitchRecord.h"

// More colour changes than this and a .tap or .dst does not open; a .dsb or .dsz opens with the
// analysis as far as it went.
inline constexpr int MaxDesignColorChanges = 251;

// Byte 0 of the sidecar entries of blocks 1..250 (index 0 is block 1).
using BlockNeedles = std::array<std::uint8_t, SidecarOffset::EntryCount>;

// The needles of the sidecar beside the design (its name in any letter case), read once; all 0
// when there is none or it cannot be read, and 0 for the entries a short file lacks. The
// sidecar beside the design is meant even where the record itself came from a temporary copy.
BlockNeedles ReadBlockNeedles(const std::filesystem::path& designPath);

enum class AnalyseResult { Complete = 0, TooManyColorChanges = 2 };

// One pass over the records from the first one. Moves count as stitches and extend the
// extents (which start at 0, 0); a colour change that is the last record or is followed by
// the end record is passed over; the first other colour change opens block 1, each later one
// counts a stitch, closes the open block and opens the next. Stops with TooManyColorChanges
// as soon as the count passes MaxDesignColorChanges, leaving width and height 0. Extents that
// leave the 32-bit range (only a hostile file can do that) are held at its limits.
//
// The policy changes that pass for a window that recounts a design it edits: there a colour
// change directly before the end record counts one stitch (it still opens no block), and the
// count of colour changes may have no limit (0). The serial program's pattern window also
// makes a list without any colour change one block over the whole list (block 1, colour 0,
// needle of entry 1), so that a block is always there; its colour-change count stays 0.
struct AnalysePolicy {
  int maxColorChanges = MaxDesignColorChanges;  // 0: no limit
  bool countChangeBeforeEnd = false;
  bool blockWithoutColourChange = false;
};
AnalyseResult AnalyseDesign(std::span<const StitchRecord> records, const BlockNeedles& needles, PatternInfo& info,
                            std::vector<ColorBlock>& blocks, const AnalysePolicy& policy = {});

// The serial program's pattern window. Its count at opening and after an undo: no limit, a
// colour change before the end counts nothing. Its recount after an edit or a revert: the same,
// but a colour change before the end counts one stitch.
AnalysePolicy SerialCountPolicy();
AnalysePolicy SerialRecountPolicy();

// Byte 0 of the entries of blocks 1..250 of a sidecar record already read.
BlockNeedles NeedlesOfHeader(const SidecarHeader& header);

// How a window opens a design. The LAN viewer takes each block's needle from the sidecar file
// beside the design; the serial pattern window from the record it has just read (0 for every
// block when no sidecar was read), and opens any number of colour changes.
struct DesignOpenPolicy {
  AnalysePolicy analyse;
  bool needlesFromHeader = false;
};
DesignOpenPolicy SerialOpenPolicy();

enum class DesignOpenStatus {
  Opened,
  NotFound,             // nothing at the path: the opener tells the operator, the window is not shown
  Unreadable,           // not a regular file, too large, or failed while read
  NoStitches,           // the file holds no move at all (empty, or cut short inside a header)
  TooManyColorChanges,  // a .tap or .dst with more than MaxDesignColorChanges
};

struct DesignOpenResult {
  DesignOpenStatus status = DesignOpenStatus::Unreadable;
  DesignReadStatus readStatus = DesignReadStatus::CannotOpen;
  explicit operator bool() const { return status == DesignOpenStatus::Opened; }
};

// Reads the design at `path` into `data`: kind by extension (a path of no design kind is read
// as tape), tape form `data.tapeDialect` (Auto: detected from the file), the sidecar record from
// the defaults of the file's name (context.defaultNameRule) overwritten by the design's
// sidecar, then the analysis. On success the stitch list is rewound, `designOpen` is set, the drawing cells are reset (jump
// lines on, Each and dot size off; needle-down points as they were) and `readOnly` tells the
// DST family. On failure `designOpen` is false and the stitch list and blocks are empty.
DesignOpenResult OpenDesign(const std::filesystem::path& path, const DesignReadContext& context,
                            DesignViewData& data, const DesignOpenPolicy& policy = {});

// The temporary sidecar copy kept for a design on read-only media (<startFolder>/zvoctemp, the
// folder the readers look in for such designs): removed when the design's window closes.
// Designs on other volumes have their sidecar beside them and no copy (removable media are
// written like fixed disks here; there is no floppy folder).
void DiscardTempSidecar(const std::filesystem::path& designPath, const std::filesystem::path& startFolder,
                        const VolumeInfo& volumes);
