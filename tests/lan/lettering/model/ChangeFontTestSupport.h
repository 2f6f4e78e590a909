#pragma once
// What the outline conversion tests share: glyphs built in memory from a short table of
// elements, a conversion run into a stitch list, the list read back as text ("C S(83,0) J(5,0)
// E"), and the checks every converted list must pass: each item within -121..121, each contour
// opened by the black colour change and closed by [0x80, 0], and per contour the moves adding up
// to its end position minus its start position.
//
// Stitch positions for expected values: with scale 1, width ratio 1, no slant, no rotation and
// origin (0, 0), a glyph point (x, y) lies at (RoundCoordinate(x - ox), RoundCoordinate(y - oy)).
// RoundCoordinate keeps every whole number from 1 up, but takes 0 (and all of (-0.5, 1.5)) to 1
// and a negative whole number n to n + 1, so tests place their points at x, y >= 1 from the
// glyph origin where they want plain numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/formats/OutlineFile.h"
#include "common/formats/StitchList.h"
#include "common/formats/StitchRecord.h"
#include "lan/lettering/model/FontCharacterSpec.h"
#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/TChangeFont.h"
#include "lan/lettering/model/TDrawParameter.h"

namespace change_font_test {

// ---- glyphs in memory ----

// The header values the conversion reads (and the box, which it does not read).
struct GlyphHead {
  std::uint16_t code = 0x41;  // 'A'; 0x20 and 0x8140 are blank characters
  double left = 0.0;          // the stitching starts at (left, originY)
  double originX = 0.0;
  double originY = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
};

inline OutlineElement Element(std::uint16_t code, std::initializer_list<double> xy,
                              std::uint16_t second = 0) {
  return OutlineElement{code, second, std::vector<double>(xy)};
}
inline OutlineElement Start(double x, double y) { return Element(OutlineStart, {x, y}); }
inline OutlineElement End(double x, double y) { return Element(OutlineEnd, {x, y}); }
// An OutlineLine 0x8055; second value 0x814A marks a jump line.
inline OutlineElement Line(double ax, double ay, double bx, double by, std::uint16_t second = 0) {
  return Element(OutlineLine, {ax, ay, bx, by}, second);
}
inline constexpr std::uint16_t JumpLineMark = 0x814A;
// An OutlineRun 0x8057 (not "Run": a test body has testing::Test::Run in scope).
inline OutlineElement Running(double ax, double ay, double bx, double by) {
  return Element(OutlineRun, {ax, ay, bx, by});
}
// An OutlineSatinColumn 0x8054: rail 1 runs p0 -> p2, rail 2 p1 -> p3.
inline OutlineElement Column(std::initializer_list<double> eightValues) {
  return Element(OutlineSatinColumn, eightValues);
}
// An OutlineSatinArc 0x8041: rail 1 passes p0, p2, p4, rail 2 p1, p3, p5.
inline OutlineElement Arc(std::initializer_list<double> twelveValues) {
  return Element(OutlineSatinArc, twelveValues);
}

inline OutlineGlyph MakeGlyph(const GlyphHead& head, std::vector<OutlineElement> elements) {
  OutlineGlyph glyph;
  glyph.header.kind = 0xAA50;
  glyph.header.code = head.code;
  glyph.header.elementCount = static_cast<std::uint16_t>(elements.size());
  glyph.header.left = head.left;
  glyph.header.bottom = head.bottom;
  glyph.header.right = head.right;
  glyph.header.top = head.top;
  glyph.header.originX = head.originX;
  glyph.header.originY = head.originY;
  glyph.elements = std::move(elements);
  return glyph;
}
inline OutlineGlyph MakeGlyph(std::vector<OutlineElement> elements) {
  return MakeGlyph(GlyphHead{}, std::move(elements));
}

// A record with an element count of 0: no element list at all.
inline OutlineGlyph GlyphWithoutElements(const GlyphHead& head = {}) {
  OutlineGlyph glyph = MakeGlyph(head, {});
  glyph.header.elementCount = 0;
  glyph.elements.reset();
  return glyph;
}

// Scale 1 (glyph units are layout units), everything else the window template: run 15, minimum
// 10, fill 38, jump 50, satin 0.42 mm, short 0.26 mm, fill period 3, switches off.
inline TDrawParameter UnitParameter() {
  TDrawParameter p;
  p.scale = 1.0;
  return p;
}

// ---- running the conversion ----

inline StitchList Convert(const OutlineGlyph& glyph, const TDrawParameter& parameter) {
  StitchList out;
  TChangeFont conversion(out);
  conversion.Generate(glyph, FontCharacterSpec{glyph.header.code, parameter, 0});
  return out;
}

// ---- reading the list back ----

// One readable item: a colour change (both halves), a stitch, a jump (marker and move), the end.
struct Item {
  enum class Kind { Colour, Stitch, Jump, End, Broken };
  Kind kind = Kind::Broken;
  int dx = 0;
  int dy = 0;
  friend bool operator==(const Item&, const Item&) = default;
};

inline std::vector<Item> ItemsOf(const StitchList& list) {
  std::vector<Item> items;
  const auto records = list.Records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    if (r.IsColourChange()) {
      // Only the black colour change of the conversion reads as a plain colour change.
      const bool black = r.b1 == 0 && i + 1 < records.size() && records[i + 1] == StitchRecord{0, 0};
      items.push_back({black ? Item::Kind::Colour : Item::Kind::Broken, 0, 0});
      ++i;
    } else if (r.IsJumpMarker()) {
      if (i + 1 < records.size() && records[i + 1].IsMove()) {
        items.push_back({Item::Kind::Jump, records[i + 1].Dx(), records[i + 1].Dy()});
        ++i;
      } else {
        items.push_back({Item::Kind::Broken, 0, 0});
      }
    } else if (r.IsEnd()) {
      items.push_back({r.b1 == 0 ? Item::Kind::End : Item::Kind::Broken, 0, 0});
    } else {
      items.push_back({Item::Kind::Stitch, r.Dx(), r.Dy()});
    }
  }
  return items;
}

