// Ellipses given by their box: points and angles on them, normals, and the numeric perimeter,
// arc length and angle at a length, including boxes and axes of size zero.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "lan/lettering/model/Geometry.h"

namespace {

constexpr double Pi = std::numbers::pi;
// The numeric sums step by pi/10000 and take the integrand at the start of each step; over a
// quarter turn they differ from the true length by less than one step's worth of the
// integrand's change, 10 * pi/10000 for axes up to 10.
constexpr double SumTolerance = 0.004;

void expectNear(DoublePoint actual, DoublePoint expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The box (0, 0)-(20, 10): centre (10, 5), semi-axes 10 and 5.
const DoublePoint C1{0, 0}, C2{20, 10};

TEST(EllipsePointAtAngle, ParameterAngleOnTheBoxEllipse) {
  expectNear(EllipsePointAtAngle(C1, C2, 0), {20, 5});
  expectNear(EllipsePointAtAngle(C1, C2, Pi / 2), {10, 10});
  expectNear(EllipsePointAtAngle(C2, C1, Pi), {0, 5});
  expectNear(EllipsePointAtAngle(C1, C2, -Pi / 2), {10, 0});
}

TEST(EllipsePointTowards, WhereTheRayFromTheCentreMeetsTheEllipse) {
  const double r20 = std::sqrt(20.0);  // k = 1: x^2 = 100 * 25 / (25 + 100)
  const struct {
    DoublePoint p, on;
  } cases[] = {
      {{20, 5}, {20, 5}},
      {{0, 5}, {0, 5}},
      {{-40, 5}, {0, 5}},
      {{14, 9}, {10 + r20, 5 + r20}},
      {{6, 1}, {10 - r20, 5 - r20}},
      {{10, 0}, {10, 0}},    // straight up or down from the centre: the box's edge on that side
      {{10, -7}, {10, 0}},
      {{10, 9}, {10, 10}},
      {{10, 5}, {10, 10}},   // the centre itself: the bottom
  };
  // The corners in either order, and the other diagonal, give the same ellipse and points.
  const DoublePoint boxes[][2] = {{C1, C2}, {C2, C1}, {{0, 10}, {20, 0}}, {{20, 0}, {0, 10}}};
  for (const auto& box : boxes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << box[0].x << ", " << box[0].y << ": " << c.p.x << ", " << c.p.y);
      expectNear(EllipsePointTowards(box[0], box[1], c.p), c.on);
    }
  }
}

TEST(EllipsePointTowards, IntegerFormTruncatesAndComparesWithTheTruncatedCentre) {
  const struct {
    LayoutPoint c1, c2, p, on;
  } cases[] = {
      {{0, 0}, {20, 10}, {14, 9}, {14, 9}},          // (14.47, 9.47)
      {{-20, -10}, {0, 0}, {-14, -9}, {-14, -9}},    // (-14.47, -9.47) chopped toward zero
      // Straight up or down (compared with the truncated centre): the edge on that side.
      {{0, 0}, {20, 10}, {10, 0}, {10, 0}},
      {{20, 10}, {0, 0}, {10, 0}, {10, 0}},
      {{0, 10}, {20, 0}, {10, 4}, {10, 0}},
      {{0, 0}, {20, 10}, {10, 7}, {10, 10}},
      {{20, 10}, {0, 0}, {10, 7}, {10, 10}},
      {{0, 0}, {20, 11}, {10, 5}, {10, 11}},  // centre 5.5 truncated: 5 is not above it
      // Centre (2.5, 2); P = (2, 0) is left of it, but not left of trunc(2.5): the positive
      // side, k = 4, x = sqrt(6.25 * 4 / (4 + 16 * 6.25)) = 0.49 -> (2.99, 3.96).
      {{0, 0}, {5, 4}, {2, 0}, {2, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EllipsePointTowards(c.c1, c.c2, c.p), c.on) << c.p.x << ", " << c.p.y;
  }
}

TEST(EllipseAngleOfPoint, AcosOfTheXOffsetNegatedBelowTheCentre) {
  const struct {
    DoublePoint p;
    double t;
  } cases[] = {
      {{10, 10}, Pi / 2},
      {{10, 0}, -Pi / 2},
      {{0, 5}, Pi},
      {{20, 5}, 0},
      {{25, 5}, 0},     // beyond the box: the cosine is held at 1
      {{-5, 4}, -Pi},   // and at -1
      {{15, 9}, Pi / 3},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EllipseAngleOfPoint(C1, C2, c.p), c.t, 1e-12) << c.p.x << ", " << c.p.y;
  }
  // (14, 9) lies on the ray through (10 + sqrt 20, 5 + sqrt 20), whose cosine is 1/sqrt 5.
  EXPECT_NEAR(EllipseAngleOfPointTowards(C1, C2, {14, 9}), std::atan(2.0), 1e-12);
  EXPECT_NEAR(EllipseAngleOfPointTowards(C1, C2, {10, 0}), -Pi / 2, 1e-12);
  EXPECT_NEAR(EllipseAngleOfPointTowards(C2, C1, {10, 30}), Pi / 2, 1e-12);
}

