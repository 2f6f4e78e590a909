#include "common/formats/ThumbnailGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/formats/ThreadPalette.h"
#include "common/formats/SteppedLine.h"

namespace {

// Byte 0 read as a signed byte within the move range: stitches and the moves of jumps alike.
bool isMove(StitchRecord record) {
  const int dx = record.Dx();
  return dx >= -StitchRecord::MaxMove && dx <= StitchRecord::MaxMove;
}

// Ceiling of a / b for a >= 0, b > 0.
std::int64_t ceilDivide(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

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

namespace {

// The general walk, for pictures whose numbers leave the ranges the thumbnail walk below is
// exact in.
DrawnEnd drawThumbnailByWalk(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry,
                             PixelSurface& surface) {
  DesignWalk walk;
  walk.originX = geometry.originX;
  walk.originY = geometry.originY;
  if (geometry.scale > 0) {
    walk.mapping.multiply = static_cast<double>(geometry.scale);
  } else {
    walk.mapping.divide = -geometry.scale;
  }
  walk.jumpLines = false;
  walk.stopAtEnd = true;
  walk.keepPenAtTrailingColourChange = false;
  SurfaceRasteriser rasteriser(surface);
  const WalkResult result = WalkDesignLines(records, walk, rasteriser);
  return {truncateToInt64(result.endX), truncateToInt64(result.endY)};
}

// A view position (never negative in a placed picture) to its pixel coordinate. Reduced: the
// quotient toward zero, by a multiply with the divisor's reciprocal (exact for every 32-bit
// position: Lemire, Kaser and Kurz, "Faster remainder by direct computation", 2019) instead of
// a division per coordinate, which was most of the cost of a thumbnail. Enlarged: the product.
class ThumbnailPixels {
 public:
  explicit ThumbnailPixels(std::int64_t scale)
      : divisor_(scale < 0 ? -scale : 1),
        multiply_(scale > 0 ? scale : 1),
        reciprocal_(divisor_ > 1 ? ~std::uint64_t{0} / static_cast<std::uint64_t>(divisor_) + 1 : 0) {}

  std::int64_t operator()(std::int64_t position) const {
    if (divisor_ == 1) return position * multiply_;
    if (static_cast<std::uint64_t>(position) <= 0xFFFFFFFFu) [[likely]]
      return static_cast<std::int64_t>(
          (static_cast<unsigned __int128>(reciprocal_) * static_cast<std::uint64_t>(position)) >> 64);
    return position / divisor_;
  }

 private:
  std::int64_t divisor_;
  std::int64_t multiply_;
  std::uint64_t reciprocal_;
};

// A line with both ends on the surface, pixel for pixel as the design drawing's line drawer
// draws it (Bresenham, both ends included, the minor axis stepped without a branch). A line to
// a neighbouring pixel, most lines of a reduced picture, is its two ends.
inline void drawLineOnSurface(PixelSurface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                              std::int64_t y1, std::uint32_t pixel) {
  const std::ptrdiff_t line = surface.pixelsPerLine;
  std::uint32_t* at = surface.pixels + y0 * line + x0;
  const auto adx = static_cast<int>(x1 > x0 ? x1 - x0 : x0 - x1);
  const auto ady = static_cast<int>(y1 > y0 ? y1 - y0 : y0 - y1);
  if (adx <= 1 && ady <= 1) {
    *at = pixel;
    surface.pixels[y1 * line + x1] = pixel;
    return;
  }
  const std::ptrdiff_t stepX = x0 < x1 ? 1 : -1;
  const std::ptrdiff_t stepY = y0 < y1 ? line : -line;
  drawSteppedLine(at, adx, ady, stepX, stepY, pixel);
}

}  // namespace

DrawnEnd DrawThumbnail(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry,
                       PixelSurface& surface) {
  // The pixels of the general walk with the pictures' rules (no jump lines, every colour change
  // sets the pen, the end record ends the design), walked in whole pixels. Positions stay below
  // 2^52 so that the walk's pixel coordinates, which are doubles, are the same whole numbers;
  // anything larger goes the general way.
  constexpr std::int64_t Far = std::int64_t{1} << 40;
  const bool exact = geometry.scale != 0 && geometry.scale >= -0xFFFFFFFFll && geometry.scale <= 4096 &&
                     std::abs(geometry.originX) < Far && std::abs(geometry.originY) < Far &&
                     records.size() < (std::size_t{1} << 32);
  if (!exact || !surface.CanDraw()) return drawThumbnailByWalk(records, geometry, surface);

  const ThumbnailPixels toPixel(geometry.scale);
  std::int64_t x = 0, y = 0;  // running sums, y downwards
  std::int64_t penX = toPixel(geometry.originX), penY = toPixel(geometry.originY);
  const auto width = static_cast<std::uint64_t>(surface.width), height = static_cast<std::uint64_t>(surface.height);
  std::uint32_t pen = surfacePixelOf(0);  // black until the first colour change
  bool jump = false;
  for (const StitchRecord record : records) {
    const int dx = record.Dx();
    if (dx >= -StitchRecord::MaxMove && dx <= StitchRecord::MaxMove) {
      x += dx;
      y -= record.Dy();
      const std::int64_t toX = toPixel(geometry.originX + x), toY = toPixel(geometry.originY + y);
      // A move within the pixel the pen is on draws that pixel again, in the pen's colour: that
      // costs less than the branch that would leave it out, as good as random in a dense design.
      if (jump) {
        jump = false;
      } else {
        if (static_cast<std::uint64_t>(penX) < width && static_cast<std::uint64_t>(toX) < width &&
            static_cast<std::uint64_t>(penY) < height && static_cast<std::uint64_t>(toY) < height) {
          drawLineOnSurface(surface, penX, penY, toX, toY, pen);
        } else {
          // The line drawer's own rules for a line with an end off the surface; one of its own
          // for each such line, so that none is left out for ending where an earlier one of its
          // own ended (the lines between were drawn here).
          SurfaceRasteriser(surface).DrawLine(static_cast<double>(penX), static_cast<double>(penY),
                                              static_cast<double>(toX), static_cast<double>(toY), pen);
        }
      }
      penX = toX;
      penY = toY;
    } else if (record.IsColourChange()) {
      pen = surfacePixelOf(ThreadPalette[record.Colour()]);
    } else if (record.IsJumpMarker()) {
      jump = true;
    } else if (record.IsEnd()) {
      break;
    }
  }
  return {truncateToInt64(static_cast<double>(geometry.originX) + static_cast<double>(x)),
          truncateToInt64(static_cast<double>(geometry.originY) + static_cast<double>(y))};
}
