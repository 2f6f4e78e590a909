#include "lan/lettering/model/LayoutCaret.h"

SlopeLine LineThrough(LayoutPoint a, LayoutPoint b) {
  SlopeLine line;
  if (a.x == b.x) {
    line.vertical = true;
    line.x = a.x;
    return line;
  }
  line.slope = (double(b.y) - a.y) / (double(b.x) - a.x);
  line.intercept = a.y - line.slope * a.x;
  return line;
}

bool AreParallel(const SlopeLine& first, const SlopeLine& second) {
  if (first.vertical || second.vertical) return first.vertical && second.vertical;
  return first.slope == second.slope;
}

std::optional<LayoutPoint> LineCrossing(const SlopeLine& first, const SlopeLine& second) {
  if (AreParallel(first, second)) return std::nullopt;
  double x, y;
  if (first.vertical) {
    x = first.x;
    y = second.slope * x + second.intercept;
  } else if (second.vertical) {
    x = second.x;
    y = first.slope * x + first.intercept;
  } else {
    x = (first.intercept - second.intercept) / (second.slope - first.slope);
    y = second.slope * x + second.intercept;
  }
  return LayoutPoint{TruncateToInt(x), TruncateToInt(y)};
}

CaretSegment CaretEdge(const TCornertPoints& objectCorners, bool selected, int direction) {
  const auto& p = objectCorners.points;
  const LayoutPoint leftTop = p[0], leftBottom = p[1], rightTop = p[2], rightBottom = p[3];
  if (selected) return direction == 1 ? CaretSegment{leftTop, rightTop} : CaretSegment{leftTop, leftBottom};
  return direction == 1 ? CaretSegment{leftBottom, rightBottom} : CaretSegment{rightTop, rightBottom};
}

std::optional<CaretSegment> CaretOnView(const CaretSegment& edge, const TCornertPoints& box, int direction,
                                        bool alongEdge) {
  if (alongEdge) return edge;
  const auto& p = box.points;
  const LayoutPoint leftTop = p[0], leftBottom = p[1], rightTop = p[2], rightBottom = p[3];
  const SlopeLine first = direction == 1 ? LineThrough(rightTop, rightBottom) : LineThrough(leftTop, rightTop);
  const SlopeLine second =
      direction == 1 ? LineThrough(leftTop, leftBottom) : LineThrough(leftBottom, rightBottom);
  const SlopeLine caret = LineThrough(edge[0], edge[1]);
  const std::optional<LayoutPoint> from = LineCrossing(caret, first);
  const std::optional<LayoutPoint> to = LineCrossing(caret, second);
  if (!from || !to) return std::nullopt;
  return CaretSegment{*from, *to};
}
