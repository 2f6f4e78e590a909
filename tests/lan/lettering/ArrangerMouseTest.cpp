// Mouse editing in the layout view, driven with real mouse events on the real window shown on
// the offscreen platform. The lines hold objects of chosen sizes (LineTestSupport.h): two
// objects 80 wide, 80 above and 80 below the axis, on a line centred at layout (1000, 600), so
// the line's box is (920, 520)-(1080, 680), the first object covers x 920..1000 and the second
// 1000..1080, and the arch point stands on the centre. At zoom 4 with the view at the layout's
// origin that box is the view rectangle (230, 130)-(270, 170) and the centre the pixel
// (250, 150). Every figure below is worked out from those numbers by the mouse's rules.
//
// Moves with the button held go through QTest (it remembers the button pressed); moves without
// a button are sent as plain mouse-move events, since QTest only moves the cursor for them.

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "common/formats/ZorvoTap.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TfrmArranger.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/lettering/model/LineTestSupport.h"
#include "tests/support/TempFolder.h"

void PrintTo(const LayoutPoint& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }
void PrintTo(const LayoutRect& r, std::ostream* out) {
  *out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

namespace {

constexpr double Pi = std::numbers::pi;
constexpr LayoutPoint Centre{1000, 600};
// View pixels at zoom 4 from the layout's origin.
const QPoint FirstObject{235, 140};    // layout (940, 560): inside the first object, off every handle
const QPoint SecondObject{265, 140};   // layout (1060, 560)
const QPoint ArchPoint{250, 150};      // layout (1000, 600)
const QPoint TopLeft{230, 130};        // layout (920, 520)
const QPoint BottomRight{270, 170};    // layout (1080, 680)
const QPoint Empty{330, 230};          // layout (1320, 920): nothing there

StubSizes objectSizes() {
  StubSizes s;
  s.width = 80;
  s.height = 80;
  s.top = 80;
  s.bottom = -80;
  // Chained ("Horizontal by start-end base"): each design runs 80 to the right.
  s.maxX = 80;
  s.minX = 0;
  s.maxY = 80;
  s.minY = -80;
  s.endX = 80;
  return s;
}

class ArrangerMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view = ArrangerProbe::pbxView(window);
    ASSERT_GE(view->width(), 340);
    ASSERT_GE(view->height(), 240);
    setZoom(4.0, {0, 0});
  }

  TEmbLines* addLine(int direction, int objects = 2, LayoutPoint centre = Centre,
                     const StubSizes& sizes = objectSizes()) {
    auto line = std::make_unique<TEmbLines>(PluginBinder("/nonexistent"), direction, 0, centre.x, centre.y, 0,
                                            TDrawParameter{});
    for (int i = 0; i < objects; ++i) line->InsertLoaded(makeStub(sizes));
    auto& lines = ArrangerProbe::lineList(window);
    if (!lines) lines = std::make_unique<LayoutLines>();
    lines->push_back(std::move(line));
    window.Redraw();
    return lines->back().get();
  }

  // An empty layout without history, the view's state as it was.
  void emptyLayout() {
    ArrangerProbe::currentLine(window) = nullptr;
    ArrangerProbe::selectedObject(window) = nullptr;
    ArrangerProbe::lineList(window).reset();
    ArrangerProbe::undoHistory(window).reset();
    ArrangerProbe::modified(window) = false;
  }

  void setZoom(double zoom, LayoutPoint origin) {
    LayoutViewState& state = ArrangerProbe::view(window);
    state.zoomFactor = zoom;
    state.viewWindow = {origin.x, origin.y, origin.x + static_cast<std::int32_t>(view->width() * zoom),
                        origin.y + static_cast<std::int32_t>(view->height() * zoom)};
  }

  void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(view, button, Qt::NoModifier, at);
  }
  void drag(QPoint to) { QTest::mouseMove(view, to); }
  void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(view, button, Qt::NoModifier, at);
  }
  void click(QPoint at) {
    press(at);
    release(at);
  }
  void hover(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
  }

  TEmbLines* current() { return ArrangerProbe::currentLine(window); }
  LayoutMouseState& mouse() { return ArrangerProbe::mouse(window); }
  int undoCount() {
    const auto& history = ArrangerProbe::undoHistory(window);
    return history ? history->UndoCount() : 0;
  }
  // The kind of the newest recorded action; -1 when nothing is recorded.
  int newestKind() {
    const auto& history = ArrangerProbe::undoHistory(window);
    const TEditActionEmb* newest = history ? history->NewestUndoable() : nullptr;
    return newest ? newest->GetKind() : -1;
  }
  void undo() { ArrangerProbe::tbtnUndo(window)->click(); }
  void redo() { ArrangerProbe::tbtnRedo(window)->click(); }
  QString fontBoxCaption() { return ArrangerProbe::gbxFont(window)->title(); }
  QImage screen() { return view->Image().copy(); }

  void saveScreenshot(const char* name) {
    if (const QByteArray folder = qgetenv("ZV_SCREENSHOT_DIR"); !folder.isEmpty()) {
      // The read-outs' labels take their new widths when the window lays itself out again.
      QApplication::processEvents();
      window.grab().save(QString::fromLocal8Bit(folder) + '/' + QString::fromLatin1(name) + ".png");
    }
  }

  TfrmArranger window;
  LayoutImageBox* view = nullptr;
};

