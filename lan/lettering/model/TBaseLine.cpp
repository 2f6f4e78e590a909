// Base lines: guide curves along which a line's objects can be laid, with their measuring,
// hit-testing, point editing, drawing and placement.

#include "lan/lettering/model/TBaseLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr ColorRef Black = 0x000000;
constexpr ColorRef Silver = 0xC0C0C0;
// Reach of a control point for the mouse, in layout units (3 mm) in both axes.
constexpr std::int64_t PointReach = 30;
// Samples of one Bezier piece when it is measured or objects are laid along it, and when drawn.
constexpr int CurveSamples = 500;
constexpr double CurveSampleStep = 0.002;
constexpr int DrawPieces = 100;
constexpr double DrawPieceStep = 0.01;

// The font kinds whose characters stand against the right or the left edge of a vertical line.
bool IsRightEdgeKind(int kind) { return kind == 0xAA51 || kind == 0xAA52; }
bool IsLeftEdgeKind(int kind) { return kind == 0xAA53 || kind == 0xAA54; }

LayoutPoint Truncated(DoublePoint p) { return {TruncateToInt(p.x), TruncateToInt(p.y)}; }

bool DrawableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0.0; }

// A layout point in view pixels, kept as doubles until it is drawn.
DoublePoint ToView(DoublePoint p, double zoom, const LayoutRect& view) {
  return {(p.x - view.left) / zoom, (p.y - view.top) / zoom};
}

DoublePoint Shifted(DoublePoint p, std::int32_t dx, std::int32_t dy) { return {p.x + dx, p.y + dy}; }

// The distance of an object from the line's start: its anchor for the line's direction
// measured from the start point.
double DistanceFromStart(const TEmbroidery& object, LayoutPoint start, int direction) {
  const LayoutPoint a = object.GetAnchor(direction);
  return VectorLength(double(a.x) - start.x, double(a.y) - start.y);
}

// Characters of the edge-set font kinds stand against an edge of a vertical line: the position
// (x, y) is shifted across the line by the half width less the character's half width, in the
// object's own frame, and turned with it.
LayoutPoint EdgeShifted(const TEmbroidery& object, LayoutPoint p, double angle, int direction,
                        double halfWidth) {
  if (direction != VerticalMode) return p;
  const int kind = object.GetFontKind();
  const std::int32_t halfObject = object.GetWidth() / 2;
  std::int32_t x = p.x;
  if (IsRightEdgeKind(kind)) {
    x = TruncateToInt(p.x + halfWidth - halfObject);
  } else if (IsLeftEdgeKind(kind)) {
    x = TruncateToInt(halfObject + (p.x - halfWidth));
  } else {
    return p;
  }
  return RotatePointBack(angle, LayoutPoint{x, p.y}, p);
}

void Place(TEmbroidery& object, LayoutPoint position, double angle, int direction) {
  object.SetAngle(angle);
  object.SetPosition(position.x, position.y, direction);
  object.UpdateBox(direction);
}

// A circle, ellipse or arc whose box has no width or no height is a segment (or a point), with
// no curve to follow and nothing to divide by. Its objects are laid out as on a straight base
// line running along the segment through the centre: from the segment's left end rightwards
// when it lies across, from its top end downwards when it stands (a box that is a single point
// lays them rightwards from it). Each object stands at its distance from the line's start
// along that line, turned as a straight base line turns its objects (a quarter turn more in
// vertical lines), or unturned with arch style 1; edge-set characters keep their edges.
void PlaceOnSegment(const LayoutObjects& objects, DoublePoint corner1, DoublePoint corner2, LayoutPoint start,
                    int archStyle, int direction, double halfWidth) {
  const double centreX = (corner1.x + corner2.x) / 2.0;
  const double centreY = (corner1.y + corner2.y) / 2.0;
  const bool standing = corner1.x == corner2.x && corner1.y != corner2.y;
  const DoublePoint origin = standing ? DoublePoint{centreX, std::min(corner1.y, corner2.y)}
                                      : DoublePoint{std::min(corner1.x, corner2.x), centreY};
  const DoublePoint unit = standing ? DoublePoint{0.0, 1.0} : DoublePoint{1.0, 0.0};
  // The direction of the segment with y turned upwards, as TBaseLine::Angle gives it.
  const double lineAngle = standing ? -Pi / 2.0 : 0.0;
  double angle = 0.0;
  if (archStyle != 1) angle = direction == VerticalMode ? lineAngle + Pi / 2.0 : lineAngle;
  for (const auto& object : objects) {
    const double s = DistanceFromStart(*object, start, direction);
    const LayoutPoint onLine = Truncated({origin.x + unit.x * s, origin.y + unit.y * s});
    Place(*object, EdgeShifted(*object, onLine, angle, direction, halfWidth), angle, direction);
  }
}

