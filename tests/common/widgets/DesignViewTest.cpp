// The design view offscreen: what it shows, and how the wheel, drags and clicks move it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "common/widgets/DesignView.h"
#include "tests/support/ReferenceLineDrawer.h"

namespace {

using R = StitchRecord;

QRgb rgbOf(ColorRef c) { return surfacePixelOf(c); }
const QRgb White = 0xFFFFFFFFu;
const QRgb Yellow = 0xFFFFFF00u;

StitchList listOf(std::initializer_list<StitchRecord> records) {
  StitchList list;
  for (const StitchRecord r : records) list.Append(r);
  return list;
}

// A view of 200 x 100 at zoom 1 whose gate timer is held by the test.
struct Fixture {
  Fixture() {
    view.resize(200, 100);
    view.SetWheelGateScheduler([this](std::function<void()> reopen) { reopens.push_back(std::move(reopen)); });
  }
  QImage shown() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  void wheel(int delta) {
    QWheelEvent event(QPointF(100, 50), QPointF(100, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
  }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  void reopenGate() {
    ASSERT_FALSE(reopens.empty());
    auto reopen = std::move(reopens.front());
    reopens.erase(reopens.begin());
    reopen();
  }

  DesignView view;
  std::vector<std::function<void()>> reopens;
};

TEST(DesignView, DrawsTheDesignAtItsOriginAndTheCrossOverIt) {
  Fixture f;
  // A line of 10 units right, then 10 down, in colour 22.
  const StitchList list = listOf({R::ColourChange(22), R::Move(10, 0), R::Move(0, -10), R::End()});
  f.view.SetDesign(&list, nullptr);
  DesignViewState state;
  state.SetOrigin(50, 30);
  f.view.SetState(state);
  const QImage image = f.shown();
  const QRgb pen = rgbOf(ThreadPalette[22]);
  EXPECT_EQ(image.pixel(60, 35), pen);
  EXPECT_EQ(image.pixel(60, 40), pen);
  EXPECT_EQ(image.pixel(55, 35), White);
  // The cross at the start point, 20 pixels each way, 2 wide, painted over the line.
  EXPECT_EQ(image.pixel(55, 30), Yellow);
  EXPECT_EQ(image.pixel(50, 30), Yellow);
  EXPECT_EQ(image.pixel(70, 30), Yellow);
  EXPECT_EQ(image.pixel(50, 12), Yellow);
  EXPECT_EQ(image.pixel(30, 30), Yellow);
  EXPECT_EQ(image.pixel(75, 30), White);
  EXPECT_EQ(image.pixel(55, 33), White);
  EXPECT_EQ(f.view.State().CrossX(), 50);
  EXPECT_EQ(f.view.BackBufferSize(), QSize(600, 300));
  EXPECT_EQ(f.view.BackBufferBytes(), 600u * 300u * 4u);
}

TEST(DesignView, WithoutADesignOnlyClothAndCross) {
  Fixture f;
  f.view.SetClothColour(0x00102030);
  DesignViewState state;
  state.SetOrigin(100, 50);
  f.view.SetState(state);
  const QImage image = f.shown();
  EXPECT_EQ(image.pixel(5, 5), rgbOf(0x00102030));
  EXPECT_EQ(image.pixel(110, 50), Yellow);
  EXPECT_EQ(f.view.WalkCount(), 0);
}

TEST(DesignView, TheSidecarsAdjustmentAppliesOutsideTheEditor) {
  Fixture f;
  const StitchList list = listOf({R::ColourChange(22), R::Move(10, 10), R::End()});
  SidecarHeader header = SidecarHeader::Default("A.tap");
  header.SetConversion(2);  // (p, q) = (10.5, -10.5) -> (-p, -q): the line runs left and down
  f.view.SetDesign(&list, &header);
  DesignViewState state;
  state.SetOrigin(100, 50);
  f.view.SetState(state);
  const QRgb pen = rgbOf(ThreadPalette[22]);
  QImage image = f.shown();
  EXPECT_EQ(image.pixel(89, 60), pen);  // 100 - 10.5, 50 + 10.5, cut toward zero
  EXPECT_EQ(image.pixel(110, 40), White);
  // The editor draws the records as stored.
  f.view.SetEditMode(true);
  image = f.shown();
  EXPECT_EQ(image.pixel(110, 40), pen);
  EXPECT_EQ(image.pixel(89, 60), White);
}

TEST(DesignView, NeedlePointsWithDotSize) {
  Fixture f;
  const StitchList list = listOf({R::ColourChange(0x12), R::JumpMarker(), R::Move(30, -30), R::End()});
  f.view.SetDesign(&list, nullptr);
  f.view.SetJumpLines(false);
  DesignViewState state;
  state.SetOrigin(100, 40);
  f.view.SetState(state);
  f.view.SetNeedlePoints(true);
  f.view.SetDotSize(true);
  QImage image = f.shown();
  // The start point (black, 3 x 3); the point after the jump is left out with jump lines off.
  EXPECT_EQ(image.pixel(101, 41), 0xFF000000u);
  EXPECT_EQ(image.pixel(131, 71), White);
  EXPECT_EQ(image.pixel(130, 70), White);
  f.view.SetJumpLines(true);
  image = f.shown();
  EXPECT_EQ(image.pixel(131, 71), Yellow);  // yellow point 3 x 3 at (130, 70)
  EXPECT_EQ(image.pixel(129, 69), Yellow);
  EXPECT_EQ(image.pixel(115, 55), rgbOf(ThreadPalette[0x12]));
  f.view.SetDotSize(false);
  EXPECT_EQ(f.shown().pixel(131, 71), White);
}

TEST(DesignView, SeveralWheelNotchesWithinTheGateZoomOneStep) {
  Fixture f;
  QSignalSpy changed(&f.view, &DesignView::viewChanged);
  f.wheel(120);
  f.wheel(120);
  f.wheel(120);
  EXPECT_EQ(f.view.State().ZoomStep(), 2);
  EXPECT_EQ(changed.count(), 1);
  f.reopenGate();
  f.wheel(-120);
  EXPECT_EQ(f.view.State().ZoomStep(), 1);
  f.reopenGate();
  f.wheel(-240);  // two notches in one event: the gate lets the first through
  EXPECT_EQ(f.view.State().ZoomStep(), 0);
}

TEST(DesignView, HalfNotchesOfAFineWheelAddUpToOne) {
  Fixture f;
  f.wheel(60);
  EXPECT_EQ(f.view.State().ZoomStep(), 1);
  f.wheel(30);
  EXPECT_EQ(f.view.State().ZoomStep(), 1);
  f.wheel(30);
  EXPECT_EQ(f.view.State().ZoomStep(), 2);
  f.reopenGate();
  f.wheel(-60);
  f.wheel(-60);
  EXPECT_EQ(f.view.State().ZoomStep(), 1);
}

TEST(DesignView, ZoomKeepsTheCrossAtTheCentre) {
  Fixture f;
  const StitchList list = listOf({R::ColourChange(22), R::Move(10, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  DesignViewState state;
  state.SetOrigin(20, 30);
  f.view.SetState(state);
  f.shown();
  ASSERT_TRUE(f.view.ZoomIn());
  // 200 / 1.2 x 0.5 - 20 + 20 = 83.3 -> 83; 100 / 1.2 x 0.5 = 41.7 -> 41.
  EXPECT_EQ(f.view.State().OriginX(), 83);
  EXPECT_EQ(f.view.State().OriginY(), 41);
  f.shown();
  EXPECT_EQ(f.view.State().CrossX(), 83);  // the pass puts the cross back on the start point
}

TEST(DesignView, ADragShowsAShiftedCopyWithoutANewPass) {
  Fixture f;
  // A diagonal from (20, 30) to (30, 40), clear of the cross's arms.
  const StitchList list = listOf({R::ColourChange(22), R::Move(10, -10), R::End()});
  f.view.SetDesign(&list, nullptr);
  DesignViewState state;
  state.SetOrigin(20, 30);
  f.view.SetState(state);
  const QRgb pen = rgbOf(ThreadPalette[22]);
  ASSERT_EQ(f.shown().pixel(28, 38), pen);
  const int passes = f.view.WalkCount();

  f.mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
  f.mouse(QEvent::MouseMove, QPoint(60, 55), Qt::NoButton, Qt::LeftButton);
  QImage image = f.shown();
  EXPECT_EQ(image.pixel(38, 43), pen);  // moved 10 right and 5 down
  EXPECT_EQ(image.pixel(28, 38), White);
  EXPECT_EQ(f.view.WalkCount(), passes);
  // Far to the left: the part of the back buffer right of the view comes in.
  f.mouse(QEvent::MouseMove, QPoint(0, 50), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(f.shown().pixel(0, 30), White);
  EXPECT_EQ(f.view.WalkCount(), passes);

  f.mouse(QEvent::MouseButtonRelease, QPoint(60, 55), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.view.State().OriginX(), 30);
  EXPECT_EQ(f.view.State().OriginY(), 35);
  image = f.shown();
  EXPECT_EQ(f.view.WalkCount(), passes + 1);
  EXPECT_EQ(image.pixel(38, 43), pen);
  EXPECT_EQ(image.pixel(28, 38), White);
}

TEST(DesignView, ADragReleasedOutsideTheBoxIsClampedToIt) {
  Fixture f;
  f.mouse(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
  f.mouse(QEvent::MouseButtonRelease, QPoint(500, -70), Qt::LeftButton, Qt::NoButton);
  // Released at (200, 0): 150 right, 50 up at zoom 1.
  EXPECT_EQ(f.view.State().OriginX(), 150);
  EXPECT_EQ(f.view.State().OriginY(), -50);
  // A right click right after it re-centres on the cross, which the new pass put on the start
  // point: 200 x 0.5 - 150 + 150 = 100.
  f.mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(f.view.State().OriginX(), 100);
  EXPECT_EQ(f.view.State().OriginY(), 50);
}

TEST(DesignView, InTheEditorZoomKeepsTheCursorsRecordAtTheCentre) {
  Fixture f;
  const StitchList list =
      listOf({R::ColourChange(16), R::Move(10, -10), R::ColourChange(22), R::Move(10, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  DesignViewState state;
  state.SetOrigin(50, 30);
  f.view.SetState(state);
  f.view.SetEditMode(true);
  f.view.SetEditCursor(3);  // at (10, 10) from the start: view (60, 40)
  f.shown();
  ASSERT_EQ(f.view.State().CrossX(), 60);
  ASSERT_TRUE(f.view.ZoomIn());
  // 200 / 1.2 x 0.5 - 60 + 50 = 73.3 -> 73; 100 / 1.2 x 0.5 - 40 + 30 = 31.7 -> 31.
  EXPECT_EQ(f.view.State().OriginX(), 73);
  EXPECT_EQ(f.view.State().OriginY(), 31);
  f.shown();
  EXPECT_EQ(f.view.State().CrossX(), 83);
  EXPECT_EQ(f.view.State().CrossY(), 41);
  // Outside the editor the start point is kept: 200 / 1.44 x 0.5 - 73 + 73 = 69.4 -> 69.
  f.view.SetEditMode(false);
  f.shown();
  ASSERT_TRUE(f.view.ZoomIn());
  EXPECT_EQ(f.view.State().OriginX(), 69);
}

TEST(DesignView, ARightOrMiddleClickRecentresOnTheCross) {
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    Fixture f;
    DesignViewState state;
    state.SetOrigin(20, 30);
    f.view.SetState(state);
    f.shown();
    f.mouse(QEvent::MouseButtonPress, QPoint(5, 5), button, button);
    // 200 x 0.5 - 20 + 20 = 100; 100 x 0.5 - 30 + 30 = 50.
    EXPECT_EQ(f.view.State().OriginX(), 100);
    EXPECT_EQ(f.view.State().OriginY(), 50);
  }
}

TEST(DesignView, EachModeInTheEditorDrawsOneBlock) {
  Fixture f;
  // Block 1 runs from (50, 30) to (60, 40), block 2 on to (70, 40); block 2 starts at stitch 2.
  const StitchList list =
      listOf({R::ColourChange(16), R::Move(10, -10), R::ColourChange(22), R::Move(10, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  DesignViewState state;
  state.SetOrigin(50, 30);
  f.view.SetState(state);
  f.view.SetEditMode(true);
  f.view.SetEachBlock(EachBlock{2, 22});
  QImage image = f.shown();
  EXPECT_EQ(image.pixel(55, 35), White);
  EXPECT_EQ(image.pixel(65, 40), rgbOf(ThreadPalette[22]));
  f.view.SetEachBlock(std::nullopt);
  image = f.shown();
  EXPECT_EQ(image.pixel(55, 35), rgbOf(ThreadPalette[16]));
  // The cross marks the record at the cursor: record 3 starts at (10, 0).
  f.view.SetEditCursor(3);
  f.shown();
  EXPECT_EQ(f.view.State().CrossX(), 60);
}

TEST(DesignView, AViewWithoutAreaAndAWideViewKeepTheBufferBounded) {
  Fixture f;
  const StitchList list = listOf({R::ColourChange(16), R::Move(10, 0), R::End()});
  f.view.SetDesign(&list, nullptr);
  f.view.resize(0, 0);
  f.view.FitToDesign(DesignExtent{10, 0, 10, 0, 0, 0});
  EXPECT_EQ(f.view.State().Zoom(), 1.0);
  f.view.ZoomIn();
  f.view.ZoomOut();
  f.view.resize(3000, 50);
  f.shown();
  EXPECT_EQ(f.view.BackBufferSize(), QSize(3000 + 2 * DesignView::MaxBackMargin, 150));
}

TEST(DesignView, TheStrongestZoomDrawsLinesThatRunFarOutside) {
  // Fitted into 200 pixels and zoomed 1.2^30 times, a line of 2420 units is about 47 000
  // pixels long; the view shows its middle around the start point.
  Fixture f;
  StitchList list = listOf({R::ColourChange(22)});
  for (int i = 0; i < 10; ++i) list.Append(R::Move(-121, 0));
  for (int i = 0; i < 20; ++i) list.Append(R::Move(121, 0));
  list.Append(R::End());
  f.view.SetDesign(&list, nullptr);
  const DesignExtent extent{2420, 1, 1210, 0, -1210, -1};
  f.view.FitToDesign(extent);
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(f.view.ZoomIn()) << i;
    f.shown();
  }
  EXPECT_FALSE(f.view.ZoomIn());
  EXPECT_EQ(f.view.State().ZoomStep(), 31);
  const QImage image = f.shown();
  // The start point stays at the centre; the line crosses the whole view on its row.
  const int row = static_cast<int>(static_cast<double>(f.view.State().CrossY()) * f.view.State().Zoom());
  ASSERT_GE(row, 0);
  ASSERT_LT(row, 100);
  const QRgb pen = rgbOf(ThreadPalette[22]);
  for (int x : {0, 10, 199}) EXPECT_EQ(image.pixel(x, row), pen) << x;
}

// A dense design of many colour blocks wandering over about 3000 x 3000 units, with jumps.
StitchList denseDesign(int stitches) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> step(-60, 60);
  StitchList list;
  list.Append(R::ColourChange(5));
  int x = 0, y = 0;
  for (int i = 0; i < stitches; ++i) {
    if (i > 0 && i % 3000 == 0) list.Append(R::ColourChange(static_cast<std::uint8_t>(10 + i / 3000)));
    if (i % 501 == 3) list.Append(R::JumpMarker());
    int dx = step(random), dy = step(random);
    if ((x > 1500 && dx > 0) || (x < -1500 && dx < 0)) dx = -dx;
    if ((y > 1500 && dy > 0) || (y < -1500 && dy < 0)) dy = -dy;
    x += dx;
    y += dy;
    list.Append(R::Move(dx, dy));
  }
  list.Append(R::End());
  return list;
}

// The picture the plain line drawer makes of what the view shows: a buffer of the view's back
// buffer size, the design's lines with the margin as offset, the view's part of it cut out at
// the drag's shift.
QImage plainPicture(const DesignView& view, const StitchList& list, const SidecarHeader* header, QPoint shift) {
  const int w = view.width(), h = view.height();
  QImage buffer(3 * w, 3 * h, QImage::Format_RGB32);
  buffer.fill(White);
  ReferenceLineDrawer drawer({reinterpret_cast<std::uint32_t*>(buffer.bits()), buffer.width(), buffer.height(),
                              buffer.bytesPerLine() / 4});
  DesignWalk walk;
  walk.originX = view.State().OriginX();
  walk.originY = view.State().OriginY();
  walk.mapping = {double(w), double(h), view.State().Zoom(), 1};
  if (header != nullptr) walk.adjustment = DrawAdjustment::FromHeader(*header);
  WalkDesignLines(list.Records(), walk, drawer);
  return buffer.copy(w + shift.x(), h + shift.y(), w, h);
}

// The first pixel that differs, leaving out the cross's square.
std::string differenceOutsideTheCross(const QImage& shown, const QImage& plain, QPoint cross) {
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      if (std::abs(x - cross.x()) <= 22 && std::abs(y - cross.y()) <= 22) continue;
      if (shown.pixel(x, y) != plain.pixel(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return {};
}

TEST(DesignView, ShowsThePlainLineDrawersPictureAlsoWhenDragged) {
  // Turned and scaled by the sidecar, zoomed in so that lines run off into the margins and
  // beyond.
  const StitchList list = denseDesign(60'000);
  SidecarHeader header = SidecarHeader::Default("A.tap");
  header.SetScaleX(115);
  header.SetScaleY(90);
  header.SetAngle(25);
  for (const bool zoomed : {false, true}) {
    Fixture f;
    f.view.SetDesign(&list, &header);
    f.view.FitToDesign(DesignExtent{3200, 3200, 1600, 1600, -1600, -1600});
    for (int i = 0; zoomed && i < 3; ++i) ASSERT_TRUE(f.view.ZoomIn());
    const double zoom = f.view.State().Zoom();
    const auto crossAt = [&](QPoint shift) {
      return QPoint(static_cast<int>(static_cast<double>(f.view.State().CrossX()) * zoom) - shift.x(),
                    static_cast<int>(static_cast<double>(f.view.State().CrossY()) * zoom) - shift.y());
    };
    const QImage shown = f.shown();  // draws, and puts down the cross
    EXPECT_EQ(differenceOutsideTheCross(shown, plainPicture(f.view, list, &header, {}), crossAt({})), "")
        << "zoomed " << zoomed;
    // A drag shows the margins' pixels.
    f.mouse(QEvent::MouseButtonPress, QPoint(150, 80), Qt::LeftButton, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, QPoint(20, 5), Qt::NoButton, Qt::LeftButton);
    const QPoint shift(130, 75);
    const QImage dragged = f.shown();
    EXPECT_EQ(differenceOutsideTheCross(dragged, plainPicture(f.view, list, &header, shift), crossAt(shift)), "")
        << "zoomed " << zoomed;
  }
}

}  // namespace
