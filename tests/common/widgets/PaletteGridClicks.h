#pragma once
// Clicks a cell of a palette grid as the operator would: in the middle of the cell.

#include <QTest>

#include "common/widgets/PaletteGrid.h"

inline void clickPaletteCell(PaletteGrid* grid, int index) {
  const PaletteGridGeometry g = paletteGridGeometry(grid->width(), grid->height());
  QTest::mouseClick(grid, Qt::LeftButton, {},
                    QPoint(g.left + (index % 16) * g.cellWidth + g.cellWidth / 2,
                           g.top + (index / 16) * g.cellHeight + g.cellHeight / 2));
}
