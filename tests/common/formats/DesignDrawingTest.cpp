// The drawing walk as geometry: small stitch lists in, lines and needle-down points out, with the
// expected values worked out by hand from the drawing rules. With origin (0, 0), offset 0 and
// zoom 1 a pixel coordinate is the view position itself (design units, y downwards).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/formats/DesignDrawing.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/ThreadPalette.h"

namespace {

using R = StitchRecord;

struct Recorder final : DrawingSink {
  std::vector<DrawnSegment> segments;
  std::vector<DrawnPoint> points;
  void Segments(std::span<const DrawnSegment> batch) override { segments.insert(segments.end(), batch.begin(), batch.end()); }
  void Points(std::span<const DrawnPoint> batch) override { points.insert(points.end(), batch.begin(), batch.end()); }
};

struct Line {
  double x0, y0, x1, y1;
  ColorRef colour;
};

struct Dot {
  double x, y;
  ColorRef colour;
};

constexpr double Near = 1e-9;

void expectLines(const std::vector<DrawnSegment>& got, const std::vector<Line>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x0, want[i].x0, Near);
    EXPECT_NEAR(got[i].y0, want[i].y0, Near);
    EXPECT_NEAR(got[i].x1, want[i].x1, Near);
    EXPECT_NEAR(got[i].y1, want[i].y1, Near);
    EXPECT_EQ(got[i].colour, want[i].colour);
  }
}

void expectDots(const std::vector<DrawnPoint>& got, const std::vector<Dot>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, Near);
    EXPECT_NEAR(got[i].y, want[i].y, Near);
    EXPECT_EQ(got[i].colour, want[i].colour);
  }
}

Recorder lines(const std::vector<StitchRecord>& records, const DesignWalk& walk = {}) {
  Recorder recorder;
  WalkDesignLines(records, walk, recorder);
  return recorder;
}

Recorder dots(const std::vector<StitchRecord>& records, const DesignWalk& walk = {}) {
  Recorder recorder;
  WalkNeedlePoints(records, walk, recorder);
  return recorder;
}

DesignWalk adjusted(int scaleX, int scaleY, int angle, int conversion) {
  DesignWalk walk;
  walk.adjustment = DrawAdjustment{scaleX, scaleY, angle, conversion};
  return walk;
}

const ColorRef C16 = ThreadPalette[16];
const ColorRef C22 = ThreadPalette[22];
const ColorRef C40 = ThreadPalette[40];
const ColorRef Black = 0;

// A stitch right, a jump up-right, a stitch down, a second jump right: y downwards the positions
// are (0,0) (10,0) (15,-5) (15,-2) (17,-2).
const std::vector<StitchRecord> Jumps{R::ColourChange(16), R::Move(10, 0), R::JumpMarker(), R::Move(5, 5),
                                      R::Move(0, -3), R::JumpMarker(), R::Move(2, 0), R::End()};

TEST(DesignWalkLines, JumpLinesOnDrawEveryMoveInTheBlockColour) {
  expectLines(lines(Jumps).segments,
              {{0, 0, 10, 0, C16}, {10, 0, 15, -5, C16}, {15, -5, 15, -2, C16}, {15, -2, 17, -2, C16}});
}

TEST(DesignWalkLines, JumpLinesOffLeaveOutOnlyTheFirstMoveAfterEachJumpCode) {
  DesignWalk walk;
  walk.jumpLines = false;
  expectLines(lines(Jumps, walk).segments, {{0, 0, 10, 0, C16}, {15, -5, 15, -2, C16}});
}

TEST(DesignWalkLines, AColourChangeAtTheEndKeepsThePen) {
  // Last record, and directly before the end record (the move after the end is still walked).
  expectLines(lines({R::ColourChange(16), R::Move(4, 0), R::ColourChange(22)}).segments, {{0, 0, 4, 0, C16}});
  expectLines(lines({R::ColourChange(16), R::Move(4, 0), R::ColourChange(22), R::End(), R::Move(3, 0)}).segments,
              {{0, 0, 4, 0, C16}, {4, 0, 7, 0, C16}});
  // A colour change in the middle does change it; lines before the first are black.
  expectLines(lines({R::Move(1, 0), R::ColourChange(16), R::Move(4, 0), R::ColourChange(22), R::Move(0, 1), R::End()})
                  .segments,
              {{0, 0, 1, 0, Black}, {1, 0, 5, 0, C16}, {5, 0, 5, -1, C22}});
}

