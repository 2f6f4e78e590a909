/*
 * Draws the tool bar pictures in code. Each icon function hands a drawing lambda to one helper,
 * which paints it on a transparent 24-pixel square and wraps the result in an icon. The three
 * window-layout icons share a second helper that draws a framed white window with a blue title
 * strip. markTile works on its own: it paints a square of any size with a centred letter and
 * returns the bare pixmap rather than an icon.
 */
#include "common/widgets/ToolIcons.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace ToolIcons {

namespace {

constexpr int Size = 24;

QIcon drawn(const std::function<void(QPainter&)>& draw) {
  QPixmap picture(Size, Size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // Antialiasing is off so one-pixel lines and rectangle edges land on whole pixels of the small
  // grid instead of blurring over two.
  painter.setRenderHint(QPainter::Antialiasing, false);
  draw(painter);
  // Painting is ended before the pixmap is turned into an icon, so every stroke made by draw is in
  // the picture the icon takes.
  painter.end();
  return QIcon(picture);
}

// A small window: frame, title strip.
void window(QPainter& painter, const QRect& frame) {
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(Qt::white);
  painter.drawRect(frame);
  // The strip starts one pixel inside the outline and is 3 pixels high: for frame QRect(2, 3, 9,
  // 18) it fills x 3 to 10 and y 4 to 6, between the outline lines the pen draws at x 2 and 11.
  painter.fillRect(QRect(frame.left() + 1, frame.top() + 1, frame.width() - 1, 3), QColor(0, 84, 147));
}

}  // namespace

QIcon tileVertical() {
  return drawn([](QPainter& p) {
    window(p, QRect(2, 3, 9, 18));
    window(p, QRect(13, 3, 9, 18));
  });
}

QIcon tileHorizontal() {
  return drawn([](QPainter& p) {
    window(p, QRect(2, 2, 20, 9));
    window(p, QRect(2, 13, 20, 9));
  });
}

QIcon cascade() {
  return drawn([](QPainter& p) {
    window(p, QRect(2, 2, 13, 10));
    window(p, QRect(6, 7, 13, 10));
    window(p, QRect(10, 12, 12, 10));
  });
}

QIcon patternSelect() {
  return drawn([](QPainter& p) {
    p.setPen(QColor(120, 90, 0));
    p.setBrush(QColor(250, 200, 60));
    p.drawRect(QRect(2, 7, 20, 14));
    p.drawRect(QRect(2, 4, 8, 3));
    p.setPen(QPen(QColor(200, 0, 0), 2, Qt::DotLine));
    p.drawLine(6, 16, 18, 12);
  });
}

QIcon threadColor() {
  return drawn([](QPainter& p) {
    const QColor colours[] = {QColor(220, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220), QColor(230, 200, 0)};
    // Four bars 4 pixels wide at 5-pixel steps, starting at x 2, 7, 12 and 17.
    for (int i = 0; i < 4; ++i) {
      p.setPen(Qt::black);
      p.setBrush(colours[i]);
      p.drawRect(QRect(2 + i * 5, 4, 4, 16));
    }
  });
}

QIcon designList() {
  return drawn([](QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(4, 2, 16, 20));
    // Text lines at y 6, 10, 14 and 18.
    for (int y = 6; y <= 18; y += 4) p.drawLine(7, y, 17, y);
  });
}

QIcon productionSchedule() {
  return drawn([](QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(2, 3, 20, 18));
    // Column lines at x 7, 12 and 17; the next line draws the header row.
    for (int x = 7; x <= 17; x += 5) p.drawLine(x, 3, x, 21);
    p.drawLine(2, 8, 22, 8);
    p.setBrush(QColor(0x30, 0x80, 0xD0));
    // Without a pen the two bars are plain fills with no outline over the grid lines.
    p.setPen(Qt::NoPen);
    p.drawRect(QRect(8, 9, 4, 5));
    p.drawRect(QRect(13, 9, 4, 9));
  });
}

QPixmap markTile(int size, const QColor& fill, const QString& mark) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(fill);
  // The square is inset so its outline stays inside the pixmap: for size 16 the rect is (1, 1, 13,
  // 13) and its outline ends at 14.
  painter.drawRect(QRect(1, 1, size - 3, size - 3));
  QFont font = painter.font();
  // Tiles of 16 pixels or less get a 10-pixel font, larger ones 11.
  font.setPixelSize(size <= 16 ? 10 : 11);
  font.setBold(true);
  painter.setFont(font);
  // Fills lighter than 140 on QColor's 0 to 255 lightness scale get a black letter, darker ones a
  // white letter, so the mark stays readable.
  painter.setPen(fill.lightness() > 140 ? Qt::black : Qt::white);
  painter.drawText(QRect(1, 1, size - 3, size - 3), Qt::AlignCenter, mark);
  painter.end();
  return picture;
}

}  // namespace ToolIcons