bool FlatBox(DoublePoint corner1, DoublePoint corner2) {
  return corner1.x == corner2.x || corner1.y == corner2.y;
}

// An XOR figure: silver pen in XOR mode with a clear brush; the pen mode and the brush style
// are given back when it ends, the colour stays silver.
class XorDrawing {
 public:
  explicit XorDrawing(LayoutCanvas& canvas)
      : canvas_(canvas), mode_(canvas.PenMode()), brush_(canvas.BrushStyle()) {
    canvas_.SetPenColor(Silver);
    canvas_.SetPenMode(LayoutPenMode::Xor);
    canvas_.SetBrushStyle(LayoutBrushStyle::Clear);
  }
  ~XorDrawing() {
    canvas_.SetPenMode(mode_);
    canvas_.SetBrushStyle(brush_);
  }
  XorDrawing(const XorDrawing&) = delete;
  XorDrawing& operator=(const XorDrawing&) = delete;

 private:
  LayoutCanvas& canvas_;
  LayoutPenMode mode_;
  LayoutBrushStyle brush_;
};

void Marker(LayoutCanvas& canvas, DoublePoint p) {
  const LayoutPoint q = Truncated(p);
  TBaseLine::DrawMarker(canvas, q.x, q.y);
}

void Line(LayoutCanvas& canvas, DoublePoint from, DoublePoint to) {
  const LayoutPoint a = Truncated(from), b = Truncated(to);
  canvas.MoveTo(a.x, a.y);
  canvas.LineTo(b.x, b.y);
}

void EllipseIn(LayoutCanvas& canvas, DoublePoint corner1, DoublePoint corner2) {
  const LayoutPoint a = Truncated(corner1), b = Truncated(corner2);
  canvas.Ellipse(a.x, a.y, b.x, b.y);
}

// The arc of the ellipse in the box, counter-clockwise on the screen from the ray through
// `from` to the ray through `to`.
void ArcIn(LayoutCanvas& canvas, DoublePoint corner1, DoublePoint corner2, DoublePoint from, DoublePoint to) {
  const LayoutPoint a = Truncated(corner1), b = Truncated(corner2), s = Truncated(from), t = Truncated(to);
  canvas.Arc(a.x, a.y, b.x, b.y, s.x, s.y, t.x, t.y);
}


BezierSegment SegmentOf(const std::vector<DoublePoint>& points, std::size_t first) {
  return {points[first], points[first + 1], points[first + 2], points[first + 3]};
}

// The first two points; a base line still missing one of them takes the last point it has
// (the origin when it has none), so the questions below answer for a single point.
std::pair<DoublePoint, DoublePoint> FirstTwo(const std::vector<DoublePoint>& points) {
  if (points.empty()) return {};
  return {points[0], points.size() > 1 ? points[1] : points[0]};
}

// The number of whole Bezier pieces in a curve's points.
std::size_t SegmentCount(std::size_t pointCount) { return pointCount < 4 ? 0 : (pointCount - 1) / 3; }

}  // namespace

TBaseLine::TBaseLine(int type) : type_(type) {}

void TBaseLine::AddPoint(std::int32_t x, std::int32_t y) { points_.push_back({double(x), double(y)}); }

void TBaseLine::AddDoublePoint(double x, double y) { points_.push_back({x, y}); }

int TBaseLine::PointCapacity() const {
  switch (type_) {
    case btFixedLine:
    case btLine:
    case btCircle:
    case btEllipse: return 2;
    case btArc: return 4;
    case btCurve: return 0xFFFF;
    default: return 0;
  }
}

BezierSegment TBaseLine::GetSegment(std::size_t first) const {
  if (points_.size() < 4 || first > points_.size() - 4) return {};
  return SegmentOf(points_, first);
}