TEST(DesignWalkLines, ThePicturesRulesChangeThePenAtEveryColourChangeAndStopAtTheEnd) {
  DesignWalk walk;
  walk.keepPenAtTrailingColourChange = false;
  walk.stopAtEnd = true;
  expectLines(lines({R::ColourChange(16), R::Move(4, 0), R::ColourChange(22), R::Move(1, 0), R::End(), R::Move(3, 0)},
                    walk)
                  .segments,
              {{0, 0, 4, 0, C16}, {4, 0, 5, 0, C22}});
}

TEST(DesignWalkNeedlePoints, AColourChangeAtTheEndChangesThePointColour) {
  // 0x15 has low digit 5: black; 0x12 has low digit 2: yellow.
  expectDots(dots({R::ColourChange(0x15), R::Move(4, 0), R::ColourChange(0x12), R::End(), R::Move(3, 0)}).points,
             {{0, 0, Black}, {4, 0, Black}, {7, 0, NeedlePointYellow}});
}

TEST(DesignWalkNeedlePoints, ColourByTheLowDigitOfTheColourNumber) {
  expectDots(dots({R::ColourChange(0x12), R::Move(1, 0), R::ColourChange(0x15), R::Move(1, 0), R::End()}).points,
             {{0, 0, Black}, {1, 0, NeedlePointYellow}, {2, 0, Black}});
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(needlePointColour(static_cast<std::uint8_t>(c)), (c % 16) <= 3 ? NeedlePointYellow : NeedlePointBlack)
        << c;
}

TEST(DesignWalkNeedlePoints, JumpLinesOffLeaveOutThePointAfterEachJumpCode) {
  DesignWalk walk;
  walk.jumpLines = false;
  // Colour 16 (0x10) gives yellow points; the start point comes before it, in black.
  const ColorRef Y = NeedlePointYellow;
  expectDots(dots(Jumps, walk).points, {{0, 0, Black}, {10, 0, Y}, {15, -2, Y}});
  expectDots(dots(Jumps).points, {{0, 0, Black}, {10, 0, Y}, {15, -5, Y}, {15, -2, Y}, {17, -2, Y}});
}

struct ConversionCase {
  int conversion;
  double x, y;
};

TEST(DesignWalkAdjusted, EachConversionOfThePoint10And5) {
  // (10, 5) is X = 10, Y = -5 in view terms; p = 10 + 0.5, q = -5 - 0.5.
  const double p = 10.5, q = -5.5;
  const ConversionCase cases[] = {{1, -q, p}, {2, -p, -q}, {3, q, -p}, {4, -p, q}, {5, -q, -p}, {6, p, -q}, {7, q, p}};
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.conversion);
    expectLines(lines({R::Move(10, 5)}, adjusted(100, 100, 0, c.conversion)).segments, {{0, 0, c.x, c.y, Black}});
  }
  // Conversion 0 through the adjusted path (a full turn of the angle): (p, q).
  expectLines(lines({R::Move(10, 5)}, adjusted(100, 100, 360, 0)).segments, {{0, 0, p, q, Black}});
  // Conversion 0 with nothing else is the plain drawing: no half unit.
  expectLines(lines({R::Move(10, 5)}, adjusted(100, 100, 0, 0)).segments, {{0, 0, 10, -5, Black}});
}

TEST(DesignWalkAdjusted, Angle90AndMinus90TurnOppositeWays) {
  // t = -90 deg: s = -1, c = 0: p = (-5 x -1) = 5, q = -(10 x -1) = 10.
  expectLines(lines({R::Move(10, 5)}, adjusted(100, 100, 90, 0)).segments, {{0, 0, 5.5, 10.5, Black}});
  // t = +90 deg: s = 1: p = -5, q = -10.
  expectLines(lines({R::Move(10, 5)}, adjusted(100, 100, -90, 0)).segments, {{0, 0, -5.5, -10.5, Black}});
}

