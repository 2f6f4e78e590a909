// Object lines. Sizes, extents and arcs are tested on objects of chosen sizes (LineTestSupport.h);
// adding, a failed add and re-encoding use real TAP designs written into a temporary folder and
// loaded through zvTap.so by the real binder. Every expected figure is worked out by hand from
// the line's rules: the line stands at (1000, 500) unless a case says otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "common/formats/StitchRecord.h"
#include "common/formats/ZorvoTap.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/RecordingLayoutCanvas.h"
#include "lan/lettering/model/TEmbLines.h"
#include "tests/lan/lettering/model/LayoutObjectTestSupport.h"
#include "tests/lan/lettering/model/LineTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr double Pi = std::numbers::pi;

std::unique_ptr<TEmbLines> newLine(int direction, std::int32_t pitch, int archStyle = 0) {
  return std::make_unique<TEmbLines>(PluginBinder(ZV_PLUGIN_DIR), direction, archStyle, 1000, 500, pitch,
                                     TDrawParameter{});
}

StubObject* addStub(TEmbLines& line, StubSizes sizes, std::string name = "stub.tap") {
  auto stub = makeStub(sizes, std::move(name));
  StubObject* raw = stub.get();
  line.InsertLoaded(std::move(stub));
  return raw;
}

// Three 100-wide objects (top 50, bottom -50) across with pitch 10: extent 320 from x = 840,
// anchors at x = 890, 1000 and 1110.
std::vector<StubObject*> addThree(TEmbLines& line, StubSizes sizes = {}) {
  return {addStub(line, sizes, "a.tap"), addStub(line, sizes, "b.tap"), addStub(line, sizes, "c.tap")};
}

std::vector<std::string> namesOf(const TEmbLines& line) {
  std::vector<std::string> names;
  for (const auto& object : line.Objects()) names.push_back(object->GetFileName());
  return names;
}

// An angle as a turn, in [-pi, pi].
double turn(double angle) { return std::remainder(angle, 2 * Pi); }

// A stand-in for an outline-font character: counts its loads, keeps attributes, and may be made
// to fail its loads or to advance less than its width.
class FontStub : public StubObject {
 public:
  FontStub(StubSizes sizes, std::string name, int loadResult = 0)
      : StubObject(withFontKindOnly(sizes), std::move(name)), loadResult_(loadResult) {}
  int Load(const PluginBinder&, int mode) override {
    loads.push_back(mode);
    return loadResult_;
  }
  bool SetDrawParameter(const TDrawParameter& parameter) override {
    parameter_ = parameter;
    return true;
  }
  TDrawParameter* GetDrawParameter() override { return &parameter_; }
  std::int32_t AdjustAdvance(std::int32_t advance) const override { return advance + advanceCorrection; }

  std::vector<int> loads;
  std::int32_t advanceCorrection = 0;

 private:
  static StubSizes withFontKindOnly(StubSizes sizes) {
    sizes.kind = FontCharacterKind;
    return sizes;
  }
  TDrawParameter parameter_;
  int loadResult_;
};

FontStub* addFont(TEmbLines& line, StubSizes sizes, std::string name = "font.mnf", int loadResult = 0) {
  auto font = std::make_unique<FontStub>(sizes, std::move(name), loadResult);
  FontStub* raw = font.get();
  line.InsertLoaded(std::move(font));
  return raw;
}

// ---- extent, box and the pen walk

