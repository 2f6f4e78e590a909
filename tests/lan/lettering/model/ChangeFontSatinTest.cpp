// The outline conversion's satin columns and satin arcs: the zig-zag, the shortened inner side,
// columns that go on from the previous one, fill rows and jumps in place of satin stitches, and
// columns the font gets wrong. Expected items are worked out by hand on glyphs at scale 1 (glyph
// units are layout units) with the origin at (0, 0) and points from 1 up, where a whole-number
// point's stitch position is the point itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "common/formats/OutlineFile.h"
#include "tests/lan/lettering/model/ChangeFontTestSupport.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

using namespace change_font_test;

// One glyph: a contour from `start` through the elements to the last point of the last element;
// the stitching comes from (start.x, 0), i.e. position (start.x, 1).
OutlineGlyph SatinGlyph(DoublePoint start, std::vector<OutlineElement> elements) {
  const OutlineElement& last = elements.back();
  const std::size_t n = last.xy.size();
  const DoublePoint end{last.xy[n - 2], last.xy[n - 1]};
  std::vector<OutlineElement> all{Start(start.x, start.y)};
  for (auto& e : elements) all.push_back(std::move(e));
  all.push_back(End(end.x, end.y));
  GlyphHead head;
  head.left = start.x;
  return MakeGlyph(head, std::move(all));
}

// The glyph's one contour ends at the last point of its last drawing element.
::testing::AssertionResult KeepsProperties(const StitchList& list, const OutlineGlyph& glyph,
                                           const TDrawParameter& p) {
  const auto& elements = *glyph.elements;
  const auto& end = elements[elements.size() - 1].xy;
  const DoublePoint origin{glyph.header.originX, glyph.header.originY};
  return WellFormedWithEnds(list, PositionOf(p, origin, {glyph.header.left, glyph.header.originY}),
                            {PositionOf(p, origin, {end[0], end[1]})});
}

// The stitch positions the needle goes through (after each stitch or jump) in the first contour.
std::vector<LayoutPoint> PositionsOf(const StitchList& list, LayoutPoint start) {
  std::vector<LayoutPoint> positions;
  LayoutPoint at = start;
  const auto contours = ContoursOf(list);
  for (const Item& item : contours.front()) {
    if (item.kind != Item::Kind::Stitch && item.kind != Item::Kind::Jump) continue;
    at = {at.x + item.dx, at.y + item.dy};
    positions.push_back(at);
  }
  return positions;
}

double DistanceOf(LayoutPoint p, DoublePoint q) { return std::hypot(p.x - q.x, p.y - q.y); }

TDrawParameter SatinParameter(double satinSpacing, double shortSpacing) {
  TDrawParameter p = UnitParameter();
  p.satinSpacing = satinSpacing;
  p.shortSpacing = shortSpacing;
  return p;
}

// ---- satin columns ----

struct ColumnCase {
  const char* name;
  std::vector<double> points;  // p0 .. p3
  double shortSpacing;
  const char* items;
};

// Satin spacing 0.1 mm at scale 1: one zig-zag step per unit of the longer rail. Each column
// starts where its contour does, at p0.
TEST(TChangeFontSatin, ColumnsZigZagAndShortenTheirInnerSide) {
  const ColumnCase cases[] = {
      // Inner step 1, short spacing 0.5 units: never shortened. Three steps, then p2 and p3.
      {"equal rails", {10, 10, 20, 10, 10, 13, 20, 13}, 0.05,
       "C S(0,9) S(10,0) S(-10,1) S(10,0) S(-10,1) S(10,0) S(-10,1) S(10,0) E"},
      // Rail 1 inner, step 0.5, short spacing 1.6: runs of trunc(3.2) = 3 shortened stitches
      // with ratio 0.5 / 1.6 = 0.3125, the first and third of a run 1.5 times that (0.46875),
      // then a full one. The stitches towards rail 1 stop at their ratio of the way; those
      // towards rail 2 reach it.
      {"runs of three on rail 1", {10, 10, 20, 10, 10, 13, 20, 16}, 0.16,
       "C S(0,9) S(10,0) S(-5,0) S(5,1) S(-3,0) S(3,1) S(-5,0) S(5,1) S(-10,-1) S(10,2) S(-5,-1) S(5,2) "
       "S(-10,-2) S(10,3) E"},
      // Short spacing 0.6 with step 0.5: one shortened stitch per run, ratio 0.833 held at 0.7.
      {"ratio held at 0.7", {10, 10, 20, 10, 10, 12, 20, 14}, 0.06,
       "C S(0,9) S(10,0) S(-7,0) S(7,1) S(-10,0) S(10,1) S(-7,0) S(7,1) S(-10,-1) S(10,2) E"},
      // Rail 2 inner: the stitch from rail 1 towards rail 2 stops at 0.7 of its way.
      {"rail 2 inner", {10, 10, 20, 10, 10, 14, 20, 12}, 0.06,
       "C S(0,9) S(10,0) S(-10,1) S(7,0) S(-7,1) S(10,-1) S(-10,2) S(7,-1) S(-7,2) S(10,-2) E"},
      // Rail 1 without length: the inner step is 0, the column is never shortened (a fan).
      {"one rail without length", {10, 10, 20, 10, 10, 10, 20, 13}, 0.26,
       "C S(0,9) S(10,0) S(-10,0) S(10,1) S(-10,-1) S(10,2) S(-10,-2) S(10,3) E"},
      // Both rails without length: no satin stitches; the contour's end is reached by a run.
      {"both rails without length", {10, 10, 20, 10, 10, 10, 20, 10}, 0.26, "C S(0,9) S(10,0) E"},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& q = c.points;
    const OutlineGlyph glyph = SatinGlyph({q[0], q[1]}, {Column({q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]})});
    const TDrawParameter p = SatinParameter(0.1, c.shortSpacing);
    const StitchList out = Convert(glyph, p);
    EXPECT_EQ(TextOf(out), c.items);
    EXPECT_TRUE(KeepsProperties(out, glyph, p));
  }
}

