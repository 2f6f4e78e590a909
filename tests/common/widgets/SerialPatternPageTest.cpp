// The serial program's pattern page: the viewer's page with the origin cross over the drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "common/formats/StitchList.h"
#include "common/widgets/DesignPrint.h"

namespace {

// 4800 x 6600 printer pixels at 600 an inch, 10-point text: a = trunc(83 x 1.4) = 116; the
// drawing area is (0, 14a = 1624) to (4800 x 10/13 = 3692, 6600 x 10/13 = 5076).
constexpr PageMetrics Page{4800, 6600, 600};

std::vector<PageItem> fills(const std::vector<PageItem>& items) {
  std::vector<PageItem> out;
  for (const PageItem& item : items)
    if (item.kind == PageItem::Kind::Fill) out.push_back(item);
  return out;
}

}  // namespace

TEST(SerialPatternPage, OriginCrossThreePixelsThickThreeMillimetresEachWay) {
  PatternInfo info;
  info.width = 1000;
  info.height = 500;
  info.minX = -500;
  info.maxX = 500;
  info.maxY = 250;
  info.minY = -250;
  const DesignPageLayout viewer = layoutDesignPage(Page, 10, QString(), info, {});
  EXPECT_TRUE(viewer.overlay.empty()) << "the viewer's page has no cross";

  const DesignPageLayout page = layoutDesignPage(Page, 10, QString(), info, {}, SerialPatternPage);
  ASSERT_TRUE(page.placement);
  // s = min(3692 / 1000, 3452 / 500) = 3.692; x0 = trunc(500 + (3692 - 1000 s / 1.4) 0.5 / s) = 642;
  // y0 = trunc(250 + (6700 - 500 s) / 1.4 / s) = 1189. The start point prints at
  // (trunc(642 s), trunc(1189 s)) = (2370, 4389); the arms reach trunc(30 s) = 110 pixels.
  EXPECT_EQ(page.placement->originX, 642);
  EXPECT_EQ(page.placement->originY, 1189);
  const std::vector<PageItem> cross = fills(page.overlay);
  ASSERT_EQ(cross.size(), 2u);
  const QColor yellow(255, 255, 0);
  // Rows r - 1 .. r + 1 from o - h to o + h; columns o - 1 .. o + 1 from r - h to r + h.
  EXPECT_EQ(QRect(QPoint(cross[0].left, cross[0].top), QPoint(cross[0].right - 1, cross[0].bottom - 1)),
            QRect(QPoint(2370 - 110, 4388), QPoint(2370 + 110, 4390)));
  EXPECT_EQ(QRect(QPoint(cross[1].left, cross[1].top), QPoint(cross[1].right - 1, cross[1].bottom - 1)),
            QRect(QPoint(2369, 4389 - 110), QPoint(2371, 4389 + 110)));
  EXPECT_EQ(cross[0].colour, yellow);
  EXPECT_EQ(cross[1].colour, yellow);
}

TEST(SerialPatternPage, ZeroWidthOrHeightNeverDivides) {
  PatternInfo line;
  line.height = 200;  // a vertical line: fitted by its height, s = 3452 / 200
  line.maxY = 200;
  const DesignPageLayout vertical = layoutDesignPage(Page, 10, QString(), line, {}, SerialPatternPage);
  ASSERT_TRUE(vertical.placement);
  EXPECT_DOUBLE_EQ(vertical.placement->scale, 17.26);
  EXPECT_EQ(fills(vertical.overlay).size(), 2u);
  // A single point has no scale: texts only, no drawing and no cross.
  const DesignPageLayout point = layoutDesignPage(Page, 10, QString(), PatternInfo{}, {}, SerialPatternPage);
  EXPECT_FALSE(point.placement);
  EXPECT_TRUE(point.overlay.empty());
}

// Drawn on a picture: the cross lies over the stitches, in plain yellow.
TEST(SerialPatternPage, CrossIsDrawnOverTheStitches) {
  const PageMetrics small{480, 660, 72};
  PatternInfo info;
  info.width = 100;
  info.height = 100;
  info.maxX = 100;
  info.maxY = 100;
  StitchList list;
  list.Append(StitchRecord::ColourChange(2));
  list.Append(StitchRecord::Move(100, 0));
  list.Append(StitchRecord::Move(0, 100));
  list.Append(StitchRecord::End());
  QImage image(small.width, small.height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPointSizeF(10);
  painter.setFont(font);
  paintDesignPage(painter, small, QString(), info, {}, list.Records(), true, false, SerialPatternPage);
  painter.end();
  const DesignPageLayout layout = layoutDesignPage(small, 10, QString(), info, {}, SerialPatternPage);
  ASSERT_TRUE(layout.placement);
  const double s = layout.placement->scale;
  const int o = static_cast<int>(layout.placement->originX * s);
  const int r = static_cast<int>(layout.placement->originY * s);
  const int arm = static_cast<int>(30 * s);
  for (const QPoint p : {QPoint(o, r), QPoint(o + arm, r + 1), QPoint(o - 1, r - arm), QPoint(o + 3, r)})
    EXPECT_EQ(image.pixelColor(p), QColor(255, 255, 0)) << p.x() << "," << p.y();
  // The first stitch runs right from the start point: past the arm it is the stitch's colour.
  EXPECT_NE(image.pixelColor(o + arm + 5, r), QColor(255, 255, 0));
  EXPECT_NE(image.pixelColor(o + arm + 5, r), QColor(Qt::white));
}
