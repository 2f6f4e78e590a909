/*
 * Collects glyphs and writes them in one of two little-endian forms that share a 4-byte file
 * header. Full keeps the box as doubles and scales points by 100000 into int32. Compact rounds
 * every value to int16. Add and RecordCount return the builder so that calls chain. Written counts
 * come from the overrides when these are set, so the declared counts may disagree with the data
 * that follows. The sample functions build glyphs from SampleOutlineCode elements and
 * SampleFontKind kinds.
 */
#include "tools/samplefiles/OutlineFontBuilder.h"

#include <bit>
#include <cmath>
#include <utility>

namespace {

// Keeps the low 16 bits, low byte first: -200 becomes 0xFF38 and is written 38 FF.
void put16(Bytes& out, std::int64_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Keeps the low 32 bits, lowest byte first.
void put32(Bytes& out, std::int64_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// The double's IEEE bit pattern, lowest byte first.
void putDouble(Bytes& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
}

std::uint16_t elementCountOf(const SampleOutlineGlyph& g) {
  return g.elementCount ? *g.elementCount : static_cast<std::uint16_t>(g.elements.size());
}

}  // namespace

OutlineFontBuilder& OutlineFontBuilder::Add(SampleOutlineGlyph glyph) {
  glyphs_.push_back(std::move(glyph));
  return *this;
}

OutlineFontBuilder& OutlineFontBuilder::RecordCount(std::int16_t count) {
  recordCount_ = count;
  return *this;
}

Bytes OutlineFontBuilder::fileHeader() const {
  Bytes out;
  // A record count set through RecordCount wins, even a negative one; otherwise the number of
  // glyphs added.
  put16(out, recordCount_ ? *recordCount_ : static_cast<std::int64_t>(glyphs_.size()));
  put16(out, headerValue_);
  return out;
}

Bytes OutlineFontBuilder::Full() const {
  Bytes out = fileHeader();
  for (const SampleOutlineGlyph& g : glyphs_) {
    put16(out, g.kind);
    put16(out, g.code);
    put16(out, g.third);
    put16(out, elementCountOf(g));
    for (const double value : {g.left, g.bottom, g.right, g.top, g.originX, g.originY}) putDouble(out, value);
    for (const SampleOutlineElement& e : g.elements) {
      put16(out, e.code);
      put16(out, e.second);
      // 30 glyph units are written as 3000000; llround rounds halves away from zero.
      for (const double value : e.xy) put32(out, std::llround(value * 100000.0));
    }
  }
  return out;
}

Bytes OutlineFontBuilder::Compact() const {
  Bytes out = fileHeader();
  for (const SampleOutlineGlyph& g : glyphs_) {
    put16(out, g.kind);
    put16(out, g.code);
    put16(out, g.third);
    put16(out, elementCountOf(g));
    // The box and origin are rounded to whole units; values outside 16 bits keep only their low 16
    // bits.
    for (const double value : {g.left, g.bottom, g.right, g.top, g.originX, g.originY}) put16(out, std::llround(value));
    for (const SampleOutlineElement& e : g.elements) {
      put16(out, e.code);
      put16(out, e.second);
      for (const double value : e.xy) put16(out, std::llround(value));
    }
  }
  return out;
}

SampleOutlineGlyph sampleLetterA(std::uint16_t kind) {
  using namespace SampleOutlineCode;
  SampleOutlineGlyph a;
  a.kind = kind;
  a.code = 'A';
  a.right = 60;
  a.top = 70;
  // Each element starts at the previous one's last point, and the arc's last point (0, 0) comes
  // back to the start.
  a.elements = {
      {Start, 0, {0, 0}},
      {Line, 0, {0, 0, 30, 70}},
      {Run, 1, {30, 70, 60, 0}},
      {SatinColumn, 2, {60, 0, 50, 0, 30, 50, 30, 60}},
      {SatinArc, 3, {30, 60, 20, 40, 10, 20, 15, 25, 5, 10, 0, 0}},
      {End, 0, {0, 0}},
  };
  return a;
}

SampleOutlineGlyph sampleBlank(std::uint16_t kind) {
  SampleOutlineGlyph blank;
  blank.kind = kind;
  blank.code = 0x20;
  blank.right = 25;
  return blank;
}

OutlineFontBuilder sampleFont(std::int16_t slant) {
  OutlineFontBuilder font(slant);
  // Five glyphs: 'A' and the blank of the horizontal kind, then 'A' for each of the three vertical
  // kinds.
  font.Add(sampleLetterA(SampleFontKind::Horizontal)).Add(sampleBlank(SampleFontKind::Horizontal));
  for (const std::uint16_t kind : {SampleFontKind::Vertical56, SampleFontKind::Vertical51, SampleFontKind::Vertical53})
    font.Add(sampleLetterA(kind));
  return font;
}

OutlineFontBuilder manyGlyphFont(int count) {
  OutlineFontBuilder font(0);
  for (int i = 0; i < count; ++i) {
    SampleOutlineGlyph glyph = sampleLetterA(SampleFontKind::Horizontal);
    // Codes from 0x21 upward: a count of 3 gives 0x21, 0x22 and 0x23.
    glyph.code = static_cast<std::uint16_t>(0x21 + i);
    font.Add(std::move(glyph));
  }
  return font;
}

SampleOutlineGlyph benchLetterGlyph(std::uint16_t code) {
  using namespace SampleOutlineCode;
  SampleOutlineGlyph g;
  g.kind = SampleFontKind::Horizontal;
  g.code = code;
  g.bottom = -200;
  g.right = 1100;
  g.top = 1200;
  // The arc gives outer and inner rail points in turn: the outer rail runs 600,700 → 800,900 →
  // 1000,700 (centre 800,700, radius 200), the inner rail 720,700 → 800,780 → 880,700 (radius 80).
  g.elements = {
      {Start, 0, {100, 0}},
      {SatinColumn, 0, {100, 0, 220, 0, 100, 1000, 220, 1000}},
      {Run, 0, {220, 1000, 600, 700}},
      // Outer rail round (800, 700) with radius 200, inner rail with radius 80.
      {SatinArc, 0, {600, 700, 720, 700, 800, 900, 800, 780, 1000, 700, 880, 700}},
      {SatinColumn, 0, {1000, 700, 880, 700, 1000, 0, 880, 0}},
      {Run, 0, {880, 0, 500, 0}},
      {Run, 0, {500, 0, 300, 0}},
      {End, 0, {300, 0}},
  };
  return g;
}

OutlineFontBuilder benchGlyphFont(int count) {
  OutlineFontBuilder font(0);
  // Codes 'A', 'B', … in order; past 26 glyphs they run on beyond 'Z'.
  for (int i = 0; i < count; ++i) font.Add(benchLetterGlyph(static_cast<std::uint16_t>('A' + i)));
  return font;
}
