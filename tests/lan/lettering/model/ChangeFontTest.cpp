// The outline conversion: contours, running and jump lines, lock stitches and the distortions,
// on small glyphs built in memory; every list checked for the properties all conversions keep.
//
// Glyphs here have their origin at (0, 0) and their left at 10 unless a case says otherwise, so
// the stitching starts at (10, 0). Scale 1 makes glyph units layout units; every point with
// y = 0 lies at y = 1 (RoundCoordinate(0) is 1), which leaves the y moves 0.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "tests/lan/lettering/model/ChangeFontTestSupport.h"

namespace {

using namespace change_font_test;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const GlyphHead Left10{.left = 10};

struct Case {
  const char* name;
  GlyphHead head;
  std::vector<OutlineElement> elements;
  std::function<void(TDrawParameter&)> set;  // changes to UnitParameter(), or nothing
  std::string expected;
};

// Each case's list as text, and the checks of every list with each contour ending where its last
// drawing element ends.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawParameter p = UnitParameter();
    if (c.set) c.set(p);
    const OutlineGlyph glyph = MakeGlyph(c.head, c.elements);
    const StitchList out = Convert(glyph, p);
    EXPECT_EQ(TextOf(out), c.expected);
    EXPECT_TRUE(WellFormed(out));
  }
}

TEST(TChangeFont, RunsArePiecesOfAtMostTheLongestWithTheLastNotBelowTheMinimum) {
  RunCases({
      // 250 over pieces of 121: three of 83 would leave 1 below the minimum 10, so the third
      // takes the rest.
      {"line 250",
       Left10,
       {Start(10, 0), Line(10, 0, 260, 0), End(260, 0)},
       {},
       "C S(83,0) S(83,0) S(84,0) E"},
      {"line 130", Left10, {Start(10, 0), Line(10, 0, 140, 0), End(140, 0)}, {}, "C S(65,0) S(65,0) E"},
      {"line of 120", Left10, {Start(10, 0), Line(10, 0, 130, 0), End(130, 0)}, {}, "C S(120,0) E"},
      // trunc(121 / 121) = 1: two pieces.
      {"line of 121", Left10, {Start(10, 0), Line(10, 0, 131, 0), End(131, 0)}, {}, "C S(60,0) S(61,0) E"},
      // 100 over pieces of 15: seven of 14 would leave 2, so the last 16 are halved.
      {"run 100",
       Left10,
       {Start(10, 0), Running(10, 0, 110, 0), End(110, 0)},
       {},
       "C S(14,0) S(14,0) S(14,0) S(14,0) S(14,0) S(14,0) S(8,0) S(8,0) E"},
      // The minimum is taken whole (16): a rest of 16 is long enough, so the last 16 units are
      // still halved as above, not the last 30.
      {"run 100 with minimum 16.5",
       Left10,
       {Start(10, 0), Running(10, 0, 110, 0), End(110, 0)},
       [](TDrawParameter& p) { p.minStitchLength = 16.5; },
       "C S(14,0) S(14,0) S(14,0) S(14,0) S(14,0) S(14,0) S(8,0) S(8,0) E"},
      {"run 20 by 15 with minimum 10",
       Left10,
       {Start(10, 0), Running(10, 0, 30, 0), End(30, 0)},
       {},
       "C S(10,0) S(10,0) E"},
      // 35 down by 15: three pieces of -35 / 3, truncated toward zero, the last taking the rest.
      {"run downwards",
       GlyphHead{.left = 10, .originY = -1},
       {Start(10, 40), Running(10, 40, 10, 5), End(10, 5)},
       {},
       "C S(0,40) S(0,-11) S(0,-11) S(0,-13) E"},
      // A minimum far above the run length: the rest is halved until it is within 15 (the
      // first half of 150 stored as two items of 75).
      {"minimum 1000",
       Left10,
       {Start(10, 0), Running(10, 0, 310, 0), End(310, 0)},
       [](TDrawParameter& p) { p.minStitchLength = 1000; },
       "C S(75,0) S(75,0) S(75,0) S(37,0) S(19,0) S(9,0) S(10,0) E"},
      // The gap before a line after a run is closed with run pieces (15), the line with 121.
      {"gap after a run",
       Left10,
       {Start(10, 0), Running(10, 0, 20, 0), Line(50, 0, 100, 0), End(100, 0)},
       {},
       "C S(10,0) S(10,0) S(10,0) S(10,0) S(50,0) E"},
      // After a line the gap is closed as after a run: pieces of at most 15.
      {"gap after a line",
       Left10,
       {Start(10, 0), Line(10, 0, 20, 0), Line(50, 0, 100, 0), End(100, 0)},
       {},
       "C S(10,0) S(10,0) S(10,0) S(10,0) S(50,0) E"},
      // After a satin element the gap is closed the way satin steps are stitched, here as a jump
      // whose last piece is a stitch, and a stitch in place. The column has no length and no
      // stitches of its own.
      {"gap after a satin column, jumps for satin",
       Left10,
       {Start(10, 0), Column({10, 0, 10, 0, 10, 0, 10, 0}), Line(40, 0, 50, 0), End(50, 0)},
       [](TDrawParameter& p) { p.jumpMode = 1; },
       "C S(30,0) S(0,0) S(10,0) E"},
      {"gap before a run",
       Left10,
       {Start(10, 0), Running(10, 0, 20, 0), Running(40, 0, 50, 0), End(50, 0)},
       {},
       "C S(10,0) S(10,0) S(10,0) S(10,0) E"},
      // The kind of the previous drawing element carries over into the next contour; before the
      // glyph's first drawing element a line's gap is not closed.
      {"gap in the next contour",
       Left10,
       {Start(10, 0), Running(10, 0, 20, 0), End(20, 0), Start(10, 0), Line(40, 0, 50, 0), End(50, 0)},
       {},
       "C S(10,0) E C S(10,0) S(10,0) S(10,0) S(10,0) E"},
      {"no gap closed before the first drawing element",
       Left10,
       {Start(10, 0), Line(40, 0, 50, 0), End(50, 0)},
       {},
       "C S(10,0) E"},
      {"zero-length run", Left10, {Start(10, 0), Running(10, 0, 10, 0), End(10, 0)}, {}, "C E"},
  });
}

