#pragma once
// The text attributes with which an outline-font character becomes stitches: size, width ratio,
// rotation and slant, the satin, run and fill settings and four switches. A plain value: the
// layout window keeps a template, every object line and font character a copy, edit actions
// copies to restore. A newly made record holds the window template's values.

#include <cmath>
#include <cstdint>

#include "lan/lettering/model/Geometry.h"

struct TDrawParameter {
  LayoutPoint origin{0, 0};              // 0.1 mm, added to every stitch position of a glyph
  double scale = 3.0 / 28.0;             // layout units per font unit: height mm x 10 / 1400
  double widthRatio = 1.0;               // horizontal stretch
  double rotation = 0.0;                 // radians, about the glyph origin
  double slant = 0.0;                    // radians
  double satinSpacing = 0.42;            // mm, zig-zag step along the longer rail
  double shortSpacing = 0.26;            // mm, inner-rail step below which satin is shortened
  double runStitchLength = 15.0;         // 0.1 mm, longest piece of a running line
  double minStitchLength = 10.0;         // 0.1 mm, shortest last piece of a run
  double fillStitchLength = 38.0;        // 0.1 mm
  double fillShift = 0.0;                // 0.1 mm, needle-point shift after each fill period
  double jumpLength = 50.0;              // 0.1 mm, longer travel lines marked so become jumps
  std::int32_t fillPeriod = 3;           // rows of a fill cycle
  std::uint8_t fillMode = 0;             // satin steps and joins stitched as fill rows
  std::uint8_t jumpMode = 0;             // satin steps and joins stitched as jumps
  std::uint8_t jumpToStart = 0;          // the move to a contour's start is a jump
  std::uint8_t lockStitch = 0;           // lock stitches at contour starts and ends

  // Whether a conversion may run on these values: scale, satin spacing, run and fill lengths
  // finite and non-zero, the fill period non-zero, and the run and fill lengths positive and
  // within the 121 units of one stitch item.
  bool IsConvertible() const {
    auto usable = [](double v) { return std::isfinite(v) && v != 0.0; };
    auto stitchLength = [](double v) { return std::isfinite(v) && v > 0.0 && v <= 121.0; };
    return usable(scale) && usable(satinSpacing) && stitchLength(runStitchLength) &&
           stitchLength(fillStitchLength) && fillPeriod != 0;
  }

  friend bool operator==(const TDrawParameter&, const TDrawParameter&) = default;
};
