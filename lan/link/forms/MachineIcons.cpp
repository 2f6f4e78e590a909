/*
 * Draws the machine window's pictures with QPainter rather than loading image files. Every public
 * function passes a cache key, a size and a drawing routine to drawn(). drawn() returns the
 * picture from QPixmapCache when it is there; otherwise it paints the picture on a transparent
 * pixmap and stores it. stateDisc() and glyph() wrap drawn() for the round state pictures and the
 * 32 x 32 button glyphs, and machine() builds the model pictures. Each key begins with
 * "zv-machine-", and a model picture's key holds only its family name.
 */
#include "lan/link/forms/MachineIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <functional>

namespace MachineIcons {

namespace {

// Each picture is drawn once under its key and shared by every machine window: drawing them
// was half of what building a window cost, and a hall's windows are built a few per turn.
QPixmap drawn(const QString& key, int width, int height, const std::function<void(QPainter&)>& draw) {
  QPixmap picture;
  // On a hit nothing is drawn. QPixmapCache may drop entries when it is full; the picture is then
  // simply drawn again on the next call under the same key.
  if (QPixmapCache::find(key, &picture)) return picture;
  picture = QPixmap(width, height);
  // Transparent first, so whatever lies outside the drawn shapes (the corners around a disc, the
  // gaps between heads) shows the widget behind it.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, true);
  draw(painter);
  // The painter is ended before the pixmap is stored and returned, so the cached copy holds the
  // finished picture.
  painter.end();
  QPixmapCache::insert(key, picture);
  return picture;
}

QFont smallBold(int pixelSize) {
  QFont font;
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

// A multi-head machine seen from the front: beam, heads, table; the family name on the table.
QPixmap machine(const QColor& body, int heads, const QString& name) {
  // Colour and head count are not part of the key. A second call with the same name gets the first
  // picture, whatever body or heads it passes.
  return drawn(QStringLiteral("zv-machine-model-") + name, 48, 32, [&](QPainter& p) {
    p.setPen(QPen(body.darker(170), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 8), 2, 2);
    // The 42 pixels from x 3.5 are split into one slot per head, and each head is 2.5 narrower
    // than its slot. With 4 heads the step is 10.5, so the heads start at 3.5, 14, 24.5 and 35 and
    // are 8 wide.
    const double step = 42.0 / heads;
    for (int i = 0; i < heads; ++i) {
      const double x = 3.5 + i * step;
      p.setBrush(body.lighter(125));
      p.drawRect(QRectF(x, 9.5, step - 2.5, 7));
      p.setPen(QPen(Qt::black, 1));
      // A short black needle hangs from the middle of each head's lower edge down towards the
      // table.
      p.drawLine(QPointF(x + (step - 2.5) / 2, 16.5), QPointF(x + (step - 2.5) / 2, 19));
      // The outline pen goes back for the next head, whose rectangle is drawn with it.
      p.setPen(QPen(body.darker(170), 1));
    }
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(1.5, 19.5, 45, 11));
    p.setPen(body.darker(200));
    p.setFont(smallBold(10));
    p.drawText(QRectF(1, 19, 46, 12), Qt::AlignCenter, name);
  });
}

// The coloured disc gets an outline darker than its fill. The mark routine then draws on top with
// the white, outline-free brush set here.
QPixmap stateDisc(const QString& key, const QColor& colour, const std::function<void(QPainter&)>& mark) {
  return drawn(key, 28, 28, [&](QPainter& p) {
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, 24, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    mark(p);
  });
}

// 32 x 32 matches the icon size speedButton() gives its buttons, so the glyph is not scaled.
QIcon glyph(const QString& key, const std::function<void(QPainter&)>& draw) {
  return QIcon(drawn(key, 32, 32, draw));
}

}  // namespace

// Unknown leaves the switch and gets the grey three-head picture named "?", as does any value the
// switch does not list.
QPixmap model(ModelIcon icon) {
  switch (icon) {
    case ModelIcon::VXA: return machine(QColor(40, 110, 190), 4, QStringLiteral("VXA"));
    case ModelIcon::VXB: return machine(QColor(30, 150, 110), 3, QStringLiteral("VXB"));
    case ModelIcon::VXK: return machine(QColor(200, 120, 30), 2, QStringLiteral("VXK"));
    case ModelIcon::VXM: return machine(QColor(150, 70, 170), 1, QStringLiteral("VXM"));
    case ModelIcon::Unknown: break;
  }
  return machine(QColor(130, 130, 130), 3, QStringLiteral("?"));
}

QPixmap stateRunning() {
  return stateDisc(QStringLiteral("zv-machine-stateRunning"), QColor(30, 170, 60), [](QPainter& p) {
    QPainterPath play;
    play.moveTo(10.5, 8);
    play.lineTo(20, 14);
    play.lineTo(10.5, 20);
    play.closeSubpath();
    p.drawPath(play);
  });
}

QPixmap stateStopped() {
  return stateDisc(QStringLiteral("zv-machine-stateStopped"), QColor(220, 150, 20), [](QPainter& p) {
    p.drawRect(QRectF(9, 8, 3.5, 12));
    p.drawRect(QRectF(15.5, 8, 3.5, 12));
  });
}

QPixmap stateColourChange() {
  // Unlike the other state pictures this one is no disc: it shows three coloured spools above an
  // arrow, and each spool is 8.5 pixels right of the last.
  return drawn(QStringLiteral("zv-machine-stateColourChange"), 28, 28, [](QPainter& p) {
    const QColor spools[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 90, 220)};
    for (int i = 0; i < 3; ++i) {
      p.setPen(QPen(spools[i].darker(150), 1));
      p.setBrush(spools[i]);
      p.drawRoundedRect(QRectF(2 + i * 8.5, 6, 7, 16), 2, 2);
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(4, 25), QPointF(24, 25));
    // The short stroke from the arrow's right end gives it its head.
    p.drawLine(QPointF(24, 25), QPointF(21, 22.5));
  });
}

