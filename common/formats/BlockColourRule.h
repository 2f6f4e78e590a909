#pragma once
// The colour number each colour block of a design gets while it is read.
//
// Blocks are counted by an 8-bit counter that starts at 1 (block 1, the colour change every
// list opens with, takes 1; after block 255 it wraps to 0). A colour change with no move
// (and the opening one) looks up its block's needle in the sidecar entry of that block; the
// needle gives the colour: needle 0 takes the reader's own running "needle-0 number" (one
// more for every use, and never reset between reads of one reader), needles 1..15 their
// needle colour, other needles 0. No sidecar, no entry (blocks after 250, a short sidecar) or
// a colour change that carries a move: the counter value stays.

#include <cstdint>

#include "common/core/Bytes.h"
#include "common/formats/NeedleColours.h"

class BlockColourRule {
 public:
  // `sidecar`: the sidecar file's bytes, empty when the design has none.
  BlockColourRule(ByteView sidecar, const NeedleColours& needles, std::uint32_t& needleZeroNumber)
      : sidecar_(sidecar), needles_(needles), needleZeroNumber_(needleZeroNumber) {}

  // Colour of the next block; `lookUpNeedle` for the opening colour change and colour changes
  // without a move.
  std::uint8_t NextBlock(bool lookUpNeedle);
  int BlocksSoFar() const { return block_; }

 private:
  std::uint8_t colourOfNeedle(int needle);

  ByteView sidecar_;
  const NeedleColours& needles_;
  std::uint32_t& needleZeroNumber_;
  std::uint8_t counter_ = 1;
  int block_ = 0;
};
