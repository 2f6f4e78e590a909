/*
 * Paints the 16 x 16 thread palette and turns clicks and keys into picked() indices. Cell
 * positions come from paletteGridGeometry and clicks are mapped by paletteGridHit, both from the
 * widget's current size, so painting and hit testing agree. keyboardCell_ is shared by mouse and
 * keyboard: a click on a cell moves it there, and the arrows then go on from that cell.
 */
#include "common/widgets/PaletteGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PaletteGrid::PaletteGrid(QWidget* parent) : QWidget(parent) {
  setObjectName("PaletteGrid");
  setAccessibleName("Thread palette");
  setFocusPolicy(Qt::StrongFocus);
}

// 320 x 256 pixels: cells 20 wide and 16 high.
QSize PaletteGrid::sizeHint() const { return {16 * 20, 16 * 16}; }

void PaletteGrid::paintEvent(QPaintEvent*) {
  const PaletteGridGeometry g = paletteGridGeometry(width(), height());
  // A widget too small for cells paints nothing.
  if (!g.HasCells()) return;
  QPainter painter(this);
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 16; ++column)
      painter.fillRect(g.left + column * g.cellWidth, g.top + row * g.cellHeight, g.cellWidth, g.cellHeight,
                       toQColor(ThreadPalette[static_cast<std::size_t>(16 * row + column)]));
  if (keyboardInUse_ && hasFocus()) {
    const int row = keyboardCell_ / 16, column = keyboardCell_ % 16;
    const QRect cell(g.left + column * g.cellWidth, g.top + row * g.cellHeight, g.cellWidth, g.cellHeight);
    const QColor under = toQColor(ThreadPalette[static_cast<std::size_t>(keyboardCell_)]);
    // Black or white, whichever stands out from the cell's colour; the rectangle is shrunk by one
    // pixel so that its right and bottom edges stay inside the cell.
    painter.setPen(QPen(under.lightness() > 128 ? Qt::black : Qt::white, 1, Qt::DotLine));
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
  }
}

// Any click hides the outline; a click beside the cells leaves keyboardCell_ as it was.
void PaletteGrid::mousePressEvent(QMouseEvent* event) {
  keyboardInUse_ = false;
  const QPoint at = event->position().toPoint();
  if (const auto index = paletteGridHit(width(), height(), at.x(), at.y())) {
    keyboardCell_ = *index;
    emit picked(*index);
  }
  update();
}

// Moves clamp at the edges. Example: cell 17 (row 1, column 1) goes to cell 1 on Up, and Up again
// keeps it at 1. The pick keys emit the current cell without moving it; other keys are passed on
// to QWidget.
void PaletteGrid::keyPressEvent(QKeyEvent* event) {
  int row = keyboardCell_ / 16, column = keyboardCell_ % 16;
  switch (event->key()) {
    case Qt::Key_Left: column = column > 0 ? column - 1 : 0; break;
    case Qt::Key_Right: column = column < 15 ? column + 1 : 15; break;
    case Qt::Key_Up: row = row > 0 ? row - 1 : 0; break;
    case Qt::Key_Down: row = row < 15 ? row + 1 : 15; break;
    case Qt::Key_Home: column = 0; break;
    case Qt::Key_End: column = 15; break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      keyboardInUse_ = true;
      update();
      emit picked(keyboardCell_);
      return;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  keyboardInUse_ = true;
  keyboardCell_ = 16 * row + column;
  update();
}

// Without focus no outline is drawn, and the next key press shows it again.
void PaletteGrid::focusOutEvent(QFocusEvent* event) {
  keyboardInUse_ = false;
  update();
  QWidget::focusOutEvent(event);
}