std::optional<std::size_t> TBaseLine::LastUnselectedPoint() const {
  for (std::size_t i = points_.size(); i-- > 0;) {
    if (!selected_ || *selected_ != i) return i;
  }
  return std::nullopt;
}

LayoutPoint TBaseLine::Centre() const {
  const auto [p0, p1] = FirstTwo(points_);
  return {TruncateToInt((p0.x + p1.x) / 2.0), TruncateToInt((p0.y + p1.y) / 2.0)};
}

double TBaseLine::Radius() const {
  const auto [p0, p1] = FirstTwo(points_);
  return std::abs(p1.x - p0.x) / 2.0;
}

DoublePoint TBaseLine::SemiAxes() const {
  const auto [p0, p1] = FirstTwo(points_);
  return {std::abs(p1.x - p0.x) / 2.0, std::abs(p1.y - p0.y) / 2.0};
}

double TBaseLine::Angle() const {
  const auto [p0, p1] = FirstTwo(points_);
  if (p1.x == p0.x) return p1.y > p0.y ? -Pi / 2.0 : Pi / 2.0;
  return -std::atan2(p1.y - p0.y, p1.x - p0.x);
}

double TBaseLine::ArcStartAngle() const {
  if (points_.size() < 3) return 0.0;
  return EllipseAngleOfPointTowards(points_[0], points_[1], points_[2]);
}

double TBaseLine::Length() const {
  const auto [p0, p1] = FirstTwo(points_);
  switch (type_) {
    case btFixedLine:
    case btLine: return PointDistance(p0, p1);
    case btCircle: return std::abs(p1.x - p0.x) * Pi;
    case btEllipse: {
      const DoublePoint axes = SemiAxes();
      return EllipsePerimeter(axes.x, axes.y);
    }
    case btArc: {
      if (points_.size() < 4) return 0.0;
      const DoublePoint axes = SemiAxes();
      const double t2 = EllipseAngleOfPointTowards(p0, p1, points_[2]);
      const double t3 = EllipseAngleOfPointTowards(p0, p1, points_[3]);
      return EllipseArcLength(axes.x, axes.y, t2, t3);
    }
    case btCurve: {
      double length = 0.0;
      for (std::size_t k = 0; k < SegmentCount(points_.size()); ++k) {
        const BezierSegment segment = SegmentOf(points_, 3 * k);
        DoublePoint previous = segment.start;
        for (int i = 1; i <= CurveSamples; ++i) {
          const DoublePoint sample = BezierPoint(segment, i * CurveSampleStep);
          if (sample == previous) continue;
          length += PointDistance(previous, sample);
          previous = sample;
        }
      }
      return length;
    }
    default: return 0.0;
  }
}

LayoutRect TBaseLine::Bounds() const {
  LayoutRect r{65535, 65535, -65535, -65535};
  for (const DoublePoint& p : points_) {
    const LayoutPoint q = Truncated(p);
    r.left = std::min(r.left, q.x);
    r.top = std::min(r.top, q.y);
    r.right = std::max(r.right, q.x);
    r.bottom = std::max(r.bottom, q.y);
  }
  return r;
}

LayoutPoint TBaseLine::SnapCircleCorner(std::int32_t x, std::int32_t y) const {
  if (points_.empty()) return {x, y};
  return SnapTo45(Truncated(points_[0]), LayoutPoint{x, y});
}

void TBaseLine::FinishArc() {
  if (type_ != btArc || points_.size() < 4) return;
  DoublePoint& p0 = points_[0];
  DoublePoint& p1 = points_[1];
  p1.y = p0.y + 2.0 * (p1.y - p0.y);
  points_[2] = EllipsePointTowards(p0, p1, points_[2]);
  points_[3] = EllipsePointTowards(p0, p1, points_[3]);
}

bool TBaseLine::IsNear(std::int32_t x, std::int32_t y, DoublePoint p) {
  return std::llabs(std::int64_t{x} - TruncateToInt(p.x)) <= PointReach &&
         std::llabs(std::int64_t{y} - TruncateToInt(p.y)) <= PointReach;
}

int TBaseLine::HitTest(std::int32_t x, std::int32_t y) {
  selected_.reset();
  int result = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (!IsNear(x, y, points_[i])) continue;
    selected_ = i;
    if (type_ == btCurve)
      result = i % 3 == 0 ? 2 : 3;
    else
      result = i < 2 ? 2 : 3;
  }
  if (selected_) return result;
  const LayoutRect r = Bounds();
  return r.left < x && x < r.right && r.top < y && y < r.bottom ? 1 : 0;
}

