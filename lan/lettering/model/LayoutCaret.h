#pragma once
// The caret of the layout view's selection marks: a short line at the selected object's
// leading edge (or, without a selection, at the trailing edge of the line's last object),
// stretched across the whole line's box while the line lies straight and unturned.
//
// Points are view pixels unless said otherwise; crossings are truncated toward zero.

#include <array>
#include <optional>

#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/TEmbroidery.h"

// A straight line as slope and intercept (y = slope x + intercept), or a vertical one at x.
struct SlopeLine {
  double slope = 0.0;
  double intercept = 0.0;
  bool vertical = false;
  double x = 0.0;  // for a vertical line
};

using CaretSegment = std::array<LayoutPoint, 2>;

// The line through a and b; vertical when both have the same x.
SlopeLine LineThrough(LayoutPoint a, LayoutPoint b);
// Whether the two lines never cross: equal slopes with both or neither vertical.
bool AreParallel(const SlopeLine& first, const SlopeLine& second);
// Where the two lines cross, truncated; nothing for parallel lines.
std::optional<LayoutPoint> LineCrossing(const SlopeLine& first, const SlopeLine& second);

// The edge the caret stands on, from an object's turned corners (TCornertPoints order: left-top,
// left-bottom, right-top, right-bottom): the selected object's left edge (its top edge in a
// vertical line, direction 1), or the last object's right edge (its bottom edge when vertical).
CaretSegment CaretEdge(const TCornertPoints& objectCorners, bool selected, int direction);

// The caret to draw, from the edge and the line's box corners on the view. When the line is
// turned, bent or laid on a base line (`alongEdge`), the edge itself; otherwise the edge's line
// from its crossing with one box edge to its crossing with the other (top and bottom across,
// right and left for direction 1), and nothing when it does not cross both.
std::optional<CaretSegment> CaretOnView(const CaretSegment& edge, const TCornertPoints& box, int direction,
                                        bool alongEdge);
