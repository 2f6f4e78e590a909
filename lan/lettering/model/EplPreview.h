#pragma once
// What an EPL export hands its writer besides the stitches: the pattern information and the
// colour blocks (ComputeEplHeader), and the 33 one-bit 56 x 56 pictures the machine's display
// shows (TLcdData): slot 0 the outline of the whole design, slots 1..32 each colour block
// filled.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/formats/StitchList.h"
#include "common/formats/ThreadPalette.h"
#include "lan/lettering/model/PluginCalls.h"
#include "plugins/include/zv_plugin.h"

inline constexpr int LcdSide = 56;        // pixels a side
inline constexpr int LcdRowBytes = 7;     // one bit a pixel, leftmost pixel in bit 0x80
inline constexpr int LcdSlotBytes = 504;  // 56 rows of 7 bytes
inline constexpr int LcdSlots = 33;       // the whole design and 32 colour blocks

using LcdImages = std::span<std::uint8_t, ZV_EPL_IMAGE_BYTES>;

// One walk over `list`: records (all of them, the end record included), colour changes, width,
// height and the extremes of the running position (y upwards as stored; the start point always
// counts; end x and end y left 0), and one block a colour change appended to `blocks`: its
// colour as a COLORREF, the index of its [0x81, B] record and its record count. The first block
// counts from the list's first record, every later one from the record after its own colour
// change; each counts up to the record before the next colour change, the last one to the end.
// A list without any colour change is one block: index 0, colour 0, every record.
PluginCalls::EplInfo ComputeEplHeader(const StitchList& list, std::vector<ZvEplColorBlock>& blocks);

// One 56 x 56 picture being drawn: RGB colours, white where nothing is drawn.
using LcdBitmap = std::array<ColorRef, LcdSide * LcdSide>;

class TLcdData {
 public:
  // Clears all 33 slots. `list`, `blocks`, `info` and `images` must outlive the object. The
  // scale (0.1 mm a pixel) makes the larger extent of the design span 55 pixels; a design of no
  // size is drawn at 1.
  TLcdData(const StitchList& list, const std::vector<ZvEplColorBlock>& blocks, const PluginCalls::EplInfo& info,
           LcdImages images);
  // Fills slot 0 with the edges of the whole design in its colours, and slot k (1..32) with
  // every stitch line of colour block k (the stitches after the k-th colour change). A design of
  // more than 32 colour changes shows its first 32 blocks.
  void Render();

  double Scale() const { return scale_; }
  // The colour blocks Render draws: the design's colour changes, at most 32.
  int BlocksDrawn() const { return blocksDrawn_; }

 private:
  // Draws the whole design (block 0) or block k into bitmap_, lines leaving out their end pixel.
  void DrawStitches(int block);
  void StoreEdgeImage();
  void StoreSolidImage(int slot);

  const StitchList& list_;
  const std::vector<ZvEplColorBlock>& blocks_;  // kept for the writer; the pictures come from the list
  const PluginCalls::EplInfo& info_;
  LcdImages images_;
  double scale_ = 1.0;
  int blocksDrawn_ = 0;
  LcdBitmap bitmap_{};
};
