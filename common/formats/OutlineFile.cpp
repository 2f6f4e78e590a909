/*
 * Reads and writes outline files through FieldReader, a cursor that advances only when a whole
 * field fits, so a short read gives nothing and leaves the position where it was. The font search
 * and the whole-file decoder both read the 4-byte file header and then walk records as a header
 * followed by its elements. A header or element cut short moves the cursor to the end, so every
 * later read fails and the loops stop. The encoder builds the whole buffer first; writeOutlineFile
 * writes only when encoding succeeded.
 */
#include "common/formats/OutlineFile.h"

#include <bit>
#include <cmath>
#include <utility>

#include "common/core/AtomicFile.h"
#include "common/formats/DesignFile.h"

namespace {

// Reads fields in file order; a field that does not fit in what is left gives nothing and
// leaves the position where it was.
class FieldReader {
 public:
  explicit FieldReader(ByteView bytes) : bytes_(bytes) {}

  // Each reader relies on le:: giving nothing when the field would pass the end. take then
  // advances by the width only on success.
  std::optional<std::uint16_t> U16() { return take(le::u16(bytes_, at_), 2); }
  std::optional<std::int16_t> S16() { return take(le::s16(bytes_, at_), 2); }
  std::optional<std::int32_t> S32() { return take(le::s32(bytes_, at_), 4); }
  std::optional<double> Double() {
    const std::optional<std::uint64_t> bits = take(le::read<std::uint64_t>(bytes_, at_), 8);
    if (!bits) return std::nullopt;
    return std::bit_cast<double>(*bits);
  }
  bool Has(std::size_t count) const { return le::fits(bytes_.size(), at_, count); }
  void SkipToEnd() { at_ = bytes_.size(); }

 private:
  template <typename T>
  std::optional<T> take(std::optional<T> value, std::size_t width) {
    if (value) at_ += width;
    return value;
  }

  ByteView bytes_;
  std::size_t at_ = 0;
};

// The size is checked before any field is read (56 bytes for full form, 20 for compact), so every
// dereference below is of a value that is present.
std::optional<OutlineRecordHeader> readHeader(FieldReader& in, OutlineForm form) {
  const std::size_t size = form == OutlineForm::Full ? OutlineFullHeaderSize : OutlineCompactHeaderSize;
  if (!in.Has(size)) {
    // A header cut short is no header; nothing after it can be read either.
    in.SkipToEnd();
    return std::nullopt;
  }
  OutlineRecordHeader h;
  h.kind = *in.U16();
  h.code = *in.U16();
  h.third = *in.S16();
  h.elementCount = *in.U16();
  double* const box[] = {&h.left, &h.bottom, &h.right, &h.top, &h.originX, &h.originY};
  // Compact form reads int16 values and widens them, so a compact header is always finite and
  // never Damaged.
  for (double* value : box) *value = form == OutlineForm::Full ? *in.Double() : static_cast<double>(*in.S16());
  return h;
}

enum class ElementRead { Element, EndOfData };

// One element: its code and second value, then its code's points. An element whose code or
// points run past the data ends the reading (the file holds nothing more after it).
ElementRead readElement(FieldReader& in, OutlineForm form, OutlineElement& element) {
  const std::optional<std::uint16_t> code = in.U16();
  const std::optional<std::uint16_t> second = in.U16();
  if (!code || !second) {
    in.SkipToEnd();
    return ElementRead::EndOfData;
  }
  element.code = *code;
  element.second = *second;
  // A code outside the table gives 0 points, so its element is just its four bytes and an empty
  // xy.
  const std::uint32_t points = outlinePointCount(*code);
  element.xy.resize(2 * points);
  const std::size_t pointSize = form == OutlineForm::Full ? 4 : 2;
  // For example, a full-form satin arc needs 2 × 6 × 4 = 48 bytes. A short element returns
  // EndOfData, and readElements stops before pushing it.
  if (!in.Has(2 * points * pointSize)) {
    in.SkipToEnd();
    return ElementRead::EndOfData;
  }
  for (double& value : element.xy)
    value = form == OutlineForm::Full ? static_cast<double>(*in.S32()) * 0.00001 : static_cast<double>(*in.S16());
  return ElementRead::Element;
}

// Reads up to `count` elements or an OutlineEnd (kept), into `elements` when given.
void readElements(FieldReader& in, OutlineForm form, std::uint16_t count, std::vector<OutlineElement>* elements) {
  // One element is reused for every read. readElement resizes xy and overwrites every value, so no
  // points carry over from the element before.
  OutlineElement element;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (readElement(in, form, element) == ElementRead::EndOfData) return;
    // An OutlineEnd is pushed before the loop stops, so the returned list keeps it.
    const bool end = element.code == OutlineEnd;
    if (elements) elements->push_back(element);
    if (end) return;
  }
}

