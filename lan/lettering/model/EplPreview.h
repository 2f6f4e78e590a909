#pragma once
// What an EPL export hands its writer besides the stitches: the pattern information and the
// colour blocks (ComputeEplHeader), and the 33 one-bit 56 x 56 pictures the machine's display
// shows (TLcdData): slot 0 the outline of the whole design, slots 1..32 each colour block
// filled.

#include <cstdint>
#include <span>
#include <vector>

#include "common/formats/StitchList.h"
#include "lan/lettering/model/PluginCalls.h"
#include "plugins/include/zv_plugin.h"

inline constexpr int LcdSide = 56;        // pixels a side
inline constexpr int LcdRowBytes = 7;     // one bit a pixel, leftmost pixel in bit 0x80
inline constexpr int LcdSlotBytes = 504;  // 56 rows of 7 bytes
inline constexpr int LcdSlots = 33;       // the whole design and 32 colour blocks

using LcdImages = std::span<std::uint8_t, ZV_EPL_IMAGE_BYTES>;

// One walk over `list`: records, colour changes, width, height and the extremes of the running
// position (end x and end y left 0), and one block a colour change appended to `blocks`.
PluginCalls::EplInfo ComputeEplHeader(const StitchList& list, std::vector<ZvEplColorBlock>& blocks);

class TLcdData {
 public:
  // Clears the slots Render fills. `list`, `blocks`, `info` and `images` must outlive the object.
  TLcdData(const StitchList& list, const std::vector<ZvEplColorBlock>& blocks, const PluginCalls::EplInfo& info,
           LcdImages images);
  // Fills slot 0 and one slot for each colour block (at most 32).
  void Render();

 private:
  const StitchList& list_;
  const std::vector<ZvEplColorBlock>& blocks_;
  const PluginCalls::EplInfo& info_;
  LcdImages images_;
};
