/*
 * Builds the report text for one design in a fixed order: kind and record form, the reading rules,
 * the read status, the sidecar used, counts and extent, the blocks and the sidecar fields. The
 * design is read through readDesign into a local list and a record that starts from
 * SidecarHeader::Default for the file name. One pass over the records counts stitches, jumps and
 * end records, splits the moves into colour blocks and tracks the running position for the extent.
 * Each block is then matched by its number to a sidecar entry. A failed read ends the report after
 * the "read:" line.
 */
#include "common/formats/DesignReport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "common/core/NumberText.h"

namespace {

// Auto and any value outside the switch print as "none"; for the detected form, that means
// detection settled on no form.
const char* dialectName(TapeDialect dialect) {
  switch (dialect) {
    case TapeDialect::Zorvo: return "Zorvo";
    case TapeDialect::Brd: return "Brd";
    case TapeDialect::Zsk: return "Zsk";
    case TapeDialect::Auto: break;
  }
  return "none";
}

// Tenths of a millimetre as millimetres with one decimal, '.' whatever the locale.
std::string millimetres(long tenths) { return fixedNumberText(static_cast<double>(tenths) / 10.0, 15, 1); }

// The tests run in this order: end, jump marker, colour change. Anything that passes none of them
// is printed as a move with its two offsets.
std::string recordText(StitchRecord r) {
  if (r.IsEnd()) return "end";
  if (r.IsJumpMarker()) return "jump marker";
  if (r.IsColourChange()) return "colour change " + std::to_string(r.Colour());
  return "move " + std::to_string(r.Dx()) + " " + std::to_string(r.Dy());
}

// One colour block as the report counts it: it is opened by the colour-change record at index
// firstRecord, and the moves up to the next colour change are split into stitches and jumps.
struct Block {
  int colour = 0;
  std::size_t firstRecord = 0;
  long stitches = 0;
  long jumps = 0;
};

}  // namespace

