// The drag preview of a line: where a move, turn, bend, slant or scale would put its objects.

#include "lan/lettering/model/TEmbLines.h"

std::vector<DragOutline> TEmbLines::DragOutlines(double, double, double, const LayoutRect&, LayoutPoint,
                                                 LayoutPoint, int) const {
  return {};
}
void TEmbLines::DrawDragOutline(LayoutCanvas&, double, double, double, const LayoutRect&, LayoutPoint,
                                LayoutPoint, int) const {}
LayoutRect TEmbLines::BoxAt(const LayoutRect& box, LayoutPoint, std::int32_t) { return box; }
LayoutPoint TEmbLines::OutlineToScreen(LayoutPoint corner, LayoutPoint, double, LayoutPoint, double, double) {
  return corner;
}
