#pragma once
// The colour blocks of a design as the needle and frame-out windows list them: one row per
// block with its number, colour, first stitch and sidecar entry (needle, stop, borer, speed
// change, frame-out mark), and the texts each row shows. Both programs' needle and frame-out
// windows list blocks this way; the row painter in common/widgets draws these rows.
//
// The sidecar holds entries for blocks 1..250 only. Rows of later blocks are listed with an
// empty entry and are read-only: nothing is read from or written to the record for them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/formats/PatternInfo.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/ThreadPalette.h"

// Speed changes of entry byte 1 (bits 1-3).
namespace SpeedChange {
inline constexpr std::uint8_t Mask = 0x0E;
inline constexpr std::uint8_t Normal = 0x00;
inline constexpr std::uint8_t Sph = 0x0A;
inline constexpr std::uint8_t Sp1 = 0x08;
inline constexpr std::uint8_t Sp2 = 0x06;
inline constexpr std::uint8_t Spm = 0x02;
}  // namespace SpeedChange

// The label of a speed change ("sph", "sp1", "sp2", "spm"); empty for normal and for the values
// that have no label (0x04, 0x0C, 0x0E).
std::string speedChangeLabel(std::uint8_t entryByte1);

// The entry rules every needle window follows.
// The five speed changes a window offers (normal, sph, sp1, sp2, spm), in that order.
inline constexpr std::array<std::uint8_t, 5> SpeedChoices{SpeedChange::Normal, SpeedChange::Sph, SpeedChange::Sp1,
                                                         SpeedChange::Sp2, SpeedChange::Spm};
// True for the speed changes a window offers (entry byte 1 with its frame-out bit clear).
bool namedSpeedChange(std::uint8_t speed);
// Byte 1 becomes `speed` (bits 1-3) with its frame-out bit kept.
ColorChangeEntry withSpeedChange(ColorChangeEntry entry, std::uint8_t speed);
// Byte 0 with its stop bit (7) set or cleared.
ColorChangeEntry withStop(ColorChangeEntry entry, bool stop);
// Byte 0 with its borer bit (6) set or cleared.
ColorChangeEntry withBorer(ColorChangeEntry entry, bool borer);
// Byte 1 with its frame-out bit (0) set or cleared.
ColorChangeEntry withFrameOut(ColorChangeEntry entry, bool frameOut);

struct NeedleBlockRow {
  int number = 0;       // block number, from 1
  int colour = 0;       // thread palette index (low eight bits are drawn)
  int firstStitch = 0;  // the stitch count at which the block starts
  int recordCount = 0;
  ColorChangeEntry entry;
  bool editable = true;  // false past the 250 entries the sidecar holds

  ColorRef Swatch() const { return ThreadPalette[static_cast<std::size_t>(colour) & 0xFF]; }
};

// The rows of `blocks`, row k taking the record's entry of block k.
std::vector<NeedleBlockRow> needleBlockRows(const std::vector<ColorBlock>& blocks, const SidecarHeader& header);

// The design's blocks remade from rows: colour, first stitch, record count, number and entry
// byte 0 (the needle field); the rest 0.
std::vector<ColorBlock> colorBlocksFromRows(const std::vector<NeedleBlockRow>& rows);

// The texts of a row, padded with blanks as the lists show them right-aligned.
// Block number: 4 blanks before one digit, 2 before two, none from three.
std::string blockNumberText(int number);
// Stitch position: two blanks for each digit fewer than six.
std::string stitchPositionText(int position);

// What the swatch of a row carries. The needle number (entry byte 0 bits 0-5, two blanks
// before one digit) is shown with a frame-out or stop mark, and alone when there is no mark and
// no borer; a borer entry without either mark shows "B " and no number.
struct NeedleRowMarks {
  bool showNeedle = true;
  std::string needle;  // "  3", " 12"
  std::string mark;    // "@" (frame-out), "*" (stop), or empty
  bool borer = false;  // "B " is drawn
};
NeedleRowMarks needleRowMarks(ColorChangeEntry entry);
inline constexpr const char* BorerText = "B ";

// The colour of the text drawn on a swatch: the swatch inverted; with `keepContrast`, a swatch
// whose inverse lies within 70000 of it (as 24-bit numbers) takes the swatch XOR 0xC0C0C0.
ColorRef swatchTextColour(ColorRef swatch, bool keepContrast);