void TBaseLine::Move(std::int32_t dx, std::int32_t dy) {
  for (DoublePoint& p : points_) p = Shifted(p, dx, dy);
}

void TBaseLine::MoveSelectedPoint(std::int32_t dx, std::int32_t dy) {
  if (!selected_ || *selected_ >= points_.size()) return;
  const std::size_t i = *selected_;
  const std::size_t n = points_.size();
  std::vector<DoublePoint>& p = points_;
  switch (type_) {
    case btLine:
    case btCircle:
    case btEllipse: p[i] = Shifted(p[i], dx, dy); break;
    case btArc:
      if (i >= 2) {
        p[i] = EllipsePointTowards(p[0], p[1], Shifted(p[i], dx, dy));
      } else {
        // A corner: the ends keep their parameter angles in the new box.
        const double t2 = n > 2 ? EllipseAngleOfPoint(p[0], p[1], p[2]) : 0.0;
        const double t3 = n > 3 ? EllipseAngleOfPoint(p[0], p[1], p[3]) : 0.0;
        p[i] = Shifted(p[i], dx, dy);
        if (n > 2) p[2] = EllipsePointAtAngle(p[0], p[1], t2);
        if (n > 3) p[3] = EllipsePointAtAngle(p[0], p[1], t3);
      }
      break;
    case btCurve:
      p[i] = Shifted(p[i], dx, dy);
      if (i % 3 == 0) {
        // A joint carries its handles.
        if (i >= 1) p[i - 1] = Shifted(p[i - 1], dx, dy);
        if (i + 1 < n) p[i + 1] = Shifted(p[i + 1], dx, dy);
      } else if (i % 3 == 1) {
        // The handle on the other side of the joint turns to keep the joint smooth.
        if (i >= 2) p[i - 2] = MirrorControlPoint(p[i], p[i - 1], p[i - 2]);
      } else if (i + 2 < n) {
        p[i + 2] = MirrorControlPoint(p[i], p[i + 1], p[i + 2]);
      }
      break;
    default: break;  // a fixed line's points do not move one by one
  }
}

// ---- drawing

namespace {

// The figure of a base line of `type` from its points in view pixels (doubles, truncated as
// they are drawn); curves piece by piece, with their handles when markers are asked for.
void DrawFigure(LayoutCanvas& canvas, int type, const std::vector<DoublePoint>& v, bool markers) {
  switch (type) {
    case btFixedLine:
    case btLine:
      if (v.size() < 2) return;
      Line(canvas, v[0], v[1]);
      if (markers) {
        Marker(canvas, v[0]);
        Marker(canvas, v[1]);
      }
      break;
    case btCircle:
    case btEllipse:
      if (v.size() < 2) return;
      EllipseIn(canvas, v[0], v[1]);
      if (markers) {
        Marker(canvas, v[0]);
        Marker(canvas, v[1]);
      }
      break;
    case btArc:
      if (v.size() < 4) return;
      ArcIn(canvas, v[0], v[1], v[3], v[2]);
      if (markers) {
        for (std::size_t i = 0; i < 4; ++i) Marker(canvas, v[i]);
      }
      break;
    case btCurve:
      if (v.empty()) return;
      if (markers) Marker(canvas, v[0]);
      for (std::size_t k = 0; k < SegmentCount(v.size()); ++k) {
        const BezierSegment segment = SegmentOf(v, 3 * k);
        TBaseLine::DrawBezier(canvas, segment);
        if (markers) {
          Marker(canvas, segment.end);
          TBaseLine::DrawHandles(canvas, segment);
        }
      }
      break;
    default: break;
  }
}

}  // namespace

void TBaseLine::Draw(LayoutCanvas& canvas, double zoom, const LayoutRect& view, bool showMarkers) const {
  if (type_ < btFixedLine || type_ > btCurve || !DrawableZoom(zoom)) return;
  std::vector<DoublePoint> v;
  v.reserve(points_.size());
  for (const DoublePoint& p : points_) v.push_back(ToView(p, zoom, view));
  const LayoutBrushStyle brush = canvas.BrushStyle();
  canvas.SetPenColor(Black);
  canvas.SetBrushStyle(LayoutBrushStyle::Clear);
  DrawFigure(canvas, type_, v, showMarkers);
  canvas.SetBrushStyle(brush);
}

