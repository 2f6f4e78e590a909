#pragma once
// The 16 x 16 grid of thread colours in which the needle assignment and cloth colour dialogs
// pick a palette entry. It draws the cells only (no lines, no frame, no mark of a chosen
// entry); a click on a cell emits picked() with its palette index, a click beside the cells
// picks nothing.
//
// Keyboard: the arrow keys (and Home/End) move a keyboard cell, Space or Enter picks it. The
// keyboard cell is outlined only while keys are being used in the grid, so mouse users see
// the grid exactly as drawn above.

#include <QColor>
#include <QWidget>

#include "common/formats/ThreadPalette.h"

// A palette value (0x00BBGGRR) as a Qt colour.
inline QColor toQColor(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

class PaletteGrid : public QWidget {
  Q_OBJECT

 public:
  explicit PaletteGrid(QWidget* parent = nullptr);

  int KeyboardCell() const { return keyboardCell_; }
  QSize sizeHint() const override;

 signals:
  void picked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int keyboardCell_ = 0;
  bool keyboardInUse_ = false;
};
