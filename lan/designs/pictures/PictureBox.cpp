/*
 * Paints one ready-made image at its top left and fills the rest white.
 */
#include "lan/designs/pictures/PictureBox.h"

#include <QPainter>

// Opaque painting lets Qt skip erasing the background, which holds because paintEvent fills the
// whole rect.
PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PictureBox::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}