TEST(DesignWalkAdjusted, ScaleAppliesPerAxisAboutTheStartPoint) {
  // u = 10 x 200 / 100 = 20, v = -5 x 50 / 100 = -2.5; then half a unit away from zero.
  expectLines(lines({R::Move(10, 5), R::Move(-10, -5)}, adjusted(200, 50, 0, 0)).segments,
              {{0, 0, 20.5, -3.0, Black}, {20.5, -3.0, 0.5, 0.5, Black}});
}

TEST(DesignWalkAdjusted, RoundsHalfAwayFromZeroAndStaysFractional) {
  // u = -1 x 50 / 100 = -0.5 goes to -1.0; q = 0 goes to 0.5.
  Recorder r = lines({R::Move(-1, 0)}, adjusted(50, 100, 0, 0));
  ASSERT_EQ(r.segments.size(), 1u);
  EXPECT_EQ(r.segments[0].x1, -1.0);
  EXPECT_EQ(r.segments[0].y1, 0.5);
  // At zoom 2 about pixel 100 that is pixel 98 (not 99, which -0.5 would give).
  DesignWalk walk = adjusted(50, 100, 0, 0);
  walk.mapping = {100.0, 100.0, 2.0, 1};
  std::vector<std::uint32_t> pixels(200 * 200, 0);
  SurfaceRasteriser rasteriser(PixelSurface{pixels.data(), 200, 200, 200});
  WalkDesignLines(std::vector<StitchRecord>{R::Move(-1, 0)}, walk, rasteriser);
  const std::uint32_t black = surfacePixelOf(0);
  EXPECT_EQ(pixels[101 * 200 + 98], black);  // end: (98, 101)
  EXPECT_EQ(pixels[100 * 200 + 100], black);  // start: the origin itself
  EXPECT_EQ(pixels[101 * 200 + 97], 0u);
}

TEST(DesignWalkAdjusted, AHeaderWithOnlyAWidthDrawsPlain) {
  SidecarHeader header = SidecarHeader::Default("A.tap");
  header.SetWidth(5);
  const DrawAdjustment adjustment = DrawAdjustment::FromHeader(header);
  EXPECT_TRUE(adjustment.IsPlain());
  DesignWalk walk;
  walk.adjustment = adjustment;
  expectLines(lines({R::Move(10, 5)}, walk).segments, {{0, 0, 10, -5, Black}});
  header.SetAngle(-90);
  const DrawAdjustment turned = DrawAdjustment::FromHeader(header);
  EXPECT_EQ(turned.angle, -90);
  EXPECT_FALSE(turned.IsPlain());
}

TEST(DesignWalkAdjusted, NeedlePointsStartWithTheOriginInBlack) {
  expectDots(dots({R::ColourChange(0x12), R::Move(10, 5)}, adjusted(100, 100, 0, 2)).points,
             {{0, 0, Black}, {-10.5, 5.5, NeedlePointYellow}});
}

TEST(DesignWalk, OriginZoomAndMarginMapToPixels) {
  DesignWalk walk;
  walk.originX = 7;
  walk.originY = -3;
  walk.mapping = {100.0, 50.0, 0.5, 1};
  // (7 + 10) x 0.5 + 100 = 108.5; (-3 - 4) x 0.5 + 50 = 46.5.
  expectLines(lines({R::Move(10, 4)}, walk).segments, {{103.5, 48.5, 108.5, 46.5, Black}});
}

TEST(DesignWalk, ReductionDividesWholeUnitsTowardZero) {
  DesignWalk walk;
  walk.originX = -7;
  walk.mapping.divide = 3;
  // -7 / 3 = -2, (-7 + 20) / 3 = 4.
  expectLines(lines({R::Move(20, 0)}, walk).segments, {{-2, 0, 4, 0, Black}});
}

