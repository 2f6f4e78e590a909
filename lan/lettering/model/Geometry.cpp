// Plane geometry of the layout editor (see Geometry.h).

#include "lan/lettering/model/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// The step of the ellipse's numeric sums.
constexpr double EllipseStep = Pi / 10000.0;
// The sums stop after this many steps (fifty full turns) whatever their arguments: angles far
// out, lengths beyond reach or an ellipse too thin for its steps to add anything.
constexpr long EllipseStepCap = 1000000;

std::int32_t clampToInt(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

double ellipseIntegrand(double a, double b, double t) {
  const double u = a * std::sin(t);
  const double v = b * std::cos(t);
  return std::sqrt(u * u + v * v);
}

struct EllipseBox {
  double cx, cy, rx, ry;
  bool degenerate() const { return rx == 0.0 || ry == 0.0; }
};

EllipseBox boxOf(DoublePoint c1, DoublePoint c2) {
  return {(c1.x + c2.x) / 2.0, (c1.y + c2.y) / 2.0, std::abs(c2.x - c1.x) / 2.0,
          std::abs(c2.y - c1.y) / 2.0};
}

// The offset from the centre along the ray of slope k, on the side that `positive` names.
DoublePoint offsetAlongRay(const EllipseBox& box, double k, bool positive) {
  const double a = box.rx * box.rx;
  const double b = box.ry * box.ry;
  double x = std::sqrt(a * b / (b + k * k * a));
  if (!positive) x = -x;
  return {x, k * x};
}

}  // namespace

std::int32_t TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

LayoutPoint RotatePoint(double a, LayoutPoint p, LayoutPoint centre) {
  const double c = std::cos(a), s = std::sin(a);
  const double cx = centre.x, cy = centre.y;
  const double dx = double(p.x) - cx, dy = double(p.y) - cy;
  return {TruncateToInt(cx + c * dx - s * dy), TruncateToInt(cy + s * dx + c * dy)};
}

LayoutPoint RotatePointBack(double a, LayoutPoint p, LayoutPoint centre) {
  const double c = std::cos(a), s = std::sin(a);
  const double cx = centre.x, cy = centre.y;
  const double dx = double(p.x) - cx, dy = double(p.y) - cy;
  return {TruncateToInt(cx + c * dx + s * dy), TruncateToInt(cy + c * dy - s * dx)};
}