// An arc whose point triples are both straight is the column on its points 1, 2, 5 and 6.
TEST(TChangeFontSatin, AnArcOnStraightTriplesIsTheColumnOnItsEnds) {
  const TDrawParameter p = SatinParameter(0.1, 0.16);
  const OutlineGlyph arc = SatinGlyph({10, 10}, {Arc({10, 10, 20, 10, 10, 11, 20, 13, 10, 13, 20, 16})});
  const OutlineGlyph column = SatinGlyph({10, 10}, {Column({10, 10, 20, 10, 10, 13, 20, 16})});
  const StitchList out = Convert(arc, p);
  EXPECT_EQ(TextOf(out),
            "C S(0,9) S(10,0) S(-5,0) S(5,1) S(-3,0) S(3,1) S(-5,0) S(5,1) S(-10,-1) S(10,2) S(-5,-1) S(5,2) "
            "S(-10,-2) S(10,3) E");
  EXPECT_EQ(TextOf(out), TextOf(Convert(column, p)));
  EXPECT_TRUE(KeepsProperties(out, arc, p));
}

// The glyph as a font's full form hands it on: written as an outline file (points in 1/100000
// glyph units) and read back, so its points are the int32 values times 0.00001.
OutlineGlyph AsTheFullFormReadsItBack(const OutlineGlyph& glyph) {
  const OutlineRecord record{glyph.header, glyph.elements};
  const std::optional<Bytes> bytes = encodeOutlineFile(1, std::span(&record, 1));
  if (!bytes) return {};
  const OutlineFileContents read = decodeOutlineFile(*bytes);
  if (read.records.size() != 1) return {};
  return OutlineGlyph{read.records[0].header, read.records[0].elements};
}

