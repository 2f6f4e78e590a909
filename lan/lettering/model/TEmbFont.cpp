// Outline-font characters: reading the glyph through emfcodec, converting it, its metrics, advance
// and box on a line, hit-testing and its record.
#include "lan/lettering/model/TEmbFont.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

#include "common/core/Bytes.h"
#include "common/formats/OutlineFile.h"
#include "lan/lettering/model/PluginCalls.h"
#include "lan/lettering/model/TChangeFont.h"

namespace {

// Used only for a line laid across: a glyph of any of these three kinds there is read again in the
// horizontal kind.
bool isVerticalKind(std::uint16_t kind) {
  return kind == static_cast<std::uint16_t>(FontKind::Vertical56) ||
         kind == static_cast<std::uint16_t>(FontKind::Vertical51) ||
         kind == static_cast<std::uint16_t>(FontKind::Vertical53);
}

void appendDouble(Bytes& out, double value) {
  // The double's bit pattern is written whole as eight bytes, its low 32 bits first and then its
  // high 32 bits.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  le::append32(out, static_cast<std::uint32_t>(bits));
  le::append32(out, static_cast<std::uint32_t>(bits >> 32));
}

}  // namespace

TEmbFont::TEmbFont(std::string fileName, LayoutPoint position, SourceKind sourceKind,
                   const FontCharacterSpec& characterSpec)
    : TEmbroidery(std::move(fileName), position, sourceKind, characterSpec.code),
      characterSpec_(characterSpec) {}

// The sum is formed in 64 bits so two large int32 values cannot overflow before halving; top 700
// and bottom -100 give 300.
std::int32_t TEmbFont::halfDepth() const { return clampToLayout((std::int64_t{top_} + bottom_) / 2); }

// With top 700 and bottom -100 the height is 800; clamped rather than wrapped when the difference
// leaves the layout range.
std::int32_t TEmbFont::GetHeight() const { return clampToLayout(std::int64_t{top_} - bottom_); }

void TEmbFont::SetPosition(std::int32_t x, std::int32_t y, int mode) {
  setCentre({x, y});
  // SetPosition and GetAnchor are inverses in mode 1: with y 1000, top 700 and bottom -100 the
  // anchor goes to 1300 and GetAnchor gives 1000 back.
  setAnchor({x, mode == VerticalMode ? clampToLayout(std::int64_t{y} + halfDepth()) : y});
}

LayoutPoint TEmbFont::GetAnchor(int mode) const {
  const LayoutPoint a = anchor();
  if (mode != VerticalMode) return a;
  return {a.x, clampToLayout(std::int64_t{a.y} - halfDepth())};
}

int TEmbFont::GetFontKind() const { return glyph_ ? glyph_->header.kind : 0; }

// ---- reading and converting ----

int TEmbFont::Load(const PluginBinder& plugins, int mode) {
  if (GetSourceKind() != 2) return 1;
  if (HasExtension(GetFileName(), "mnf")) return LoadFontCharacter(plugins, mode, false);
  if (HasExtension(GetFileName(), "mhf")) return LoadFontCharacter(plugins, mode, true);
  return 1;
}

int TEmbFont::readGlyph(const PluginBinder& plugins, std::uint16_t kind, bool compact, std::int16_t& slant) {
  // Whatever an earlier read left goes first: a reader that cannot open the file leaves the
  // glyph as it finds it.
  glyph_.emplace();
  const int result =
      PluginCalls::ReadZorvoEmfFont(plugins, *glyph_, GetFileName(), characterSpec_.code, kind, slant,
                                    compact);
  // Only a file that could not be opened leaves no glyph; any other failure keeps what the reader
  // left, whose header kind LoadFontCharacter inspects.
  if (result == static_cast<int>(FontGlyphResult::NotOpened)) glyph_.reset();
  return result;
}

int TEmbFont::LoadFontCharacter(const PluginBinder& plugins, int mode, bool compact) {
  glyph_.reset();
  std::int16_t slant = 0;
  // The first read takes whatever kind the font has; that kind decides whether a second read in
  // the other orientation follows.
  int result = readGlyph(plugins, static_cast<std::uint16_t>(FontKind::Any), compact, slant);
  if (glyph_) {
    const std::uint16_t kind = glyph_->header.kind;
    if (mode == VerticalMode && kind == static_cast<std::uint16_t>(FontKind::Horizontal)) {
      // Down a line a character needs a glyph of its own: the first vertical kind the font has.
      for (const FontKind vertical : {FontKind::Vertical56, FontKind::Vertical51, FontKind::Vertical53}) {
        result = readGlyph(plugins, static_cast<std::uint16_t>(vertical), compact, slant);
        // The search stops at the first vertical kind that reads; when all three fail, the result
        // of the 0xAA53 read is the one returned.
        if (result == 0) break;
      }
    } else if (mode == HorizontalMode && isVerticalKind(kind)) {
      result = readGlyph(plugins, static_cast<std::uint16_t>(FontKind::Horizontal), compact, slant);
    }
  }
  // A read reporting success with a record of another code counts as not found, so the character
  // never shows a foreign glyph.
  if (result == 0 && glyph_->header.code != characterSpec_.code)
    result = static_cast<int>(FontGlyphResult::NotFound);
  if (result != 0) {
    // No glyph, so no stitches: a header left from a search that failed describes another
    // character, and stitches of an earlier glyph would outlive it.
    glyph_.reset();
    stitches().Clear();
    recordCount_ = 0;
    return result;
  }
  // The font slant changes only on success, so a failed load leaves the advance and left bearing
  // working from the old value.
  fontSlant_ = slant;
  Rebuild();
  return 0;
}

