#pragma once
// The row of needle panels of the needle windows: needles 1..16 from right to left, each a
// raised colour panel under its number. A left press lowers the panel until the release and
// tells which needle was pressed; other buttons do nothing.

#include <QWidget>

#include <array>

#include "common/formats/ThreadPalette.h"

class QFrame;
class QLabel;

class NeedlePanels : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Needles = 16;

  explicit NeedlePanels(QWidget* parent = nullptr);

  // Needles 1..count shown, the others hidden.
  void ShowCount(int count);
  int ShownCount() const;
  void SetColour(int needle, ColorRef colour);
  QColor Colour(int needle) const;

  std::array<QFrame*, Needles> panels{};
  std::array<QLabel*, Needles> labels{};

 signals:
  void pressed(int needle);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
