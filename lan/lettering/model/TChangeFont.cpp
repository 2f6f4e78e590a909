// The outline conversion's walk over a glyph and its contours, running and jump lines, fill rows
// and lock stitches. The satin columns and arcs are in TChangeFontSatin.cpp.

#include "lan/lettering/model/TChangeFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::uint16_t BlankCode = 0x20;
constexpr std::uint16_t WideBlankCode = 0x8140;
constexpr std::uint16_t JumpLineMark = 0x814A;
constexpr double LongestMove = 121.0;
constexpr double LockLength = 5.0;  // the longest lock stitch
constexpr std::int64_t LockStep = 5;

bool IsDrawing(std::uint16_t code) {
  return code == OutlineLine || code == OutlineRun || code == OutlineSatinColumn || code == OutlineSatinArc;
}

// An element the walk can use: it holds its code's points and every one of them is finite. An
// element of an unknown code carries no points and is always usable (it does nothing).
bool IsUsable(const OutlineElement& e) {
  const std::size_t values = 2 * std::size_t{outlinePointCount(e.code)};
  if (e.xy.size() < values) return false;
  return std::all_of(e.xy.begin(), e.xy.begin() + static_cast<std::ptrdiff_t>(values),
                     [](double v) { return std::isfinite(v); });
}

std::size_t PointsOf(const OutlineElement& e) { return outlinePointCount(e.code); }

DoublePoint PointOf(const OutlineElement& e, std::size_t i) { return {e.xy[2 * i], e.xy[2 * i + 1]}; }

// The last point of a drawing element: where the stitching of it ends.
DoublePoint EndPointOf(const OutlineElement& e) { return PointOf(e, PointsOf(e) - 1); }

// trunc(v) as a count of steps: nothing for a value that is not finite or not positive, and never
// more than one element may take, so that no font value turns a loop endless.
std::int64_t StepCount(double v) {
  if (!std::isfinite(v) || v <= 0.0) return 0;
  return v >= double(TChangeFont::MaxStepsPerElement) ? TChangeFont::MaxStepsPerElement : std::int64_t(v);
}

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// The number of pieces of at most `longest` that a move of (dx, dy) is divided into, less one:
// max(trunc(|dx| / L), trunc(|dy| / L)).
std::int64_t PieceCount(std::int64_t dx, std::int64_t dy, double longest) {
  return std::max(StepCount(double(Abs(dx)) / longest), StepCount(double(Abs(dy)) / longest));
}

std::int32_t ClampToInt32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TChangeFont::TChangeFont(StitchList& output) : output_(output) {}

