/*
 * Computes where tiled MDI windows go and moves them there. tileRects only does geometry: it picks
 * a number of lines and gives each line the same number of windows, though the last line may hold
 * fewer. It then splits both directions with pieceStart, so pieces differ by at most one pixel.
 * tileSubWindows passes it the visible, unminimised windows in creation order, and
 * arrangeMinimisedSubWindows places the minimised ones along the bottom.
 */
#include "common/widgets/MdiTiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

namespace {

// Splits `length` into `parts` pieces whose sizes differ by at most one.
int pieceStart(int length, int parts, int index) {
  // The 64-bit product keeps length * index from overflowing. With length 100 and 3 parts the
  // starts are 0, 33, 66 and 100, so the pieces are 33, 33 and 34.
  return static_cast<int>(static_cast<long long>(length) * index / parts);
}

// The lines (columns for vertical tiling, rows for horizontal) a number of windows takes.
int lineCount(int count) {
  if (count <= 3) return count;
  // Five windows give ceil(sqrt 5) = 3 lines.
  return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

}  // namespace

QList<QRect> tileRects(int count, const QRect& area, TileMode mode) {
  QList<QRect> places;
  if (count <= 0 || area.isEmpty()) return places;
  // For 5 windows perLine is 7 / 3 = 2 and lines is 6 / 2 = 3, so the last line holds 5 - 4 = 1
  // window.
  const int perLine = (count + lineCount(count) - 1) / lineCount(count);
  const int lines = (count + perLine - 1) / perLine;
  const bool vertical = mode == TileMode::Vertical;
  const int across = vertical ? area.width() : area.height();
  const int along = vertical ? area.height() : area.width();
  for (int index = 0; index < count; ++index) {
    const int line = index / perLine;
    const int inLine = index % perLine;
    // The last line may hold fewer windows; they share its length.
    const int windowsInLine = (line == lines - 1) ? count - perLine * (lines - 1) : perLine;
    const int a0 = pieceStart(across, lines, line);
    const int a1 = pieceStart(across, lines, line + 1);
    const int b0 = pieceStart(along, windowsInLine, inLine);
    const int b1 = pieceStart(along, windowsInLine, inLine + 1);
    const QRect place = vertical ? QRect(area.left() + a0, area.top() + b0, a1 - a0, b1 - b0)
                                 : QRect(area.left() + b0, area.top() + a0, b1 - b0, a1 - a0);
    places << place;
  }
  return places;
}

void tileSubWindows(QMdiArea* area, TileMode mode) {
  if (!area) return;
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
    if (window->isVisible() && !window->isMinimized()) windows << window;
  // The places come back in the same order as windows and there are as many of them, so places[i]
  // below belongs to windows[i].
  const QList<QRect> places = tileRects(static_cast<int>(windows.size()), area->viewport()->rect(), mode);
  for (qsizetype i = 0; i < windows.size(); ++i) {
    if (windows[i]->isMaximized()) windows[i]->showNormal();
    windows[i]->setGeometry(places[i]);
  }
}

void arrangeMinimisedSubWindows(QMdiArea* area) {
  if (!area) return;
  const QRect room = area->viewport()->rect();
  int x = room.left();
  int bottom = room.bottom() + 1;
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isVisible() || !window->isMinimized()) continue;
    const QSize size = window->size();
    // The x > left test puts a window wider than the row at the left edge instead of wrapping
    // before it. A wrap raises the row by this window's height.
    if (x > room.left() && x + size.width() > room.right() + 1) {
      x = room.left();
      bottom -= size.height();
    }
    window->move(x, bottom - size.height());
    x += size.width();
  }
}
