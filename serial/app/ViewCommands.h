#pragma once
// The zoom buttons' rule of the pattern window: x 1.1 per step, two steps a click, one when the
// first step reaches the limit. Zoom in stops above step 30 and zoom out below step -10; a
// click there changes nothing (only the stitch pointer comes forward).

struct ZoomClick {
  double zoom = 1.0;
  int step = 1;
  bool moved = false;  // false: at the limit, zoom and step as they were
};

inline constexpr int ZoomInLimit = 30;
inline constexpr int ZoomOutLimit = -10;
inline constexpr double ZoomStepFactor = 1.1;

ZoomClick ZoomInClick(double zoom, int step);
ZoomClick ZoomOutClick(double zoom, int step);
