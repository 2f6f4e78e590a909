/*
 * Carries out the view arithmetic: the fit zoom for a design, the client size of a new pattern
 * window, clamping a drag's end point, and the zoom, fit, centre and drag rules of
 * DesignViewState. The state holds the zoom, the step, the origin and the cross. ZoomIn and
 * ZoomOut check the step limits and then call ApplyZoom, which shifts the origin so the cross
 * lands at the view's centre. Fit sets the zoom and step 1, then centres the pattern with the
 * cross on the origin.
 */
#include "common/formats/DesignViewState.h"

#include <algorithm>
#include <cmath>

#include "common/formats/DesignDrawing.h"

namespace {

// Rejects NaN, the infinities, 0 and negative values, so zoom_ only ever takes a positive finite
// value.
bool usableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0.0; }

}  // namespace

double FitZoom(int viewWidth, int viewHeight, std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0) return 1.0;
  const double W = viewWidth, H = viewHeight;
  const double w = static_cast<double>(width), h = static_cast<double>(height);
  double zoom;
  // For example, a view of 800 x 600 and a design of 1000 x 400: 600 / 410 ≈ 1.46 is greater than
  // 800 / 1010 ≈ 0.79, so the width decides at 0.79. A design narrower than 300 units is padded by
  // 300 instead of 10.
  if (H / (h + 10.0) > W / (w + 10.0)) {
    zoom = width >= 300 ? W / (w + 10.0) : W / (w + 300.0);
  } else {
    zoom = H / (h + 10.0);
  }
  return usableZoom(zoom) ? zoom : 1.0;
}

namespace {

int clampToInt(double value) {
  // The test !(value > -2e9) catches NaN as well as values at or below -2e9. NaN gives 0 and the
  // rest give -2000000000, so the result always fits in an int.
  if (!(value > -2.0e9)) return value != value ? 0 : -2000000000;
  if (value > 2.0e9) return 2000000000;
  return static_cast<int>(value);
}

}  // namespace

WindowClientSize FitWindowToPattern(int clientWidth, int clientHeight, std::int64_t width, std::int64_t height) {
  constexpr int Margin = 120;
  constexpr int Smallest = 240;
  const double w = static_cast<double>(width), h = static_cast<double>(height);
  WindowClientSize size;
  const auto fitWidth = [&] {
    size.width = clientWidth - Margin;
    // A width of 0 gives zoom 1, so the height stays the pattern's height instead of coming from a
    // division by zero.
    const double zoom = width == 0 ? 1.0 : size.width / w;
    size.height = clampToInt(h * zoom);
  };
  const auto fitHeight = [&] {
    size.height = clientHeight - Margin;
    const double zoom = height == 0 ? 1.0 : size.height / h;
    size.width = clampToInt(w * zoom);
  };
  // For example, a client area of 1000 x 700 and a pattern of 1200 x 500 is wider only, so
  // fitWidth runs: width 880, height 500 x 880 / 1200 = 366.67, cut to 366. Subtracting one pixel
  // each way gives 879 x 365.
  const bool wider = clientWidth < width, higher = clientHeight < height;
  if (wider || higher) {
    if (wider && higher) {
      if (clientHeight <= clientWidth)
        fitHeight();
      else
        fitWidth();
    } else if (wider) {
      fitWidth();
    } else {
      fitHeight();
    }
    size.width -= 1;
    size.height -= 1;
  } else if (clientWidth < clientHeight) {
    fitWidth();
  } else if (clientHeight < clientWidth) {
    fitHeight();
  } else {
    size.width = clampToInt(w);
    size.height = clampToInt(h);
  }
  // Only one side is raised here. When the height is raised, a small width is left for the checks
  // below, which only catch a side under 1.
  if (size.height < Smallest)
    size.height = Smallest;
  else if (size.width < Smallest)
    size.width = Smallest;
  if (size.width < 1) size.width = Smallest;
  if (size.height < 1) size.height = Smallest;
  return size;
}

DragEnd ClampDragEnd(int releaseX, int releaseY, int viewWidth, int viewHeight) {
  return {std::clamp(releaseX, 0, std::max(0, viewWidth)), std::clamp(releaseY, 0, std::max(0, viewHeight))};
}

bool DesignViewState::ZoomIn(int viewWidth, int viewHeight) {
  // With the default policy, step 30 can still zoom in to 31, but step 31 cannot. Likewise, zoom
  // out stops at step -11.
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
  // This uses the cross from before the reset, so the cross must be overwritten only after the
  // origin. For example, W 800, zoom 2, cross 100 and origin 0 give origin 200 - 100 + 0 = 100 and
  // cross 400.
  originX_ = truncateToInt64(W / zoom_ * 0.5 - static_cast<double>(crossX_) + static_cast<double>(originX_));
  crossX_ = truncateToInt64(W * 0.5);
  originY_ = truncateToInt64(H / zoom_ * 0.5 - static_cast<double>(crossY_) + static_cast<double>(originY_));
  crossY_ = truncateToInt64(H * 0.5);
}

void DesignViewState::Fit(int viewWidth, int viewHeight, const DesignExtent& extent) {
  zoom_ = FitZoom(viewWidth, viewHeight, extent.width, extent.height);
  // The step resets to 1 whatever step the view had, so the zoom limits count from the fitted
  // zoom.
  zoomStep_ = 1;
  CenterPattern(viewWidth, viewHeight, extent);
}

void DesignViewState::CenterPattern(int viewWidth, int viewHeight, const DesignExtent& extent) {
  const double W = viewWidth, H = viewHeight;
  // For example, W 800, zoom 0.5, width 1000 and minX -200 give (1600 - 1000) x 0.5 + 200 = 500.
  // The y line adds maxY because y runs downwards.
  originX_ = truncateToInt64((W / zoom_ - static_cast<double>(extent.width)) * 0.5 - static_cast<double>(extent.minX));
  originY_ = truncateToInt64((H / zoom_ - static_cast<double>(extent.height)) * 0.5 + static_cast<double>(extent.maxY));
  crossX_ = originX_;
  crossY_ = originY_;
}

void DesignViewState::MoveByPixels(int dx, int dy) {
  // Dividing by the zoom turns pixels into design units. Each drag truncates its own sum, so the
  // fraction is dropped at every drag.
  originX_ = truncateToInt64(static_cast<double>(originX_) + dx / zoom_);
  originY_ = truncateToInt64(static_cast<double>(originY_) + dy / zoom_);
}
