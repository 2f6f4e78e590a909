#pragma once
// Reading barcode pictures in tests: the independent decoder `zbarimg` (zbar-tools) for the
// symbologies it knows, and a scan-line reader that turns one row of a picture back into an
// element string for the ones it does not.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

namespace barcodetest {

struct Decoded {
  int exitCode = -1;       // 0 decoded, 4 nothing found
  QString text;            // the first symbol's data
  QString orientation;     // UP, RIGHT, DOWN, LEFT
};

// Decodes `picture` (set on white with a margin, as printed) with zbarimg. `upc`: read UPC-A
// and UPC-E as themselves, not as EAN-13.
inline Decoded zbarDecode(const QImage& picture, const QString& folder, bool upc = false) {
  Decoded result;
  if (picture.isNull()) return result;
  QImage page(picture.width() + 40, picture.height() + 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    painter.drawImage(20, 20, picture);
  }
  const QString file = QDir(folder).filePath(QStringLiteral("symbol.png"));
  if (!page.save(file, "PNG")) return result;
  QStringList arguments{QStringLiteral("-q"), QStringLiteral("--nodbus"), QStringLiteral("--xml")};
  if (upc) arguments << QStringLiteral("-Supca.enable") << QStringLiteral("-Supce.enable");
  arguments << file;
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), arguments);
  if (!zbar.waitForFinished(60000)) return result;
  result.exitCode = zbar.exitCode();
  const QString xml = QString::fromUtf8(zbar.readAllStandardOutput());
  const QRegularExpressionMatch data =
      QRegularExpression(QStringLiteral("<data[^>]*><!\\[CDATA\\[(.*?)\\]\\]></data>"),
                         QRegularExpression::DotMatchesEverythingOption)
          .match(xml);
  if (data.hasMatch()) result.text = data.captured(1);
  const QRegularExpressionMatch turn = QRegularExpression(QStringLiteral("orientation='(\\w+)'")).match(xml);
  if (turn.hasMatch()) result.orientation = turn.captured(1);
  return result;
}

// A dark, opaque pixel (a transparent one is the paper).
inline bool dark(const QImage& picture, int x, int y) {
  const QRgb pixel = picture.pixel(x, y);
  return qAlpha(pixel) >= 128 && QColor(pixel).lightness() < 128;
}

// The element string of row `y`, from the first dark pixel to the last: each run of `narrow`
// pixels is one module, odd digits bars, even digits spaces (the picture's notation).
inline std::string scanElements(const QImage& picture, int y, int narrow) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < picture.width(); ++x)
    if (dark(picture, x, y)) {
      if (first < 0) first = x;
      last = x;
    }
  std::string elements;
  if (first < 0) return elements;
  int x = first;
  while (x <= last) {
    const bool bar = dark(picture, x, y);
    int run = 0;
    while (x <= last && dark(picture, x, y) == bar) {
      ++run;
      ++x;
    }
    const int modules = (run + narrow / 2) / narrow;
    elements += static_cast<char>('0' + 2 * (modules - 1) + (bar ? 1 : 0));
  }
  return elements;
}

// A four-state customer barcode read back position by position (`scale` pixels each) from the
// first position that holds a bar to the last: the thirds present as the 3-bit mask (4 upper,
// 2 middle, 1 lower). `top` is the top of the bars.
inline std::string scanCustomer(const QImage& picture, int top, int scale) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < picture.width(); ++x)
    for (int third = 0; third < 3; ++third)
      if (dark(picture, x, top + scale * (2 * third + 1))) {
        if (first < 0) first = x;
        last = x;
      }
  std::string positions;
  if (first < 0) return positions;
  for (int x = first + scale / 2; x <= last; x += scale) {
    int mask = 0;
    if (dark(picture, x, top + scale)) mask |= 4;
    if (dark(picture, x, top + 3 * scale)) mask |= 2;
    if (dark(picture, x, top + 5 * scale)) mask |= 1;
    positions += static_cast<char>('0' + mask);
  }
  return positions;
}

}  // namespace barcodetest
