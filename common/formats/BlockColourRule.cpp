/*
 * Hands out each block's colour number: the running 8-bit counter value, or, for a looked-up
 * colour change that has a sidecar entry, the colour of that entry's needle.
 */
#include "common/formats/BlockColourRule.h"

#include "common/formats/SidecarHeader.h"

std::uint8_t BlockColourRule::NextBlock(bool lookUpNeedle) {
  const std::uint8_t colour = counter_++;
  ++block_;
  if (!lookUpNeedle || !SidecarHeader::HasEntry(block_)) return colour;
  // Entries are two bytes each from block 1; the needle is the low six bits of the first byte.
  const std::size_t at = SidecarOffset::Entries + 2 * static_cast<std::size_t>(block_ - 1);
  if (at >= sidecar_.size()) return colour;
  return colourOfNeedle(sidecar_[at] & 0x3F);
}

std::uint8_t BlockColourRule::colourOfNeedle(int needle) {
  if (needle == 0) return static_cast<std::uint8_t>(needleZeroNumber_++ & 0xFF);
  return needles_.ReaderColour(needle);
}
