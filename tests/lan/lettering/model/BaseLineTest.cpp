// Base lines: capacities, geometry and length, hit-testing and point editing, drawing on a
// recording canvas, and laying a line's objects along circles, ellipses, arcs and curves.
//
// Expected numbers are worked out by hand in the comments beside them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "lan/lettering/model/RecordingLayoutCanvas.h"
#include "lan/lettering/model/TBaseLine.h"
#include "tests/lan/lettering/model/LineTestSupport.h"

// These PrintTo overloads sit outside the anonymous namespace so that GoogleTest uses them to
// print points and boxes in failure messages.
void PrintTo(const LayoutPoint& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }
void PrintTo(const DoublePoint& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }
void PrintTo(const LayoutRect& r, std::ostream* out) {
  *out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

namespace {

constexpr double Pi = std::numbers::pi;
// Silver is the colour of every XOR preview below; Black is the colour Draw uses for a line's own
// figures.
constexpr ColorRef Silver = 0xC0C0C0;
constexpr ColorRef Black = 0;

// Points go in through AddDoublePoint so that fractional coordinates survive. Several tests depend
// on later truncation toward zero.
TBaseLine makeBaseLine(int type, std::initializer_list<DoublePoint> points) {
  TBaseLine line(type);
  for (const DoublePoint& p : points) line.AddDoublePoint(p.x, p.y);
  return line;
}

void expectNear(DoublePoint actual, DoublePoint expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The curve used below: three points on y = 0, a joint at (300, 100) with its handles level
// with it, and a last piece back to y = 0.
const std::initializer_list<DoublePoint> CurvePoints = {{0, 0},     {100, 0}, {200, 100}, {300, 100},
                                                        {400, 100}, {500, 0}, {600, 0}};

// ---- construction and geometry

TEST(BaseLineGeometry, CapacityFollowsTheType) {
  // Types outside the six known ones (6 and -1 here) report a capacity of 0, while a curve takes
  // up to 0xFFFF points.
  const struct {
    int type;
    int capacity;
  } cases[] = {{btFixedLine, 2}, {btLine, 2},       {btCircle, 2}, {btEllipse, 2},
               {btArc, 4},       {btCurve, 0xFFFF}, {6, 0},        {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(TBaseLine(c.type).PointCapacity(), c.capacity) << c.type;
}

TEST(BaseLineGeometry, ANewBaseLineHasNothing) {
  TBaseLine line(btCurve);
  EXPECT_EQ(line.GetPointCount(), 0);
  EXPECT_FALSE(line.IsAttached());
  EXPECT_FALSE(line.GetSelectedPoint());
  EXPECT_FALSE(line.LastUnselectedPoint());
  // AddPoint's integers and AddDoublePoint's doubles both come back from GetPoints as DoublePoint
  // values.
  line.AddPoint(3, -4);
  line.AddDoublePoint(2.5, 7.25);
  EXPECT_EQ(line.GetPointCount(), 2);
  EXPECT_EQ(line.GetPoints()[0], (DoublePoint{3, -4}));
  EXPECT_EQ(line.GetPoints()[1], (DoublePoint{2.5, 7.25}));
  line.SetAttached(true);
  EXPECT_TRUE(line.IsAttached());
}

TEST(BaseLineGeometry, CentreRadiusAndSemiAxesComeFromTheFirstTwoPoints) {
  // (10, 20) and (-5, 61): centre (2.5, 40.5) truncated (2, 40); |dx| = 15, |dy| = 41.
  const TBaseLine a = makeBaseLine(btEllipse, {{10, 20}, {-5, 61}});
  // Radius is half of |dx| only (15 / 2 = 7.5), even on an ellipse. SemiAxes gives half of |dx|
  // and half of |dy|.
  EXPECT_EQ(a.Centre(), (LayoutPoint{2, 40}));
  EXPECT_DOUBLE_EQ(a.Radius(), 7.5);
  EXPECT_EQ(a.SemiAxes(), (DoublePoint{7.5, 20.5}));
  // (-10, -3) and (-5, 0): centre (-7.5, -1.5) truncated toward zero (-7, -1).
  EXPECT_EQ(makeBaseLine(btCircle, {{-10, -3}, {-5, 0}}).Centre(), (LayoutPoint{-7, -1}));
}

TEST(BaseLineGeometry, AngleIsTheDirectionWithYTurnedUp) {
  const struct {
    DoublePoint p0, p1;
    double angle;
  } cases[] = {
      {{0, 0}, {0, 100}, -Pi / 2},    // straight down the screen
      {{0, 100}, {0, 0}, Pi / 2},     // straight up
      {{5, 5}, {5, 5}, Pi / 2},       // no length: not downwards
      {{0, 0}, {100, 0}, 0.0},        // to the right
      {{0, 0}, {100, -100}, Pi / 4},  // up and right: -atan2(-100, 100)
      {{0, 0}, {100, 100}, -Pi / 4},  // down and right
      {{0, 0}, {-100, 0}, -Pi},       // to the left: -atan2(0, -100)
  };
  for (const auto& c : cases) {
    // Each case expects -atan2(dy, dx), which spans (-pi, pi], except that a zero-length line
    // gives pi/2.
    EXPECT_NEAR(makeBaseLine(btLine, {c.p0, c.p1}).Angle(), c.angle, 1e-12) << c.p1.x << ", " << c.p1.y;
  }
}

TEST(BaseLineGeometry, BoundsOfTheTruncatedPoints) {
  // A line with no points gives the inverted box 65535, 65535, -65535, -65535.
  EXPECT_EQ(TBaseLine(btLine).Bounds(), (LayoutRect{65535, 65535, -65535, -65535}));
  // 10.7 -> 10, -3.9 -> -3, -2.5 -> -2, 20.2 -> 20.
  EXPECT_EQ(makeBaseLine(btLine, {{10.7, -3.9}, {-2.5, 20.2}}).Bounds(), (LayoutRect{-2, -3, 10, 20}));
}

TEST(BaseLineGeometry, SnapCircleCornerPutsTheCornerOnADiagonalOfTheTruncatedFirstPoint) {
  // From (0, 0) to (10, 3): dx 10 > dy 3, y becomes 0 + 10.
  EXPECT_EQ(makeBaseLine(btCircle, {{0, 0}}).SnapCircleCorner(10, 3), (LayoutPoint{10, 10}));
  // From (100.7, 50.2), truncated (100, 50), to (110, 53): (110, 60).
  EXPECT_EQ(makeBaseLine(btCircle, {{100.7, 50.2}}).SnapCircleCorner(110, 53), (LayoutPoint{110, 60}));
}

TEST(BaseLineGeometry, LengthPerType) {
  // The ellipse with semi-axes 100 and 50 measures 484.42 (Ramanujan: pi 150 (1 + 3h / (10 +
  // sqrt(4 - 3h))), h = 1/9); the sums' step pi/10000 keeps them within 0.1. The arc box has
  // its first corner at the bottom: (200, 50) is parameter angle 0, (100, 100) pi/2.
  const struct {
    const char* name;
    TBaseLine line;
    double length, tolerance;
  } cases[] = {
      {"fixed line", makeBaseLine(btFixedLine, {{0, 0}, {30, 40}}), 50.0, 1e-12},
      {"line", makeBaseLine(btLine, {{10, 10}, {-20, 50}}), 50.0, 1e-12},
      {"circle", makeBaseLine(btCircle, {{0, 0}, {100, 100}}), 100 * Pi, 1e-9},
      {"ellipse", makeBaseLine(btEllipse, {{0, 0}, {200, 100}}), 484.42, 0.1},
      {"quarter arc", makeBaseLine(btArc, {{0, 100}, {200, 0}, {200, 50}, {100, 100}}), 484.42 / 4, 0.1},
      {"arc through 0", makeBaseLine(btArc, {{0, 100}, {200, 0}, {100, 100}, {200, 50}}), 484.42 * 3 / 4,
       0.1},
      // x = 30t on the first piece; x = 30, y = 30t + 10t^3 on the second: 30 + 40.
      {"curve", makeBaseLine(btCurve, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {30, 40}}),
       70.0, 1e-9},
      {"curve of one point", makeBaseLine(btCurve, {{5, 5}}), 0.0, 0.0},
      {"unknown type", makeBaseLine(6, {{0, 0}, {30, 40}}), 0.0, 0.0},
  };
  // Each case has its own tolerance: the exact lengths are held to 1e-12 or 1e-9, and the summed
  // ellipse lengths to 0.1.
  for (const auto& c : cases) EXPECT_NEAR(c.line.Length(), c.length, c.tolerance) << c.name;
}

TEST(BaseLineGeometry, ArcStartAngleIsTheParameterAngleOfTheArcStart) {
  // Box (0, 400)-(800, 0): centre (400, 200), semi-axes 400 and 200; the start at angle pi/4.
  const double r = std::sqrt(0.5);
  // The end (0, 200) is the left end of the ellipse. Only the start, p2, decides ArcStartAngle.
  const TBaseLine arc = makeBaseLine(btArc, {{0, 400}, {800, 0}, {400 + 400 * r, 200 + 200 * r}, {0, 200}});
  EXPECT_NEAR(arc.ArcStartAngle(), Pi / 4, 1e-9);
}

TEST(BaseLineGeometry, FinishArcDoublesTheBoxDownwardsAndPutsTheEndsOnTheEllipse) {
  TBaseLine arc = makeBaseLine(btArc, {{0, 0}, {200, 50}, {300, 50}, {-100, -50}});
  // FinishArc moves p1 down so the box is twice as tall as it was drawn: 50 becomes 100, with p0
  // on the top edge. It then brings both ends onto the ellipse of that box.
  arc.FinishArc();
  const std::vector<DoublePoint>& p = arc.GetPoints();
  // Box (0, 0)-(200, 100): centre (100, 50), rx 100, ry 50.
  EXPECT_EQ(p[1], (DoublePoint{200, 100}));
  // (300, 50) lies level with the centre: the right end (200, 50).
  expectNear(p[2], {200, 50});
  // (-100, -50): slope 0.5, x = -sqrt(1e4 * 2500 / (2500 + 0.25e4)) = -sqrt(5000) = -70.7107.
  expectNear(p[3], {100 - std::sqrt(5000.0), 50 - std::sqrt(5000.0) / 2}, 1e-9);
}

// ---- hit-testing

TEST(BaseLineHitTest, PointsAreReachedWithin30UnitsOfTheirTruncatedPosition) {
  // A line from (100.9, 100.9) (truncated 100, 100) to (300, 200); the bounds (100, 100, 300, 200).
  const struct {
    std::int32_t x, y;
    int result;
    int selected;  // -1 none
  } cases[] = {
      {130, 130, 2, 0},   // 30 and 30 from p0
      {70, 70, 2, 0},     // -30 and -30
      {131, 100, 0, -1},  // 31 away, on the top edge of the bounds
      {100, 131, 0, -1},  // on the left edge
      {69, 100, 0, -1},   // outside the bounds
      {131, 131, 1, -1},  // strictly inside the bounds
      {300, 150, 0, -1},  // on the right edge, 50 from p1 in y
      {300, 200, 2, 1},   // on p1
      {299, 199, 2, 1},
  };
  // Each case builds a fresh line because HitTest changes the selection. A result of 2 means a
  // point was hit, 1 a spot strictly inside the bounds, and 0 a miss.
  for (const auto& c : cases) {
    TBaseLine line = makeBaseLine(btLine, {{100.9, 100.9}, {300, 200}});
    EXPECT_EQ(line.HitTest(c.x, c.y), c.result) << c.x << ", " << c.y;
    if (c.selected < 0) {
      EXPECT_FALSE(line.GetSelectedPoint()) << c.x << ", " << c.y;
    } else {
      EXPECT_EQ(line.GetSelectedPoint(), std::size_t(c.selected)) << c.x << ", " << c.y;
    }
  }
}

TEST(BaseLineHitTest, TruncationIsTowardZeroForNegativePoints) {
  // -100.9 truncates to -100: -130 is 30 away and hits, -131 is 31 away (with -101 it would hit).
  TBaseLine line = makeBaseLine(btLine, {{-100.9, -100.9}, {-500, -500}});
  EXPECT_EQ(line.HitTest(-130, -130), 2);
  // (-131, -120) misses the point by 31 in x but lies strictly inside the bounds, so the result is
  // 1 and nothing is selected.
  EXPECT_EQ(line.HitTest(-131, -120), 1);  // strictly inside (-500, -500, -100, -100)
  EXPECT_FALSE(line.GetSelectedPoint());
}

TEST(BaseLineHitTest, TheLaterOfTwoPointsWithinReachIsSelected) {
  TBaseLine line = makeBaseLine(btLine, {{100, 100}, {120, 110}});
  // Both points lie within reach of (110, 105), at (10, 5) and (10, 5) away. The later point, 1,
  // is taken.
  EXPECT_EQ(line.HitTest(110, 105), 2);
  EXPECT_EQ(line.GetSelectedPoint(), std::size_t(1));
  EXPECT_EQ(line.LastUnselectedPoint(), std::size_t(0));
  // A miss clears the selection.
  EXPECT_EQ(line.HitTest(1000, 1000), 0);
  EXPECT_FALSE(line.GetSelectedPoint());
  // After the miss, LastUnselectedPoint reports 1, the point that had been selected.
  EXPECT_EQ(line.LastUnselectedPoint(), std::size_t(1));
}

TEST(BaseLineHitTest, EndsAndJointsGive2HandlesAndArcEnds3) {
  struct {
    const char* name;
    TBaseLine line;
    std::int32_t x, y;
    int result;
    std::size_t selected;
  } cases[] = {
      {"arc corner", makeBaseLine(btArc, {{0, 400}, {800, 0}, {700, 300}, {100, 300}}), 800, 0, 2, 1},
      {"arc start", makeBaseLine(btArc, {{0, 400}, {800, 0}, {700, 300}, {100, 300}}), 700, 300, 3, 2},
      {"arc end", makeBaseLine(btArc, {{0, 400}, {800, 0}, {700, 300}, {100, 300}}), 110, 290, 3, 3},
      {"curve start", makeBaseLine(btCurve, CurvePoints), 0, 0, 2, 0},
      {"curve first handle", makeBaseLine(btCurve, CurvePoints), 100, 0, 3, 1},
      {"curve second handle", makeBaseLine(btCurve, CurvePoints), 200, 100, 3, 2},
      {"curve joint", makeBaseLine(btCurve, CurvePoints), 300, 100, 2, 3},
      {"curve handle after the joint", makeBaseLine(btCurve, CurvePoints), 400, 100, 3, 4},
      {"curve end", makeBaseLine(btCurve, CurvePoints), 600, 0, 2, 6},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.line.HitTest(c.x, c.y), c.result) << c.name;
    EXPECT_EQ(c.line.GetSelectedPoint(), c.selected) << c.name;
  }
}

// ---- moving

TEST(BaseLineMove, MoveShiftsEveryPoint) {
  TBaseLine line = makeBaseLine(btArc, {{0, 400}, {800, 0}, {700.5, 300}, {100, 300.25}});
  // Every point shifts by the same amount, including an arc's ends, and fractional parts are kept.
  line.Move(-10, 20);
  const std::vector<DoublePoint> expected = {{-10, 420}, {790, 20}, {690.5, 320}, {90, 320.25}};
  EXPECT_EQ(line.GetPoints(), expected);
}

TEST(BaseLineMove, StraightCircleAndEllipsePointsMoveAloneAndAFixedLineNotAtAll) {
  const struct {
    int type;
    std::vector<DoublePoint> after;
  } cases[] = {
      {btFixedLine, {{10, 20}, {30, 40}}},
      {btLine, {{10, 20}, {40, 35}}},
      {btCircle, {{10, 20}, {40, 35}}},
      {btEllipse, {{10, 20}, {40, 35}}},
  };
  // The second point is hit and pushed by (10, -5). It moves alone to (40, 35) on every type
  // except the fixed line, where nothing changes.
  for (const auto& c : cases) {
    TBaseLine line = makeBaseLine(c.type, {{10, 20}, {30, 40}});
    ASSERT_EQ(line.HitTest(30, 40), 2);
    line.MoveSelectedPoint(10, -5);
    EXPECT_EQ(line.GetPoints(), c.after) << c.type;
  }
}

TEST(BaseLineMove, NothingMovesWithoutASelectedPoint) {
  TBaseLine line = makeBaseLine(btLine, {{10, 20}, {30, 40}});
  // Without a HitTest, no point is selected, so MoveSelectedPoint changes nothing.
  line.MoveSelectedPoint(10, -5);
  const std::vector<DoublePoint> expected = {{10, 20}, {30, 40}};
  EXPECT_EQ(line.GetPoints(), expected);
}

TEST(BaseLineMove, AMovedArcCornerKeepsTheEndsAtTheirParameterAngles) {
  // Box (0, 400)-(800, 0), ends at pi/4 and 3pi/4.
  const double r = std::sqrt(0.5);
  TBaseLine arc = makeBaseLine(
      btArc, {{0, 400}, {800, 0}, {400 + 400 * r, 200 + 200 * r}, {400 - 400 * r, 200 + 200 * r}});
  ASSERT_EQ(arc.HitTest(0, 400), 2);
  // Moving corner p0 changes the box. Each end is then recomputed at the parameter angle it had in
  // the old box, not left where it was.
  arc.MoveSelectedPoint(-100, 50);
  const std::vector<DoublePoint>& p = arc.GetPoints();
  EXPECT_EQ(p[0], (DoublePoint{-100, 450}));
  // New box (-100, 450)-(800, 0): centre (350, 225), semi-axes 450 and 225;
  // pi/4 -> (350 + 318.198, 225 + 159.099), 3pi/4 -> (350 - 318.198, 225 + 159.099).
  expectNear(p[2], {350 + 450 * r, 225 + 225 * r});
  expectNear(p[3], {350 - 450 * r, 225 + 225 * r});
  EXPECT_NEAR(EllipseAngleOfPoint(p[0], p[1], p[2]), Pi / 4, 1e-9);
  EXPECT_NEAR(EllipseAngleOfPoint(p[0], p[1], p[3]), 3 * Pi / 4, 1e-9);
}

TEST(BaseLineMove, AMovedArcEndSlidesOntoTheEllipseAlongItsRay) {
  const double r = std::sqrt(0.5);
  TBaseLine arc = makeBaseLine(btArc, {{0, 400}, {800, 0}, {400 + 400 * r, 200 + 200 * r}, {100, 300}});
  // (682, 341) is the end p2 at (682.84, 341.42), truncated. It answers 3 as an arc end.
  ASSERT_EQ(arc.HitTest(682, 341), 3);
  arc.MoveSelectedPoint(100, 0);
  const DoublePoint moved{500 + 400 * r, 200 + 200 * r};  // where the end was pushed
  const DoublePoint p = arc.GetPoints()[2];
  // On the ellipse (centre (400, 200), semi-axes 400 and 200) ...
  EXPECT_NEAR(std::pow((p.x - 400) / 400, 2) + std::pow((p.y - 200) / 200, 2), 1.0, 1e-12);
  // ... on the ray from the centre through the pushed point, on its side.
  EXPECT_NEAR((p.y - 200) / (p.x - 400), (moved.y - 200) / (moved.x - 400), 1e-12);
  EXPECT_GT(p.x, 400);
  // Sliding an end leaves the box corners where they were.
  EXPECT_EQ(arc.GetPoints()[0], (DoublePoint{0, 400}));
}

TEST(BaseLineMove, AnArcEndStraightAboveOrBelowTheCentreStaysOnItsOwnSide) {
  // Box (0, 0)-(200, 100), centre (100, 50), given from either corner first: an end pushed to
  // (100, -50) lands on the top (100, 0), one pushed to (100, 300) on the bottom (100, 100).
  const struct {
    const char* name;
    DoublePoint p0, p1;
    std::int32_t dy;
    DoublePoint landed;
  } cases[] = {
      {"up, top corner first", {0, 0}, {200, 100}, -100, {100, 0}},
      {"up, bottom corner first", {0, 100}, {200, 0}, -100, {100, 0}},
      {"down, top corner first", {0, 0}, {200, 100}, 250, {100, 100}},
      {"down, bottom corner first", {0, 100}, {200, 0}, 250, {100, 100}},
  };
  for (const auto& c : cases) {
    // p2 is the end at (200, 50). Moving it by -100 in x puts it straight above or below the
    // centre, where the slope of the ray has no finite value.
    TBaseLine arc = makeBaseLine(btArc, {c.p0, c.p1, {200, 50}, {0, 50}});
    ASSERT_EQ(arc.HitTest(200, 50), 3) << c.name;
    arc.MoveSelectedPoint(-100, c.dy);
    EXPECT_EQ(arc.GetPoints()[2], c.landed) << c.name;
  }
  // The same for the ends of an arc being finished.
  TBaseLine finished = makeBaseLine(btArc, {{0, 0}, {200, 50}, {100, 300}, {100, -20}});
  finished.FinishArc();
  // The end at (100, 300) lies below the centre of the doubled box (0, 0)-(200, 100), so it lands
  // on the bottom. The end at (100, -20) lies above it and lands on the top.
  EXPECT_EQ(finished.GetPoints()[2], (DoublePoint{100, 100}));
  EXPECT_EQ(finished.GetPoints()[3], (DoublePoint{100, 0}));
}

TEST(BaseLineMove, AMovedHandleMirrorsTheOppositeHandleKeepingItsLength) {
  TBaseLine curve = makeBaseLine(btCurve, CurvePoints);
  ASSERT_EQ(curve.HitTest(400, 100), 3);
  // Handle p4 sits after joint p3, so the opposite handle is p2, before that joint.
  curve.MoveSelectedPoint(0, 30);
  const std::vector<DoublePoint>& p = curve.GetPoints();
  EXPECT_EQ(p[4], (DoublePoint{400, 130}));
  // The handle before the joint (300, 100) keeps its length 100 and points away from (400,
  // 130): (300, 100) - (100, 30) * 100 / sqrt(10900) = (204.217, 71.265).
  expectNear(p[2], {300 - 100 * 100 / std::sqrt(10900.0), 100 - 30 * 100 / std::sqrt(10900.0)});
  // The mirrored handle keeps its own length to the joint, not the length of the handle that was
  // moved.
  EXPECT_NEAR(PointDistance(p[2], p[3]), 100.0, 1e-9);
  // Joints and the other handles stay.
  EXPECT_EQ(p[1], (DoublePoint{100, 0}));
  EXPECT_EQ(p[3], (DoublePoint{300, 100}));
  EXPECT_EQ(p[5], (DoublePoint{500, 0}));
}

TEST(BaseLineMove, ASecondHandleMirrorsTheFirstHandleOfTheNextPiece) {
  TBaseLine curve = makeBaseLine(btCurve, CurvePoints);
  ASSERT_EQ(curve.HitTest(200, 100), 3);
  // Handle p2 ends the first piece. Its mirror is p4, the first handle of the next piece, across
  // joint p3.
  curve.MoveSelectedPoint(0, -60);
  const std::vector<DoublePoint>& p = curve.GetPoints();
  EXPECT_EQ(p[2], (DoublePoint{200, 40}));
  // From (200, 40) through the joint (300, 100), 100 beyond it: (300, 100) + (100, 60) * 100 /
  // sqrt(13600).
  expectNear(p[4], {300 + 100 * 100 / std::sqrt(13600.0), 100 + 60 * 100 / std::sqrt(13600.0)});
}

TEST(BaseLineMove, AJointCarriesItsHandles) {
  const struct {
    std::int32_t hitX, hitY;
    std::vector<DoublePoint> after;
  } cases[] = {
      {300, 100, {{0, 0}, {100, 0}, {210, 105}, {310, 105}, {410, 105}, {500, 0}, {600, 0}}},
      {0, 0, {{10, 5}, {110, 5}, {200, 100}, {300, 100}, {400, 100}, {500, 0}, {600, 0}}},
      {600, 0, {{0, 0}, {100, 0}, {200, 100}, {300, 100}, {400, 100}, {510, 5}, {610, 5}}},
  };
  for (const auto& c : cases) {
    TBaseLine curve = makeBaseLine(btCurve, CurvePoints);
    ASSERT_EQ(curve.HitTest(c.hitX, c.hitY), 2);
    curve.MoveSelectedPoint(10, 5);
    EXPECT_EQ(curve.GetPoints(), c.after) << c.hitX;
  }
}

TEST(BaseLineMove, GetSegmentCopiesFourPointsAndNothingPastTheEnd) {
  const TBaseLine curve = makeBaseLine(btCurve, CurvePoints);
  // GetSegment(i) copies points i to i + 3 in order as start, handle1, handle2 and end.
  const BezierSegment s = curve.GetSegment(3);
  EXPECT_EQ(s.start, (DoublePoint{300, 100}));
  EXPECT_EQ(s.handle1, (DoublePoint{400, 100}));
  EXPECT_EQ(s.handle2, (DoublePoint{500, 0}));
  EXPECT_EQ(s.end, (DoublePoint{600, 0}));
  const BezierSegment none = curve.GetSegment(6);
  // Index 6 is the last point, so nothing lies past it. The end stays a default DoublePoint.
  EXPECT_EQ(none.end, (DoublePoint{}));
}

// ---- drawing

// A recording canvas that also keeps the pen state every figure was drawn with.
struct Stroke {
  // The figure call together with the pen mode, brush and colour in force when it was drawn.
  RecordedCanvasCall call;
  LayoutPenMode mode;
  LayoutBrushStyle brush;
  ColorRef colour;
};

// Only the five figure calls are overridden, and each one records its call together with the
// current state. State setters go to the base class, which still records them in calls.
class WatchingCanvas : public RecordingLayoutCanvas {
 public:
  void MoveTo(int x, int y) override { keep(MoveToCall(x, y)); }
  void LineTo(int x, int y) override { keep(LineToCall(x, y)); }
  void Ellipse(int x1, int y1, int x2, int y2) override { keep(EllipseCall(x1, y1, x2, y2)); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    keep(ArcCall(x1, y1, x2, y2, x3, y3, x4, y4));
  }
  void Rectangle(int x1, int y1, int x2, int y2) override { keep(RectangleCall(x1, y1, x2, y2)); }

  std::vector<RecordedCanvasCall> figures() const {
    std::vector<RecordedCanvasCall> out;
    for (const Stroke& s : strokes) out.push_back(s.call);
    return out;
  }
  // This returns true when no figure was drawn, so an empty drawing passes trivially.
  bool allDrawnWith(LayoutPenMode mode, LayoutBrushStyle brush, ColorRef colour) const {
    for (const Stroke& s : strokes) {
      if (s.mode != mode || s.brush != brush || s.colour != colour) return false;
    }
    return true;
  }
  // A canvas whose state a figure must give back: a not-XOR pen, the white brush, a colour.
  static WatchingCanvas withState(LayoutPenMode mode) {
    WatchingCanvas canvas;
    canvas.SetPenColor(0x123456);
    canvas.SetPenMode(mode);
    canvas.SetBrushStyle(LayoutBrushStyle::Solid);
    // The setup's own state calls are cleared from calls, so each test sees only what the drawing
    // does. The state set by those calls stays in place.
    canvas.calls.clear();
    return canvas;
  }

  std::vector<Stroke> strokes;

 private:
  void keep(RecordedCanvasCall call) {
    calls.push_back(call);
    strokes.push_back({call, PenMode(), BrushStyle(), PenColor()});
  }
};

// Markers are drawn as a square from 3 pixels before the point to 3 past it, on both axes.
RecordedCanvasCall MarkerAt(int x, int y) { return RectangleCall(x - 3, y - 3, x + 3, y + 3); }

// DrawBezier writes 101 calls (one MoveTo and 100 LineTo), so the handle calls start at index 101.
std::vector<RecordedCanvasCall> BezierAndHandles(const BezierSegment& s) {
  RecordingLayoutCanvas canvas;
  TBaseLine::DrawBezier(canvas, s);
  TBaseLine::DrawHandles(canvas, s);
  return canvas.calls;
}

long CountOf(const std::vector<RecordedCanvasCall>& calls, CanvasCall kind) {
  long n = 0;
  // A bool adds 0 or 1 to the count.
  for (const auto& c : calls) n += c.call == kind;
  return n;
}

TEST(BaseLineDraw, MarkerIsASixPixelSquare) {
  RecordingLayoutCanvas canvas;
  TBaseLine::DrawMarker(canvas, 10, -2);
  EXPECT_EQ(canvas.calls, (std::vector{RectangleCall(7, -5, 13, 1)}));
}

TEST(BaseLineDraw, PointsFarOutsideTheViewAreHeldToTheCanvasRange) {
  // At a zoom of 1e-12 the points lie 1e12 pixels out: held to the 32-bit ends, markers too.
  constexpr int High = std::numeric_limits<std::int32_t>::max();
  constexpr int Low = std::numeric_limits<std::int32_t>::min();
  RecordingLayoutCanvas canvas;
  makeBaseLine(btLine, {{1, 1}, {-1, -1}}).Draw(canvas, 1e-12, {0, 0, 0, 0}, true);
  const std::vector expected{MoveToCall(High, High), LineToCall(Low, Low),
                             RectangleCall(High - 3, High - 3, High, High),
                             RectangleCall(Low, Low, Low + 3, Low + 3)};
  std::vector<RecordedCanvasCall> figures;
  // The canvas also records state calls, so only MoveTo, LineTo and Rectangle are compared.
  for (const auto& c : canvas.calls) {
    if (c.call == CanvasCall::MoveTo || c.call == CanvasCall::LineTo || c.call == CanvasCall::Rectangle)
      figures.push_back(c);
  }
  EXPECT_EQ(figures, expected);
}

TEST(BaseLineDraw, BezierIsDrawnIn100PiecesTruncatedTowardZero) {
  // Evenly spaced control points: x = -0.5 - 100t, y = 0.25 + 200t; the piece i ends at t =
  // i/100, at (-(i + 0.5), 2i + 0.25), truncated (-i, 2i).
  const BezierSegment s{{-0.5, 0.25},
                        {-0.5 - 100.0 / 3, 0.25 + 200.0 / 3},
                        {-0.5 - 200.0 / 3, 0.25 + 400.0 / 3},
                        {-100.5, 200.25}};
  RecordingLayoutCanvas canvas;
  TBaseLine::DrawBezier(canvas, s);
  std::vector<RecordedCanvasCall> expected = {MoveToCall(0, 0)};
  // Truncation toward zero turns -(i + 0.5) into -i, not -(i + 1).
  for (int i = 1; i <= 100; ++i) expected.push_back(LineToCall(-i, 2 * i));
  EXPECT_EQ(canvas.calls, expected);
}

TEST(BaseLineDraw, HandlesAreTwoLinesWithMarkersAtTheHandles) {
  RecordingLayoutCanvas canvas;
  TBaseLine::DrawHandles(canvas, {{0, 0}, {10, 20}, {30, 40.9}, {50, 60}});
  // One line runs from the start to handle 1 and one from handle 2 to the end. Markers go on the
  // handles only, and 40.9 truncates to 40.
  EXPECT_EQ(canvas.calls, (std::vector{MoveToCall(0, 0), LineToCall(10, 20), MoveToCall(30, 40),
                                       LineToCall(50, 60), MarkerAt(10, 20), MarkerAt(30, 40)}));
}

TEST(BaseLineDraw, ConnectorInXorGivesThePenModeAndBrushBack) {
  WatchingCanvas plain = WatchingCanvas::withState(LayoutPenMode::NotXor);
  // Without XOR, exactly the same calls are made as with it. Only the state they are drawn in
  // differs.
  TBaseLine::DrawConnector(plain, 1, 2, 30, 40, false);
  const std::vector expected{MoveToCall(1, 2), LineToCall(30, 40), MarkerAt(30, 40)};
  EXPECT_EQ(plain.calls, expected);

  WatchingCanvas xorCanvas = WatchingCanvas::withState(LayoutPenMode::NotXor);
  TBaseLine::DrawConnector(xorCanvas, 1, 2, 30, 40, true);
  EXPECT_EQ(xorCanvas.figures(), expected);
  // In XOR, the figures are drawn with a clear brush and a silver pen. The pen mode and brush are
  // restored afterwards, but the colour stays Silver.
  EXPECT_TRUE(xorCanvas.allDrawnWith(LayoutPenMode::Xor, LayoutBrushStyle::Clear, Silver));
  EXPECT_EQ(xorCanvas.PenMode(), LayoutPenMode::NotXor);
  EXPECT_EQ(xorCanvas.BrushStyle(), LayoutBrushStyle::Solid);
  EXPECT_EQ(xorCanvas.PenColor(), Silver);
}

TEST(BaseLineDraw, DrawPutsEachShapeInViewPixelsInBlackWithAClearBrush) {
  // Zoom 2, view from (100, 50): (301, 151) -> (100.5, 50.5) -> (100, 50); (99, 49) ->
  // (-0.5, -0.5) -> (0, 0), toward zero.
  const LayoutRect view{100, 50, 2000, 2000};
  const struct {
    const char* name;
    TBaseLine line;
    std::vector<RecordedCanvasCall> figures;
  } cases[] = {
      {"line",
       makeBaseLine(btLine, {{301, 151}, {99, 49}}),
       {MoveToCall(100, 50), LineToCall(0, 0), MarkerAt(100, 50), MarkerAt(0, 0)}},
      {"fixed line",
       makeBaseLine(btFixedLine, {{301, 151}, {99, 49}}),
       {MoveToCall(100, 50), LineToCall(0, 0), MarkerAt(100, 50), MarkerAt(0, 0)}},
      {"circle",
       makeBaseLine(btCircle, {{100, 50}, {300, 250}}),
       {EllipseCall(0, 0, 100, 100), MarkerAt(0, 0), MarkerAt(100, 100)}},
      {"ellipse",
       makeBaseLine(btEllipse, {{100, 50}, {500, 250}}),
       {EllipseCall(0, 0, 200, 100), MarkerAt(0, 0), MarkerAt(200, 100)}},
      // From the ray through the end (p3) counter-clockwise to the ray through the start (p2).
      {"arc",
       makeBaseLine(btArc, {{100, 850}, {1700, 50}, {1500, 650}, {300, 650}}),
       {ArcCall(0, 400, 800, 0, 100, 300, 700, 300), MarkerAt(0, 400), MarkerAt(800, 0), MarkerAt(700, 300),
        MarkerAt(100, 300)}},
      {"curve of one point", makeBaseLine(btCurve, {{120, 70}}), {MarkerAt(10, 10)}},
      {"unknown type", makeBaseLine(6, {{100, 50}, {300, 250}}), {}},
  };
  for (const auto& c : cases) {
    WatchingCanvas canvas = WatchingCanvas::withState(LayoutPenMode::NotXor);
    c.line.Draw(canvas, 2.0, view, true);
    EXPECT_EQ(canvas.figures(), c.figures) << c.name;
    EXPECT_TRUE(canvas.allDrawnWith(LayoutPenMode::NotXor, LayoutBrushStyle::Clear, Black)) << c.name;
    EXPECT_EQ(canvas.BrushStyle(), LayoutBrushStyle::Solid) << c.name;
    EXPECT_EQ(canvas.PenMode(), LayoutPenMode::NotXor) << c.name;
    // The pen colour is checked only when something was drawn.
    if (!c.figures.empty()) {
      EXPECT_EQ(canvas.PenColor(), Black) << c.name;
    }
  }
}

TEST(BaseLineDraw, DrawWithoutMarkersDrawsOnlyTheShape) {
  WatchingCanvas canvas;
  makeBaseLine(btLine, {{10, 20}, {30, 40}}).Draw(canvas, 1.0, {0, 0, 100, 100}, false);
  // With markers turned off, the Rectangle markers are left out.
  EXPECT_EQ(canvas.figures(), (std::vector{MoveToCall(10, 20), LineToCall(30, 40)}));
}

TEST(BaseLineDraw, ACurveIsDrawnPieceByPieceWithHandlesWhenMarkersAreAsked) {
  const TBaseLine curve = makeBaseLine(btCurve, CurvePoints);
  WatchingCanvas canvas;
  curve.Draw(canvas, 1.0, {0, 0, 1000, 1000}, true);
  // The start's marker comes first. Each piece then adds its 101 Bezier calls, the marker at its
  // end, and its handle lines and markers, which is BezierAndHandles minus the Bezier calls.
  std::vector<RecordedCanvasCall> expected = {MarkerAt(0, 0)};
  for (std::size_t first : {0u, 3u}) {
    const BezierSegment s = curve.GetSegment(first);
    RecordingLayoutCanvas piece;
    TBaseLine::DrawBezier(piece, s);
    expected.insert(expected.end(), piece.calls.begin(), piece.calls.end());
    expected.push_back(MarkerAt(int(s.end.x), int(s.end.y)));
    const std::vector<RecordedCanvasCall> handles = BezierAndHandles(s);
    expected.insert(expected.end(), handles.begin() + 101, handles.end());
  }
  EXPECT_EQ(canvas.figures(), expected);

  WatchingCanvas bare;
  curve.Draw(bare, 1.0, {0, 0, 1000, 1000}, false);
  // Two pieces of 100 LineTo each, one MoveTo per piece, and no markers or handles.
  EXPECT_EQ(CountOf(bare.calls, CanvasCall::LineTo), 200);
  EXPECT_EQ(CountOf(bare.calls, CanvasCall::MoveTo), 2);
  EXPECT_EQ(CountOf(bare.calls, CanvasCall::Rectangle), 0);
}

TEST(BaseLineDraw, MovedOutlineIsShiftedInSilverXorWithoutMarkers) {
  const TBaseLine line = makeBaseLine(btLine, {{10, 20}, {30, 40}});
  WatchingCanvas canvas = WatchingCanvas::withState(LayoutPenMode::NotXor);
  line.DrawMoved(canvas, 1.0, {0, 0, 100, 100}, 5, -7);
  // Both points are shifted by (5, -7) before being turned into pixels. No markers are drawn.
  EXPECT_EQ(canvas.figures(), (std::vector{MoveToCall(15, 13), LineToCall(35, 33)}));
  EXPECT_TRUE(canvas.allDrawnWith(LayoutPenMode::Xor, LayoutBrushStyle::Clear, Silver));
  EXPECT_EQ(canvas.PenMode(), LayoutPenMode::NotXor);
  EXPECT_EQ(canvas.BrushStyle(), LayoutBrushStyle::Solid);
  EXPECT_EQ(canvas.PenColor(), Silver);
}

TEST(BaseLineDraw, PointEditDrawsTheShapeWithTheSelectedPointDragged) {
  struct {
    const char* name;
    TBaseLine line;
    std::int32_t hitX, hitY;
    std::vector<RecordedCanvasCall> figures;
  } cases[] = {
      {"line end",
       makeBaseLine(btLine, {{10, 20}, {30, 40}}),
       30,
       40,
       {MoveToCall(10, 20), LineToCall(35, 33), MarkerAt(10, 20), MarkerAt(35, 33)}},
      {"line start",
       makeBaseLine(btLine, {{10, 20}, {300, 400}}),
       10,
       20,
       {MoveToCall(15, 13), LineToCall(300, 400), MarkerAt(15, 13), MarkerAt(300, 400)}},
      {"circle corner",
       makeBaseLine(btCircle, {{10, 20}, {300, 400}}),
       10,
       20,
       {EllipseCall(15, 13, 300, 400), MarkerAt(15, 13), MarkerAt(300, 400)}},
      {"arc end",
       makeBaseLine(btArc, {{0, 400}, {800, 0}, {805, 207}, {100, 300}}),
       800,
       200,
       // (805, 207) pushed by (5, -7) to (810, 200), level with the centre: the right end.
       {ArcCall(0, 400, 800, 0, 100, 300, 800, 200), MarkerAt(0, 400), MarkerAt(800, 0), MarkerAt(800, 200),
        MarkerAt(100, 300)}},
  };
  for (auto& c : cases) {
    // Arc ends answer 3 and other points 2, so any hit of 2 or more selects a point.
    ASSERT_GE(c.line.HitTest(c.hitX, c.hitY), 2) << c.name;
    WatchingCanvas canvas = WatchingCanvas::withState(LayoutPenMode::Copy);
    c.line.DrawPointEdit(canvas, 1.0, {0, 0, 1000, 1000}, 5, -7);
    EXPECT_EQ(canvas.figures(), c.figures) << c.name;
    EXPECT_TRUE(canvas.allDrawnWith(LayoutPenMode::Xor, LayoutBrushStyle::Clear, Silver)) << c.name;
    // The canvas starts in Copy mode, so this checks that Copy is restored and not just left as
    // NotXor.
    EXPECT_EQ(canvas.PenMode(), LayoutPenMode::Copy) << c.name;
    EXPECT_EQ(canvas.BrushStyle(), LayoutBrushStyle::Solid) << c.name;
  }
}

TEST(BaseLineDraw, PointEditOfAnArcCornerKeepsTheEndAngles) {
  // As AMovedArcCornerKeepsTheEndsAtTheirParameterAngles, in pixels at zoom 1: the ends land on
  // (668.198, 384.099) and (31.802, 384.099).
  const double r = std::sqrt(0.5);
  TBaseLine arc = makeBaseLine(
      btArc, {{0, 400}, {800, 0}, {400 + 400 * r, 200 + 200 * r}, {400 - 400 * r, 200 + 200 * r}});
  ASSERT_EQ(arc.HitTest(0, 400), 2);
  WatchingCanvas canvas;
  arc.DrawPointEdit(canvas, 1.0, {0, 0, 1000, 1000}, -100, 50);
  // The end pixels are truncated: 31.802 becomes 31 and 668.198 becomes 668. The arc runs from the
  // end ray (p3) to the start ray (p2), as in Draw.
  EXPECT_EQ(canvas.figures(), (std::vector{ArcCall(-100, 450, 800, 0, 31, 384, 668, 384), MarkerAt(-100, 450),
                                           MarkerAt(800, 0), MarkerAt(668, 384), MarkerAt(31, 384)}));
}

TEST(BaseLineDraw, PointEditOfACurveDrawsThePiecesTheMoveTouches) {
  // k scales the direction (100, 30) to length 100, the length of the mirrored handle p2 (see
  // AMovedHandleMirrorsTheOppositeHandleKeepingItsLength).
  const double k = 100 / std::sqrt(10900.0);
  const struct {
    const char* name;
    std::int32_t hitX, hitY, dx, dy;
    std::vector<BezierSegment> pieces;
  } cases[] = {
      {"joint",
       300,
       100,
       10,
       0,
       {{{0, 0}, {100, 0}, {210, 100}, {310, 100}}, {{310, 100}, {410, 100}, {500, 0}, {600, 0}}}},
      {"first handle",
       400,
       100,
       0,
       30,
       {{{0, 0}, {100, 0}, {300 - 100 * k, 100 - 30 * k}, {300, 100}},
        {{300, 100}, {400, 130}, {500, 0}, {600, 0}}}},
      {"second handle of the last piece", 500, 0, 0, 30, {{{300, 100}, {400, 100}, {500, 30}, {600, 0}}}},
      {"first handle of the first piece", 100, 0, 0, 30, {{{0, 0}, {100, 30}, {200, 100}, {300, 100}}}},
      {"start", 0, 0, 0, 30, {{{0, 30}, {100, 30}, {200, 100}, {300, 100}}}},
  };
  for (const auto& c : cases) {
    TBaseLine curve = makeBaseLine(btCurve, CurvePoints);
    ASSERT_GE(curve.HitTest(c.hitX, c.hitY), 2) << c.name;
    WatchingCanvas canvas;
    curve.DrawPointEdit(canvas, 1.0, {0, 0, 1000, 1000}, c.dx, c.dy);
    std::vector<RecordedCanvasCall> expected;
    // Each touched piece is drawn as its Bezier followed by its handles. Joint markers are not
    // drawn.
    for (const BezierSegment& s : c.pieces) {
      const std::vector<RecordedCanvasCall> calls = BezierAndHandles(s);
      expected.insert(expected.end(), calls.begin(), calls.end());
    }
    EXPECT_EQ(canvas.figures(), expected) << c.name;
  }
}

TEST(BaseLineDraw, PointEditWithoutASelectedPointTouchesNothing) {
  const TBaseLine line = makeBaseLine(btLine, {{10, 20}, {30, 40}});
  RecordingLayoutCanvas canvas;
  line.DrawPointEdit(canvas, 1.0, {0, 0, 100, 100}, 5, 5);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST(BaseLineDraw, DragPreviewChoosesByDragKindAndEditMode) {
  TBaseLine line = makeBaseLine(btLine, {{10, 20}, {30, 40}});
  ASSERT_EQ(line.HitTest(30, 40), 2);
  RecordingLayoutCanvas moved, edited;
  line.DrawMoved(moved, 1.0, {0, 0, 100, 100}, 5, -7);
  line.DrawPointEdit(edited, 1.0, {0, 0, 100, 100}, 5, -7);
  const struct {
    int kind, mode;
    const std::vector<RecordedCanvasCall>* expected;
  } cases[] = {{7, 0, &moved.calls}, {7, 2, &moved.calls}, {8, 2, &edited.calls}, {9, 2, &edited.calls},
               {8, 1, nullptr},      {9, 0, nullptr},      {6, 2, nullptr},       {0, 2, nullptr}};
  for (const auto& c : cases) {
    RecordingLayoutCanvas canvas;
    line.DrawDragPreview(canvas, 1.0, {0, 0, 100, 100}, 5, -7, c.kind, c.mode);
    EXPECT_EQ(canvas.calls, c.expected ? *c.expected : std::vector<RecordedCanvasCall>{}) << c.kind << c.mode;
  }
}

TEST(BaseLineRubberBand, StraightLinesCirclesAndEllipsesFollowTheMouse) {
  // Only the first clicked point is used. The shape runs from it to the mouse (50, 40), and the
  // result is 0.
  const std::vector<LayoutPoint> clicked = {{10, 20}};
  const struct {
    int type;
    std::vector<RecordedCanvasCall> figures;
  } cases[] = {
      {btFixedLine, {MoveToCall(10, 20), LineToCall(50, 40)}},
      {btLine, {MoveToCall(10, 20), LineToCall(50, 40)}},
      {btCircle, {EllipseCall(10, 20, 50, 40)}},
      {btEllipse, {EllipseCall(10, 20, 50, 40)}},
  };
  for (const auto& c : cases) {
    TBaseLine line = makeBaseLine(c.type, {{10, 20}});
    ViewSegment segment{};
    WatchingCanvas canvas = WatchingCanvas::withState(LayoutPenMode::NotXor);
    EXPECT_EQ(line.DrawRubberBand(canvas, clicked, segment, 50, 40, false, 0), 0) << c.type;
    EXPECT_EQ(canvas.figures(), c.figures) << c.type;
    EXPECT_TRUE(canvas.allDrawnWith(LayoutPenMode::Xor, LayoutBrushStyle::Clear, Silver)) << c.type;
    EXPECT_EQ(canvas.PenMode(), LayoutPenMode::NotXor) << c.type;
    EXPECT_EQ(canvas.BrushStyle(), LayoutBrushStyle::Solid) << c.type;
  }
}

TEST(BaseLineRubberBand, AnArcGrowsClickByClick) {
  // d = 1, mouse (50, 40): box (10, 20)-(50, 2*40 - 20), from the mouse to (10, 40): the upper
  // half.
  // d = 2: box (10, 20)-(50, 60), centre (30, 40), semi-axes 20; the mouse (40, 60) has slope 2:
  //   x = sqrt(400*400 / (400 + 4*400)) = sqrt(80) = 8.944, y = 17.889 -> (38, 57).
  // d = 3: from the mouse's point to the third click's: (70, 40) -> (50, 40).
  const struct {
    int pointCount;
    int counted;
    std::vector<LayoutPoint> clicked;
    LayoutPoint mouse;
    std::vector<RecordedCanvasCall> figures;
    int result;
  } cases[] = {
      {1, 1, {{10, 20}}, {50, 40}, {ArcCall(10, 20, 50, 60, 50, 40, 10, 40)}, 1},
      {2, 0, {{10, 20}}, {50, 40}, {ArcCall(10, 20, 50, 60, 50, 40, 10, 40)}, 1},
      {2, 1, {{10, 20}, {50, 40}}, {40, 60}, {ArcCall(10, 20, 50, 60, 50, 40, 38, 57)}, 1},
      {3, 1, {{10, 20}, {50, 40}, {70, 40}}, {40, 60}, {ArcCall(10, 20, 50, 60, 38, 57, 50, 40)}, 1},
      // The mouse straight below the centre (30, 40): the bottom of the ellipse.
      {2, 1, {{10, 20}, {50, 40}}, {30, 90}, {ArcCall(10, 20, 50, 60, 50, 40, 30, 60)}, 1},
      {1, 0, {{10, 20}}, {50, 40}, {}, 0},  // no point fixed yet
  };
  for (const auto& c : cases) {
    TBaseLine arc(btArc);
    // Every point added is (10, 20). The count decides the stage, and the clicked list gives the
    // positions.
    for (int i = 0; i < c.pointCount; ++i) arc.AddPoint(10, 20);
    ViewSegment segment{};
    WatchingCanvas canvas = WatchingCanvas::withState(LayoutPenMode::NotXor);
    EXPECT_EQ(arc.DrawRubberBand(canvas, c.clicked, segment, c.mouse.x, c.mouse.y, false, c.counted),
              c.result)
        << c.pointCount << c.counted;
    EXPECT_EQ(canvas.figures(), c.figures) << c.pointCount << c.counted;
    EXPECT_EQ(canvas.PenMode(), LayoutPenMode::NotXor);
  }
}

TEST(BaseLineRubberBand, ACurvePieceFollowsTheMouseWithItsSecondHandleMirroredThroughTheEnd) {
  const struct {
    const char* name;
    bool endFixed;
    ViewSegment after;
  } cases[] = {
      // The end follows the mouse, and the mouse mirrored through it is the mouse itself.
      {"free end", false, {{{0, 0}, {10, 0}, {40, 20}, {40, 20}}}},
      // 2 * (30, 30) - (40, 20).
      {"fixed end", true, {{{0, 0}, {10, 0}, {20, 40}, {30, 30}}}},
  };
  for (const auto& c : cases) {
    TBaseLine curve = makeBaseLine(btCurve, {{0, 0}});
    // The segment is read and written back. The first handle (10, 0) stays, and the end (30, 30)
    // stays only when endFixed is set.
    ViewSegment segment{{{0, 0}, {10, 0}, {0, 0}, {30, 30}}};
    WatchingCanvas canvas = WatchingCanvas::withState(LayoutPenMode::NotXor);
    EXPECT_EQ(curve.DrawRubberBand(canvas, std::vector<LayoutPoint>{{0, 0}}, segment, 40, 20, c.endFixed, 1),
              1)
        << c.name;
    EXPECT_EQ(segment, c.after) << c.name;
    const BezierSegment piece{ToDoublePoint(c.after[0]), ToDoublePoint(c.after[1]), ToDoublePoint(c.after[2]),
                              ToDoublePoint(c.after[3])};
    std::vector<RecordedCanvasCall> expected = BezierAndHandles(piece);
    const LayoutPoint end = c.after[3];
    // After the piece, a connector is drawn from the piece's end to the mouse, with a marker at
    // the mouse.
    expected.insert(expected.end(), {MoveToCall(end.x, end.y), LineToCall(40, 20), MarkerAt(40, 20)});
    EXPECT_EQ(canvas.figures(), expected) << c.name;
    // One switch into XOR and one back.
    EXPECT_EQ(CountOf(canvas.calls, CanvasCall::PenMode), 2) << c.name;
    EXPECT_TRUE(canvas.allDrawnWith(LayoutPenMode::Xor, LayoutBrushStyle::Clear, Silver)) << c.name;
    EXPECT_EQ(canvas.PenMode(), LayoutPenMode::NotXor) << c.name;
  }
}

// ---- placement

// A stub whose anchor for `direction` stands at `anchor`.
std::unique_ptr<StubObject> stubAt(LayoutPoint anchor, int direction, StubSizes sizes = {}) {
  auto stub = makeStub(sizes);
  // Vertical stubs are placed by their top, so the anchor falls half the height below. Horizontal
  // stubs are placed by their left, so the anchor falls half the width across.
  if (direction == VerticalMode)
    stub->Place(anchor.x, anchor.y - sizes.height / 2, direction);
  else
    stub->Place(anchor.x - sizes.width / 2, anchor.y, direction);
  // In the placement tests, the anchor's x (or y on vertical lines) gives the object's distance
  // from the start.
  EXPECT_EQ(stub->GetAnchor(direction), anchor);
  return stub;
}

struct Placed {
  LayoutPoint position;
  double angle;
};

void expectPlaced(const LayoutObjects& objects, const std::vector<Placed>& expected, const char* name) {
  ASSERT_EQ(objects.size(), expected.size()) << name;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]->GetCentre(), expected[i].position) << name << " object " << i;
    EXPECT_NEAR(objects[i]->GetAngle(), expected[i].angle, 1e-12) << name << " object " << i;
  }
}

TEST(BaseLinePlacement, CircleLaysObjectsByTheirDistanceFromTheStart) {
  // Circle (0, 0)-(200, 200): centre (100, 100), radius 100; start angle pi/2 (the bottom).
  // s = 0: theta = pi/2 -> (100, 200). s = 100: theta = pi/2 + 1, cos = -sin 1 = -0.841,
  // sin = cos 1 = 0.540 -> (100 + trunc(-84.1), 100 + trunc(54.0)) = (16, 154).
  // Turn: pi/2 + pi/2 - s/100 -> pi and pi - 1; arch style 1 -> 0.
  const TBaseLine circle = makeBaseLine(btCircle, {{0, 0}, {200, 200}});
  // Both arch styles give the same positions. Only the turn differs, and arch style 1 leaves every
  // object at 0.
  for (int archStyle : {0, 1}) {
    LayoutObjects objects;
    objects.push_back(stubAt({0, 0}, HorizontalMode));
    objects.push_back(stubAt({0, 100}, HorizontalMode));
    circle.PlaceOnCircle(objects, {0, 0}, Pi / 2, archStyle, HorizontalMode, 0.0);
    if (archStyle == 0)
      expectPlaced(objects, {{{100, 200}, Pi}, {{16, 154}, Pi - 1}}, "arch 0");
    else
      expectPlaced(objects, {{{100, 200}, 0.0}, {{16, 154}, 0.0}}, "arch 1");
  }
}

TEST(BaseLinePlacement, VerticalLinesSetEdgeFontsAgainstTheCircle) {
  // All at the start (s = 0): theta = pi/2; half width 40, object width 30 (half 15):
  // right-edge kinds r = 40 + 100 - 15 = 125, left-edge kinds r = 15 + (100 - 40) = 75, others
  // 100. The turn of vertical lines: pi/2 + pi - 0.
  const TBaseLine circle = makeBaseLine(btCircle, {{0, 0}, {200, 200}});
  // With width 30 and a half width of 40, the first two kinds land 125 from the centre (y 225),
  // the next two 75 (y 175), and 0xAA50 and 0 on the circle (y 200).
  const int kinds[] = {0xAA51, 0xAA52, 0xAA53, 0xAA54, 0xAA50, 0};
  LayoutObjects objects;
  for (int kind : kinds) {
    objects.push_back(stubAt({0, 0}, VerticalMode,
                             {.width = 30, .height = 40, .kind = FontCharacterKind, .fontKind = kind}));
  }
  circle.PlaceOnCircle(objects, {0, 0}, Pi / 2, 0, VerticalMode, 40.0);
  const double a = 3 * Pi / 2;
  expectPlaced(
      objects,
      {{{100, 225}, a}, {{100, 225}, a}, {{100, 175}, a}, {{100, 175}, a}, {{100, 200}, a}, {{100, 200}, a}},
      "vertical");
}

TEST(BaseLinePlacement, EllipseWithArchStyle1LeavesEveryObjectUnturned) {
  // Ellipse (0, 0)-(400, 200): centre (200, 100), semi-axes 200 and 100, from angle 0 (the right
  // end, (400, 100)); a quarter of the way round (242.2 of 968.9) lies the bottom (200, 200).
  const TBaseLine ellipse = makeBaseLine(btEllipse, {{0, 0}, {400, 200}});
  LayoutObjects objects;
  objects.push_back(stubAt({0, 0}, HorizontalMode));
  objects.push_back(stubAt({242, 0}, HorizontalMode));
  ellipse.PlaceOnEllipse(objects, {0, 0}, 0.0, 1, HorizontalMode, 0.0);
  EXPECT_EQ(objects[0]->GetCentre(), (LayoutPoint{400, 100}));
  // The tolerances of 2 and 1 allow for the distance 242 against 242.2 and for the summed ellipse
  // length.
  EXPECT_NEAR(objects[1]->GetCentre().x, 200, 2);
  EXPECT_NEAR(objects[1]->GetCentre().y, 200, 1);
  for (const auto& o : objects) EXPECT_EQ(o->GetAngle(), 0.0);
}

TEST(BaseLinePlacement, EllipseTurnsObjectsWithItsNormal) {
  // At the right end the outward normal points along +x: atan2(0, 100^2 * 200) = 0; across,
  // less pi/2. Vertical lines keep the normal and set edge fonts out (x + 40 - 15) or in
  // (15 + (x - 40)) from (400, 100).
  const TBaseLine ellipse = makeBaseLine(btEllipse, {{0, 0}, {400, 200}});
  const struct {
    int direction;
    int fontKind;
    Placed placed;
  } cases[] = {
      {HorizontalMode, 0, {{400, 100}, -Pi / 2}},
      {VerticalMode, 0, {{400, 100}, 0.0}},
      {VerticalMode, 0xAA52, {{425, 100}, 0.0}},
      {VerticalMode, 0xAA54, {{375, 100}, 0.0}},
  };
  for (const auto& c : cases) {
    LayoutObjects objects;
    objects.push_back(
        stubAt({0, 0}, c.direction, {.width = 30, .kind = FontCharacterKind, .fontKind = c.fontKind}));
    ellipse.PlaceOnEllipse(objects, {0, 0}, 0.0, 0, c.direction, 40.0);
    expectPlaced(objects, {c.placed}, "ellipse");
  }
}

TEST(BaseLinePlacement, AwayFromTheAxesTheEllipseNormalSetsTheTurn) {
  // Ellipse (0, 0)-(400, 200), semi-axes 200 and 100, from the parameter angle pi/4 with
  // nothing walked: X = 200 cos(pi/4) = 141.42, Y = 100 sin(pi/4) = 70.71 -> (341, 170), below
  // and right of the centre (200, 100). The normal with y turned up: atan2(200^2 * -70.71,
  // 100^2 * 141.42) = atan2(-2, 1) = -atan 2; across lines a quarter less. A right-edge
  // character (width 30, half width 40) stands 40 - 15 = 25 further out along the normal:
  // (341 + 25 cos(atan 2), 170 + 25 sin(atan 2)) = (352.18, 192.36) -> (352, 192).
  const TBaseLine ellipse = makeBaseLine(btEllipse, {{0, 0}, {400, 200}});
  const double normal = -std::atan(2.0);
  const struct {
    int direction, archStyle, fontKind;
    Placed placed;
  } cases[] = {
      {HorizontalMode, 0, 0, {{341, 170}, normal - Pi / 2}},
      {HorizontalMode, 1, 0, {{341, 170}, 0.0}},
      {VerticalMode, 0, 0, {{341, 170}, normal}},
      {VerticalMode, 0, 0xAA52, {{352, 192}, normal}},
  };
  for (const auto& c : cases) {
    LayoutObjects objects;
    objects.push_back(
        stubAt({0, 0}, c.direction, {.width = 30, .kind = FontCharacterKind, .fontKind = c.fontKind}));
    ellipse.PlaceOnEllipse(objects, {0, 0}, Pi / 4, c.archStyle, c.direction, 40.0);
    expectPlaced(objects, {c.placed}, "ellipse at pi/4");
  }
}

TEST(BaseLinePlacement, CurvePlacesOneObjectPerSampleAtItsDistance) {
  // x = 300t on a straight piece; samples every 0.6. Targets 0, 0 and 100: the first two land
  // on the first two samples (0.6 and 1.2, one object a sample), the third where the length
  // first reaches 100 (sample 167, x = 100.2). The one at 1000 lies beyond the end and keeps
  // its place.
  const TBaseLine curve = makeBaseLine(btCurve, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
  LayoutObjects objects;
  // The targets are 0, 0, 100 and 1000. The last lies beyond the curve's length of 300.
  for (std::int32_t s : {0, 0, 100, 1000}) objects.push_back(stubAt({s, 0}, HorizontalMode));
  curve.PlaceOnCurve(objects, {0, 0}, 0, HorizontalMode, 0.0);
  const auto& stub = [&](std::size_t i) -> const StubObject& {
    return static_cast<const StubObject&>(*objects[i]);
  };
  // positions records each Place call. Sample 0.6 truncates to x 0 and sample 1.2 to x 1, since
  // each sample takes one object at most.
  EXPECT_EQ(stub(0).positions, (std::vector<LayoutPoint>{{0, 0}}));
  EXPECT_EQ(stub(1).positions, (std::vector<LayoutPoint>{{1, 0}}));
  EXPECT_EQ(stub(2).positions, (std::vector<LayoutPoint>{{100, 0}}));
  // An object beyond the end is never placed.
  EXPECT_TRUE(stub(3).positions.empty());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(objects[i]->GetAngle(), 0.0);
}

TEST(BaseLinePlacement, CurveTurnsObjectsAlongItsDirection) {
  const struct {
    const char* name;
    std::initializer_list<DoublePoint> points;
    int archStyle, direction;
    double angle;
  } cases[] = {
      {"up and right", {{0, 0}, {100, -100}, {200, -200}, {300, -300}}, 0, HorizontalMode, Pi / 4},
      {"down the screen", {{0, 0}, {0, 100}, {0, 200}, {0, 300}}, 0, HorizontalMode, 3 * Pi / 2},
      {"up the screen", {{0, 0}, {0, -100}, {0, -200}, {0, -300}}, 0, HorizontalMode, Pi / 2},
      {"up the screen, vertical", {{0, 0}, {0, -100}, {0, -200}, {0, -300}}, 0, VerticalMode, Pi},
      {"up and right, arch style 1", {{0, 0}, {100, -100}, {200, -200}, {300, -300}}, 1, HorizontalMode, 0.0},
  };
  for (const auto& c : cases) {
    TBaseLine curve(btCurve);
    for (const DoublePoint& p : c.points) curve.AddDoublePoint(p.x, p.y);
    LayoutObjects objects;
    objects.push_back(stubAt({0, 0}, c.direction));
    curve.PlaceOnCurve(objects, {0, 0}, c.archStyle, c.direction, 0.0);
    EXPECT_NEAR(objects[0]->GetAngle(), c.angle, 1e-12) << c.name;
  }
}

TEST(BaseLinePlacement, ACurveOfOnePointAndUnknownTypesPlaceNothing) {
  LayoutObjects objects;
  objects.push_back(stubAt({0, 0}, HorizontalMode));
  // The reference is taken before the calls, so one empty positions list shows that none of the
  // four calls placed the object.
  const auto& stub = static_cast<const StubObject&>(*objects[0]);
  makeBaseLine(btCurve, {{0, 0}}).PlaceOnCurve(objects, {0, 0}, 0, HorizontalMode, 0.0);
  // Type 7 is unknown, so even four valid curve points place nothing through any of the three
  // methods.
  const TBaseLine unknown = makeBaseLine(7, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
  unknown.PlaceOnCurve(objects, {0, 0}, 0, HorizontalMode, 0.0);
  unknown.PlaceOnCircle(objects, {0, 0}, 0.0, 0, HorizontalMode, 0.0);
  unknown.PlaceOnEllipse(objects, {0, 0}, 0.0, 0, HorizontalMode, 0.0);
  EXPECT_TRUE(stub.positions.empty());
}

TEST(BaseLinePlacement, ABoxWithoutWidthOrHeightLaysObjectsOnAStraightLineThroughTheCentre) {
  // Objects at 0 and 50 from the start. A standing segment runs down from its top end, turned
  // as a line straight down (-pi/2; vertical lines a quarter more: 0); a lying one and a single
  // point run right from the left end, unturned.
  const struct {
    const char* name;
    int type;
    DoublePoint p0, p1;
    int direction, archStyle;
    std::vector<Placed> placed;
  } cases[] = {
      {"circle without width",
       btCircle,
       {100, 300},
       {100, 100},
       HorizontalMode,
       0,
       {{{100, 100}, -Pi / 2}, {{100, 150}, -Pi / 2}}},
      {"circle without width, vertical",
       btCircle,
       {100, 300},
       {100, 100},
       VerticalMode,
       0,
       {{{100, 100}, 0.0}, {{100, 150}, 0.0}}},
      {"ellipse without height",
       btEllipse,
       {400, 200},
       {100, 200},
       HorizontalMode,
       0,
       {{{100, 200}, 0.0}, {{150, 200}, 0.0}}},
      {"arc without width, arch style 1",
       btArc,
       {100, 300},
       {100, 100},
       HorizontalMode,
       1,
       {{{100, 100}, 0.0}, {{100, 150}, 0.0}}},
      {"ellipse of one point",
       btEllipse,
       {100, 100},
       {100, 100},
       HorizontalMode,
       0,
       {{{100, 100}, 0.0}, {{150, 100}, 0.0}}},
  };
  for (const auto& c : cases) {
    TBaseLine line = makeBaseLine(c.type, {c.p0, c.p1});
    // An arc needs its two ends as well. They are put at the segment's two ends, (100, 100) and
    // (100, 300).
    if (c.type == btArc) {
      line.AddPoint(100, 100);
      line.AddPoint(100, 300);
    }
    LayoutObjects objects;
    objects.push_back(stubAt({0, 0}, c.direction));
    objects.push_back(
        stubAt(c.direction == VerticalMode ? LayoutPoint{0, 50} : LayoutPoint{50, 0}, c.direction));
    if (c.type == btCircle)
      line.PlaceOnCircle(objects, {0, 0}, Pi / 2, c.archStyle, c.direction, 0.0);
    else
      line.PlaceOnEllipse(objects, {0, 0}, line.ArcStartAngle(), c.archStyle, c.direction, 0.0);
    expectPlaced(objects, c.placed, c.name);
  }
}

}  // namespace