void TChangeFont::Generate(const OutlineGlyph& glyph, const FontCharacterSpec& characterSpec) {
  if (!glyph.elements) return;
  parameter_ = characterSpec.parameter;
  // Attributes that would divide by zero or give stitches no record can hold convert to nothing.
  if (!parameter_.IsConvertible()) return;

  firstRecord_ = output_.Count();
  glyphOrigin_ = {glyph.header.originX, glyph.header.originY};
  continuing_ = false;
  rowForward_ = true;
  fillPhase_ = parameter_.fillShift / parameter_.scale;
  blank_ = glyph.header.code == BlankCode || glyph.header.code == WideBlankCode;
  previousDrawingCode_.reset();
  contourOpen_ = false;
  bool toggle = true;
  std::array<DoublePoint, 2> saved{};
  // The end of the contour's last drawing element (glyph units), where its OutlineEnd ends it.
  std::optional<DoublePoint> drawingEnd;

  const std::vector<OutlineElement>& elements = *glyph.elements;
  // Elements with a point that is not finite are left out as if the font did not hold them.
  auto nextUsable = [&](std::size_t from) {
    while (from < elements.size() && !IsUsable(elements[from])) ++from;
    return from;
  };

  for (std::size_t i = nextUsable(0); i < elements.size(); i = nextUsable(i + 1)) {
    if (Full()) break;
    const OutlineElement& e = elements[i];

    // Continuation over the rail ends the previous satin element left.
    bool continued = false;
    if (continuing_) {
      continuing_ = false;
      if (PointsOf(e) >= 2) {
        const DoublePoint p0 = PointOf(e, 0), p1 = PointOf(e, 1);
        if (saved[0] == p0 && saved[1] == p1) {
          continuing_ = true;
          continued = true;
        } else if (saved[0] == p1 && saved[1] == p0) {
          if (toggle) {
            toggle = false;
            rowForward_ = false;
          } else {
            toggle = true;
            rowForward_ = true;
            rowCounter_ = 0;
          }
          continued = true;
        }
      }
    }
    if (!continued) {
      toggle = true;
      rowForward_ = true;
      fillPhase_ = parameter_.fillShift / parameter_.scale;
    }

    // Look-ahead: the next element's first two points, and whether this is the contour's last
    // drawing element.
    const std::size_t next = nextUsable(i + 1);
    bool lastDrawingElement = true;
    if (next < elements.size() && IsDrawing(elements[next].code)) {
      saved = {PointOf(elements[next], 0), PointOf(elements[next], 1)};
      lastDrawingElement = false;
    }

    switch (e.code) {
      case OutlineStart: {
        // A contour the font left open is ended where an OutlineEnd would have ended it.
        if (contourOpen_) EndContour(drawingEnd);
        drawingEnd.reset();
        currentPoint_ = PointOf(e, 0);
        std::optional<std::array<DoublePoint, 2>> firstSegment;
        for (std::size_t j = next; j < elements.size(); j = nextUsable(j + 1)) {
          const std::uint16_t code = elements[j].code;
          if (code == OutlineStart || code == OutlineEnd) break;
          if (IsDrawing(code)) {
            firstSegment = std::array<DoublePoint, 2>{PointOf(elements[j], 0), PointOf(elements[j], 1)};
            break;
          }
        }
        BeginContour(glyph, firstSegment);
        break;
      }
      case OutlineEnd:
        // Without a drawing element in the contour it ends where the stitching stands.
        if (contourOpen_) EndContour(drawingEnd);
        break;
      default:
        // Drawing elements outside a contour have no colour change to belong to: left out.
        if (!IsDrawing(e.code) || !contourOpen_) break;
        if (e.code == OutlineLine) {
          RunLine(PointOf(e, 0), PointOf(e, 1), e.second, lastDrawingElement);
          previousDrawingCode_ = OutlineRun;
        } else if (e.code == OutlineRun) {
          RunLineAt(PointOf(e, 0), PointOf(e, 1), parameter_.runStitchLength);
          previousDrawingCode_ = OutlineRun;
        } else if (e.code == OutlineSatinColumn) {
          SatinQuad({PointOf(e, 0), PointOf(e, 1), PointOf(e, 2), PointOf(e, 3)});
          previousDrawingCode_ = OutlineSatinColumn;
        } else {
          SatinArc(
              {PointOf(e, 0), PointOf(e, 1), PointOf(e, 2), PointOf(e, 3), PointOf(e, 4), PointOf(e, 5)});
          previousDrawingCode_ = OutlineSatinArc;
        }
        drawingEnd = EndPointOf(e);
        break;
    }

    prevShortened_ = false;
    if (e.code == OutlineSatinColumn) saved = {PointOf(e, 2), PointOf(e, 3)};
    if (e.code == OutlineSatinArc) saved = {PointOf(e, 4), PointOf(e, 5)};
  }

  if (contourOpen_) {
    if (Full()) {
      // The record budget is spent: the open contour is closed as it stands.
      output_.Append(StitchRecord::End());
      contourOpen_ = false;
    } else {
      EndContour(drawingEnd);
    }
  }
}

void TChangeFont::Distort(DoublePoint& p) const {
  if (parameter_.widthRatio != 1.0) p.x *= parameter_.widthRatio;
  if (parameter_.slant != 0.0) p.x += std::tan(parameter_.slant) * (p.y - glyphOrigin_.y);
}

void TChangeFont::Distort(DoublePoint& p, DoublePoint& q) const {
  Distort(p);
  Distort(q);
}

LayoutPoint TChangeFont::ToStitchPosition(DoublePoint p) const {
  if (parameter_.rotation != 0.0) p = RotateDoublePoint(parameter_.rotation, p, glyphOrigin_);
  // Summed in 64 bits: a position far outside the layout stops at the end of the range instead
  // of wrapping.
  return {ClampToInt32(std::int64_t{RoundCoordinate((p.x - glyphOrigin_.x) * parameter_.scale)} +
                       parameter_.origin.x),
          ClampToInt32(std::int64_t{RoundCoordinate((p.y - glyphOrigin_.y) * parameter_.scale)} +
                       parameter_.origin.y)};
}

