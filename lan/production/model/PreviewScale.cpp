#include "lan/production/model/PreviewScale.h"

int choosePreviewScale(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0) return 1;
  if (width <= boxWidth && height <= boxHeight) {
    // The largest factor that keeps the design strictly inside the box (at least 1).
    long long scale = 1;
    while (width * (scale + 1) < boxWidth && height * (scale + 1) < boxHeight) ++scale;
    return static_cast<int>(scale);
  }
  // The smallest divisor that makes it fit; a box of no size takes the whole design to one unit.
  if (boxWidth <= 0 || boxHeight <= 0) return -(width > height ? width : height);
  int divisor = 1;
  while (width / divisor > boxWidth || height / divisor > boxHeight) ++divisor;
  return -divisor;
}

int previewToPixels(int value, int scale) { return scale > 0 ? value * scale : value / -scale; }

int previewToDesign(int value, int scale) { return scale > 0 ? value / scale : value * -scale; }