TEST(TChangeFont, ContoursStartAtTheGlyphsLeftOnTheBaseLineAndEndAtTheirLastDrawingPoint) {
  RunCases({
      {"two contours",
       Left10,
       {Start(10, 0), Running(10, 0, 20, 0), End(20, 0), Start(30, 0), Running(30, 0, 50, 0), End(50, 0)},
       {},
       "C S(10,0) E C S(20,0) S(10,0) S(10,0) E"},
      {"move to the start",
       Left10,
       {Start(40, 0), Running(40, 0, 50, 0), End(50, 0)},
       {},
       "C S(30,0) S(10,0) E"},
      {"move to the start as a jump",
       Left10,
       {Start(40, 0), Running(40, 0, 50, 0), End(50, 0)},
       [](TDrawParameter& p) { p.jumpToStart = 1; },
       "C J(30,0) S(10,0) E"},
      {"long jump to the start",
       Left10,
       {Start(260, 0), End(0, 0)},
       [](TDrawParameter& p) { p.jumpToStart = 1; },
       "C J(83,0) J(83,0) J(83,0) J(1,0) E"},
      // The OutlineEnd's own point is not read: the contour ends at its last drawing point.
      {"end point not read",
       Left10,
       {Start(10, 0), Running(10, 0, 30, 0), End(90, 90)},
       {},
       "C S(10,0) S(10,0) E"},
      {"contour without a drawing element", Left10, {Start(30, 0), End(90, 90)}, {}, "C S(20,0) E"},
      {"contour the font left open", Left10, {Start(10, 0), Running(10, 0, 20, 0)}, {}, "C S(10,0) E"},
      {"contour left open before the next",
       Left10,
       {Start(10, 0), Running(10, 0, 20, 0), Start(10, 0), End(0, 0)},
       {},
       "C S(10,0) E C E"},
      {"drawing outside a contour",
       Left10,
       {Running(10, 0, 20, 0), Start(10, 0), End(0, 0), Running(10, 0, 20, 0)},
       {},
       "C E"},
      {"unknown codes do nothing",
       Left10,
       {Element(0x1234, {}), Start(10, 0), Element(0x8000, {}), End(0, 0)},
       {},
       "C E"},
      {"empty element list", Left10, {}, {}, ""},
  });
}