DoublePoint RotateDoublePoint(double a, DoublePoint p, DoublePoint centre) {
  const double c = std::cos(a), s = std::sin(a);
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return {centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
}

double PointDistance(DoublePoint p, DoublePoint q) { return VectorLength(q.x - p.x, q.y - p.y); }

double VectorLength(double a, double b) { return std::sqrt(a * a + b * b); }

double LegLength(double a, double b) {
  const double square = a * a - b * b;
  return square > 0.0 ? std::sqrt(square) : 0.0;
}

DoublePoint StepVector(DoublePoint p, DoublePoint q, double n) {
  if (n == 0.0) return {};
  return {(q.x - p.x) / n, (q.y - p.y) / n};
}

DoublePoint AddVector(DoublePoint p, DoublePoint v) { return {p.x + v.x, p.y + v.y}; }

double PointAngle(DoublePoint centre, DoublePoint p) {
  if (p.x == centre.x) return p.y >= centre.y ? Pi / 2.0 : -Pi / 2.0;
  return std::atan2(p.y - centre.y, p.x - centre.x);
}

// The result keeps the coordinate along which P is farther from A and takes the other from
// the diagonal; a tie keeps y.
LayoutPoint SnapTo45(LayoutPoint anchor, LayoutPoint p) {
  const std::int64_t dx = std::abs(std::int64_t(p.x) - anchor.x);
  const std::int64_t dy = std::abs(std::int64_t(p.y) - anchor.y);
  if (dx > dy) return {p.x, clampToInt(p.y < anchor.y ? anchor.y - dx : anchor.y + dx)};
  return {clampToInt(p.x < anchor.x ? anchor.x - dy : anchor.x + dy), p.y};
}

ArcInfo CircleThrough3Points(DoublePoint p1, DoublePoint p2, DoublePoint p3) {
  ArcInfo arc;
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
  const double d = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  if (d == 0.0) {
    arc.length = PointDistance(p1, p3);
    return arc;
  }
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  arc.centreX = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
  arc.centreY = -(s1 * (x2 - x3) + s2 * (x3 - x1) + s3 * (x1 - x2)) / d;
  const DoublePoint centre{arc.centreX, arc.centreY};
  arc.radius = PointDistance(p1, centre);
  double a1 = PointAngle(centre, p1), a2 = PointAngle(centre, p2), a3 = PointAngle(centre, p3);
  // Unwrap so that a1 -> a2 -> a3 runs one way: counter-clockwise (y up) when a1 < a2.
  if (a1 < a2) {
    if (a2 > a3) {
      if (a3 < 0.0) a3 += 2.0 * Pi;
      else a1 += 2.0 * Pi;
    }
  } else if (a2 < a3) {
    if (a3 < 0.0) {
      a2 += 2.0 * Pi;
      a3 += 2.0 * Pi;
    } else {
      a1 += 2.0 * Pi;
      a2 += 2.0 * Pi;
    }
  }
  arc.startAngle = a1;
  arc.middleAngle = a2;
  arc.endAngle = a3;
  arc.sweep = a3 - a1;
  arc.length = arc.radius * std::abs(arc.sweep);
  return arc;
}

LayoutPoint EllipsePointTowards(LayoutPoint corner1, LayoutPoint corner2, LayoutPoint p) {
  const EllipseBox box = boxOf(ToDoublePoint(corner1), ToDoublePoint(corner2));
  if (box.degenerate()) return {TruncateToInt(box.cx), TruncateToInt(box.cy)};
  if (double(p.x) == box.cx) {
    const std::int32_t y = p.y < TruncateToInt(box.cy) ? std::min(corner1.y, corner2.y)
                                                       : std::max(corner1.y, corner2.y);
    return {TruncateToInt(box.cx), y};
  }
  const double k = (double(p.y) - box.cy) / (double(p.x) - box.cx);
  const DoublePoint offset = offsetAlongRay(box, k, p.x >= TruncateToInt(box.cx));
  return {TruncateToInt(box.cx + offset.x), TruncateToInt(box.cy + offset.y)};
}

DoublePoint EllipsePointTowards(DoublePoint corner1, DoublePoint corner2, DoublePoint p) {
  const EllipseBox box = boxOf(corner1, corner2);
  if (box.degenerate()) return {box.cx, box.cy};
  if (p.x == box.cx) {
    return {box.cx, p.y < box.cy ? std::min(corner1.y, corner2.y) : std::max(corner1.y, corner2.y)};
  }
  const double k = (p.y - box.cy) / (p.x - box.cx);
  const DoublePoint offset = offsetAlongRay(box, k, p.x >= box.cx);
  return {box.cx + offset.x, box.cy + offset.y};
}

DoublePoint EllipsePointAtAngle(DoublePoint corner1, DoublePoint corner2, double t) {
  const EllipseBox box = boxOf(corner1, corner2);
  return {box.cx + box.rx * std::cos(t), box.cy + box.ry * std::sin(t)};
}

double EllipseAngleOfPoint(DoublePoint corner1, DoublePoint corner2, DoublePoint p) {
  const EllipseBox box = boxOf(corner1, corner2);
  if (box.degenerate()) return 0.0;
  const double t = std::acos(std::clamp((p.x - box.cx) / box.rx, -1.0, 1.0));
  return p.y - box.cy < 0.0 ? -t : t;
}

double EllipseAngleOfPointTowards(DoublePoint corner1, DoublePoint corner2, DoublePoint p) {
  return EllipseAngleOfPoint(corner1, corner2, EllipsePointTowards(corner1, corner2, p));
}

double EllipseNormalAngle(double a, double b, double x, double y, double t) {
  if (x == 0.0) return t > 0.0 && t < Pi ? 3.0 * Pi / 2.0 : Pi / 2.0;
  return std::atan2(a * a * y, b * b * x);
}

double EllipsePerimeter(double a, double b) {
  double sum = 0.0;
  for (double t = 0.0; t < Pi / 2.0; t += EllipseStep) sum += ellipseIntegrand(a, b, t) * EllipseStep;
  return 4.0 * sum;
}

double EllipseArcLength(double a, double b, double t0, double t1) {
  if (!std::isfinite(t0) || !std::isfinite(t1)) return 0.0;
  if (t0 > t1) t1 += 2.0 * Pi;
  double sum = 0.0;
  long steps = 0;
  for (double t = t0; t < t1 && steps < EllipseStepCap; t += EllipseStep, ++steps) {
    sum += ellipseIntegrand(a, b, t) * EllipseStep;
  }
  return sum;
}

double EllipseAngleAtLength(double a, double b, double t, double length) {
  // With both semi-axes 0 the arc never grows: the angle stays where it is.
  if (a == 0.0 && b == 0.0) return t;
  if (!std::isfinite(t)) return t;
  double sum = 0.0;
  for (long steps = 0; sum < length && steps < EllipseStepCap; ++steps) {
    sum += ellipseIntegrand(a, b, t) * EllipseStep;
    t += EllipseStep;
  }
  return t;
}

DoublePoint BezierPoint(DoublePoint p0, DoublePoint p1, DoublePoint p2, DoublePoint p3, double t) {
  const double u = 1.0 - t;
  const double w0 = u * u * u, w1 = 3.0 * t * u * u, w2 = 3.0 * t * t * u, w3 = t * t * t;
  return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

DoublePoint BezierPoint(const BezierSegment& segment, double t) {
  return BezierPoint(segment.start, segment.handle1, segment.handle2, segment.end, t);
}

DoublePoint MirrorControlPoint(DoublePoint a, DoublePoint b, DoublePoint c) {
  const double h = PointDistance(a, b);
  const double l = PointDistance(b, c);
  const double k = h == 0.0 ? 0.0 : l / h;
  return {b.x - (a.x - b.x) * k, b.y - (a.y - b.y) * k};
}

std::int32_t RoundCoordinate(double x) {
  if (!std::isfinite(x)) return TruncateToInt(x);
  const double t = std::trunc(x);
  return TruncateToInt(std::trunc(x - 0.5) == t ? t + 1.0 : t);
}
