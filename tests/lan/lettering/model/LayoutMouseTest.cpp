// The layout view's mouse decisions: which sizing cursor an angle gives (the bounds at pi/6 and
// pi/3 belong to the across and the up-down cursor), the angle of a line's arch-point drag for
// every direction and turn, and what a rubber band measures over lines given by their object
// corners.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "lan/lettering/model/LayoutMouse.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Nudge = 1e-9;

const char* nameOf(SizingCursor c) {
  switch (c) {
    case SizingCursor::WestEast: return "WestEast";
    case SizingCursor::NorthWestSouthEast: return "NorthWestSouthEast";
    case SizingCursor::NorthEastSouthWest: return "NorthEastSouthWest";
    case SizingCursor::NorthSouth: return "NorthSouth";
  }
  return "?";
}

struct CursorCase {
  double angle;
  SizingCursor expected;
};

TEST(LayoutMouse, CursorForAngleByBounds) {
  const CursorCase cases[] = {
      {0.0, SizingCursor::WestEast},
      {Pi / 6, SizingCursor::WestEast},
      {Pi / 6 + Nudge, SizingCursor::NorthWestSouthEast},
      {Pi / 4, SizingCursor::NorthWestSouthEast},
      {Pi / 3 - Nudge, SizingCursor::NorthWestSouthEast},
      {Pi / 3, SizingCursor::NorthSouth},
      {Pi / 2, SizingCursor::NorthSouth},
      {-Pi / 6, SizingCursor::WestEast},
      {-Pi / 6 - Nudge, SizingCursor::NorthEastSouthWest},
      {-Pi / 4, SizingCursor::NorthEastSouthWest},
      {-Pi / 3 + Nudge, SizingCursor::NorthEastSouthWest},
      {-Pi / 3, SizingCursor::NorthSouth},
      {-Pi / 2 + Nudge, SizingCursor::NorthSouth},
  };
  for (const CursorCase& c : cases) {
    EXPECT_STREQ(nameOf(CursorForAngle(c.angle)), nameOf(c.expected)) << "angle " << c.angle;
  }
}

struct ArchCase {
  int direction;
  double lineAngle;
  SizingCursor expected;
};

// A line turned by a shows its axis turned counter-clockwise on the screen; the arch point moves
// across that axis.
TEST(LayoutMouse, ArchPointCursorFollowsTheLine) {
  const ArchCase cases[] = {
      {0, 0.0, SizingCursor::NorthSouth},              // horizontal: the point moves up and down
      {2, 0.0, SizingCursor::NorthSouth},
      {0, Pi / 4, SizingCursor::NorthWestSouthEast},   // axis rising to the right
      {0, -Pi / 4, SizingCursor::NorthEastSouthWest},  // axis falling to the right
      {0, Pi / 2, SizingCursor::WestEast},             // axis upright
      {0, Pi, SizingCursor::NorthSouth},               // upside down
      {1, 0.0, SizingCursor::WestEast},                // vertical: the point moves across
      {1, Pi / 4, SizingCursor::NorthEastSouthWest},
      {1, -Pi / 4, SizingCursor::NorthWestSouthEast},
      {1, Pi / 2, SizingCursor::NorthSouth},
  };
  for (const ArchCase& c : cases) {
    const double t = ArchPointDragAngle(c.lineAngle, c.direction);
    EXPECT_GT(t, -Pi / 2 - Nudge);
    EXPECT_LE(t, Pi / 2 + Nudge);
    EXPECT_STREQ(nameOf(CursorForAngle(t)), nameOf(c.expected))
        << "direction " << c.direction << " angle " << c.lineAngle;
  }
}

TCornertPoints object(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // Corners as objects report them: LT, LB, RT, RB, and a fifth point that is no corner.
  return TCornertPoints{{LayoutPoint{left, top}, LayoutPoint{left, bottom}, LayoutPoint{right, top},
                         LayoutPoint{right, bottom}, LayoutPoint{0, 0}}};
}

TSglList<TCornertPoints> lineOf(const std::vector<TCornertPoints>& objects) {
  TSglList<TCornertPoints> list;
  for (const TCornertPoints& o : objects) list.Append(std::make_unique<TCornertPoints>(o));
  return list;
}

TEST(LayoutMouse, ExtendBoxWidensFromEmpty) {
  ExtentBox box;
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_EQ(box.Size(), (LayoutPoint{0, 0}));
  ExtendBox(box, {30, -20});
  EXPECT_EQ(box.Size(), (LayoutPoint{0, 0}));
  ExtendBox(box, {-10, 40});
  ExtendBox(box, {5, 5});
  EXPECT_EQ(box.minX, -10);
  EXPECT_EQ(box.maxX, 30);
  EXPECT_EQ(box.minY, -20);
  EXPECT_EQ(box.maxY, 40);
  EXPECT_EQ(box.Size(), (LayoutPoint{40, 60}));
}

struct BandCase {
  const char* name;
  LayoutRect band;
  std::vector<std::vector<TCornertPoints>> lines;
  std::vector<bool> enclosed;
  ExtentBox box;  // of the enclosed lines
};

TEST(LayoutMouse, BandMeasuresWholeLinesOnly) {
  const LayoutRect band{100, 100, 500, 300};
  const BandCase cases[] = {
      {"on the edges", band, {{object(100, 100, 500, 300)}}, {true}, {100, 500, 100, 300}},
      {"one corner a unit out", band, {{object(100, 100, 501, 300)}}, {false}, {}},
      {"above the band", band, {{object(200, 99, 300, 200)}}, {false}, {}},
      {"no objects", band, {{}}, {false}, {}},
      {"the fifth point is no corner", band, {{object(150, 150, 250, 250)}}, {true}, {150, 250, 150, 250}},
      {"sides given backwards", LayoutRect{500, 300, 100, 100}, {{object(120, 130, 140, 150)}}, {true},
       {120, 140, 130, 150}},
      {"second object out: first does not count",
       band,
       {{object(200, 150, 260, 200)}, {object(110, 110, 150, 140), object(400, 250, 520, 290)}},
       {true, false},
       {200, 260, 150, 200}},
      {"two whole lines", band, {{object(110, 120, 130, 140)}, {object(300, 200, 480, 290)}}, {true, true},
       {110, 480, 120, 290}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    BandMeasure measure(c.band);
    int count = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const auto corners = lineOf(c.lines[i]);
      EXPECT_EQ(measure.AddLine(corners), c.enclosed[i]) << "line " << i;
      if (c.enclosed[i]) ++count;
    }
    EXPECT_EQ(measure.EnclosedLines(), count);
    EXPECT_EQ(measure.Box().IsEmpty(), count == 0);
    if (count > 0) {
      EXPECT_EQ(measure.Box().minX, c.box.minX);
      EXPECT_EQ(measure.Box().maxX, c.box.maxX);
      EXPECT_EQ(measure.Box().minY, c.box.minY);
      EXPECT_EQ(measure.Box().maxY, c.box.maxY);
    }
  }
}

}  // namespace
