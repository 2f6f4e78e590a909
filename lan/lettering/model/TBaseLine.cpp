// Base lines: guide curves along which a line's objects can be laid.

#include "lan/lettering/model/TBaseLine.h"

TBaseLine::TBaseLine(int type) : type_(type) {}

void TBaseLine::AddPoint(std::int32_t x, std::int32_t y) { points_.push_back({double(x), double(y)}); }
void TBaseLine::AddDoublePoint(double x, double y) { points_.push_back({x, y}); }
int TBaseLine::PointCapacity() const { return 0; }
BezierSegment TBaseLine::GetSegment(std::size_t) const { return {}; }
std::optional<std::size_t> TBaseLine::LastUnselectedPoint() const { return std::nullopt; }
LayoutPoint TBaseLine::Centre() const { return {}; }
double TBaseLine::Radius() const { return 0.0; }
DoublePoint TBaseLine::SemiAxes() const { return {}; }
double TBaseLine::Angle() const { return 0.0; }
double TBaseLine::ArcStartAngle() const { return 0.0; }
double TBaseLine::Length() const { return 0.0; }
LayoutRect TBaseLine::Bounds() const { return {}; }
LayoutPoint TBaseLine::SnapCircleCorner(std::int32_t, std::int32_t) const { return {}; }
void TBaseLine::FinishArc() {}
int TBaseLine::HitTest(std::int32_t, std::int32_t) { return 0; }
bool TBaseLine::IsNear(std::int32_t, std::int32_t, DoublePoint) { return false; }
void TBaseLine::Move(std::int32_t, std::int32_t) {}
void TBaseLine::MoveSelectedPoint(std::int32_t, std::int32_t) {}
void TBaseLine::Draw(LayoutCanvas&, double, const LayoutRect&, bool) const {}
int TBaseLine::DrawRubberBand(LayoutCanvas&, const std::vector<LayoutPoint>&, ViewSegment&, std::int32_t,
                              std::int32_t, bool, int mouseCounted) const {
  return mouseCounted;
}
void TBaseLine::DrawDragPreview(LayoutCanvas&, double, const LayoutRect&, std::int32_t, std::int32_t, int,
                                int) const {}
void TBaseLine::DrawMoved(LayoutCanvas&, double, const LayoutRect&, std::int32_t, std::int32_t) const {}
void TBaseLine::DrawPointEdit(LayoutCanvas&, double, const LayoutRect&, std::int32_t, std::int32_t) const {}
void TBaseLine::DrawConnector(LayoutCanvas&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) {}
void TBaseLine::DrawBezier(LayoutCanvas&, const BezierSegment&) {}
void TBaseLine::DrawHandles(LayoutCanvas&, const BezierSegment&) {}
void TBaseLine::DrawMarker(LayoutCanvas&, std::int32_t, std::int32_t) {}
void TBaseLine::PlaceOnCircle(const LayoutObjects&, LayoutPoint, double, int, int, double) const {}
void TBaseLine::PlaceOnEllipse(const LayoutObjects&, LayoutPoint, double, int, int, double) const {}
void TBaseLine::PlaceOnCurve(const LayoutObjects&, LayoutPoint, int, int, double) const {}