TEST_F(ArrangerMouse, TheTopmostLineIsHitFirst) {
  // The second line, later in the list, stands 40 units to the right: x 960..1120.
  TEmbLines* first = addLine(0);
  TEmbLines* second = addLine(0, 2, {1040, 600});
  struct Case {
    QPoint at;
    TEmbLines* expected;
  };
  const Case cases[] = {
      {{235, 140}, first},   // x 940: only the first line
      {{255, 140}, second},  // x 1020: both; the later one is on top
      {{275, 140}, second},  // x 1100: only the second
  };
  for (const Case& c : cases) {
    click(Empty);
    ASSERT_EQ(current(), nullptr);
    press(c.at);
    EXPECT_EQ(current(), c.expected) << c.at.x();
    EXPECT_EQ(mouse().hitCode, 1);
    EXPECT_EQ(mouse().dragKind, 0);
    release(c.at);
  }
}

TEST_F(ArrangerMouse, ACornerHandleIsHitWithinThirtyUnitsAtAnyZoom) {
  struct Case {
    const char* name;
    double zoom;
    LayoutPoint origin;
    QPoint object;  // selects the line
    QPoint at;
    int hitCode;
  };
  // Zoom 4: the top-left corner at (230, 130); 7 pixels left is 28 units off, 8 pixels 32.
  // Zoom 0.5 from (1000, 600): the bottom-right corner at (160, 160); 60 pixels right is
  // 30 units off, 62 pixels 31.
  const Case cases[] = {
      {"zoom 4, on the corner", 4.0, {0, 0}, FirstObject, TopLeft, 2},
      {"zoom 4, 7 px off", 4.0, {0, 0}, FirstObject, {223, 130}, 2},
      {"zoom 4, 8 px off", 4.0, {0, 0}, FirstObject, {222, 130}, 0},
      {"zoom 0.5, 60 px off", 0.5, {1000, 600}, {80, 40}, {220, 160}, 5},
      {"zoom 0.5, 62 px off", 0.5, {1000, 600}, {80, 40}, {222, 160}, 0},
  };
  TEmbLines* line = addLine(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setZoom(c.zoom, c.origin);
    click(c.object);
    ASSERT_EQ(current(), line);
    press(c.at);
    EXPECT_EQ(mouse().hitCode, c.hitCode);
    if (c.hitCode != 0) {
      EXPECT_EQ(current(), line);
      EXPECT_EQ(mouse().editMode, 1);
      EXPECT_EQ(mouse().dragKind, 1);
      EXPECT_FALSE(mouse().bandActive);
    } else {
      EXPECT_EQ(current(), nullptr);
      EXPECT_EQ(mouse().editMode, 0);
      EXPECT_EQ(mouse().dragKind, 10);
      EXPECT_TRUE(mouse().bandActive);
    }
    release(c.at);
    EXPECT_EQ(mouse().editMode, 0);
    EXPECT_FALSE(mouse().mouseDown);
    EXPECT_EQ(undoCount(), 0);
  }
}

