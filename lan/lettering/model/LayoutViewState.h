#pragma once
// The layout window's view and mouse state, kept as plain values so that the drawing, the
// commands and the mouse handlers share one picture of it and tests can read it.
//
// Layout units are 0.1 mm, view pixels those of the layout view; y grows downward in both.
// Every real number that becomes an integer here is truncated toward zero; one beyond 32 bits
// is held at the nearest end of the range.

#include <cmath>
#include <cstdint>

#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/TEmbroidery.h"

struct LayoutViewState {
  double zoomFactor = 4.0;       // layout units per view pixel
  LayoutRect viewWindow{};       // layout point under the view's top-left, and the far edges
  LayoutRect viewClientRect{};   // (0, 0, view width, view height)
  int rulerUnit = 0;             // 0 millimetres, 1 inches
  LayoutPoint rulerOrigin{};     // view position of the layout's top-left: both rulers' zero
  bool rulerMarkShownX = false;  // a mouse-position mark stands on the horizontal ruler
  bool rulerMarkShownY = false;  // ... on the vertical ruler
  LayoutPoint rulerMarkPos{};
  std::int32_t viewMoveStep = 100;  // layout units moved by one view-move button
  bool crossPointerOn = false;
  bool crossPointerDrawn = false;
  LayoutPoint crossPointerPos{-1, -1};
  bool redrawOnScreen = false;   // the next full drawing goes straight onto the view
  bool measureFrameShown = false;
  LayoutRect measureFrame{};     // view pixels
  LayoutPoint measureSize{};     // width and height, layout units
  TCornertPoints selectionCorners{};
  std::int32_t currentPitch = 0;  // 0.1 mm, shown in the "Space" box
};

// What the mouse is doing in the view.
struct LayoutMouseState {
  int editMode = 0;    // 0 select, 1 rotate (a corner of the current line is held)
  int dragKind = 10;   // 0 move, 1 turn, 2 bend (arch point), 10 nothing
  int hitCode = 0;     // 0 nothing, 1 an object, 2..5 corners LT, RT, LB, RB, 6 the arch point
  bool mouseDown = false;
  bool bandActive = false;
  LayoutPoint placePoint{};   // view pixels: fixed corner of the band, where the next object goes
  LayoutPoint bandCorner{};   // view pixels: moving corner of the band
  LayoutPoint editPoint{};    // press point of a drag (view pixels); placing keeps a layout point here
  LayoutPoint editOffset{};   // last mouse point of a drag; the recorded value just before recording
  bool bendRecorded = false;  // a direction-2 bend was recorded at its first move
};

// Tenths of a millimetre in inches, rounded to thousandths: n = trunc(t x 0.1 / 25.4 x 1000 + 0.5),
// and the double nearest to n / 1000, which is the number its own three-decimal text reads back
// as (n x 0.001 need not be: 59 x 0.001 is 0.059000000000000004).
inline double TenthMmToInch(std::int32_t tenths) {
  return std::trunc(tenths * 0.1 * (1.0 / 25.4) * 1000.0 + 0.5) / 1000.0;
}

// A layout point on the view: trunc((p - view origin) / zoom) per coordinate.
inline LayoutPoint LayoutToScreen(LayoutPoint p, const LayoutViewState& view) {
  return {TruncateToInt((double(p.x) - view.viewWindow.left) / view.zoomFactor),
          TruncateToInt((double(p.y) - view.viewWindow.top) / view.zoomFactor)};
}

// A view pixel in layout units "by parts": trunc(p x zoom) + view origin per coordinate.
inline LayoutPoint ScreenToLayout(LayoutPoint p, const LayoutViewState& view) {
  return {clampToLayout(std::int64_t{TruncateToInt(p.x * view.zoomFactor)} + view.viewWindow.left),
          clampToLayout(std::int64_t{TruncateToInt(p.y * view.zoomFactor)} + view.viewWindow.top)};
}

// A mouse point in layout units as the hit tests take it: trunc(p x zoom + view origin).
inline LayoutPoint MouseToLayout(LayoutPoint p, const LayoutViewState& view) {
  return {TruncateToInt(p.x * view.zoomFactor + view.viewWindow.left),
          TruncateToInt(p.y * view.zoomFactor + view.viewWindow.top)};
}
