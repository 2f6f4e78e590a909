#include "common/formats/ThumbnailGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/formats/ThreadPalette.h"

namespace {

// Byte 0 read as a signed byte within the move range: stitches and the moves of jumps alike.
bool isMove(StitchRecord record) {
  const int dx = record.Dx();
  return dx >= -StitchRecord::MaxMove && dx <= StitchRecord::MaxMove;
}

// Ceiling of a / b for a >= 0, b > 0.
std::int64_t ceilDivide(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

void plot(PixelSurface& surface, std::int64_t x, std::int64_t y, std::uint32_t pixel) {
  if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return;
  surface.pixels[static_cast<std::ptrdiff_t>(y) * surface.pixelsPerLine + static_cast<std::ptrdiff_t>(x)] = pixel;
}

void bresenham(PixelSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
               std::uint32_t pixel) {
  const std::int64_t dx = std::abs(x1 - x0);
  const std::int64_t dy = -std::abs(y1 - y0);
  const std::int64_t stepX = x0 < x1 ? 1 : -1;
  const std::int64_t stepY = y0 < y1 ? 1 : -1;
  std::int64_t error = dx + dy;
  for (;;) {
    plot(surface, x0, y0, pixel);
    if (x0 == x1 && y0 == y1) return;
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

bool inside(const PixelSurface& surface, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < surface.width && y < surface.height;
}

// A line with an end outside the surface is first cut to the surface (Liang-Barsky), so that a
// line far longer than the surface costs no more than one across it.
void drawLine(PixelSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint32_t pixel) {
  if (inside(surface, x0, y0) && inside(surface, x1, y1)) {
    bresenham(surface, x0, y0, x1, y1, pixel);
    return;
  }
  const double fx0 = static_cast<double>(x0), fy0 = static_cast<double>(y0);
  const double ddx = static_cast<double>(x1 - x0), ddy = static_cast<double>(y1 - y0);
  const double right = surface.width - 1, bottom = surface.height - 1;
  const double p[4] = {-ddx, ddx, -ddy, ddy};
  const double q[4] = {fx0, right - fx0, fy0, bottom - fy0};
  double enter = 0.0, leave = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter > leave) return;
  }
  bresenham(surface, std::llround(fx0 + enter * ddx), std::llround(fy0 + enter * ddy),
            std::llround(fx0 + leave * ddx), std::llround(fy0 + leave * ddy), pixel);
}

}  // namespace

DesignCounts MeasureDesign(std::span<const StitchRecord> records, ThumbnailGeometry& geometry) {
  DesignCounts counts;
  std::int64_t x = 0, y = 0;
  std::int64_t maxX = 0, maxY = 0, minX = 0, minY = 0;
  bool afterFirstColourChange = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord record = records[i];
    if (record.IsEnd()) break;
    if (isMove(record)) {
      x += record.Dx();
      y += record.Dy();
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      if (afterFirstColourChange) ++counts.stitches;
    } else if (record.IsColourChange()) {
      afterFirstColourChange = true;
      if (i + 1 < records.size() && !records[i + 1].IsEnd()) ++counts.colorBlocks;
    }
  }
  geometry.maxX = maxX;
  geometry.maxY = maxY;
  geometry.minX = minX;
  geometry.minY = minY;
  geometry.width = maxX - minX;
  geometry.height = maxY - minY;
  return counts;
}

std::int64_t FitThumbnailScale(std::int64_t boxWidth, std::int64_t boxHeight, std::int64_t width,
                               std::int64_t height) {
  if (width < 1 || height < 1 || boxWidth < 1 || boxHeight < 1) return 1;
  if (boxWidth < width || boxHeight < height) {
    // width / d <= boxWidth holds from d = width / (boxWidth + 1) + 1 on; likewise for height.
    const std::int64_t divisor = std::max(width / (boxWidth + 1) + 1, height / (boxHeight + 1) + 1);
    return -divisor;
  }
  // width x s < boxWidth fails first at s = ceil(boxWidth / width); the largest s that still
  // holds for both sides is one below the smaller of the two.
  const std::int64_t firstTooLarge = std::min(ceilDivide(boxWidth, width), ceilDivide(boxHeight, height));
  return std::max<std::int64_t>(1, firstTooLarge - 1);
}