// Rails that are straight in the font: rail 1 from (10, 10) through (13, 14) to (19, 22), rail 2
// 10 units to the right. At spacing 1 mm a step is 15 / 1.5 of the rails' length, (6, 8): the
// column zig-zags at (10, 10) - (20, 10), (16, 18) - (26, 18), then to the rails' ends (19, 22)
// and (29, 22). Every stitch is full (inner step 10, short spacing 2.6 units).
TEST(TChangeFontSatin, RailsStraightInTheFontAreStitchedAsAColumnWhateverFormTheyCameIn) {
  const char* const column = "C S(0,9) S(10,0) S(-4,8) S(10,0) S(-7,4) S(10,0) E";
  struct Case {
    const char* name;
    OutlineElement element;
    bool fullForm;
  };
  const Case cases[] = {
      {"column", Column({10, 10, 20, 10, 19, 22, 29, 22}), false},
      {"arc on straight triples", Arc({10, 10, 20, 10, 13, 14, 23, 14, 19, 22, 29, 22}), false},
      {"column read from the full form", Column({10, 10, 20, 10, 19, 22, 29, 22}), true},
      // 13 and 19 come back as 13.000000000000002 and 19.000000000000004, 23 and 29 likewise:
      // the triples lie a few 1e-15 off their lines.
      {"arc read from the full form", Arc({10, 10, 20, 10, 13, 14, 23, 14, 19, 22, 29, 22}), true},
  };
  const TDrawParameter p = SatinParameter(1.0, 0.26);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineGlyph glyph = SatinGlyph({10, 10}, {c.element});
    if (c.fullForm) {
      glyph = AsTheFullFormReadsItBack(glyph);
      ASSERT_TRUE(glyph.elements);
      ASSERT_EQ(glyph.elements->size(), 3u);
    }
    const StitchList out = Convert(glyph, p);
    EXPECT_EQ(TextOf(out), column);
    EXPECT_TRUE(KeepsProperties(out, glyph, p));
  }
  // The premise: as read back, the arc's rails are no longer exactly on their lines.
  const OutlineGlyph read = AsTheFullFormReadsItBack(SatinGlyph({10, 10}, {cases[3].element}));
  ASSERT_TRUE(read.elements);
  const std::vector<double>& xy = read.elements->at(1).xy;
  EXPECT_NE(CircleThrough3Points({xy[0], xy[1]}, {xy[4], xy[5]}, {xy[8], xy[9]}).radius, 0.0);
  EXPECT_NE(CircleThrough3Points({xy[2], xy[3]}, {xy[6], xy[7]}, {xy[10], xy[11]}).radius, 0.0);
}

// The sample font's 'A' (a satin arc with one straight rail among its elements) gives the same
// stitches from the full form as from the compact form, which holds its whole numbers exactly;
// every needle position lies within the glyph's box, 0..60 x 0..70 glyph units, scaled.
TEST(TChangeFontSatin, TheSampleLetterIsStitchedAlikeFromBothFormsOfTheFont) {
  const Bytes full = sampleFont().Full();
  const Bytes compact = sampleFont().Compact();
  const FontGlyphOutcome fromFull = readOutlineFontGlyph(full, 'A', 0xAA50, OutlineForm::Full);
  const FontGlyphOutcome fromCompact = readOutlineFontGlyph(compact, 'A', 0xAA50, OutlineForm::Compact);
  ASSERT_EQ(fromFull.result, FontGlyphResult::Read);
  ASSERT_EQ(fromCompact.result, FontGlyphResult::Read);
  TDrawParameter p;  // the window's template at a height of 150: scale 1500 / 1400
  p.scale = 150.0 * 10.0 / 1400.0;
  const OutlineGlyph glyphFull{fromFull.glyph->header, fromFull.glyph->elements};
  const OutlineGlyph glyphCompact{fromCompact.glyph->header, fromCompact.glyph->elements};
  const StitchList out = Convert(glyphFull, p);
  EXPECT_EQ(TextOf(out), TextOf(Convert(glyphCompact, p)));
  EXPECT_TRUE(WellFormed(out));
  // 60 and 70 glyph units are 64.3 and 75 layout units; the start (0, 0) lies at (1, 1).
  for (const LayoutPoint q : PositionsOf(out, {1, 1}))
    EXPECT_TRUE(q.x >= 0 && q.x <= 65 && q.y >= 0 && q.y <= 76) << q.x << ',' << q.y;
}

// ---- columns that go on from the previous one ----

// The second column starts on the first one's rail ends in the same order: its first step is
// the first column's last one and is not stitched again.
TEST(TChangeFontSatin, AColumnGoingOnInTheSameOrderStitchesTheSharedEndsOnce) {
  const TDrawParameter p = SatinParameter(0.1, 0.05);
  const OutlineGlyph glyph =
      SatinGlyph({10, 10}, {Column({10, 10, 20, 10, 10, 12, 20, 12}), Column({10, 12, 20, 12, 10, 14, 20, 14})});
  const StitchList out = Convert(glyph, p);
  EXPECT_EQ(TextOf(out),
            "C S(0,9) S(10,0) S(-10,1) S(10,0) S(-10,1) S(10,0) S(-10,1) S(10,0) S(-10,1) S(10,0) E");
  EXPECT_TRUE(KeepsProperties(out, glyph, p));
}

