/*
 * Drives the outline readers on fuzz bytes and checks what they give against the rules of an
 * outline record. The file reader's records, and a full-form glyph that was read, go through
 * checkElements and then checkRewrite, which writes them with encodeOutlineFile and reads them
 * back with decodeOutlineFile. Compact-form glyphs are only checked, not rewritten. For the font
 * readers the first four bytes choose the code and kind. Each check returns the first broken rule
 * as text, or nothing.
 */
#include "tools/fuzz/OutlineFuzz.h"

#include <cmath>
#include <vector>

#include "common/formats/OutlineFile.h"

namespace {

// The rules, in order: a finite header, an element list exactly when the element count is nonzero,
// at most that many elements, an end code only as the last element, two values per point of each
// element's code, and every value finite. In Compact form each value must also be a whole number
// from -32768 to 32767, so 1.5 or 40000 fails.
std::optional<std::string> checkElements(const OutlineRecord& record, OutlineForm form) {
  if (!isFinite(record.header)) return "a header with a value that is not finite";
  if (!record.elements) return record.header.elementCount == 0 ? std::nullopt : std::optional<std::string>(
                                                                                    "no element list for elements");
  if (record.header.elementCount == 0) return "an element list for an element count of 0";
  const std::vector<OutlineElement>& elements = *record.elements;
  // Fewer elements than the count pass; only more are refused.
  if (elements.size() > record.header.elementCount) return "more elements than the element count";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const OutlineElement& e = elements[i];
    if (e.code == OutlineEnd && i + 1 != elements.size()) return "elements after an end";
    if (e.xy.size() != 2 * outlinePointCount(e.code)) return "an element without its code's points";
    for (const double value : e.xy) {
      if (!std::isfinite(value)) return "a point that is not finite";
      if (form == OutlineForm::Compact && (value != std::trunc(value) || value < -32768 || value > 32767))
        return "a compact point that is no int16";
    }
  }
  return std::nullopt;
}

// The records written again and read back: the same headers and codes, points within a unit.
std::optional<std::string> checkRewrite(const std::vector<OutlineRecord>& records) {
  // The writer is given the record count itself as its count argument.
  const std::optional<Bytes> bytes = encodeOutlineFile(static_cast<std::int32_t>(records.size()), records);
  if (!bytes) return "the writer refuses what the reader gave";
  const OutlineFileContents back = decodeOutlineFile(*bytes);
  std::size_t expected = 0;
  // Records with an element count of 0 are expected to drop out of the file read back. Three
  // records with counts 2, 0 and 5 should read back as two, matched in order through k.
  for (const OutlineRecord& r : records) expected += r.header.elementCount != 0 ? 1 : 0;
  if (back.records.size() != expected) return "a different number of records read back";
  std::size_t k = 0;
  for (const OutlineRecord& r : records) {
    if (r.header.elementCount == 0) continue;
    const OutlineRecord& b = back.records[k++];
    if (!(b.header == r.header)) return "a different header read back";
    const std::vector<OutlineElement> none;
    // A record without an element list is compared as if its list were empty.
    const std::vector<OutlineElement>& was = r.elements ? *r.elements : none;
    if (b.elements->size() != was.size()) return "a different number of elements read back";
    for (std::size_t i = 0; i < was.size(); ++i) {
      const OutlineElement& x = was[i];
      const OutlineElement& y = (*b.elements)[i];
      if (x.code != y.code || x.second != y.second || x.xy.size() != y.xy.size()) return "a different element read back";
      // A difference of exactly 1e-5 still passes; the small extra margin absorbs rounding in the
      // subtraction itself.
      for (std::size_t j = 0; j < x.xy.size(); ++j)
        if (std::fabs(x.xy[j] - y.xy[j]) > 1.000001e-5) return "a point moved by more than a unit";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readOutlineAndCheck(OutlineFuzzReader reader, const std::uint8_t* data, std::size_t size) {
  const ByteView input(data, size);
  if (reader == OutlineFuzzReader::File) {
    const OutlineFileContents contents = decodeOutlineFile(input);
    for (const OutlineRecord& r : contents.records) {
      // Together with checkElements, which refuses a list for a count of 0, this means every
      // record from the file reader must have a nonzero element count.
      if (!r.elements) return "a file record without an element list";
      if (auto broken = checkElements(r, OutlineForm::Full)) return broken;
    }
    return checkRewrite(contents.records);
  }
  // Inputs under four bytes carry no code and kind, so they are not run.
  if (size < 4) return std::nullopt;
  // The code and kind are little-endian: bytes 0x41 0x00 0x02 0x00 ask for code 65 and kind 2, and
  // the font starts at byte 4.
  const auto code = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const auto kind = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
  const ByteView file = input.subspan(4);
  const OutlineForm form = reader == OutlineFuzzReader::CompactFont ? OutlineForm::Compact : OutlineForm::Full;
  const FontGlyphOutcome outcome = readOutlineFontGlyph(file, code, kind, form);
  // Whatever the result, a header value must come back exactly when the font bytes reach
  // OutlineFileHeaderSize.
  if (outcome.headerValue.has_value() != (file.size() >= OutlineFileHeaderSize)) return "a header value out of place";
  switch (outcome.result) {
    case FontGlyphResult::Read: {
      if (!outcome.glyph) return "read without a glyph";
      const OutlineRecordHeader& h = outcome.glyph->header;
      // The kind is compared with what wantedFontKind gives for the asked kind and the glyph's own
      // kind, not with the asked kind directly.
      if (h.code != code || h.kind != wantedFontKind(kind, h.kind)) return "a glyph of another code or kind";
      if (auto broken = checkElements(*outcome.glyph, form)) return broken;
      if (form == OutlineForm::Full) return checkRewrite({*outcome.glyph});
      return std::nullopt;
    }
    case FontGlyphResult::NotFound:
      // A not-found outcome may still carry a glyph header, but only a finite one without
      // elements.
      if (outcome.glyph && (outcome.glyph->elements || !isFinite(outcome.glyph->header)))
        return "a glyph not found given with elements or a damaged header";
      return std::nullopt;
    case FontGlyphResult::Damaged:
      if (outcome.glyph) return "a damaged glyph given";
      return std::nullopt;
    // The reader is handed bytes, so it is held never to report NotOpened.
    case FontGlyphResult::NotOpened: return "not opened from bytes";
  }
  // Reached only by a result value outside the four handled cases.
  return "an unknown result";
}