TEST(EllipseHelpers, ABoxWithoutWidthOrHeightGivesTheCentreAndAngleZero) {
  const struct {
    DoublePoint c1, c2;
  } boxes[] = {{{5, 5}, {5, 15}}, {{0, 8}, {20, 8}}, {{3, 3}, {3, 3}}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(testing::Message() << b.c1.x << ", " << b.c1.y << " - " << b.c2.x << ", " << b.c2.y);
    const DoublePoint centre{(b.c1.x + b.c2.x) / 2, (b.c1.y + b.c2.y) / 2};
    expectNear(EllipsePointTowards(b.c1, b.c2, {30, 1}), centre);
    expectNear(EllipsePointTowards(b.c1, b.c2, centre), centre);
    EXPECT_EQ(EllipseAngleOfPoint(b.c1, b.c2, {30, 1}), 0.0);
    EXPECT_EQ(EllipseAngleOfPointTowards(b.c1, b.c2, {30, 1}), 0.0);
    const LayoutPoint i1{int(b.c1.x), int(b.c1.y)}, i2{int(b.c2.x), int(b.c2.y)};
    EXPECT_EQ(EllipsePointTowards(i1, i2, {30, 1}), (LayoutPoint{int(centre.x), int(centre.y)}));
    const DoublePoint onIt = EllipsePointAtAngle(b.c1, b.c2, 1.0);
    EXPECT_TRUE(std::isfinite(onIt.x) && std::isfinite(onIt.y));
  }
}

TEST(EllipseNormalAngle, OutwardNormalAndTheVerticalCase) {
  const struct {
    double x, y, t, angle;
  } cases[] = {
      {0, 5, Pi / 2, 3 * Pi / 2},
      {0, -5, -Pi / 2, Pi / 2},
      {0, 5, 0, Pi / 2},
      {0, 5, Pi, Pi / 2},     // the interval (0, pi) is open
      {0, 5, 0.001, 3 * Pi / 2},
      {10, 0, 0, 0},
      {-10, 0, Pi, Pi},
      // At t = pi/4 on semi-axes 10, 5: atan2(100 * 5/sqrt2, 25 * 10/sqrt2) = atan 2.
      {10 / std::sqrt(2.0), 5 / std::sqrt(2.0), Pi / 4, std::atan(2.0)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EllipseNormalAngle(10, 5, c.x, c.y, c.t), c.angle, 1e-12)
        << c.x << ", " << c.y << " at " << c.t;
  }
}

