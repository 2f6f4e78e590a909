#pragma once
// The tick model of the layout view's rulers: for a zoom factor and a unit, where the ticks
// stand, how long they are and which carry a number. The window only draws what this gives.
//
// Millimetres: step = trunc((zoom x 40 x 0.1 + 9.9) x 0.1) x 10 layout units between ticks,
// every div-th tick longer; a step that does not divide 100 becomes 50 (div 2) or 100, and a
// step of 50 that does has div 2. Tick i stands at trunc(i x pix) pixels from the ruler's zero,
// where pix = step / zoom x 10 x 0.1, and a tick spacing of 100 pixels or more is cut to a tenth
// (so is the value a tick counts). Inches: eighths of an inch, quarters when an eighth is closer
// than 4 pixels, 1/64 when it is 100 pixels or more. Every intermediate value is a double, as
// the numbers shown depend on it.

#include <string>
#include <vector>

// 0 millimetres, 1 inches (as the view's rulerUnit).
enum RulerUnitKind : int { RulerMillimetres = 0, RulerInches = 1 };

struct RulerTick {
  int pos = 0;         // pixels from the ruler's zero: trunc(i x pix)
  int length = 4;      // 8 for the numbered whole ticks, 6 for the middle ones, 4 for the others
  std::string label;   // empty: no number at this tick
};

struct RulerScale {
  double pix = 0.0;    // pixels between ticks
  double value = 0.0;  // what ten ticks (mm) or eight ticks (inches) count, in the unit's steps
  int div = 5;         // every div-th millimetre tick is a middle one
};

// The scale of a ruler at `zoomFactor` (layout units per pixel).
RulerScale RulerScaleFor(double zoomFactor, int unit);

// Ticks 0, 1, 2, ... up to and including the first whose position reaches `bound` (the pixels
// of ruler left beyond its zero); none when `bound` is 0 or less.
std::vector<RulerTick> RulerTicks(double zoomFactor, int unit, int bound);