// "C" colour change [0x81, 0] [0, 0], "S(dx,dy)" stitch, "J(dx,dy)" jump, "E" end, "?" anything
// else; separated by single spaces.
inline std::string TextOf(const std::vector<Item>& items) {
  std::ostringstream text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) text << ' ';
    const Item& item = items[i];
    switch (item.kind) {
      case Item::Kind::Colour:
        text << 'C';
        break;
      case Item::Kind::Stitch:
        text << "S(" << item.dx << ',' << item.dy << ')';
        break;
      case Item::Kind::Jump:
        text << "J(" << item.dx << ',' << item.dy << ')';
        break;
      case Item::Kind::End:
        text << 'E';
        break;
      case Item::Kind::Broken:
        text << '?';
        break;
    }
  }
  return text.str();
}
inline std::string TextOf(const StitchList& list) { return TextOf(ItemsOf(list)); }

// The items of each contour, from its colour change to its end, both included. Items after the
// last end form a contour of their own (which the checks below refuse).
inline std::vector<std::vector<Item>> ContoursOf(const StitchList& list) {
  std::vector<std::vector<Item>> contours;
  std::vector<Item> open;
  for (const Item& item : ItemsOf(list)) {
    open.push_back(item);
    if (item.kind == Item::Kind::End) {
      contours.push_back(std::move(open));
      open.clear();
    }
  }
  if (!open.empty()) contours.push_back(std::move(open));
  return contours;
}

// The sum of the moves (stitches and jumps) of a contour.
inline LayoutPoint MoveSum(const std::vector<Item>& contour) {
  std::int64_t x = 0, y = 0;
  for (const Item& item : contour)
    if (item.kind == Item::Kind::Stitch || item.kind == Item::Kind::Jump) {
      x += item.dx;
      y += item.dy;
    }
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

// ---- the properties every converted list has ----

// Every stored record is a colour change with its second half, [0x80, 0], a jump marker with
// its move, or a move within -121..121 on both axes; each contour opens with the black colour
// change and closes with [0x80, 0], and holds no other colour change or end.
inline ::testing::AssertionResult WellFormed(const StitchList& list) {
  const auto records = list.Records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord r = records[i];
    if (r.IsMove() && (r.Dx() < -121 || r.Dx() > 121 || r.Dy() < -121 || r.Dy() > 121))
      return ::testing::AssertionFailure() << "record " << i << " out of range: " << r.Dx() << ',' << r.Dy();
  }
  const auto contours = ContoursOf(list);
  for (std::size_t c = 0; c < contours.size(); ++c) {
    const auto& contour = contours[c];
    if (contour.size() < 2 || contour.front().kind != Item::Kind::Colour ||
        contour.back().kind != Item::Kind::End)
      return ::testing::AssertionFailure()
             << "contour " << c << " not opened by C and closed by E: " << TextOf(contour);
    for (std::size_t i = 1; i + 1 < contour.size(); ++i)
      if (contour[i].kind != Item::Kind::Stitch && contour[i].kind != Item::Kind::Jump)
        return ::testing::AssertionFailure() << "contour " << c << " item " << i << ": " << TextOf(contour);
  }
  return ::testing::AssertionSuccess();
}

// WellFormed, one contour per expected end, and each contour's moves adding up to its end minus
// `start` (every contour of a glyph starts at the stitch position of (left, originY)).
inline ::testing::AssertionResult WellFormedWithEnds(const StitchList& list, LayoutPoint start,
                                                     const std::vector<LayoutPoint>& ends) {
  if (auto formed = WellFormed(list); !formed) return formed;
  const auto contours = ContoursOf(list);
  if (contours.size() != ends.size())
    return ::testing::AssertionFailure()
           << contours.size() << " contours, expected " << ends.size() << ": " << TextOf(list);
  for (std::size_t c = 0; c < contours.size(); ++c) {
    const LayoutPoint sum = MoveSum(contours[c]);
    const LayoutPoint wanted{ends[c].x - start.x, ends[c].y - start.y};
    if (sum != wanted)
      return ::testing::AssertionFailure()
             << "contour " << c << " moves add up to (" << sum.x << ',' << sum.y << "), expected ("
             << wanted.x << ',' << wanted.y << "): " << TextOf(contours[c]);
  }
  return ::testing::AssertionSuccess();
}

// The stitch position of a glyph point, worked out the plain way for expected values: width
// ratio about x = 0, slant about the base line, rotation about the glyph origin, scale, the
// glyph coordinates' rounding, origin.
inline LayoutPoint PositionOf(const TDrawParameter& p, DoublePoint glyphOrigin, DoublePoint point) {
  if (p.widthRatio != 1.0) point.x *= p.widthRatio;
  if (p.slant != 0.0) point.x += std::tan(p.slant) * (point.y - glyphOrigin.y);
  if (p.rotation != 0.0) {
    const double c = std::cos(p.rotation), s = std::sin(p.rotation);
    const double dx = point.x - glyphOrigin.x, dy = point.y - glyphOrigin.y;
    point = {glyphOrigin.x + c * dx - s * dy, glyphOrigin.y + s * dx + c * dy};
  }
  return {RoundCoordinate((point.x - glyphOrigin.x) * p.scale) + p.origin.x,
          RoundCoordinate((point.y - glyphOrigin.y) * p.scale) + p.origin.y};
}

}  // namespace change_font_test
