// The layout window's view, shown offscreen with lines of stitched stub objects: the full
// drawing through the back bitmaps, the marks that only the view carries, the figures drawn
// twice to vanish, the rotation handles, the rulers and zoom.
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "tests/lan/lettering/ArrangerViewTestSupport.h"

namespace {

using namespace arrangertest;

constexpr ColorRef RedStitches = 0x000000FF;   // ColorRef: red in the low byte
constexpr ColorRef BlueStitches = 0x00FF0000;
constexpr QRgb RedPixel = 0xFFFF0000u;
constexpr QRgb BluePixel = 0xFF0000FFu;

class ViewDrawing : public ShownArranger {
 protected:
  // The view at `zoom` with layout point `origin` under its top-left pixel.
  void frameAt(double zoom, LayoutPoint origin = {0, 0}) {
    ShownArranger::frameAt(zoom);
    view().viewWindow.left += origin.x;
    view().viewWindow.right += origin.x;
    view().viewWindow.top += origin.y;
    view().viewWindow.bottom += origin.y;
  }
};

// One 100 x 100 object on a line centred at (1000, 500): box (950, 450)-(1050, 550). At zoom 4
// with the layout's (0, 0) at the view's top-left the box covers pixels (237, 112)-(262, 137):
// trunc(950 / 4) = 237, trunc(450 / 4) = 112, trunc(1050 / 4) = 262, trunc(550 / 4) = 137.
TEST_F(ViewDrawing, ALaterLineIsDrawnOverAnEarlierOne) {
  frameAt(4.0);
  addLine(1000, 500, 1, {}, RedStitches);
  addLine(1000, 500, 1, {}, BlueStitches);
  w().Redraw();
  const LayoutPoint onTopEdge{250, 112};
  EXPECT_EQ(pixelAt(onTopEdge), BluePixel);
  EXPECT_EQ(ArrangerProbe::backBitmap(w()).pixel(250, 112), BluePixel);

  std::swap((*ArrangerProbe::lineList(w()))[0], (*ArrangerProbe::lineList(w()))[1]);
  w().Redraw();
  EXPECT_EQ(pixelAt(onTopEdge), RedPixel);
  // Without a redraw on the view the drawing goes through the back bitmap: the same picture.
  w().RefreshView();
  EXPECT_EQ(pixelAt(onTopEdge), RedPixel);
  EXPECT_EQ(screen(), ArrangerProbe::backBitmap(w()));
}

TEST_F(ViewDrawing, FreeBaseLinesLieOverTheLinesAndAttachedOnesAreLeftToTheirLine) {
  frameAt(4.0);
  addLine(1000, 500, 1, {}, RedStitches);
  // A free base line across the object's middle, y = 500 -> pixel row 125 from x 225 to 275;
  // an attached one at y = 520 -> row 130.
  auto free = std::make_shared<TBaseLine>(btLine);
  free->AddDoublePoint(900, 500);
  free->AddDoublePoint(1100, 500);
  auto attached = std::make_shared<TBaseLine>(btLine);
  attached->AddDoublePoint(900, 520);
  attached->AddDoublePoint(1100, 520);
  attached->SetAttached(true);
  ArrangerProbe::baseLineList(w()) = std::make_unique<BaseLines>(BaseLines{free, attached});
  for (const bool onScreen : {true, false}) {
    if (onScreen) {
      w().Redraw();
    } else {
      w().RefreshView();
    }
    // The object's left edge (x 237) is red; the free base line crosses it in black on top.
    EXPECT_EQ(screen().pixel(237, 120), RedPixel) << onScreen;
    EXPECT_EQ(screen().pixel(237, 125), Black) << onScreen;
    EXPECT_EQ(screen().pixel(230, 125), Black) << onScreen;
    EXPECT_EQ(ArrangerProbe::backBitmap(w()).pixel(237, 125), Black) << onScreen;
    // The attached one is not drawn by the view.
    EXPECT_EQ(screen().pixel(230, 130), White) << onScreen;
  }
}

TEST_F(ViewDrawing, MarksStandOnTheViewOnlyAndRestoreViewTakesThemAway) {
  frameAt(4.0);
  TEmbLines& line = addLine(1000, 500, 1, {}, RedStitches);
  ArrangerProbe::currentLine(w()) = &line;
  w().Redraw();
  const QImage& back = ArrangerProbe::backBitmap(w());
  EXPECT_EQ(back, ArrangerProbe::savedBackBitmap(w()));

  // A corner dot (6-pixel disc, black not-XOR) round the left-top corner (237, 112): white
  // turns black on the view; the back bitmap keeps white.
  EXPECT_EQ(screen().pixel(235, 110), Black);
  EXPECT_EQ(back.pixel(235, 110), White);
  // The red arch-point dot at the centre (1000, 500) -> (250, 125), off both diagonals.
  EXPECT_EQ(screen().pixel(250, 123), RedPixel);
  EXPECT_EQ(back.pixel(250, 123), White);
  // The caret on the right edge of the last object, x = 262, from the box's top to its bottom.
  EXPECT_GT(differingPixels(screen(), back, QRect(259, 116, 7, 18)), 18);

  w().RestoreView();
  EXPECT_EQ(screen(), back);
  EXPECT_EQ(screen(), ArrangerProbe::savedBackBitmap(w()));

  w().RestoreViewAndMarks();
  EXPECT_EQ(screen().pixel(235, 110), Black);
  EXPECT_EQ(back.pixel(235, 110), White);
  w().UpdateRulers();
  screenshot("arranger_view.straight_line_with_marks");
}

TEST_F(ViewDrawing, FiguresDrawnTwiceLeaveTheViewAsItWas) {
  frameAt(4.0);
  TEmbLines& line = addLine(1000, 500, 3, {}, RedStitches);
  ArrangerProbe::currentLine(w()) = &line;
  w().Redraw();
  const QImage before = screen().copy();

  // The drag outline of the line, silver XOR, twice.
  ImageLayoutCanvas& canvas = *ArrangerProbe::viewCanvas(w());
  line.DrawDragOutline(canvas, 4.0, 1, 1, view().viewWindow, {40, 30}, {10, 10}, DragMove);
  EXPECT_NE(screen(), before);
  line.DrawDragOutline(canvas, 4.0, 1, 1, view().viewWindow, {40, 30}, {10, 10}, DragMove);
  EXPECT_EQ(screen(), before);

  // The cross pointer moved twice, then switched off: the lines are gone.
  view().crossPointerOn = true;
  w().MoveCrossPointer(100, 80);
  EXPECT_NE(screen(), before);
  w().MoveCrossPointer(150, 90);
  w().DrawCrossPointer();
  EXPECT_EQ(screen(), before);

  // A ruler mark moved on: the old one is gone, the new one stands.
  LayoutImageBox* ruler = ArrangerProbe::imgXaxisRuler(w());
  const int along = ArrangerProbe::imgYaxisRuler(w())->width();
  const QImage rulerBefore = ruler->Image().copy();
  w().ShowRulerMarks(100, 80);
  w().ShowRulerMarks(200, 90);
  const QRect oldMark(along + 100, 0, 1, rulerBefore.height());
  const QRect newMark(along + 200, 0, 1, rulerBefore.height());
  EXPECT_EQ(differingPixels(ruler->Image(), rulerBefore, oldMark), 0);
  EXPECT_EQ(differingPixels(ruler->Image(), rulerBefore, newMark), rulerBefore.height());
  // On the vertical ruler the mark is a row across its width at the mouse's y.
  LayoutImageBox* upright = ArrangerProbe::imgYaxisRuler(w());
  const QImage uprightBefore = ArrangerProbe::yRulerBitmap(w());
  const int across = uprightBefore.width();
  EXPECT_EQ(differingPixels(upright->Image(), uprightBefore, QRect(0, 80, across, 1)), 0);
  EXPECT_EQ(differingPixels(upright->Image(), uprightBefore, QRect(0, 90, across, 1)), across);
  EXPECT_EQ(differingPixels(upright->Image(), uprightBefore, QRect(0, 91, across, 1)), 0);

  // Rulers drawn afresh (the unit switch) carry no mark: the next one is drawn, and no mark is
  // left where the old one stood.
  w().DrawXRuler();
  w().DrawYRuler();
  w().ShowRulerMarks(150, 60);
  const QImage& rulerBitmap = ArrangerProbe::xRulerBitmap(w());
  const QImage& uprightBitmap = ArrangerProbe::yRulerBitmap(w());
  EXPECT_EQ(differingPixels(ruler->Image(), rulerBitmap, newMark), 0);
  EXPECT_EQ(differingPixels(ruler->Image(), rulerBitmap, QRect(along + 150, 0, 1, rulerBefore.height())),
            rulerBefore.height());
  EXPECT_EQ(differingPixels(upright->Image(), uprightBitmap, QRect(0, 90, across, 1)), 0);
  EXPECT_EQ(differingPixels(upright->Image(), uprightBitmap, QRect(0, 60, across, 1)), across);
}

TEST_F(ViewDrawing, RotationHandlesDarkenTheViewAtTheFourCornersAndAreLeftOutWithoutTheMarker) {
  // Zoom 1 with layout (700, 300) at the top-left: the box (950, 450)-(1050, 550) stands at
  // pixels (250, 150)-(350, 250), and each handle's 64 x 64 box round a corner is apart from
  // the others and from the centre dot at (300, 200).
  frameAt(1.0, {700, 300});
  TEmbLines& line = addLine(1000, 500, 1, {}, RedStitches);
  ArrangerProbe::currentLine(w()) = &line;
  mouse().editMode = 1;
  w().Redraw();
  const QImage& back = ArrangerProbe::backBitmap(w());
  const LayoutPoint corners[] = {{250, 150}, {250, 250}, {350, 150}, {350, 250}};
  for (const LayoutPoint c : corners) {
    EXPECT_GT(differingPixels(screen(), back, QRect(c.x - 32, c.y - 32, 64, 64)), 300) << c.x << "," << c.y;
  }
  // The bottom-right handle is the marker unturned (angle 0), its box from (318, 218): the
  // marker's ring pixel (41, 50) lies at (359, 268), outside the object, black.
  EXPECT_EQ(back.pixel(359, 268), White);
  EXPECT_EQ(screen().pixel(359, 268), Black);
  // The red dot on the line's centre (1000, 500) -> (300, 200), beside the object's diagonals.
  EXPECT_EQ(screen().pixel(300, 197), RedPixel);
  EXPECT_EQ(back.pixel(300, 197), White);
  // Each handle is the marker turned on the screen by its corner's angle (0 bottom-right, 1.57
  // top-right, 3.14 top-left, 4.71 bottom-left, each counter-clockwise): the ring's opening,
  // at marker pixel (40, 14), goes a quarter round the handle's centre each time, and the ring
  // opposite it, at (24, 50), with it. A turn by a quarter takes the offset (dx, dy) from the
  // centre (32, 32) to (dy, -dx).
  struct HandleRow {
    LayoutPoint boxTopLeft;
    LayoutPoint opening;  // in the handle's box: white
    LayoutPoint ring;     // in the handle's box: black
  };
  const HandleRow handles[] = {
      {{318, 218}, {40, 14}, {24, 50}},  // bottom-right, angle 0
      {{318, 118}, {14, 24}, {50, 40}},  // top-right, a quarter
      {{218, 118}, {24, 50}, {40, 14}},  // top-left, a half
      {{218, 218}, {50, 40}, {14, 24}},  // bottom-left, three quarters
  };
  for (const HandleRow& h : handles) {
    const LayoutPoint open{h.boxTopLeft.x + h.opening.x, h.boxTopLeft.y + h.opening.y};
    const LayoutPoint ring{h.boxTopLeft.x + h.ring.x, h.boxTopLeft.y + h.ring.y};
    EXPECT_EQ(screen().pixel(open.x, open.y), White) << h.boxTopLeft.x << "," << h.boxTopLeft.y;
    EXPECT_EQ(screen().pixel(ring.x, ring.y), Black) << h.boxTopLeft.x << "," << h.boxTopLeft.y;
  }
  w().UpdateRulers();
  screenshot("arranger_view.rotation_handles");

  w().RestoreView();
  EXPECT_EQ(screen(), back);

  ArrangerProbe::rotationMarker(w()) = QImage();
  w().Redraw();
  for (const LayoutPoint c : corners) {
    // Only the corner's 6-pixel dot is left.
    EXPECT_LE(differingPixels(screen(), back, QRect(c.x - 32, c.y - 32, 64, 64)), 40) << c.x << "," << c.y;
    EXPECT_GT(differingPixels(screen(), back, QRect(c.x - 4, c.y - 4, 8, 8)), 10) << c.x << "," << c.y;
  }
}

TEST_F(ViewDrawing, AStraightLinesCaretStandsAtTheSelectedObjectsLeftEdgeAcrossTheBox) {
  frameAt(4.0);
  // Three 100 x 100 objects across: the box (850, 450)-(1150, 550), rows 112 to 137 at zoom 4.
  // The middle one selected: its left edge x = 950 is column 237; the right edge x = 1050
  // (column 262), where the caret stands without a selection, stays clear.
  TEmbLines& line = addLine(1000, 500, 3, {}, RedStitches);
  ASSERT_EQ(line.GetBox(), (LayoutRect{850, 450, 1150, 550}));
  line.SetSelected(line.Objects()[1].get());
  ArrangerProbe::currentLine(w()) = &line;
  w().Redraw();
  const QImage& back = ArrangerProbe::backBitmap(w());
  EXPECT_EQ(ArrangerProbe::selectedObject(w()), line.Objects()[1].get());
  // The 3-pixel caret (columns 236 to 238) from the box's top row to its bottom row.
  EXPECT_GE(differingPixels(screen(), back, QRect(236, 113, 3, 24)), 3 * 24);
  EXPECT_EQ(differingPixels(screen(), back, QRect(260, 113, 5, 24)), 0);
}

TEST_F(ViewDrawing, ABentLinesCaretStandsOnTheObjectsOwnEdge) {
  frameAt(2.0, {200, 0});
  TEmbLines& line = addLine(1000, 500, 6, {}, RedStitches);
  line.SetArchPoint(1000, 300, true);
  ArrangerProbe::currentLine(w()) = &line;
  w().Redraw();
  const QImage& back = ArrangerProbe::backBitmap(w());
  // The arch point (1000, 300) carries the red dot at ((1000 - 200) / 2, 300 / 2) = (400, 150);
  // the seam between the middle objects runs through it, so look beside the seam.
  EXPECT_EQ(screen().pixel(397, 150), RedPixel);
  EXPECT_EQ(back.pixel(397, 150), White);
  // The caret follows the last object's turned right edge: between its two corners on the view.
  const TCornertPoints last = line.Objects().back()->GetCorners();
  const LayoutPoint top = onView(last.points[2]), bottom = onView(last.points[3]);
  const LayoutPoint middle{(top.x + bottom.x) / 2, (top.y + bottom.y) / 2};
  EXPECT_GT(differingPixels(screen(), back, QRect(middle.x - 2, middle.y - 2, 5, 5)), 3);
  // It ends with the edge: half the edge's length on beyond its lower end, still inside the
  // line's box, nothing is drawn (a straight line's caret would run on to the box's edge).
  const LayoutPoint beyond{bottom.x + (bottom.x - top.x) / 2, bottom.y + (bottom.y - top.y) / 2};
  const LayoutPoint boxTopLeft = onView(view().selectionCorners.points[0]);
  const LayoutPoint boxBottomRight = onView(view().selectionCorners.points[3]);
  ASSERT_TRUE(beyond.x > boxTopLeft.x && beyond.x < boxBottomRight.x && beyond.y > boxTopLeft.y &&
              beyond.y < boxBottomRight.y);
  EXPECT_EQ(differingPixels(screen(), back, QRect(beyond.x - 1, beyond.y - 1, 3, 3)), 0);
  w().UpdateRulers();
  screenshot("arranger_view.arched_line_with_marks");
}

TEST_F(ViewDrawing, AVerticalLinesCaretRunsAcrossTheBottomOfItsLastObject) {
  frameAt(2.0, {500, 0});
  // Four 100 x 100 objects down from y = 300: the box (950, 300)-(1050, 700); the last object's
  // bottom edge is the box's bottom edge, at pixel row 700 / 2 = 350, from x 225 to 275.
  TEmbLines& line = addLine(1000, 500, 4, {}, RedStitches, 1);
  ArrangerProbe::direction(w()) = 1;
  ArrangerProbe::currentLine(w()) = &line;
  w().Redraw();
  const QImage& back = ArrangerProbe::backBitmap(w());
  EXPECT_EQ(line.GetBox(), (LayoutRect{950, 300, 1050, 700}));
  // Away from the corner dots the 3-pixel caret inverts the row.
  EXPECT_GE(differingPixels(screen(), back, QRect(235, 349, 30, 3)), 30);
  EXPECT_EQ(differingPixels(screen(), back, QRect(235, 340, 30, 5)), 0);
  w().UpdateRulers();
  screenshot("arranger_view.vertical_line_with_marks");
}

TEST_F(ViewDrawing, TheCrossPointerFollowsTheMouseWhileItsButtonIsDown) {
  frameAt(4.0);
  addLine(1000, 500, 1, {}, RedStitches);
  w().Redraw();
  const QImage before = screen().copy();
  QToolButton* button = ArrangerProbe::tbtnCrossPointa(w());
  // Up: the mouse moves draw nothing.
  w().MoveCrossPointer(100, 80);
  EXPECT_EQ(screen(), before);

  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(button->isChecked());
  EXPECT_TRUE(view().crossPointerOn);
  w().MoveCrossPointer(100, 80);
  // Yellow XOR on white: blue, over the view's full width and height, the crossing point
  // drawn twice and so left white.
  EXPECT_EQ(screen().pixel(100, 5), 0xFF0000FFu);
  EXPECT_EQ(screen().pixel(5, 80), 0xFF0000FFu);
  EXPECT_EQ(screen().pixel(100, 80), White);
  EXPECT_EQ(view().crossPointerPos, (LayoutPoint{100, 80}));
  // A full drawing puts the cross back where it was.
  w().Redraw();
  EXPECT_EQ(screen().pixel(100, 5), 0xFF0000FFu);

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(view().crossPointerOn);
  EXPECT_EQ(view().crossPointerPos, (LayoutPoint{-1, -1}));
  EXPECT_EQ(screen(), before);
}

TEST_F(ViewDrawing, ANewSizeWithoutLinesLeavesTheViewWhite) {
  ArrangerProbe::pbxView(w())->setFixedSize(300, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(screen().size(), QSize(300, 200));
  EXPECT_EQ(pixelsOf(screen(), White, screen().rect()), 300 * 200);
  EXPECT_EQ(view().zoomFactor, 4.0);
}

TEST_F(ViewDrawing, ANewWindowDrawsNothingAndIgnoresZoom) {
  const LayoutViewState before = view();
  w().RefreshView();
  w().tbtnZoomInClick();
  w().tbtnZoomOutClick();
  w().tbtnZoomAllClick();
  EXPECT_EQ(view().zoomFactor, 4.0);
  EXPECT_EQ(view().viewWindow, before.viewWindow);
  EXPECT_EQ(view().rulerOrigin, (LayoutPoint{0, 0}));
  EXPECT_EQ(pixelsOf(screen(), White, screen().rect()), screen().width() * screen().height());
}

}  // namespace
