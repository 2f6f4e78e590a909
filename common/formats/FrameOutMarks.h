#pragma once
// The frame-out marks of a design being edited (entry byte 1 bit 0 of each colour block) and
// its frame-out distances. Works on copies of the design's blocks and stitch list and a
// 250-slot entry table; the frame-out windows are views over it. Blocks after 250 have no
// entry: they are listed, cannot be marked, and nothing is read or written past the 250.

#include <array>
#include <cstdint>
#include <vector>

#include "common/formats/NeedleBlockRows.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"

class FrameOutMarks {
 public:
  FrameOutMarks(const std::vector<ColorBlock>& blocks, const StitchList& stitches, const SidecarHeader& header);

  const std::vector<NeedleBlockRow>& Rows() const { return rows_; }
  int BlockCount() const { return static_cast<int>(rows_.size()); }
  bool Editable(int row) const;
  bool Marked(int row) const;
  // Sets or clears bit 0 of entry byte 1 of the row's block; the other bits stay. A row outside
  // the list or without an entry changes nothing.
  void SetMark(int row, bool marked);
  ColorChangeEntry TableEntry(int block) const;

  // The entries of blocks 1..min(n, 250) into `header`, and its colour-change count
  // min(`colorChanges`, 250).
  void PutEntries(SidecarHeader& header, int colorChanges) const;
  // The design's blocks and stitch list become the work copies.
  void CommitLists(std::vector<ColorBlock>& designBlocks, StitchList& designStitches) const;

 private:
  std::vector<NeedleBlockRow> rows_;
  StitchList stitches_;
  std::array<ColorChangeEntry, SidecarOffset::EntryCount> table_{};
};

// Frame-out is in use when an entry of blocks 1..min(n, 250) has its frame-out bit.
bool frameOutInUse(const SidecarHeader& header, int blocks);