TEST(TChangeFont, LockStitchesGoBackAndForthAtMostFiveAlongTheFirstAndLastStitch) {
  auto lock = [](TDrawParameter& p) { p.lockStitch = 1; };
  RunCases({
      // First stitch (10, 0): lock of -(10, 0) gives [5, 0] [-5, 0]; last stitch (10, 0): [-5, 0] [5, 0].
      {"along x",
       Left10,
       {Start(10, 0), Line(10, 0, 20, 0), End(20, 0)},
       lock,
       "C S(5,0) S(-5,0) S(10,0) S(-5,0) S(5,0) E"},
      // (3, 4) is exactly 5 long and kept whole.
      {"length exactly 5",
       Left10,
       {Start(10, 10), Line(10, 10, 13, 14), End(13, 14)},
       lock,
       "C S(0,9) S(3,4) S(-3,-4) S(3,4) S(-3,-4) S(3,4) E"},
      // (-7, 7) is 9.9 long: 7 * 5 / 9.9 = 3.54, truncated toward zero to 3.
      {"diagonal, truncated toward zero",
       Left10,
       {Start(20, 10), Line(20, 10, 13, 17), End(13, 17)},
       lock,
       "C S(10,9) S(-3,3) S(3,-3) S(-7,7) S(3,-3) S(-3,3) E"},
      {"blank 0x20",
       GlyphHead{.code = 0x20, .left = 10},
       {Start(10, 0), Line(10, 0, 20, 0), End(20, 0)},
       lock,
       "C S(10,0) E"},
      {"blank 0x8140",
       GlyphHead{.code = 0x8140, .left = 10},
       {Start(10, 0), Running(10, 0, 10, 0), Line(10, 0, 20, 0), End(20, 0)},
       lock,
       "C S(10,0) E"},
      // A first segment of no length: the lock is [5, 0] [-5, 0] right after the move to the start.
      {"zero-length first segment",
       Left10,
       {Start(10, 0), Running(10, 0, 10, 0), Running(10, 0, 30, 0), End(30, 0)},
       lock,
       "C S(5,0) S(-5,0) S(10,0) S(10,0) S(-5,0) S(5,0) E"},
      // The move to the start comes before the lock, which goes along the first stitch.
      {"after the move to the start",
       Left10,
       {Start(30, 0), Line(30, 0, 30, 40), End(30, 40)},
       lock,
       "C S(20,0) S(0,5) S(0,-5) S(0,39) S(0,-5) S(0,5) E"},
      {"off", Left10, {Start(10, 0), Line(10, 0, 20, 0), End(20, 0)}, {}, "C S(10,0) E"},
  });
}

TEST(TChangeFont, JumpLinesLongerThanTheJumpLengthBecomeJumpPieces) {
  auto lock = [](TDrawParameter& p) { p.lockStitch = 1; };
  RunCases({
      {"300",
       Left10,
       {Start(10, 0), Line(10, 0, 310, 0, JumpLineMark), End(310, 0)},
       {},
       "C J(100,0) J(100,0) J(100,0) S(0,0) E"},
      // Three equal pieces of 83 and the rest of 1: jumps have no minimum.
      {"250",
       Left10,
       {Start(10, 0), Line(10, 0, 260, 0, JumpLineMark), End(260, 0)},
       {},
       "C J(83,0) J(83,0) J(83,0) J(1,0) S(0,0) E"},
      {"at the jump length",
       Left10,
       {Start(10, 0), Line(10, 0, 60, 0, JumpLineMark), End(60, 0)},
       {},
       "C S(50,0) E"},
      {"not marked",
       Left10,
       {Start(10, 0), Line(10, 0, 310, 0), End(310, 0)},
       {},
       "C S(100,0) S(100,0) S(100,0) E"},
      // The length is compared after scaling: 30 glyph units are 60 layout units at scale 2.
      {"scaled",
       Left10,
       {Start(10, 0), Line(10, 0, 40, 0, JumpLineMark), End(40, 0)},
       [](TDrawParameter& p) { p.scale = 2; },
       "C J(60,0) S(0,0) E"},
      // With locks: a lock along the run before the jump, none of [0, 0] after it, and the stitch
      // after the jump locked again as a start.
      {"with locks",
       Left10,
       {Start(10, 0), Running(10, 0, 30, 0), Line(30, 0, 330, 0, JumpLineMark), Running(330, 0, 340, 0),
        End(340, 0)},
       lock,
       "C S(5,0) S(-5,0) S(10,0) S(10,0) S(-5,0) S(5,0) J(100,0) J(100,0) J(100,0) S(5,0) S(-5,0) S(10,0) "
       "S(-5,0) S(5,0) E"},
      // A jump line that is the contour's last drawing element leaves no lock pending: the next
      // contour's move to its start is a plain stitch.
      {"last in its contour",
       Left10,
       {Start(10, 0), Running(10, 0, 30, 0), Line(30, 0, 330, 0, JumpLineMark), End(330, 0), Start(40, 0),
        Running(40, 0, 50, 0), End(50, 0)},
       lock,
       "C S(5,0) S(-5,0) S(10,0) S(10,0) S(-5,0) S(5,0) J(100,0) J(100,0) J(100,0) S(-5,0) S(5,0) E "
       "C S(30,0) S(5,0) S(-5,0) S(10,0) S(-5,0) S(5,0) E"},
  });
}