TEST_F(ArrangerMouse, ADragMovesTheLineByTheTruncatedLayoutDistance) {
  struct Case {
    const char* name;
    bool selectFirst;  // the line is current before the press
    double zoom;
    LayoutPoint origin;
    QPoint from;
    std::vector<QPoint> path;  // moves with the button down; the last is the release point
    Qt::MouseButton button;
    LayoutPoint moved;
    bool recorded;
  };
  const Case cases[] = {
      {"the first press on a corner moves", false, 4.0, {0, 0}, TopLeft, {{240, 135}}, Qt::LeftButton,
       {40, 20}, true},
      {"the first press on the arch point moves", false, 4.0, {0, 0}, ArchPoint, {{260, 150}}, Qt::LeftButton,
       {40, 0}, true},
      {"an object of the current line", true, 4.0, {0, 0}, FirstObject, {{240, 140}, {245, 145}},
       Qt::LeftButton, {40, 20}, true},
      {"any button alike", true, 4.0, {0, 0}, FirstObject, {{245, 145}}, Qt::RightButton, {40, 20}, true},
      // Zoom 0.5 from (900, 500): the first object's (940, 560) is pixel (80, 120).
      {"one pixel at zoom 0.5 is recorded as nothing", true, 0.5, {900, 500}, {80, 120}, {{81, 120}},
       Qt::LeftButton, {0, 0}, true},
      // (-3, 3) pixels are (-1.5, 1.5) units, cut toward zero on both sides.
      {"a pixel and a half left and down at zoom 0.5", true, 0.5, {900, 500}, {80, 120}, {{77, 123}},
       Qt::LeftButton, {-1, 1}, true},
      {"back to the start", true, 4.0, {0, 0}, FirstObject, {{245, 145}, FirstObject}, Qt::LeftButton, {0, 0},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyLayout();
    setZoom(c.zoom, c.origin);
    TEmbLines* line = addLine(0);
    if (c.selectFirst) {
      click(c.from);
      ASSERT_EQ(current(), line);
    }
    const LayoutPoint placeBefore = mouse().placePoint;
    press(c.from, c.button);
    EXPECT_EQ(current(), line);
    EXPECT_EQ(mouse().dragKind, 0);
    for (const QPoint& to : c.path) drag(to);
    release(c.path.back(), c.button);

    // The place of the next design follows the line by the view distance.
    const QPoint d = c.path.back() - c.from;
    EXPECT_EQ(mouse().placePoint, (LayoutPoint{placeBefore.x + d.x(), placeBefore.y + d.y()}));

    EXPECT_EQ(line->GetCentre(), (LayoutPoint{Centre.x + c.moved.x, Centre.y + c.moved.y}));
    EXPECT_EQ(undoCount(), c.recorded ? 1 : 0);
    EXPECT_EQ(ArrangerProbe::modified(window), c.recorded);
    if (c.recorded) {
      EXPECT_EQ(newestKind(), eaMoveLine);
      EXPECT_EQ(mouse().editOffset, c.moved);
      undo();
      EXPECT_EQ(line->GetCentre(), Centre);
    }
  }
}

// Objects 10 wide and 20 high: two of them make the line's box (990, 590)-(1010, 610), so its
// top-left corner is 10 units from the centre and a press on the centre grabs that corner.
StubSizes smallSizes() {
  StubSizes s = objectSizes();
  s.width = 10;
  s.height = 20;
  s.top = 10;
  s.bottom = -10;
  s.maxX = 10;
  s.maxY = 10;
  s.minY = -10;
  s.endX = 10;
  return s;
}

TEST_F(ArrangerMouse, ACornerOfTheCurrentLineTurnsItUnlessTheTurnStartsOrEndsOnTheCentre) {
  struct Case {
    const char* name;
    StubSizes sizes;
    QPoint pressAt;
    int hitCode;
    QPoint releaseAt;
    double angle;
    bool recorded;
  };
  // From the bottom-right corner (1080, 680), 45 degrees below the centre on the right, to
  // straight below the centre (1000, 680): the line turns by 0 - pi/4. A turn from the centre
  // of the small line to (1040, 680) would sweep an angle from a point that has none.
  const Case cases[] = {
      {"released below the centre", objectSizes(), BottomRight, 5, {250, 170}, -Pi / 4, true},
      {"released on the centre", objectSizes(), BottomRight, 5, ArchPoint, 0.0, false},
      {"pressed on the centre", smallSizes(), ArchPoint, 2, {260, 170}, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyLayout();
    TEmbLines* line = addLine(0, 2, Centre, c.sizes);
    click(c.pressAt);  // the first press only selects the line
    ASSERT_EQ(current(), line);
    press(c.pressAt);
    EXPECT_EQ(mouse().hitCode, c.hitCode);
    EXPECT_EQ(mouse().editMode, 1);
    EXPECT_EQ(mouse().dragKind, 1);
    drag({260, 170});
    drag(c.releaseAt);
    release(c.releaseAt);
    EXPECT_NEAR(line->RotationAngle(), c.angle, 1e-12);
    EXPECT_EQ(line->GetCentre(), Centre);
    EXPECT_EQ(undoCount(), c.recorded ? 1 : 0);
    EXPECT_EQ(ArrangerProbe::modified(window), c.recorded);
    EXPECT_EQ(mouse().editMode, 0);
    EXPECT_EQ(mouse().dragKind, 0);
    if (c.recorded) {
      EXPECT_EQ(newestKind(), eaRotateLine);
      undo();
      EXPECT_NEAR(line->RotationAngle(), 0.0, 1e-12);
    }
  }
}

TEST_F(ArrangerMouse, AClickOnACornerShowsTheHandlesOnlyWhileHeld) {
  TEmbLines* line = addLine(0);
  click(FirstObject);
  hover(FirstObject);
  ASSERT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
  press(TopLeft);
  EXPECT_EQ(mouse().editMode, 1);
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);  // turning has no sizing cursor
  release(TopLeft);
  EXPECT_EQ(current(), line);
  EXPECT_EQ(mouse().editMode, 0);
  EXPECT_EQ(mouse().dragKind, 0);
  EXPECT_EQ(line->RotationAngle(), 0.0);
  EXPECT_EQ(line->GetCentre(), Centre);
  EXPECT_EQ(undoCount(), 0);
}

// While a corner is held a second button is pressed: on an object it neither moves nor turns
// the line and its click ends the turn; on the arch point it ends the turn and grabs nothing.
TEST_F(ArrangerMouse, ASecondButtonWhileACornerIsHeld) {
  struct Case {
    const char* name;
    QPoint at;
    int hitCode;
    int dragKindAtPress;
    int editModeAtPress;
  };
  const Case cases[] = {
      {"on an object", SecondObject, 1, 1, 1},
      {"on the arch point", ArchPoint, 6, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyLayout();
    TEmbLines* line = addLine(0);
    click(FirstObject);
    press(TopLeft, Qt::LeftButton);
    ASSERT_EQ(mouse().editMode, 1);
    press(c.at, Qt::RightButton);
    EXPECT_EQ(current(), line);
    EXPECT_EQ(mouse().hitCode, c.hitCode);
    EXPECT_EQ(mouse().dragKind, c.dragKindAtPress);
    EXPECT_EQ(mouse().editMode, c.editModeAtPress);
    const QImage atPress = screen();
    drag({c.at.x() + 10, c.at.y() + 5});
    EXPECT_EQ(screen(), atPress);  // no outline follows
    drag(c.at);
    release(c.at, Qt::RightButton);
    EXPECT_EQ(mouse().editMode, 0);
    EXPECT_NE(mouse().dragKind, 1);
    release(TopLeft, Qt::LeftButton);
    EXPECT_EQ(line->GetCentre(), Centre);
    EXPECT_EQ(line->RotationAngle(), 0.0);
    EXPECT_EQ(line->GetArchPoint(), Centre);
    EXPECT_EQ(undoCount(), 0);
  }
}

TEST_F(ArrangerMouse, TheArchPointBendsTheLine) {
  struct Case {
    const char* name;
    int direction;
    int undoAfterFirstMove;
    LayoutPoint archAfterFirstMove;
  };
  // Dragged from the centre up to (250, 140) and (250, 130): layout (1000, 560), (1000, 520).
  const Case cases[] = {
      {"chained: recorded at the first move, reshaped live", 2, 1, {1000, 560}},
      {"across: recorded at the release", 0, 0, {1000, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyLayout();
    TEmbLines* line = addLine(c.direction);
    click(FirstObject);
    EXPECT_EQ(ArrangerProbe::direction(window), c.direction);
    EXPECT_EQ(ArrangerProbe::rgpDirectionItems(window)->checkedId(), c.direction);
    press(ArchPoint);
    EXPECT_EQ(mouse().hitCode, 6);
    EXPECT_EQ(mouse().dragKind, 2);
    drag({250, 140});
    EXPECT_EQ(undoCount(), c.undoAfterFirstMove);
    EXPECT_EQ(line->GetArchPoint(), c.archAfterFirstMove);
    drag({250, 130});
    EXPECT_EQ(undoCount(), c.undoAfterFirstMove);
    release({250, 130});
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(newestKind(), eaBendLine);
    EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 520}));
    EXPECT_TRUE(ArrangerProbe::modified(window));
    EXPECT_FALSE(mouse().bendRecorded);
    undo();
    EXPECT_EQ(line->GetArchPoint(), Centre);
    redo();
    EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 520}));
  }
}

