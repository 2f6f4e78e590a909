#pragma once
// The needle table of a design being edited: which needle sews each colour block, where the
// machine stops and which speed change applies, and the colour of each needle. The needle
// selection windows are views over it.
//
// It works on copies: the work rows (the design's blocks with their sidecar entries), the work
// stitch list (whose colour changes it recolours) and the 250-slot entry table that goes into
// the sidecar. The design's own lists change only through ApplyNeedleColours (leaving the
// palette) and Commit (a save that succeeded). Blocks after 250 have no entry: they are listed
// but nothing assigns them a needle, and nothing is read or written past the 250 entries.

#include <array>
#include <cstdint>
#include <vector>

#include "common/formats/NeedleBlockRows.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"

class SettingsStore;

class NeedleAssignment {
 public:
  static constexpr int Needles = 16;       // needle 16 has no colour of its own (always 0)
  static constexpr int TableSlots = static_cast<int>(SidecarOffset::EntryCount);

  // The rows take the entries of `header`; the needles 1..15 the colours the windows show.
  NeedleAssignment(const std::vector<ColorBlock>& blocks, const StitchList& stitches, const SidecarHeader& header,
                   const NeedleColours& colours);

  const std::vector<NeedleBlockRow>& Rows() const { return rows_; }
  int BlockCount() const { return static_cast<int>(rows_.size()); }
  const StitchList& WorkStitches() const { return stitches_; }
  // Slot k (1..250) of the entry table; an empty entry for any other k.
  ColorChangeEntry TableEntry(int block) const;

  // The current block (row index from 0); -1 for none (a design without blocks).
  int CurrentRow() const { return current_; }
  // A row outside the list changes nothing. The speed shown follows the row's entry when it
  // is one of the five with a name; otherwise the speed shown stays.
  void SelectRow(int row);
  ColorChangeEntry CurrentEntry() const;
  bool CurrentEditable() const;
  // The speed change the window shows (SpeedChange::Normal ... Spm).
  std::uint8_t ShownSpeed() const { return shownSpeed_; }

  int SelectedNeedle() const { return selectedNeedle_; }
  void SelectNeedle(int needle);
  // The colour number of needle 1..16 (0 for 16 and for any other number).
  int NeedleColour(int needle) const;

  // The operator pressed needle `needle` (1..16) outside the palette: the current block takes
  // the needle's colour (in its row and its colour change); a different needle replaces entry
  // byte 0 (stop and borer cleared) and the shown speed returns to normal, applied as a speed
  // choice; the same needle keeps byte 0. A read-only row only selects the needle.
  void PressNeedle(int needle);
  // Stop (entry byte 0 bit 7) of the current block.
  void SetStop(bool stop);
  // Borer (entry byte 0 bit 6) of the current block.
  void SetBorer(bool borer);
  // Entry byte 1 of the current block becomes `speed` with its frame-out bit kept.
  void ChooseSpeed(std::uint8_t speed);
  // Every block takes colour k (its number in order) and an empty entry; the colour changes of
  // the work stitch list are numbered 1, 2, 3 ... (modulo 256). The design is not touched.
  void Reset(const std::vector<ColorBlock>& blocks, const StitchList& stitches);

  // Palette mode: a palette entry picked for the selected needle. Needles 1..15 take it as
  // their colour, and every block of that needle takes it in the design's blocks and in the
  // work rows; needle 16 keeps colour 0 and its blocks take 0. Anything else changes nothing.
  void PickPaletteColour(int index, std::vector<ColorBlock>& designBlocks);
  // Leaving the palette: the design's blocks are remade from the work rows in their needles'
  // colours (no needle, and needle 16, give 0), and its stitch list from the work stitch list
  // with the colour change of each block recoloured the same way (in both lists). Block 1
  // becomes current.
  void ApplyNeedleColours(std::vector<ColorBlock>& designBlocks, StitchList& designStitches);
  // NDLCOL NdlCol1..NdlCol15 from the colours of needles 1..15.
  void SaveNeedleColours(SettingsStore& store) const;

  // The entries of blocks 1..min(n, 250) and the colour-change count min(n, 250) into `header`.
  void PutEntries(SidecarHeader& header) const;
  // After a save: the design's blocks and stitch list become the work copies.
  void CommitLists(std::vector<ColorBlock>& designBlocks, StitchList& designStitches) const;

 private:
  void build(const StitchList& stitches);
  void recolourChange(StitchList& list, int block, std::uint8_t colour) const;
  std::uint8_t colourOfNeedle(int needle) const;

  std::vector<NeedleBlockRow> rows_;
  StitchList stitches_;
  std::vector<std::size_t> changeAt_;  // index of block k's colour change (k from 1) in the lists
  std::array<ColorChangeEntry, SidecarOffset::EntryCount> table_{};
  std::array<int, Needles> colours_{};  // needle m at m - 1
  int current_ = -1;
  int selectedNeedle_ = 1;
  std::uint8_t shownSpeed_ = SpeedChange::Normal;
};

// The needle table is in use when an entry of blocks 1..min(n, 250) has a non-zero byte 0.
bool needleTableInUse(const SidecarHeader& header, int blocks);
