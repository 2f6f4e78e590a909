#pragma once
// Arranging MDI windows side by side (vertical tiling) or one above another
// (horizontal tiling); more than three windows make a grid.

#include <QList>
#include <QRect>

class QMdiArea;

enum class TileMode { Vertical, Horizontal };

// The places of `count` windows in `area`, in window order.
QList<QRect> tileRects(int count, const QRect& area, TileMode mode);
// Places the MDI area's visible sub-windows (not minimised ones) in creation order.
void tileSubWindows(QMdiArea* area, TileMode mode);
// Lines the minimised sub-windows up along the bottom of the area, left to right, in creation
// order, wrapping upwards when a row is full.
void arrangeMinimisedSubWindows(QMdiArea* area);