// Fill rows: rows of 2-unit stitches, each row's needle points measured from its start (forward)
// or from its end (backward), one fill cycle per row, no shift. A row shorter than a stitch is one
// stitch. The first column has four rows and leaves the direction forward; the second starts on
// its rail ends in swapped order, which turns its first row backward; the third, swapped again,
// turns its first row forward once more and leaves the direction backward; the fourth does not go
// on from it and starts forward.
TEST(TChangeFontSatin, AColumnGoingOnInSwappedOrderTurnsTheFillRows) {
  TDrawParameter p = SatinParameter(0.4, 0.0);
  p.fillMode = 1;
  p.fillStitchLength = 2;
  p.fillPeriod = 1;
  p.fillShift = 0;
  p.minStitchLength = 0;
  const OutlineGlyph glyph =
      SatinGlyph({10, 9}, {Column({10, 10, 13, 10, 10, 14, 13, 14}), Column({13, 14, 10, 14, 13, 18, 10, 18}),
                           Column({10, 18, 13, 18, 10, 22, 13, 22}), Column({20, 22, 23, 22, 20, 26, 23, 26})});
  const StitchList out = Convert(glyph, p);
  EXPECT_EQ(TextOf(out),
            "C S(0,8) "
            // first column: the 1-unit row to p0, rung backward (1 + 2), diagonal forward
            // (needle points at 2 and 4 of its 5 units), rung backward
            "S(0,1) S(1,0) S(2,0) S(-1,2) S(-1,1) S(-1,1) S(1,0) S(2,0) "
            // second column: rung backward, diagonal forward, rung backward
            "S(-1,0) S(-2,0) S(1,2) S(1,1) S(1,1) S(-1,0) S(-2,0) "
            // third column: rung forward (2 + 1), diagonal backward (needle points at 1 and 3
            // of its 5 units), rung forward
            "S(2,0) S(1,0) S(-1,1) S(-1,1) S(-1,2) S(2,0) S(1,0) "
            // fourth column: the 7-unit row to p0 forward (needle points at 2, 4 and 6), rung
            // backward, diagonal forward, rung backward
            "S(2,0) S(2,0) S(2,0) S(1,0) S(1,0) S(2,0) S(-1,2) S(-1,1) S(-1,1) S(1,0) S(2,0) E");
  EXPECT_TRUE(KeepsProperties(out, glyph, p));
}

// Fill rows of 4-unit stitches over two-row cycles with a shift of 1: the first row of a cycle
// starts its needle points at the phase, the second (backward) at 2 units more counted from its
// end, and each cycle moves the phase on by 1. A column that does not go on from the previous
// one's rail ends starts afresh at phase 1.
TEST(TChangeFontSatin, FillRowsKeepTheirPhaseAndShiftEachCycle) {
  TDrawParameter p = SatinParameter(0.5, 0.26);
  p.fillMode = 1;
  p.fillStitchLength = 4;
  p.fillPeriod = 2;
  p.fillShift = 1;
  p.minStitchLength = 0;
  // One zig-zag step each: the row to p0 (8 units, then 13 to the second column's p0), the rung
  // (12), the diagonal to p2 (5, -12: 13), the last rung (12).
  const OutlineGlyph glyph = SatinGlyph(
      {10, 2}, {Column({10, 10, 10, 22, 15, 10, 15, 22}), Column({20, 10, 20, 22, 25, 10, 25, 22})});
  const StitchList out = Convert(glyph, p);
  EXPECT_EQ(TextOf(out),
            "C S(0,1) "
            "S(0,1) S(0,4) S(0,3) "             // phase 1: needle points at 3, 7
            "S(0,1) S(0,4) S(0,4) S(0,3) "      // backward, 2 + 1 = 3 from the end: at 11, 15, 19
            "S(1,-2) S(1,-4) S(2,-3) S(1,-3) "  // phase 2 after the cycle: 2, 6 and 10 along
            "S(0,4) S(0,4) S(0,4) "             // backward, 2 + 2 = 4, a whole stitch: 0 from the end
            // second column, phase 1 again: 1, 5, 9 and 13 along the 13-unit row from (15, 22)
            "S(0,-1) S(2,-4) S(1,-3) S(2,-4) "
            "S(0,1) S(0,4) S(0,4) S(0,3) "      // backward, 3 from the end: at 11, 15, 19
            "S(1,-2) S(1,-4) S(2,-3) S(1,-3) "  // phase 2: 2, 6 and 10 along
            "S(0,4) S(0,4) S(0,4) E");          // backward, 0 from the end
  EXPECT_TRUE(KeepsProperties(out, glyph, p));
}