int TBaseLine::DrawRubberBand(LayoutCanvas& canvas, const std::vector<LayoutPoint>& clicked,
                              ViewSegment& segment, std::int32_t mouseX, std::int32_t mouseY, bool endFixed,
                              int mouseCounted) const {
  if (type_ < btFixedLine || type_ > btCurve) return mouseCounted;
  const LayoutPoint mouse{mouseX, mouseY};
  XorDrawing xorDrawing(canvas);
  switch (type_) {
    case btFixedLine:
    case btLine:
      if (clicked.empty()) break;
      canvas.MoveTo(clicked[0].x, clicked[0].y);
      canvas.LineTo(mouse.x, mouse.y);
      break;
    case btCircle:
    case btEllipse:
      if (clicked.empty()) break;
      canvas.Ellipse(clicked[0].x, clicked[0].y, mouse.x, mouse.y);
      break;
    case btArc: {
      // The points fixed so far: the point count, less the mouse's own point when it is not
      // counted in it yet.
      const long fixed = long(points_.size()) - (mouseCounted ? 0 : 1);
      if (fixed < 1 || fixed > 3 || clicked.size() < std::size_t(fixed)) break;
      const LayoutPoint c0 = clicked[0];
      LayoutPoint corner, from, to;
      if (fixed == 1) {
        // The upper half of the ellipse whose horizontal centre line runs through the mouse.
        corner = {mouse.x, TruncateToInt(2.0 * mouse.y - c0.y)};
        from = mouse;
        to = {c0.x, mouse.y};
      } else {
        const LayoutPoint c1 = clicked[1];
        corner = {c1.x, TruncateToInt(2.0 * c1.y - c0.y)};
        if (fixed == 2) {
          from = c1;
          to = EllipsePointTowards(c0, corner, mouse);
        } else {
          from = EllipsePointTowards(c0, corner, mouse);
          to = EllipsePointTowards(c0, corner, clicked[2]);
        }
      }
      canvas.Arc(c0.x, c0.y, corner.x, corner.y, from.x, from.y, to.x, to.y);
      return 1;
    }
    case btCurve: {
      if (!endFixed) segment[3] = mouse;
      LayoutPoint& end = segment[3];
      segment[2] = {TruncateToInt(2.0 * end.x - mouse.x), TruncateToInt(2.0 * end.y - mouse.y)};
      const BezierSegment piece{ToDoublePoint(segment[0]), ToDoublePoint(segment[1]),
                                ToDoublePoint(segment[2]), ToDoublePoint(segment[3])};
      DrawBezier(canvas, piece);
      DrawHandles(canvas, piece);
      DrawConnector(canvas, end.x, end.y, mouse.x, mouse.y, false);
      break;
    }
    default: break;
  }
  return mouseCounted;
}

void TBaseLine::DrawDragPreview(LayoutCanvas& canvas, double zoom, const LayoutRect& view, std::int32_t dx,
                                std::int32_t dy, int dragKind, int editMode) const {
  if (dragKind == 7) {
    DrawMoved(canvas, zoom, view, dx, dy);
  } else if ((dragKind == 8 || dragKind == 9) && editMode == 2) {
    DrawPointEdit(canvas, zoom, view, dx, dy);
  }
}

void TBaseLine::DrawMoved(LayoutCanvas& canvas, double zoom, const LayoutRect& view, std::int32_t dx,
                          std::int32_t dy) const {
  if (type_ < btFixedLine || type_ > btCurve || !DrawableZoom(zoom)) return;
  std::vector<DoublePoint> v;
  v.reserve(points_.size());
  for (const DoublePoint& p : points_) v.push_back(Shifted(ToView(p, zoom, view), dx, dy));
  XorDrawing xorDrawing(canvas);
  DrawFigure(canvas, type_, v, false);
}

