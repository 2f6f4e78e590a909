/*
 * Keeps the needle assignment of a design's colour blocks while it is edited: one row per block, a
 * table of colour-change entries for the sidecar header, a working copy of the stitch list and the
 * colour of each needle. Edits change the selected row, copy its entry bytes into the table and
 * recolour that block's colour-change record in the stitch copy. The design's own lists and header
 * change only through ApplyNeedleColours, CommitLists and PutEntries.
 */
#include "common/formats/NeedleAssignment.h"

#include <algorithm>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DesignIndicators.h"

// The last needle always gets colour 0; the table takes only as many rows as it has slots.
NeedleAssignment::NeedleAssignment(const std::vector<ColorBlock>& blocks, const StitchList& stitches,
                                   const SidecarHeader& header, const NeedleColours& colours) {
  for (int m = 1; m < Needles; ++m) colours_[static_cast<std::size_t>(m - 1)] = colours.DialogColour(m);
  colours_[Needles - 1] = 0;
  rows_ = needleBlockRows(blocks, header);
  for (std::size_t k = 0; k < rows_.size() && k < table_.size(); ++k) table_[k] = rows_[k].entry;
  build(stitches);
  SelectRow(0);
}

// changeAt_[k] is the record index of the colour change that begins block k + 1, which is how
// recolourChange finds a block.
void NeedleAssignment::build(const StitchList& stitches) {
  stitches_ = stitches;
  changeAt_.clear();
  const auto records = stitches_.Records();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].IsColourChange()) changeAt_.push_back(i);
}

// `block` counts from 1; a block the header has no entry for gives an empty entry.
ColorChangeEntry NeedleAssignment::TableEntry(int block) const {
  if (!SidecarHeader::HasEntry(block)) return {};
  return table_[static_cast<std::size_t>(block - 1)];
}

void NeedleAssignment::SelectRow(int row) {
  if (row < 0 || row >= BlockCount()) return;
  current_ = row;
  // The speed shown follows the row only when its speed bits are a named speed change; otherwise
  // the previous speed stays shown.
  const std::uint8_t speed = rows_[static_cast<std::size_t>(row)].entry.b1 & SpeedChange::Mask;
  if (namedSpeedChange(speed)) shownSpeed_ = speed;
}

ColorChangeEntry NeedleAssignment::CurrentEntry() const {
  return current_ < 0 ? ColorChangeEntry{} : rows_[static_cast<std::size_t>(current_)].entry;
}

bool NeedleAssignment::CurrentEditable() const {
  return current_ >= 0 && rows_[static_cast<std::size_t>(current_)].editable;
}

void NeedleAssignment::SelectNeedle(int needle) {
  if (needle >= 1 && needle <= Needles) selectedNeedle_ = needle;
}

int NeedleAssignment::NeedleColour(int needle) const {
  if (needle < 1 || needle > Needles) return 0;
  return colours_[static_cast<std::size_t>(needle - 1)];
}

std::uint8_t NeedleAssignment::colourOfNeedle(int needle) const {
  return static_cast<std::uint8_t>(NeedleColour(needle) & 0xFF);
}

// The list's cursor is moved to the change record and put back afterwards, so replacing a record
// leaves the caller's cursor where it was.
void NeedleAssignment::recolourChange(StitchList& list, int block, std::uint8_t colour) const {
  if (block < 1 || static_cast<std::size_t>(block) > changeAt_.size()) return;
  const std::size_t at = changeAt_[static_cast<std::size_t>(block - 1)];
  if (at >= list.Count()) return;
  const std::size_t cursor = list.CursorIndex();
  list.SetCursorIndex(at);
  list.ReplaceCurrent(StitchRecord::ColourChange(colour));
  list.SetCursorIndex(cursor);
}

// The needle is selected even when the current row cannot be edited.
void NeedleAssignment::PressNeedle(int needle) {
  if (needle < 1 || needle > Needles) return;
  selectedNeedle_ = needle;
  if (!CurrentEditable()) return;
  NeedleBlockRow& row = rows_[static_cast<std::size_t>(current_)];
  row.colour = NeedleColour(needle);
  if (row.entry.Needle() != needle) {
    // The whole byte becomes the needle number, so any stop or borer bits that withStop and
    // withBorer had set in b0 are cleared.
    row.entry.b0 = static_cast<std::uint8_t>(needle);
    // A new needle sets the row back to normal speed; ChooseSpeed writes b1 into the table.
    if (shownSpeed_ != SpeedChange::Normal) ChooseSpeed(SpeedChange::Normal);
  }
  recolourChange(stitches_, current_ + 1, colourOfNeedle(needle));
  table_[static_cast<std::size_t>(current_)].b0 = row.entry.b0;
}

