/*
 * Makes design pictures as images: a white canvas, the stitch records written straight into its
 * 32-bit pixels, a one-pixel black frame, and the grey "No picture" box with its frame.
 */
#include "lan/designs/pictures/DesignImage.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

QImage whitePicture(QSize size) {
  // An empty or negative size still gives a 1 x 1 image, so later drawing never meets a null
  // image.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

DrawnEnd drawDesignOnto(QImage& image, std::span<const StitchRecord> records, const ThumbnailGeometry& geometry) {
  // DrawThumbnail writes 32-bit pixels, so an image in any other format is converted first.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  PixelSurface surface;
  // The non-const bits() detaches the image, so copies that share its data are not drawn over.
  surface.pixels = reinterpret_cast<std::uint32_t*>(image.bits());
  surface.width = image.width();
  surface.height = image.height();
  // Qt's line stride in bytes, turned into 32-bit pixels for the surface.
  surface.pixelsPerLine = image.bytesPerLine() / 4;
  return DrawThumbnail(records, geometry, surface);
}

QImage renderDesignPicture(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry, QSize size,
                           DrawnEnd* end) {
  QImage image = whitePicture(size);
  const DrawnEnd drawn = drawDesignOnto(image, records, geometry);
  if (end) *end = drawn;
  return image;
}

void drawPictureFrame(QImage& image) {
  if (image.isNull()) return;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  // A width of 0 gives a one-pixel cosmetic pen, and the - 1 keeps the right and bottom edges
  // inside the image.
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
}

QImage noPicture(QSize size, const QString& text) {
  QImage image = whitePicture(size);
  {
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(QColor(0xA0, 0xA0, 0xA4));  // the mid-grey of the original palette
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    // Text wider than the image gives a negative x and is cut off on both sides.
    const int x = (image.width() - textWidth) / 2;
    const int y = (image.height() - textHeight) / 2;
    painter.drawText(QRect(x, y, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, text);
  }
  drawPictureFrame(image);
  return image;
}
