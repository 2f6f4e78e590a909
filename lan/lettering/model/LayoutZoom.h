#pragma once
// The layout view's zoom: the steps of the zoom buttons, the factor of "zoom all" and the view
// window kept round its centre. Factors are layout units (0.1 mm) per view pixel; the buttons
// step over whole numbers and tenths, counted in hundredths so that every step lands on the
// exact decimal (4, 3, 2, 1, 0.9 ... 0.1, 0.05 going in; up to 13 going out).

#include <optional>

#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/LayoutViewState.h"

// The smallest factor any command leaves: 0.05 layout units per pixel (20 pixels per mm).
inline constexpr double SmallestZoomFactor = 0.05;
// The factor zoom out stops at (a factor above it, which only zoom all sets, still grows).
inline constexpr double ZoomOutLimit = 13.0;

// The factor one press of zoom in leaves.
double ZoomInFactor(double zoomFactor);
// The factor one press of zoom out leaves.
double ZoomOutFactor(double zoomFactor);

// The factor that fits `bounds` (layout units) into a view of `viewWidth` x `viewHeight`
// pixels with a 15-pixel margin, held at SmallestZoomFactor or more; nothing for a view too
// small to leave room inside the margin (narrower or lower than 16 pixels).
std::optional<double> ZoomAllFactor(const LayoutRect& bounds, int viewWidth, int viewHeight);
// The factor zoom all keeps after drawing: rounded to tenths, at least SmallestZoomFactor.
double RoundZoomFactor(double zoomFactor);

// The view window of `viewWidth` x `viewHeight` pixels at `zoomFactor` about the centre of
// `viewWindow` (halves of whole numbers truncated toward zero).
LayoutRect RecentredViewWindow(const LayoutRect& viewWindow, int viewWidth, int viewHeight, double zoomFactor);
// `viewWindow` shifted so that its centre falls on the centre of `bounds`.
LayoutRect CentredOn(const LayoutRect& viewWindow, const LayoutRect& bounds);