void NeedleAssignment::SetStop(bool stop) {
  if (!CurrentEditable()) return;
  NeedleBlockRow& row = rows_[static_cast<std::size_t>(current_)];
  row.entry = withStop(row.entry, stop);
  table_[static_cast<std::size_t>(current_)].b0 = row.entry.b0;
}

void NeedleAssignment::SetBorer(bool borer) {
  if (!CurrentEditable()) return;
  NeedleBlockRow& row = rows_[static_cast<std::size_t>(current_)];
  row.entry = withBorer(row.entry, borer);
  table_[static_cast<std::size_t>(current_)].b0 = row.entry.b0;
}

// The shown speed changes even when the row cannot be edited.
void NeedleAssignment::ChooseSpeed(std::uint8_t speed) {
  speed &= SpeedChange::Mask;
  shownSpeed_ = speed;
  if (!CurrentEditable()) return;
  NeedleBlockRow& row = rows_[static_cast<std::size_t>(current_)];
  row.entry = withSpeedChange(row.entry, speed);
  table_[static_cast<std::size_t>(current_)].b1 = row.entry.b1;
}

// Starts over from an empty header: block k gets colour k, and its colour-change record is given
// that number as its colour, e.g. block 3 gets colour 3.
void NeedleAssignment::Reset(const std::vector<ColorBlock>& blocks, const StitchList& stitches) {
  rows_ = needleBlockRows(blocks, SidecarHeader());
  for (std::size_t k = 0; k < rows_.size(); ++k) rows_[k].colour = static_cast<int>(k + 1);
  table_.fill(ColorChangeEntry{});
  build(stitches);
  for (std::size_t k = 0; k < changeAt_.size(); ++k)
    recolourChange(stitches_, static_cast<int>(k + 1), static_cast<std::uint8_t>((k + 1) & 0xFF));
  // With no rows nothing is selected; otherwise the selection is kept within the new rows.
  current_ = rows_.empty() ? -1 : std::clamp(current_, 0, BlockCount() - 1);
}

// For the last needle, colour 0 is written to the blocks and rows regardless of `index`, and its
// stored colour stays 0. The stitch copy is recoloured only later, by ApplyNeedleColours.
void NeedleAssignment::PickPaletteColour(int index, std::vector<ColorBlock>& designBlocks) {
  const int m = selectedNeedle_;
  int colour = 0;
  if (m < Needles) {
    if (index < 0 || index > 255) return;
    colours_[static_cast<std::size_t>(m - 1)] = index;
    colour = index;
  }
  for (ColorBlock& block : designBlocks)
    if ((block.needle & 0x3F) == m) block.color = colour;
  for (NeedleBlockRow& row : rows_)
    if (row.entry.Needle() == m) row.colour = colour;
}

void NeedleAssignment::ApplyNeedleColours(std::vector<ColorBlock>& designBlocks, StitchList& designStitches) {
  std::vector<ColorBlock> blocks = colorBlocksFromRows(rows_);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const int needle = rows_[k].entry.Needle();
    // Needles outside 1..Needles - 1, the last needle among them, give colour 0.
    const std::uint8_t colour = needle >= 1 && needle < Needles ? colourOfNeedle(needle) : 0;
    blocks[k].color = colour;
    recolourChange(stitches_, static_cast<int>(k + 1), colour);
  }
  designBlocks = std::move(blocks);
  designStitches = stitches_;
  current_ = rows_.empty() ? -1 : 0;
  if (current_ == 0) SelectRow(0);
}

void NeedleAssignment::SaveNeedleColours(SettingsStore& store) const {
  // The last needle's colour is not saved.
  for (int m = 1; m < Needles; ++m) writeInt(store, LanSettings::NdlColKey(m), NeedleColour(m));
}

void NeedleAssignment::PutEntries(SidecarHeader& header) const {
  // Only the first TableSlots entries are written, but the colour-change count still comes from
  // every block.
  const int blocks = std::min(BlockCount(), TableSlots);
  for (int k = 1; k <= blocks; ++k) header.SetEntry(k, table_[static_cast<std::size_t>(k - 1)]);
  header.SetColorChangeCountClamped(BlockCount());
}

void NeedleAssignment::CommitLists(std::vector<ColorBlock>& designBlocks, StitchList& designStitches) const {
  designBlocks = colorBlocksFromRows(rows_);
  designStitches = stitches_;
}

bool needleTableInUse(const SidecarHeader& header, int blocks) { return UpdateIndicators(header, blocks).needle; }