bool TChangeFont::Full() const {
  // Room is kept for a jump (two records) and the contour's end.
  return output_.Count() - firstRecord_ + 3 > MaxRecordsPerGlyph;
}

bool TChangeFont::Store(StitchRecord first) {
  if (Full()) return false;
  output_.Append(first);
  return true;
}

bool TChangeFont::Store(StitchRecord first, StitchRecord second) {
  if (Full()) return false;
  output_.Append(first);
  output_.Append(second);
  return true;
}

namespace {

// Calls put(x, y) for the pieces of a move: one piece within 121, else as many equal pieces
// (truncated, the differences spread over them) as keep each within 121, adding up to the move.
// Stops early when put answers false.
template <typename Put>
void SplitMove(std::int64_t dx, std::int64_t dy, Put put) {
  const std::int64_t longest = std::max(Abs(dx), Abs(dy));
  const std::int64_t pieces = std::max<std::int64_t>(1, (longest + 120) / 121);
  std::int64_t doneX = 0, doneY = 0;
  for (std::int64_t i = 1; i <= pieces; ++i) {
    const std::int64_t x = dx * i / pieces, y = dy * i / pieces;
    if (!put(x - doneX, y - doneY)) return;
    doneX = x;
    doneY = y;
  }
}

// A move stored as an item only within the range a record holds: it never wraps.
bool InRecord(std::int64_t dx, std::int64_t dy) {
  return Abs(dx) <= StitchRecord::MaxMove && Abs(dy) <= StitchRecord::MaxMove;
}

}  // namespace

void TChangeFont::AddStitch(std::int64_t dx, std::int64_t dy) {
  SplitMove(dx, dy, [this](std::int64_t x, std::int64_t y) {
    return InRecord(x, y) && Store(StitchRecord::Move(int(x), int(y)));
  });
}

void TChangeFont::AddJump(std::int64_t dx, std::int64_t dy) {
  SplitMove(dx, dy, [this](std::int64_t x, std::int64_t y) {
    return InRecord(x, y) && Store(StitchRecord::JumpMarker(), StitchRecord::Move(int(x), int(y)));
  });
}

void TChangeFont::AddLockStitch(std::int32_t vx, std::int32_t vy) {
  const double len = VectorLength(vx, vy);
  if (len > LockLength) {
    vx = std::int32_t(std::trunc(vx * LockLength / len));
    vy = std::int32_t(std::trunc(vy * LockLength / len));
  }
  AddStitch(-std::int64_t{vx}, -std::int64_t{vy});
  AddStitch(vx, vy);
  lastStitchX_ = std::int8_t(vx);
  lastStitchY_ = std::int8_t(vy);
}

namespace {

// A move brought within one record's range along its own direction, for the vectors kept as
// signed bytes (the last stitch, a lock's direction).
void IntoRecordRange(std::int64_t& dx, std::int64_t& dy) {
  const std::int64_t longest = std::max(Abs(dx), Abs(dy));
  if (longest <= StitchRecord::MaxMove) return;
  dx = dx * StitchRecord::MaxMove / longest;
  dy = dy * StitchRecord::MaxMove / longest;
}

}  // namespace

void TChangeFont::CheckLock(std::int64_t dx, std::int64_t dy) {
  if (!lockPending_) return;
  if (parameter_.lockStitch) {
    IntoRecordRange(dx, dy);
    AddLockStitch(std::int32_t(-dx), std::int32_t(-dy));
  }
  lockPending_ = false;
}

void TChangeFont::RememberStitch(std::int64_t dx, std::int64_t dy) {
  IntoRecordRange(dx, dy);
  lastStitchX_ = std::int8_t(dx);
  lastStitchY_ = std::int8_t(dy);
}

void TChangeFont::EmitStitch(std::int64_t dx, std::int64_t dy) {
  CheckLock(dx, dy);
  AddStitch(dx, dy);
  RememberStitch(dx, dy);
}

