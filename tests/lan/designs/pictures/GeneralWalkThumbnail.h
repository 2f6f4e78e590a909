#pragma once
// The thumbnails as the design drawing's general walk draws them with the pictures' rules (no
// jump lines, every colour change sets the pen, the end record ends the design): the pixels the
// pictures have always shown, to compare the pictures' own drawing with.

#include <span>

#include "common/formats/DesignDrawing.h"
#include "common/formats/ThumbnailGeometry.h"

namespace pictures_test {

inline DrawnEnd drawnByTheGeneralWalk(std::span<const StitchRecord> records, const ThumbnailGeometry& geometry,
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

}  // namespace pictures_test
