// The geometry of a pattern window: how the window is sized for its pattern inside the main
// window, the fitted zoom, the centring, the zoom about the stitch pointer and the end of a drag.
#include <gtest/gtest.h>

#include "common/formats/DesignViewState.h"

namespace {

struct WindowCase {
  const char* name;
  int clientWidth, clientHeight;
  std::int64_t width, height;
  WindowClientSize expected;
};

TEST(PatternWindowGeometry, FitWindowToPatternTable) {
  const WindowCase cases[] = {
      // Larger both ways, the client area wider than high: fitted to the height less 120, zoom
      // 480 / 1200 = 0.4, width 1600 x 0.4; then a pixel less each way.
      {"larger both ways, wide client", 800, 600, 1600, 1200, {639, 479}},
      // Higher than wide: fitted to the width, zoom 480 / 1000.
      {"larger both ways, high client", 600, 800, 1000, 2000, {479, 959}},
      // Only wider: fitted to the width (zoom 0.68, height 68 - 1), then the height held at 240.
      {"wider only", 800, 600, 1000, 100, {679, 240}},
      // Only higher: fitted to the height (zoom 0.48, width 48 - 1), then the width held at 240.
      {"higher only", 800, 600, 100, 1000, {240, 479}},
      // Smaller: fitted along the smaller client side, no pixel taken off.
      {"smaller, wide client", 800, 600, 300, 200, {720, 480}},
      {"smaller, high client", 600, 800, 200, 300, {480, 720}},
      // A square client area takes the pattern's size; the height held at 240.
      {"square client", 700, 700, 300, 200, {300, 240}},
      {"square client, large enough", 700, 700, 500, 400, {500, 400}},
      // No height: fitted to the client height at zoom 1.
      {"zero height, wide client", 800, 600, 500, 0, {500, 480}},
      {"zero height, high client", 600, 800, 500, 0, {480, 240}},
      // A client area smaller than the margin never gives a window of no size.
      {"client smaller than the margin", 100, 100, 1000, 1000, {240, 240}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowClientSize got = FitWindowToPattern(c.clientWidth, c.clientHeight, c.width, c.height);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

TEST(PatternWindowGeometry, FitZoomOfANarrowPatternLeavesRoom) {
  // The width decides (400 / 110 < 400 / 60) and the pattern is under 300 wide: W / (w + 300).
  EXPECT_DOUBLE_EQ(FitZoom(400, 400, 100, 50), 400.0 / 400.0);
  // 300 wide or more: W / (w + 10).
  EXPECT_DOUBLE_EQ(FitZoom(400, 400, 300, 50), 400.0 / 310.0);
  // The height decides: H / (h + 10).
  EXPECT_DOUBLE_EQ(FitZoom(400, 300, 100, 290), 300.0 / 300.0);
  EXPECT_DOUBLE_EQ(FitZoom(400, 300, 100, 0), 1.0);
  EXPECT_DOUBLE_EQ(FitZoom(400, 300, -5, 20), 1.0);
}

TEST(PatternWindowGeometry, CenterPatternPutsTheExtentInTheMiddle) {
  DesignViewState state;
  const DesignExtent extent{100, 50, 80, 10, -20, -40};
  state.CenterPattern(400, 300, extent);
  // x: (400 - 100) / 2 + 20; y: (300 - 50) / 2 + 10.
  EXPECT_EQ(state.OriginX(), 170);
  EXPECT_EQ(state.OriginY(), 135);
  EXPECT_EQ(state.CrossX(), 170);
  EXPECT_EQ(state.CrossY(), 135);
  // The extent's corners land at equal distances from the view's edges.
  EXPECT_EQ(state.OriginX() + extent.minX, 400 - (state.OriginX() + extent.maxX));
}

TEST(PatternWindowGeometry, ApplyZoomBringsThePointUnderThePointerToTheCentre) {
  const struct {
    double zoom;
    int width, height;
  } cases[] = {{2.0, 400, 300}, {0.5, 400, 300}, {1.1, 640, 480}};
  for (const auto& c : cases) {
    DesignViewState state;
    state.SetOrigin(100, 50);
    state.SetCross(130, 70);  // the pointer stands on pattern point (30, 20)
    state.ApplyZoom(c.zoom, 2, c.width, c.height);
    const double px = (state.OriginX() + 30) * c.zoom, py = (state.OriginY() + 20) * c.zoom;
    EXPECT_NEAR(px, c.width / 2.0, c.zoom) << c.zoom;
    EXPECT_NEAR(py, c.height / 2.0, c.zoom) << c.zoom;
    EXPECT_EQ(state.ZoomStep(), 2);
  }
}

TEST(PatternWindowGeometry, ADragEndsInsideTheView) {
  const struct {
    int x, y;
    int expectedX, expectedY;
  } cases[] = {{50, 60, 50, 60}, {-30, 60, 0, 60}, {450, -5, 400, 0}, {500, 900, 400, 300}, {400, 300, 400, 300}};
  for (const auto& c : cases) {
    const DragEnd end = ClampDragEnd(c.x, c.y, 400, 300);
    EXPECT_EQ(end.x, c.expectedX);
    EXPECT_EQ(end.y, c.expectedY);
  }
  // A release far outside moves the origin only by the drag inside the view.
  DesignViewState state;
  state.SetOrigin(0, 0);
  const DragEnd end = ClampDragEnd(5000, 150, 400, 300);
  state.MoveByPixels(end.x - 100, end.y - 100);
  EXPECT_EQ(state.OriginX(), 300);
  EXPECT_EQ(state.OriginY(), 50);
}

}  // namespace