// The arch point's new place is the view pixel taken into the layout by parts: the product with
// the zoom is cut before the view origin is added. Above the layout's origin that differs from
// cutting the sum: at zoom 0.5 from (-1100, -700) the row 151 is -700 + 75 = -625, not
// trunc(75.5 - 700) = -624.
TEST_F(ArrangerMouse, TheArchPointGoesToTheReleasePointByParts) {
  struct Case {
    const char* name;
    int direction;
  };
  const Case cases[] = {
      {"across", 0},
      {"chained", 2},
  };
  // The line centred at (-1000, -600) stands at the view pixel (200, 200); its box
  // (-1080, -680)-(-920, -520) covers the pixels (40, 40)-(360, 360).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyLayout();
    setZoom(0.5, {-1100, -700});
    TEmbLines* line = addLine(c.direction, 2, {-1000, -600});
    click({120, 120});  // layout (-1040, -640): an object, off every handle
    ASSERT_EQ(current(), line);
    press({200, 200});
    ASSERT_EQ(mouse().dragKind, 2);
    drag({200, 170});
    drag({200, 151});
    if (c.direction == 2) {
      EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{-1000, -625}));  // reshaped live
    }
    release({200, 151});
    EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{-1000, -625}));
    EXPECT_EQ(undoCount(), 1);
  }
}