void TEmbFont::Rebuild() {
  StitchList& list = stitches();
  list.Clear();
  if (glyph_) {
    TChangeFont conversion(list);
    conversion.Generate(*glyph_, characterSpec_);
  }
  // The colour step comes after conversion because a fresh list has no colour of its own; the
  // metrics come last so the record count is the new list's.
  list.Rewind();
  // A colour of 0xFF000000 (none chosen) is taken from the new stitches; 0x00FF0000 is written
  // into them instead.
  if ((colour_ & 0xFF000000u) != 0)
    TakeColorFromStitches();
  else
    SetColor(colour_);
  UpdateMetrics();
}

void TEmbFont::UpdateMetrics() {
  // The count is taken even without a glyph, giving 0 after the list was cleared, while top,
  // bottom and width stay.
  recordCount_ = clampToLayout(static_cast<std::int64_t>(Stitches().Count()));
  if (!glyph_) return;
  const OutlineRecordHeader& h = glyph_->header;
  const TDrawParameter& p = characterSpec_.parameter;
  // Measured from the glyph origin and scaled: header top 1000, origin y 200 and scale 0.5 give
  // 400. Only the width takes the width ratio.
  top_ = TruncateToInt((h.top - h.originY) * p.scale);
  bottom_ = TruncateToInt((h.bottom - h.originY) * p.scale);
  width_ = TruncateToInt((h.right - h.left) * p.scale * p.widthRatio);
}

void TEmbFont::TakeColorFromStitches() {
  if (const auto colour = FirstStitchColour()) colour_ = *colour;
}

bool TEmbFont::SetColor(ColorRef colour) {
  colour_ = colour;
  WriteFirstStitchColour(colour);
  return true;
}

// ---- attributes ----

int TEmbFont::Reload(const PluginBinder& /*plugins*/, int height) {
  // In double: 15 mm is a scale of 0.107..., which integer division would make 0.
  const double scale = static_cast<double>(height) * 10.0 / 1400.0;
  // Exact comparison: asking again for the same height converts nothing; the plugins are not used
  // and the answer is always 0.
  if (scale != characterSpec_.parameter.scale) {
    characterSpec_.parameter.scale = scale;
    Rebuild();
  }
  return 0;
}

bool TEmbFont::change(double& member, double value) {
  if (member == value) return false;
  member = value;
  Rebuild();
  return true;
}

bool TEmbFont::SetWidthRatio(double value) { return change(characterSpec_.parameter.widthRatio, value); }
bool TEmbFont::SetRotation(double value) { return change(characterSpec_.parameter.rotation, value); }
bool TEmbFont::SetSlant(double value) { return change(characterSpec_.parameter.slant, value); }
bool TEmbFont::SetSatinSpacing(double value) { return change(characterSpec_.parameter.satinSpacing, value); }
bool TEmbFont::SetShortSpacing(double value) { return change(characterSpec_.parameter.shortSpacing, value); }

bool TEmbFont::SetDrawParameter(const TDrawParameter& parameter) {
  TDrawParameter& mine = characterSpec_.parameter;
  bool changed = false;
  // Members are compared one by one, but the glyph is converted at most once, after all of them
  // are taken.
  const auto take = [&changed](auto& member, const auto& value) {
    if (member == value) return;
    member = value;
    changed = true;
  };
  // The origin belongs to the line that places the character, not to its attributes.
  take(mine.scale, parameter.scale);
  take(mine.widthRatio, parameter.widthRatio);
  take(mine.rotation, parameter.rotation);
  take(mine.slant, parameter.slant);
  take(mine.satinSpacing, parameter.satinSpacing);
  take(mine.shortSpacing, parameter.shortSpacing);
  take(mine.runStitchLength, parameter.runStitchLength);
  take(mine.minStitchLength, parameter.minStitchLength);
  take(mine.jumpLength, parameter.jumpLength);
  take(mine.fillStitchLength, parameter.fillStitchLength);
  take(mine.fillShift, parameter.fillShift);
  take(mine.fillPeriod, parameter.fillPeriod);
  take(mine.fillMode, parameter.fillMode);
  take(mine.jumpMode, parameter.jumpMode);
  take(mine.jumpToStart, parameter.jumpToStart);
  take(mine.lockStitch, parameter.lockStitch);
  if (changed) Rebuild();
  return changed;
}

