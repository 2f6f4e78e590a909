#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "common/widgets/PaletteGrid.h"

namespace {

QList<int> picks(const QSignalSpy& spy) {
  QList<int> out;
  for (const auto& arguments : spy) out.append(arguments.at(0).toInt());
  return out;
}

}  // namespace

TEST(PaletteGrid, DrawsEveryEntryInItsCellAndLeavesTheMargins) {
  PaletteGrid grid;
  grid.resize(358, 292);
  grid.setAutoFillBackground(true);
  QPalette background = grid.palette();
  background.setColor(QPalette::Window, QColor(1, 2, 3));
  grid.setPalette(background);
  const QImage image = grid.grab().toImage();
  ASSERT_EQ(image.size(), QSize(358, 292));
  for (int index : {0, 21, 117, 176, 245, 255}) {
    const int row = index / 16, column = index % 16;
    const QPoint centre(3 + column * 22 + 11, 2 + row * 18 + 9);
    EXPECT_EQ(QColor(image.pixel(centre)), toQColor(ThreadPalette[static_cast<std::size_t>(index)])) << index;
  }
  EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(1, 2, 3));      // margin
  EXPECT_EQ(QColor(image.pixel(357, 291)), QColor(1, 2, 3));  // margin
  EXPECT_EQ(toQColor(ThreadPalette[21]), QColor(0xE0, 0, 0));
  EXPECT_EQ(toQColor(ThreadPalette[176]), QColor(0, 0, 0x50));
}

TEST(PaletteGrid, ClicksPickCellsAndMarginsBelongToTheFirstCell) {
  PaletteGrid grid;
  grid.resize(358, 292);
  QSignalSpy spy(&grid, &PaletteGrid::picked);
  QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(3, 2));
  QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(1, 1));
  QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(356, 100));  // right margin: nothing
  QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(3 + 22 * 5 + 1, 2 + 18 * 3 + 1));
  EXPECT_EQ(picks(spy), (QList<int>{0, 0, 53}));

  grid.resize(320, 256);
  spy.clear();
  QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(319, 255));
  EXPECT_EQ(picks(spy), QList<int>{255});
}

TEST(PaletteGrid, TinyGridDrawsAndPicksNothing) {
  PaletteGrid grid;
  grid.resize(10, 300);
  QSignalSpy spy(&grid, &PaletteGrid::picked);
  (void)grid.grab();  // paints without dividing by zero
  QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(spy.isEmpty());
}

TEST(PaletteGrid, KeyboardMovesAndPicks) {
  PaletteGrid grid;
  grid.resize(320, 256);
  grid.show();
  grid.setFocus();
  QSignalSpy spy(&grid, &PaletteGrid::picked);
  QTest::keyClick(&grid, Qt::Key_Right);
  QTest::keyClick(&grid, Qt::Key_Right);
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Space);
  QTest::keyClick(&grid, Qt::Key_Up);
  QTest::keyClick(&grid, Qt::Key_Up);  // stays on the top row
  QTest::keyClick(&grid, Qt::Key_End);
  QTest::keyClick(&grid, Qt::Key_Return);
  QTest::keyClick(&grid, Qt::Key_Left);
  QTest::keyClick(&grid, Qt::Key_Home);
  QTest::keyClick(&grid, Qt::Key_Left);  // stays in the first column
  QTest::keyClick(&grid, Qt::Key_Enter);
  EXPECT_EQ(picks(spy), (QList<int>{18, 15, 0}));
  EXPECT_EQ(grid.accessibleName(), "Thread palette");
}