// A chained line reshapes while its arch point is dragged; a drag that comes back to where it
// was pressed has still reshaped it, so it ends like any bend and the next bend is recorded anew.
TEST_F(ArrangerMouse, AChainedBendBroughtBackToItsStartStillEnds) {
  TEmbLines* line = addLine(2);
  click({255, 140});
  ASSERT_EQ(current(), line);
  press(ArchPoint);
  drag({250, 140});
  ASSERT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 560}));
  drag(ArchPoint);
  release(ArchPoint);
  EXPECT_EQ(line->GetArchPoint(), Centre);
  EXPECT_EQ(undoCount(), 1);
  EXPECT_FALSE(mouse().bendRecorded);
  EXPECT_TRUE(ArrangerProbe::modified(window));

  press(ArchPoint);
  drag({250, 135});
  EXPECT_EQ(undoCount(), 2);
  release({250, 135});
  EXPECT_EQ(line->GetArchPoint(), (LayoutPoint{1000, 540}));
  undo();
  EXPECT_EQ(line->GetArchPoint(), Centre);
}

TEST_F(ArrangerMouse, TheArchPointOfALineThatCannotBendDoesNothingOrStartsABand) {
  // A single object does not bend: the drag does nothing.
  TEmbLines* single = addLine(0, 1);
  // One object of 80 around (1000, 600): box (960, 520)-(1040, 680).
  click({245, 140});
  ASSERT_EQ(current(), single);
  press(ArchPoint);
  EXPECT_EQ(mouse().hitCode, 6);
  EXPECT_EQ(mouse().dragKind, 10);
  drag({250, 130});
  release({250, 130});
  EXPECT_EQ(single->GetArchPoint(), Centre);
  EXPECT_EQ(single->GetCentre(), Centre);
  EXPECT_EQ(undoCount(), 0);

  // The arch point of a line laid on a base line is pressed like empty view.
  emptyLayout();
  TEmbLines* onBase = addLine(0);
  auto baseLine = std::make_shared<TBaseLine>(btLine);
  baseLine->AddPoint(920, 600);
  baseLine->AddPoint(1080, 600);
  onBase->AttachBaseLine(baseLine);
  ASSERT_EQ(onBase->GetArchPoint(), Centre);
  press(ArchPoint);
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(mouse().hitCode, 0);
  EXPECT_EQ(mouse().dragKind, 10);
  EXPECT_TRUE(mouse().bandActive);
  EXPECT_EQ(mouse().placePoint, (LayoutPoint{250, 150}));
  release(ArchPoint);
  EXPECT_FALSE(mouse().bandActive);

  // Once that line is current its arch point grabs nothing: the line stays, no band starts.
  click(FirstObject);
  ASSERT_EQ(current(), onBase);
  press(ArchPoint);
  EXPECT_EQ(current(), onBase);
  EXPECT_EQ(mouse().hitCode, 6);
  EXPECT_EQ(mouse().dragKind, 10);
  EXPECT_FALSE(mouse().bandActive);
  drag({250, 130});
  release({250, 130});
  EXPECT_EQ(onBase->GetArchPoint(), Centre);
  EXPECT_EQ(onBase->GetCentre(), Centre);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_FALSE(ArrangerProbe::modified(window));
}

