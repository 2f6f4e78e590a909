#pragma once
// A design of n colour blocks as a design window holds it: block k starts with the colour
// change [0x81, k] and has one stitch; the list ends with [0x80, 0].

#include <vector>

#include "common/formats/PatternInfo.h"
#include "common/formats/StitchList.h"

struct BlockDesign {
  std::vector<ColorBlock> blocks;
  StitchList stitches;
};

inline BlockDesign blockDesign(int n) {
  BlockDesign design;
  for (int k = 1; k <= n; ++k) {
    design.stitches.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(k & 0xFF)));
    design.stitches.Append(StitchRecord::Move(1, 1));
    ColorBlock block;
    block.color = k & 0xFF;
    block.firstStitch = k - 1;
    block.recordCount = 2;
    block.number = k;
    design.blocks.push_back(block);
  }
  design.stitches.Append(StitchRecord::End());
  return design;
}

// The colour numbers of the design's colour changes, in order.
inline std::vector<int> changeColours(const StitchList& list) {
  std::vector<int> colours;
  for (const StitchRecord& r : list.Records())
    if (r.IsColourChange()) colours.push_back(r.Colour());
  return colours;
}