TEST(TChangeFont, WidthRatioSlantAndRotationDistortTheStitches) {
  RunCases({
      // x doubled: start (20, 0), run from 20 to 120.
      {"width ratio 2",
       Left10,
       {Start(10, 0), Line(10, 0, 60, 0), End(60, 0)},
       [](TDrawParameter& p) { p.widthRatio = 2; },
       "C S(100,0) E"},
      // 45 degrees: x moves by y above the base line; (10, 10) lies at (20, 10), (10, 110) at (120, 110).
      {"slant 45 degrees",
       Left10,
       {Start(10, 10), Line(10, 10, 10, 110), End(10, 110)},
       [](TDrawParameter& p) { p.slant = std::numbers::pi / 4; },
       "C S(10,9) S(100,100) E"},
      // A quarter turn about the glyph origin (10, 0): the start (10, 0) stays, (20, 0) goes to
      // (10, 10) and (120, 0) to (10, 110), (120, 50) to (-40, 110).
      {"quarter turn",
       GlyphHead{.left = 10, .originX = 10},
       {Start(20, 0), Running(20, 0, 120, 0), Running(120, 0, 120, 50), End(120, 50)},
       [](TDrawParameter& p) {
         p.rotation = std::numbers::pi / 2;
         p.runStitchLength = 121;
       },
       "C S(0,9) S(0,100) S(-50,0) E"},
      {"origin adds nothing to the moves",
       Left10,
       {Start(10, 0), Line(10, 0, 60, 0), End(60, 0)},
       [](TDrawParameter& p) {
         p.origin = {500, -700};
       },
       "C S(50,0) E"},
  });
}

TEST(TChangeFont, TheRotationTurnsCopiesAndEveryContourEndsAtItsTurnedEnd) {
  TDrawParameter p = UnitParameter();
  p.rotation = 0.7;
  p.slant = 0.2;
  p.widthRatio = 1.3;
  p.scale = 0.9;
  p.origin = {40, -30};
  const GlyphHead head{.left = 12, .originX = 5, .originY = 3};
  const std::vector<OutlineElement> elements{
      Start(20, 7), Running(20, 7, 300, 90), Line(300, 90, 40, 200),
      End(0, 0),    Start(-80, -60),         Running(-80, -60, -10, 400),
      End(0, 0)};
  const OutlineGlyph glyph = MakeGlyph(head, elements);
  const OutlineGlyph before = glyph;
  const StitchList out = Convert(glyph, p);
  EXPECT_EQ(glyph, before);
  const DoublePoint origin{5, 3};
  EXPECT_TRUE(WellFormedWithEnds(out, PositionOf(p, origin, {12, 3}),
                                 {PositionOf(p, origin, {40, 200}), PositionOf(p, origin, {-10, 400})}));
}