// ---- geometry ----

LayoutPoint TEmbFont::GlyphToLayout(double x, double y) const {
  const double ox = glyph_ ? glyph_->header.originX : 0.0;
  const double oy = glyph_ ? glyph_->header.originY : 0.0;
  const TDrawParameter& p = characterSpec_.parameter;
  // Width ratio 0.5 with origin x 100 takes x 300 to 200; a ratio of 1 skips the step.
  if (p.widthRatio != 1.0) x = ox + p.widthRatio * (x - ox);
  // The slant is in radians; since glyph y runs up, a positive slant moves points above the origin
  // to the right.
  if (p.slant != 0.0) x = x + std::tan(p.slant) * (y - oy);
  if (p.rotation != 0.0) {
    const DoublePoint turned = RotateDoublePoint(p.rotation, DoublePoint{x, y}, DoublePoint{ox, oy});
    x = turned.x;
    y = turned.y;
  }
  const std::int64_t dx = TruncateToInt((x - ox) * p.scale);
  const std::int64_t dy = TruncateToInt((y - oy) * p.scale);
  const LayoutRect& box = GetBox();
  const std::int64_t middle = (std::int64_t{box.left} + box.right) / 2;
  // The y offset is subtracted because layout y runs down; x is centred on the box's middle, not
  // on the anchor.
  return {clampToLayout(middle + dx), clampToLayout(std::int64_t{anchor().y} - dy)};
}

std::optional<std::pair<double, double>> TEmbFont::shearedExtent() const {
  if (!glyph_ || !glyph_->elements) return std::nullopt;
  // The font slant is kept in degrees: 10 degrees gives a shear of about 0.176, so point (100,
  // 300) with origin y 0 is measured at x 47.1.
  const double shear = std::tan(fontSlant_ * std::numbers::pi / 180.0);
  const double oy = glyph_->header.originY;
  std::optional<std::pair<double, double>> extent;
  for (const OutlineElement& e : *glyph_->elements) {
    std::size_t points = 0;
    switch (e.code) {
      case OutlineLine:
      case OutlineRun: points = 2; break;
      case OutlineSatinColumn: points = 4; break;
      case OutlineSatinArc: points = 6; break;
      default: continue;  // starts and ends mark where a contour begins, not its shape
    }
    // An element with fewer coordinates than its code calls for is measured by the pairs it has.
    if (points > e.xy.size() / 2) points = e.xy.size() / 2;
    for (std::size_t i = 0; i < points; ++i) {
      const double x = e.xy[2 * i] - shear * (e.xy[2 * i + 1] - oy);
      if (!std::isfinite(x)) continue;
      if (!extent) extent.emplace(x, x);
      extent->first = std::min(extent->first, x);
      extent->second = std::max(extent->second, x);
    }
  }
  return extent;
}

std::int32_t TEmbFont::GetAdvance() const {
  if (fontSlant_ == 0) return width_;
  // A glyph without drawing points has no breadth of its own; measuring from open extremes
  // would give a negative advance and lay the line out backwards.
  const auto extent = shearedExtent();
  if (!extent) return width_;
  // The breadth is multiplied by the scale only.
  return TruncateToInt((extent->second - extent->first) * characterSpec_.parameter.scale);
}

std::int32_t TEmbFont::GetLeftBearing() const {
  if (fontSlant_ == 0) return 0;
  const auto extent = shearedExtent();
  if (!extent) return 0;
  // Measured from the header's left edge, so a sheared glyph whose points start right of it gets a
  // positive bearing.
  return TruncateToInt((extent->first - glyph_->header.left) * characterSpec_.parameter.scale);
}

std::int32_t TEmbFont::AdjustAdvance(std::int32_t advance) const {
  // Advance 1000 with a sheared advance 420, width 400 and bearing 15 gives 1005; an upright font
  // leaves the advance unchanged.
  return clampToLayout(std::int64_t{advance} + GetAdvance() - width_ - GetLeftBearing());
}

