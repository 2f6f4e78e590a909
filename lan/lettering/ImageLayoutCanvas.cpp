#include "lan/lettering/ImageLayoutCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/formats/DesignDrawing.h"

namespace {

__extension__ typedef __int128 Wide;

constexpr std::uint32_t AlphaMask = 0xFF000000u;
constexpr std::uint32_t ColourMask = 0x00FFFFFFu;

// The pixel a pen mode leaves where `pen` meets `pixel`; the alpha byte always stays.
template <LayoutPenMode Mode>
inline std::uint32_t combine(std::uint32_t pixel, std::uint32_t pen) {
  if constexpr (Mode == LayoutPenMode::Copy) {
    return pen;
  } else if constexpr (Mode == LayoutPenMode::Xor) {
    return pixel ^ (pen & ColourMask);
  } else {
    return pixel ^ (~pen & ColourMask);  // NOT(pen XOR pixel) in the colour bytes
  }
}

inline Wide floorDiv(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

inline Wide ceilDiv(Wide a, Wide b) { return -floorDiv(-a, b); }  // b > 0

// The steps k of a line along its major axis, from `start` moving by `sign`, that fall on
// [0, size): an empty range gives lo > hi.
void majorRange(std::int64_t start, int sign, std::int64_t size, std::int64_t& lo, std::int64_t& hi) {
  if (sign > 0) {
    lo = std::max<std::int64_t>(lo, -start);
    hi = std::min<std::int64_t>(hi, size - 1 - start);
  } else {
    lo = std::max<std::int64_t>(lo, start - (size - 1));
    hi = std::min<std::int64_t>(hi, start);
  }
}

// A line of width 1 from (x0, y0) towards (x1, y1), the end pixel left out. Step k along the
// major axis (0 <= k < n) puts the minor axis at round(k x minor / major), halves rounded up;
// only the steps whose pixel lies on the image are walked, so a far end costs nothing more.
template <LayoutPenMode Mode>
void drawThinLine(QImage& image, int x0, int y0, int x1, int y1, std::uint32_t pen) {
  const std::int64_t width = image.width(), height = image.height();
  const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  if (major == 0) return;
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
  const std::int64_t majorSize = xMajor ? width : height;
  const std::int64_t minorSize = xMajor ? height : width;

  std::int64_t lo = 0, hi = major - 1;
  std::int64_t offset = 0, rest = major;  // off(0) = floor(major / (2 major)) = 0, remainder major
  const bool inside = x0 >= 0 && y0 >= 0 && x0 < width && y0 < height && x1 >= 0 && y1 >= 0 && x1 < width &&
                      y1 < height;
  if (!inside) {
    majorRange(majorStart, majorSign, majorSize, lo, hi);
    if (lo > hi) return;
    // The minor offset off(k) = floor((2 k minor + major) / (2 major)) grows with k; keep the
    // steps where minorStart + sign x off(k) lies on the image.
    std::int64_t offLo, offHi;
    if (minorSign > 0) {
      offLo = -minorStart;
      offHi = minorSize - 1 - minorStart;
    } else {
      offLo = minorStart - (minorSize - 1);
      offHi = minorStart;
    }
    if (offHi < 0) return;
    const Wide twoMajor = Wide{2} * major, twoMinor = Wide{2} * minor;
    if (minor == 0) {
      if (offLo > 0) return;
    } else {
      if (offLo > 0) lo = std::max<std::int64_t>(lo, std::int64_t(ceilDiv(twoMajor * offLo - major, twoMinor)));
      const Wide last = floorDiv(twoMajor * (Wide{offHi} + 1) - major - 1, twoMinor);
      if (last < hi) hi = std::int64_t(last);
    }
    if (lo > hi) return;
    const Wide first = twoMinor * lo + major;
    offset = std::int64_t(first / twoMajor);
    rest = std::int64_t(first % twoMajor);
  }
  const std::int64_t step = 2 * minor, wrap = 2 * major;
  auto* const bits = reinterpret_cast<std::uint32_t*>(image.bits());
  const std::int64_t stride = image.bytesPerLine() / 4;
  const std::int64_t majorStep = majorSign * (xMajor ? 1 : stride);
  const std::int64_t minorStep = minorSign * (xMajor ? stride : 1);
  std::int64_t at = (majorStart + majorSign * lo) * (xMajor ? 1 : stride) +
                    (minorStart + minorSign * offset) * (xMajor ? stride : 1);
  for (std::int64_t k = lo; k <= hi; ++k) {
    bits[at] = combine<Mode>(bits[at], pen);
    at += majorStep;
    rest += step;
    if (rest >= wrap) {
      rest -= wrap;
      at += minorStep;
    }
  }
}

// One row of pixels from x1 to x2, cut to the image, in one pen mode.
template <LayoutPenMode Mode>
void fillSpan(QImage& image, int x1, int x2, int y, std::uint32_t pen) {
  if (y < 0 || y >= image.height()) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, image.width() - 1);
  auto* const line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
  for (int x = x1; x <= x2; ++x) line[x] = combine<Mode>(line[x], pen);
}

// A disc `width` pixels across round (x, y): the pixels whose centres lie within width / 2 of
// the disc's centre, which is the pixel's corner for an even width and its middle for an odd one,
// so the disc is as wide as the pen in both directions.
template <LayoutPenMode Mode>
void fillDisc(QImage& image, int x, int y, int width, std::uint32_t pen) {
  const double r = width / 2.0, shift = (width % 2 != 0) ? 0.5 : 0.0;
  const double cx = x + shift, cy = y + shift;
  for (int j = static_cast<int>(std::floor(cy - r)); j <= static_cast<int>(std::ceil(cy + r)); ++j) {
    const double dy = j + 0.5 - cy;
    if (dy * dy > r * r) continue;
    const double half = std::sqrt(r * r - dy * dy);
    const int from = static_cast<int>(std::ceil(cx - half - 0.5)), to = static_cast<int>(std::floor(cx + half - 0.5));
    if (from <= to) fillSpan<Mode>(image, from, to, j, pen);
  }
}

QPainter::CompositionMode compositionOf(LayoutPenMode mode) {
  switch (mode) {
    case LayoutPenMode::Xor: return QPainter::RasterOp_SourceXorDestination;
    case LayoutPenMode::NotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case LayoutPenMode::Copy: break;
  }
  return QPainter::CompositionMode_Source;
}

QColor colourOf(ColorRef colour) { return QColor::fromRgb(surfacePixelOf(colour)); }

// Cuts the segment to the box (Liang-Barsky); false when nothing of it is left.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                 double bottom) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const auto edge = [&t0, &t1](double p, double q) {
    if (p == 0.0) return q >= 0.0;
    const double r = q / p;
    if (p < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-dx, x0 - left) || !edge(dx, right - x0) || !edge(-dy, y0 - top) || !edge(dy, bottom - y0)) return false;
  const double sx = x0, sy = y0;
  x0 = sx + t0 * dx;
  y0 = sy + t0 * dy;
  x1 = sx + t1 * dx;
  y1 = sy + t1 * dy;
  return true;
}

}  // namespace

void ImageLayoutCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void ImageLayoutCanvas::LineTo(int x, int y) {
  const int x0 = penX_, y0 = penY_;
  penX_ = x;
  penY_ = y;
  if (image_ == nullptr || image_->isNull()) return;
  const std::uint32_t pen = surfacePixelOf(penColour_);
  if (penWidth_ <= 1) {
    switch (penMode_) {
      case LayoutPenMode::Copy: drawThinLine<LayoutPenMode::Copy>(*image_, x0, y0, x, y, pen); break;
      case LayoutPenMode::Xor: drawThinLine<LayoutPenMode::Xor>(*image_, x0, y0, x, y, pen); break;
      case LayoutPenMode::NotXor: drawThinLine<LayoutPenMode::NotXor>(*image_, x0, y0, x, y, pen); break;
    }
    return;
  }
  if (x0 == x && y0 == y) {
    // A line to the pen position itself: a disc of the pen's width (the marks' dots).
    switch (penMode_) {
      case LayoutPenMode::Copy: fillDisc<LayoutPenMode::Copy>(*image_, x, y, penWidth_, pen); break;
      case LayoutPenMode::Xor: fillDisc<LayoutPenMode::Xor>(*image_, x, y, penWidth_, pen); break;
      case LayoutPenMode::NotXor: fillDisc<LayoutPenMode::NotXor>(*image_, x, y, penWidth_, pen); break;
    }
    return;
  }
  // A wide pen: a stroke with round ends, one painter pass so that no pixel is combined twice.
  const double width = penWidth_;
  QPainter painter(image_);
  painter.setCompositionMode(compositionOf(penMode_));
  double ax = x0, ay = y0, bx = x, by = y;
  // Ends far outside are brought to the image's neighbourhood first; the painter never sees a
  // coordinate it could overflow on.
  const double margin = width + 2;
  if (!clipSegment(ax, ay, bx, by, -margin, -margin, image_->width() + margin, image_->height() + margin)) return;
  painter.setPen(QPen(colourOf(penColour_), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(ax, ay), QPointF(bx, by));
}

namespace {

// The box of two corners as the device context takes it: the far edges left out.
QRect boxOf(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Whether a figure in `box` can touch the image at all, and is small enough to hand to the
// painter (a figure of a strong zoom far outside is left out rather than stroked at that size).
bool worthPainting(const QRect& box, const QImage& image, int penWidth) {
  constexpr int Largest = 1 << 20;
  if (box.width() <= 0 || box.height() <= 0) return false;
  if (box.width() > Largest || box.height() > Largest) return false;
  return box.adjusted(-penWidth, -penWidth, penWidth, penWidth).intersects(image.rect());
}

}  // namespace

void ImageLayoutCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (image_ == nullptr || image_->isNull()) return;
  const QRect box = boxOf(x1, y1, x2, y2);
  if (!worthPainting(box, *image_, penWidth_)) return;
  QPainter painter(image_);
  painter.setCompositionMode(compositionOf(penMode_));
  painter.setPen(QPen(colourOf(penColour_), penWidth_ <= 1 ? 0 : penWidth_));
  if (brushStyle_ == LayoutBrushStyle::Solid) {
    painter.setBrush(colourOf(brushColour_));
  } else {
    painter.setBrush(Qt::NoBrush);
  }
  painter.drawEllipse(box);
}

void ImageLayoutCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (image_ == nullptr || image_->isNull()) return;
  const QRect box = boxOf(x1, y1, x2, y2);
  if (!worthPainting(box, *image_, penWidth_)) return;
  // The angles of the two rays on the screen, counter-clockwise positive as the painter counts
  // them (y grows downward, so the y difference is turned).
  const double cx = (double(x1) + x2) / 2, cy = (double(y1) + y2) / 2;
  const double rx = std::abs(double(x2) - x1) / 2, ry = std::abs(double(y2) - y1) / 2;
  const auto parameter = [cx, cy, rx, ry](double x, double y) {
    // The ellipse's own parameter angle of the point where the ray meets it.
    return std::atan2((cy - y) / std::max(ry, 1e-9), (x - cx) / std::max(rx, 1e-9));
  };
  const double from = parameter(x3, y3), to = parameter(x4, y4);
  double sweep = to - from;
  while (sweep <= 0) sweep += 2 * std::numbers::pi;  // equal rays: the whole ellipse
  QPainterPath path;
  path.arcMoveTo(QRectF(box), from * 180 / std::numbers::pi);
  path.arcTo(QRectF(box), from * 180 / std::numbers::pi, sweep * 180 / std::numbers::pi);
  QPainter painter(image_);
  painter.setCompositionMode(compositionOf(penMode_));
  painter.setPen(QPen(colourOf(penColour_), penWidth_ <= 1 ? 0 : penWidth_));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

void ImageLayoutCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (image_ == nullptr || image_->isNull()) return;
  const QRect box = boxOf(x1, y1, x2, y2);
  if (box.width() <= 0 || box.height() <= 0 || !box.intersects(image_->rect().adjusted(-penWidth_, -penWidth_,
                                                                                       penWidth_, penWidth_)))
    return;
  if (penWidth_ <= 1) {
    // Every pixel once: the outline's rows and columns, then the inside with the brush.
    const QRect shown = box.intersected(image_->rect());
    if (shown.isEmpty()) return;
    const std::uint32_t pen = surfacePixelOf(penColour_), brush = surfacePixelOf(brushColour_);
    const auto span = [this](int a, int b, int y, std::uint32_t pixel) {
      switch (penMode_) {
        case LayoutPenMode::Copy: fillSpan<LayoutPenMode::Copy>(*image_, a, b, y, pixel); break;
        case LayoutPenMode::Xor: fillSpan<LayoutPenMode::Xor>(*image_, a, b, y, pixel); break;
        case LayoutPenMode::NotXor: fillSpan<LayoutPenMode::NotXor>(*image_, a, b, y, pixel); break;
      }
    };
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
      if (y == box.top() || y == box.bottom()) {
        span(box.left(), box.right(), y, pen);
        continue;
      }
      span(box.left(), box.left(), y, pen);
      if (box.right() != box.left()) span(box.right(), box.right(), y, pen);
      if (brushStyle_ == LayoutBrushStyle::Solid && box.right() - box.left() > 1)
        span(box.left() + 1, box.right() - 1, y, brush);
    }
    return;
  }
  if (box.width() > (1 << 20) || box.height() > (1 << 20)) return;
  QPainter painter(image_);
  painter.setCompositionMode(compositionOf(penMode_));
  painter.setPen(QPen(colourOf(penColour_), penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  if (brushStyle_ == LayoutBrushStyle::Solid) {
    painter.setBrush(colourOf(brushColour_));
  } else {
    painter.setBrush(Qt::NoBrush);
  }
  painter.drawRect(box);
}
