// The zoom steps over exact tenths, the zoom-all factor and its rounding, and the view window
// kept round its centre.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lan/lettering/model/LayoutZoom.h"

namespace {

TEST(layout_zoom, ThirteenZoomInsFromFourEndAtTheSmallestFactorAndStay) {
  const std::vector<double> expected = {3, 2, 1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.05};
  double factor = 4.0;
  for (const double next : expected) {
    factor = ZoomInFactor(factor);
    EXPECT_EQ(factor, next);
  }
  EXPECT_EQ(ZoomInFactor(factor), 0.05);
}

TEST(layout_zoom, ZoomOutsClimbToThirteenAndStay) {
  const std::vector<double> fromSmallest = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 2, 3, 4,
                                            5,   6,   7,   8,   9,   10,  11,  12,  13,  13};
  double factor = 0.05;
  for (const double next : fromSmallest) {
    factor = ZoomOutFactor(factor);
    EXPECT_EQ(factor, next);
  }
}

TEST(layout_zoom, FactorsLeftByZoomAllStepToWholeNumbersAndTenths) {
  struct Row {
    double from;
    double in;
    double out;
  };
  const Row rows[] = {
      {3.6, 3.0, 4.0},    // a fraction goes to its whole part, out to the next whole number
      {1.5, 1.0, 2.0},    // between 1 and 2 in goes to 1
      {0.7, 0.6, 0.8},
      {13.5, 13.0, 13.0},  // out: 14 becomes 13
      {20.0, 19.0, 21.0},  // above 13 (zoom all only) out still grows by 1
      {14.3, 14.0, 15.0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ZoomInFactor(row.from), row.in) << row.from;
    EXPECT_EQ(ZoomOutFactor(row.from), row.out) << row.from;
  }
}

TEST(layout_zoom, ZoomAllFitsTheLayoutWithAFifteenPixelMargin) {
  // 200 x 100 mm in a 564 x 413 view: max(2000 / 549, 1000 / 398) = 3.6429..., kept as 3.6.
  const std::optional<double> factor = ZoomAllFactor({0, 0, 2000, 1000}, 564, 413);
  ASSERT_TRUE(factor);
  EXPECT_DOUBLE_EQ(*factor, 2000.0 / 549.0);
  EXPECT_EQ(RoundZoomFactor(*factor), 3.6);
  // Taller than wide: the height decides (1000 / 398 = 2.5126 -> 2.5).
  const std::optional<double> tall = ZoomAllFactor({-500, -500, 500, 500}, 564, 413);
  ASSERT_TRUE(tall);
  EXPECT_DOUBLE_EQ(*tall, 1000.0 / 398.0);
  EXPECT_EQ(RoundZoomFactor(*tall), 2.5);
}

TEST(layout_zoom, ATinyLayoutKeepsTheSmallestFactor) {
  // 1 x 1 mm in 564 x 413: 10 / 549 = 0.018, which would round to 0.
  const std::optional<double> factor = ZoomAllFactor({0, 0, 10, 10}, 564, 413);
  ASSERT_TRUE(factor);
  EXPECT_EQ(*factor, 0.05);
  EXPECT_EQ(RoundZoomFactor(0.018), 0.05);
  EXPECT_EQ(RoundZoomFactor(0.0), 0.05);
  // A layout of a single point.
  EXPECT_EQ(ZoomAllFactor({7, 7, 7, 7}, 564, 413), 0.05);
}

TEST(layout_zoom, AViewWithoutRoomInsideTheMarginGetsNoFactor) {
  EXPECT_FALSE(ZoomAllFactor({0, 0, 2000, 1000}, 10, 413));
  EXPECT_FALSE(ZoomAllFactor({0, 0, 2000, 1000}, 564, 15));
  EXPECT_FALSE(ZoomAllFactor({0, 0, 2000, 1000}, 0, 0));
  EXPECT_TRUE(ZoomAllFactor({0, 0, 2000, 1000}, 16, 16));
}

TEST(layout_zoom, RoundingGoesToTheNearestTenth) {
  EXPECT_EQ(RoundZoomFactor(3.64), 3.6);
  EXPECT_EQ(RoundZoomFactor(3.66), 3.7);
  EXPECT_EQ(RoundZoomFactor(0.96), 1.0);
  EXPECT_EQ(RoundZoomFactor(12.04), 12.0);
}

TEST(layout_zoom, TheViewWindowKeepsItsCentre) {
  // Centre (300, 400); a 100 x 50 view at zoom 2 reaches 100 and 50 units either side.
  EXPECT_EQ(RecentredViewWindow({100, 200, 500, 600}, 100, 50, 2.0), (LayoutRect{200, 350, 400, 450}));
  // Halves of odd sums and of the extents truncate toward zero: centre (-5 + 0) / 2 = -2, half
  // width trunc(3 x 1 x 0.5) = 1.
  EXPECT_EQ(RecentredViewWindow({-5, -5, 0, 0}, 3, 3, 1.0), (LayoutRect{-3, -3, -1, -1}));
  // The zoom-all case: 564 x 413 at 2000 / 549 gives halves 1027 and 752.
  EXPECT_EQ(RecentredViewWindow({-27, -252, 2027, 1252}, 564, 413, 2000.0 / 549.0),
            (LayoutRect{-27, -252, 2027, 1252}));
}

TEST(layout_zoom, CentringPutsTheWindowsCentreOnTheLayoutsCentre) {
  EXPECT_EQ(CentredOn({200, 350, 400, 450}, {0, 0, 2000, 1000}), (LayoutRect{900, 450, 1100, 550}));
  EXPECT_EQ(CentredOn({0, 0, 10, 10}, {0, 0, 3, 3}), (LayoutRect{-4, -4, 6, 6}));
}

}  // namespace