TEST(TChangeFont, NothingIsConvertedWithAttributesThatCannotBeStitched) {
  const OutlineGlyph glyph = MakeGlyph(Left10, {Start(10, 0), Running(10, 0, 110, 0), End(110, 0)});
  const std::vector<std::pair<const char*, std::function<void(TDrawParameter&)>>> cases{
      {"scale 0", [](TDrawParameter& p) { p.scale = 0; }},
      {"scale NaN", [](TDrawParameter& p) { p.scale = nan; }},
      {"satin spacing 0", [](TDrawParameter& p) { p.satinSpacing = 0; }},
      {"run length 0", [](TDrawParameter& p) { p.runStitchLength = 0; }},
      {"run length 122", [](TDrawParameter& p) { p.runStitchLength = 122; }},
      {"fill length 0", [](TDrawParameter& p) { p.fillStitchLength = 0; }},
      {"fill period 0", [](TDrawParameter& p) { p.fillPeriod = 0; }},
  };
  for (const auto& [name, set] : cases) {
    SCOPED_TRACE(name);
    TDrawParameter p = UnitParameter();
    set(p);
    EXPECT_TRUE(Convert(glyph, p).IsEmpty());
  }
  EXPECT_TRUE(Convert(GlyphWithoutElements(Left10), UnitParameter()).IsEmpty());
}

TEST(TChangeFont, ElementsWithPointsThatAreNotFiniteAreLeftOut) {
  RunCases({
      {"NaN run",
       Left10,
       {Start(10, 0), Running(10, 0, nan, 0), Running(10, 0, 30, 0), End(30, 0)},
       {},
       "C S(10,0) S(10,0) E"},
      {"infinite line",
       Left10,
       {Start(10, 0), Line(10, 0, 20, 0), Line(20, 0, 20, inf, JumpLineMark), End(20, 0)},
       {},
       "C S(10,0) E"},
      {"NaN start", Left10, {Start(nan, 0), Running(10, 0, 30, 0), End(30, 0)}, {}, ""},
      {"NaN end", Left10, {Start(10, 0), Running(10, 0, 30, 0), End(nan, nan)}, {}, "C S(10,0) S(10,0) E"},
      {"too few points", Left10, {Start(10, 0), Element(OutlineRun, {10, 0, 30}), End(30, 0)}, {}, "C E"},
  });
}

TEST(TChangeFont, EveryItemStaysWithinOneRecordForAnyDistance) {
  TDrawParameter p = UnitParameter();
  p.jumpToStart = 1;
  p.lockStitch = 1;
  const GlyphHead head{.left = -2.0e9, .originY = -1};
  const OutlineGlyph glyph =
      MakeGlyph(head, {Start(2.0e9, 5.0e8), Line(2.0e9, 5.0e8, -2.0e9, 0, JumpLineMark),
                       Running(-2.0e9, 0, -2.0e9 + 30000, -7000), End(0, 0)});
  const StitchList out = Convert(glyph, p);
  EXPECT_LE(out.Count(), TChangeFont::MaxRecordsPerGlyph);
  const auto contours = ContoursOf(out);
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_TRUE(WellFormed(out));
}

TEST(TChangeFont, LongMovesAddUpInPiecesWithinOneRecord) {
  TDrawParameter p = UnitParameter();
  p.jumpToStart = 1;
  const GlyphHead head{.left = 10, .originY = -1};
  // 20000 to the start as jumps, 30000 down as a jump line, 15000 back as a run.
  const OutlineGlyph glyph = MakeGlyph(head, {Start(20010, 0), Line(20010, 0, 20010, -30000, JumpLineMark),
                                              Line(20010, -30000, 5010, -30000), End(0, 0)});
  const StitchList out = Convert(glyph, p);
  const DoublePoint origin{0, -1};
  EXPECT_TRUE(
      WellFormedWithEnds(out, PositionOf(p, origin, {10, 0}), {PositionOf(p, origin, {5010, -30000})}));
}

