// Satin columns and satin arcs of the outline conversion, and the shortening of their inner side.
//
// A satin column zig-zags between two rails: rail 1 from its first point to its last, rail 2
// likewise. The steps are `satinSpacing` apart along the longer rail. Where the steps on the
// shorter (inner) rail are tighter than `shortSpacing`, the stitches that reach the inner rail
// stop short of it, so that the inner side does not pile up thread. A column that goes on from
// the previous element's rail ends leaves out its first step, which that element stitched.
//
// Arcs are walked by angle. Each step is corrected so that it covers the step length on its rail
// (the chord of the angle step would drift from it on a tight arc).

#include "lan/lettering/model/TChangeFont.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/formats/OutlineFile.h"

namespace {

// Joins within a column are stitched with pieces of at most this length.
constexpr double SatinPiece = 121.0;
// Shortened stitches go at most this share of their way to the inner rail.
constexpr double MostShortening = 0.7;
// Every second shortened stitch goes this much farther.
constexpr double AlternateStretch = 1.5;

DoublePoint Towards(DoublePoint from, DoublePoint to, double share) {
  return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

DoublePoint Middle(DoublePoint p, DoublePoint q) { return {(p.x + q.x) / 2.0, (p.y + q.y) / 2.0}; }

bool IsFinite(DoublePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool IsFinite(const ArcInfo& arc) {
  return std::isfinite(arc.startAngle) && std::isfinite(arc.endAngle) && std::isfinite(arc.centreX) &&
         std::isfinite(arc.centreY) && std::isfinite(arc.radius) && std::isfinite(arc.length) &&
         std::isfinite(arc.sweep);
}

// A correction factor that is not a positive number (a step without length, on a circle too large
// for its angles to move, gives an infinite one) would throw the angle off the arc or stall it:
// such a step is taken uncorrected.
double UsableCorrection(double g) { return std::isfinite(g) && g > 0.0 ? g : 1.0; }

// A font's full form keeps its points in 1/100000 glyph units and hands them on as the int32 times
// 0.00001, which a double does not hold exactly: three points on a line in the font come back a
// few 1e-15 off it, and the circle through them has a radius so large that its steps sew far
// outside the glyph. No point of the font is finer than that resolution, so a rail whose middle
// point lies off the line through its ends by less than it is straight, as the font meant it.
constexpr double StraightRailTolerance = 1.0 / OutlineFullPointScale;

// The circle of a satin arc's rail through its three points: radius 0 (and the length of the
// chord) for a rail that is straight within the font's resolution.
ArcInfo RailCircle(DoublePoint first, DoublePoint middle, DoublePoint last) {
  const double chordX = last.x - first.x, chordY = last.y - first.y;
  const double chord = VectorLength(chordX, chordY);
  const double offLine = chord == 0.0
                             ? PointDistance(first, middle)
                             : std::abs(chordX * (middle.y - first.y) - chordY * (middle.x - first.x)) / chord;
  if (offLine < StraightRailTolerance) {
    ArcInfo straight;  // what CircleThrough3Points gives for three points on a line
    straight.length = chord;
    return straight;
  }
  return CircleThrough3Points(first, middle, last);
}

// The shorter rail's step count: shortened stitches come in runs of this many. A rail without
// length would divide by zero; its column is never shortened.
int ShortRunLength(double shortSpacing, double shortStep) {
  if (shortStep == 0.0) return 0;
  return TruncateToInt(shortSpacing * 10.0 / shortStep);
}

// The leading angle of an arc column against the end of its rail.
struct AngleWalk {
  double end = 0.0;
  bool increasing = true;
  bool ShortOfEnd(double angle) const { return increasing ? angle < end : angle > end; }
  // Whether a step of t from the angle would still stop short of the end.
  bool RoomFor(double angle, double t) const { return increasing ? end > angle + t : end < angle + t; }
};

// The walk shared by the three arc columns: the first step (left out when the column goes on
// from the previous element), then corrected steps while the leading angle is short of its end,
// and one more corrected step when the last one left room for it. step(correct) stitches one
// zig-zag step and answers the angle it covered; advance() moves on by one uncorrected step.
template <class Step, class Advance, class Stop>
void WalkArcColumn(bool continuing, const double& leading, const AngleWalk& walk, Step step,
                   Advance advance, Stop stop) {
  if (!continuing) step(false);
  advance();
  if (continuing) {
    step(false);
    advance();
  }
  bool more = false;
  for (int count = 0; walk.ShortOfEnd(leading) && count < TChangeFont::MaxStepsPerElement && !stop();
       ++count) {
    const double t = step(true);
    more = walk.RoomFor(leading, t);
    advance();
  }
  if (more && !stop()) step(true);
}

}  // namespace

double TChangeFont::ShorteningRatio(bool* shortened) {
  if (shortCounter_ >= shortCount_) {
    shortCounter_ = 0;
    if (shortened) *shortened = false;
    return 1.0;
  }
  double ratio = std::min(shortStep_ / (parameter_.shortSpacing * 10.0), MostShortening);
  if (shortCount_ >= 2 && shortCounter_ % 2 == 0) ratio *= AlternateStretch;
  ++shortCounter_;
  if (shortened) *shortened = true;
  return ratio;
}

void TChangeFont::SatinQuad(std::array<DoublePoint, 4> p) {
  Distort(p[0], p[1]);
  Distort(p[2], p[3]);
  // A point pushed beyond the doubles by the width ratio or the slant has no stitch position.
  if (!std::all_of(p.begin(), p.end(), [](DoublePoint q) { return IsFinite(q); })) {
    continuing_ = false;
    return;
  }
  DoublePoint a = p[0];
  DoublePoint b = p[1];
  const double len1 = PointDistance(p[0], p[2]);
  const double len2 = PointDistance(p[1], p[3]);
  // Two rails without length give no steps to take (and the step sizes below would divide by
  // zero): the column has no stitches, and the next element starts afresh.
  if (len1 == 0.0 && len2 == 0.0) {
    continuing_ = false;
    return;
  }
  double n = std::max(len1, len2) * std::abs(parameter_.scale) / (parameter_.satinSpacing * 10.0);
  const DoublePoint s1 = StepVector(p[0], p[2], n);
  const DoublePoint s2 = StepVector(p[1], p[3], n);

  if (len1 > len2) {
    shortStep_ = VectorLength(s2.x, s2.y) * parameter_.scale;
    firstRailShorter_ = false;
  } else {
    shortStep_ = VectorLength(s1.x, s1.y) * parameter_.scale;
    firstRailShorter_ = true;
  }
  shortCount_ = shortCounter_ = ShortRunLength(parameter_.shortSpacing, shortStep_);

  if (continuing_) {
    a = AddVector(a, s1);
    b = AddVector(b, s2);
    n -= 1.0;
  }
  // A step count out of bounds (a tiny spacing, a huge column) stops at the cap; NaN takes none.
  for (int i = 0; i < n && i < MaxStepsPerElement && !Full(); ++i) {
    const double ratio = ShorteningRatio();
    DoublePoint t = a;
    if (!(currentPoint_ == a)) {
      if (firstRailShorter_) t = Towards(currentPoint_, a, ratio);
      StitchTo(currentPoint_, t, SatinPiece);
    }
    DoublePoint u = b;
    if (!firstRailShorter_) u = Towards(a, b, ratio);
    StitchTo(t, u, SatinPiece);
    currentPoint_ = u;
    a = AddVector(a, s1);
    b = AddVector(b, s2);
  }
  StitchTo(currentPoint_, p[2], SatinPiece);
  currentPoint_ = p[2];
  StitchTo(currentPoint_, p[3], SatinPiece);
  currentPoint_ = p[3];
  continuing_ = true;
}

DoublePoint TChangeFont::RailPoint(const SatinRail& rail, double angle) const {
  DoublePoint p{rail.arc.centreX + rail.arc.radius * std::cos(angle),
                rail.arc.centreY + rail.arc.radius * std::sin(angle)};
  Distort(p);
  return p;
}

void TChangeFont::SatinArc(const std::array<DoublePoint, 6>& p) {
  SatinRail rail1{RailCircle(p[0], p[2], p[4])};
  SatinRail rail2{RailCircle(p[1], p[3], p[5])};
  if (rail1.arc.radius == 0.0 && rail2.arc.radius == 0.0) {
    SatinQuad({p[0], p[1], p[4], p[5]});
    return;
  }
  const double steps1 = rail1.arc.length * parameter_.scale / (parameter_.satinSpacing * 10.0);
  const double steps2 = rail2.arc.length * parameter_.scale / (parameter_.satinSpacing * 10.0);
  const double n = std::max(steps1, steps2);
  // Rails without length (n 0) would divide by zero below; a step count that is not a positive
  // number would turn the angles away from their ends; a circle too large for the doubles has no
  // points. Such an arc has no stitches, and the next element starts afresh.
  if (!(std::isfinite(n) && n > 0.0) || !IsFinite(rail1.arc) || !IsFinite(rail2.arc)) {
    continuing_ = false;
    return;
  }
  if (rail1.arc.radius != 0.0) rail1.angleStep = rail1.arc.sweep / n;
  if (rail2.arc.radius != 0.0) rail2.angleStep = rail2.arc.sweep / n;
  rail1.stepLength = parameter_.scale * rail1.arc.length / n;
  rail2.stepLength = parameter_.scale * rail2.arc.length / n;
  if (rail1.stepLength > rail2.stepLength) {
    shortStep_ = rail2.stepLength;
    firstRailShorter_ = false;
  } else {
    shortStep_ = rail1.stepLength;
    firstRailShorter_ = true;
  }
  shortCount_ = shortCounter_ = ShortRunLength(parameter_.shortSpacing, shortStep_);

  if (rail1.arc.radius != 0.0 && rail2.arc.radius != 0.0) {
    SatinArcArc(rail1, rail2, steps1, steps2);
  } else if (rail1.arc.radius == 0.0) {
    DoublePoint start1 = p[0], end1 = p[4];
    Distort(start1, end1);
    SatinLineArc(start1, end1, rail2);
  } else {
    DoublePoint start2 = p[1], end2 = p[5];
    Distort(start2, end2);
    SatinArcLine(rail1, start2, end2);
  }
  continuing_ = true;
}

void TChangeFont::SatinArcArc(const SatinRail& rail1, const SatinRail& rail2, double steps1, double steps2) {
  const double d1 = rail1.angleStep;
  const double d2 = rail2.angleStep;
  double theta1 = rail1.arc.startAngle;
  double theta2 = rail2.arc.startAngle;
  DoublePoint prevP1, prevP2;
  double prevRatio = 1.0;
  // The output as it was before the previous step's stitch onto rail 2 (its length, the pending
  // lock, the last stitch), for taking that stitch back when the full stitch after a shortened
  // run follows.
  std::size_t countBeforeInner = output_.Count();
  bool lockBeforeInner = lockPending_;
  std::int8_t lastXBeforeInner = lastStitchX_, lastYBeforeInner = lastStitchY_;

  auto step = [&](bool correct) -> double {
    DoublePoint p1 = RailPoint(rail1, theta1);
    DoublePoint p2 = RailPoint(rail2, theta2);
    if (shortCounter_ == shortCount_ && prevShortened_ && !firstRailShorter_ && !Full()) {
      // The full stitch after a shortened run: the previous stitch onto rail 2 is taken back and
      // ends halfway towards where the full stitch will lead instead. All of its records go, so
      // that one split in pieces (or stitched as a fill row or a jump) leaves no stray move.
      prevShortened_ = false;
      const DoublePoint w = Towards(p1, prevP2, prevRatio);
      const DoublePoint v = Middle(w, currentPoint_);
      while (output_.Count() > countBeforeInner) {
        output_.SetCursorIndex(output_.Count() - 1);
        output_.RemoveCurrent();
      }
      lockPending_ = lockBeforeInner;
      lastStitchX_ = lastXBeforeInner;
      lastStitchY_ = lastYBeforeInner;
      StitchTo(prevP1, v, SatinPiece);
      currentPoint_ = v;
    }
    double g = 1.0;
    if (correct) {
      const double k = parameter_.satinSpacing * 10.0 / parameter_.scale;
      const double j = PointDistance(prevP1, p1);
      const double i = PointDistance(prevP2, p2);
      if (!((j == k && i <= k) || (j < k && i == k))) {
        // A step without length on the guiding rail (j or i 0) is not corrected.
        g = UsableCorrection(steps1 >= steps2 ? k / j : k / i);
        theta1 += d1 * (g - 1.0);
        theta2 += d2 * (g - 1.0);
        p1 = RailPoint(rail1, theta1);
        p2 = RailPoint(rail2, theta2);
      }
    }
    bool shortened = false;
    const double ratio = ShorteningRatio(&shortened);
    prevShortened_ = shortened;
    DoublePoint e = p1;
    if (!(currentPoint_ == p1)) {
      if (firstRailShorter_) e = Middle(Towards(currentPoint_, p1, ratio), Towards(p2, p1, ratio));
      StitchTo(currentPoint_, e, SatinPiece);
    }
    const DoublePoint m = firstRailShorter_ ? p2 : Towards(p1, p2, ratio);
    countBeforeInner = output_.Count();
    lockBeforeInner = lockPending_;
    lastXBeforeInner = lastStitchX_;
    lastYBeforeInner = lastStitchY_;
    StitchTo(e, m, SatinPiece);
    currentPoint_ = m;
    prevP1 = p1;
    prevP2 = p2;
    prevRatio = ratio;
    return d1 * g;
  };
  auto advance = [&] {
    theta1 += d1;
    theta2 += d2;
  };
  const AngleWalk walk{rail1.arc.endAngle, rail1.arc.startAngle < rail1.arc.endAngle};
  WalkArcColumn(continuing_, theta1, walk, step, advance, [this] { return Full(); });

  const DoublePoint end1 = RailPoint(rail1, rail1.arc.endAngle);
  const DoublePoint end2 = RailPoint(rail2, rail2.arc.endAngle);
  StitchTo(currentPoint_, end1, SatinPiece);
  currentPoint_ = end1;
  StitchTo(currentPoint_, end2, SatinPiece);
  currentPoint_ = end2;
}

void TChangeFont::SatinLineArc(DoublePoint start1, DoublePoint end1, const SatinRail& rail2) {
  const double d2 = rail2.angleStep;
  const DoublePoint s = StepVector(start1, end1, CountArcSteps(rail2));
  DoublePoint a = start1;
  double theta2 = rail2.arc.startAngle;

  auto step = [&](bool correct) -> double {
    DoublePoint p2 = RailPoint(rail2, theta2);
    double g = 1.0;
    if (correct) {
      const double w = rail2.stepLength / parameter_.scale;
      const double m = PointDistance(currentPoint_, p2);
      if (m != w) {
        // A step without length (m 0) is not corrected.
        g = UsableCorrection(w / m);
        theta2 += d2 * (g - 1.0);
        p2 = RailPoint(rail2, theta2);
      }
    }
    const double ratio = ShorteningRatio();
    DoublePoint e = a;
    if (!(currentPoint_ == a)) {
      if (firstRailShorter_) e = Towards(currentPoint_, a, ratio);
      StitchTo(currentPoint_, e, SatinPiece);
    }
    const DoublePoint m = firstRailShorter_ ? p2 : Towards(a, p2, ratio);
    StitchTo(e, m, SatinPiece);
    currentPoint_ = m;
    return d2 * g;
  };
  auto advance = [&] {
    theta2 += d2;
    a = AddVector(a, s);
  };
  const AngleWalk walk{rail2.arc.endAngle, rail2.arc.startAngle < rail2.arc.endAngle};
  WalkArcColumn(continuing_, theta2, walk, step, advance, [this] { return Full(); });

  const DoublePoint end2 = RailPoint(rail2, rail2.arc.endAngle);
  StitchTo(currentPoint_, end1, SatinPiece);
  currentPoint_ = end1;
  StitchTo(currentPoint_, end2, SatinPiece);
  currentPoint_ = end2;
}

void TChangeFont::SatinArcLine(const SatinRail& rail1, DoublePoint start2, DoublePoint end2) {
  const double d1 = rail1.angleStep;
  const DoublePoint s = StepVector(start2, end2, CountArcSteps(rail1));
  DoublePoint b = start2;
  double theta1 = rail1.arc.startAngle;
  DoublePoint prevP1;

  auto step = [&](bool correct) -> double {
    DoublePoint p1 = RailPoint(rail1, theta1);
    double g = 1.0;
    if (correct) {
      const double w = rail1.stepLength / parameter_.scale;
      const double m = PointDistance(prevP1, p1);
      if (m != w) {
        // A step without length (m 0) is not corrected.
        g = UsableCorrection(w / m);
        theta1 += d1 * (g - 1.0);
        p1 = RailPoint(rail1, theta1);
      }
    }
    const double ratio = ShorteningRatio();
    DoublePoint e = p1;
    if (!(currentPoint_ == p1)) {
      if (firstRailShorter_) e = Towards(currentPoint_, p1, ratio);
      StitchTo(currentPoint_, e, SatinPiece);
    }
    const DoublePoint m = firstRailShorter_ ? b : Towards(p1, b, ratio);
    StitchTo(e, m, SatinPiece);
    currentPoint_ = m;
    prevP1 = p1;
    return d1 * g;
  };
  auto advance = [&] {
    theta1 += d1;
    b = AddVector(b, s);
  };
  const AngleWalk walk{rail1.arc.endAngle, rail1.arc.startAngle < rail1.arc.endAngle};
  WalkArcColumn(continuing_, theta1, walk, step, advance, [this] { return Full(); });

  const DoublePoint end1 = RailPoint(rail1, rail1.arc.endAngle);
  StitchTo(currentPoint_, end1, SatinPiece);
  currentPoint_ = end1;
  StitchTo(currentPoint_, end2, SatinPiece);
  currentPoint_ = end2;
}

int TChangeFont::CountArcSteps(const SatinRail& rail) const {
  const double d = rail.angleStep;
  const double w = rail.stepLength / parameter_.scale;
  const AngleWalk walk{rail.arc.endAngle, rail.arc.startAngle < rail.arc.endAngle};
  int count = 1;
  DoublePoint p = RailPoint(rail, rail.arc.startAngle);
  double theta = rail.arc.startAngle + d;
  bool more = false;
  for (int i = 0; walk.ShortOfEnd(theta) && i < MaxStepsPerElement; ++i) {
    DoublePoint next = RailPoint(rail, theta);
    const double m = PointDistance(p, next);
    double g = 1.0;
    if (m != w) {
      // A step without length (m 0) is not corrected.
      g = UsableCorrection(w / m);
      theta += d * (g - 1.0);
      next = RailPoint(rail, theta);
    }
    p = next;
    more = walk.RoomFor(theta, d * g);
    ++count;
    theta += d;
  }
  if (more) ++count;
  return count;
}