// A fill row no longer than one stitch and a bit ends in one stitch where its last needle point
// lies within the minimum of the row's end, unless the minimum is above the fill length; a row
// longer than that in either axis is stitched to its end. Rows of 4-unit stitches, one column step.
TEST(TChangeFontSatin, AFillRowEndsInOneStitchWhereItsLastStepFallsWithinTheMinimum) {
  struct Case {
    const char* name;
    double minimum;
    std::vector<double> column;  // rail 1 without length at (10, 10)
    const char* items;
  };
  const Case cases[] = {
      // The rung (10, 10) - (14, 13), 5 long: needle point (13.2, 12.4) at (13, 12), 1 from the end
      // in each axis. Backward from (14, 13) to rail 1's end (10, 10): a needle point 1 along at
      // (13, 12), the end 4 further. The diagonal (10, 10) - (14, 14): needle point (12.83, 12.83)
      // at (13, 13).
      {"minimum 3", 3, {10, 10, 14, 13, 10, 10, 14, 14}, "C S(0,9) S(4,3) S(-1,-1) S(-3,-2) S(4,4) E"},
      {"minimum 5, above the fill length", 5, {10, 10, 14, 13, 10, 10, 14, 14},
       "C S(0,9) S(3,2) S(1,1) S(-1,-1) S(-3,-2) S(3,3) S(1,1) E"},
      // The rung (10, 10) - (19, 10), 9 long: needle points at 14 and 18, the last 1 from the end.
      // Backward: needle points at 18, 14 and 10. The diagonal to (19, 11): at (14, 10), (18, 11).
      {"rows longer than the fill length", 3, {10, 10, 19, 10, 10, 10, 19, 11},
       "C S(0,9) S(4,0) S(4,0) S(1,0) S(-1,0) S(-4,0) S(-4,0) S(4,0) S(4,1) S(1,0) E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawParameter p = SatinParameter(0.1, 0.26);
    p.fillMode = 1;
    p.fillStitchLength = 4;
    p.fillPeriod = 1;
    p.fillShift = 0;
    p.minStitchLength = c.minimum;
    const auto& q = c.column;
    const OutlineGlyph glyph = SatinGlyph({10, 10}, {Column({q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]})});
    const StitchList out = Convert(glyph, p);
    EXPECT_EQ(TextOf(out), c.items);
    EXPECT_TRUE(KeepsProperties(out, glyph, p));
  }
}

// With jumps for satin, each step is jumped in pieces of at most 121 whose last piece is a
// stitch, followed by a stitch in place.
TEST(TChangeFontSatin, ColumnStepsAsJumps) {
  TDrawParameter p = SatinParameter(0.1, 0.05);
  p.jumpMode = 1;
  const OutlineGlyph glyph = SatinGlyph({10, 10}, {Column({10, 10, 210, 10, 10, 12, 210, 12})});
  const StitchList out = Convert(glyph, p);
  EXPECT_EQ(TextOf(out),
            "C S(0,9) J(100,0) S(100,0) S(0,0) "
            "J(-100,0) J(-100,0) S(0,1) S(0,0) J(100,0) S(100,0) S(0,0) "
            "J(-100,0) J(-100,0) S(0,1) S(0,0) J(100,0) S(100,0) S(0,0) E");
  EXPECT_TRUE(KeepsProperties(out, glyph, p));
}

// ---- satin arcs ----

// Half circles about (50, 50) from angle 0 to pi: rail 1 of radius1, rail 2 of radius2.
OutlineElement HalfRing(double radius1, double radius2) {
  return Arc({50 + radius1, 50, 50 + radius2, 50, 50, 50 + radius1, 50, 50 + radius2, 50 - radius1, 50,
              50 - radius2, 50});
}

