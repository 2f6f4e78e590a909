// The layout window's rulers, zoom, reaction to a new view size and read-outs, shown offscreen.
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "tests/lan/lettering/ArrangerViewTestSupport.h"

namespace {

using namespace arrangertest;

constexpr ColorRef RedStitches = 0x000000FF;
constexpr QRgb RedPixel = 0xFFFF0000u;

class RulersAndZoom : public ShownArranger {
 protected:
  // The view made exactly `width` x `height` pixels.
  void viewSize(int width, int height) {
    ArrangerProbe::pbxView(w())->setFixedSize(width, height);
    QCoreApplication::processEvents();
    ASSERT_EQ(viewWidth(), width);
    ASSERT_EQ(viewHeight(), height);
  }
  QImage& xRuler() { return ArrangerProbe::imgXaxisRuler(w())->Image(); }
  QImage& yRuler() { return ArrangerProbe::imgYaxisRuler(w())->Image(); }
  int along() { return ArrangerProbe::imgYaxisRuler(w())->width(); }
  QRgb panel() { return w().palette().color(QPalette::Button).rgb(); }

  // The rows of a horizontal ruler's column x that are black, from the bottom up, as a count.
  int tickHeight(int x) {
    int n = 0;
    for (int y = xRuler().height() - 2; y >= 0 && xRuler().pixel(x, y) == Black; --y) ++n;
    return n;
  }
  int tickWidth(int y) {
    int n = 0;
    for (int x = yRuler().width() - 2; x >= 0 && yRuler().pixel(x, y) == Black; --x) ++n;
    return n;
  }
};

TEST_F(RulersAndZoom, MillimetreRulersAtZoomFourAndAHalf) {
  // Zoom 4: a tick every 5 pixels; from the bottom edge the short ones reach h - 4 (2 rows),
  // every 5th h - 6 (4 rows), every 10th h - 8 (6 rows).
  w().DrawXRuler();
  w().DrawYRuler();
  const int h = xRuler().height();
  EXPECT_EQ(xRuler().pixel(along() + 100, h - 1), Black);  // the edge line
  EXPECT_EQ(xRuler().pixel(along() - 1, h - 1), panel());
  EXPECT_EQ(tickHeight(along() + 5), 2);
  EXPECT_EQ(tickHeight(along() + 25), 4);
  EXPECT_EQ(tickHeight(along() + 50), 6);
  EXPECT_EQ(tickHeight(along() + 7), 0);
  // The vertical ruler: ticks at y = pos, growing from the right edge.
  EXPECT_EQ(yRuler().pixel(yRuler().width() - 1, 100), Black);
  EXPECT_EQ(tickWidth(5), 2);
  EXPECT_EQ(tickWidth(25), 4);
  EXPECT_EQ(tickWidth(50), 6);
  EXPECT_EQ(tickWidth(52), 0);
  screenshot("arranger_view.rulers_zoom_4");

  // Zoom 0.5: 20 pixels per mm, "5" at the 5th tick and "10" at the 10th.
  view().zoomFactor = 0.5;
  w().DrawXRuler();
  w().DrawYRuler();
  EXPECT_EQ(tickHeight(along() + 20), 2);
  EXPECT_EQ(tickHeight(along() + 100), 4);
  EXPECT_EQ(tickHeight(along() + 200), 6);
  EXPECT_EQ(tickHeight(along() + 5), 0);
  EXPECT_GT(xRuler().height() * 10 - pixelsOf(xRuler(), panel(), QRect(along() + 95, 0, 10, h - 9)), 0);
  EXPECT_EQ(tickWidth(20), 2);
  EXPECT_EQ(tickWidth(100), 4);
  screenshot("arranger_view.rulers_zoom_0_5");
}

// The unit's text at the far end is never drawn over by a number: whatever the width and the
// zoom, the column just before "(mm)" holds no number's pixels above the ticks.
TEST_F(RulersAndZoom, TheUnitTextStandsClearOfTheLastNumber) {
  int checked = 0;
  for (const double zoom : {0.5, 1.0, 2.0, 4.0}) {
    for (int width = 300; width <= 420; width += 3) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " width " << width);
      viewSize(width, 300);
      view().zoomFactor = zoom;
      w().DrawXRuler();
      const int w = xRuler().width();
      const int h = xRuler().height();
      // "(mm)" starts 25 pixels before the end; numbers stand from 18 rows above the bottom and
      // the longest tick reaches 8 rows up.
      const QRect beforeUnit(w - 26, std::max(0, h - 18), 1, 10);
      EXPECT_EQ(pixelsOf(xRuler(), panel(), beforeUnit), beforeUnit.width() * beforeUnit.height());
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  screenshot("arranger_view.ruler_unit");
}

TEST_F(RulersAndZoom, RulersAreDrawnAgainOnlyWhenTheLayoutsTopLeftPixelMoves) {
  frameAt(4.0);
  TEmbLines& line = addLine(1000, 500, 1, {}, RedStitches);
  // The layout's top-left (950, 450) stands at pixel (237, 112).
  w().UpdateRulers();
  EXPECT_EQ(view().rulerOrigin, (LayoutPoint{237, 112}));
  EXPECT_EQ(tickHeight(along() + 237), 6);  // tick 0 at the origin
  EXPECT_EQ(tickWidth(112), 6);

  const QRgb sentinel = 0xFF123456u;
  xRuler().setPixel(0, 0, sentinel);
  yRuler().setPixel(0, 0, sentinel);
  w().UpdateRulers();
  EXPECT_EQ(xRuler().pixel(0, 0), sentinel);
  EXPECT_EQ(yRuler().pixel(0, 0), sentinel);

  // Four units right: 954 / 4 = 238.5, a new x pixel; y stays.
  line.Move(4, 0);
  w().UpdateRulers();
  EXPECT_EQ(view().rulerOrigin, (LayoutPoint{238, 112}));
  EXPECT_NE(xRuler().pixel(0, 0), sentinel);
  EXPECT_EQ(yRuler().pixel(0, 0), sentinel);
  // Two more: 956 / 4 = 239 moves x again; 2 more units in y stay on pixel 113? 452 / 4 = 113.
  line.Move(0, 2);
  xRuler().setPixel(0, 0, sentinel);
  w().UpdateRulers();
  EXPECT_EQ(xRuler().pixel(0, 0), sentinel);
  EXPECT_NE(yRuler().pixel(0, 0), sentinel);
}

TEST_F(RulersAndZoom, RulersOfALayoutWhoseTopLeftLiesFarOffTheView) {
  // The layout's top-left 1000 pixels left of and above the view at zoom 4 (5 pixels a tick):
  // tick 200, a numbered one, stands at the view's edge, tick 201 five pixels on, 205 a middle one.
  view().rulerOrigin = {-1000, -1000};
  w().DrawXRuler();
  w().DrawYRuler();
  EXPECT_EQ(tickHeight(along()), 6);
  EXPECT_EQ(tickHeight(along() + 5), 2);
  EXPECT_EQ(tickHeight(along() + 25), 4);
  EXPECT_EQ(tickWidth(0), 6);
  EXPECT_EQ(tickWidth(5), 2);
  EXPECT_EQ(tickWidth(25), 4);
  // As far off as a pixel can be counted: the rulers are drawn (their edge lines) without a tick
  // of the layout's scale near the view.
  view().rulerOrigin = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  w().DrawXRuler();
  w().DrawYRuler();
  const int h = xRuler().height();
  EXPECT_EQ(xRuler().pixel(along() + 100, h - 1), Black);
  EXPECT_EQ(yRuler().pixel(yRuler().width() - 1, 100), Black);
}

TEST_F(RulersAndZoom, ZoomAllFitsTheLayoutAndKeepsTheFactorInTenths) {
  viewSize(564, 413);
  EXPECT_EQ(view().viewClientRect, (LayoutRect{0, 0, 564, 413}));
  // One 200 x 100 mm object: box (0, 0)-(2000, 1000).
  StubSizes large;
  large.width = 2000;
  large.height = 1000;
  large.top = 500;
  large.bottom = -500;
  addLine(1000, 500, 1, large, RedStitches);
  view().measureFrameShown = true;
  w().tbtnZoomAllClick();
  EXPECT_EQ(view().zoomFactor, 3.6);
  // Drawn at 2000 / 549: halves trunc(564 x 3.6429 / 2) = 1027 and trunc(413 x 3.6429 / 2) = 752
  // about the layout's centre (1000, 500).
  EXPECT_EQ(view().viewWindow, (LayoutRect{-27, -252, 2027, 1252}));
  EXPECT_FALSE(view().measureFrameShown);
  // The top edge of the box, y = 252 / 3.6429 = 69.2, from x = 27 / 3.6429 = 7.4.
  EXPECT_EQ(screen().pixel(100, 69), RedPixel);
}

TEST_F(RulersAndZoom, ZoomAllInAViewWithoutRoomInsideTheMarginLeavesEverything) {
  viewSize(10, 413);
  addLine(1000, 500, 1, {}, RedStitches);
  const LayoutViewState before = view();
  w().tbtnZoomAllClick();
  EXPECT_EQ(view().zoomFactor, before.zoomFactor);
  EXPECT_EQ(view().viewWindow, before.viewWindow);
}

TEST_F(RulersAndZoom, ZoomInRecentresRedrawsAndMovesTheRulers) {
  viewSize(600, 400);
  frameAt(4.0);  // (0, 0, 2400, 1600): centre (1200, 800)
  addLine(1000, 500, 1, {}, RedStitches);
  view().measureFrameShown = true;
  w().tbtnZoomInClick();
  EXPECT_EQ(view().zoomFactor, 3.0);
  // Halves 600 x 3 / 2 = 900 and 400 x 3 / 2 = 600.
  EXPECT_EQ(view().viewWindow, (LayoutRect{300, 200, 2100, 1400}));
  EXPECT_FALSE(view().measureFrameShown);
  // The box's left-top (950, 450) at ((950 - 300) / 3, (450 - 200) / 3) = (216, 83).
  EXPECT_EQ(screen().pixel(230, 83), RedPixel);
  EXPECT_EQ(view().rulerOrigin, (LayoutPoint{216, 83}));
  w().tbtnZoomOutClick();
  EXPECT_EQ(view().zoomFactor, 4.0);
}

TEST_F(RulersAndZoom, ANewViewSizeRemakesTheBitmapsAndKeepsTheMeasureFrameInPlace) {
  viewSize(600, 400);
  frameAt(4.0);
  // A frame (10, 10)-(50, 40) in pixels is (40, 40)-(200, 160) in layout units.
  view().measureFrameShown = true;
  view().measureFrame = {10, 10, 50, 40};
  viewSize(500, 300);
  // Recentred about (1200, 800): (200, 200, 2200, 1400); the frame back in pixels.
  EXPECT_EQ(view().viewWindow, (LayoutRect{200, 200, 2200, 1400}));
  EXPECT_EQ(view().measureFrame, (LayoutRect{-40, -40, 0, -10}));
  EXPECT_EQ(ArrangerProbe::backBitmap(w()).size(), QSize(500, 300));
  EXPECT_EQ(ArrangerProbe::savedBackBitmap(w()).size(), QSize(500, 300));
  EXPECT_EQ(screen().size(), QSize(500, 300));
  EXPECT_EQ(view().viewClientRect, (LayoutRect{0, 0, 500, 300}));
  EXPECT_EQ(mouse().placePoint, (LayoutPoint{250, 150}));
  EXPECT_EQ(ArrangerProbe::xRulerBitmap(w()).size(), ArrangerProbe::imgXaxisRuler(w())->size());
  EXPECT_EQ(ArrangerProbe::yRulerBitmap(w()).size(), ArrangerProbe::imgYaxisRuler(w())->size());
  EXPECT_FALSE(view().rulerMarkShownX);
  EXPECT_FALSE(view().rulerMarkShownY);
}

TEST_F(RulersAndZoom, AMeasureFrameKeptOverANewSizeStandsOnTheViewAndTheBackBitmapOnly) {
  viewSize(600, 400);
  frameAt(4.0);  // (0, 0, 2400, 1600)
  addLine(1000, 500, 1, {}, RedStitches);
  // The frame (100, 100)-(200, 150) in pixels is (400, 400)-(800, 600) in layout units.
  view().measureFrameShown = true;
  view().measureFrame = {100, 100, 200, 150};
  viewSize(500, 300);
  // Recentred about (1200, 800): (200, 200, 2200, 1400); the frame (50, 50)-(150, 100).
  EXPECT_EQ(view().measureFrame, (LayoutRect{50, 50, 150, 100}));
  const QImage& back = ArrangerProbe::backBitmap(w());
  const QImage& saved = ArrangerProbe::savedBackBitmap(w());
  for (const QPoint p : {QPoint(100, 50), QPoint(150, 75), QPoint(100, 100), QPoint(50, 75)}) {
    EXPECT_EQ(screen().pixel(p), RedPixel) << p.x() << "," << p.y();
    EXPECT_EQ(back.pixel(p), RedPixel) << p.x() << "," << p.y();
    EXPECT_EQ(saved.pixel(p), White) << p.x() << "," << p.y();
  }
  // The layout was drawn at the new size first: the box's left-top (950, 450) at (187, 62).
  EXPECT_EQ(screen().pixel(195, 62), RedPixel);
  EXPECT_EQ(saved.pixel(195, 62), RedPixel);
  // RestoreView takes the frame away.
  w().RestoreView();
  EXPECT_EQ(screen().pixel(100, 50), White);
}

TEST_F(RulersAndZoom, MousePositionPitchAndSizeReadOuts) {
  QLabel* x = ArrangerProbe::lbRulerX(w());
  QLabel* y = ArrangerProbe::lbRulerY(w());
  view().rulerOrigin = {10, 20};
  // Zoom 4: 0.4 mm per pixel from the origin.
  w().ShowMousePosition(35, 33);
  EXPECT_EQ(x->text(), "10");   // 25 pixels
  EXPECT_EQ(y->text(), "5.2");  // 13 pixels
  w().ShowMousePosition(0, 20);
  EXPECT_EQ(x->text(), "-4");
  EXPECT_EQ(y->text(), "0");
  view().rulerUnit = 1;
  // 10 mm = 0.3937 in -> trunc(393.7 + 0.5) / 1000 = 0.394; 5.2 mm -> 0.2047 -> 0.205.
  w().ShowMousePosition(35, 33);
  EXPECT_EQ(x->text(), "0.394");
  EXPECT_EQ(y->text(), "0.205");

  QLabel* pitch = ArrangerProbe::lbPitch(w());
  struct PitchRow {
    std::int32_t tenths;
    const char* mm;
    const char* inches;
  };
  const PitchRow pitches[] = {{0, "0 mm", "0 In"}, {15, "1.5 mm", "0.059 In"}, {254, "25.4 mm", "1 In"}};
  for (const PitchRow& row : pitches) {
    view().currentPitch = row.tenths;
    w().ShowPitchMm();
    EXPECT_EQ(pitch->text(), row.mm);
    w().ShowPitchInch();
    EXPECT_EQ(pitch->text(), row.inches);
  }

  QLabel* width = ArrangerProbe::lbFontWidth(w());
  QLabel* height = ArrangerProbe::lbFontHeight(w());
  view().measureSize = {123, 45};
  view().rulerUnit = 0;
  w().ShowMeasureSize();
  EXPECT_EQ(width->text(), "12.3");
  EXPECT_EQ(height->text(), "4.5");
  view().measureSize = {254, 127};
  view().rulerUnit = 1;
  w().ShowMeasureSize();
  EXPECT_EQ(width->text(), "1");
  EXPECT_EQ(height->text(), "0.5");
}

}  // namespace
