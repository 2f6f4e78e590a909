/*
 * Turns a design's colour blocks and their sidecar entries into list rows and back, edits single
 * bits of an entry's two bytes, and builds the padded texts and the text colour a row shows. The
 * with* helpers take an entry by value and return the changed copy, so the caller must store the
 * result back. needleBlockRows and colorBlocksFromRows are not exact inverses: only entry byte 0
 * goes back into a block.
 */
#include "common/formats/NeedleBlockRows.h"

#include <cstdlib>

// Only bits 1-3 pick the label, so the frame-out bit never changes it: byte 1 0x0B masks to 0x0A
// and gives "sph".
std::string speedChangeLabel(std::uint8_t entryByte1) {
  switch (entryByte1 & SpeedChange::Mask) {
    case SpeedChange::Sph:
      return "sph";
    case SpeedChange::Sp1:
      return "sp1";
    case SpeedChange::Sp2:
      return "sp2";
    case SpeedChange::Spm:
      return "spm";
    default:
      return {};
  }
}

// The byte is compared unmasked, so one with its frame-out bit set matches none of the five: 0x09
// gives false although 0x09 & 0x0E is Sp1.
bool namedSpeedChange(std::uint8_t speed) {
  for (std::uint8_t choice : SpeedChoices)
    if (speed == choice) return true;
  return false;
}

ColorChangeEntry withSpeedChange(ColorChangeEntry entry, std::uint8_t speed) {
  // Bits of `speed` outside the mask are dropped, and bits 4-7 of the old byte are cleared. For
  // example, byte 1 0x01 with speed 0x08 becomes 0x09.
  entry.b1 = static_cast<std::uint8_t>((speed & SpeedChange::Mask) | (entry.b1 & 0x01));
  return entry;
}

ColorChangeEntry withStop(ColorChangeEntry entry, bool stop) {
  entry.b0 = static_cast<std::uint8_t>(stop ? (entry.b0 | 0x80) : (entry.b0 & 0x7F));
  return entry;
}

ColorChangeEntry withBorer(ColorChangeEntry entry, bool borer) {
  entry.b0 = static_cast<std::uint8_t>(borer ? (entry.b0 | 0x40) : (entry.b0 & 0xBF));
  return entry;
}

ColorChangeEntry withFrameOut(ColorChangeEntry entry, bool frameOut) {
  entry.b1 = static_cast<std::uint8_t>(frameOut ? (entry.b1 | 0x01) : (entry.b1 & 0xFE));
  return entry;
}

// k counts blocks by position from 1, not by block.number, so row k reads entry k. Rows for which
// HasEntry(k) is false keep a default entry.
std::vector<NeedleBlockRow> needleBlockRows(const std::vector<ColorBlock>& blocks, const SidecarHeader& header) {
  std::vector<NeedleBlockRow> rows;
  rows.reserve(blocks.size());
  int k = 0;
  for (const ColorBlock& block : blocks) {
    ++k;
    NeedleBlockRow row;
    row.number = block.number;
    row.colour = block.color;
    row.firstStitch = block.firstStitch;
    row.recordCount = block.recordCount;
    row.editable = SidecarHeader::HasEntry(k);
    if (row.editable) row.entry = header.Entry(k);
    rows.push_back(row);
  }
  return rows;
}

std::vector<ColorBlock> colorBlocksFromRows(const std::vector<NeedleBlockRow>& rows) {
  std::vector<ColorBlock> blocks;
  blocks.reserve(rows.size());
  for (const NeedleBlockRow& row : rows) {
    ColorBlock block;
    block.color = row.colour;
    block.firstStitch = row.firstStitch;
    block.recordCount = row.recordCount;
    block.number = row.number;
    // Byte 0 is copied whole, including its stop and borer bits. Byte 1 (speed and frame-out) is
    // not carried into the block.
    block.needle = row.entry.b0;
    blocks.push_back(block);
  }
  return blocks;
}

namespace {

// The magnitude is taken as long long so that llabs of the lowest int does not overflow. A minus
// sign counts as one more digit: -42 gives 3, and 0 gives 1.
int digitsOf(int number) {
  int digits = 1;
  for (long long n = std::llabs(static_cast<long long>(number)); n >= 10; n /= 10) ++digits;
  return number < 0 ? digits + 1 : digits;
}

}  // namespace

std::string blockNumberText(int number) {
  const int digits = digitsOf(number);
  // For example, 7 gives "    7", 42 gives "  42" and 123 gives "123". Because the minus sign
  // counts as a digit, -5 gets two blanks.
  const std::size_t blanks = digits == 1 ? 4 : digits == 2 ? 2 : 0;
  return std::string(blanks, ' ') + std::to_string(number);
}

std::string stitchPositionText(int position) {
  const int digits = digitsOf(position);
  // For example, 1234 has 4 digits and gets 2 × (6 − 4) = 4 blanks. Six or more digits get none.
  const std::size_t blanks = digits < 6 ? static_cast<std::size_t>(2 * (6 - digits)) : 0;
  return std::string(blanks, ' ') + std::to_string(position);
}

NeedleRowMarks needleRowMarks(ColorChangeEntry entry) {
  NeedleRowMarks marks;
  const int needle = entry.Needle();
  marks.needle = (needle < 10 ? std::string("  ") : std::string()) + std::to_string(needle);
  // Frame-out is checked first, so its row shows "@" and no borer even when stop or borer bits are
  // set. A stop row shows "B " as well when its borer bit is set.
  if (entry.FrameOut()) {
    marks.mark = "@";
  } else if (entry.Stop()) {
    marks.mark = "*";
    marks.borer = entry.Borer();
  } else if (entry.Borer()) {
    marks.borer = true;
    marks.showNeedle = false;
  }
  return marks;
}

ColorRef swatchTextColour(ColorRef swatch, bool keepContrast) {
  // The top byte is dropped so that the inverse and the difference use 24 bits only. Example:
  // swatch 0x808080 inverts to 0x7F7F7F, a difference of −65793, which lies within 70000, so the
  // text colour is 0x404040.
  swatch &= 0xFFFFFFu;
  const ColorRef inverse = swatch ^ 0xFFFFFFu;
  if (keepContrast) {
    const long long difference = static_cast<long long>(inverse) - static_cast<long long>(swatch);
    if (std::llabs(difference) < 70000) return swatch ^ 0xC0C0C0u;
  }
  return inverse;
}
