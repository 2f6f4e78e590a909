#pragma once
// The plain state of a design view: zoom and zoom step, the drawing origin and the cross, and
// the rules that change them (zoom in and out about the cross, fit, centre, drag). W and H are
// the view's width and height in pixels; positions are in design units (0.1 mm), y downwards.
// Every result that lands in an integer is cut toward zero.
//
// The zoom is never 0: a view without area (a minimised window) fits at 1.0, and a zoom that is
// not a positive finite number is never taken.

#include <cstdint>

// How the zoom steps. The LAN viewer zooms by 1.2 between steps -11 and 31; the serial
// program's pattern window uses its own factor.
struct ZoomPolicy {
  double inFactor = 1.2;
  double outFactor = 0.8333333333333334;  // the double nearest 1 / 1.2
  int highestStep = 31;                   // zoom in is refused at a step above highestStep - 1
  int lowestStep = -11;                   // zoom out is refused at a step below lowestStep + 1
};

// The extent of a design as its pattern information holds it.
struct DesignExtent {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t maxX = 0;
  std::int64_t maxY = 0;
  std::int64_t minX = 0;
  std::int64_t minY = 0;
};

// The zoom at which a design of w x h units fits a view of W x H pixels: 1.0 when w or h is 0
// or less (or the view has no area); otherwise H / (h + 10) when that is not greater than
// W / (w + 10), else W / (w + 10) for w of 300 or more and W / (w + 300) below.
double FitZoom(int viewWidth, int viewHeight, std::int64_t width, std::int64_t height);

// The client size of a pattern window opened in a main window whose client area is
// clientWidth x clientHeight, for a pattern of width x height units. A pattern larger than the
// client area (both ways: along the smaller client side) is fitted to the client area less a
// 120-pixel margin, then one pixel less each way; a smaller one is fitted along the smaller
// client side (zoom 1 for a pattern without extent that way), a square client area takes the
// pattern's own size. Then a height below 240 becomes 240, else a width below 240 becomes 240;
// a side still below 1 (a client area smaller than the margin) becomes 240 as well.
struct WindowClientSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowClientSize&) const = default;
};
WindowClientSize FitWindowToPattern(int clientWidth, int clientHeight, std::int64_t width, std::int64_t height);

// Where a left drag that started at (startX, startY) ends: the release point held to the view
// (0..W, 0..H).
struct DragEnd {
  int x = 0;
  int y = 0;
};
DragEnd ClampDragEnd(int releaseX, int releaseY, int viewWidth, int viewHeight);

class DesignViewState {
 public:
  explicit DesignViewState(ZoomPolicy policy = {}) : policy_(policy) {}

  const ZoomPolicy& Policy() const { return policy_; }
  double Zoom() const { return zoom_; }
  int ZoomStep() const { return zoomStep_; }
  std::int64_t OriginX() const { return originX_; }
  std::int64_t OriginY() const { return originY_; }
  std::int64_t CrossX() const { return crossX_; }
  std::int64_t CrossY() const { return crossY_; }

  void SetOrigin(std::int64_t x, std::int64_t y) {
    originX_ = x;
    originY_ = y;
  }
  // The drawing pass reports where it put the cross (view position).
  void SetCross(std::int64_t x, std::int64_t y) {
    crossX_ = x;
    crossY_ = y;
  }

  // One step in or out about the cross; false (nothing changed) when the step limit refuses it.
  bool ZoomIn(int viewWidth, int viewHeight);
  bool ZoomOut(int viewWidth, int viewHeight);

  // Takes zoom and step, then moves the origin so that the view position under the cross comes
  // to the view's centre: origin = W / zoom x 0.5 - cross + origin, cross = W x 0.5 (likewise
  // for y). A zoom that is not a positive finite number keeps the current one.
  void ApplyZoom(double zoom, int step, int viewWidth, int viewHeight);

  // Re-centres on the cross at the current zoom (a right or middle click).
  void Recentre(int viewWidth, int viewHeight) { ApplyZoom(zoom_, zoomStep_, viewWidth, viewHeight); }

  // After a read: zoom by FitZoom, step 1, then CenterPattern.
  void Fit(int viewWidth, int viewHeight, const DesignExtent& extent);

  // origin = (W / zoom - w) x 0.5 - min x, (H / zoom - h) x 0.5 + max y; cross = origin.
  void CenterPattern(int viewWidth, int viewHeight, const DesignExtent& extent);

  // The end of a drag by (dx, dy) pixels: origin += d / zoom, the sum cut toward zero.
  void MoveByPixels(int dx, int dy);

 private:
  ZoomPolicy policy_;
  double zoom_ = 1.0;
  int zoomStep_ = 1;
  std::int64_t originX_ = 0;
  std::int64_t originY_ = 0;
  std::int64_t crossX_ = 0;
  std::int64_t crossY_ = 0;
};