TEST(EmbLines, ExtentBoxAndPlacesFollowTheObjectsByDirection) {
  StubSizes chainedA{.width = 50, .maxX = 40, .minX = -10, .maxY = 30, .minY = -20, .endX = 30, .endY = 5};
  StubSizes chainedB{.width = 20, .maxX = 20, .minX = 0, .maxY = 10, .minY = -40, .endX = 20, .endY = 0};
  struct Case {
    const char* name;
    int direction;
    std::vector<StubSizes> objects;
    LayoutPoint start, end;
    LayoutRect box;
    std::vector<LayoutPoint> positions;
    std::vector<LayoutRect> objectBoxes;
  };
  const Case cases[] = {
      // Total 100; the box reaches from the top (80) down to the axis (bottom 0).
      {"one design top 80 bottom 0", 0, {{.width = 100, .height = 80, .top = 80, .bottom = 0}},
       {950, 500}, {1050, 500}, {950, 420, 1050, 500}, {{1000, 500}}, {{950, 420, 1050, 500}}},
      // 3 x (100 + 10) - 10 = 320: start 1000 - 160.
      {"three across", 0, {{}, {}, {}}, {840, 500}, {1160, 500}, {840, 450, 1160, 550},
       {{890, 500}, {1000, 500}, {1110, 500}},
       {{840, 450, 940, 550}, {950, 450, 1050, 550}, {1060, 450, 1160, 550}}},
      // Top and bottom both start from 0: an object above the axis still leaves it in the box.
      {"floating above the axis", 0, {{.width = 40, .height = 20, .top = 30, .bottom = 10}},
       {980, 500}, {1020, 500}, {980, 470, 1020, 500}, {{1000, 500}}, {{980, 470, 1020, 490}}},
      // Largest top 70, smallest bottom -10; 50 + 10 + 60.
      {"mixed tops and bottoms", 0,
       {{.width = 50, .height = 40, .top = 30, .bottom = -10}, {.width = 60, .height = 50, .top = 70, .bottom = 20}},
       {940, 500}, {1060, 500}, {940, 430, 1060, 510}, {{965, 500}, {1030, 500}}, {}},
      // Widest 81: half width 40 on both sides; (100 + 10) + (50 + 10) - 10 = 160.
      {"down, widths 60 and 81", 1, {{.width = 60, .height = 100}, {.width = 81, .height = 50}},
       {1000, 420}, {1000, 580}, {960, 420, 1040, 580}, {{1000, 470}, {1000, 555}},
       {{970, 420, 1030, 520}, {960, 530, 1040, 580}}},
      // maxX 60 (20 + 30 + 10), minX -10, maxY 30, minY -35 (-40 + 5): total 70 from 965, then
      // the start moves right by 10 so the first design's leftmost point is at the box's left.
      {"chained end to start", 2, {chainedA, chainedB}, {975, 500}, {1035, 500}, {965, 470, 1035, 535},
       {{1000, 500}, {1045, 500}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = newLine(c.direction, 10);
    std::vector<StubObject*> stubs;
    for (const StubSizes& sizes : c.objects) stubs.push_back(addStub(*line, sizes));
    EXPECT_EQ(line->GetStart(), c.start);
    EXPECT_EQ(line->GetEnd(), c.end);
    EXPECT_EQ(line->GetBox(), c.box);
    EXPECT_EQ(line->GetCentre(), (LayoutPoint{1000, 500}));
    EXPECT_EQ(line->GetArc().radius, 0.0);
    ASSERT_EQ(stubs.size(), c.positions.size());
    for (std::size_t i = 0; i < stubs.size(); ++i) {
      EXPECT_EQ(stubs[i]->positions.back(), c.positions[i]) << i;
      EXPECT_EQ(stubs[i]->GetAngle(), 0.0) << i;
      if (!c.objectBoxes.empty()) {
        EXPECT_EQ(stubs[i]->GetBox(), c.objectBoxes[i]) << i;
      }
    }
  }
}

TEST(EmbLines, PitchAndTheCentreMoveTheWholeWalk) {
  auto line = newLine(0, 10);
  auto stubs = addThree(*line);
  line->SetPitch(30);  // 3 x 130 - 30 = 360
  EXPECT_EQ(line->GetStart(), (LayoutPoint{820, 500}));
  EXPECT_EQ(line->GetEnd(), (LayoutPoint{1180, 500}));
  EXPECT_EQ(stubs[0]->positions.back(), (LayoutPoint{870, 500}));
  EXPECT_EQ(stubs[2]->positions.back(), (LayoutPoint{1130, 500}));
  EXPECT_EQ(line->GetPitch(), 30);
}

// ---- arcs

TEST(EmbLines, AnArchPointOnTheAxisLeavesTheLineStraight) {
  const LayoutPoint archPoints[] = {{1000, 500}, {1200, 500}, {600, 500}, {840, 500}};
  for (const LayoutPoint arch : archPoints) {
    SCOPED_TRACE(testing::Message() << arch.x << "," << arch.y);
    auto line = newLine(0, 10);
    auto stubs = addThree(*line);
    // A quarter turn first: every object then stands at the line's angle.
    line->RotateByDrag({1000, 600}, {1100, 500});
    line->SetArchPoint(arch.x, arch.y, false);
    EXPECT_EQ(line->GetArchPoint(), arch);
    EXPECT_EQ(line->GetArc().radius, 0.0);
    // Turned by a quarter about the centre: (x, y) -> (1000 + (y - 500), 500 - (x - 1000)).
    EXPECT_EQ(stubs[0]->positions.back(), (LayoutPoint{1000, 610}));
    EXPECT_EQ(stubs[1]->positions.back(), (LayoutPoint{1000, 500}));
    EXPECT_EQ(stubs[2]->positions.back(), (LayoutPoint{1000, 390}));
    for (StubObject* stub : stubs) EXPECT_DOUBLE_EQ(stub->GetAngle(), Pi / 2);
  }
}

TEST(EmbLines, AnArchPointOffTheAxisBendsTheLineThroughStartMiddleAndEnd) {
  // Across: start (840, 500), end (1160, 500). With the middle point 80 off the axis the circle
  // through the three has radius 200 and its centre 200 beyond the middle point; an anchor 110
  // from the centre lies sqrt(200^2 - 110^2) = 167.03 from the circle's centre across the axis.
  // Down the same figures with the axes swapped.
  const double side = std::atan(110.0 / 167.0);
  const double sideUp = std::atan(110.0 / 168.0);
  struct Case {
    const char* name;
    int direction;
    int archStyle;
    LayoutPoint arch;
    LineArc arc;
    LayoutPoint positions[3];
    double angles[3];
  };
  const Case cases[] = {
      // Bulging upwards: the top object keeps the line's angle, the right one leans back (negative)
      // and the left one forward. y = trunc(620 - 167.03) = 452; tangent from (±110, 452 - 620),
      // less pi: the left one's atan2 is -pi + sideUp, so it comes out a whole turn below sideUp.
      {"up, turning", 0, 0, {1000, 420}, {1000, 620, 200, 1}, {{890, 452}, {1000, 420}, {1110, 452}},
       {sideUp - 2 * Pi, 0.0, -sideUp}},
      {"up, keeping the angle", 0, 1, {1000, 420}, {1000, 620, 200, 1}, {{890, 452}, {1000, 420}, {1110, 452}},
       {0.0, 0.0, 0.0}},
      // Sagging: y = trunc(380 + 167.03) = 547; tangent from (±110, 547 - 380).
      {"down, turning", 0, 0, {1000, 580}, {1000, 380, 200, 0}, {{890, 547}, {1000, 580}, {1110, 547}},
       {-side, 0.0, side}},
      // Down a line (widths 40, heights 100: anchors at y = 390, 500, 610), bulging to +x:
      // x = trunc(880 + 167.03) = 1047.
      {"down a line, bulging right", 1, 0, {1080, 500}, {880, 500, 200, 1}, {{1047, 390}, {1080, 500}, {1047, 610}},
       {side, 0.0, -side}},
      // x = trunc(1120 - 167.03) = 952: tangent from (-168, ±110).
      {"down a line, bulging left", 1, 0, {920, 500}, {1120, 500, 200, 0}, {{952, 390}, {920, 500}, {952, 610}},
       {-sideUp, 0.0, sideUp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = newLine(c.direction, 10, c.archStyle);
    auto stubs = addThree(*line, c.direction == 1 ? StubSizes{.width = 40, .height = 100} : StubSizes{});
    line->SetArchPoint(c.arch.x, c.arch.y, false);
    const LineArc& arc = line->GetArc();
    EXPECT_NEAR(arc.centreX, c.arc.centreX, 1e-9);
    EXPECT_NEAR(arc.centreY, c.arc.centreY, 1e-9);
    EXPECT_NEAR(arc.radius, c.arc.radius, 1e-9);
    EXPECT_EQ(arc.bulge, c.arc.bulge);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(stubs[i]->positions.back(), c.positions[i]) << i;
      EXPECT_NEAR(stubs[i]->GetAngle(), c.angles[i], 1e-9) << i;
    }
    // The box stays the straight line's box.
    EXPECT_EQ(line->GetStart(), (c.direction == 1 ? LayoutPoint{1000, 340} : LayoutPoint{840, 500}));
  }
}

TEST(EmbLines, APenBeyondTheArcsReachLandsOnTheArcsEnd) {
  // Straight from the formulas: the offset along the axis is held to the radius, so the leg
  // across is 0 and the point is where the arc meets its diameter.
  struct Case {
    const char* name;
    LineArc arc;
    int direction;
    LayoutPoint pen;
    LayoutPoint point;
    double angle;
  };
  const Case cases[] = {
      {"right of an upward arc", {1000, 620, 200, 1}, 0, {1300, 500}, {1200, 620}, -Pi / 2},
      {"left of an upward arc", {1000, 620, 200, 1}, 0, {700, 500}, {800, 620}, Pi / 2},
      {"right of a sagging arc", {1000, 380, 200, 0}, 0, {1250, 500}, {1200, 380}, Pi / 2},
      {"below a right bulge", {880, 500, 200, 1}, 1, {1000, 900}, {880, 700}, -Pi / 2},
      {"above a left bulge", {1120, 500, 200, 0}, 1, {1000, 100}, {1120, 300}, -Pi / 2},
      {"just on the end", {1000, 620, 200, 1}, 0, {1200, 500}, {1200, 620}, -Pi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArcPoint p = TEmbLines::PointOnArc(c.arc, {1000, 500}, c.direction, c.pen);
    EXPECT_EQ(p.point, c.point);
    ASSERT_TRUE(std::isfinite(p.angle));
    EXPECT_NEAR(turn(p.angle), c.angle, 1e-9);
  }

  // In a line: two 100-wide objects that advance by nothing (like letters that overlap), pitch
  // 0: total (100 - 100) x 2 + 100 = 100, start 950, end 1050; the pen walk adds the plain width,
  // so the second anchor is at 1100, beyond the end. A semicircle (arch point 50 above the
  // centre: radius 50 about the centre) takes it to the arc's end (1050, 500).
  auto line = newLine(0, 0);
  FontStub* first = addFont(*line, {});
  FontStub* second = addFont(*line, {});
  first->advanceCorrection = second->advanceCorrection = -100;
  line->SetArchPoint(1000, 450, false);
  EXPECT_EQ(line->GetStart(), (LayoutPoint{950, 500}));
  EXPECT_NEAR(line->GetArc().radius, 50.0, 1e-9);
  EXPECT_EQ(first->positions.back(), (LayoutPoint{1000, 450}));
  EXPECT_EQ(second->positions.back(), (LayoutPoint{1050, 500}));
  ASSERT_TRUE(std::isfinite(second->GetAngle()));
  EXPECT_NEAR(turn(second->GetAngle()), -Pi / 2, 1e-9);
}

TEST(EmbLines, EdgeSetFontKindsStandAgainstTheEdgesOfAVerticalLine) {
  // Widest 100: the box runs from x 950 to 1050; 40-wide characters of the right-edge kinds stand
  // at 1050 - 20, of the left-edge kinds at 950 + 20. Heights 100, pitch 0: anchors at y = 300,
  // 400, .., 700.
  auto line = newLine(1, 0);
  StubObject* design = addStub(*line, {.width = 100, .height = 100});
  const int kinds[] = {0xAA51, 0xAA53, 0xAA52, 0xAA54};
  std::vector<FontStub*> fonts;
  for (int kind : kinds) fonts.push_back(addFont(*line, {.width = 40, .height = 100, .fontKind = kind}));
  EXPECT_EQ(line->GetBox(), (LayoutRect{950, 250, 1050, 750}));
  EXPECT_EQ(design->positions.back(), (LayoutPoint{1000, 300}));
  EXPECT_EQ(fonts[0]->positions.back(), (LayoutPoint{1030, 400}));
  EXPECT_EQ(fonts[1]->positions.back(), (LayoutPoint{970, 500}));
  EXPECT_EQ(fonts[2]->positions.back(), (LayoutPoint{1030, 600}));
  EXPECT_EQ(fonts[3]->positions.back(), (LayoutPoint{970, 700}));

  // Across, the kinds mean nothing: anchors as placed.
  line->SetDirection(0);
  EXPECT_EQ(fonts[0]->positions.back().y, 500);
}

TEST(EmbLines, EdgeSetFontKindsOnAnArcKeepTheirEdgeAcrossTheTangent) {
  // One 100-wide design and one 40-wide edge-set character, heights 100, pitch 0, down a line:
  // box x 950..1050 (H = 50), y 400..600; the character's anchor at y 550. Arch point (1100, 500):
  // the circle through (1000, 400), (1100, 500), (1000, 600) has its centre at (1000, 500) and
  // radius 100. The character: y 550 -> x = trunc(1000 + sqrt(100^2 - 50^2)) = 1086, tangent
  // a = atan2(86, 50) - pi/2 (about -0.5265). Right-edge kinds: q = (trunc(1086 + 50 - 20), 550) =
  // (1116, 550); left-edge kinds: q = (trunc(1086 - 50 + 20), 550) = (1056, 550); each turned back
  // about (1086, 550) by a: (1086 +- 30 cos a, 550 -+ 30 sin a) = (1086 +- 25.94, 550 -+ -15.07),
  // truncated.
  const double a = std::atan2(86.0, 50.0) - Pi / 2;
  struct Case {
    int fontKind;
    LayoutPoint position;
  };
  const Case cases[] = {
      {0xAA51, {1111, 565}}, {0xAA52, {1111, 565}}, {0xAA53, {1060, 534}}, {0xAA54, {1060, 534}},
      // Any other kind stays where the arc puts it.
      {0xAA50, {1086, 550}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.fontKind);
    auto line = newLine(1, 0);
    addStub(*line, {.width = 100, .height = 100});
    FontStub* font = addFont(*line, {.width = 40, .height = 100, .fontKind = c.fontKind});
    line->SetArchPoint(1100, 500, false);
    EXPECT_EQ(font->positions.back(), c.position);
    EXPECT_NEAR(font->GetAngle(), a, 1e-9);
  }
}

TEST(EmbLines, AChainedLineOnAnArcCentresEachDesignsHeightOnIt) {
  // Two 100-wide designs chained with pitch 0: the first spans y -10..30 above its first stitch
  // and ends 100 to the right; the second spans 20..60. Extents maxX 200, minX 0, maxY 60,
  // minY -10: total 200 from 900, box (900, 440, 1100, 510); anchors at 950 and 1050. Arch point
  // (1000, 400): the circle through (900, 500), (1000, 400), (1100, 500) has centre (1000, 500),
  // radius 100, bulging up. x 950 -> y = trunc(500 - sqrt(100^2 - 50^2)) = 413, and the same at
  // 1050; then each design moves up by half its height span's middle: (30 - 10)/2 = 10 and
  // (60 + 20)/2 = 40. Tangents from (-+50, 413 - 500), less pi: +-atan(50/87) as turns.
  auto line = newLine(2, 0);
  StubObject* first = addStub(
      *line, {.width = 100, .maxX = 100, .minX = 0, .maxY = 30, .minY = -10, .endX = 100, .endY = 0});
  StubObject* second = addStub(
      *line, {.width = 100, .maxX = 100, .minX = 0, .maxY = 60, .minY = 20, .endX = 100, .endY = 0});
  EXPECT_EQ(line->GetStart(), (LayoutPoint{900, 500}));
  EXPECT_EQ(line->GetBox(), (LayoutRect{900, 440, 1100, 510}));
  // Straight, the designs stand on the axis as placed.
  EXPECT_EQ(first->positions.back(), (LayoutPoint{950, 500}));
  EXPECT_EQ(second->positions.back(), (LayoutPoint{1050, 500}));

  line->SetArchPoint(1000, 400, false);
  EXPECT_NEAR(line->GetArc().centreX, 1000.0, 1e-9);
  EXPECT_NEAR(line->GetArc().centreY, 500.0, 1e-9);
  EXPECT_NEAR(line->GetArc().radius, 100.0, 1e-9);
  EXPECT_EQ(first->positions.back(), (LayoutPoint{950, 403}));
  EXPECT_EQ(second->positions.back(), (LayoutPoint{1050, 373}));
  EXPECT_NEAR(turn(first->GetAngle()), std::atan(50.0 / 87.0), 1e-9);
  EXPECT_NEAR(turn(second->GetAngle()), -std::atan(50.0 / 87.0), 1e-9);
}

// ---- editing

TEST(EmbLines, AngleBetweenTakesTheXDifferenceFirstAndIsNotWrapped) {
  auto line = newLine(0, 10);
  struct Case {
    LayoutPoint from, to;
    double angle;
  };
  const Case cases[] = {
      {{1000, 600}, {1100, 500}, Pi / 2},       // theta 0 -> pi/2
      {{1100, 500}, {1000, 600}, -Pi / 2},
      {{1000, 400}, {900, 500}, -3 * Pi / 2},  // theta pi -> -pi/2, not wrapped to pi/2
      {{1100, 600}, {1100, 600}, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(line->AngleBetween(c.from, c.to), c.angle, 1e-12);
  addThree(*line);
  line->RotateByDrag({1000, 400}, {900, 500});
  line->RotateByDrag({1100, 500}, {1000, 600});
  EXPECT_NEAR(line->RotationAngle(), -2 * Pi, 1e-12);
}

TEST(EmbLines, SetArchPointOnTheAxisTurnsThePointBackFirst) {
  struct Case {
    const char* name;
    int direction;
    bool quarterTurn;
    LayoutPoint given;
    LayoutPoint arch;
  };
  const Case cases[] = {
      // RotatePoint by pi/2 about (1000, 500): (1060, 520) -> (1000 - 20, 500 + 60) = (980, 560);
      // across keeps y.
      {"across, turned", 0, true, {1060, 520}, {1000, 560}},
      {"across", 0, false, {1060, 520}, {1000, 520}},
      // Down keeps x.
      {"down, turned", 1, true, {1060, 520}, {980, 500}},
      {"down", 1, false, {1060, 520}, {1060, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = newLine(c.direction, 10);
    addStub(*line, {});
    if (c.quarterTurn) line->RotateByDrag({1000, 600}, {1100, 500});
    line->SetArchPoint(c.given.x, c.given.y, true);
    EXPECT_EQ(line->GetArchPoint(), c.arch);
  }
}

TEST(EmbLines, SetDirectionMovesTheArchOffsetToTheOtherAxis) {
  // Laid out again in the new direction: 3 x 110 - 10 = 320 across or down; chained, the
  // extents of 100-wide designs (maxX 50, minX -50) 10 apart give 120 from 940, then the start
  // moves right by 50.
  struct Case {
    int from, to;
    LayoutPoint archBefore, archAfter;
    LayoutPoint start;
  };
  const Case cases[] = {
      {1, 0, {1040, 500}, {1000, 540}, {840, 500}},
      {1, 2, {960, 500}, {1000, 460}, {990, 500}},
      {0, 1, {1000, 540}, {1040, 500}, {1000, 340}},
      {2, 1, {1000, 460}, {960, 500}, {1000, 340}},
      {0, 2, {1000, 460}, {1000, 460}, {990, 500}},
      {2, 0, {1000, 540}, {1000, 540}, {840, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    auto line = newLine(c.from, 10);
    addThree(*line);
    line->SetArchPoint(c.archBefore.x, c.archBefore.y, false);
    line->SetDirection(c.to);
    EXPECT_EQ(line->GetDirection(), c.to);
    EXPECT_EQ(line->GetArchPoint(), c.archAfter);
    EXPECT_EQ(line->GetCentre(), (LayoutPoint{1000, 500}));
    EXPECT_EQ(line->GetStart(), c.start);
  }
}

TEST(EmbLines, SetDirectionReloadsFontCharactersOfTheOtherKind) {
  struct Case {
    int from, to;
    int fontKind;
    std::vector<int> loads;  // the modes of the loads it triggers
  };
  const Case cases[] = {
      {1, 0, 0xAA56, {0}}, {1, 0, 0xAA51, {0}}, {1, 0, 0xAA53, {0}}, {1, 2, 0xAA56, {2}},
      {1, 0, 0xAA52, {}},  {1, 0, 0xAA54, {}},  {1, 0, 0xAA50, {}},  {0, 1, 0xAA50, {1}},
      {2, 1, 0xAA50, {1}}, {0, 1, 0xAA56, {}},  {0, 2, 0xAA50, {}},  {1, 1, 0xAA56, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " kind " << std::hex << c.fontKind);
    auto line = newLine(c.from, 10);
    FontStub* font = addFont(*line, {.fontKind = c.fontKind});
    line->SetDirection(c.to);
    EXPECT_EQ(font->loads, c.loads);
  }
}

TEST(EmbLines, MoveShiftsEverythingWithoutANewLayout) {
  auto line = newLine(0, 10);
  auto stubs = addThree(*line);
  line->SetArchPoint(1000, 420, false);
  const std::size_t layouts = stubs[0]->positions.size();
  const LayoutRect objectBox = stubs[2]->GetBox();
  line->Move(10, -5);
  EXPECT_EQ(stubs[0]->positions.size(), layouts);
  EXPECT_EQ(line->GetCentre(), (LayoutPoint{1010, 495}));
  EXPECT_EQ(line->GetStart(), (LayoutPoint{850, 495}));
  EXPECT_EQ(line->GetEnd(), (LayoutPoint{1170, 495}));
  EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1010, 415}));
  EXPECT_EQ(line->GetBox(), (LayoutRect{850, 445, 1170, 545}));
  EXPECT_EQ(stubs[2]->GetBox(),
            (LayoutRect{objectBox.left + 10, objectBox.top - 5, objectBox.right + 10, objectBox.bottom - 5}));
  // The arc moves with the line: a layout now gives the same figures.
  EXPECT_NEAR(line->GetArc().centreX, 1010.0, 1e-9);
  EXPECT_NEAR(line->GetArc().centreY, 615.0, 1e-9);
  line->Relayout();
  EXPECT_EQ(stubs[2]->positions.back(), (LayoutPoint{1120, 447}));
}

TEST(EmbLines, ScaleArchOffsetScalesOnlyTheOffsetAcrossTheAxis) {
  struct Case {
    int direction;
    LayoutPoint p;
    double rx, ry;
    LayoutPoint scaled;
  };
  const Case cases[] = {
      {0, {1000, 420}, 2.0, 1.5, {1000, 380}},  // 500 + 1.5 x (-80)
      {0, {1000, 433}, 1.0, 0.5, {1000, 466}},  // 500 - 33.5, truncated
      {0, {1000, 420}, 2.0, 1.0, {1000, 420}},
      {0, {1000, 500}, 2.0, 2.0, {1000, 500}},
      {2, {1000, 540}, 1.0, 2.0, {1000, 580}},
      {1, {1080, 500}, 1.5, 2.0, {1120, 500}},  // 1000 + 1.5 x 80
      {1, {1080, 500}, 1.0, 2.0, {1080, 500}},
      {1, {1000, 500}, 2.0, 2.0, {1000, 500}},
  };
  for (const Case& c : cases) {
    auto line = newLine(c.direction, 10);
    EXPECT_EQ(line->ScaleArchOffset(c.p, c.rx, c.ry), c.scaled) << c.direction << " " << c.p.x << "," << c.p.y;
  }
}

// ---- hit tests and corners

TEST(EmbLines, HitTestTriesTheCornersThenTheArchPointThenTheObjects) {
  // One object 200 x 200 (top 100, bottom -100): box (900, 400, 1100, 600), arch point at the
  // centre. A corner within 30 in both axes wins even over the object under it.
  struct Case {
    LayoutPoint at;
    int answer;
  };
  const Case cases[] = {
      {{930, 430}, 2},  {{931, 430}, 1},  {{930, 431}, 1},  {{870, 370}, 2},  {{869, 400}, 0},
      {{1070, 430}, 3}, {{930, 570}, 4},  {{1070, 570}, 5}, {{1030, 470}, 6}, {{970, 530}, 6},
      {{1031, 500}, 1}, {{1200, 500}, 0},
  };
  auto line = newLine(0, 10);
  StubObject* object = addStub(*line, {.width = 200, .height = 200, .top = 100, .bottom = -100});
  ASSERT_EQ(line->GetBox(), (LayoutRect{900, 400, 1100, 600}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    line->SetSelected(object);
    EXPECT_EQ(line->HitTest(c.at.x, c.at.y), c.answer);
    EXPECT_EQ(line->GetSelected(), c.answer == 1 ? object : nullptr);
  }
}

TEST(EmbLines, HitTestOnATurnedLineTurnsThePointBack) {
  // Turned by a quarter: the box's Left-Top corner (900, 400) shows at (900, 600).
  auto line = newLine(0, 10);
  addStub(*line, {.width = 200, .height = 200, .top = 100, .bottom = -100});
  line->RotateByDrag({1000, 600}, {1100, 500});
  EXPECT_EQ(line->HitTest(905, 595), 2);
  EXPECT_EQ(line->HitTest(1095, 405), 5);
  EXPECT_EQ(line->HitTest(905, 405), 3);
}

TEST(EmbLines, CornersAreTheBoxAndArchPointTurnedWithTheLine) {
  auto line = newLine(0, 10);
  addStub(*line, {});
  line->SetArchPoint(1000, 420, false);
  line->RotateByDrag({1000, 600}, {1100, 500});
  // Box (950, 450, 1050, 550); turned back by a quarter: (x, y) -> (1000 + (y - 500), 500 - (x - 1000)).
  const TCornertPoints corners = line->GetCorners();
  EXPECT_EQ(corners.points[0], (LayoutPoint{950, 550}));   // Left-Top
  EXPECT_EQ(corners.points[1], (LayoutPoint{1050, 550}));  // Left-Bottom
  EXPECT_EQ(corners.points[2], (LayoutPoint{950, 450}));   // Right-Top
  EXPECT_EQ(corners.points[3], (LayoutPoint{1050, 450}));  // Right-Bottom
  EXPECT_EQ(corners.points[4], (LayoutPoint{920, 500}));   // arch point
}

TEST(EmbLines, BoundsAndTheCornerListCoverEveryObject) {
  auto line = newLine(0, 10);
  addThree(*line);
  EXPECT_EQ(line->GetBounds(), (LayoutRect{840, 450, 1160, 550}));
  EXPECT_EQ(line->BuildCornerList().Count(), 3u);
  const TSglList<TCornertPoints>& corners = line->BuildCornerList();  // built afresh, not added to
  ASSERT_EQ(corners.Count(), 3u);
  std::vector<LayoutPoint> leftTops;
  corners.ForEach([&](const TCornertPoints& c) { leftTops.push_back(c.points[0]); });
  EXPECT_EQ(leftTops, (std::vector<LayoutPoint>{{840, 450}, {950, 450}, {1060, 450}}));
}

// ---- objects: adding, failing, removing, selecting

// A TAP design written through the tape plug-in's own format: the stitches (20, 10) and (20, -10)
// from its first point (y upwards): 40 wide, 10 high.
std::filesystem::path writeDesign(const TempFolder& folder, const std::string& name) {
  const std::vector<StitchRecord> items{{0x81, 0x00}, {0x00, 0xFF}, StitchRecord::Move(20, 10),
                                        StitchRecord::Move(20, -10), StitchRecord::End()};
  const std::filesystem::path path = folder / name;
  EXPECT_TRUE(writeZorvoTapFile(items, path));
  return path;
}

TEST(EmbLines, AnObjectIsInsertedBeforeTheSelectionWhichIsCleared) {
  TempFolder folder;
  const std::string design = writeDesign(folder, "design.tap").string();
  auto line = newLine(0, 10);
  auto stubs = addThree(*line);
  line->SelectByIndex(2);
  ASSERT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  EXPECT_EQ(namesOf(*line), (std::vector<std::string>{"a.tap", design, "b.tap", "c.tap"}));
  EXPECT_EQ(line->GetSelected(), nullptr);
  EXPECT_EQ(line->SelectedIndex(), 0);
  // 100 + 10 + 40 + 10 + 100 + 10 + 100 = 370: from 815; the design from 925 (anchor 945).
  EXPECT_EQ(line->GetStart(), (LayoutPoint{815, 500}));
  EXPECT_EQ(line->Objects()[1]->GetBox(), (LayoutRect{925, 495, 965, 505}));
  EXPECT_EQ(stubs[1]->positions.back(), (LayoutPoint{1025, 500}));

  // Without a selection the next one goes last.
  ASSERT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  EXPECT_EQ(line->GetObjectCount(), 5);
  EXPECT_EQ(line->Objects().back()->GetKind(), DesignKind);
  EXPECT_EQ(line->GetObjectFileName(), design);
}

TEST(EmbLines, AFailedLoadLeavesTheLineAsItWas) {
  TempFolder folder;
  const std::string design = writeDesign(folder, "design.tap").string();
  struct Case {
    const char* name;
    std::function<int(TEmbLines&)> add;
    int result;  // -1: any failure
  };
  const Case cases[] = {
      {"missing design", [&](TEmbLines& l) { return l.AddObject((folder / "missing.tap").string(), 0, 0, 2, 0, 2, 0); },
       1},
      {"no reader for the name", [&](TEmbLines& l) { return l.AddObject((folder / "x.pes").string(), 0, 0, 2, 0, 2, 0); },
       1},
      {"unknown type", [&](TEmbLines& l) { return l.AddObject(design, 0, 0, 2, 0, 7, 0); }, 1},
      {"missing bank", [&](TEmbLines& l) { return l.AddObject((folder / "letters.bin").string(), 0, 0, 0, 3, 1, 0); },
       -1},
      {"missing font",
       [&](TEmbLines& l) { return l.AddFontCharacter((folder / "font.mnf").string(), 0, 0, 2, FontCharacterSpec{}); },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = newLine(0, 10);
    auto stubs = addThree(*line);
    line->SetArchPoint(1000, 420, false);
    line->SelectByIndex(2);
    const LayoutRect box = line->GetBox();
    const std::size_t layouts = stubs[0]->positions.size();
    const int result = c.add(*line);
    if (c.result < 0) {
      EXPECT_NE(result, 0);
    } else {
      EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(line->GetObjectCount(), 3);
    EXPECT_EQ(line->GetSelected(), stubs[1]);
    EXPECT_EQ(line->GetBox(), box);
    EXPECT_EQ(stubs[0]->positions.size(), layouts);  // not laid out again
    EXPECT_EQ(namesOf(*line), (std::vector<std::string>{"a.tap", "b.tap", "c.tap"}));
  }
}

TEST(EmbLines, RemovalsTakeTheSelectedObjectOrTheLast) {
  struct Case {
    const char* name;
    int select;
    bool before;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"selected", 2, false, {"a.tap", "c.tap"}},
      {"first selected", 1, false, {"b.tap", "c.tap"}},
      {"nothing selected: the last", 0, false, {"a.tap", "b.tap"}},
      {"last selected", 3, false, {"a.tap", "b.tap"}},
      {"before the selected", 3, true, {"a.tap", "c.tap"}},
      {"before the last", 0, true, {"a.tap", "c.tap"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.before ? " (before)" : ""));
    auto line = newLine(0, 10);
    addThree(*line);
    line->SelectByIndex(c.select);
    TEmbroidery* remaining = c.before ? line->RemoveBeforeSelected() : line->RemoveSelected();
    EXPECT_NE(remaining, nullptr);
    EXPECT_EQ(namesOf(*line), c.left);
    EXPECT_EQ(line->GetSelected(), nullptr);
    EXPECT_EQ(line->SelectedIndex(), 0);
    // Laid out again: 2 x 110 - 10 = 210.
    EXPECT_EQ(line->GetStart(), (LayoutPoint{895, 500}));
    bool isOneOfThem = false;
    for (const auto& object : line->Objects()) isOneOfThem = isOneOfThem || object.get() == remaining;
    EXPECT_TRUE(isOneOfThem);
  }

  // Nothing before the first: nothing happens.
  auto line = newLine(0, 10);
  auto stubs = addThree(*line);
  line->SelectByIndex(1);
  EXPECT_NE(line->RemoveBeforeSelected(), nullptr);
  EXPECT_EQ(line->GetObjectCount(), 3);
  EXPECT_EQ(line->GetSelected(), stubs[0]);

  // The only object: null, and the line is empty.
  auto single = newLine(0, 10);
  addStub(*single, {});
  EXPECT_EQ(single->RemoveSelected(), nullptr);
  EXPECT_EQ(single->GetObjectCount(), 0);
  EXPECT_EQ(single->RemoveSelected(), nullptr);
  EXPECT_EQ(single->RemoveBeforeSelected(), nullptr);
}

TEST(EmbLines, SelectionByPositionAndByObject) {
  auto line = newLine(0, 10);
  auto stubs = addThree(*line);
  struct Case {
    int n;
    StubObject* selected;
    int index;
  };
  const Case cases[] = {{1, stubs[0], 1}, {3, stubs[2], 3}, {0, nullptr, 0}, {4, nullptr, 0}, {-1, nullptr, 0}};
  for (const Case& c : cases) {
    line->SelectByIndex(c.n);
    EXPECT_EQ(line->GetSelected(), c.selected) << c.n;
    EXPECT_EQ(line->SelectedIndex(), c.index) << c.n;
  }
  // An object of another line is never taken as the selection.
  auto other = newLine(0, 10);
  StubObject* foreign = addStub(*other, {});
  line->SetSelected(foreign);
  EXPECT_EQ(line->GetSelected(), nullptr);
  line->SetSelected(stubs[1]);
  EXPECT_EQ(line->SelectedIndex(), 2);
  EXPECT_EQ(line->GetSelectedCorners(), stubs[1]->GetCorners());
}

TEST(EmbLines, TheCurrentObjectIsTheSelectedOneElseTheLast) {
  auto line = newLine(0, 10);
  addStub(*line, {.kind = DesignKind}, "first.tap");
  addStub(*line, {.kind = BankCharacterKind}, "last.bin");
  EXPECT_EQ(line->GetObjectKind(), BankCharacterKind);
  EXPECT_EQ(line->GetObjectFileName(), "last.bin");
  line->SelectByIndex(1);
  EXPECT_EQ(line->GetObjectKind(), DesignKind);
  EXPECT_EQ(line->GetObjectFileName(), "first.tap");
  EXPECT_EQ(line->GetFontCharacterSpec(), nullptr);
}

TEST(EmbLines, ALineWithoutObjectsAnswersDefaults) {
  auto line = newLine(0, 10);
  EXPECT_EQ(line->GetBounds(), (LayoutRect{65535, 65535, -65535, -65535}));
  EXPECT_EQ(line->GetObjectKind(), 0);
  EXPECT_EQ(line->GetObjectFileName(), "");
  EXPECT_EQ(line->GetObjectBankIndex(), 0);
  EXPECT_EQ(line->GetObjectSourceKind(), 0u);
  EXPECT_EQ(line->GetObjectVariant(), 0);
  EXPECT_EQ(line->GetObjectFontIndex(), 0);
  EXPECT_EQ(line->GetFontCharacterSpec(), nullptr);
  EXPECT_EQ(line->GetSelectedCorners(), TCornertPoints{});
  EXPECT_EQ(line->GetFirstStart(), LayoutPoint{});
  EXPECT_EQ(line->GetColor(), 0xFF000000u);
  EXPECT_EQ(line->GetFirstColor(), 0xFF000000u);
  EXPECT_EQ(line->BuildCornerList().Count(), 0u);
  EXPECT_EQ(line->SelectedIndex(), 0);
  // A layout of nothing: the extent is empty, the box a point at the centre.
  line->Relayout();
  EXPECT_EQ(line->GetStart(), (LayoutPoint{1000, 500}));
  EXPECT_EQ(line->GetEnd(), (LayoutPoint{1000, 500}));
  EXPECT_EQ(line->GetBox(), (LayoutRect{1000, 500, 1000, 500}));
  StitchList output;
  PenState pen;
  line->AppendStitches(output, pen, false);
  EXPECT_TRUE(output.IsEmpty());
}

// ---- colours, attributes and font files

TEST(EmbLines, ColoursLeaveDesignsAlone) {
  auto line = newLine(0, 10);
  StubObject* c1 = addStub(*line, {.kind = BankCharacterKind, .colour = 0x11});
  StubObject* design = addStub(*line, {.kind = DesignKind, .colour = 0xAA});
  StubObject* c2 = addStub(*line, {.kind = BankCharacterKind, .colour = 0x22});
  StubObject* c3 = addStub(*line, {.kind = BankCharacterKind, .colour = 0x33});
  EXPECT_EQ(line->GetColor(), 0x33u);
  EXPECT_EQ(line->GetFirstColor(), 0x11u);
  line->SelectByIndex(2);
  EXPECT_EQ(line->GetColor(), 0x80000000u);
  line->SetColor(0x99);
  EXPECT_EQ(design->GetColor(), 0xAAu);
  line->SelectByIndex(3);
  EXPECT_EQ(line->GetColor(), 0x22u);

  TSglList<ColorRef> saved;
  line->SaveColors(saved);
  std::vector<ColorRef> savedColours;
  saved.ForEach([&](ColorRef c) { savedColours.push_back(c); });
  EXPECT_EQ(savedColours, (std::vector<ColorRef>{0x11, 0x22, 0x33}));

  line->SetSelected(nullptr);
  line->SetColor(0x55);
  EXPECT_EQ(c1->GetColor(), 0x55u);
  EXPECT_EQ(c2->GetColor(), 0x55u);
  EXPECT_EQ(c3->GetColor(), 0x55u);
  EXPECT_EQ(design->GetColor(), 0xAAu);

  // A short list: the last character keeps its colour.
  TSglList<ColorRef> shortList;
  shortList.Append(std::make_unique<ColorRef>(0x111));
  shortList.Append(std::make_unique<ColorRef>(0x222));
  line->RestoreColors(shortList);
  EXPECT_EQ(c1->GetColor(), 0x111u);
  EXPECT_EQ(design->GetColor(), 0xAAu);
  EXPECT_EQ(c2->GetColor(), 0x222u);
  EXPECT_EQ(c3->GetColor(), 0x55u);

  // Only designs: no colour.
  auto designs = newLine(0, 10);
  addStub(*designs, {.kind = DesignKind, .colour = 0xAA});
  EXPECT_EQ(designs->GetColor(), 0xFF000000u);
  EXPECT_EQ(designs->GetFirstColor(), 0xAAu);
}

TEST(EmbLines, AttributesGoToFontCharactersAndTheLine) {
  auto line = newLine(0, 10);
  FontStub* f1 = addFont(*line, {});
  StubObject* design = addStub(*line, {});
  FontStub* f2 = addFont(*line, {});
  line->SetArchPoint(1000, 420, false);
  FontCharacterSpec characterSpec;
  characterSpec.parameter.scale = 0.2;

  // The selected font character only.
  line->SelectByIndex(1);
  line->SetDrawParameter(characterSpec, 1.0, 1.0);
  EXPECT_EQ(f1->GetDrawParameter()->scale, 0.2);
  EXPECT_NE(f2->GetDrawParameter()->scale, 0.2);
  EXPECT_NE(line->LineAttributes().scale, 0.2);
  EXPECT_EQ(line->GetDrawParameter(), f1->GetDrawParameter());
  EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 420}));

  // A selected design takes nothing and has none.
  line->SetSelected(design);
  characterSpec.parameter.scale = 0.3;
  line->SetDrawParameter(characterSpec, 1.0, 2.0);
  EXPECT_EQ(line->GetDrawParameter(), nullptr);
  EXPECT_EQ(f1->GetDrawParameter()->scale, 0.2);
  EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 420}));

  // Nothing selected: the line and every font character; the arch offset scales.
  line->SetSelected(nullptr);
  line->SetDrawParameter(characterSpec, 1.0, 1.5);
  EXPECT_EQ(line->LineAttributes().scale, 0.3);
  EXPECT_EQ(line->GetDrawParameter(), &line->LineAttributes());
  EXPECT_EQ(f1->GetDrawParameter()->scale, 0.3);
  EXPECT_EQ(f2->GetDrawParameter()->scale, 0.3);
  EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 380}));

  // Saved and given back; a short list leaves the rest alone.
  TSglList<TDrawParameter> saved;
  EXPECT_EQ(line->SaveDrawParameters(saved).scale, 0.3);
  EXPECT_EQ(saved.Count(), 2u);
  TSglList<TDrawParameter> shortList;
  TDrawParameter one;
  one.scale = 0.5;
  shortList.Append(std::make_unique<TDrawParameter>(one));
  TDrawParameter lineOwn;
  lineOwn.scale = 0.7;
  line->RestoreDrawParameters(shortList, lineOwn);
  EXPECT_EQ(f1->GetDrawParameter()->scale, 0.5);
  EXPECT_EQ(f2->GetDrawParameter()->scale, 0.3);
  EXPECT_EQ(line->LineAttributes().scale, 0.7);
}