TEST_F(ArrangerMouse, ABandMeasuresOnlyWholeLines) {
  struct Case {
    const char* name;
    QPoint from;
    QPoint to;
    bool measured;
    LayoutPoint size;    // of the lines measured
    LayoutRect frame;    // around them, in view pixels
    bool lastMoveAtTheEnd = true;
  };
  // Beside the line of two objects stands a line of one object without width: layout x 1400,
  // y 520..680, the view column 350 from row 130 to 170.
  const LayoutRect aroundTheLine{230, 130, 270, 170};
  const Case cases[] = {
      {"around the line", {220, 120}, {280, 180}, true, {160, 160}, aroundTheLine},
      {"released past the last move", {220, 120}, {280, 180}, true, {160, 160}, aroundTheLine, false},
      {"drawn backwards", {280, 180}, {220, 120}, true, {160, 160}, aroundTheLine},
      {"over part of the line", {220, 120}, {250, 180}, false, {}, {}},
      {"no width", {220, 120}, {220, 180}, false, {}, {}},
      {"no height", {220, 120}, {280, 120}, false, {}, {}},
      {"around the line without width", {340, 120}, {360, 180}, true, {0, 160}, {350, 130, 350, 170}},
      {"no width, along the line without width", {350, 120}, {350, 180}, false, {}, {}},
  };
  addLine(0);
  StubSizes noWidth = objectSizes();
  noWidth.width = 0;
  noWidth.maxX = 0;
  noWidth.endX = 0;
  addLine(0, 1, {1400, 600}, noWidth);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    click(Empty);
    press(c.from);
    EXPECT_TRUE(mouse().bandActive);
    drag({(c.from.x() + c.to.x()) / 2, (c.from.y() + c.to.y()) / 2});
    if (c.lastMoveAtTheEnd) drag(c.to);
    release(c.to);
    EXPECT_FALSE(mouse().bandActive);
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(ArrangerProbe::view(window).measureFrameShown, c.measured);
    if (c.measured) {
      EXPECT_EQ(fontBoxCaption(), QStringLiteral("Rect"));
      EXPECT_TRUE(ArrangerProbe::gbxFont(window)->isVisible());
      EXPECT_EQ(ArrangerProbe::view(window).measureSize, c.size);
      EXPECT_EQ(ArrangerProbe::view(window).measureFrame, c.frame);
      // The frame is red on the screen, never in the drawing behind it.
      const QPoint top{(c.frame.left + c.frame.right) / 2, c.frame.top};
      const QPoint right{c.frame.right, (c.frame.top + c.frame.bottom) / 2};
      EXPECT_EQ(view->Image().pixel(top), qRgb(255, 0, 0));
      EXPECT_EQ(view->Image().pixel(right), qRgb(255, 0, 0));
      EXPECT_NE(ArrangerProbe::backBitmap(window).pixel(top), qRgb(255, 0, 0));
    } else {
      EXPECT_EQ(fontBoxCaption(), QString());
      EXPECT_EQ(screen(), ArrangerProbe::backBitmap(window));
    }
  }
  // The next press takes the frame away.
  press(Empty);
  EXPECT_FALSE(ArrangerProbe::view(window).measureFrameShown);
  EXPECT_EQ(ArrangerProbe::lbFontWidth(window)->text(), QStringLiteral("0"));
  release(Empty);
}