std::string describeDesign(const std::filesystem::path& path, const DesignReportOptions& options) {
  std::ostringstream out;
  const DesignFileKind kind = designFileKindOf(path);
  out << "file: " << path.string() << "\n";
  out << "kind: " << (kind == DesignFileKind::None ? "none (read as .TAP)" : designFileKindName(kind)) << "\n";

  TapeDialect form = TapeDialect::Auto;
  if (kind == DesignFileKind::Tap || kind == DesignFileKind::None) {
    // The form in the options wins over the detected one, and the detected one wins over the Zorvo
    // fallback. For example, options Auto with Brd detected reads as Brd, and Auto with nothing
    // detected reads as Zorvo.
    const TapeDialect detected = DetectTapeDialect(path);
    form = options.tapDialect != TapeDialect::Auto ? options.tapDialect
           : detected != TapeDialect::Auto         ? detected
                                                   : TapeDialect::Zorvo;
    out << "dialect: " << dialectName(form) << " (detected: " << dialectName(detected) << ")\n";
  } else {
    // The DST family maps to the TAP record forms by kind: .dst to Zorvo, .dsb to Brd and .dsz to
    // Zsk.
    form = kind == DesignFileKind::Dst ? TapeDialect::Zorvo : kind == DesignFileKind::Dsb ? TapeDialect::Brd
                                                                                           : TapeDialect::Zsk;
    out << "record form: " << dialectName(form) << " after a 512-byte header\n";
  }

  const DesignReadContext& context = options.context;
  out << "rules: " << options.rulesName << ": sidecars " << (context.readSidecars ? "read" : "not read")
      << ", read-only media sidecars in " << context.readOnlyMediaFolder << ", DST-family zero-length jumps "
      << (context.dstFamilyKeepsZeroLengthJumps ? "kept" : "dropped") << "\n";

  StitchList list;
  // Starting from the default record means a design without a sidecar still reports a full set of
  // fields, because the reader leaves the record as it is then.
  SidecarHeader header = SidecarHeader::Default(path.filename().string(), context.defaultNameRule);
  const DesignReadResult result = readDesign(path, header, list, form, options.placement, context);
  out << "read: " << designReadStatusName(result.status) << "\n";
  // A failed read touches neither the list nor the record, so there is nothing further to report.
  if (!result) return out.str();
  out << "sidecar: " << (result.sidecar ? result.sidecar->string() : std::string("none (defaults)")) << "\n";

  std::vector<Block> blocks;
  long stitches = 0, jumps = 0, ends = 0;
  // The position and all four bounds start at 0, so the extent always contains the start point. A
  // design that only moves right and up still reports a minimum x of 0.0.
  long x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  const auto records = list.Records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    if (r.IsColourChange()) {
      blocks.push_back({r.Colour(), i, 0, 0});
    } else if (r.IsEnd()) {
      ++ends;
    } else if (r.IsMove()) {
      // A move directly after a jump-marker record counts as a jump, and every other move counts
      // as a stitch. The move at record 0 always counts as a stitch.
      const bool jump = i > 0 && records[i - 1].IsJumpMarker();
      (jump ? jumps : stitches) += 1;
      // Moves before the first colour change count toward the totals but belong to no block.
      if (!blocks.empty()) (jump ? blocks.back().jumps : blocks.back().stitches) += 1;
      // Offsets add up in tenths of a millimetre. For example, moves of 25 and -5 leave x at 20,
      // which prints as 2.0.
      x += r.Dx();
      y += r.Dy();
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  out << "records: " << records.size() << "  stitches: " << stitches << "  jumps: " << jumps
      << "  colour blocks: " << blocks.size() << "  end records: " << ends << "\n";
  out << "extent: x " << millimetres(minX) << " .. " << millimetres(maxX) << " mm, y " << millimetres(minY) << " .. "
      << millimetres(maxY) << " mm, last position " << millimetres(x) << " " << millimetres(y) << "\n";
  out << "blocks:\n";
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    out << "  " << number << ": colour " << blocks[k].colour << ", first record " << blocks[k].firstRecord
        << ", stitches " << blocks[k].stitches << ", jumps " << blocks[k].jumps;
    // HasEntry is called on the type, so whether a block gets an entry depends only on its number
    // (counted from 1), not on this record's colorChangeCount.
    if (SidecarHeader::HasEntry(number)) {
      const ColorChangeEntry e = header.Entry(number);
      out << ", needle " << e.Needle() << (e.Stop() ? ", stop" : "") << (e.Borer() ? ", borer" : "")
          << (e.FrameOut() ? ", frame-out" : "") << ", speed " << e.SpeedChange();
    } else {
      out << ", no sidecar entry";
    }
    out << "\n";
  }
  // Four bytes printed as two hex digits each, separated by single spaces, take 11 characters plus
  // the terminator, which fits in 16.
  char magic[16];
  std::snprintf(magic, sizeof magic, "%02X %02X %02X %02X", header.Data()[0], header.Data()[1], header.Data()[2],
                header.Data()[3]);
  out << "sidecar fields: magic " << magic << ", colorChangeCount " << header.ColorChangeCount() << ", scale "
      << header.ScaleX() << " " << header.ScaleY() << ", angle " << header.Angle() << ", width " << header.Width()
      << ", conversion " << header.Conversion() << ", offset " << header.OffsetX() << " " << header.OffsetY()
      << ", frame-out " << header.FrameOutX() << " " << header.FrameOutY() << ", repeat " << int(header.PiecesX())
      << " x " << int(header.PiecesY()) << " (" << header.PiecesTotal() << "), space " << header.SpaceX() << " "
      << header.SpaceY() << ", priority " << header.Priority() << ", production mark "
      << int(header.ProductionMark()) << ", name \"" << header.Name() << "\"\n";
  // The full list comes last, one line per record with its index, and those indexes match each
  // block's "first record".
  if (options.listRecords) {
    out << "record list:\n";
    for (std::size_t i = 0; i < records.size(); ++i) out << "  " << i << ": " << recordText(records[i]) << "\n";
  }
  return out.str();
}