TEST(TChangeFontSatin, ArcsOnTwoCirclesCorrectEachStepToTheSpacing) {
  struct Case {
    const char* name;
    double radius1, radius2, satinSpacing, shortSpacing;
    const char* items;
  };
  const Case cases[] = {
      // Spacing 3 mm (30 units). Rail 2 (radius 20, 62.83 units) leads: n = 2.094, the angle
      // step 1.5. The corrected step
      // covers a 30-unit chord of rail 2: G = 30 / 27.266 = 1.1003, angle 1.6504, points
      // (49.20, 59.97) and (48.41, 69.94). The next step would pass the end: the rails' ends
      // (40, 50) and (30, 50) follow.
      {"outer rail 2", 10, 20, 3.0, 0.26, "C S(0,49) S(10,0) S(-21,10) S(-1,10) S(-8,-20) S(-10,0) E"},
      // Spacing 2 mm. Rail 1 (radius 20) leads, rail 2 inner with 10-unit steps, short spacing
      // 1.2 mm: every
      // second stitch stops at 0.7 of its way to rail 2. n = 3.1416, the angle step 1, each step
      // corrected by G = 20 / 19.18 = 1.0429. Before the full stitch after a shortened one, the
      // shortened stitch (to (56.55, 61.23)) is taken back and goes from (60.07, 67.28) halfway
      // to the point 0.7 of the way from the new rail-1 point (40.92, 67.82) to the previous
      // rail-2 point (55.04, 58.64): to (53.67, 61.31).
      {"inner rail 2 shortened", 20, 10, 2.0, 1.2,
       "C S(0,49) S(-10,0) S(0,17) S(-6,-6) S(-14,6) S(5,-8) S(-15,-9) S(7,0) S(-7,0) S(10,0) E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutlineGlyph glyph = SatinGlyph({50 + c.radius1, 50}, {HalfRing(c.radius1, c.radius2)});
    const TDrawParameter p = SatinParameter(c.satinSpacing, c.shortSpacing);
    const StitchList out = Convert(glyph, p);
    EXPECT_EQ(TextOf(out), c.items);
    EXPECT_TRUE(KeepsProperties(out, glyph, p));
  }
}

// An arc going on from a column's rail ends: its first step (angle 0) is the column's last one;
// the arc starts with an uncorrected step at angle 1.5, then one corrected step (to 3.1504).
TEST(TChangeFontSatin, AnArcGoingOnFromAColumnLeavesOutItsFirstStep) {
  const TDrawParameter p = SatinParameter(3.0, 0.26);
  const OutlineGlyph glyph = SatinGlyph({60, 40}, {Column({60, 40, 70, 40, 60, 50, 70, 50}), HalfRing(10, 20)});
  const StitchList out = Convert(glyph, p);
  EXPECT_EQ(TextOf(out),
            "C S(0,39) S(10,0) S(-10,10) S(10,0) "         // the column, a third of a step long
            "S(-19,10) S(0,10) "                           // (50.71, 59.97), (51.41, 69.95)
            "S(-11,-20) S(-10,0) "                         // (40.00, 49.91), (30.00, 49.82)
            "S(10,0) S(-10,0) E");                         // the rails' ends (40, 50), (30, 50)
  EXPECT_TRUE(KeepsProperties(out, glyph, p));
}

// The stitch taken back before a full stitch is all of it, however many items it took: as fill
// rows or as jumps in pieces, the moves still add up.
TEST(TChangeFontSatin, AShortenedStitchTakenBackLeavesNoStrayMove) {
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode == 0 ? "fill rows" : "jumps");
    TDrawParameter p = SatinParameter(0.5, 0.5);
    p.fillMode = mode == 0;
    p.jumpMode = mode == 1;
    p.fillStitchLength = 3;
    p.minStitchLength = 0;
    p.scale = 4;  // rungs of 32 units: fill rows of several stitches
    const OutlineGlyph glyph = SatinGlyph({70, 50}, {HalfRing(20, 12)});
    const StitchList out = Convert(glyph, p);
    EXPECT_GT(out.Count(), 40u);
    EXPECT_TRUE(KeepsProperties(out, glyph, p));
  }
}

