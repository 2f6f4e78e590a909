/*
 * Draws the active pattern into the hoop check's view and converts between units and view pixels.
 * DrawHoopPattern takes the plain path when nothing is scaled, turned, converted or repeated. That
 * path walks the records as running sums from the offset view centre. Otherwise AdjustedCopy
 * rebuilds each point by scale, rotation and conversion, once per copy of a repeat grid. Both
 * paths send pixel pen moves to a HoopPen and widen a PatternBox in units. HoopPolylines records
 * the moves, while HoopSurfacePen rasterises them, switching from black to the pattern colour at
 * the first colour change.
 */
#include "common/formats/HoopGeometry.h"

#include <cmath>
#include <numbers>

#include "common/formats/SidecarHeader.h"

namespace {

std::int64_t truncated(double value) { return truncateToInt64(value); }

// One copy of the adjusted drawing from its start point (x0, y0), in units.
class AdjustedCopy {
 public:
  // Percentages become factors, so 150 turns into 1.5; a conversion outside 0..7 is drawn as 0.
  AdjustedCopy(const HoopViewScale& view, const HoopPatternParameters& parameters)
      : view_(view),
        scaleX_(parameters.scaleX * 0.01),
        scaleY_(parameters.scaleY * 0.01),
        conversion_(parameters.conversion >= 0 && parameters.conversion <= 7 ? parameters.conversion : 0) {
    // The angle is turned into radians in single precision.
    const float radians = static_cast<float>(parameters.angle * std::numbers::pi / 180.0);
    // Cosine and sine are taken once here, so every copy of a repeat grid uses the same rotation.
    cos_ = std::cos(static_cast<double>(radians));
    sin_ = std::sin(static_cast<double>(radians));
  }

  void Draw(std::span<const StitchRecord> records, std::int64_t x0, std::int64_t y0, PatternBox& box,
            HoopPen& pen) const {
    pen.MoveTo({view_.ToPixels(x0), view_.ToPixels(y0)});
    // The deltas are summed from zero, so scaling and turning act around the copy's start point
    // rather than the view origin; `w` subtracts Dy because the view's y grows downward.
    double u = 0.0;
    double w = 0.0;
    const double startX = static_cast<double>(x0);
    const double startY = static_cast<double>(y0);
    for (const StitchRecord record : records) {
      if (record.IsColourChange()) {
        pen.PatternColour();
        continue;
      }
      if (!record.IsMove()) continue;  // jump markers and the end record
      u += record.Dx();
      w -= record.Dy();
      const double v = u * scaleX_;
      const double h = w * scaleY_;
      // At 90 degrees a step of v = 10, h = 0 gives turnedW = 10, ten units down the view, and
      // turnedV near 0.
      double turnedV = v * cos_ - h * sin_;
      double turnedW = h * cos_ + v * sin_;
      // Half a unit is added away from zero ahead of the truncation below: 2.6 becomes 3.1 and
      // -2.6 becomes -3.1.
      turnedV += turnedV < 0.0 ? -0.5 : 0.5;
      turnedW += turnedW < 0.0 ? -0.5 : 0.5;
      double j = 0.0;
      double k = 0.0;
      ConvertPoint(conversion_, turnedV, turnedW, j, k);
      // The start point is added before truncating, so the box holds whole units and the pen gets
      // the pixels of that same point.
      const std::int64_t x = truncated(j + startX);
      const std::int64_t y = truncated(k + startY);
      box.Hold(x, y);
      pen.LineTo({view_.ToPixels(x), view_.ToPixels(y)});
    }
  }

 private:
  const HoopViewScale& view_;
  double scaleX_;
  double scaleY_;
  int conversion_;
  double cos_ = 1.0;
  double sin_ = 0.0;
};

}  // namespace

std::int64_t HoopViewScale::ToPixels(std::int64_t units) const {
  // With -20 a pixel covers 20 units: 47 units is 2 pixels, and -47 is -2, because integer
  // division truncates toward zero.
  if (viewScale < 0) return units / -static_cast<std::int64_t>(viewScale);
  if (viewScale > 0) return units * viewScale;
  return units;
}

std::int64_t HoopViewScale::ToUnits(std::int64_t pixels) const {
  // At -20, 3 pixels is 60 units; at the initial -1, pixels and units are equal.
  if (viewScale < 0) return pixels * -static_cast<std::int64_t>(viewScale);
  if (viewScale > 0) return pixels / viewScale;
  return pixels;
}

void HoopViewScale::RecomputeCentre() {
  // Half the view is 160 pixels: (3200, 3200) units at -20, or (160, 160) at the initial -1.
  centre = {ToUnits(HoopViewPixels / 2), ToUnits(HoopViewPixels / 2)};
}

void HoopViewScale::PatternRead() {
  // The scale is set before the centre is recomputed, so the centre is taken at 20 units a pixel.
  viewScale = -HoopUnitsPerPixel;
  RecomputeCentre();
}

HoopPatternParameters HoopPatternParameters::FromHeader(const SidecarHeader& header, bool capConversion) {
  HoopPatternParameters parameters;
  parameters.scaleX = header.ScaleX();
  parameters.scaleY = header.ScaleY();
  parameters.angle = header.Angle();
  // A cap conversion replaces whatever conversion the header holds.
  parameters.conversion = capConversion ? 2 : header.Conversion();
  parameters.repeatX = header.PiecesX();
  parameters.repeatY = header.PiecesY();
  parameters.repeatMode = header.PiecesTotal();
  parameters.pitchX = header.SpaceX();
  parameters.pitchY = header.SpaceY();
  parameters.offsetX = header.OffsetX();
  parameters.offsetY = header.OffsetY();
  return parameters;
}