TEST(DesignWalk, BadInputDrawsNothingAndNeverStumbles) {
  // Empty list: no lines, the start point only.
  EXPECT_TRUE(lines({}).segments.empty());
  expectDots(dots({}).points, {{0, 0, Black}});
  // Only codes.
  EXPECT_TRUE(lines({R::ColourChange(3), R::JumpMarker(), R::End(), R::ColourChange(9), R::End()}).segments.empty());
  // Unknown codes 0x83..0x86 and 0x7A..0x7F are no moves.
  std::vector<StitchRecord> odd{R::Move(3, 0)};
  for (std::uint8_t code : {0x83, 0x84, 0x85, 0x86, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F}) odd.push_back({code, 9});
  odd.push_back(R::Move(0, 2));
  expectLines(lines(odd).segments, {{0, 0, 3, 0, Black}, {3, 0, 3, -2, Black}});
  expectDots(dots(odd).points, {{0, 0, Black}, {3, 0, Black}, {3, -2, Black}});
  // Zoom 0 (a view without area) puts everything on the margin's corner.
  DesignWalk flat;
  flat.mapping.multiply = 0.0;
  expectLines(lines({R::Move(10, 4)}, flat).segments, {{0, 0, 0, 0, Black}});
  // A conversion outside 0..7 draws as conversion 0.
  expectLines(lines({R::Move(10, 5)}, adjusted(100, 100, 0, 9)).segments, {{0, 0, 10.5, -5.5, Black}});
}

// Three blocks. The colour block list counts first stitches 0, 3 and 6 (stitches and every
// colour change after the first; jump moves are stitches too).
const std::vector<StitchRecord> Blocks{R::ColourChange(16), R::Move(1, 0), R::Move(1, 0), R::ColourChange(22),
                                       R::Move(0, 1),       R::JumpMarker(), R::Move(0, 1), R::ColourChange(40),
                                       R::Move(5, 0),       R::End()};

TEST(DesignWalkEach, DrawsOnlyTheCurrentBlock) {
  DesignWalk walk;
  walk.eachBlock = EachBlock{0, 16};
  expectLines(lines(Blocks, walk).segments, {{0, 0, 1, 0, C16}, {1, 0, 2, 0, C16}});
  walk.eachBlock = EachBlock{3, 22};
  expectLines(lines(Blocks, walk).segments, {{2, 0, 2, -1, C22}, {2, -1, 2, -2, C22}});
  walk.eachBlock = EachBlock{6, 40};
  expectLines(lines(Blocks, walk).segments, {{2, -2, 7, -2, C40}});
  EXPECT_EQ(findEachStart(Blocks, EachBlock{3, 22}).record, 4u);
  EXPECT_EQ(findEachStart(Blocks, EachBlock{6, 40}).record, 8u);
}

TEST(DesignWalkEach, NeedlePointsOfTheBlockEndAtTheNextColourChange) {
  DesignWalk walk;
  walk.eachBlock = EachBlock{3, 0x16};
  // 0x16: low digit 6, black.
  expectDots(dots(Blocks, walk).points, {{2, 0, Black}, {2, -1, Black}, {2, -2, Black}});
  walk.eachBlock = EachBlock{0, 0x10};
  expectDots(dots(Blocks, walk).points, {{0, 0, NeedlePointYellow}, {1, 0, NeedlePointYellow}, {2, 0, NeedlePointYellow}});
}

TEST(DesignWalkEach, WithoutABlockTheWholeDesignIsDrawn) {
  DesignWalk walk;  // an empty block list gives no block
  EXPECT_EQ(lines(Blocks, walk).segments.size(), 5u);
  // A block beyond the design draws nothing and stays within the list.
  walk.eachBlock = EachBlock{1000, 1};
  EXPECT_TRUE(lines(Blocks, walk).segments.empty());
}

