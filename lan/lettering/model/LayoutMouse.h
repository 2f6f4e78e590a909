#pragma once
// What the mouse editing of the layout view decides without a widget: the sizing cursor shown
// over a line's arch point, the running box of a measurement, and which lines a rubber band
// wholly encloses.
//
// Layout units (0.1 mm), y downward; angles in radians.

#include <cstdint>
#include <limits>

#include "common/core/TSglList.h"
#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/TEmbroidery.h"

// The sizing cursors, by the way the pointer would move: across, the two diagonals, up-down.
enum class SizingCursor { WestEast, NorthWestSouthEast, NorthEastSouthWest, NorthSouth };

// The cursor for a drag along the angle t, t in (-pi/2, pi/2] (0 across, pi/2 up-down).
SizingCursor CursorForAngle(double t);

// The angle along which a line's arch point moves: across the line's axis, which is turned by
// `lineAngle`. Folded into (-pi/2, pi/2].
double ArchPointDragAngle(double lineAngle, int direction);

// A running box of points: smallest and largest x and y. Empty until the first point.
struct ExtentBox {
  std::int32_t minX = std::numeric_limits<std::int32_t>::max();
  std::int32_t maxX = std::numeric_limits<std::int32_t>::min();
  std::int32_t minY = std::numeric_limits<std::int32_t>::max();
  std::int32_t maxY = std::numeric_limits<std::int32_t>::min();

  bool IsEmpty() const { return minX > maxX; }
  // Width and height; (0, 0) for an empty box.
  LayoutPoint Size() const;
};

// Widens the box to take in p.
void ExtendBox(ExtentBox& box, LayoutPoint p);

// Every object corner of a line (the first four points of each entry: the fifth is no corner)
// widens the box.
void ExtendBoxByCorners(ExtentBox& box, const TSglList<TCornertPoints>& corners);

// The measurement of a rubber band over the layout, one line at a time: a line counts when every
// corner of every one of its objects lies in the band, edges included; a line without objects
// does not. Only the corners of the lines that count widen the box.
class BandMeasure {
 public:
  // `band` in layout units; its sides in any order.
  explicit BandMeasure(const LayoutRect& band);

  // True when the line with these object corners lies wholly in the band (it is then counted).
  bool AddLine(const TSglList<TCornertPoints>& corners);
  bool Contains(LayoutPoint p) const;

  int EnclosedLines() const { return enclosed_; }
  const ExtentBox& Box() const { return box_; }

 private:
  LayoutRect band_;
  ExtentBox box_;
  int enclosed_ = 0;
};