// An arc rail beside a straight one: the steps on the arc (the longer rail) lie on it and are the
// satin spacing apart (chords of 5 units, within the rounding of both ends), the ends are reached.
TEST(TChangeFontSatin, AnArcBesideAStraightRailStepsAlongTheArc) {
  const DoublePoint centre{50, 50};
  struct Case {
    const char* name;
    OutlineElement arc;
    double arcRadius;
  };
  // The straight rail from (60, 50) through (50, 50) to (40, 50), the arc of radius 20 outside.
  const Case cases[] = {
      {"straight rail 1", Arc({60, 50, 70, 50, 50, 50, 50, 70, 40, 50, 30, 50}), 20},
      {"straight rail 2", Arc({70, 50, 60, 50, 50, 70, 50, 50, 30, 50, 40, 50}), 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDrawParameter p = SatinParameter(0.5, 0.26);
    const DoublePoint start{c.arc.xy[0], c.arc.xy[1]};
    const OutlineGlyph glyph = SatinGlyph(start, {c.arc});
    const StitchList out = Convert(glyph, p);
    ASSERT_TRUE(KeepsProperties(out, glyph, p));
    const auto positions = PositionsOf(out, {TruncateToInt(start.x), 1});
    std::vector<LayoutPoint> onArc;
    for (LayoutPoint q : positions)
      if (std::abs(DistanceOf(q, centre) - c.arcRadius) < 1.5) onArc.push_back(q);
    // 62.83 units of arc at 5 units a step: about 13 steps, each point on the arc once (the
    // start and the end of the arc among them).
    EXPECT_GE(onArc.size(), 13u);
    EXPECT_LE(onArc.size(), 16u);
    for (std::size_t i = 1; i + 1 < onArc.size(); ++i) {
      const double chord = std::hypot(onArc[i].x - onArc[i - 1].x, onArc[i].y - onArc[i - 1].y);
      EXPECT_NEAR(chord, 5.0, 1.5) << "step " << i;
    }
    // The straight rail's end (40, 50) and the arc's end (30, 50), in the rails' order.
    ASSERT_GE(positions.size(), 2u);
    const LayoutPoint rail1End = c.arc.xy[8] == 40 ? LayoutPoint{40, 50} : LayoutPoint{30, 50};
    const LayoutPoint rail2End = c.arc.xy[10] == 40 ? LayoutPoint{40, 50} : LayoutPoint{30, 50};
    EXPECT_EQ(positions[positions.size() - 2], rail1End);
    EXPECT_EQ(positions.back(), rail2End);
  }
}

// A half circle of radius 20 about (50, 50) beside a straight rail from (60, 50) to (40, 50), at
// spacing 2 mm: the arc (62.83 long) leads, n = 3.1416, the angle step 1 and a step of 20 along
// the arc. Each corrected step covers a 20-unit chord from the previous arc point: the chord of
// one angle step is 19.18, so G = 1.0429 and the arc points fall at 0, 1.0429, 2.0858 and 3.1287.
// The arc takes 4 steps, so the straight rail's step is -5. Every stitch is full (the inner step
// 6.37 is above the short spacing).
TEST(TChangeFontSatin, AnArcBesideAStraightRailCorrectsEachStepToItsLength) {
  struct Case {
    const char* name;
    OutlineElement arc;
    const char* items;
  };
  const Case cases[] = {
      // Straight (60, 50) (55, 50) (50, 50) (45, 50), arc (70, 50) (60, 67) (40, 67) (30, 50), then
      // the rails' ends (40, 50) and (30, 50).
      {"straight rail 1", Arc({60, 50, 70, 50, 50, 50, 50, 70, 40, 50, 30, 50}),
       "C S(0,49) S(10,0) S(-15,0) S(5,17) S(-10,-17) S(-10,17) S(5,-17) S(-15,0) S(10,0) S(-10,0) E"},
      {"straight rail 2", Arc({70, 50, 60, 50, 50, 70, 50, 50, 30, 50, 40, 50}),
       "C S(0,49) S(-10,0) S(0,17) S(-5,-17) S(-15,17) S(10,-17) S(-20,0) S(15,0) S(-15,0) S(10,0) E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDrawParameter p = SatinParameter(2.0, 0.26);
    const OutlineGlyph glyph = SatinGlyph({c.arc.xy[0], c.arc.xy[1]}, {c.arc});
    const StitchList out = Convert(glyph, p);
    EXPECT_EQ(TextOf(out), c.items);
    EXPECT_TRUE(KeepsProperties(out, glyph, p));
  }
}

// ---- what a font may get wrong ----

// Each of these ends, stores nothing out of range and keeps its moves adding up.
TEST(TChangeFontSatin, BrokenColumnsAndArcsEndCleanly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    OutlineElement element;
    double satinSpacing;
    double shortSpacing = 0.26;  // 0: every stitch full, so that each step stores items
    const char* items = nullptr;  // when worked out
    bool endsKnown = true;        // an element left out may leave the contour's end to the conversion
  };
  const Case cases[] = {
      {"column without length", Column({10, 10, 20, 10, 10, 10, 20, 10}), 0.42},
      {"arc without length", Arc({10, 10, 20, 10, 10, 10, 20, 10, 10, 10, 20, 10}), 0.42},
      {"arc with a rail without length", Arc({50, 50, 70, 50, 50, 50, 50, 70, 50, 50, 30, 50}), 0.42},
      {"column with a NaN point", Column({10, 10, 20, 10, nan, 13, 20, 13}), 0.42, 0.26, nullptr, false},
      {"arc with a NaN point", Arc({60, 50, 70, 50, 50, nan, 50, 70, 40, 50, 30, 50}), 0.42, 0.26, nullptr, false},
      // Middle points 2e-5 off the chords, just above the finest a font holds: a radius of 6e9.
      {"arc with a huge radius", Arc({10, 10, 10, 20, 500, 10.00002, 500, 20.00002, 1000, 10, 1000, 20}), 0.42},
      // Chords of 3e6 bulging by 1.2e-5: a radius of about 1e17, whose rail points fall on a grid
      // of 16 units, so that a step may have no length.
      {"arc with a radius beyond its points' precision",
       Arc({10, 10, 10, 20, 1.5e6, 10.000012, 1.5e6, 20.000012, 3e6, 10, 3e6, 20}), 0.42},
      {"arc with a tiny spacing", HalfRing(10, 20), 1e-9, 0.0},
      {"column with a tiny spacing", Column({10, 10, 20, 10, 10, 13, 20, 13}), 1e-9, 0.0},
      // Steps that turn away from the arc's end: no stitches, a run to the contour's end.
      {"arc with a negative spacing", HalfRing(10, 20), -0.42, 0.26, "C S(0,9) S(20,40) E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DoublePoint start{10, 10};
    const OutlineGlyph glyph = SatinGlyph(start, {c.element});
    const TDrawParameter p = SatinParameter(c.satinSpacing, c.shortSpacing);
    const StitchList out = Convert(glyph, p);
    EXPECT_TRUE(WellFormed(out));
    if (c.items) {
      EXPECT_EQ(TextOf(out), c.items);
    }
    // Zig-zag and arc steps stop at the cap of steps per element (two or three items each).
    EXPECT_LT(out.Count(), std::size_t{4} * TChangeFont::MaxStepsPerElement);
    if (c.endsKnown) {
      EXPECT_TRUE(KeepsProperties(out, glyph, p));
    }
  }
}

// Rails beside (5000..6000, 5000..5020) bulging by 1.2e-5, just above the finest a font holds
// (a flatter rail is straight): the flattest arcs a font can give over them, of radius about
// 1e10, with angle steps of about 4e-10. The stitches stay on the rails.
TEST(TChangeFontSatin, ArcsTooLargeForTheirPointsStayOnTheirRails) {
  const double bulge = 1.2e-5;
  const std::vector<double> straight1{5000, 5000, 5500, 5000, 6000, 5000};
  const std::vector<double> huge1{5000, 5000, 5500, 5000 + bulge, 6000, 5000};
  const std::vector<double> straight2{5000, 5020, 5500, 5020, 6000, 5020};
  const std::vector<double> huge2{5000, 5020, 5500, 5020 + bulge, 6000, 5020};
  auto arc = [](const std::vector<double>& rail1, const std::vector<double>& rail2) {
    return Arc({rail1[0], rail1[1], rail2[0], rail2[1], rail1[2], rail1[3], rail2[2], rail2[3], rail1[4], rail1[5],
                rail2[4], rail2[5]});
  };
  struct Case {
    const char* name;
    OutlineElement element;
  };
  const Case cases[] = {
      {"both rails huge arcs", arc(huge1, huge2)},
      {"straight rail 1", arc(straight1, huge2)},
      {"straight rail 2", arc(huge1, straight2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDrawParameter p = SatinParameter(0.42, 0.26);
    const OutlineGlyph glyph = SatinGlyph({5000, 5000}, {c.element});
    const StitchList out = Convert(glyph, p);
    ASSERT_TRUE(KeepsProperties(out, glyph, p));
    const auto positions = PositionsOf(out, {5000, 1});
    // After the move up from the base line to the contour's start:
    auto q = std::find(positions.begin(), positions.end(), LayoutPoint{5000, 5000});
    ASSERT_NE(q, positions.end());
    for (; q != positions.end(); ++q) {
      EXPECT_TRUE(q->x >= 4990 && q->x <= 6010 && q->y >= 4990 && q->y <= 5040) << q->x << ',' << q->y;
    }
  }
}

// 65,533 long columns (with the contour's start and end, the most elements a record holds) would
// take millions of items: the glyph stops at its item budget with its contour ended.
TEST(TChangeFontSatin, ManyLongColumnsStopAtTheItemBudget) {
  std::vector<OutlineElement> elements;
  for (int i = 0; i < 65533; ++i) elements.push_back(Column({10, 10, 20, 10, 10, 110, 20, 110}));
  const OutlineGlyph glyph = SatinGlyph({10, 10}, std::move(elements));
  ASSERT_EQ(glyph.elements->size(), 65535u);
  const StitchList out = Convert(glyph, UnitParameter());
  EXPECT_TRUE(WellFormed(out));
  EXPECT_LE(out.Count(), TChangeFont::MaxRecordsPerGlyph + 16);
  EXPECT_GT(out.Count(), TChangeFont::MaxRecordsPerGlyph - 1000);
  ASSERT_FALSE(out.IsEmpty());
  EXPECT_TRUE(out.Last()->IsEnd());
}

}  // namespace