// The record count of the file header: none below zero.
std::int32_t recordCount(std::optional<std::int16_t> stored) { return stored && *stored > 0 ? *stored : 0; }

// x times 100000 truncated toward zero, when that is an int32.
std::optional<std::int32_t> fullFormUnits(double value) {
  const double scaled = value * OutlineFullPointScale;
  // Both bounds are exact doubles; NaN fails either comparison.
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return std::nullopt;
  // The cast truncates toward zero: 1.2345678 scales to 123456.78 and gives 123456, and −0.000015
  // gives −1.
  return static_cast<std::int32_t>(scaled);
}

// The low word is written first, giving the 8 little-endian bytes that Double() reads back.
void appendDouble(Bytes& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  le::append32(out, static_cast<std::uint32_t>(bits));
  le::append32(out, static_cast<std::uint32_t>(bits >> 32));
}

}  // namespace

// For Any and for any value not among the four kinds, the record's own kind is returned, so the
// kind test in the font search always passes.
std::uint16_t wantedFontKind(std::uint16_t requested, std::uint16_t recordKind) {
  switch (static_cast<FontKind>(requested)) {
    case FontKind::Horizontal:
    case FontKind::Vertical56:
    case FontKind::Vertical51:
    case FontKind::Vertical53: return requested;
    case FontKind::Any: break;
  }
  return recordKind;
}

std::uint32_t outlinePointCount(std::uint16_t code) {
  switch (code) {
    case OutlineStart:
    case OutlineEnd: return 1;
    case OutlineLine:
    case OutlineRun: return 2;
    case OutlineSatinColumn: return 4;
    case OutlineSatinArc: return 6;
    default: return 0;
  }
}

bool isFinite(const OutlineRecordHeader& h) {
  for (const double value : {h.left, h.bottom, h.right, h.top, h.originX, h.originY})
    if (!std::isfinite(value)) return false;
  return true;
}

// When the file is too short for the 4-byte file header, the answer is NotFound with neither a
// header value nor a glyph.
FontGlyphOutcome readOutlineFontGlyph(ByteView file, std::uint16_t code, std::uint16_t kind, OutlineForm form) {
  FieldReader in(file);
  FontGlyphOutcome outcome;
  const std::optional<std::int16_t> count = in.S16();
  outcome.headerValue = in.S16();
  if (!outcome.headerValue) return outcome;  // no file header: no records
  std::optional<OutlineRecordHeader> lastSound;
  for (std::int32_t record = 0; record < recordCount(count); ++record) {
    const std::optional<OutlineRecordHeader> header = readHeader(in, form);
    if (!header) break;
    // lastSound follows the latest finite header of any code, for the NotFound answer.
    const bool sound = isFinite(*header);
    if (sound) lastSound = header;
    if (header->code == code && header->kind == wantedFontKind(kind, header->kind)) {
      // A matching but damaged header ends the search, so later records with the same code are
      // never tried.
      if (!sound) {
        outcome.result = FontGlyphResult::Damaged;
        return outcome;
      }
      OutlineRecord glyph{*header, std::nullopt};
      // A zero element count leaves elements as nullopt, which is distinct from an empty list.
      if (header->elementCount != 0) {
        glyph.elements.emplace();
        readElements(in, form, header->elementCount, &*glyph.elements);
      }
      outcome.result = FontGlyphResult::Read;
      outcome.glyph = std::move(glyph);
      return outcome;
    }
    // Elements differ in length by code, so skipped records must be parsed element by element to
    // reach the next header.
    readElements(in, form, header->elementCount, nullptr);
  }
  // The result is still the default, NotFound.
  if (lastSound) outcome.glyph = OutlineRecord{*lastSound, std::nullopt};
  return outcome;
}

