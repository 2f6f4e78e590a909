// Zoom steps, zoom about the cross, fit, centre and drag of a design view, against values
// worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/formats/DesignViewState.h"

namespace {

// The default state starts at step 1. Thirty ZoomIn calls each multiply by 1.2 and reach step 31.
// The 31st call returns false and leaves both step and zoom as they were.
TEST(DesignViewZoom, ThirtyStepsInFromStepOneAndNoMore) {
  DesignViewState state;
  ASSERT_EQ(state.ZoomStep(), 1);
  double expected = state.Zoom();
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(state.ZoomIn(792, 609)) << i;
    expected *= 1.2;
  }
  EXPECT_EQ(state.ZoomStep(), 31);
  // EXPECT_DOUBLE_EQ allows the few ulps of rounding that thirty multiplications can build up.
  EXPECT_DOUBLE_EQ(state.Zoom(), expected);
  EXPECT_FALSE(state.ZoomIn(792, 609));
  EXPECT_EQ(state.ZoomStep(), 31);
  EXPECT_DOUBLE_EQ(state.Zoom(), expected);
}

TEST(DesignViewZoom, ZoomOutStopsAtStepMinusEleven) {
  DesignViewState state;
  int steps = 0;
  while (state.ZoomOut(792, 609)) ++steps;
  // From step 1 down to -11 is 12 refusable steps. From -11 back up to 31 is 42.
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(state.ZoomStep(), -11);
  EXPECT_GT(state.Zoom(), 0.0);
  // Back in again all the way: 42 steps.
  steps = 0;
  while (state.ZoomIn(792, 609)) ++steps;
  EXPECT_EQ(steps, 42);
}

TEST(DesignViewZoom, TheFactorIsAPolicy) {
  // With a factor of 1.1 from the default zoom 1.0, one step in lands exactly on 1.1.
  DesignViewState state(ZoomPolicy{1.1, 1.0 / 1.1, 31, -11});
  state.ZoomIn(100, 100);
  EXPECT_DOUBLE_EQ(state.Zoom(), 1.1);
  DesignViewState lan;
  lan.ZoomOut(100, 100);
  // The default outward factor gives 1 / 1.2. EXPECT_EQ is exact, so the result must match this
  // double bit for bit.
  EXPECT_EQ(lan.Zoom(), 0.8333333333333334);
}

struct ApplyZoomCase {
  int W, H;
  double zoom;
  std::int64_t crossX, crossY, originX, originY;
  std::int64_t wantOriginX, wantOriginY, wantCrossX, wantCrossY;
};

// ApplyZoom stores the zoom and step, shifts the origin by view / zoom x 0.5 - cross, and puts the
// cross at half the view in pixels, each truncated toward zero.
TEST(DesignViewZoom, ApplyZoomMovesTheCrossToTheCentre) {
  const ApplyZoomCase cases[] = {
      // 792 / 1 x 0.5 - 100 + 100 = 396; 609 x 0.5 = 304.5 -> 304.
      {792, 609, 1.0, 100, 50, 100, 50, 396, 304, 396, 304},
      // 100 / 2 x 0.5 = 25: 25 - 200 - 30 = -205, 25 - 300 - 40 = -315.
      {100, 100, 2.0, 200, 300, -30, -40, -205, -315, 50, 50},
      // 101 / 3 x 0.5 = 16.83: 16.83 - 100 + 50 = -33.17 -> -33 (toward zero);
      // 7 / 3 x 0.5 = 1.17: 1.17 - 0 - 10 = -8.83 -> -8; crosses 50.5 -> 50, 3.5 -> 3.
      {101, 7, 3.0, 100, 0, 50, -10, -33, -8, 50, 3},
      // A view without area: the cross's position goes to 0.
      {0, 0, 0.5, 20, -30, 5, 5, -15, 35, 0, 0},
  };
  for (const ApplyZoomCase& c : cases) {
    // The widths in the table differ, so W alone identifies the failing case.
    SCOPED_TRACE(c.W);
    DesignViewState state;
    state.SetOrigin(c.originX, c.originY);
    state.SetCross(c.crossX, c.crossY);
    // Step 4 is stored as given; ApplyZoom does not work it out from the zoom.
    state.ApplyZoom(c.zoom, 4, c.W, c.H);
    EXPECT_EQ(state.Zoom(), c.zoom);
    EXPECT_EQ(state.ZoomStep(), 4);
    EXPECT_EQ(state.OriginX(), c.wantOriginX);
    EXPECT_EQ(state.OriginY(), c.wantOriginY);
    EXPECT_EQ(state.CrossX(), c.wantCrossX);
    EXPECT_EQ(state.CrossY(), c.wantCrossY);
  }
}

