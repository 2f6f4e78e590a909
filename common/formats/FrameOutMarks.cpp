/*
 * Keeps work copies of a design's block rows, stitch list and first entries while frame-out marks
 * are edited. The constructor builds the rows from the blocks and header and fills the entry table
 * from the leading rows. SetMark changes a row's entry and copies its byte 1 into the table.
 * PutEntries later writes that table into a header, and CommitLists hands the rows and stitches
 * back to the design.
 */
#include "common/formats/FrameOutMarks.h"

#include <algorithm>

#include "common/formats/DesignIndicators.h"

FrameOutMarks::FrameOutMarks(const std::vector<ColorBlock>& blocks, const StitchList& stitches,
                             const SidecarHeader& header)
    : rows_(needleBlockRows(blocks, header)), stitches_(stitches) {
  // Only as many rows as the table has slots are copied; rows past that keep their entry in
  // `rows_` alone.
  for (std::size_t k = 0; k < rows_.size() && k < table_.size(); ++k) table_[k] = rows_[k].entry;
}

bool FrameOutMarks::Editable(int row) const {
  // The bounds test comes first, so the vector is never indexed with a negative or too-large row.
  return row >= 0 && row < BlockCount() && rows_[static_cast<std::size_t>(row)].editable;
}

bool FrameOutMarks::Marked(int row) const {
  return row >= 0 && row < BlockCount() && rows_[static_cast<std::size_t>(row)].entry.FrameOut();
}

void FrameOutMarks::SetMark(int row, bool marked) {
  if (!Editable(row)) return;
  ColorChangeEntry& entry = rows_[static_cast<std::size_t>(row)].entry;
  entry = withFrameOut(entry, marked);
  // Only byte 1 is mirrored into the table, so the table's other bytes keep what the constructor
  // copied.
  table_[static_cast<std::size_t>(row)].b1 = entry.b1;
}

ColorChangeEntry FrameOutMarks::TableEntry(int block) const {
  // Blocks count from 1: block k reads slot k-1, and a block the header has no entry for gives a
  // default entry.
  if (!SidecarHeader::HasEntry(block)) return {};
  return table_[static_cast<std::size_t>(block - 1)];
}

void FrameOutMarks::PutEntries(SidecarHeader& header, int colorChanges) const {
  const int blocks = std::min(BlockCount(), static_cast<int>(SidecarOffset::EntryCount));
  for (int k = 1; k <= blocks; ++k) header.SetEntry(k, table_[static_cast<std::size_t>(k - 1)]);
  header.SetColorChangeCountClamped(colorChanges);
}

void FrameOutMarks::CommitLists(std::vector<ColorBlock>& designBlocks, StitchList& designStitches) const {
  // The rows are turned back into colour blocks, so edited marks reach the design only through
  // this call.
  designBlocks = colorBlocksFromRows(rows_);
  designStitches = stitches_;
}

// The answer is the `frameOut` flag of the indicators computed for the first `blocks` entries.
bool frameOutInUse(const SidecarHeader& header, int blocks) { return UpdateIndicators(header, blocks).frameOut; }
