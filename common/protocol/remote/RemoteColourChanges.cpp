/*
 * Holds the colour-change entries of a machine's needle and frame-out replies while they are
 * edited, and builds the frames that set them back. RemoteNeedleList keeps two copies: received,
 * as last replied or set, and work, which each edit changes through the current row; CommitForSet
 * copies work into received before building the frame. RemoteFrameOutList edits its single list in
 * place, and the free functions convert each two-byte entry and build the display rows.
 */
#include "common/protocol/remote/RemoteColourChanges.h"

namespace {

std::vector<ColorChangeEntry> entriesOf(const std::vector<remote::ColorChangeEntry>& entries, std::size_t count) {
  std::vector<ColorChangeEntry> out;
  out.reserve(count);
  // Takes at most count entries, and never more than the reply holds.
  for (std::size_t i = 0; i < count && i < entries.size(); ++i) out.push_back(entryOf(entries[i]));
  return out;
}

std::vector<remote::ColorChangeEntry> frameEntriesOf(const std::vector<ColorChangeEntry>& entries) {
  std::vector<remote::ColorChangeEntry> out;
  out.reserve(entries.size());
  for (ColorChangeEntry entry : entries) out.push_back(frameEntryOf(entry));
  return out;
}

}  // namespace

ColorChangeEntry entryOf(remote::ColorChangeEntry entry) { return {entry.needleByte, entry.flagsByte}; }
remote::ColorChangeEntry frameEntryOf(ColorChangeEntry entry) { return {entry.b0, entry.b1}; }

std::vector<NeedleBlockRow> colourChangeRows(const std::vector<ColorChangeEntry>& entries, const NeedleColours& colours) {
  std::vector<NeedleBlockRow> rows;
  rows.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    NeedleBlockRow row;
    row.number = static_cast<int>(i + 1);
    row.entry = entries[i];
    row.colour = colours.DialogColour(entries[i].Needle());
    rows.push_back(row);
  }
  return rows;
}

// ---- needles ----------------------------------------------------------------------------------

void RemoteNeedleList::TakeReply(const remote::NeedleReply& reply) {
  received_ = entriesOf(reply.entries, reply.rows());
  work_ = received_;
  hasData_ = true;
  // No row is current after a reply, so an index into the old list cannot point past a shorter new
  // one; the selected needle and the shown speed are kept.
  current_ = -1;
}

ColorChangeEntry RemoteNeedleList::CurrentEntry() const {
  // With no current row an all-zero entry is returned.
  return current_ < 0 ? ColorChangeEntry{} : work_[static_cast<std::size_t>(current_)];
}

void RemoteNeedleList::SelectRow(int row) {
  if (row < 0 || row >= Count()) return;
  current_ = row;
  const std::uint8_t speed = work_[static_cast<std::size_t>(row)].b1 & SpeedChange::Mask;
  // A speed in byte 1 without a name leaves the shown speed as it was.
  if (namedSpeedChange(speed)) shownSpeed_ = speed;
}

void RemoteNeedleList::SelectFirst() {
  // Cleared first so that an empty list, where SelectRow(0) returns early, ends with no row
  // current.
  current_ = -1;
  SelectRow(0);
}

void RemoteNeedleList::SelectNeedle(int needle) {
  if (needle >= 1 && needle <= Needles) selectedNeedle_ = needle;
}

void RemoteNeedleList::PressNeedle(int needle) {
  if (needle < 1 || needle > Needles) return;
  selectedNeedle_ = needle;
  // Below this point a current row is needed; needle 16, or a press with no current row, changes
  // only the selection.
  if (needle == Needles || current_ < 0) return;
  ColorChangeEntry& entry = work_[static_cast<std::size_t>(current_)];
  if (entry.Needle() == needle) return;
  entry.b0 = static_cast<std::uint8_t>(needle);
  // Called after byte 0 is written, so ChooseSpeed also puts the normal speed into the current
  // entry.
  if (shownSpeed_ != SpeedChange::Normal) ChooseSpeed(SpeedChange::Normal);
}

void RemoteNeedleList::SetStop(bool stop) {
  if (current_ < 0) return;
  ColorChangeEntry& entry = work_[static_cast<std::size_t>(current_)];
  entry = withStop(entry, stop);
}

void RemoteNeedleList::SetBorer(bool borer) {
  if (current_ < 0) return;
  ColorChangeEntry& entry = work_[static_cast<std::size_t>(current_)];
  entry = withBorer(entry, borer);
}

void RemoteNeedleList::ChooseSpeed(std::uint8_t speed) {
  // The shown speed changes even with no current row; only the write to the entry needs one.
  shownSpeed_ = speed & SpeedChange::Mask;
  if (current_ < 0) return;
  ColorChangeEntry& entry = work_[static_cast<std::size_t>(current_)];
  entry = withSpeedChange(entry, speed);
}

void RemoteNeedleList::ZeroAll() {
  // Only the work list is zeroed; received keeps the machine's entries until CommitForSet.
  for (ColorChangeEntry& entry : work_) entry = {};
  SelectFirst();
}

Bytes RemoteNeedleList::CommitForSet() {
  received_ = work_;
  return remote::buildNeedleSet(static_cast<std::uint8_t>(Count()), frameEntriesOf(received_));
}

// ---- frame out --------------------------------------------------------------------------------

void RemoteFrameOutList::TakeReply(const remote::FrameOutReply& reply) {
  entries_ = entriesOf(reply.entries, reply.entries.size());
  x_ = reply.x;
  y_ = reply.y;
  hasData_ = true;
}

bool RemoteFrameOutList::Marked(int row) const {
  return row >= 0 && row < Count() && entries_[static_cast<std::size_t>(row)].FrameOut();
}

void RemoteFrameOutList::SetMark(int row, bool marked) {
  if (row < 0 || row >= Count()) return;
  ColorChangeEntry& entry = entries_[static_cast<std::size_t>(row)];
  entry = withFrameOut(entry, marked);
}

Bytes RemoteFrameOutList::BuildSet(std::int16_t x, std::int16_t y) const {
  // Uses the x and y passed in, not the distances stored from the reply.
  return remote::buildFrameOutSet(x, y, frameEntriesOf(entries_));
}