QPixmap stateEndStop() {
  return stateDisc(QStringLiteral("zv-machine-stateEndStop"), QColor(200, 40, 40),
                   [](QPainter& p) { p.drawRect(QRectF(9, 9, 10, 10)); });
}

QPixmap repeatMark() {
  return drawn(QStringLiteral("zv-machine-repeatMark"), 24, 26, [](QPainter& p) {
    p.setPen(QPen(QColor(255, 220, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree. The arc starts at 30 degrees and sweeps 280,
    // which leaves an 80-degree gap where the arrowhead is drawn.
    p.drawArc(QRectF(4, 5, 16, 16), 30 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(19, 4);
    head.lineTo(21, 11);
    head.lineTo(14, 10);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 0));
    p.drawPath(head);
  });
}

QPixmap networkMachine() {
  return drawn(QStringLiteral("zv-machine-networkMachine"), 48, 24, [](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(40, 110, 190));
    p.drawRect(QRectF(2.5, 4.5, 20, 6));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(2.5, 13.5, 20, 6));
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(QPointF(23, 12), QPointF(46, 12));
    p.setFont(smallBold(8));
    p.drawText(QRectF(24, 1, 24, 10), Qt::AlignCenter, QStringLiteral("EMB"));
  });
}

QPixmap networkPc() {
  return drawn(QStringLiteral("zv-machine-networkPc"), 48, 24, [](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(210, 230, 250));
    p.drawRect(QRectF(4.5, 2.5, 16, 12));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(9.5, 15.5, 6, 2));
    p.drawRect(QRectF(5.5, 18.5, 14, 3));
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(QPointF(21, 12), QPointF(46, 12));
    p.setFont(smallBold(8));
    p.drawText(QRectF(24, 1, 24, 10), Qt::AlignCenter, QStringLiteral("PC"));
  });
}

QIcon detail() {
  return glyph(QStringLiteral("zv-machine-detail"), [](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // Each bar stands on the baseline at y 28.5, so its top is 28.5 minus its height. The fourth
    // bar, at x 24 and 24 high, reaches up to y 4.5.
    const int heights[] = {10, 18, 14, 24};
    const QColor colours[] = {QColor(40, 110, 190), QColor(30, 150, 110), QColor(200, 120, 30), QColor(200, 40, 40)};
    for (int i = 0; i < 4; ++i) {
      p.setBrush(colours[i]);
      p.drawRect(QRectF(4.5 + i * 6.5, 28.5 - heights[i], 5, heights[i]));
    }
    p.drawLine(QPointF(2, 29), QPointF(30, 29));
  });
}

QIcon operateMode() {
  return glyph(QStringLiteral("zv-machine-operateMode"), [](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(8.5, 2.5, 15, 27), 3, 3);
    p.setBrush(QColor(170, 220, 170));
    p.drawRect(QRectF(11.5, 5.5, 9, 6));
    const QColor keys[] = {QColor(220, 60, 60), QColor(240, 200, 40), QColor(60, 160, 220), QColor(230, 230, 230)};
    for (int i = 0; i < 4; ++i) {
      p.setBrush(keys[i]);
      // i % 2 picks the column and i / 2 the row, so the four keys form a 2 x 2 grid at (11,15),
      // (17,15), (11,21) and (17,21).
      p.drawEllipse(QRectF(11 + (i % 2) * 6, 15 + (i / 2) * 6, 4, 4));
    }
  });
}

QIcon log() {
  return glyph(QStringLiteral("zv-machine-log"), [](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 19, 27));
    for (int i = 0; i < 5; ++i) {
      // The lines are 4.5 apart from y 8, and only the second one (i == 1) is red.
      p.setPen(QPen(i == 1 ? QColor(200, 40, 40) : QColor(90, 90, 90), 1.5));
      p.drawLine(QPointF(9.5, 8 + i * 4.5), QPointF(22.5, 8 + i * 4.5));
    }
  });
}

QIcon designView() {
  return glyph(QStringLiteral("zv-machine-designView"), [](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 5.5, 25, 21));
    p.setPen(QPen(QColor(200, 40, 120), 1.5));
    QPainterPath stitches;
    stitches.moveTo(7, 22);
    // A zigzag of stitches: x runs 8, 10.5, ... 25.5, and y alternates 22 (even i) and 10 (odd i).
    for (int i = 0; i < 8; ++i) stitches.lineTo(8 + i * 2.5, i % 2 ? 10 : 22);
    p.drawPath(stitches);
    p.setPen(QPen(QColor(40, 110, 190), 1.5));
    p.drawEllipse(QRectF(14, 9, 10, 10));
  });
}

}  // namespace MachineIcons
