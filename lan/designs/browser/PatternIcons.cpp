/*
 * Draws a page-shaped picture for each design kind and caches it by kind in a function-local hash
 * for the life of the process, holding both a 64 and a 32 pixel version. The folder icon is taken
 * from the application style once, and thumbnails are wrapped into icons as given.
 */
#include "lan/designs/browser/PatternIcons.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace PatternIcons {

namespace {

QPixmap drawKind(DesignFileKind kind, int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal margin = size / 8.0;
  // For size 64: margin 8, so the page starts at (8, 4) and is 48 by 56 pixels.
  const QRectF page(margin, margin / 2, size - 2 * margin, size - margin);
  painter.setPen(QPen(QColor(90, 90, 90), size >= 64 ? 2 : 1));
  painter.setBrush(QColor(250, 250, 245));
  painter.drawRect(page);
  const std::string_view name = designFileKindName(kind);
  // Skips the kind name's first character and takes the next three; an empty name shows "?".
  const QString label = name.empty() ? QStringLiteral("?") : QString::fromLatin1(name.substr(1).data(), 3);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(size >= 64 ? 16 : 9);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(30, 60, 140));
  painter.drawText(page, Qt::AlignCenter, label);
  return picture;
}

}  // namespace

QIcon kindIcon(DesignFileKind kind) {
  static QHash<int, QIcon> made;
  const int key = static_cast<int>(kind);
  // Each kind is drawn on its first request only, and later calls return the cached icon.
  if (!made.contains(key)) {
    QIcon icon;
    icon.addPixmap(drawKind(kind, 64));
    icon.addPixmap(drawKind(kind, 32));
    made.insert(key, icon);
  }
  return made.value(key);
}

QIcon folderIcon() {
  static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  return icon;
}

QIcon thumbnailIcon(const QImage& large, const QImage& small) {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(large));
  // With a null small image the icon holds only the large pixmap, which Qt scales for smaller
  // sizes.
  if (!small.isNull()) icon.addPixmap(QPixmap::fromImage(small));
  return icon;
}

}  // namespace PatternIcons