TEST(TChangeFont, ManyElementsAndRunsTooLongForTheBudgetStillEndTheirContour) {
  {
    SCOPED_TRACE("65535 elements");
    std::vector<OutlineElement> elements{Start(10, 0)};
    for (int i = 0; i < 65533; ++i) elements.push_back(i % 2 ? Running(40, 0, 10, 0) : Running(10, 0, 40, 0));
    elements.push_back(End(0, 0));
    ASSERT_EQ(elements.size(), 65535u);
    const StitchList out = Convert(MakeGlyph(Left10, elements), UnitParameter());
    const DoublePoint origin{0, 0};
    EXPECT_TRUE(WellFormedWithEnds(out, PositionOf(UnitParameter(), origin, {10, 0}),
                                   {PositionOf(UnitParameter(), origin, {40, 0})}));
    EXPECT_EQ(out.Count(), 2u + 65533u * 3u + 1u);  // each run of 30 by 15: three pieces of 10
  }
  {
    // Pieces of a millionth of a unit: the count of pieces is bounded, and the record budget
    // ends the glyph with its contour closed.
    SCOPED_TRACE("budget");
    TDrawParameter p = UnitParameter();
    p.runStitchLength = 1e-6;
    std::vector<OutlineElement> elements{Start(10, 0)};
    for (int i = 0; i < 100; ++i)
      elements.push_back(i % 2 ? Running(1.0e6, 0, 10, 0) : Running(10, 0, 1.0e6, 0));
    elements.push_back(End(0, 0));
    const StitchList out = Convert(MakeGlyph(Left10, elements), p);
    EXPECT_LE(out.Count(), TChangeFont::MaxRecordsPerGlyph);
    EXPECT_GE(out.Count(), TChangeFont::MaxRecordsPerGlyph - 3);
    EXPECT_EQ(ContoursOf(out).size(), 1u);
    EXPECT_TRUE(WellFormed(out));
  }
}

}  // namespace

namespace {

using namespace change_font_test;

// Values the attribute check lets through may still be far outside what a font is made for: the
// conversion ends and stores nothing a record cannot hold.
TEST(TChangeFont, AttributesOutsideTheUsualRangeStillGiveWellFormedLists) {
  const OutlineGlyph glyph =
      MakeGlyph(Left10, {Start(40, 0), Running(40, 0, 90, 30), Line(90, 30, 400, -200, JumpLineMark),
                         Line(400, -200, 20, 20), End(0, 0)});
  const std::vector<std::pair<const char*, std::function<void(TDrawParameter&)>>> cases{
      {"width ratio NaN", [](TDrawParameter& p) { p.widthRatio = nan; }},
      {"width ratio infinite", [](TDrawParameter& p) { p.widthRatio = inf; }},
      {"width ratio 1e12", [](TDrawParameter& p) { p.widthRatio = 1e12; }},
      {"slant a right angle", [](TDrawParameter& p) { p.slant = std::numbers::pi / 2; }},
      {"slant NaN", [](TDrawParameter& p) { p.slant = nan; }},
      {"rotation infinite", [](TDrawParameter& p) { p.rotation = inf; }},
      {"scale 1e9", [](TDrawParameter& p) { p.scale = 1e9; }},
      {"scale negative", [](TDrawParameter& p) { p.scale = -3; }},
      {"minimum NaN", [](TDrawParameter& p) { p.minStitchLength = nan; }},
      {"minimum infinite", [](TDrawParameter& p) { p.minStitchLength = inf; }},
      {"minimum negative", [](TDrawParameter& p) { p.minStitchLength = -50; }},
      {"jump length NaN", [](TDrawParameter& p) { p.jumpLength = nan; }},
      {"jump length negative", [](TDrawParameter& p) { p.jumpLength = -1; }},
      {"run length tiny", [](TDrawParameter& p) { p.runStitchLength = 1e-300; }},
      {"origin at the end of the range",
       [](TDrawParameter& p) {
         p.origin = {2147483647, -2147483647 - 1};
       }},
  };
  for (const auto& [name, set] : cases) {
    SCOPED_TRACE(name);
    for (const std::uint8_t lock : {0, 1}) {
      TDrawParameter p = UnitParameter();
      p.lockStitch = lock;
      p.jumpToStart = lock;
      set(p);
      const StitchList out = Convert(glyph, p);
      EXPECT_TRUE(WellFormed(out));
      EXPECT_EQ(ContoursOf(out).size(), 1u);
    }
  }
}

}  // namespace