TEST_F(ArrangerMouse, FiguresThatFollowTheMouseLeaveNoTrace) {
  addLine(0);
  click(FirstObject);
  press(FirstObject);
  const QImage outlineAtTheObjects = screen();
  drag({245, 145});
  EXPECT_NE(screen(), outlineAtTheObjects);
  drag(FirstObject);
  EXPECT_EQ(screen(), outlineAtTheObjects);
  release(FirstObject);

  // A turn shows no outline while the pointer stands on the centre.
  press(BottomRight);
  const QImage handlesAndOutline = screen();
  drag(ArchPoint);
  drag({260, 170});
  drag(BottomRight);
  EXPECT_EQ(screen(), handlesAndOutline);
  release(BottomRight);

  press(Empty);
  const QImage beforeTheBand = screen();
  drag({340, 240});
  // The band is yellow XOR: on its right edge every pixel is the one below with red and green
  // turned over.
  EXPECT_EQ(screen().pixel(340, 235), beforeTheBand.pixel(340, 235) ^ 0x00FFFF00u);
  drag({335, 238});
  drag(Empty);
  EXPECT_EQ(screen(), beforeTheBand);
  release(Empty);
}

// Without lines a press still marks the place of the next design and a band measures nothing.
TEST_F(ArrangerMouse, APressWithoutLines) {
  emptyLayout();
  press(Empty);
  EXPECT_EQ(mouse().placePoint, (LayoutPoint{330, 230}));
  EXPECT_EQ(mouse().hitCode, 0);
  EXPECT_TRUE(mouse().bandActive);
  const QImage before = screen();
  drag({360, 260});
  EXPECT_EQ(screen(), before);  // no band is drawn
  release({360, 260});
  EXPECT_FALSE(mouse().bandActive);
  EXPECT_FALSE(ArrangerProbe::view(window).measureFrameShown);
  EXPECT_EQ(fontBoxCaption(), QString());
}

// The keys go to the direction panel after a press in the view, not to the step edit.
TEST_F(ArrangerMouse, APressTakesTheKeysToTheDirectionPanel) {
  addLine(0);
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* stepEdit = ArrangerProbe::edViewMoveValue(window);
  stepEdit->setFocus();
  ASSERT_TRUE(stepEdit->hasFocus());
  click(FirstObject);
  EXPECT_TRUE(ArrangerProbe::rgpDirection(window)->isAncestorOf(QApplication::focusWidget()));
  EXPECT_FALSE(stepEdit->hasFocus());
}

TEST_F(ArrangerMouse, AClickSelectsTheLineThenItsObjects) {
  TEmbLines* line = addLine(0);
  click(FirstObject);
  EXPECT_EQ(current(), line);
  // The click that selects a line shows its size: 160 x 160 units.
  EXPECT_EQ(fontBoxCaption(), QStringLiteral("Letters"));
  EXPECT_EQ(ArrangerProbe::view(window).measureSize, (LayoutPoint{160, 160}));
  EXPECT_EQ(ArrangerProbe::lbFontWidth(window)->text(), QStringLiteral("16"));
  EXPECT_EQ(ArrangerProbe::lbFontHeight(window)->text(), QStringLiteral("16"));

  click(SecondObject);
  EXPECT_EQ(line->GetSelected(), line->Objects()[1].get());
  EXPECT_EQ(ArrangerProbe::selectedObject(window), line->Objects()[1].get());
  EXPECT_EQ(fontBoxCaption(), QString());
  click(FirstObject);
  EXPECT_EQ(line->GetSelected(), line->Objects()[0].get());
  EXPECT_EQ(line->GetCentre(), Centre);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_FALSE(ArrangerProbe::modified(window));
}

