// The drag preview of a line: the outlines a move, a turn, a bend, a slant or a scale would give
// its objects, computed from their boxes and drawn in XOR on a recording canvas. The lines hold
// objects of chosen sizes (LineTestSupport.h) and stand at (1000, 500); every figure is worked
// out by hand from the preview's rules unless a case compares the preview with the layout the
// line itself makes once the drag is done.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/RecordingLayoutCanvas.h"
#include "lan/lettering/model/TEmbLines.h"
#include "tests/lan/lettering/model/LineTestSupport.h"

void PrintTo(const LayoutPoint& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }
void PrintTo(const LayoutRect& r, std::ostream* out) {
  *out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

namespace {

constexpr double Pi = std::numbers::pi;
constexpr ColorRef Silver = 0xC0C0C0;
const LayoutRect NoView{0, 0, 0, 0};

std::unique_ptr<TEmbLines> newLine(int direction, std::int32_t pitch, int archStyle = 0) {
  // The objects are stubs: nothing is ever loaded from the folder.
  return std::make_unique<TEmbLines>(PluginBinder("/nonexistent"), direction, archStyle, 1000, 500, pitch,
                                     TDrawParameter{});
}

void addStubs(TEmbLines& line, const std::vector<StubSizes>& sizes) {
  for (const StubSizes& s : sizes) line.InsertLoaded(makeStub(s));
}

// Across: widths 100, 60 and 80, top 20, bottom -20, pitch 10. Extent 100 + 60 + 80 + 2 * 10 =
// 260 from x = 870: boxes (870, 480, 970, 520), (980, 480, 1040, 520), (1050, 480, 1130, 520).
std::unique_ptr<TEmbLines> acrossLine(int archStyle = 0) {
  auto line = newLine(HorizontalMode, 10, archStyle);
  addStubs(*line, {{.width = 100, .height = 40, .top = 20, .bottom = -20},
                   {.width = 60, .height = 40, .top = 20, .bottom = -20},
                   {.width = 80, .height = 40, .top = 20, .bottom = -20}});
  return line;
}

// Down: heights 100, 60 and 80, width 40, pitch 10. Extent 260 from y = 370: boxes
// (980, 370, 1020, 470), (980, 480, 1020, 540), (980, 550, 1020, 630).
std::unique_ptr<TEmbLines> downLine(int archStyle = 0) {
  auto line = newLine(VerticalMode, 10, archStyle);
  addStubs(*line, {{.width = 40, .height = 100}, {.width = 40, .height = 60}, {.width = 40, .height = 80}});
  return line;
}

const std::vector<LayoutRect> AcrossBoxes = {
    {870, 480, 970, 520}, {980, 480, 1040, 520}, {1050, 480, 1130, 520}};
const std::vector<LayoutRect> DownBoxes = {
    {980, 370, 1020, 470}, {980, 480, 1020, 540}, {980, 550, 1020, 630}};

DragOutline Outline(const LayoutRect& r) {
  return {LayoutPoint{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

// Boxes in layout units as outlines in view pixels: (layout - view origin) / zoom, truncated.
std::vector<DragOutline> Outlines(const std::vector<LayoutRect>& boxes, double zoom = 1.0,
                                  const LayoutRect& view = NoView) {
  std::vector<DragOutline> out;
  for (const LayoutRect& r : boxes) {
    out.push_back(
        Outline({TruncateToInt((r.left - view.left) / zoom), TruncateToInt((r.top - view.top) / zoom),
                 TruncateToInt((r.right - view.left) / zoom), TruncateToInt((r.bottom - view.top) / zoom)}));
  }
  return out;
}

// The objects' own corners in outline order: GetCorners gives LT, LB, RT, RB.
std::vector<DragOutline> StandingOutlines(const TEmbLines& line) {
  std::vector<DragOutline> out;
  for (const auto& object : line.Objects()) {
    const TCornertPoints c = object->GetCorners();
    out.push_back({c.points[0], c.points[2], c.points[3], c.points[1]});
  }
  return out;
}

std::vector<LayoutRect> BoxesOf(const TEmbLines& line) {
  std::vector<LayoutRect> boxes;
  for (const auto& object : line.Objects()) boxes.push_back(object->GetBox());
  return boxes;
}

TEST(DragPreviewHelpers, BoxAtPlacesABoxOfTheSameSizeAboutAPoint) {
  // Width 101 (half 50), height 41, extent 15 above the point.
  EXPECT_EQ(TEmbLines::BoxAt({10, 20, 111, 61}, {500, 300}, 15), (LayoutRect{450, 285, 551, 326}));
  // Width 40, height 100, half the height above.
  EXPECT_EQ(TEmbLines::BoxAt({0, 0, 40, 100}, {1000, 420}, 50), (LayoutRect{980, 370, 1020, 470}));
}

TEST(DragPreviewHelpers, OutlineToScreenShiftsSlantsTurnsAndZooms) {
  const struct {
    const char* name;
    LayoutPoint corner, pivot;
    double angle;
    LayoutPoint offset;
    double slant, zoom;
    LayoutPoint pixel;
  } cases[] = {
      {"shift and zoom", {100, 50}, {0, 0}, 0.0, {10, -20}, 0.0, 2.0, {55, 15}},
      {"toward zero", {-101, -3}, {0, 0}, 0.0, {0, 0}, 0.0, 2.0, {-50, -1}},
      // tan = 0.5, 21 below the pivot: x = trunc(100 - 10.5) = 89.
      {"slant", {100, 51}, {0, 30}, 0.0, {0, 0}, std::atan(0.5), 1.0, {89, 51}},
      {"pivot without a turn", {100, 50}, {7, 7}, 0.0, {0, 0}, 0.0, 1.0, {100, 50}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TEmbLines::OutlineToScreen(c.corner, c.pivot, c.angle, c.offset, c.slant, c.zoom), c.pixel)
        << c.name;
  }
}

TEST(DragPreviewMove, AtTheStartPointTheOutlinesAreTheBoxesWhereTheyStand) {
  auto line = acrossLine();
  ASSERT_EQ(BoxesOf(*line), AcrossBoxes);
  // Zoom 2, view from (100, 50): (870, 480) -> (385, 215), (970, 520) -> (435, 235), ...
  const LayoutRect view{100, 50, 900, 900};
  const std::vector<DragOutline> expected = {
      {LayoutPoint{385, 215}, {435, 215}, {435, 235}, {385, 235}},
      {LayoutPoint{440, 215}, {470, 215}, {470, 235}, {440, 235}},
      {LayoutPoint{475, 215}, {515, 215}, {515, 235}, {475, 235}},
  };
  EXPECT_EQ(line->DragOutlines(2.0, 1.0, 1.0, view, {20, 30}, {20, 30}, DragMove), expected);

  // Drawn twice, the same figures twice (XOR takes the first away), the pen mode given back.
  RecordingLayoutCanvas canvas;
  canvas.SetPenMode(LayoutPenMode::NotXor);
  canvas.calls.clear();
  line->DrawDragOutline(canvas, 2.0, 1.0, 1.0, view, {20, 30}, {20, 30}, DragMove);
  std::vector<RecordedCanvasCall> once = {PenColorCall(Silver), PenModeCall(LayoutPenMode::Xor)};
  for (const DragOutline& o : expected) {
    once.push_back(MoveToCall(o[0].x, o[0].y));
    for (std::size_t k : {1u, 2u, 3u, 0u}) once.push_back(LineToCall(o[k].x, o[k].y));
  }
  once.push_back(PenModeCall(LayoutPenMode::NotXor));
  EXPECT_EQ(canvas.calls, once);
  line->DrawDragOutline(canvas, 2.0, 1.0, 1.0, view, {20, 30}, {20, 30}, DragMove);
  std::vector<RecordedCanvasCall> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(canvas.calls, twice);
  EXPECT_EQ(canvas.PenMode(), LayoutPenMode::NotXor);
  EXPECT_EQ(BoxesOf(*line), AcrossBoxes);
}

TEST(DragPreviewMove, TurnedObjectsAreOutlinedTurnedWhereTheyStand) {
  // On an arched, turned line every object has an angle of its own: at the start point each
  // outline is the object's own turned corners.
  auto line = acrossLine();
  line->SetArchPoint(1000, 300, false);
  line->RotateByDrag({1000, 600}, {1300, 600});
  for (const auto& object : line->Objects()) ASSERT_NE(object->GetAngle(), 0.0);
  EXPECT_EQ(line->DragOutlines(1.0, 1.0, 1.0, NoView, {8, 9}, {8, 9}, DragMove), StandingOutlines(*line));
}

TEST(DragPreviewMove, TheOutlinesFollowTheMouse) {
  auto line = acrossLine();
  // From (20, 30) to (30, 25) at zoom 2: (20, -10) layout units; (870, 480) -> ((20 + 770) / 2,
  // (-10 + 430) / 2) = (395, 210).
  const std::vector<DragOutline> outlines =
      line->DragOutlines(2.0, 1.0, 1.0, {100, 50, 900, 900}, {30, 25}, {20, 30}, DragMove);
  ASSERT_EQ(outlines.size(), 3u);
  EXPECT_EQ(outlines[0], (DragOutline{LayoutPoint{395, 210}, {445, 210}, {445, 230}, {395, 230}}));
  EXPECT_EQ(outlines[2][2], (LayoutPoint{525, 230}));
}

TEST(DragPreviewRotate, AQuarterTurnTurnsTheOutlinesAboutTheCentre) {
  // Three 100 x 40 objects (anchors 890, 1000, 1110). The mouse goes a quarter turn counter-
  // clockwise on the screen, from right of the centre to above it: atan2(0, -100) - atan2(100,
  // 0) = pi/2. Anchors turn back by it, (cx + dy, cy - dx): (1000, 610), (1000, 500),
  // (1000, 390); each box is turned about its anchor p: LT (p.x - 20, p.y + 50), RT
  // (p.x - 20, p.y - 50), RB (p.x + 20, p.y - 50), LB (p.x + 20, p.y + 50). The view starts at
  // (500, 200), zoom 1.
  auto line = newLine(HorizontalMode, 10);
  addStubs(*line, std::vector<StubSizes>(3, {.width = 100, .height = 40, .top = 20, .bottom = -20}));
  std::vector<DragOutline> expected;
  for (std::int32_t y : {610, 500, 390}) {
    y -= 200;
    expected.push_back({LayoutPoint{480, y + 50}, {480, y - 50}, {520, y - 50}, {520, y + 50}});
  }
  EXPECT_EQ(line->DragOutlines(1.0, 1.0, 1.0, {500, 200, 0, 0}, {500, 200}, {600, 300}, DragRotate), expected);
}

TEST(DragPreviewBend, OnAChainedLineABendDrawsTheObjectsWhereTheyStand) {
  auto line = newLine(ChainedMode, 10);
  addStubs(*line, std::vector<StubSizes>(2, {.width = 100, .height = 100, .endX = 120}));
  const std::vector<DragOutline> standing =
      line->DragOutlines(1.0, 1.0, 1.0, NoView, {5, 5}, {5, 5}, DragMove);
  EXPECT_EQ(line->DragOutlines(1.0, 1.0, 1.0, NoView, {1000, 200}, {5, 5}, DragBend), standing);
  EXPECT_EQ(standing, Outlines(BoxesOf(*line)));
}

TEST(DragPreviewBend, APointOnTheAxisGivesARowFromTheStart) {
  // The lines are arched first; a bend to a point on the axis previews them straight again:
  // each object advanced by its width (or height) and the pitch from the start. Zoom 2, the
  // view from (100, 50): the points on the axes, (1300, 500) and (1000, 800), are the pixels
  // (600, 225) and (450, 375).
  const struct {
    const char* name;
    std::unique_ptr<TEmbLines> line;
    LayoutPoint archPoint, onAxis;
    std::vector<LayoutRect> row;
  } cases[] = {
      {"across", acrossLine(), {1000, 300}, {600, 225}, AcrossBoxes},
      {"down", downLine(), {1200, 500}, {450, 375}, DownBoxes},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(BoxesOf(*c.line), c.row) << c.name;
    c.line->SetArchPoint(c.archPoint.x, c.archPoint.y, false);
    const LineArc arc = c.line->GetArc();
    ASSERT_NE(arc.radius, 0.0) << c.name;
    const std::vector<LayoutRect> arched = BoxesOf(*c.line);
    const LayoutRect view{100, 50, 0, 0};
    EXPECT_EQ(c.line->DragOutlines(2.0, 1.0, 1.0, view, c.onAxis, {0, 0}, DragBend),
              Outlines(c.row, 2.0, view))
        << c.name;
    // The line itself is left as it was.
    EXPECT_EQ(c.line->GetArc(), arc) << c.name;
    EXPECT_EQ(BoxesOf(*c.line), arched) << c.name;
  }
}

TEST(DragPreviewBend, TheOutlinesAreWhereTheBendWillPutTheObjects) {
  // The preview of a bend to a point and the line's own layout once its arch point is set there
  // agree corner for corner: across and down, both arch styles, straight and turned lines.
  struct Case {
    const char* name;
    int direction, archStyle;
    double turn;
    LayoutPoint point;
    bool edgeSet = false;  // down, with characters set against the right and the left edge
  };
  const Case cases[] = {
      {"across, above", HorizontalMode, 0, 0.0, {1000, 300}},
      {"across, below, arch style 1", HorizontalMode, 1, 0.0, {900, 650}},
      {"across, turned", HorizontalMode, 0, 0.4, {1100, 300}},
      {"down, right", VerticalMode, 0, 0.0, {1250, 500}},
      {"down, left, turned", VerticalMode, 0, -0.7, {800, 450}},
      {"down, right, arch style 1", VerticalMode, 1, 0.0, {1250, 480}},
      {"down, edge-set characters", VerticalMode, 0, 0.0, {1250, 500}, true},
      {"down, edge-set characters, turned", VerticalMode, 0, 0.5, {700, 500}, true},
  };
  for (const Case& c : cases) {
    auto line = c.direction == VerticalMode ? downLine(c.archStyle) : acrossLine(c.archStyle);
    if (c.edgeSet) {
      // Box 80 wide (half 40): the 40-wide characters stand 40 - 20 out from the arc.
      line = newLine(VerticalMode, 10, c.archStyle);
      addStubs(*line, {{.width = 80, .height = 100},
                       {.width = 40, .height = 60, .kind = FontCharacterKind, .fontKind = 0xAA51},
                       {.width = 40, .height = 80, .kind = FontCharacterKind, .fontKind = 0xAA54}});
    }
    if (c.turn != 0.0) {
      // A drag from below the centre to the point at the wanted angle.
      line->RotateByDrag({1000, 600}, {TruncateToInt(1000 + 1000 * std::sin(c.turn)),
                                       TruncateToInt(500 + 1000 * std::cos(c.turn))});
      ASSERT_NE(line->RotationAngle(), 0.0) << c.name;
    }
    const std::vector<DragOutline> preview =
        line->DragOutlines(1.0, 1.0, 1.0, NoView, c.point, {0, 0}, DragBend);
    line->SetArchPoint(c.point.x, c.point.y, true);
    ASSERT_NE(line->GetArc().radius, 0.0) << c.name;
    EXPECT_EQ(preview, StandingOutlines(*line)) << c.name;
  }
}

TEST(DragPreviewScale, RatiosOfOneDrawTheBoxesUnscaledAtTheirPenPositions) {
  auto straight = acrossLine();
  auto arched = acrossLine();
  arched->SetArchPoint(1000, 300, false);
  for (int kind : {4, 5, 6}) {
    EXPECT_EQ(straight->DragOutlines(1.0, 1.0, 1.0, NoView, {3, 4}, {0, 0}, kind), Outlines(AcrossBoxes))
        << kind;
    EXPECT_EQ(arched->DragOutlines(1.0, 1.0, 1.0, NoView, {3, 4}, {0, 0}, kind), StandingOutlines(*arched))
        << kind;
  }
}

TEST(DragPreviewScale, TwiceAsWideAboutTheCentre) {
  // Start 870 -> 2 (870 - 1000) + 1000 = 740. Pen positions 740 + 2 * 50 = 840, then 740 +
  // 2 * 110 = 960 + 2 * 30 = 1020, then 960 + 2 * 70 = 1100 + 2 * 40 = 1180; the boxes about them
  // twice as wide, as high as before.
  auto line = acrossLine();
  EXPECT_EQ(line->DragOutlines(1.0, 2.0, 1.0, NoView, {0, 0}, {0, 0}, DragScale),
            Outlines({{740, 480, 940, 520}, {960, 480, 1080, 520}, {1100, 480, 1260, 520}}));
}

TEST(DragPreviewScale, DownALineTheBoxesHangFromTheirTopsAtThePenPositions) {
  // Heights 100, 60 and 80 with top 50 each, from the start (1000, 370): the pen points 370 + 50
  // = 420, 480 + 30 = 510 and 550 + 40 = 590; each box reaches its top (50) above the point and
  // its height less that below: (980, 370, 1020, 470), (980, 460, 1020, 520), (980, 540, 1020,
  // 620). A scale measures from the top in every direction, unlike a bend (half the height).
  auto line = downLine();
  for (int kind : {4, 5, 6}) {
    EXPECT_EQ(line->DragOutlines(1.0, 1.0, 1.0, NoView, {0, 0}, {0, 0}, kind),
              Outlines({{980, 370, 1020, 470}, {980, 460, 1020, 520}, {980, 540, 1020, 620}}))
        << kind;
  }
}

TEST(DragPreviewSlant, TheOutlinesLeanByTheAngleDragged) {
  // From below the centre to down and right: atan2(100, 100) - atan2(0, 100) = pi/4, tan 1: the
  // top edge (20 above the anchor) moves 20 right, the bottom edge 20 left.
  auto line = newLine(HorizontalMode, 10);
  addStubs(*line, {{.width = 100, .height = 40, .top = 20, .bottom = -20}});
  EXPECT_EQ(line->DragOutlines(1.0, 1.0, 1.0, NoView, {1100, 600}, {1000, 600}, DragSlant),
            (std::vector<DragOutline>{{LayoutPoint{970, 480}, {1070, 480}, {1030, 520}, {930, 520}}}));
}

// A character whose own attributes turn and slant it.
class TurnedCharacter : public StubObject {
 public:
  TurnedCharacter(StubSizes sizes, double rotation, double slant) : StubObject(sizes) {
    parameter_.rotation = rotation;
    parameter_.slant = slant;
  }
  TDrawParameter* GetDrawParameter() override { return &parameter_; }

 private:
  TDrawParameter parameter_{};
};

TEST(DragPreviewMove, AFontCharacterIsOutlinedWithTheTurnAndSlantOfItsAttributes) {
  // One 100 x 40 object (top 20) at (1000, 500): box (950, 480, 1050, 520), anchor (1000, 500).
  // A quarter turn takes each corner (x, y) to (1000 + (y - 500), 500 - (x - 1000)); a slant of
  // tan 0.5 moves the top edge 0.5 * 20 right and the bottom edge as far left. A design's
  // attributes count for nothing.
  const struct {
    const char* name;
    int kind;
    double rotation, slant;
    DragOutline outline;
  } cases[] = {
      {"turned character", FontCharacterKind, Pi / 2, 0.0,
       {LayoutPoint{980, 550}, {980, 450}, {1020, 450}, {1020, 550}}},
      {"slanted character", FontCharacterKind, 0.0, std::atan(0.5),
       {LayoutPoint{960, 480}, {1060, 480}, {1040, 520}, {940, 520}}},
      {"design", DesignKind, Pi / 2, std::atan(0.5),
       {LayoutPoint{950, 480}, {1050, 480}, {1050, 520}, {950, 520}}},
  };
  for (const auto& c : cases) {
    auto line = newLine(HorizontalMode, 10);
    line->InsertLoaded(std::make_unique<TurnedCharacter>(
        StubSizes{.width = 100, .height = 40, .top = 20, .bottom = -20, .kind = c.kind}, c.rotation, c.slant));
    EXPECT_EQ(line->DragOutlines(1.0, 1.0, 1.0, NoView, {7, 7}, {7, 7}, DragMove),
              std::vector<DragOutline>{c.outline})
        << c.name;
  }
}

TEST(DragPreviewEmpty, ALineWithoutObjectsDrawsNothingAndGivesThePenModeBack) {
  auto line = newLine(HorizontalMode, 10);
  for (int kind = 0; kind <= 6; ++kind) {
    EXPECT_TRUE(line->DragOutlines(1.0, 1.0, 1.0, NoView, {30, 40}, {0, 0}, kind).empty()) << kind;
    RecordingLayoutCanvas canvas;
    canvas.SetPenMode(LayoutPenMode::NotXor);
    line->DrawDragOutline(canvas, 1.0, 1.0, 1.0, NoView, {30, 40}, {0, 0}, kind);
    for (const RecordedCanvasCall& call : canvas.calls) {
      EXPECT_NE(call.call, CanvasCall::MoveTo) << kind;
      EXPECT_NE(call.call, CanvasCall::LineTo) << kind;
    }
    EXPECT_EQ(canvas.PenMode(), LayoutPenMode::NotXor) << kind;
  }
}

}  // namespace