void TChangeFont::RunTo(DoublePoint p, DoublePoint q, double longest) {
  const LayoutPoint a = ToStitchPosition(p), b = ToStitchPosition(q);
  std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  const double minimum = std::trunc(parameter_.minStitchLength);
  std::int64_t n = PieceCount(dx, dy, longest);
  if (n > 0) {
    n += 1;
    std::int64_t sx = dx / n, sy = dy / n;
    // Each halving adds a repetition; the count of them is bounded so that no run loops.
    for (std::int64_t i = 0, steps = 0; i < n && steps < MaxStepsPerElement && !Full(); ++i, ++steps) {
      const std::int64_t rx = dx - sx, ry = dy - sy;
      if (minimum > double(Abs(rx)) && minimum > double(Abs(ry))) {
        if (double(Abs(dx)) > longest || double(Abs(dy)) > longest) {
          sx = dx / 2;
          sy = dy / 2;
          // A rest too short to halve is taken whole below.
          if (sx == 0 && sy == 0) break;
          ++n;
        } else {
          break;
        }
      }
      EmitStitch(sx, sy);
      dx -= sx;
      dy -= sy;
    }
  }
  if (dx != 0 || dy != 0) EmitStitch(dx, dy);
}

void TChangeFont::JumpTo(DoublePoint p, DoublePoint q, double longest, bool lastIsStitch) {
  const LayoutPoint a = ToStitchPosition(p), b = ToStitchPosition(q);
  std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  std::int64_t n = PieceCount(dx, dy, longest);
  if (n > 0) {
    n += 1;
    const std::int64_t sx = dx / n, sy = dy / n;
    for (std::int64_t i = 0; i < n && !Full(); ++i) {
      dx -= sx;
      dy -= sy;
      if (lastIsStitch && dx == 0 && dy == 0)
        AddStitch(sx, sy);
      else
        AddJump(sx, sy);
      RememberStitch(sx, sy);
    }
  }
  if (dx != 0 || dy != 0) {
    if (lastIsStitch)
      AddStitch(dx, dy);
    else
      AddJump(dx, dy);
    RememberStitch(dx, dy);
  }
}

void TChangeFont::StitchTo(DoublePoint p, DoublePoint q, double longest) {
  if (parameter_.fillMode) {
    PatternRunTo(p, q);
  } else if (parameter_.jumpMode) {
    JumpTo(p, q, longest, true);
    if (!parameter_.lockStitch) AddStitch(0, 0);
  } else {
    RunTo(p, q, longest);
  }
}

void TChangeFont::PatternRunTo(DoublePoint p, DoublePoint q) {
  const double len = PointDistance(p, q);
  const double b = parameter_.fillStitchLength / parameter_.scale;
  double d = rowCounter_ * b / parameter_.fillPeriod;
  // A row of no length gives its single stitch; it is never divided by.
  if (len < b || len == 0.0) {
    const LayoutPoint from = ToStitchPosition(p), to = ToStitchPosition(q);
    EmitStitch(std::int64_t{to.x} - from.x, std::int64_t{to.y} - from.y);
  } else {
    d += fillPhase_;
    if (d >= b) d -= b;
    if (!rowForward_) {
      const double k = std::trunc((len - d) / b);
      d = (len - d) - k * b;
    }
    const DoublePoint m{p.x + (q.x - p.x) * d / len, p.y + (q.y - p.y) * d / len};
    if (d != 0.0) {
      const LayoutPoint from = ToStitchPosition(p), to = ToStitchPosition(m);
      EmitStitch(std::int64_t{to.x} - from.x, std::int64_t{to.y} - from.y);
    }
    PatternStepTo(m, q, parameter_.fillStitchLength);
  }
  rowForward_ = !rowForward_;
  if (++rowCounter_ >= parameter_.fillPeriod) {
    rowCounter_ = 0;
    fillPhase_ += parameter_.fillShift / parameter_.scale;
    if (fillPhase_ >= b) fillPhase_ -= b;
  }
}

