/*
 * Draws the layout window's button icons at run time instead of loading image files. Each public
 * function hands a painting routine to drawn, which paints it antialiased onto a transparent
 * 24-pixel square pixmap and wraps the result in a QIcon. The shared shapes take the painter, so
 * one shape serves several icons: redo mirrors undo's arrow, the three zoom icons differ only in
 * the mark inside the lens, and the four arrows are one polygon rotated. All coordinates are
 * pixels of the 24 by 24 square, origin top left, y growing downward.
 */
#include "lan/lettering/ArrangerIcons.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QTransform>

#include <functional>

namespace ArrangerIcons {

namespace {

constexpr int Size = 24;
const QColor Ink(40, 40, 40);
const QColor Blue(0, 84, 147);

QIcon drawn(const std::function<void(QPainter&)>& draw) {
  QPixmap picture(Size, Size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, true);
  draw(painter);
  // Painting is finished before the pixmap is handed to QIcon.
  painter.end();
  return QIcon(picture);
}

// A sheet of paper with a folded corner.
void sheet(QPainter& p) {
  p.setPen(QPen(Ink, 1));
  p.setBrush(Qt::white);
  // The outline's top edge stops at x 15 and runs down to (20, 7), cutting the corner; the
  // polyline then draws the fold inside that cut.
  p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(15, 2), QPoint(20, 7), QPoint(20, 22), QPoint(5, 22)}));
  p.drawPolyline(QPolygon({QPoint(15, 2), QPoint(15, 7), QPoint(20, 7)}));
}

// A curved arrow turning back to the left; the redo picture is its mirror image.
void turnArrow(QPainter& p) {
  QPainterPath path;
  path.moveTo(19, 18);
  // The curve runs from the lower right at (19, 18) up and round to (6, 10); the head drawn below
  // sits at that left end.
  path.cubicTo(20, 8, 12, 5, 6, 10);
  p.setPen(QPen(Blue, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(Blue);
  p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(5, 5), QPoint(10, 12)}));
}

// A magnifying glass; `mark` draws inside its lens.
void magnifier(QPainter& p, const std::function<void(QPainter&)>& mark) {
  p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
  // The handle is drawn before the lens, so the lens's fill and outline lie over the handle's
  // inner end.
  p.drawLine(15, 15, 21, 21);
  p.setPen(QPen(Ink, 1.5));
  p.setBrush(QColor(220, 236, 250));
  p.drawEllipse(QRectF(2.5, 2.5, 14, 14));
  // The mark gets a 2-pixel ink pen unless it sets its own, as zoomAll does.
  p.setPen(QPen(Ink, 2));
  mark(p);
}

// A filled arrow pointing right, turned by `degrees` (clockwise on the screen).
QIcon arrow(int degrees) {
  return drawn([degrees](QPainter& p) {
    // The polygon is built round the origin (x from -8 to 9), so moving the origin to the centre
    // (12, 12) makes it turn about the middle of the icon.
    p.translate(Size / 2.0, Size / 2.0);
    p.rotate(degrees);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF({QPointF(-8, -3), QPointF(1, -3), QPointF(1, -8), QPointF(9, 0), QPointF(1, 8),
                             QPointF(1, 3), QPointF(-8, 3)}));
  });
}

}  // namespace

QIcon newFile() { return drawn(sheet); }

QIcon save() {
  return drawn([](QPainter& p) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(Blue);
    p.drawRect(QRect(3, 3, 18, 18));
    p.setBrush(Qt::white);
    p.drawRect(QRect(7, 3, 10, 7));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRect(6, 14, 12, 7));
  });
}

QIcon send() {
  return drawn([](QPainter& p) {
    // A machine's panel, and an arrow going into it.
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(210, 210, 210));
    p.drawRect(QRect(12, 4, 10, 16));
    p.setBrush(QColor(60, 160, 60));
    p.drawRect(QRect(14, 7, 6, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygon({QPoint(1, 10), QPoint(7, 10), QPoint(7, 6), QPoint(12, 12), QPoint(7, 18),
                            QPoint(7, 14), QPoint(1, 14)}));
  });
}

QIcon undo() { return drawn(turnArrow); }

QIcon redo() {
  return drawn([](QPainter& p) {
    // The transform maps x to 24 - x, so the undo curve's start at (19, 18) lands at (5, 18).
    p.setTransform(QTransform(-1, 0, 0, 1, Size, 0));
    turnArrow(p);
  });
}

QIcon zoomIn() {
  return drawn([](QPainter& p) {
    magnifier(p, [](QPainter& q) {
      // A plus sign near the lens centre (9.5, 9.5); zoomOut draws only its bar.
      q.drawLine(6, 9, 13, 9);
      q.drawLine(9, 6, 9, 13);
    });
  });
}

QIcon zoomOut() {
  return drawn([](QPainter& p) { magnifier(p, [](QPainter& q) { q.drawLine(6, 9, 13, 9); }); });
}

QIcon zoomAll() {
  return drawn([](QPainter& p) {
    magnifier(p, [](QPainter& q) {
      q.setPen(QPen(Ink, 1));
      q.setBrush(Qt::NoBrush);
      q.drawRect(QRect(6, 6, 7, 7));
    });
  });
}

QIcon crossPointer() {
  return drawn([](QPainter& p) {
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(12, 1, 12, 23);
    p.drawLine(1, 12, 23, 12);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(6.5, 6.5, 11, 11));
  });
}

QIcon pitch() {
  return drawn([](QPainter& p) {
    // Two letters with the space between them measured.
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Ink);
    // Two 10-pixel cells at x 0 and x 14 leave a 4-pixel gap between the letters.
    p.drawText(QRect(0, 0, 10, 14), Qt::AlignCenter, QStringLiteral("A"));
    p.drawText(QRect(14, 0, 10, 14), Qt::AlignCenter, QStringLiteral("B"));
    p.setPen(QPen(Blue, 1.5));
    p.drawLine(4, 19, 20, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    // The heads at x 2 and x 22 point outward, one at each end of the measuring line.
    p.drawPolygon(QPolygon({QPoint(2, 19), QPoint(6, 16), QPoint(6, 22)}));
    p.drawPolygon(QPolygon({QPoint(22, 19), QPoint(18, 16), QPoint(18, 22)}));
  });
}

// Because y grows downward, 90 degrees points the arrow down and 270 points it up.
QIcon arrowLeft() { return arrow(180); }
QIcon arrowUp() { return arrow(270); }
QIcon arrowDown() { return arrow(90); }
QIcon arrowRight() { return arrow(0); }

}  // namespace ArrangerIcons
