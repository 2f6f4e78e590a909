// The caret of the selection marks: lines through two points, their crossings (truncated), the
// edge the caret stands on, and the caret stretched across the line's box.
#include <gtest/gtest.h>

#include <optional>

#include "lan/lettering/model/LayoutCaret.h"

namespace {

TCornertPoints box(LayoutPoint leftTop, LayoutPoint leftBottom, LayoutPoint rightTop, LayoutPoint rightBottom) {
  return TCornertPoints{{leftTop, leftBottom, rightTop, rightBottom, LayoutPoint{}}};
}

TEST(layout_caret, LineThroughTwoPoints) {
  const SlopeLine rising = LineThrough({0, 0}, {10, 20});
  EXPECT_FALSE(rising.vertical);
  EXPECT_EQ(rising.slope, 2.0);
  EXPECT_EQ(rising.intercept, 0.0);
  const SlopeLine shifted = LineThrough({2, 5}, {6, 3});  // slope -0.5, through (2, 5): b = 6
  EXPECT_EQ(shifted.slope, -0.5);
  EXPECT_EQ(shifted.intercept, 6.0);
  const SlopeLine upright = LineThrough({5, 0}, {5, 9});
  EXPECT_TRUE(upright.vertical);
  EXPECT_EQ(upright.x, 5.0);
}

TEST(layout_caret, CrossingsAreTruncatedAndParallelLinesDoNotCross) {
  struct Row {
    SlopeLine first;
    SlopeLine second;
    std::optional<LayoutPoint> crossing;
  };
  const SlopeLine diagonal = LineThrough({0, 0}, {10, 10});        // y = x
  const SlopeLine falling = LineThrough({0, 10}, {10, 0});         // y = -x + 10
  const SlopeLine third = LineThrough({0, 0}, {3, 1});             // y = x / 3
  const SlopeLine level = LineThrough({0, 4}, {9, 4});             // y = 4
  const SlopeLine upright2 = LineThrough({2, 0}, {2, 1});          // x = 2
  const SlopeLine uprightMinus2 = LineThrough({-2, 0}, {-2, 1});   // x = -2
  const SlopeLine upright7 = LineThrough({7, 0}, {7, 1});
  const SlopeLine parallelDiagonal = LineThrough({0, 3}, {10, 13});
  const Row rows[] = {
      {diagonal, falling, LayoutPoint{5, 5}},
      {upright2, third, LayoutPoint{2, 0}},        // y = 2 / 3 truncates to 0
      {third, uprightMinus2, LayoutPoint{-2, 0}},  // y = -2 / 3 truncates toward zero, to 0
      {upright7, level, LayoutPoint{7, 4}},        // vertical and level: slopes 0 and 0 but they cross
      {diagonal, parallelDiagonal, std::nullopt},
      {upright2, upright7, std::nullopt},
  };
  for (const Row& row : rows) {
    const std::optional<LayoutPoint> crossing = LineCrossing(row.first, row.second);
    EXPECT_EQ(crossing, row.crossing);
  }
  EXPECT_TRUE(AreParallel(upright2, upright7));
  EXPECT_FALSE(AreParallel(upright7, level));
}

TEST(layout_caret, TheEdgeIsTheSelectedObjectsLeadingOrTheLastObjectsTrailingEdge) {
  // An object from (0, 0) to (20, 10).
  const TCornertPoints object = box({0, 0}, {0, 10}, {20, 0}, {20, 10});
  EXPECT_EQ(CaretEdge(object, true, 0), (CaretSegment{LayoutPoint{0, 0}, LayoutPoint{0, 10}}));
  EXPECT_EQ(CaretEdge(object, true, 2), (CaretSegment{LayoutPoint{0, 0}, LayoutPoint{0, 10}}));
  EXPECT_EQ(CaretEdge(object, true, 1), (CaretSegment{LayoutPoint{0, 0}, LayoutPoint{20, 0}}));
  EXPECT_EQ(CaretEdge(object, false, 0), (CaretSegment{LayoutPoint{20, 0}, LayoutPoint{20, 10}}));
  EXPECT_EQ(CaretEdge(object, false, 1), (CaretSegment{LayoutPoint{0, 10}, LayoutPoint{20, 10}}));
}

TEST(layout_caret, AStraightLinesCaretRunsAcrossTheWholeBox) {
  // Across: the box from (10, 10) to (110, 50); the last object's right edge at x = 60 from y = 20
  // to 40 is stretched from the top edge to the bottom edge.
  const TCornertPoints across = box({10, 10}, {10, 50}, {110, 10}, {110, 50});
  EXPECT_EQ(CaretOnView({LayoutPoint{60, 20}, LayoutPoint{60, 40}}, across, 0, false),
            (CaretSegment{LayoutPoint{60, 10}, LayoutPoint{60, 50}}));
  EXPECT_EQ(CaretOnView({LayoutPoint{60, 20}, LayoutPoint{60, 40}}, across, 2, false),
            (CaretSegment{LayoutPoint{60, 10}, LayoutPoint{60, 50}}));
  // A slanted edge (slope 10 through (60, 20)) meets the top at x = 59 and the bottom at 63.
  EXPECT_EQ(CaretOnView({LayoutPoint{60, 20}, LayoutPoint{62, 40}}, across, 0, false),
            (CaretSegment{LayoutPoint{59, 10}, LayoutPoint{63, 50}}));
  // Down: the box from (10, 10) to (50, 110); the last object's bottom edge at y = 70 runs from
  // the right edge to the left edge.
  const TCornertPoints down = box({10, 10}, {10, 110}, {50, 10}, {50, 110});
  EXPECT_EQ(CaretOnView({LayoutPoint{20, 70}, LayoutPoint{40, 70}}, down, 1, false),
            (CaretSegment{LayoutPoint{50, 70}, LayoutPoint{10, 70}}));
}

TEST(layout_caret, ATurnedOrBentLineShowsTheEdgeItselfAndAParallelEdgeShowsNothing) {
  const TCornertPoints across = box({10, 10}, {10, 50}, {110, 10}, {110, 50});
  const CaretSegment edge{LayoutPoint{60, 20}, LayoutPoint{60, 40}};
  EXPECT_EQ(CaretOnView(edge, across, 0, true), edge);
  // An edge that runs along the box edges never crosses them: no caret.
  EXPECT_FALSE(CaretOnView({LayoutPoint{20, 30}, LayoutPoint{40, 30}}, across, 0, false));
  const TCornertPoints down = box({10, 10}, {10, 110}, {50, 10}, {50, 110});
  EXPECT_FALSE(CaretOnView({LayoutPoint{20, 30}, LayoutPoint{20, 60}}, down, 1, false));
}

}  // namespace