bool HoopPatternParameters::IsPlain() const {
  // Only `repeatMode` decides repetition here; the repeat counts, pitches and offsets do not
  // affect the choice.
  return scaleX == 100 && scaleY == 100 && angle == 0 && conversion == 0 && repeatMode == 1;
}

PatternBox PatternBox::At(UnitPoint point) { return {point.x, point.x, point.y, point.y}; }

// The box only grows. Since the drawings start it at the view centre, it always contains that
// centre.
void PatternBox::Hold(std::int64_t x, std::int64_t y) {
  if (x > largestX) largestX = x;
  if (x < smallestX) smallestX = x;
  if (y > largestY) largestY = y;
  if (y < smallestY) smallestY = y;
}

HoopPatternDrawing DrawPlainHoopPattern(std::span<const StitchRecord> records, const HoopViewScale& view,
                                        const HoopPatternParameters& parameters, HoopPen& pen) {
  HoopPatternDrawing drawing;
  drawing.box = PatternBox::At(view.centre);
  std::int64_t x = view.centre.x + parameters.offsetX;
  // Offset y is subtracted because it points upward while the view's y grows downward.
  std::int64_t y = view.centre.y - parameters.offsetY;
  pen.MoveTo({view.ToPixels(x), view.ToPixels(y)});
  for (const StitchRecord record : records) {
    // The end record stops the walk; jump markers are skipped without moving the pen.
    if (record.IsEnd()) break;
    if (record.IsColourChange()) {
      pen.PatternColour();
      continue;
    }
    if (record.IsJumpMarker()) continue;
    x += record.Dx();
    y -= record.Dy();
    drawing.box.Hold(x, y);
    pen.LineTo({view.ToPixels(x), view.ToPixels(y)});
  }
  drawing.marker = PlainPatternMarker;
  return drawing;
}

HoopPatternDrawing DrawAdjustedHoopPattern(std::span<const StitchRecord> records, HoopViewScale& view,
                                           const HoopPatternParameters& parameters, HoopPen& pen) {
  // The centre is recomputed at the present scale before anything is placed, unlike the plain
  // path, which uses the stored centre.
  view.RecomputeCentre();
  HoopPatternDrawing drawing;
  drawing.adjusted = true;
  drawing.marker = AdjustedPatternMarker;
  drawing.box = PatternBox::At(view.centre);
  const AdjustedCopy copy(view, parameters);
  // One copy is drawn when the mode is single or the grid is 1 x 1. Otherwise copy (i, j) starts i
  // pitches right and j pitches up, so pitchX 500 puts copy i = 2 1000 units right. Counts of 0 or
  // less draw no copy and leave the box at the centre.
  if (parameters.repeatMode == 1 || (parameters.repeatX == 1 && parameters.repeatY == 1)) {
    copy.Draw(records, view.centre.x + parameters.offsetX, view.centre.y - parameters.offsetY, drawing.box, pen);
    return drawing;
  }
  for (int i = 0; i < parameters.repeatX; ++i) {
    for (int j = 0; j < parameters.repeatY; ++j) {
      // The products are widened to 64 bits before multiplying, so large pitches times counts
      // cannot overflow int.
      const std::int64_t x0 = view.centre.x + static_cast<std::int64_t>(i) * parameters.pitchX + parameters.offsetX;
      const std::int64_t y0 = view.centre.y - static_cast<std::int64_t>(j) * parameters.pitchY - parameters.offsetY;
      copy.Draw(records, x0, y0, drawing.box, pen);
    }
  }
  return drawing;
}

HoopPatternDrawing DrawHoopPattern(std::span<const StitchRecord> records, HoopViewScale& view,
                                   const HoopPatternParameters& parameters, HoopPen& pen) {
  if (parameters.IsPlain()) return DrawPlainHoopPattern(records, view, parameters, pen);
  return DrawAdjustedHoopPattern(records, view, parameters, pen);
}

void HoopPolylines::MoveTo(PixelPoint point) {
  // Each move opens a new point list that records whether the pattern colour is already in force.
  lines_.push_back({{point}, patternColour_});
  position_ = point;
}

void HoopPolylines::LineTo(PixelPoint point) {
  // A line drawn before any move starts a list at the last position, which is (0, 0) at first.
  if (lines_.empty()) lines_.push_back({{position_}, patternColour_});
  lines_.back().points.push_back(point);
  position_ = point;
}

// The flag is never cleared, so every later list is marked with the pattern colour.
void HoopPolylines::PatternColour() { patternColour_ = true; }

HoopSurfacePen::HoopSurfacePen(PixelSurface surface)
    : rasteriser_(surface), pixel_(surfacePixelOf(NeedlePointBlack)) {}

void HoopSurfacePen::MoveTo(PixelPoint point) { position_ = point; }

// Each line runs from the previous point, so a MoveTo must set the start before the first LineTo.
void HoopSurfacePen::LineTo(PixelPoint point) {
  rasteriser_.DrawLine(static_cast<double>(position_.x), static_cast<double>(position_.y),
                       static_cast<double>(point.x), static_cast<double>(point.y), pixel_);
  position_ = point;
}

void HoopSurfacePen::PatternColour() {
  // The colour is always palette entry 134, whatever colour the colour change names.
  pixel_ = surfacePixelOf(ThreadPalette[static_cast<std::size_t>(HoopPatternPaletteIndex)]);
}
