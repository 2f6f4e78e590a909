// The hoop check's pattern view: its scale and centre, and the plain and adjusted drawings
// recorded as point lists. Expected values are worked out by hand from the drawing rules: 20
// units a pixel, view centre (3200, 3200), divisions truncated toward zero, the adjusted points
// rounded half away from zero before the start point is added and truncated after.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/formats/HoopGeometry.h"
#include "common/formats/SidecarHeader.h"

namespace {

using Points = std::vector<PixelPoint>;

HoopViewScale readView() {
  HoopViewScale view;
  view.PatternRead();
  return view;
}

// The first points of every line drawn (where each copy starts).
Points starts(const HoopPolylines& pen) {
  Points points;
  for (const auto& line : pen.Lines()) points.push_back(line.points.front());
  return points;
}

TEST(HoopViewScale, OneUnitAPixelUntilThePatternIsReadThenTwenty) {
  HoopViewScale view;
  EXPECT_EQ(view.viewScale, -1);
  EXPECT_EQ(view.centre, (UnitPoint{0, 0}));
  EXPECT_EQ(view.ToPixels(-39), -39);
  EXPECT_EQ(view.ToUnits(7), 7);

  view.PatternRead();
  EXPECT_EQ(view.viewScale, -20);
  EXPECT_EQ(view.centre, (UnitPoint{3200, 3200}));
  struct Case {
    std::int64_t units;
    std::int64_t pixels;
  };
  for (const Case c : {Case{39, 1}, Case{-39, -1}, Case{40, 2}, Case{-40, -2}, Case{19, 0}, Case{-19, 0}})
    EXPECT_EQ(view.ToPixels(c.units), c.pixels) << c.units;
  EXPECT_EQ(view.ToUnits(3), 60);
  EXPECT_EQ(view.ToUnits(-160), -3200);
}

TEST(HoopPatternParameters, PlainOnlyAtFullScaleNoTurnNoConversionAndOneCopy) {
  struct Case {
    const char* name;
    void (*change)(SidecarHeader&);
    bool plain;
  };
  const Case cases[] = {
      {"defaults", [](SidecarHeader&) {}, true},
      {"offset only", [](SidecarHeader& h) { h.SetOffsetX(500); }, true},
      {"scale x", [](SidecarHeader& h) { h.SetScaleX(101); }, false},
      {"scale y", [](SidecarHeader& h) { h.SetScaleY(99); }, false},
      {"angle", [](SidecarHeader& h) { h.SetAngle(1); }, false},
      {"conversion", [](SidecarHeader& h) { h.SetConversion(4); }, false},
      {"repeat mode", [](SidecarHeader& h) { h.SetPiecesTotal(2); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SidecarHeader header = SidecarHeader::Default("A.TAP");
    c.change(header);
    const auto parameters = HoopPatternParameters::FromHeader(header, false);
    EXPECT_EQ(parameters.IsPlain(), c.plain);
    HoopViewScale view = readView();
    HoopPolylines pen;
    const std::vector<StitchRecord> records{StitchRecord::Move(10, 0)};
    const HoopPatternDrawing drawing = DrawHoopPattern(records, view, parameters, pen);
    EXPECT_EQ(drawing.adjusted, !c.plain);
    EXPECT_EQ(drawing.marker, c.plain ? (PixelPoint{154, 145}) : (PixelPoint{134, 117}));
  }
}

TEST(HoopPatternParameters, TheCapFamilyOnAConvertingMachineTurnsThePatternHalfway) {
  SidecarHeader header = SidecarHeader::Default("A.TAP");
  header.SetConversion(5);
  EXPECT_EQ(HoopPatternParameters::FromHeader(header, false).conversion, 5);
  EXPECT_EQ(HoopPatternParameters::FromHeader(header, true).conversion, 2);

  // A plain header is drawn through the adjusted drawing: a stitch 100 units right goes left.
  const auto parameters = HoopPatternParameters::FromHeader(SidecarHeader::Default("A.TAP"), true);
  EXPECT_FALSE(parameters.IsPlain());
  HoopViewScale view = readView();
  HoopPolylines pen;
  const std::vector<StitchRecord> records{StitchRecord::Move(100, 0)};
  const HoopPatternDrawing drawing = DrawHoopPattern(records, view, parameters, pen);
  EXPECT_TRUE(drawing.adjusted);
  // (100.5, 0.5) turned: (-100.5, -0.5) + (3200, 3200) = (3099.5, 3199.5), truncated.
  ASSERT_EQ(pen.Lines().size(), 1u);
  EXPECT_EQ(pen.Lines()[0].points, (Points{{160, 160}, {154, 159}}));
  EXPECT_EQ(drawing.box, (PatternBox{3200, 3099, 3200, 3199}));
}

TEST(PlainHoopDrawing, FromTheCentrePlusTheOffsetToTheEndRecord) {
  SidecarHeader header = SidecarHeader::Default("A.TAP");
  header.SetOffsetX(100);
  header.SetOffsetY(40);
  const auto parameters = HoopPatternParameters::FromHeader(header, false);
  const HoopViewScale view = readView();
  HoopPolylines pen;
  const std::vector<StitchRecord> records{
      StitchRecord::ColourChange(3), StitchRecord::Move(10, 20), StitchRecord::JumpMarker(),
      StitchRecord::Move(-121, 0),   StitchRecord::End(),        StitchRecord::Move(121, 121)};
  const HoopPatternDrawing drawing = DrawPlainHoopPattern(records, view, parameters, pen);
  // Start (3300, 3160); then (3310, 3140); the jump is drawn as a line to (3189, 3140); the end
  // record stops the drawing.
  ASSERT_EQ(pen.Lines().size(), 1u);
  EXPECT_EQ(pen.Lines()[0].points, (Points{{165, 158}, {165, 157}, {159, 157}}));
  // The box starts at the view centre, not at the start point.
  EXPECT_EQ(drawing.box, (PatternBox{3310, 3189, 3200, 3140}));
  EXPECT_FALSE(drawing.adjusted);
}

TEST(PlainHoopDrawing, BeforeThePatternIsReadItIsDrawnAboutTheCornerOneUnitAPixel) {
  const HoopViewScale view;
  HoopPolylines pen;
  const std::vector<StitchRecord> records{StitchRecord::Move(10, 20)};
  DrawPlainHoopPattern(records, view, HoopPatternParameters{}, pen);
  ASSERT_EQ(pen.Lines().size(), 1u);
  EXPECT_EQ(pen.Lines()[0].points, (Points{{0, 0}, {10, -20}}));
}

TEST(AdjustedHoopDrawing, RepeatsTwoByThreeWithPitches500AndMinus300) {
  HoopPatternParameters parameters;
  parameters.repeatMode = 2;
  parameters.repeatX = 2;
  parameters.repeatY = 3;
  parameters.pitchX = 500;
  parameters.pitchY = -300;
  HoopViewScale view = readView();
  HoopPolylines pen;
  const std::vector<StitchRecord> records{StitchRecord::Move(10, 0)};
  const HoopPatternDrawing drawing = DrawHoopPattern(records, view, parameters, pen);
  // Copies at x 0 and 500 units from the first, and 0, 300 and 600 units below it.
  Points copies = starts(pen);
  std::sort(copies.begin(), copies.end(), [](PixelPoint a, PixelPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  EXPECT_EQ(copies, (Points{{160, 160}, {160, 175}, {160, 190}, {185, 160}, {185, 175}, {185, 190}}));
  for (const auto& line : pen.Lines()) {
    ASSERT_EQ(line.points.size(), 2u);
    // Each stitch ends 10 units right: (10.5, 0.5) added to the copy's start and truncated.
    EXPECT_EQ(line.points[1].y, line.points[0].y);
  }
  EXPECT_EQ(drawing.box, (PatternBox{3710, 3200, 3800, 3200}));
}

TEST(AdjustedHoopDrawing, ACountOfZeroDrawsNothing) {
  for (const auto& [across, down] : {std::pair{0, 3}, std::pair{2, 0}}) {
    HoopPatternParameters parameters;
    parameters.repeatMode = 2;
    parameters.repeatX = across;
    parameters.repeatY = down;
    HoopViewScale view = readView();
    HoopPolylines pen;
    const std::vector<StitchRecord> records{StitchRecord::Move(10, 0)};
    const HoopPatternDrawing drawing = DrawHoopPattern(records, view, parameters, pen);
    EXPECT_TRUE(pen.Lines().empty());
    EXPECT_EQ(drawing.box, PatternBox::At({3200, 3200}));
  }
}

TEST(AdjustedHoopDrawing, AngleNinetyTurnsAStitchToTheRightDownwards) {
  HoopPatternParameters parameters;
  parameters.angle = 90;
  HoopViewScale view = readView();
  HoopPolylines pen;
  const std::vector<StitchRecord> records{StitchRecord::Move(100, 0)};
  const HoopPatternDrawing drawing = DrawHoopPattern(records, view, parameters, pen);
  ASSERT_EQ(pen.Lines().size(), 1u);
  // The single-precision right angle is a little over 90 degrees: its cosine is slightly
  // negative, so the across part rounds to -0.5 and truncates to 3199 (159 px); down 3300.
  EXPECT_EQ(pen.Lines()[0].points, (Points{{160, 160}, {159, 165}}));
  EXPECT_EQ(drawing.box, (PatternBox{3200, 3199, 3300, 3200}));
}

TEST(AdjustedHoopDrawing, ScaleOffsetConversionsAndTheEndRecordPassedOver) {
  struct Case {
    int conversion;
    PixelPoint end;  // from (3250, 3180): stitch (30, -20) at 200 % x, 50 % y, i.e. (60, 10)
  };
  // (60.5, 10.5) by the conversion table, added to (3250, 3180), truncated, / 20.
  const Case cases[] = {{0, {165, 159}}, {1, {161, 162}}, {2, {159, 158}}, {3, {163, 155}},
                        {4, {159, 159}}, {5, {161, 155}}, {6, {165, 158}}, {7, {163, 162}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conversion);
    HoopPatternParameters parameters;
    parameters.scaleX = 200;
    parameters.scaleY = 50;
    parameters.conversion = c.conversion;
    parameters.offsetX = 50;
    parameters.offsetY = 20;
    HoopViewScale view = readView();
    HoopPolylines pen;
    const std::vector<StitchRecord> records{StitchRecord::End(), StitchRecord::Move(30, -20)};
    DrawHoopPattern(records, view, parameters, pen);
    ASSERT_EQ(pen.Lines().size(), 1u);
    EXPECT_EQ(pen.Lines()[0].points, (Points{{162, 159}, c.end}));
  }
}

TEST(AdjustedHoopDrawing, RecomputesTheCentreEvenBeforeThePatternIsRead) {
  HoopViewScale view;  // 1 unit a pixel, centre (0, 0)
  HoopPatternParameters parameters;
  parameters.scaleX = 50;
  HoopPolylines pen;
  DrawAdjustedHoopPattern({}, view, parameters, pen);
  EXPECT_EQ(view.centre, (UnitPoint{160, 160}));
}

TEST(HoopSurfacePen, BlackUntilTheFirstColourChangeThenPaletteColour134) {
  std::vector<std::uint32_t> pixels(20 * 20, 0xFFFFFFFFu);
  HoopSurfacePen pen(PixelSurface{pixels.data(), 20, 20, 20});
  pen.MoveTo({1, 1});
  pen.LineTo({5, 1});
  pen.PatternColour();
  pen.LineTo({5, 6});
  EXPECT_EQ(pixels[1 * 20 + 3], 0xFF000000u);
  const ColorRef colour = ThreadPalette[134];
  const std::uint32_t expected = 0xFF000000u | std::uint32_t{redOf(colour)} << 16 | std::uint32_t{greenOf(colour)} << 8 |
                                 blueOf(colour);
  EXPECT_EQ(pixels[4 * 20 + 5], expected);
  EXPECT_EQ(pixels[10 * 20 + 10], 0xFFFFFFFFu);
}

}  // namespace
