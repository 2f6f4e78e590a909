/*
 * Checks tileRects, which splits a rectangle into one place per window for a tile mode, and
 * tileSubWindows, which moves a QMdiArea's sub-windows into such places. The pure tests pin exact
 * rectangles for small counts and, for up to 40 windows, that the places cover the area exactly;
 * the last test shows a real area and measures against its viewport.
 */
#include "common/widgets/MdiTiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

TEST(MdiTiling, FewWindowsSideBySideOrAboveEachOther) {
  const QRect area(0, 0, 900, 600);
  EXPECT_EQ(tileRects(2, area, TileMode::Vertical), (QList<QRect>{QRect(0, 0, 450, 600), QRect(450, 0, 450, 600)}));
  EXPECT_EQ(tileRects(3, area, TileMode::Horizontal),
            (QList<QRect>{QRect(0, 0, 900, 200), QRect(0, 200, 900, 200), QRect(0, 400, 900, 200)}));
  EXPECT_EQ(tileRects(1, area, TileMode::Vertical), (QList<QRect>{area}));
  // A count of zero or an empty area gives an empty list rather than zero-sized rectangles.
  EXPECT_TRUE(tileRects(0, area, TileMode::Vertical).isEmpty());
  EXPECT_TRUE(tileRects(3, QRect(), TileMode::Vertical).isEmpty());
}

TEST(MdiTiling, ManyWindowsFillTheAreaWithoutOverlap) {
  // Odd sizes force splits with remainders; since the places are contained, disjoint and their
  // areas sum to the whole, every leftover pixel must go to some place rather than be dropped.
  const QRect area(10, 20, 1001, 703);
  for (TileMode mode : {TileMode::Vertical, TileMode::Horizontal}) {
    for (int count = 1; count <= 40; ++count) {
      const QList<QRect> places = tileRects(count, area, mode);
      ASSERT_EQ(places.size(), count);
      long long covered = 0;
      for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(area.contains(places[i])) << count;
        EXPECT_FALSE(places[i].isEmpty()) << count;
        covered += static_cast<long long>(places[i].width()) * places[i].height();
        for (int j = i + 1; j < count; ++j) EXPECT_FALSE(places[i].intersects(places[j])) << count;
      }
      EXPECT_EQ(covered, static_cast<long long>(area.width()) * area.height()) << count;
    }
  }
}

// Vertical fills the left column top to bottom first (index 1 at (0, 300)); Horizontal fills the
// top row first (index 1 at (400, 0)).
TEST(MdiTiling, FourWindowsMakeATwoByTwoGrid) {
  const QList<QRect> vertical = tileRects(4, QRect(0, 0, 800, 600), TileMode::Vertical);
  EXPECT_EQ(vertical[0], QRect(0, 0, 400, 300));
  EXPECT_EQ(vertical[1], QRect(0, 300, 400, 300));
  EXPECT_EQ(vertical[2], QRect(400, 0, 400, 300));
  const QList<QRect> horizontal = tileRects(4, QRect(0, 0, 800, 600), TileMode::Horizontal);
  EXPECT_EQ(horizontal[1], QRect(400, 0, 400, 300));
}

TEST(MdiTiling, PlacesTheSubWindowsOfAnArea) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  QList<QMdiSubWindow*> windows;
  for (int i = 0; i < 2; ++i) {
    windows << area.addSubWindow(new QWidget);
    windows.last()->show();
  }
  tileSubWindows(&area, TileMode::Vertical);
  // Expected positions come from the viewport's rect, with integer halving, so geometry is checked
  // in viewport coordinates.
  const QRect viewport = area.viewport()->rect();
  EXPECT_EQ(windows[0]->geometry().left(), 0);
  EXPECT_EQ(windows[1]->geometry().left(), viewport.width() / 2);
  EXPECT_EQ(windows[0]->geometry().height(), viewport.height());
  tileSubWindows(&area, TileMode::Horizontal);
  EXPECT_EQ(windows[1]->geometry().top(), viewport.height() / 2);
  EXPECT_EQ(windows[0]->geometry().width(), viewport.width());
}
