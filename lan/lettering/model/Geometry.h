#pragma once
// Plane geometry of the layout editor: turning points, the circle through three points, the
// 45-degree snap, distances, ellipses given by their box, cubic Bezier points and the rounding
// of glyph coordinates. The functions hold no state and allocate nothing.
//
// Coordinates carry no unit: callers pass layout units (0.1 mm) or view pixels. Angles are
// radians, measured from +x towards +y. Every double that becomes an integer is truncated
// toward zero (RoundCoordinate has its own rule) through TruncateToInt, which also gives a
// defined answer for a value that is not finite or lies outside 32 bits.

#include <cstdint>

struct LayoutPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

struct DoublePoint {
  double x = 0.0;
  double y = 0.0;
  friend constexpr bool operator==(const DoublePoint&, const DoublePoint&) = default;
};

// A box by its four sides (left <= right and top <= bottom in a box made by the layout code).
struct LayoutRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend constexpr bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

constexpr DoublePoint ToDoublePoint(LayoutPoint p) { return {double(p.x), double(p.y)}; }

// A cubic Bezier piece: start, first handle, second handle, end.
struct BezierSegment {
  DoublePoint start;
  DoublePoint handle1;
  DoublePoint handle2;
  DoublePoint end;
};

// The arc through three points, as CircleThrough3Points gives it. userValue is never written by
// CircleThrough3Points (it stays 0 in the result); callers keep their own value there.
struct ArcInfo {
  double startAngle = 0.0;
  double middleAngle = 0.0;
  double endAngle = 0.0;
  double centreX = 0.0;
  double centreY = 0.0;
  double radius = 0.0;
  double length = 0.0;
  double userValue = 0.0;
  double sweep = 0.0;  // endAngle - startAngle: negative for a clockwise arc (y up)
};

// trunc(v) as a 32-bit integer; a value beyond the range gives the nearest end of it, NaN 0.
std::int32_t TruncateToInt(double v);

// Rotation about a centre by angle a (RotatePointBack turns by -a). Integer forms truncate.
LayoutPoint RotatePoint(double a, LayoutPoint p, LayoutPoint centre);
LayoutPoint RotatePointBack(double a, LayoutPoint p, LayoutPoint centre);
DoublePoint RotateDoublePoint(double a, DoublePoint p, DoublePoint centre);

double PointDistance(DoublePoint p, DoublePoint q);
// sqrt(a^2 + b^2).
double VectorLength(double a, double b);
// The other leg of a right triangle with hypotenuse a: sqrt(a^2 - b^2); 0 when |b| > |a|.
double LegLength(double a, double b);
// (Q - P) / n; the zero vector when n is 0.
DoublePoint StepVector(DoublePoint p, DoublePoint q, double n);
DoublePoint AddVector(DoublePoint p, DoublePoint v);

// atan2(P - C); a point straight above or below C (equal x) gives +pi/2 or -pi/2.
double PointAngle(DoublePoint centre, DoublePoint p);
// P moved onto the nearer of the two diagonals through the anchor A (see Geometry.cpp).
LayoutPoint SnapTo45(LayoutPoint anchor, LayoutPoint p);

// Collinear points give radius 0, length |P3 - P1| and every other value 0.
ArcInfo CircleThrough3Points(DoublePoint p1, DoublePoint p2, DoublePoint p3);

// Ellipses are given by two corners of their box: centre the box's middle, semi-axes half its
// width and height; the parameter angle t gives (cx + rx cos t, cy + ry sin t).
//
// Where the ray from the centre through P meets the ellipse. The integer form truncates. A ray
// straight up or down meets it at the top or the bottom of the box on P's side, whichever
// corner is given first (P at the centre itself takes the bottom).
LayoutPoint EllipsePointTowards(LayoutPoint corner1, LayoutPoint corner2, LayoutPoint p);
DoublePoint EllipsePointTowards(DoublePoint corner1, DoublePoint corner2, DoublePoint p);
DoublePoint EllipsePointAtAngle(DoublePoint corner1, DoublePoint corner2, double t);
// The parameter angle of P, in [-pi, pi]; 0 for a box of zero width.
double EllipseAngleOfPoint(DoublePoint corner1, DoublePoint corner2, DoublePoint p);
// The same for P first moved onto the ellipse with EllipsePointTowards.
double EllipseAngleOfPointTowards(DoublePoint corner1, DoublePoint corner2, DoublePoint p);
// The direction of the outward normal at (x, y) (relative to the centre), parameter angle t.
double EllipseNormalAngle(double a, double b, double x, double y, double t);
// Numeric sums with the step pi/10000.
double EllipsePerimeter(double a, double b);
// From t0 to t1, through 2 pi when t0 > t1.
double EllipseArcLength(double a, double b, double t0, double t1);
// The parameter angle reached from t after an arc of length L.
double EllipseAngleAtLength(double a, double b, double t, double length);

DoublePoint BezierPoint(DoublePoint p0, DoublePoint p1, DoublePoint p2, DoublePoint p3, double t);
DoublePoint BezierPoint(const BezierSegment& segment, double t);
// The point beyond B on the ray from A through B, at distance |BC| from B (B itself when A = B).
DoublePoint MirrorControlPoint(DoublePoint a, DoublePoint b, DoublePoint c);

// The glyph coordinates' rounding: t = trunc(x), plus 1 when trunc(x - 0.5) == t. Rounds half
// up from 0.5 on; every x in (-0.5, 1.5) gives 1, and below -0.5 one more than ordinary
// rounding.
std::int32_t RoundCoordinate(double x);
