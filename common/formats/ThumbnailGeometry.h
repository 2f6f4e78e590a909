#pragma once
// Measuring a design and fitting it into a picture box of a given size: every picture of a
// design (the machine window's thumbnail, the design and file information dialogs, the
// browser's thumbnails) is placed and drawn by these rules, each into a box of its own size.
//
// Positions are running sums of moves in tenths of a millimetre. They are kept in 64 bits:
// a file at the size cap can hold enough moves in one direction to leave the 32-bit range.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/formats/DesignDrawing.h"
#include "common/formats/StitchRecord.h"

struct ThumbnailGeometry {
  std::int64_t width = 0;   // maxX - minX
  std::int64_t height = 0;  // maxY - minY
  // Extents of the running position over every move, the start (0, 0) included; y upwards.
  std::int64_t maxX = 0;
  std::int64_t maxY = 0;
  std::int64_t minX = 0;
  std::int64_t minY = 0;
  // Where drawing starts, in design units, measured from the box's top left with y downwards.
  std::int64_t originX = 0;
  std::int64_t originY = 0;
  // Never 0. Positive: pixels = units x scale. Negative: pixels = units / -scale.
  std::int64_t scale = 1;

  // Integer division truncates toward zero, as the pictures have always been placed.
  std::int64_t ToBitmapUnits(std::int64_t units) const { return scale > 0 ? units * scale : units / -scale; }
  std::int64_t ToDesignUnits(std::int64_t pixels) const { return scale < 0 ? pixels * -scale : pixels / scale; }
};

// What the information dialogs count in the measuring pass.
struct DesignCounts {
  // Move records (stitches and the moves of jumps) after the list's first colour change.
  std::uint64_t stitches = 0;
  // Colour changes followed by a record that is not the end record.
  std::uint64_t colorBlocks = 0;
};

// Sets the extents, width and height of `geometry` from the records (scale and origin are left
// alone). The end record ends the design: moves after it are neither measured nor drawn.
DesignCounts MeasureDesign(std::span<const StitchRecord> records, ThumbnailGeometry& geometry);

// The scale at which a design of width x height units fits a box of boxWidth x boxHeight pixels:
//  - width or height below 1: 1;
//  - too wide or too high for the box: -d for the smallest d with width / d <= boxWidth and
//    height / d <= boxHeight;
//  - otherwise the largest s with width x s < boxWidth and height x s < boxHeight, at least 1.
// A box without area gets 1 (nothing can be drawn in it anyway).
std::int64_t FitThumbnailScale(std::int64_t boxWidth, std::int64_t boxHeight, std::int64_t width,
                               std::int64_t height);

// Scale and origin for a measured design, so that its extent lands centred in the box with its
// top (maxY) at pixel row (boxHeight - height in pixels) / 2.
void PlaceInBox(ThumbnailGeometry& geometry, std::int64_t boxWidth, std::int64_t boxHeight);

// MeasureDesign followed by PlaceInBox.
DesignCounts MeasureAndPlace(std::span<const StitchRecord> records, ThumbnailGeometry& geometry,
                             std::int64_t boxWidth, std::int64_t boxHeight);

// Where drawing ended: the position after the last move drawn, in the origin's frame (design
// units, y downwards).
struct DrawnEnd {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// Draws the records as 1-pixel lines from the origin: each move draws a line to its end point
// in the colour of the current block (black before the first colour change); the move after a
// jump marker moves the pen without drawing; the end record stops. Lines include both end
// points; what lies outside the surface is clipped. Pixels that no line touches are left as
// they were. This is the design drawing walk with the pictures' rules: no jump lines, every
// colour change sets the pen, the end record ends the design.
DrawnEnd DrawThumbnail(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry,
                       PixelSurface& surface);