TEST_F(ArrangerMouse, TheCursorShowsWhatAPressWouldGrab) {
  struct Case {
    const char* name;
    int direction;
    double angle;
    QPoint at;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {"an object", 0, 0.0, FirstObject, Qt::SizeAllCursor},
      {"nothing", 0, 0.0, Empty, Qt::ArrowCursor},
      {"the arch point across", 0, 0.0, ArchPoint, Qt::SizeVerCursor},
      {"the arch point chained", 2, 0.0, ArchPoint, Qt::SizeVerCursor},
      {"the arch point down", 1, 0.0, ArchPoint, Qt::SizeHorCursor},
      {"turned 45 degrees", 0, Pi / 4, ArchPoint, Qt::SizeFDiagCursor},
      {"turned -45 degrees", 0, -Pi / 4, ArchPoint, Qt::SizeBDiagCursor},
      {"down, turned 45 degrees", 1, Pi / 4, ArchPoint, Qt::SizeBDiagCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyLayout();
    TEmbLines* line = addLine(c.direction);
    ArrangerProbe::currentLine(window) = line;
    ArrangerProbe::direction(window) = c.direction;
    line->SetRotationAngle(c.angle);
    view->setCursor(Qt::IBeamCursor);
    hover(c.at);
    EXPECT_EQ(view->cursor().shape(), c.shape);
  }
  // Over a corner the cursor stays as it was.
  emptyLayout();
  TEmbLines* line = addLine(0);
  ArrangerProbe::currentLine(window) = line;
  hover(FirstObject);
  hover(TopLeft);
  EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
  // Hovering over another object leaves the line's selection alone.
  TEmbroidery* second = line->Objects()[1].get();
  line->SetSelected(second);
  ArrangerProbe::selectedObject(window) = second;
  hover(FirstObject);
  EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(line->GetSelected(), second);
}

// A layout of real designs with a measure frame around one line, for the review's screenshot.
TEST_F(ArrangerMouse, AMeasureFrameAroundARealLine) {
  TempFolder folder;
  std::vector<StitchRecord> zigzag;
  for (int i = 0; i < 10; ++i) {
    zigzag.push_back(StitchRecord::Move(10, 80));
    zigzag.push_back(StitchRecord::Move(10, -80));
  }
  zigzag.push_back(StitchRecord::End());
  const std::filesystem::path design = folder / "zigzag.tap";
  ASSERT_TRUE(writeZorvoTapFile(zigzag, design));

  auto& lines = ArrangerProbe::lineList(window);
  lines = std::make_unique<LayoutLines>();
  for (const LayoutPoint at : {LayoutPoint{500, 300}, LayoutPoint{600, 700}}) {
    auto line =
        std::make_unique<TEmbLines>(PluginBinder(ZV_PLUGIN_DIR), 0, 0, at.x, at.y, 20, TDrawParameter{});
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(line->AddObject(design.string(), at.x, at.y, 2, 0, DesignObject, 0), 0);
    }
    lines->push_back(std::move(line));
  }
  window.Redraw();
  // The band runs from layout (160, 200) to (880, 440): around the first line only.
  const LayoutRect bounds = (*lines)[0]->GetBounds();
  ASSERT_GT(bounds.left, 160);
  ASSERT_LT(bounds.right, 880);
  ASSERT_GT(bounds.top, 200);
  ASSERT_LT(bounds.bottom, 440);
  ASSERT_GT((*lines)[1]->GetBounds().top, 440);
  press({40, 50});
  drag({120, 80});
  drag({220, 110});
  release({220, 110});
  EXPECT_TRUE(ArrangerProbe::view(window).measureFrameShown);
  EXPECT_EQ(ArrangerProbe::view(window).measureSize,
            (LayoutPoint{bounds.right - bounds.left, bounds.bottom - bounds.top}));
  EXPECT_EQ(fontBoxCaption(), QStringLiteral("Rect"));
  saveScreenshot("arranger_mouse_measure_frame");
}

}  // namespace
