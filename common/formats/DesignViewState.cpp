#include "common/formats/DesignViewState.h"

#include <cmath>

#include "common/formats/DesignDrawing.h"

namespace {

bool usableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0.0; }

}  // namespace

double FitZoom(int viewWidth, int viewHeight, std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0) return 1.0;
  const double W = viewWidth, H = viewHeight;
  const double w = static_cast<double>(width), h = static_cast<double>(height);
  double zoom;
  if (H / (h + 10.0) > W / (w + 10.0)) {
    zoom = width >= 300 ? W / (w + 10.0) : W / (w + 300.0);
  } else {
    zoom = H / (h + 10.0);
  }
  return usableZoom(zoom) ? zoom : 1.0;
}

bool DesignViewState::ZoomIn(int viewWidth, int viewHeight) {
  if (zoomStep_ > policy_.highestStep - 1) return false;
  ApplyZoom(zoom_ * policy_.inFactor, zoomStep_ + 1, viewWidth, viewHeight);
  return true;
}

bool DesignViewState::ZoomOut(int viewWidth, int viewHeight) {
  if (zoomStep_ < policy_.lowestStep + 1) return false;
  ApplyZoom(zoom_ * policy_.outFactor, zoomStep_ - 1, viewWidth, viewHeight);
  return true;
}

void DesignViewState::ApplyZoom(double zoom, int step, int viewWidth, int viewHeight) {
  if (usableZoom(zoom)) zoom_ = zoom;
  zoomStep_ = step;
  const double W = viewWidth, H = viewHeight;
  originX_ = truncateToInt64(W / zoom_ * 0.5 - static_cast<double>(crossX_) + static_cast<double>(originX_));
  crossX_ = truncateToInt64(W * 0.5);
  originY_ = truncateToInt64(H / zoom_ * 0.5 - static_cast<double>(crossY_) + static_cast<double>(originY_));
  crossY_ = truncateToInt64(H * 0.5);
}

void DesignViewState::Fit(int viewWidth, int viewHeight, const DesignExtent& extent) {
  zoom_ = FitZoom(viewWidth, viewHeight, extent.width, extent.height);
  zoomStep_ = 1;
  CenterPattern(viewWidth, viewHeight, extent);
}

void DesignViewState::CenterPattern(int viewWidth, int viewHeight, const DesignExtent& extent) {
  const double W = viewWidth, H = viewHeight;
  originX_ = truncateToInt64((W / zoom_ - static_cast<double>(extent.width)) * 0.5 - static_cast<double>(extent.minX));
  originY_ = truncateToInt64((H / zoom_ - static_cast<double>(extent.height)) * 0.5 + static_cast<double>(extent.maxY));
  crossX_ = originX_;
  crossY_ = originY_;
}

void DesignViewState::MoveByPixels(int dx, int dy) {
  originX_ = truncateToInt64(static_cast<double>(originX_) + dx / zoom_);
  originY_ = truncateToInt64(static_cast<double>(originY_) + dy / zoom_);
}