void TChangeFont::PatternStepTo(DoublePoint m, DoublePoint q, double length) {
  const double step = length / parameter_.scale;
  const double len = PointDistance(m, q);
  const std::int64_t k = StepCount(len / step);
  const LayoutPoint e = ToStitchPosition(q);
  const double minimum = std::trunc(parameter_.minStitchLength);
  // With a minimum above the fill length the steps near the row's end are all stitched: stopping
  // early would leave a last stitch longer than the fill length.
  const bool stopNearEnd = minimum <= parameter_.fillStitchLength &&
                           std::trunc(std::abs(q.x - m.x)) <= parameter_.fillStitchLength &&
                           std::trunc(std::abs(q.y - m.y)) <= parameter_.fillStitchLength;
  LayoutPoint previous = ToStitchPosition(m);
  if (k > 0) {
    const DoublePoint v{(q.x - m.x) * step / len, (q.y - m.y) * step / len};
    for (std::int64_t j = 1; j <= k && !Full(); ++j) {
      const LayoutPoint at = ToStitchPosition({m.x + double(j) * v.x, m.y + double(j) * v.y});
      if (stopNearEnd && minimum > double(Abs(std::int64_t{at.x} - e.x)) &&
          minimum > double(Abs(std::int64_t{at.y} - e.y)))
        break;
      EmitStitch(std::int64_t{at.x} - previous.x, std::int64_t{at.y} - previous.y);
      previous = at;
    }
  }
  if (previous != e) EmitStitch(std::int64_t{e.x} - previous.x, std::int64_t{e.y} - previous.y);
}

void TChangeFont::BeginContour(const OutlineGlyph& glyph,
                               std::optional<std::array<DoublePoint, 2>> firstSegment) {
  DoublePoint p{glyph.header.left, glyphOrigin_.y};
  DoublePoint q = currentPoint_;
  Distort(p, q);
  if (!Store(StitchRecord::ColourChange(0), StitchRecord{0, 0})) return;
  contourOpen_ = true;
  if (p != q) {
    if (parameter_.jumpToStart)
      JumpTo(p, q, LongestMove, false);
    else
      RunTo(p, q, LongestMove);
  }
  currentPoint_ = q;
  if (!firstSegment) return;
  DoublePoint a = (*firstSegment)[0], b = (*firstSegment)[1];
  Distort(a, b);
  if (a != b && !blank_) lockPending_ = true;
  if (a == b && parameter_.lockStitch && !blank_) {
    AddStitch(LockStep, 0);
    AddStitch(-LockStep, 0);
  }
}

void TChangeFont::EndContour(std::optional<DoublePoint> end) {
  if (end) {
    DoublePoint e = *end;
    Distort(e);
    if (currentPoint_ != e) {
      RunTo(currentPoint_, e, LongestMove);
      currentPoint_ = e;
    }
  }
  if (parameter_.lockStitch && !blank_) AddLockStitch(lastStitchX_, lastStitchY_);
  // Always written, whatever the budget: room for it is kept.
  output_.Append(StitchRecord::End());
  contourOpen_ = false;
}

void TChangeFont::RunLine(DoublePoint a, DoublePoint b, std::uint16_t second, bool lastDrawingElement) {
  Distort(a, b);
  if (currentPoint_ != a && previousDrawingCode_) {
    if (*previousDrawingCode_ == OutlineSatinArc || *previousDrawingCode_ == OutlineSatinColumn)
      StitchTo(currentPoint_, a, LongestMove);
    else if (*previousDrawingCode_ == OutlineRun)
      RunTo(currentPoint_, a, parameter_.runStitchLength);
  }
  currentPoint_ = b;
  if (second == JumpLineMark && PointDistance(a, b) * parameter_.scale > parameter_.jumpLength) {
    if (parameter_.lockStitch) AddLockStitch(lastStitchX_, lastStitchY_);
    JumpTo(a, b, LongestMove, false);
    if (!parameter_.lockStitch) AddStitch(0, 0);
    if (!lastDrawingElement) lockPending_ = true;
  } else {
    RunTo(a, b, LongestMove);
  }
  continuing_ = false;
}

void TChangeFont::RunLineAt(DoublePoint a, DoublePoint b, double longest) {
  Distort(a, b);
  if (currentPoint_ != a) RunTo(currentPoint_, a, longest);
  RunTo(a, b, longest);
  currentPoint_ = b;
  continuing_ = false;
}