OutlineFileContents decodeOutlineFile(ByteView file) {
  FieldReader in(file);
  OutlineFileContents contents;
  const std::optional<std::int16_t> count = in.S16();
  // A missing header value reads as 0. A missing count gives no records.
  contents.headerValue = in.S16().value_or(0);
  for (std::int32_t record = 0; record < recordCount(count); ++record) {
    const std::optional<OutlineRecordHeader> header = readHeader(in, OutlineForm::Full);
    if (!header) break;
    // A record with no elements is dropped. Its header is already consumed, so the next record
    // starts in the right place.
    if (header->elementCount == 0) continue;
    if (!isFinite(*header)) {
      // A damaged record's elements are still consumed, to keep the position right for the record
      // after it.
      readElements(in, OutlineForm::Full, header->elementCount, nullptr);
      continue;
    }
    OutlineRecord glyph{*header, std::vector<OutlineElement>{}};
    readElements(in, OutlineForm::Full, header->elementCount, &*glyph.elements);
    contents.records.push_back(std::move(glyph));
  }
  return contents;
}

std::optional<Bytes> encodeOutlineFile(std::int32_t header, std::span<const OutlineRecord> records) {
  Bytes out;
  // For example, header 0x0003000A writes a record count of 10 and then a header value of 3.
  const auto word = static_cast<std::uint32_t>(header);
  le::append16(out, static_cast<std::uint16_t>(word & 0xFFFF));
  le::append16(out, static_cast<std::uint16_t>(word >> 16));
  for (const OutlineRecord& record : records) {
    const OutlineRecordHeader& h = record.header;
    // Returning here discards the partial buffer, so writeOutlineFile writes nothing.
    if (!isFinite(h)) return std::nullopt;
    le::append16(out, h.kind);
    le::append16(out, h.code);
    le::append16(out, static_cast<std::uint16_t>(h.third));
    le::append16(out, h.elementCount);
    for (const double value : {h.left, h.bottom, h.right, h.top, h.originX, h.originY}) appendDouble(out, value);
    // A zero count writes no elements even when the record holds some, and a non-zero count
    // without a list writes none, while the header still states the count.
    if (h.elementCount == 0 || !record.elements) continue;
    for (const OutlineElement& element : *record.elements) {
      if (element.xy.size() != 2 * outlinePointCount(element.code)) return std::nullopt;
      le::append16(out, element.code);
      le::append16(out, element.second);
      for (const double value : element.xy) {
        const std::optional<std::int32_t> units = fullFormUnits(value);
        if (!units) return std::nullopt;
        le::append32(out, static_cast<std::uint32_t>(*units));
      }
    }
  }
  return out;
}

FontGlyphOutcome readOutlineFontFile(const std::filesystem::path& path, std::uint16_t code, std::uint16_t kind,
                                     OutlineForm form) {
  const DesignFileBytes file = readDesignFile(path);
  // NotOpened comes with neither a header value nor a glyph.
  if (!file) return FontGlyphOutcome{FontGlyphResult::NotOpened, std::nullopt, std::nullopt};
  return readOutlineFontGlyph(file.bytes, code, kind, form);
}

std::optional<OutlineFileContents> readOutlineFile(const std::filesystem::path& path) {
  const DesignFileBytes file = readDesignFile(path);
  if (!file) return std::nullopt;
  return decodeOutlineFile(file.bytes);
}

bool writeOutlineFile(std::int32_t header, std::span<const OutlineRecord> records, const std::filesystem::path& path) {
  const std::optional<Bytes> bytes = encodeOutlineFile(header, records);
  if (!bytes) return false;
  // Reached only with a fully encoded buffer.
  return writeFileAtomically(path, *bytes).ok;
}
