#include "lan/lettering/LayoutImageBox.h"

#include <QMouseEvent>
#include <QPainter>

LayoutImageBox::LayoutImageBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LayoutImageBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
  const QRect shown(0, 0, image_.width(), image_.height());
  // Whatever the image does not cover stays the window's white.
  if (!shown.contains(rect())) {
    const QRegion rest = QRegion(rect()).subtracted(QRegion(shown));
    for (const QRect& part : rest) painter.fillRect(part, Qt::white);
  }
}

void LayoutImageBox::mousePressEvent(QMouseEvent* event) {
  if (onPress) onPress(event->position().toPoint().x(), event->position().toPoint().y());
}

void LayoutImageBox::mouseMoveEvent(QMouseEvent* event) {
  if (onMove) onMove(event->position().toPoint().x(), event->position().toPoint().y(), event->buttons() != Qt::NoButton);
}

void LayoutImageBox::mouseReleaseEvent(QMouseEvent* event) {
  if (onRelease) onRelease(event->position().toPoint().x(), event->position().toPoint().y());
}

void LayoutImageBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (onResize) onResize();
}
