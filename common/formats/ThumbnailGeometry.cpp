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

DrawnEnd DrawThumbnail(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry,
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
