#pragma once
// Arranging the machine windows side by side (vertical tiling) or one above another
// (horizontal tiling); more than three windows make a grid.

#include <QList>
#include <QRect>

class QMdiArea;

enum class TileMode { Vertical, Horizontal };

// The places of `count` windows in `area`, in window order.
QList<QRect> tileRects(int count, const QRect& area, TileMode mode);
// Places the MDI area's visible sub-windows (not minimised ones) in creation order.
void tileSubWindows(QMdiArea* area, TileMode mode);