void TBaseLine::DrawPointEdit(LayoutCanvas& canvas, double zoom, const LayoutRect& view, std::int32_t dx,
                              std::int32_t dy) const {
  if (!selected_ || *selected_ >= points_.size() || type_ < btFixedLine || type_ > btCurve ||
      !DrawableZoom(zoom)) {
    return;
  }
  const std::size_t i = *selected_;
  std::vector<DoublePoint> v;
  v.reserve(points_.size());
  for (const DoublePoint& p : points_) v.push_back(ToView(p, zoom, view));
  const std::size_t n = v.size();
  XorDrawing xorDrawing(canvas);
  switch (type_) {
    case btFixedLine:
    case btLine:
    case btCircle:
    case btEllipse: {
      const std::size_t corner = i == 0 ? 0 : 1;
      if (corner < n) v[corner] = Shifted(v[corner], dx, dy);
      DrawFigure(canvas, type_, v, true);
      break;
    }
    case btArc:
      if (n < 4) break;
      if (i < 2) {
        const double t2 = EllipseAngleOfPoint(v[0], v[1], v[2]);
        const double t3 = EllipseAngleOfPoint(v[0], v[1], v[3]);
        v[i] = Shifted(v[i], dx, dy);
        v[2] = EllipsePointAtAngle(v[0], v[1], t2);
        v[3] = EllipsePointAtAngle(v[0], v[1], t3);
      } else {
        v[i] = EllipsePointTowards(v[0], v[1], Shifted(v[i], dx, dy));
      }
      DrawFigure(canvas, type_, v, true);
      break;
    case btCurve: {
      const auto segmentAt = [&](std::size_t first) -> std::optional<BezierSegment> {
        if (first % 3 != 0 || first + 3 >= n) return std::nullopt;
        return SegmentOf(v, first);
      };
      const auto draw = [&canvas](const std::optional<BezierSegment>& segment) {
        if (!segment) return;
        DrawBezier(canvas, *segment);
        DrawHandles(canvas, *segment);
      };
      const DoublePoint moved = Shifted(v[i], dx, dy);
      if (i % 3 == 0) {
        std::optional<BezierSegment> before = i >= 3 ? segmentAt(i - 3) : std::nullopt;
        std::optional<BezierSegment> after = segmentAt(i);
        if (before) {
          before->end = moved;
          before->handle2 = Shifted(before->handle2, dx, dy);
        }
        if (after) {
          after->start = moved;
          after->handle1 = Shifted(after->handle1, dx, dy);
        }
        draw(before);
        draw(after);
      } else if (i % 3 == 1) {
        std::optional<BezierSegment> before = i >= 4 ? segmentAt(i - 4) : std::nullopt;
        std::optional<BezierSegment> own = segmentAt(i - 1);
        if (before) before->handle2 = MirrorControlPoint(moved, v[i - 1], v[i - 2]);
        if (own) own->handle1 = moved;
        draw(before);
        draw(own);
      } else {
        std::optional<BezierSegment> own = segmentAt(i - 2);
        std::optional<BezierSegment> next = segmentAt(i + 1);
        if (own) own->handle2 = moved;
        if (next) next->handle1 = MirrorControlPoint(moved, v[i + 1], v[i + 2]);
        draw(own);
        draw(next);
      }
      break;
    }
    default: break;
  }
}

void TBaseLine::DrawConnector(LayoutCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2, bool xorMode) {
  std::optional<XorDrawing> xorDrawing;
  if (xorMode) xorDrawing.emplace(canvas);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
  DrawMarker(canvas, x2, y2);
}

void TBaseLine::DrawBezier(LayoutCanvas& canvas, const BezierSegment& segment) {
  const LayoutPoint start = Truncated(segment.start);
  canvas.MoveTo(start.x, start.y);
  for (int i = 1; i <= DrawPieces; ++i) {
    const LayoutPoint p = Truncated(BezierPoint(segment, i * DrawPieceStep));
    canvas.LineTo(p.x, p.y);
  }
}

void TBaseLine::DrawHandles(LayoutCanvas& canvas, const BezierSegment& segment) {
  Line(canvas, segment.start, segment.handle1);
  Line(canvas, segment.handle2, segment.end);
  Marker(canvas, segment.handle1);
  Marker(canvas, segment.handle2);
}

void TBaseLine::DrawMarker(LayoutCanvas& canvas, std::int32_t x, std::int32_t y) {
  canvas.Rectangle(clampToLayout(std::int64_t{x} - 3), clampToLayout(std::int64_t{y} - 3),
                   clampToLayout(std::int64_t{x} + 3), clampToLayout(std::int64_t{y} + 3));
}

// ---- placement