LayoutPoint TEmbFont::Place(std::int32_t x, std::int32_t y, int mode) {
  const std::int64_t w = width_;
  const std::int64_t t = top_;
  const std::int64_t b = bottom_;
  const std::int64_t px = x;
  const std::int64_t py = y;
  // Down a line the character hangs below y: with x 500, y 0, top 700, bottom -100 and width 400,
  // anchor (500, 700), box (300, 0, 700, 800), next position (500, 800).
  if (mode == VerticalMode) {
    setAnchor({x, clampToLayout(py + t)});
    setBox({clampToLayout(px - w / 2), y, clampToLayout(px + w / 2), clampToLayout(py + t - b)});
    return {x, clampToLayout(py + t - b)};
  }
  // Across a line y is the base line: x 0, y 1000, same metrics upright, anchor (200, 1000), box
  // (0, 300, 400, 1100), next position (400, 1000).
  const std::int64_t a = GetAdvance();
  setAnchor({clampToLayout(px + a / 2), y});
  setBox({x, clampToLayout(py - t), clampToLayout(px + w), clampToLayout(py - b)});
  return {clampToLayout(px + a), y};
}

void TEmbFont::UpdateBox(int mode) {
  const std::int64_t a = GetAdvance();
  const LayoutPoint an = anchor();
  // Works back from the anchor to the box's left edge, so after Place with an upright font the box
  // comes out as Place set it.
  const std::int64_t sx = an.x - a / 2 - GetLeftBearing();
  const std::int64_t sy = an.y;
  setBox(
      {clampToLayout(sx), clampToLayout(sy - top_), clampToLayout(sx + width_), clampToLayout(sy - bottom_)});
  LayoutPoint start{clampToLayout(sx), clampToLayout(sy)};
  const double r = characterSpec_.parameter.rotation;
  if (r != 0.0) {
    // The first stitch turns with the glyph about the anchor; the box stays upright.
    const double dx = static_cast<double>(sx - an.x);
    const double dy = static_cast<double>(sy - an.y);
    start = {TruncateToInt(an.x + std::cos(r) * dx + std::sin(r) * dy),
             TruncateToInt(an.y + std::cos(r) * dy - std::sin(r) * dx)};
  }
  setStart(start);
  setCentre(GetAnchor(mode));
}

TCornertPoints TEmbFont::GetCorners() const {
  // Without a glyph there are no header edges to map, so the base class's corners are used.
  if (!glyph_) return TEmbroidery::GetCorners();
  const OutlineRecordHeader& h = glyph_->header;
  const auto corner = [this](double x, double y) {
    return RotatePointBack(GetAngle(), GlyphToLayout(x, y), GetCentre());
  };
  // Corners go in the order left-top, left-bottom, right-top, right-bottom.
  return TCornertPoints{{corner(h.left, h.top), corner(h.left, h.bottom), corner(h.right, h.top),
                         corner(h.right, h.bottom), LayoutPoint{0, 0}}};
}

int TEmbFont::HitTest(std::int32_t x, std::int32_t y) const {
  const LayoutPoint c = GetCentre();
  LayoutPoint p{x, y};
  if (GetAngle() != 0.0) p = RotatePoint(GetAngle(), p, c);
  const TDrawParameter& d = characterSpec_.parameter;
  if (d.rotation != 0.0) p = RotatePoint(d.rotation, p, c);
  // Undo the slant: the layout's y runs down, so a point above the centre was pushed right.
  if (d.slant != 0.0) p.x = TruncateToInt(p.x + std::tan(d.slant) * (double(p.y) - c.y));
  const LayoutRect& box = GetBox();
  // Edges count as inside; the answer is 1 for a hit, 0 otherwise.
  return box.left <= p.x && p.x <= box.right && box.top <= p.y && p.y <= box.bottom ? 1 : 0;
}

// ---- record ----

bool TEmbFont::SaveTo(TDataWrite& out) const {
  const TDrawParameter& p = characterSpec_.parameter;
  Bytes rest;
  le::append16(rest, characterSpec_.code);
  // The cast keeps the bit pattern, so a negative origin is stored in two's complement.
  le::append32(rest, static_cast<std::uint32_t>(p.origin.x));
  le::append32(rest, static_cast<std::uint32_t>(p.origin.y));
  for (const double value :
       {p.scale, p.widthRatio, p.rotation, p.slant, p.satinSpacing, p.shortSpacing, p.runStitchLength,
        p.minStitchLength, p.fillStitchLength, p.fillShift, p.jumpLength})
    appendDouble(rest, value);
  le::append32(rest, static_cast<std::uint32_t>(p.fillPeriod));
  for (const std::uint8_t flag : {p.fillMode, p.jumpMode, p.jumpToStart, p.lockStitch, characterSpec_.flag})
    le::append8(rest, flag);
  const std::int32_t sourceKind = static_cast<std::int32_t>(GetSourceKind());
  // The common part is written first; the character's own bytes are written only when it
  // succeeded, and the result is true only when both writes did.
  return saveRecord(out, {GetBankIndex(), sourceKind, static_cast<std::int32_t>(colour_)}) &&
         out.Write(rest.data(), rest.size());
}
