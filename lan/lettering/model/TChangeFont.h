#pragma once
// Turns one outline-font character into stitches. The glyph's elements are walked once, contour by
// contour: running lines, jump lines, satin columns and satin arcs (zig-zag, or rows of fill
// stitches, or jumps), with the inner side of tight columns shortened and lock stitches at the
// starts and ends of contours. The text attributes give the size, width ratio, slant and rotation.
//
// Each contour appends to the output list: a black colour change [0x81, 0] [0, 0] (the character
// writes its colour in later), the move to the contour's start, the stitches, the lock stitches and
// [0x80, 0]. Stitches are [dx, dy] in layout units (0.1 mm, y up), a jump is [0x82, 0] before its
// move. Whatever the font holds, a conversion ends and every item it stores lies within -121..121.
//
// One object per conversion: construct it on the output list, call Generate once, drop it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/formats/StitchList.h"
#include "lan/lettering/model/FontCharacterSpec.h"
#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/TDrawParameter.h"

class TChangeFont {
 public:
  // The list is the caller's and must outlive the object.
  explicit TChangeFont(StitchList& output);

  // Appends the glyph's stitches. A glyph without an element list, or attributes that fail
  // TDrawParameter::IsConvertible, give nothing. Only the text attributes of the character are
  // used, not its code or flag byte.
  void Generate(const OutlineGlyph& glyph, const FontCharacterSpec& characterSpec);

  // Bounds that keep a conversion finite whatever the font holds: the zig-zag, fill or arc steps
  // of one element, and the items one glyph may append (the open contour is then ended with
  // [0x80, 0] and the rest of the glyph left out).
  static constexpr int MaxStepsPerElement = 100000;
  static constexpr std::size_t MaxRecordsPerGlyph = 2000000;

 private:
  // ---- contours, runs, jumps, fill rows, lock stitches (TChangeFont.cpp) ----
  void Distort(DoublePoint& p) const;
  void Distort(DoublePoint& p, DoublePoint& q) const;
  LayoutPoint ToStitchPosition(DoublePoint p) const;
  // Stores the item [dx, dy]; a move beyond 121 on an axis is stored in pieces that add up to it.
  void AddStitch(std::int64_t dx, std::int64_t dy);
  // The same as jumps: [0x82, 0] before every piece.
  void AddJump(std::int64_t dx, std::int64_t dy);
  void AddLockStitch(std::int32_t vx, std::int32_t vy);
  // The lock check before a stitch of (dx, dy) is stored.
  void CheckLock(std::int64_t dx, std::int64_t dy);
  // A stitch of a run or a fill row: the lock check, the item, and lastStitch.
  void EmitStitch(std::int64_t dx, std::int64_t dy);
  void RememberStitch(std::int64_t dx, std::int64_t dy);
  void RunTo(DoublePoint p, DoublePoint q, double longest);
  void JumpTo(DoublePoint p, DoublePoint q, double longest, bool lastIsStitch);
  void StitchTo(DoublePoint p, DoublePoint q, double longest);
  void PatternRunTo(DoublePoint p, DoublePoint q);
  void PatternStepTo(DoublePoint m, DoublePoint q, double length);
  void BeginContour(const OutlineGlyph& glyph, std::optional<std::array<DoublePoint, 2>> firstSegment);
  // Ends the open contour at `end` (a glyph point), or where the stitching stands without one.
  void EndContour(std::optional<DoublePoint> end);
  void RunLine(DoublePoint a, DoublePoint b, std::uint16_t second, bool lastDrawingElement);
  void RunLineAt(DoublePoint a, DoublePoint b, double longest);
  // True once the glyph's record budget is spent: nothing more is appended.
  bool Full() const;
  // Appends one record, or two that belong together, when the budget allows; false otherwise.
  bool Store(StitchRecord first);
  bool Store(StitchRecord first, StitchRecord second);

  // ---- satin columns and arcs, the shortening ratio (TChangeFontSatin.cpp) ----
  // One rail of a satin arc: the circle through its three undistorted points (radius 0 for a
  // straight rail), the angle step of one zig-zag step and the rail's length per step (layout
  // units).
  struct SatinRail {
    ArcInfo arc;
    double angleStep = 0.0;
    double stepLength = 0.0;
  };
  void SatinQuad(std::array<DoublePoint, 4> p);
  void SatinArc(const std::array<DoublePoint, 6>& p);
  // Both rails arcs; steps1 and steps2 are the rails' step counts (which rail sets the spacing).
  void SatinArcArc(const SatinRail& rail1, const SatinRail& rail2, double steps1, double steps2);
  // Rail 1 straight from start1 to end1 (distorted), rail 2 an arc.
  void SatinLineArc(DoublePoint start1, DoublePoint end1, const SatinRail& rail2);
  // Rail 1 an arc, rail 2 straight from start2 to end2 (distorted).
  void SatinArcLine(const SatinRail& rail1, DoublePoint start2, DoublePoint end2);
  // The zig-zag steps an arc rail takes when every step is corrected to its length per step.
  int CountArcSteps(const SatinRail& rail) const;
  // The distorted point of an arc rail at an angle.
  DoublePoint RailPoint(const SatinRail& rail, double angle) const;
  // The share of its way a stitch towards the inner rail goes; `shortened` tells whether this
  // stitch is one of the shortened ones.
  double ShorteningRatio(bool* shortened = nullptr);
  // ---- end of the satin block ----

  StitchList& output_;
  TDrawParameter parameter_;
  DoublePoint glyphOrigin_;      // (ox, oy), glyph units
  DoublePoint currentPoint_;     // the last point stitched, distorted glyph units
  std::int8_t lastStitchX_ = 0;  // the last stitch appended
  std::int8_t lastStitchY_ = 0;
  bool blank_ = false;           // 0x20 and 0x8140 get no lock stitches
  std::optional<std::uint16_t> previousDrawingCode_;  // H: unset before the first drawing element
  std::size_t firstRecord_ = 0;  // the list's length when the conversion began
  bool contourOpen_ = false;     // a colour change was written and its end is still to come

  // satin state
  double shortStep_ = 0.0;  // layout units, the step on the shorter rail
  int shortCount_ = 0;
  int shortCounter_ = 0;
  bool firstRailShorter_ = false;
  bool prevShortened_ = false;
  bool continuing_ = false;  // the column goes on from the previous element's rail ends
  bool lockPending_ = false;

  // fill state
  double fillPhase_ = 0.0;  // glyph units
  int rowCounter_ = 0;
  bool rowForward_ = true;
};