void TBaseLine::PlaceOnCircle(const LayoutObjects& objects, LayoutPoint start, double startAngle,
                              int archStyle, int direction, double halfWidth) const {
  if (type_ < btFixedLine || type_ > btCurve) return;
  const auto [p0, p1] = FirstTwo(points_);
  if (FlatBox(p0, p1)) {
    PlaceOnSegment(objects, p0, p1, start, archStyle, direction, halfWidth);
    return;
  }
  const LayoutPoint c = Centre();
  const double radius = Radius();
  for (const auto& object : objects) {
    const double s = DistanceFromStart(*object, start, direction);
    const double theta = startAngle + s / radius;
    double r = radius;
    if (direction == VerticalMode) {
      const int kind = object->GetFontKind();
      const std::int32_t halfObject = object->GetWidth() / 2;
      if (IsRightEdgeKind(kind))
        r = halfWidth + radius - halfObject;
      else if (IsLeftEdgeKind(kind))
        r = halfObject + (radius - halfWidth);
    }
    const LayoutPoint position{clampToLayout(std::int64_t{TruncateToInt(std::cos(theta) * r)} + c.x),
                               clampToLayout(std::int64_t{TruncateToInt(std::sin(theta) * r)} + c.y)};
    double angle = 0.0;
    if (archStyle != 1) angle = startAngle + (direction == VerticalMode ? Pi : Pi / 2.0) - s / radius;
    Place(*object, position, angle, direction);
  }
}

void TBaseLine::PlaceOnEllipse(const LayoutObjects& objects, LayoutPoint start, double startAngle,
                               int archStyle, int direction, double halfWidth) const {
  if (type_ < btFixedLine || type_ > btCurve) return;
  const auto [p0, p1] = FirstTwo(points_);
  if (FlatBox(p0, p1)) {
    PlaceOnSegment(objects, p0, p1, start, archStyle, direction, halfWidth);
    return;
  }
  const LayoutPoint c = Centre();
  const DoublePoint axes = SemiAxes();
  double t = startAngle;
  double previous = 0.0;
  for (const auto& object : objects) {
    const double s = DistanceFromStart(*object, start, direction);
    t = EllipseAngleAtLength(axes.x, axes.y, t, s - previous);
    previous = s;
    const double x = axes.x * std::cos(t);
    const double y = axes.y * std::sin(t);
    const LayoutPoint onEllipse{clampToLayout(std::int64_t{TruncateToInt(x)} + c.x),
                                clampToLayout(std::int64_t{TruncateToInt(y)} + c.y)};
    double angle = 0.0;
    if (archStyle != 1) {
      angle = EllipseNormalAngle(axes.x, axes.y, x, -y, t);
      if (direction != VerticalMode) angle -= Pi / 2.0;
    }
    Place(*object, EdgeShifted(*object, onEllipse, angle, direction, halfWidth), angle, direction);
  }
}

void TBaseLine::PlaceOnCurve(const LayoutObjects& objects, LayoutPoint start, int archStyle, int direction,
                             double halfWidth) const {
  if (type_ != btCurve || points_.size() < 2 || objects.empty()) return;
  std::size_t next = 0;
  double target = DistanceFromStart(*objects[next], start, direction);
  double length = 0.0;
  DoublePoint current = points_[0];
  for (std::size_t k = 0; k < SegmentCount(points_.size()) && next < objects.size(); ++k) {
    const BezierSegment segment = SegmentOf(points_, 3 * k);
    for (int i = 1; i <= CurveSamples && next < objects.size(); ++i) {
      const DoublePoint sample = BezierPoint(segment, i * CurveSampleStep);
      if (sample == current) continue;
      length += PointDistance(current, sample);
      if (length >= target) {
        double angle;
        if (sample.x == current.x)
          angle = sample.y >= current.y ? 3.0 * Pi / 2.0 : Pi / 2.0;
        else
          angle = std::atan2(current.y - sample.y, sample.x - current.x);
        if (archStyle == 1)
          angle = 0.0;
        else if (direction == VerticalMode)
          angle += Pi / 2.0;
        TEmbroidery& object = *objects[next];
        Place(object, EdgeShifted(object, Truncated(sample), angle, direction, halfWidth), angle, direction);
        if (++next < objects.size()) target = DistanceFromStart(*objects[next], start, direction);
      }
      current = sample;
    }
  }
}