TEST(DesignWalk, ALongDesignReachesTheSinkWholeAndInOrder) {
  // More lines and points than one batch holds.
  std::vector<StitchRecord> records;
  for (int i = 0; i < 1300; ++i) records.push_back(R::Move(1, 0));
  const Recorder r = lines(records);
  ASSERT_EQ(r.segments.size(), 1300u);
  for (std::size_t i = 0; i < r.segments.size(); ++i) {
    ASSERT_EQ(r.segments[i].x0, static_cast<double>(i)) << i;
    ASSERT_EQ(r.segments[i].x1, static_cast<double>(i + 1)) << i;
  }
  const Recorder p = dots(records);
  ASSERT_EQ(p.points.size(), 1301u);
  EXPECT_EQ(p.points.back().x, 1300.0);
}

TEST(DesignWalk, TheCrossIsThePositionAtTheCursorRecord) {
  DesignWalk walk;
  walk.originX = 100;
  walk.originY = 200;
  Recorder sink;
  WalkResult none = WalkDesignLines(Blocks, walk, sink);
  EXPECT_EQ(none.crossX, 100);
  EXPECT_EQ(none.crossY, 200);
  EXPECT_EQ(none.endX, 107);
  EXPECT_EQ(none.endY, 198);
  walk.crossRecord = 4;  // after two stitches right and the colour change
  WalkResult atFour = WalkDesignLines(Blocks, walk, sink);
  EXPECT_EQ(atFour.crossX, 102);
  EXPECT_EQ(atFour.crossY, 200);
  walk.crossRecord = 99;  // never met
  WalkResult never = WalkDesignLines(Blocks, walk, sink);
  EXPECT_EQ(never.crossX, 100);
}

// --- the line drawer -----------------------------------------------------------------------

struct Surface {
  Surface(int w, int h) : pixels(static_cast<std::size_t>(w * h), Blank), width(w), height(h) {}
  PixelSurface surface() { return {pixels.data(), width, height, width}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  int count(std::uint32_t value) const {
    int n = 0;
    for (std::uint32_t p : pixels) n += p == value ? 1 : 0;
    return n;
  }
  static constexpr std::uint32_t Blank = 0x12345678u;
  std::vector<std::uint32_t> pixels;
  int width, height;
};

constexpr std::uint32_t Ink = 0xFF0000FFu;

TEST(SurfaceRasteriser, LinesFarOutsideAreClippedBeforeTheyBecomeIntegers) {
  Surface s(100, 50);
  SurfaceRasteriser r(s.surface());
  r.DrawLine(-1e12, 10.5, 1e12, 10.5, Ink);  // row 10, every column
  for (int x = 0; x < 100; ++x) EXPECT_EQ(s.at(x, 10), Ink) << x;
  EXPECT_EQ(s.count(Ink), 100);
  r.DrawLine(3.7, -1e300, 3.7, 1e300, Ink);  // column 3, every row
  for (int y = 0; y < 50; ++y) EXPECT_EQ(s.at(3, y), Ink) << y;
  EXPECT_EQ(s.count(Ink), 149);
  Surface d(100, 50);
  SurfaceRasteriser diagonal(d.surface());
  diagonal.DrawLine(-1e9, -1e9, 1e9, 1e9, Ink);  // the pixels (i, i)
  for (int i = 0; i < 50; ++i) EXPECT_EQ(d.at(i, i), Ink) << i;
  EXPECT_EQ(d.count(Ink), 50);
  // Wholly outside, or not a number: nothing.
  Surface e(10, 10);
  SurfaceRasteriser empty(e.surface());
  empty.DrawLine(-5, -5, -1, 20, Ink);
  empty.DrawLine(11, 0, 1e18, 0, Ink);
  empty.DrawLine(std::nan(""), 1, 5, 5, Ink);
  empty.DrawLine(std::numeric_limits<double>::infinity(), 1, 5, 5, Ink);
  empty.DrawPoint(std::nan(""), 2, Ink);
  empty.DrawPoint(-1e300, 2, Ink);
  EXPECT_EQ(e.count(Ink), 0);
}

TEST(SurfaceRasteriser, ALineOverTheBorderKeepsThePixelsOfTheWholeLine) {
  // Bresenham from (-3, 1) to (4, 5) on a plane without borders steps
  // (-3,1) (-2,2) (-1,2) (0,3) (1,3) (2,4) (3,4) (4,5); the surface keeps the last five.
  Surface s(10, 10);
  SurfaceRasteriser r(s.surface());
  r.DrawLine(-3.0, 1.0, 4.0, 5.0, Ink);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 4}, {3, 4}, {4, 5}})
    EXPECT_EQ(s.at(x, y), Ink) << x << "," << y;
  EXPECT_EQ(s.count(Ink), 5);
  // From the right border inwards: (10, 2) (9, 3) ... on a 10-wide surface.
  Surface t(10, 10);
  SurfaceRasteriser right(t.surface());
  right.DrawLine(10.0, 2.0, 7.0, 5.0, Ink);  // (10,2) (9,3) (8,4) (7,5)
  EXPECT_EQ(t.count(Ink), 3);
  EXPECT_EQ(t.at(9, 3), Ink);
  EXPECT_EQ(t.at(7, 5), Ink);
}

