#pragma once
// Writes outline fonts and outline files byte by byte from their layout, for tests, fuzz seeds,
// benchmarks and zvplugin make-font. File header: int16 record count, int16 header value.
// Full form: per record a 56-byte header (uint16 kind, uint16 code, int16 third value, uint16
// element count, six little-endian IEEE doubles left, bottom, right, top, origin x, origin y),
// then its elements: uint16 code, uint16 second value, int32 x and y per point in 1/100000
// glyph units. Compact form: a 20-byte header of ten int16 in the same order, int16 points in
// glyph units. It writes what it is told, counts included, so that tests can make fonts that
// lie about them.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/core/Bytes.h"

struct SampleOutlineElement {
  std::uint16_t code = 0;
  std::uint16_t second = 0;
  std::vector<double> xy;  // glyph units, x then y; written as many as given
};

struct SampleOutlineGlyph {
  std::uint16_t kind = 0;
  std::uint16_t code = 0;
  std::int16_t third = 0;
  // The element count written in the header: the number of elements unless set.
  std::optional<std::uint16_t> elementCount;
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
  double originX = 0;
  double originY = 0;
  std::vector<SampleOutlineElement> elements;
};

class OutlineFontBuilder {
 public:
  explicit OutlineFontBuilder(std::int16_t headerValue = 0) : headerValue_(headerValue) {}

  OutlineFontBuilder& Add(SampleOutlineGlyph glyph);
  // The record count written in the file header: the number of glyphs unless set.
  OutlineFontBuilder& RecordCount(std::int16_t count);

  // Full form: points times 100000, rounded to the nearest int32.
  Bytes Full() const;
  // Compact form: header values and points rounded to the nearest int16.
  Bytes Compact() const;

  const std::vector<SampleOutlineGlyph>& Glyphs() const { return glyphs_; }

 private:
  Bytes fileHeader() const;

  std::int16_t headerValue_;
  std::optional<std::int16_t> recordCount_;
  std::vector<SampleOutlineGlyph> glyphs_;
};

// Element codes as the format numbers them.
namespace SampleOutlineCode {
inline constexpr std::uint16_t Start = 0x7F00;
inline constexpr std::uint16_t End = 0x7FFF;
inline constexpr std::uint16_t Line = 0x8055;
inline constexpr std::uint16_t Run = 0x8057;
inline constexpr std::uint16_t SatinColumn = 0x8054;
inline constexpr std::uint16_t SatinArc = 0x8041;
}  // namespace SampleOutlineCode

// Font kinds: horizontal lines, then the three for vertical lines.
namespace SampleFontKind {
inline constexpr std::uint16_t Horizontal = 0xAA50;
inline constexpr std::uint16_t Vertical56 = 0xAA56;
inline constexpr std::uint16_t Vertical51 = 0xAA51;
inline constexpr std::uint16_t Vertical53 = 0xAA53;
}  // namespace SampleFontKind

// The glyph 'A' of `kind`: a contour of a start, a line, a run, a satin column, a satin arc and
// an end, box 0..60 x 0..70, origin (0, 0); every value a whole glyph unit, so both forms hold
// it exactly.
SampleOutlineGlyph sampleLetterA(std::uint16_t kind);
// The blank 0x20 of `kind`: element count 0, box 0..25 x 0..0.
SampleOutlineGlyph sampleBlank(std::uint16_t kind);
// A small font with slant `slant`: 'A' and the blank for horizontal lines, then 'A' for each
// vertical kind.
OutlineFontBuilder sampleFont(std::int16_t slant = 12);
// `count` glyphs of codes 0x21, 0x22, ... for horizontal lines, each a start, a line, a run, a
// satin column, a satin arc and an end.
OutlineFontBuilder manyGlyphFont(int count);
// A letter at the size of a real font (glyph units of about 1/1000 of the body: box 0..1100 x
// -200..1200, origin (0, 0)) for conversion benchmarks and for looking at stitches: a start, a
// satin column up the left stem, a run to the arch, a satin arc over it, a satin column down the
// right stem that goes on from the arc's rail ends, two runs back along the base line, an end.
SampleOutlineGlyph benchLetterGlyph(std::uint16_t code);
// `count` such glyphs of codes 'A', 'B', ... for horizontal lines, font slant 0.
OutlineFontBuilder benchGlyphFont(int count);