void PlaceInBox(ThumbnailGeometry& geometry, std::int64_t boxWidth, std::int64_t boxHeight) {
  geometry.scale = FitThumbnailScale(boxWidth, boxHeight, geometry.width, geometry.height);
  const std::int64_t x0 = (boxWidth - geometry.ToBitmapUnits(geometry.width)) / 2;
  const std::int64_t y0 = (boxHeight - geometry.ToBitmapUnits(geometry.height)) / 2;
  geometry.originX = geometry.ToDesignUnits(x0) - geometry.minX;
  geometry.originY = geometry.ToDesignUnits(y0) + geometry.maxY;
}

DesignCounts MeasureAndPlace(std::span<const StitchRecord> records, ThumbnailGeometry& geometry,
                             std::int64_t boxWidth, std::int64_t boxHeight) {
  const DesignCounts counts = MeasureDesign(records, geometry);
  PlaceInBox(geometry, boxWidth, boxHeight);
  return counts;
}

std::uint32_t surfacePixelOf(std::uint32_t colorRef) {
  return 0xFF000000u | (static_cast<std::uint32_t>(redOf(colorRef)) << 16) |
         (static_cast<std::uint32_t>(greenOf(colorRef)) << 8) | blueOf(colorRef);
}

DrawnEnd DrawThumbnail(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry,
                       PixelSurface& surface) {
  // ToBitmapUnits, with the common case (a reduction of a position that fits 32 bits, which
  // every placed design has) done in 32 bits: a 64-bit division per coordinate is most of the
  // cost of drawing a large design small.
  const std::int64_t divisor = geometry.scale < 0 ? -geometry.scale : 0;
  const auto toPixels = [&geometry, divisor](std::int64_t units) -> std::int64_t {
    constexpr std::int64_t Narrow = 0xFFFFFFFF;
    if (divisor > 0 && divisor <= Narrow && units >= 0 && units <= Narrow)
      return static_cast<std::uint32_t>(units) / static_cast<std::uint32_t>(divisor);
    return geometry.ToBitmapUnits(units);
  };
  std::int64_t x = geometry.originX;
  std::int64_t y = geometry.originY;
  std::int64_t penX = geometry.ToBitmapUnits(x);
  std::int64_t penY = geometry.ToBitmapUnits(y);
  std::uint32_t pen = surfacePixelOf(0);
  bool jumpPending = false;
  // The pen's pixel already has the pen's colour: a move that stays within it changes nothing.
  // Reduced pictures of dense designs are mostly such moves.
  bool penPixelDrawn = false;
  const bool canDraw = surface.pixels != nullptr && surface.width > 0 && surface.height > 0;
  for (const StitchRecord record : records) {
    if (isMove(record)) {
      x += record.Dx();
      y -= record.Dy();
      const std::int64_t toX = toPixels(x);
      const std::int64_t toY = toPixels(y);
      if (jumpPending) {
        jumpPending = false;
        penPixelDrawn = false;
      } else if (canDraw && !(penPixelDrawn && toX == penX && toY == penY)) {
        drawLine(surface, penX, penY, toX, toY, pen);
        penPixelDrawn = true;
      }
      penX = toX;
      penY = toY;
    } else if (record.IsColourChange()) {
      pen = surfacePixelOf(ThreadPalette[record.Colour()]);
      penPixelDrawn = false;
    } else if (record.IsJumpMarker()) {
      jumpPending = true;
    } else if (record.IsEnd()) {
      break;
    }
  }
  return {x, y};
}
