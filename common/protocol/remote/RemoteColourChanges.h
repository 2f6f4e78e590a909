#pragma once
// The colour changes of the design a machine holds, as its needle and frame-out dialogs on a
// remote panel edit them (both programs): taken from the machine's reply, edited by the
// operator, and sent back whole.
//
// Only what the reply holds is listed: the rows are the reply's count clamped to the entries
// the frame carries (at most 250), and only those rows go back to the machine.

#include <cstdint>
#include <vector>

#include "common/core/Bytes.h"
#include "common/formats/NeedleBlockRows.h"
#include "common/formats/NeedleColours.h"
#include "common/protocol/remote/RemoteFrames.h"

// The needle dialog's lists: the entries as the machine sent them (or as last set) and the
// work copy the operator edits.
class RemoteNeedleList {
 public:
  static constexpr int Needles = 16;  // needle 16 is selected, never assigned

  // The machine's M "PN" reply: both lists take its entries; no row is current.
  void TakeReply(const remote::NeedleReply& reply);
  bool HasData() const { return hasData_; }
  int Count() const { return static_cast<int>(work_.size()); }
  const std::vector<ColorChangeEntry>& Work() const { return work_; }
  const std::vector<ColorChangeEntry>& Received() const { return received_; }

  // The row the panels, Stop and the speed choice act on; -1 for none.
  int Current() const { return current_; }
  ColorChangeEntry CurrentEntry() const;
  // A row of the list becomes current; the shown speed follows its entry when it is one of
  // the five with a name. A row outside the list changes nothing.
  void SelectRow(int row);
  // The first row becomes current (none in an empty list).
  void SelectFirst();
  // No row is current: panels, Stop, Borer and the speed choice change nothing.
  void SelectNone() { current_ = -1; }

  std::uint8_t ShownSpeed() const { return shownSpeed_; }
  int SelectedNeedle() const { return selectedNeedle_; }
  // Needle 1..16 becomes the selected one (the palette's), nothing else changes.
  void SelectNeedle(int needle);
  // Needle 1..15 pressed: the current entry takes it as byte 0 (stop and borer cleared) and
  // the shown speed returns to normal, written as a speed choice when it was not normal; an
  // entry that has this needle already stays as it is. Needle 16 is only selected.
  void PressNeedle(int needle);
  void SetStop(bool stop);
  void SetBorer(bool borer);
  // Byte 1 of the current entry becomes `speed`, its frame-out bit kept.
  void ChooseSpeed(std::uint8_t speed);
  // Every listed entry becomes 0x00 0x00; the first row is current.
  void ZeroAll();

  // Set: the received list becomes the work list, and the frame that carries it.
  Bytes CommitForSet();

 private:
  std::vector<ColorChangeEntry> received_;
  std::vector<ColorChangeEntry> work_;
  bool hasData_ = false;
  int current_ = -1;
  int selectedNeedle_ = 1;
  std::uint8_t shownSpeed_ = SpeedChange::Normal;
};

// The frame-out dialog's list: the distances and each colour change's frame-out mark.
class RemoteFrameOutList {
 public:
  // The machine's M "PF" reply: its distances and its entries.
  void TakeReply(const remote::FrameOutReply& reply);
  bool HasData() const { return hasData_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<ColorChangeEntry>& Entries() const { return entries_; }
  std::int16_t ReplyX() const { return x_; }
  std::int16_t ReplyY() const { return y_; }

  bool Marked(int row) const;
  // Sets or clears bit 0 of byte 1 of the row's entry; the other bits stay. A row outside the
  // list changes nothing.
  void SetMark(int row, bool marked);

  // The frame that sets the distances and the marks.
  Bytes BuildSet(std::int16_t x, std::int16_t y) const;

 private:
  std::vector<ColorChangeEntry> entries_;
  bool hasData_ = false;
  std::int16_t x_ = 0;
  std::int16_t y_ = 0;
};

// The rows of a machine's colour-change list: row k (from 1) with entry k, in the colour of its
// needle (needles 1..15 as the dialogs show them, colour 0 for any other needle).
std::vector<NeedleBlockRow> colourChangeRows(const std::vector<ColorChangeEntry>& entries, const NeedleColours& colours);

// Conversions between the frames' entries and the rows' entries (the same two bytes).
ColorChangeEntry entryOf(remote::ColorChangeEntry entry);
remote::ColorChangeEntry frameEntryOf(ColorChangeEntry entry);