// A zoom of 0 or below is ignored and 1.0 stays, but the centring still runs with 1.0: 792 / 1 x
// 0.5 with cross and origin at their defaults gives 396.
TEST(DesignViewZoom, AZoomOfZeroIsNeverTaken) {
  DesignViewState state;
  state.ApplyZoom(0.0, 2, 792, 609);
  EXPECT_EQ(state.Zoom(), 1.0);
  EXPECT_EQ(state.OriginX(), 396);
  state.ApplyZoom(-2.0, 2, 792, 609);
  EXPECT_EQ(state.Zoom(), 1.0);
}

struct FitCase {
  int W, H;
  std::int64_t w, h;
  double want;
};

// FitZoom adds a 10-unit margin to the design's width and height, or 300 units to the width when
// it is under 300. It takes the smaller of the two ratios. For 1000 x 1000 in 792 x 609, 609 /
// 1010 is below 792 / 1010. Any non-positive size gives 1.0.
TEST(DesignViewFit, FitZoomTable) {
  const FitCase cases[] = {
      {792, 609, 1000, 1000, 609.0 / 1010.0},  // H / (h + 10) not greater: by the height
      {792, 609, 2000, 100, 792.0 / 2010.0},   // by the width, w >= 300
      {792, 609, 300, 10, 792.0 / 310.0},      // w = 300 still takes the 10 unit margin
      {792, 609, 299, 10, 792.0 / 599.0},      // w < 300: the 300 unit margin
      {792, 609, 200, 100, 792.0 / 500.0},
      {792, 609, 0, 100, 1.0},
      {792, 609, 100, 0, 1.0},
      {792, 609, -5, 10, 1.0},
      {0, 609, 100, 100, 1.0},  // a minimised view: never 0
      {792, 0, 100, 100, 1.0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " " << c.w << "x" << c.h);
    EXPECT_DOUBLE_EQ(FitZoom(c.W, c.H, c.w, c.h), c.want);
  }
}

TEST(DesignViewFit, CenterPatternTable) {
  DesignViewState state;
  DesignExtent extent{1000, 800, 700, 500, -300, -300};
  // A 0 x 0 view here only sets the zoom to 0.5; the cross position it gives is overwritten by
  // CenterPattern.
  state.ApplyZoom(0.5, 1, 0, 0);
  // (792 / 0.5 - 1000) x 0.5 + 300 = 592; (609 / 0.5 - 800) x 0.5 + 500 = 709.
  state.CenterPattern(792, 609, extent);
  EXPECT_EQ(state.OriginX(), 592);
  EXPECT_EQ(state.OriginY(), 709);
  // CenterPattern leaves the cross on the same point as the origin.
  EXPECT_EQ(state.CrossX(), 592);
  EXPECT_EQ(state.CrossY(), 709);
  // Wider than the view: (100 - 301) x 0.5 - 0 = -100.5 -> -100; (100 - 11) x 0.5 + 11 = 55.5 -> 55.
  DesignViewState wide;
  // This view keeps its default zoom of 1.0.
  wide.CenterPattern(100, 100, DesignExtent{301, 11, 301, 11, 0, 0});
  EXPECT_EQ(wide.OriginX(), -100);
  EXPECT_EQ(wide.OriginY(), 55);
}

TEST(DesignViewFit, FitTakesStepOneAndCentres) {
  DesignViewState state;
  state.ZoomIn(792, 609);
  state.ZoomIn(792, 609);
  // 200 x 100 units from (0, -100) to (200, 0) in 1000 x 609: zoom 1000 / (200 + 300) = 2.
  state.Fit(1000, 609, DesignExtent{200, 100, 200, 0, 0, -100});
  EXPECT_EQ(state.ZoomStep(), 1);
  EXPECT_EQ(state.Zoom(), 2.0);
  // (1000 / 2 - 200) x 0.5 - 0 = 150; (609 / 2 - 100) x 0.5 + 0 = 102.25 -> 102.
  EXPECT_EQ(state.OriginX(), 150);
  EXPECT_EQ(state.OriginY(), 102);
}

// MoveByPixels adds pixels / zoom to the origin and truncates toward zero, so -0.5 and 0.5 both
// become 0.
TEST(DesignViewDrag, TheEndOfADragMovesTheOriginByThePixelsOverTheZoom) {
  DesignViewState state;
  state.ApplyZoom(2.0, 1, 0, 0);
  state.SetOrigin(10, 10);
  state.MoveByPixels(-5, 7);  // 10 - 2.5 = 7.5 -> 7; 10 + 3.5 = 13.5 -> 13
  EXPECT_EQ(state.OriginX(), 7);
  EXPECT_EQ(state.OriginY(), 13);
  state.SetOrigin(1, -1);
  state.MoveByPixels(-3, 3);  // 1 - 1.5 = -0.5 -> 0; -1 + 1.5 = 0.5 -> 0
  EXPECT_EQ(state.OriginX(), 0);
  EXPECT_EQ(state.OriginY(), 0);
}

}  // namespace