TEST(EmbLines, FontFilesChangeOnFontCharactersOnly) {
  struct Case {
    const char* name;
    int select;
    std::vector<int> loadResults;  // of the two font characters
    int result;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"all, one loads", 0, {1, 0}, 0, {"new.mnf", "d.tap", "new.mnf"}},
      {"all, none loads", 0, {1, 2}, 1, {"new.mnf", "d.tap", "new.mnf"}},
      {"the selected character", 3, {0, 3}, 3, {"f1.mnf", "d.tap", "new.mnf"}},
      {"a selected design", 2, {0, 0}, 1, {"f1.mnf", "d.tap", "f2.mnf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = newLine(0, 10);
    FontStub* f1 = addFont(*line, {}, "f1.mnf", c.loadResults[0]);
    StubObject* design = addStub(*line, {}, "d.tap");
    addFont(*line, {}, "f2.mnf", c.loadResults[1]);
    line->SelectByIndex(c.select);
    const std::size_t layouts = design->positions.size();
    EXPECT_EQ(line->ChangeFontFile("new.mnf"), c.result);
    EXPECT_EQ(namesOf(*line), c.names);
    EXPECT_EQ(design->positions.size(), layouts + (c.result == 0 ? 1 : 0));
    (void)f1;
  }

  // File names saved and given back: font characters take theirs and load again.
  auto line = newLine(0, 10);
  FontStub* f1 = addFont(*line, {}, "f1.mnf");
  addStub(*line, {}, "d.tap");
  FontStub* f2 = addFont(*line, {}, "f2.mnf");
  TSglList<std::string> saved;
  line->SaveFileNames(saved);
  EXPECT_EQ(saved.Count(), 3u);
  ASSERT_EQ(line->ChangeFontFile("new.mnf"), 0);
  f1->loads.clear();
  f2->loads.clear();
  line->RestoreFileNames(saved);
  EXPECT_EQ(namesOf(*line), (std::vector<std::string>{"f1.mnf", "d.tap", "f2.mnf"}));
  EXPECT_EQ(f1->loads.size(), 1u);
  EXPECT_EQ(f2->loads.size(), 1u);
}

// ---- stitches

TEST(EmbLines, AppendStitchesContinuesFromObjectToObject) {
  // Two 40 x 10 designs across with pitch 10: extent 90 from 955. Each design's first stitch
  // is at its box's left and bottom (minX 0, maxY 10 above the first point): (955, 505) and
  // (1005, 505); the last one ends 40 to the right of its first, at (1045, 505).
  TempFolder folder;
  const std::string design = writeDesign(folder, "design.tap").string();
  auto line = newLine(0, 10);
  ASSERT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  ASSERT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  ASSERT_EQ(line->Objects()[0]->GetWidth(), 40);
  ASSERT_EQ(line->Objects()[0]->GetHeight(), 10);
  EXPECT_EQ(line->GetFirstStart(), (LayoutPoint{955, 505}));
  EXPECT_EQ(line->Objects()[1]->GetRotatedStart(), (LayoutPoint{1005, 505}));

  struct Case {
    bool continuing;
    PenState pen;
    MoveSum sum;  // of every move written
  };
  const Case cases[] = {
      {false, {0, 0, 0}, {90, 0}},         // from the first design's own start
      {true, {0, 0, 0}, {1045, 505}},      // from where the pen stood
      {true, {1045, 505, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.continuing);
    StitchList output;
    PenState pen = c.pen;
    line->AppendStitches(output, pen, c.continuing);
    const MoveSum sum = sumMoves(output);
    EXPECT_EQ(sum.x, c.sum.x);
    EXPECT_EQ(sum.y, c.sum.y);
    EXPECT_EQ(pen.x, 1045);
    EXPECT_EQ(pen.y, 505);
  }
}

TEST(EmbLines, DrawDrawsEveryObjectInOrderFromTheViewOrigin) {
  // The two designs of the test above, stitched (955, 505) -> (975, 495) -> (995, 505) and
  // (1005, 505) -> (1025, 495) -> (1045, 505); pixel = (layout - view origin (900, 400)) / zoom,
  // truncated. Moves to where the pen already stands (the design's zero jump) are left out.
  TempFolder folder;
  const std::string design = writeDesign(folder, "design.tap").string();
  auto line = newLine(0, 10);
  ASSERT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  ASSERT_EQ(line->AddObject(design, 0, 0, 2, 0, DesignObject, 0), 0);
  struct Case {
    double zoom;
    std::vector<RecordedCanvasCall> calls;
  };
  const Case cases[] = {
      {1.0,
       {MoveToCall(55, 105), LineToCall(75, 95), LineToCall(95, 105), MoveToCall(105, 105), LineToCall(125, 95),
        LineToCall(145, 105)}},
      {2.0,
       {MoveToCall(27, 52), LineToCall(37, 47), LineToCall(47, 52), MoveToCall(52, 52), LineToCall(62, 47),
        LineToCall(72, 52)}},
  };
  for (const Case& c : cases) {
    RecordingLayoutCanvas canvas;
    line->Draw(canvas, c.zoom, LayoutRect{900, 400, 2000, 2000});
    std::vector<RecordedCanvasCall> drawn;
    for (const RecordedCanvasCall& call : canvas.calls) {
      if (call.call != CanvasCall::MoveTo && call.call != CanvasCall::LineTo) continue;
      if (!drawn.empty() && drawn.back().args == call.args) continue;  // to where the pen stands
      drawn.push_back(call);
    }
    EXPECT_EQ(drawn, c.calls) << c.zoom;
  }
}

// ---- base lines

std::shared_ptr<TBaseLine> baseLineOf(int type, std::vector<LayoutPoint> points) {
  auto baseLine = std::make_shared<TBaseLine>(type);
  for (const LayoutPoint p : points) baseLine->AddPoint(p.x, p.y);
  return baseLine;
}

TEST(EmbLines, AStraightBaseLineCarriesTheLineAtItsAngleWithEvenGaps) {
  // Three 100-wide objects: S = 300, two gaps. Across (600, 300) -> (1400, 300): length 800,
  // gap 250, centre (1000, 300), anchors 650, 1000, 1350. Rising (600, 700) -> (1400, 300):
  // length 894.43 -> 894, gap 297, centre (1000, 500); anchors 447 - 50 = 397 either side of the
  // centre along the line, turned back by atan(1/2): (1000 -+ 397 x 0.8944, 500 +- 397 x 0.4472).
  struct Case {
    const char* name;
    int type;
    std::vector<LayoutPoint> points;
    LayoutPoint centre;
    LayoutPoint start;
    double angle;
    std::vector<LayoutPoint> positions;
  };
  const Case cases[] = {
      {"across", btLine, {{600, 300}, {1400, 300}}, {1000, 300}, {600, 300}, 0.0,
       {{650, 300}, {1000, 300}, {1350, 300}}},
      {"rising", btLine, {{600, 700}, {1400, 300}}, {1000, 500}, {553, 500}, std::atan(0.5),
       {{644, 677}, {1000, 500}, {1355, 322}}},
      // A fixed line leaves the line's angle (here 0) as it is.
      {"fixed, rising", btFixedLine, {{600, 700}, {1400, 300}}, {1000, 500}, {553, 500}, 0.0,
       {{603, 500}, {1000, 500}, {1397, 500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = newLine(0, 10);
    auto stubs = addThree(*line);
    line->SetArchPoint(1000, 420, false);
    auto baseLine = baseLineOf(c.type, c.points);
    line->AttachBaseLine(baseLine);
    EXPECT_TRUE(line->IsOnBaseLine());
    EXPECT_TRUE(baseLine->IsAttached());
    EXPECT_EQ(line->GetBaseLine(), baseLine);
    EXPECT_EQ(line->GetCentre(), c.centre);
    EXPECT_EQ(line->GetArchPoint(), c.centre);
    EXPECT_EQ(line->GetStart(), c.start);
    EXPECT_NEAR(line->RotationAngle(), c.angle, 1e-12);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(stubs[i]->positions.back(), c.positions[i]) << i;
      EXPECT_NEAR(stubs[i]->GetAngle(), c.angle, 1e-12) << i;
    }

    // Taken off again: centre, arch point and angle as before, laid out freely.
    line->DetachBaseLine();
    EXPECT_FALSE(line->IsOnBaseLine());
    EXPECT_FALSE(baseLine->IsAttached());
    EXPECT_EQ(line->GetBaseLine(), nullptr);
    EXPECT_EQ(line->GetCentre(), (LayoutPoint{1000, 500}));
    EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 420}));
    EXPECT_EQ(line->RotationAngle(), 0.0);
    EXPECT_EQ(line->GetStart(), (LayoutPoint{840, 500}));
    EXPECT_EQ(stubs[2]->positions.back(), (LayoutPoint{1110, 452}));
  }
}

TEST(EmbLines, OneObjectOnABaseLineHasNoGapToShare) {
  auto line = newLine(0, 10);
  StubObject* only = addStub(*line, {});
  line->AttachBaseLine(baseLineOf(btLine, {{600, 300}, {1400, 300}}));
  EXPECT_EQ(line->GetStart(), (LayoutPoint{600, 300}));
  EXPECT_EQ(only->positions.back(), (LayoutPoint{650, 300}));
}

TEST(EmbLines, DownAStraightBaseLineTheLineTurnsAQuarterMore) {
  // Straight down (1000, 100) -> (1000, 900): the base line's angle is -pi/2 (y up), and a line
  // down it turns by -pi/2 + pi/2 = 0. Heights 100: gap (800 - 300) / 2 = 250.
  auto line = newLine(1, 10);
  auto stubs = addThree(*line);
  line->AttachBaseLine(baseLineOf(btLine, {{1000, 100}, {1000, 900}}));
  EXPECT_NEAR(line->RotationAngle(), 0.0, 1e-12);
  EXPECT_EQ(stubs[0]->positions.back(), (LayoutPoint{1000, 150}));
  EXPECT_EQ(stubs[1]->positions.back(), (LayoutPoint{1000, 500}));
  EXPECT_EQ(stubs[2]->positions.back(), (LayoutPoint{1000, 850}));

  // Across it now: the angle falls by pi/2, and the row, turned back by -pi/2 about the centre,
  // (x, y) -> (1000, 500 + (x - 1000)), stands down the base line again.
  line->SetDirection(0);
  EXPECT_NEAR(line->RotationAngle(), -Pi / 2, 1e-12);
  EXPECT_EQ(stubs[0]->positions.back(), (LayoutPoint{1000, 150}));
  EXPECT_EQ(stubs[2]->positions.back(), (LayoutPoint{1000, 850}));
  line->SetDirection(1);
  EXPECT_NEAR(line->RotationAngle(), 0.0, 1e-12);
}

TEST(EmbLines, AClosedBaseLineSharesTheGapsAllRound) {
  // A circle in the box (600, 100) - (1400, 900): radius 400, length 800 pi = 2513.27 -> 2513.
  // Three 100-wide objects: three gaps of (2513 - 300) / 3 = 737, the pen starting half a gap
  // (368) in from the start (1000 - 1256 = -256). Anchors at -256 + 368 + 50 = 162, then 837
  // apart: 418, 1255 and 2092 from the start, each that far round the circle from pi/2.
  auto line = newLine(0, 10);
  auto stubs = addThree(*line);
  auto circle = baseLineOf(btCircle, {{600, 100}, {1400, 900}});
  line->AttachBaseLine(circle);
  EXPECT_EQ(line->GetCentre(), (LayoutPoint{1000, 500}));
  EXPECT_EQ(line->GetStart(), (LayoutPoint{-256, 500}));
  const double distances[] = {418, 1255, 2092};
  for (int i = 0; i < 3; ++i) {
    const double theta = Pi / 2 + distances[i] / 400.0;
    const LayoutPoint expected{static_cast<std::int32_t>(std::cos(theta) * 400) + 1000,
                               static_cast<std::int32_t>(std::sin(theta) * 400) + 500};
    EXPECT_EQ(stubs[i]->positions.back(), expected) << i;
  }

  // Following the circle after it moved: its length is read again, the centre stays.
  const std::size_t layouts = stubs[0]->positions.size();
  circle->Move(100, 0);
  line->FollowBaseLine();
  EXPECT_EQ(stubs[0]->positions.size(), layouts + 1);
  EXPECT_EQ(line->GetCentre(), (LayoutPoint{1000, 500}));
}

TEST(EmbLines, TheLineKeepsItsBaseLineWhenTheWindowLetsGoOfIt) {
  BaseLines baseLines{baseLineOf(btLine, {{600, 300}, {1400, 300}})};
  auto line = newLine(0, 10);
  auto stubs = addThree(*line);
  line->AttachBaseLine(baseLines.front());
  baseLines.clear();
  ASSERT_NE(line->GetBaseLine(), nullptr);
  line->Move(0, 100);
  EXPECT_EQ(line->GetBaseLine()->GetPoints().front(), (DoublePoint{600, 400}));
  line->FollowBaseLine();
  EXPECT_EQ(line->GetCentre(), (LayoutPoint{1000, 400}));
  EXPECT_EQ(stubs[1]->positions.back(), (LayoutPoint{1000, 400}));
  line->DetachBaseLine();
  EXPECT_EQ(line->GetBaseLine(), nullptr);
}

}  // namespace
