// The design view as zorvolink's pattern window uses it, offscreen: the picture, the adjusted
// view, jump lines, needle-down points, the pointer mark, the wheel's rest with its stretched
// preview, the zoom limits and the clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <functional>
#include <vector>

#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/widgets/DesignView.h"
#include "serial/patterns/TViewForm.h"

namespace {

using R = StitchRecord;

const QRgb White = 0xFFFFFFFFu;
const QRgb Yellow = 0xFFFFFF00u;
QRgb pen(int colour) { return surfacePixelOf(ThreadPalette[colour]); }

StitchList listOf(std::initializer_list<StitchRecord> records) {
  StitchList list;
  for (const StitchRecord r : records) list.Append(r);
  return list;
}

// A pattern window's view (x 1.1 steps, wheel rest, no re-centring click, needle-down points
// inside only, pointer mark) whose wheel timer is held by the test.
struct Fixture {
  explicit Fixture(int width = 200, int height = 100, DesignViewBehaviour behaviour = DesignViewBehaviour::Pattern())
      : view(nullptr, zorvolink::PatternZoomPolicy(), behaviour) {
    view.resize(width, height);
    view.SetWheelGateScheduler([this](std::function<void()> expire) { timers.push_back(std::move(expire)); });
  }
  QImage shown() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  void at(std::int64_t x, std::int64_t y, double zoom = 1.0, int step = 1) {
    DesignViewState state(zorvolink::PatternZoomPolicy());
    state.SetCross(0, 0);
    state.ApplyZoom(zoom, step, 0, 0);
    state.SetOrigin(x, y);
    view.SetState(state);
  }
  void wheel(int delta) {
    QWheelEvent event(QPointF(100, 50), QPointF(100, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
  }
  void mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(point), QPointF(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  void expire(std::size_t index) { timers.at(index)(); }
  // Some pixel of the 3 x 3 square about (x, y) has the colour.
  bool near(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixel(x + dx, y + dy) == colour) return true;
    return false;
  }

  DesignView view;
  std::vector<std::function<void()>> timers;
};

TEST(PatternView, ThreeStitchesTheCrossAndThePointerMark) {
  Fixture f;
  // Right 20, up 20, right 20 in colour 22: (50,60) -> (70,60) -> (70,40) -> (90,40).
  const StitchList list = listOf({R::ColourChange(22), R::Move(20, 0), R::Move(0, 20), R::Move(20, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  f.at(50, 60);
  const QImage image = f.shown();
  EXPECT_EQ(image.pixel(70, 50), pen(22));
  EXPECT_EQ(image.pixel(80, 40), pen(22));
  EXPECT_EQ(image.pixel(80, 50), White);
  // The cross on the start point, 20 pixels each way.
  EXPECT_EQ(image.pixel(30, 60), Yellow);
  EXPECT_EQ(image.pixel(50, 79), Yellow);
  // The pointer mark: 33 x 33, left = cx - 16, top = cy - 33, its tip at the bottom centre just
  // above the cross's centre, over the cross.
  const QImage mark = DesignView::PointerMarkImage();
  ASSERT_EQ(mark.size(), QSize(33, 33));
  EXPECT_EQ(qAlpha(mark.pixel(16, 32)), 255);
  EXPECT_EQ(qAlpha(mark.pixel(0, 32)), 0);
  EXPECT_EQ(image.pixel(50, 59), mark.pixel(16, 32) | 0xFF000000u);
  EXPECT_EQ(image.pixel(50, 35), mark.pixel(16, 8) | 0xFF000000u);
  EXPECT_NE(image.pixel(50, 35), White);
  EXPECT_EQ(image.pixel(50, 26), White);  // above the mark
  EXPECT_EQ(image.pixel(34, 50), White);  // the mark's transparent corner

  // A left press sends the mark behind the picture until the drawing after the drag.
  f.mouse(QEvent::MouseButtonPress, {120, 80}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(f.shown().pixel(50, 35), White);
  f.mouse(QEvent::MouseButtonRelease, {120, 80}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.shown().pixel(50, 35), mark.pixel(16, 8) | 0xFF000000u);
}

TEST(PatternView, AngleNinetyTurnsARightwardStitchDownward) {
  Fixture f(200, 200);
  const StitchList list = listOf({R::ColourChange(22), R::Move(60, 0), R::End()});
  SidecarHeader header = SidecarHeader::Default("a.tap");
  header.SetAngle(90);
  f.view.SetDesign(&list, &header);
  f.at(100, 50);
  const QImage image = f.shown();
  EXPECT_EQ(image.pixel(100, 100), pen(22));  // below the start, beyond the cross
  EXPECT_EQ(image.pixel(150, 50), White);     // where the plain stitch would lie
}

TEST(PatternView, ConversionCodesTurnAndMirrorTheStitches) {
  // A move of (40, 20), y up: X' = 40, Y' = -20 with y down. The drawn offset per code.
  const struct {
    int conversion;
    int u, v;
  } rows[] = {{0, 40, -20}, {1, 20, 40}, {2, -40, 20}, {3, -20, -40},
              {4, -40, -20}, {5, 20, -40}, {6, 40, 20}, {7, -20, 40}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.conversion);
    Fixture f(200, 200);
    const StitchList list = listOf({R::ColourChange(22), R::Move(40, 20), R::End()});
    SidecarHeader header = SidecarHeader::Default("a.tap");
    header.SetConversion(static_cast<std::uint16_t>(row.conversion));
    f.view.SetDesign(&list, &header);
    f.at(100, 100);
    const QImage image = f.shown();
    // Three quarters of the way out the line of this code, and none of the others'.
    EXPECT_TRUE(f.near(image, 100 + row.u * 3 / 4, 100 + row.v * 3 / 4, pen(22)));
    for (const auto& other : rows) {
      if (other.u == row.u && other.v == row.v) continue;
      EXPECT_FALSE(f.near(image, 100 + other.u * 3 / 4, 100 + other.v * 3 / 4, pen(22))) << other.conversion;
    }
  }
}

TEST(PatternView, WithJumpLinesOffTheMoveAfterAJumpIsNotDrawn) {
  // (50,30) -> (70,30), jump, -> (70,70), -> (90,70).
  const StitchList list = listOf(
      {R::ColourChange(22), R::Move(20, 0), R::JumpMarker(), R::Move(0, -40), R::Move(20, 0), R::End()});
  for (const bool jumpLines : {true, false}) {
    SCOPED_TRACE(jumpLines);
    Fixture f;
    f.view.SetDesign(&list, nullptr);
    f.view.SetJumpLines(jumpLines);
    f.at(50, 30);
    const QImage image = f.shown();
    EXPECT_EQ(image.pixel(70, 50), jumpLines ? pen(22) : White);
    EXPECT_EQ(image.pixel(80, 70), pen(22));
  }
}

TEST(PatternView, AColourChangeRightBeforeTheEndChangesNoPen) {
  const struct {
    const char* name;
    StitchList list;
    QRgb last;
  } cases[] = {
      // A change followed by a stitch takes the new colour for it.
      {"change then stitch", listOf({R::ColourChange(22), R::Move(20, 0), R::ColourChange(40), R::Move(0, -20), R::End()}),
       pen(40)},
      // A change right before the end sets nothing: what the walk passes after the end keeps 22.
      {"change before the end",
       listOf({R::ColourChange(22), R::Move(20, 0), R::ColourChange(40), R::End(), R::Move(0, -20)}), pen(22)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.view.SetDesign(&c.list, nullptr);
    f.at(50, 30);
    const QImage image = f.shown();
    EXPECT_EQ(image.pixel(70, 45), c.last);
  }
}

TEST(PatternView, NeedlePointsArePlottedOnlyInsideTheView) {
  // Colour 2 (a dark shade: yellow points). Out to 30 left of the view and back.
  const StitchList list = listOf({R::ColourChange(2), R::Move(-80, 0), R::Move(80, -30), R::End()});
  const struct {
    const char* name;
    DesignViewBehaviour behaviour;
    QRgb outsidePoint;
  } cases[] = {{"pattern window", DesignViewBehaviour::Pattern(), pen(2)},
               {"LAN viewer", DesignViewBehaviour{}, Yellow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(200, 100, c.behaviour);
    f.view.SetDesign(&list, nullptr);
    f.view.SetNeedlePoints(true);
    f.at(50, 30);
    // The point inside: the last one, at (50, 60).
    EXPECT_EQ(f.shown().pixel(50, 60), Yellow);
    // A drag of 50 to the right shows what lies left of the view: the point at x = -30 only
    // where the view plots points outside.
    f.mouse(QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, {150, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.shown().pixel(20, 30), c.outsidePoint);
    EXPECT_EQ(f.shown().pixel(40, 30), pen(2));
  }
}

TEST(PatternView, TheWheelShowsAStretchedPreviewAndDrawsOnceAfterTheRest) {
  Fixture f;
  const StitchList list = listOf({R::ColourChange(22), R::Move(20, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  f.at(50, 30, 2.0, 1);
  f.shown();
  const int walks = f.view.WalkCount();

  // Out: the picture shrunk to 0.91 in the middle, the edge in the cloth colour XOR 0x333.
  f.wheel(-120);
  EXPECT_TRUE(f.view.PreviewShown());
  const QImage preview = f.shown();
  const QRgb edge = surfacePixelOf(0x00FFFFFFu ^ 0x333u);
  EXPECT_EQ(preview.pixel(0, 0), edge);
  EXPECT_EQ(preview.pixel(199, 99), edge);
  EXPECT_EQ(preview.pixel(150, 20), White);
  EXPECT_EQ(f.view.WalkCount(), walks);
  EXPECT_EQ(f.view.State().ZoomStep(), 1);
  EXPECT_EQ(f.view.PendingZoomStep(), 0);

  // A second notch restarts the wait: the first timer ends nothing.
  f.wheel(-120);
  ASSERT_EQ(f.timers.size(), 2u);
  f.expire(0);
  EXPECT_TRUE(f.view.PreviewShown());
  EXPECT_EQ(f.view.State().ZoomStep(), 1);
  f.shown();
  EXPECT_EQ(f.view.WalkCount(), walks);

  f.expire(1);
  EXPECT_FALSE(f.view.PreviewShown());
  EXPECT_EQ(f.view.State().ZoomStep(), -1);
  EXPECT_DOUBLE_EQ(f.view.State().Zoom(), 2.0 / 1.1 / 1.1);
  f.shown();
  EXPECT_EQ(f.view.WalkCount(), walks + 1);
  f.shown();
  EXPECT_EQ(f.view.WalkCount(), walks + 1);
}

TEST(PatternView, TheWheelStopsAtStepsThirtyOneAndMinusEleven) {
  const struct {
    int start;
    int delta;
    int expected;
  } cases[] = {{30, 120, 31}, {-10, -120, -11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Fixture f;
    const StitchList list = listOf({R::ColourChange(22), R::Move(20, 0), R::End()});
    f.view.SetDesign(&list, nullptr);
    f.at(50, 30, 1.0, c.start);
    f.shown();
    f.wheel(c.delta);
    f.wheel(c.delta);
    f.wheel(c.delta);
    EXPECT_EQ(f.timers.size(), 1u);  // the refused notches start no wait
    EXPECT_TRUE(f.view.PointerMarkShown());
    f.expire(0);
    EXPECT_EQ(f.view.State().ZoomStep(), c.expected);
  }
}

TEST(PatternView, ARightClickDoesNotRecentre) {
  Fixture f;
  const StitchList list = listOf({R::ColourChange(22), R::Move(20, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  f.at(10, 10);
  f.shown();
  f.mouse(QEvent::MouseButtonPress, {100, 50}, Qt::RightButton, Qt::RightButton);
  f.mouse(QEvent::MouseButtonRelease, {100, 50}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(f.view.State().OriginX(), 10);
  EXPECT_EQ(f.view.State().OriginY(), 10);
}

TEST(PatternView, ADragReleasedOutsideMovesByThePartInside) {
  Fixture f;
  const StitchList list = listOf({R::ColourChange(22), R::Move(20, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  f.at(10, 10, 2.0);
  f.shown();
  f.mouse(QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
  f.mouse(QEvent::MouseButtonRelease, {900, -40}, Qt::LeftButton, Qt::NoButton);
  // Held at (200, 0): 100 and -50 pixels at zoom 2.
  EXPECT_EQ(f.view.State().OriginX(), 10 + 50);
  EXPECT_EQ(f.view.State().OriginY(), 10 - 25);
}

}  // namespace
