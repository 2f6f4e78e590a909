// Plane geometry of the layout editor: rotation, truncation, distances, angles, the 45-degree
// snap, the circle through three points, Bezier points and the glyph coordinates' rounding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

#include "lan/lettering/model/Geometry.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

}  // namespace

void PrintTo(const LayoutPoint& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }
void PrintTo(const DoublePoint& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }

namespace {

void expectNear(DoublePoint actual, DoublePoint expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(TruncateToInt, ChopsTowardZeroAndGivesDefinedValuesOutsideTheRange) {
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {-0.99, 0},
      {2147483647.5, IntMax},
      {-2147483648.9, IntMin},
      {3e9, IntMax},
      {-3e9, IntMin},
      {std::numeric_limits<double>::infinity(), IntMax},
      {-std::numeric_limits<double>::infinity(), IntMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt(c.in), c.out) << c.in;
}

// Expected values: the rotation formulas worked out by hand; 0.3 rad has cos 0.955336 and
// sin 0.295520, so (110, -40) about (10, 10) goes to (120.31, -8.21) and back-turned to
// (90.76, -67.32).
TEST(RotatePoint, TurnsAboutTheCentreAndTruncatesTowardZero) {
  const struct {
    double angle;
    LayoutPoint p, centre, turned, turnedBack;
  } cases[] = {
      {Pi / 2, {10, 0}, {0, 0}, {0, 10}, {0, -10}},
      {Pi / 4, {10, 0}, {0, 0}, {7, 7}, {7, -7}},
      {3 * Pi / 4, {10, 0}, {0, 0}, {-7, 7}, {-7, -7}},
      {0.3, {110, -40}, {10, 10}, {120, -8}, {90, -67}},
      {0.3, {10, 110}, {10, 10}, {-19, 105}, {39, 105}},  // (-19.55, 105.53) and (39.55, 105.53)
      {0.0, {-5, 17}, {3, 4}, {-5, 17}, {-5, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    EXPECT_EQ(RotatePoint(c.angle, c.p, c.centre), c.turned);
    EXPECT_EQ(RotatePointBack(c.angle, c.p, c.centre), c.turnedBack);
  }
}

TEST(RotatePoint, FarPointsSaturateInsteadOfOverflowing) {
  EXPECT_EQ(RotatePoint(Pi, {IntMax, 0}, {IntMin, 0}).x, IntMin);
  EXPECT_EQ(RotatePointBack(0.0, {IntMax, IntMin}, {0, 0}), (LayoutPoint{IntMax, IntMin}));
}

// Turning a point and turning it back each truncate once: the point comes back within the
// sum of the two chops, one unit per coordinate and the rotated chop (up to sqrt 2) again.
TEST(RotatePoint, TurningBackReturnsThePointWithinTheTruncation) {
  const LayoutPoint centre{137, -52};
  int worst = 0;
  for (int a = -40; a <= 40; ++a) {
    const double angle = a * 0.157;
    for (int x = -300; x <= 300; x += 37) {
      for (int y = -300; y <= 300; y += 41) {
        const LayoutPoint p{x, y};
        const LayoutPoint back = RotatePointBack(angle, RotatePoint(angle, p, centre), centre);
        worst = std::max({worst, std::abs(back.x - p.x), std::abs(back.y - p.y)});
      }
    }
  }
  EXPECT_LE(worst, 2);
}

// A turn by an angle that is not a number has no position: every coordinate it would give is
// a NaN, which becomes 0 rather than an undefined conversion.
TEST(RotatePoint, AnAngleThatIsNoNumberGivesDefinedPoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RotatePoint(nan, {10, 20}, {1, 2}), (LayoutPoint{0, 0}));
  EXPECT_EQ(RotatePointBack(inf, {10, 20}, {1, 2}), (LayoutPoint{0, 0}));
  // A box over the whole range: its centre and semi-axes are taken without overflow.
  const LayoutPoint low{IntMin, IntMin}, high{IntMax, IntMax};
  EXPECT_EQ(EllipsePointTowards(low, high, LayoutPoint{IntMax, 0}), (LayoutPoint{IntMax, 0}));
}

TEST(RotateDoublePoint, TurnsWithoutTruncation) {
  expectNear(RotateDoublePoint(Pi / 2, {10, 0}, {0, 0}), {0, 10});
  expectNear(RotateDoublePoint(0.3, {110, -40}, {10, 10}), {120.30965924562757, -8.214803790146341});
  expectNear(RotateDoublePoint(-Pi, {1.5, 2.5}, {1, 1}), {0.5, -0.5});
}

TEST(Distances, LengthsOfVectorsAndLegs) {
  EXPECT_DOUBLE_EQ(PointDistance({1, 2}, {4, 6}), 5.0);
  EXPECT_DOUBLE_EQ(PointDistance({4, 6}, {1, 2}), 5.0);
  EXPECT_DOUBLE_EQ(VectorLength(3, -4), 5.0);
  const struct {
    double a, b, leg;
  } legs[] = {
      {5, 3, 4},
      {-5, 3, 4},
      {5, -3, 4},
      {5, 5, 0},
      {3, 5, 0},   // no such triangle: 0, never NaN
      {0, 1, 0},
  };
  for (const auto& c : legs) {
    const double leg = LegLength(c.a, c.b);
    EXPECT_TRUE(std::isfinite(leg)) << c.a << ", " << c.b;
    EXPECT_DOUBLE_EQ(leg, c.leg) << c.a << ", " << c.b;
  }
}

TEST(Vectors, StepAndAdd) {
  expectNear(StepVector({0, 0}, {10, -20}, 4), {2.5, -5});
  expectNear(StepVector({3, 3}, {1, 7}, 0.5), {-4, 8});
  expectNear(StepVector({3, 3}, {1, 7}, 0), {0, 0});
  expectNear(AddVector({1.5, -2}, {0.25, 4}), {1.75, 2});
}

TEST(PointAngle, StraightAboveAndBelowAndAround) {
  const struct {
    DoublePoint p;
    double angle;
  } cases[] = {
      {{5, 0}, -Pi / 2},  // straight below (y up)
      {{5, 9}, Pi / 2},   // straight above
      {{5, 5}, Pi / 2},   // the centre itself counts as above
      {{6, 6}, Pi / 4},
      {{4, 5}, Pi},
      {{4, 4}, -3 * Pi / 4},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(PointAngle({5, 5}, c.p), c.angle) << c.p.x << ", " << c.p.y;
  }
}

TEST(SnapTo45, LandsOnADiagonalThroughTheAnchor) {
  const struct {
    LayoutPoint anchor, p, snapped;
  } cases[] = {
      {{0, 0}, {10, 3}, {10, 10}},
      {{0, 0}, {3, -10}, {10, -10}},
      {{0, 0}, {-10, -10}, {-10, -10}},
      {{0, 0}, {10, -3}, {10, -10}},
      {{0, 0}, {-10, 3}, {-10, 10}},
      {{0, 0}, {-3, 10}, {-10, 10}},
      {{5, 5}, {9, 9}, {9, 9}},     // a tie keeps y
      {{5, 5}, {5, 5}, {5, 5}},
      {{100, -20}, {90, 0}, {80, 0}},
      {{0, 2147483640}, {2147483647, 2147483640}, {2147483647, IntMax}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SnapTo45(c.anchor, c.p), c.snapped) << c.p.x << ", " << c.p.y;
  }
}

struct ArcCase {
  const char* name;
  DoublePoint p1, p2, p3;
  ArcInfo arc;
};

void PrintTo(const ArcCase& c, std::ostream* out) { *out << c.name; }

class CircleThrough3PointsTable : public testing::TestWithParam<ArcCase> {};

// Points on the circle of radius 10 about the origin: (6, 8) lies at atan(4/3) = 0.9273, (-6, 8)
// at pi - 0.9273; the unwrapping adds 2 pi to the angles that would otherwise break the run.
const double Q = std::atan(4.0 / 3.0);
const ArcCase arcCases[] = {
    {"Clockwise", {0, 0}, {10, 10}, {20, 0}, {Pi, Pi / 2, 0, 10, 0, 10, 10 * Pi, 0, -Pi}},
    {"CounterClockwise", {20, 0}, {10, 10}, {0, 0}, {0, Pi / 2, Pi, 10, 0, 10, 10 * Pi, 0, Pi}},
    {"CounterClockwiseOverPi", {-6, 8}, {-10, 0}, {-6, -8},
     {Pi - Q, Pi, Pi + Q, 0, 0, 10, 10 * 2 * Q, 0, 2 * Q}},
    {"ClockwiseStartUnwrapped", {6, -8}, {6, 8}, {10, 0},
     {2 * Pi - Q, Q, 0, 0, 0, 10, 10 * (2 * Pi - Q), 0, -(2 * Pi - Q)}},
    {"CounterClockwiseEndUnwrapped", {6, -8}, {-6, -8}, {0, -10},
     {-Q, Pi + Q, 3 * Pi / 2, 0, 0, 10, 10 * (3 * Pi / 2 + Q), 0, 3 * Pi / 2 + Q}},
    {"ClockwiseStartAndMiddleUnwrapped", {6, 8}, {6, -8}, {0, 10},
     {2 * Pi + Q, 2 * Pi - Q, Pi / 2, 0, 0, 10, 10 * (3 * Pi / 2 + Q), 0, -(3 * Pi / 2 + Q)}},
    {"Collinear", {0, 0}, {5, 5}, {10, 10}, {0, 0, 0, 0, 0, 0, std::sqrt(200.0), 0, 0}},
    {"AllTheSame", {3, 3}, {3, 3}, {3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST_P(CircleThrough3PointsTable, GivesTheArcInItsDirection) {
  const ArcCase& c = GetParam();
  const ArcInfo arc = CircleThrough3Points(c.p1, c.p2, c.p3);
  const double e = 1e-9;
  EXPECT_NEAR(arc.startAngle, c.arc.startAngle, e);
  EXPECT_NEAR(arc.middleAngle, c.arc.middleAngle, e);
  EXPECT_NEAR(arc.endAngle, c.arc.endAngle, e);
  EXPECT_NEAR(arc.centreX, c.arc.centreX, e);
  EXPECT_NEAR(arc.centreY, c.arc.centreY, e);
  EXPECT_NEAR(arc.radius, c.arc.radius, e);
  EXPECT_NEAR(arc.length, c.arc.length, e);
  EXPECT_EQ(arc.userValue, 0.0);
  EXPECT_NEAR(arc.sweep, c.arc.sweep, e);
}

INSTANTIATE_TEST_SUITE_P(Arcs, CircleThrough3PointsTable, testing::ValuesIn(arcCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BezierPoint, CubicWeightsOfTheFourPoints) {
  const BezierSegment s{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const struct {
    double t;
    DoublePoint p;
  } cases[] = {{0, {0, 0}}, {1, {10, 0}}, {0.5, {5, 7.5}}, {0.25, {1.5625, 5.625}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    expectNear(BezierPoint(s, c.t), c.p);
    expectNear(BezierPoint(s.start, s.handle1, s.handle2, s.end, c.t), c.p);
  }
}

TEST(MirrorControlPoint, BeyondTheJointAtTheOtherHandlesDistance) {
  const struct {
    DoublePoint a, b, c, mirrored;
  } cases[] = {
      {{0, 0}, {10, 0}, {10, 5}, {15, 0}},
      {{2, 2}, {5, 6}, {5, 16}, {11, 14}},
      {{5, 6}, {5, 6}, {9, 9}, {5, 6}},  // no direction: the joint itself
  };
  for (const auto& c : cases) expectNear(MirrorControlPoint(c.a, c.b, c.c), c.mirrored);
}

TEST(RoundCoordinate, TruncatesAndAddsOneWhereHalfLessTruncatesTheSame) {
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {
      {0.2, 1},   {1.49, 1},  {1.5, 2},   {-0.7, 0},  {-2.0, -1}, {0.0, 1},
      {2.5, 3},   {2.3, 2},   {-2.3, -1}, {-0.4, 1},  {-0.5, 0},  {1e12, IntMax},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundCoordinate(c.in), c.out) << c.in;
}

}  // namespace
