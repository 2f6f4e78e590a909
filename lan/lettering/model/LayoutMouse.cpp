#include "lan/lettering/model/LayoutMouse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SizingCursor CursorForAngle(double t) {
  constexpr double sixth = std::numbers::pi / 6;
  constexpr double third = std::numbers::pi / 3;
  if (-sixth <= t && t <= sixth) return SizingCursor::WestEast;
  if (sixth < t && t < third) return SizingCursor::NorthWestSouthEast;
  if (-third < t && t < -sixth) return SizingCursor::NorthEastSouthWest;
  return SizingCursor::NorthSouth;
}

double ArchPointDragAngle(double lineAngle, int direction) {
  // The arch point of a vertical line moves across x; of the others across y, a quarter turn
  // from the axis. atan(tan()) folds any turn into a half turn.
  if (direction == VerticalMode) return std::atan(std::tan(-lineAngle));
  return std::atan(std::tan(-lineAngle + std::numbers::pi / 2));
}

LayoutPoint ExtentBox::Size() const {
  if (IsEmpty()) return {0, 0};
  return {TruncateToInt(double(maxX) - double(minX)), TruncateToInt(double(maxY) - double(minY))};
}

void ExtendBox(ExtentBox& box, LayoutPoint p) {
  box.minX = std::min(box.minX, p.x);
  box.maxX = std::max(box.maxX, p.x);
  box.minY = std::min(box.minY, p.y);
  box.maxY = std::max(box.maxY, p.y);
}

void ExtendBoxByCorners(ExtentBox& box, const TSglList<TCornertPoints>& corners) {
  corners.ForEach([&box](const TCornertPoints& object) {
    for (std::size_t i = 0; i < 4; ++i) ExtendBox(box, object.points[i]);
  });
}

BandMeasure::BandMeasure(const LayoutRect& band)
    : band_{std::min(band.left, band.right), std::min(band.top, band.bottom), std::max(band.left, band.right),
            std::max(band.top, band.bottom)} {}

bool BandMeasure::Contains(LayoutPoint p) const {
  return band_.left <= p.x && p.x <= band_.right && band_.top <= p.y && p.y <= band_.bottom;
}

bool BandMeasure::AddLine(const TSglList<TCornertPoints>& corners) {
  if (corners.IsEmpty()) return false;
  bool inside = true;
  corners.ForEach([&](const TCornertPoints& object) {
    for (std::size_t i = 0; i < 4 && inside; ++i) inside = Contains(object.points[i]);
  });
  if (!inside) return false;
  ExtendBoxByCorners(box_, corners);
  ++enclosed_;
  return true;
}