TEST(EllipsePerimeter, NumericSumOverAQuarterTimesFour) {
  const struct {
    double a, b, perimeter;
  } cases[] = {
      {10, 10, 20 * Pi},
      {5, 10, 48.442241100},   // the ellipse of semi-axes 10 and 5
      {10, 5, 48.442241100},
      {10, 0, 40},             // a flat ellipse: the segment there and back
      {0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EllipsePerimeter(c.a, c.b), c.perimeter, 4 * SumTolerance) << c.a << ", " << c.b;
  }
}

TEST(EllipseArcLength, FromStartToEndAndOverTheWrap) {
  const struct {
    double a, b, t0, t1, length;
  } cases[] = {
      {10, 10, 0, Pi / 2, 5 * Pi},
      {10, 10, 3 * Pi / 2, Pi / 2, 10 * Pi},   // t0 > t1: through 2 pi up to 5 pi/2
      {10, 5, Pi, 0, 48.442241100 / 2},        // the lower half, over the wrap
      {10, 5, 0, Pi, 48.442241100 / 2},
      {10, 5, 1, 1, 0},
      {0, 0, 0, 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EllipseArcLength(c.a, c.b, c.t0, c.t1), c.length, 2 * SumTolerance)
        << c.a << ", " << c.b << " from " << c.t0 << " to " << c.t1;
  }
}

TEST(EllipseArcLength, AnglesFarOutEndWithAFiniteLength) {
  EXPECT_EQ(EllipseArcLength(10, 5, 0, std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_EQ(EllipseArcLength(10, 5, std::numeric_limits<double>::quiet_NaN(), 1), 0.0);
  // So far out that a step no longer changes the angle.
  EXPECT_TRUE(std::isfinite(EllipseArcLength(10, 5, 1e20, 2e20)));
}

TEST(EllipseAngleAtLength, WalksTheArcUntilTheLengthIsReached) {
  const double step = Pi / 10000;
  const struct {
    double a, b, t, length, end;
  } cases[] = {
      {10, 10, 0, 5 * Pi, Pi / 2},
      {10, 10, Pi, 5 * Pi, 3 * Pi / 2},
      {10, 5, Pi, 48.442241100 / 2, 2 * Pi},
      {10, 5, 0.25, 0, 0.25},
      {10, 5, 0.25, -3, 0.25},
      // A flat ellipse starting where the integrand is 0: 10 (1 - cos T) = 10 at T = pi/2.
      {10, 0, 0, 10, Pi / 2},
      // The other flat one: 5 sin T = 2.5 at T = pi/6.
      {0, 5, 0, 2.5, Pi / 6},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EllipseAngleAtLength(c.a, c.b, c.t, c.length), c.end, 3 * step)
        << c.a << ", " << c.b << " from " << c.t << " for " << c.length;
  }
}

// The sums step by exactly pi/10000: on a circle of radius 10 every step adds 10 h. A walk for
// 25 h has 10 h, 20 h, then 30 h and stops after the third step; the arc from 0 to 2.5 h takes
// the steps at 0, h and 2 h.
TEST(EllipseSums, StepByPiOverTenThousand) {
  const double h = Pi / 10000;
  EXPECT_NEAR(EllipseAngleAtLength(10, 10, 0, 25 * h), 3 * h, 1e-12);
  EXPECT_NEAR(EllipseArcLength(10, 10, 0, 2.5 * h), 30 * h, 1e-12);
}

TEST(EllipseAngleAtLength, EndsWhereTheArcCannotGrow) {
  // No ellipse at all: the angle stays.
  EXPECT_EQ(EllipseAngleAtLength(0, 0, 0.7, 5), 0.7);
  // A length beyond reach and axes too small for any step to add: the walk stops after its
  // step limit with a finite angle.
  EXPECT_TRUE(std::isfinite(EllipseAngleAtLength(10, 5, 0, std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isfinite(EllipseAngleAtLength(1e-300, 1e-300, 0, 1)));
  EXPECT_TRUE(std::isfinite(EllipseAngleAtLength(10, 5, 0, std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