TEST(SurfaceRasteriser, AWalkAtTheStrongestZoomDrawsTheRightRow) {
  // Zoom 1e6: the moves run 1e8 pixels either side of the surface.
  Surface s(100, 50);
  SurfaceRasteriser r(s.surface());
  DesignWalk walk;
  walk.mapping = {50.0, 25.0, 1e6, 1};
  WalkDesignLines(std::vector<StitchRecord>{R::ColourChange(16), R::Move(-100, 0), R::Move(121, 0), R::Move(121, 0)},
                  walk, r);
  const std::uint32_t pen = surfacePixelOf(C16);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(s.at(x, 25), pen) << x;
  EXPECT_EQ(s.count(pen), 100);
}

TEST(SurfaceRasteriser, LinesIncludeBothEndsAndCutTowardZero) {
  Surface s(10, 10);
  SurfaceRasteriser r(s.surface());
  r.DrawLine(1.9, 2.9, 4.99, 2.1, Ink);  // pixels (1,2)..(4,2)
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(s.at(x, 2), Ink) << x;
  EXPECT_EQ(s.count(Ink), 4);
}

TEST(SurfaceRasteriser, BigDotsAreClippedAtTheBorder) {
  Surface s(4, 4);
  SurfaceRasteriser r(s.surface(), true);
  r.DrawPoint(0, 0, Ink);  // (0,0) (1,0) (0,1) (1,1); the rest of the 3 x 3 lies outside
  EXPECT_EQ(s.count(Ink), 4);
  EXPECT_EQ(s.at(1, 1), Ink);
  r.DrawPoint(3.5, 3.5, Ink);  // (2,2) (3,2) (2,3) (3,3)
  EXPECT_EQ(s.count(Ink), 8);
  EXPECT_EQ(s.at(3, 3), Ink);
  EXPECT_EQ(s.at(2, 2), Ink);
  r.DrawPoint(-1.5, 1, Ink);  // column -1 would be the square's right column: (-2..0) -> column 0 only
  EXPECT_EQ(s.at(0, 2), Ink);
  Surface one(4, 4);
  SurfaceRasteriser small(one.surface(), false);
  small.DrawPoint(2, 1, Ink);
  EXPECT_EQ(one.count(Ink), 1);
  EXPECT_EQ(one.at(2, 1), Ink);
}

TEST(SurfaceRasteriser, ASurfaceWithoutPixelsIsLeftAlone) {
  SurfaceRasteriser none(PixelSurface{});
  none.DrawLine(0, 0, 5, 5, Ink);
  none.DrawPoint(0, 0, Ink);
  DesignWalk walk;
  WalkDesignLines(Jumps, walk, none);
  // A size without pixels: nothing is written, and the walk still tells where it ended.
  SurfaceRasteriser sized(PixelSurface{nullptr, 10, 10, 10}, true);
  const WalkResult result = WalkDesignLines(Jumps, walk, sized);
  WalkNeedlePoints(Jumps, walk, sized);
  sized.DrawLine(1, 1, 5, 5, Ink);
  sized.DrawPoint(2, 2, Ink);
  EXPECT_EQ(result.endX, 17.0);
  EXPECT_EQ(result.endY, -2.0);
}

}  // namespace
