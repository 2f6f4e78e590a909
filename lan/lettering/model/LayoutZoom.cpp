#include "lan/lettering/model/LayoutZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Factors as whole hundredths: every factor the buttons or zoom all leave is a multiple of
// 0.05, so this loses nothing and the steps never drift.
std::int64_t hundredthsOf(double zoomFactor) { return std::llround(zoomFactor * 100.0); }
double factorOf(std::int64_t hundredths) { return static_cast<double>(hundredths) / 100.0; }

}  // namespace

double ZoomInFactor(double zoomFactor) {
  const std::int64_t h = hundredthsOf(zoomFactor);
  if (h >= 200) return factorOf(h % 100 != 0 ? h - h % 100 : h - 100);
  if (h > 100) return 1.0;
  if (h > 10) return factorOf(h % 10 != 0 ? h - h % 10 : h - 10);
  return SmallestZoomFactor;  // 0.1 goes to 0.05, and 0.05 stays
}

double ZoomOutFactor(double zoomFactor) {
  const std::int64_t h = hundredthsOf(zoomFactor);
  std::int64_t next;
  if (h < 100) {
    next = (h / 10 + 1) * 10;
  } else if (h == 100) {
    next = 200;
  } else {
    next = (h / 100 + 1) * 100;
  }
  if (next == 1400) next = 1300;
  return factorOf(next);
}

std::optional<double> ZoomAllFactor(const LayoutRect& bounds, int viewWidth, int viewHeight) {
  if (viewWidth < 16 || viewHeight < 16) return std::nullopt;
  const double across = (double(bounds.right) - bounds.left) / (viewWidth - 15);
  const double down = (double(bounds.bottom) - bounds.top) / (viewHeight - 15);
  const double factor = std::max(across, down);
  if (!std::isfinite(factor)) return std::nullopt;
  return std::max(factor, SmallestZoomFactor);
}

double RoundZoomFactor(double zoomFactor) {
  const double tenths = std::trunc(zoomFactor * 10.0 + 0.5);
  return std::max(tenths / 10.0, SmallestZoomFactor);
}

LayoutRect RecentredViewWindow(const LayoutRect& viewWindow, int viewWidth, int viewHeight, double zoomFactor) {
  const std::int32_t halfWidth = TruncateToInt(viewWidth * zoomFactor * 0.5);
  const std::int32_t halfHeight = TruncateToInt(viewHeight * zoomFactor * 0.5);
  const std::int64_t cx = (std::int64_t{viewWindow.left} + viewWindow.right) / 2;
  const std::int64_t cy = (std::int64_t{viewWindow.top} + viewWindow.bottom) / 2;
  return {clampToLayout(cx - halfWidth), clampToLayout(cy - halfHeight), clampToLayout(cx + halfWidth),
          clampToLayout(cy + halfHeight)};
}

LayoutRect CentredOn(const LayoutRect& viewWindow, const LayoutRect& bounds) {
  const std::int64_t dx = (std::int64_t{bounds.left} + bounds.right) / 2 -
                          (std::int64_t{viewWindow.left} + viewWindow.right) / 2;
  const std::int64_t dy = (std::int64_t{bounds.top} + bounds.bottom) / 2 -
                          (std::int64_t{viewWindow.top} + viewWindow.bottom) / 2;
  return {clampToLayout(viewWindow.left + dx), clampToLayout(viewWindow.top + dy),
          clampToLayout(viewWindow.right + dx), clampToLayout(viewWindow.bottom + dy)};
}
