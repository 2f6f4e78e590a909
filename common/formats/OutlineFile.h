#pragma once
// Outline files and outline fonts, the outline plug-in's codec as plain functions on the file's
// bytes. An outline file is a list of glyph outlines: an int16 record count and an int16 header
// value (in a font, its slant in degrees), then the records, each a header with the glyph's box
// and origin and a run of drawing elements. All numbers are little-endian.
//
// Full form (fonts *.mnf and whole outline files): a 56-byte header (uint16 kind, uint16 code,
// int16 third value, uint16 element count, six IEEE doubles left, bottom, right, top, origin x,
// origin y); element points are int32 pairs in 1/100000 glyph units. Compact form (fonts *.mhf,
// read only): a 20-byte header of ten int16 values in the same order, points int16 pairs in
// glyph units. An element is its code, a second value and the code's points; an element of a
// code outside the table is its four bytes alone. An OutlineEnd element ends its record even
// before the element count is reached. Glyph y counts upwards.
//
// Every field is read through the bounded le:: readers, never through a struct laid over the
// bytes: a file that ends early ends the record or the search as the rules below say, and no
// read goes past the file's last byte. A record count below zero reads as no records. A
// full-form header holding a NaN or an infinite value is damaged: the font reader answers
// Damaged when it is the record asked for, the file reader leaves it out; such a header is
// never handed on. The writer refuses values it cannot write as the format says (a point that
// is not finite or whose 1/100000 units leave int32, a header double that is not finite, an
// element without its code's points) and writes the file whole or not at all.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "common/core/Bytes.h"

// The kind of a font record: which lines its glyph is for.
enum class FontKind : std::uint16_t {
  Any = 0,  // not a kind of its own: takes the first record of the code, whatever its kind
  Horizontal = 0xAA50,
  Vertical56 = 0xAA56,
  Vertical51 = 0xAA51,
  Vertical53 = 0xAA53,
};

// The kind a record must have to answer a request: the requested one when it is one of the
// four kinds, else (0, or any other value) the record's own.
std::uint16_t wantedFontKind(std::uint16_t requested, std::uint16_t recordKind);

// Element codes and the number of points (x, y pairs) each carries.
enum OutlineElementCode : std::uint16_t {
  OutlineStart = 0x7F00,
  OutlineEnd = 0x7FFF,
  OutlineLine = 0x8055,
  OutlineRun = 0x8057,
  OutlineSatinColumn = 0x8054,
  OutlineSatinArc = 0x8041,
};
// 1, 1, 2, 2, 4, 6 for the codes above; 0 for any other code.
std::uint32_t outlinePointCount(std::uint16_t code);

struct OutlineRecordHeader {
  std::uint16_t kind = 0;  // FontKind in an outline font
  std::uint16_t code = 0;
  std::int16_t third = 0;  // kept as it is, not interpreted
  std::uint16_t elementCount = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
  double originX = 0;
  double originY = 0;  // the base line
  bool operator==(const OutlineRecordHeader&) const = default;
};

// True when the six doubles are all finite.
bool isFinite(const OutlineRecordHeader& header);

struct OutlineElement {
  std::uint16_t code = 0;
  std::uint16_t second = 0;  // kept as it is, not interpreted
  std::vector<double> xy;    // x then y of each point, outlinePointCount(code) points
  bool operator==(const OutlineElement&) const = default;
};

// One record of an outline file: its header and, unless it has none, its elements (no element
// list is not the same as an empty one).
struct OutlineRecord {
  OutlineRecordHeader header;
  std::optional<std::vector<OutlineElement>> elements;
  bool operator==(const OutlineRecord&) const = default;
};

enum class OutlineForm { Full, Compact };

inline constexpr std::size_t OutlineFileHeaderSize = 4;
inline constexpr std::size_t OutlineFullHeaderSize = 56;
inline constexpr std::size_t OutlineCompactHeaderSize = 20;
// A full-form point's int32 is the glyph unit times this.
inline constexpr double OutlineFullPointScale = 100000.0;

// The font reader's results, as the plug-in answers them.
enum class FontGlyphResult : std::uint8_t { Read = 0, NotOpened = 1, NotFound = 2, Damaged = 3 };

struct FontGlyphOutcome {
  FontGlyphResult result = FontGlyphResult::NotFound;
  // The font's header value (its slant), when the file was long enough to hold it.
  std::optional<std::int16_t> headerValue;
  // Read: the glyph. NotFound: the last sound header read, with no element list (nothing when
  // none was read). Damaged, NotOpened: nothing.
  std::optional<OutlineRecord> glyph;
};

// One glyph of a font: the first record, in file order, whose code is `code` and whose kind is
// wantedFontKind(kind, its own). With an element count of 0 the glyph has no element list;
// otherwise it holds the elements up to the count, an OutlineEnd, or the end of the file
// (a glyph cut short is still Read). Records passed over are parsed element by element.
FontGlyphOutcome readOutlineFontGlyph(ByteView file, std::uint16_t code, std::uint16_t kind, OutlineForm form);

struct OutlineFileContents {
  std::int16_t headerValue = 0;
  std::vector<OutlineRecord> records;  // each with an element list
};

// Every record of a full-form outline file, in file order, but those with an element count of
// 0 and those with a damaged header (both left out, not counted). A record whose elements end
// early is kept as far as it was read; a header cut short ends the file.
OutlineFileContents decodeOutlineFile(ByteView file);

// The bytes of a full-form outline file: the low 16 bits of `header` as the record count, the
// high 16 bits as the header value (neither checked against the records), then each record's
// header and, when its element count is not 0, every element it holds, whatever that count
// says. Points are written as x and y times 100000 truncated toward zero. Nothing when a header
// double or a point is not finite, a point's units leave int32, or an element does not hold
// its code's point count.
std::optional<Bytes> encodeOutlineFile(std::int32_t header, std::span<const OutlineRecord> records);

// The glyph of a font on disk (a regular file of at most DesignFileSizeCap bytes); NotOpened
// when it cannot be read.
FontGlyphOutcome readOutlineFontFile(const std::filesystem::path& path, std::uint16_t code, std::uint16_t kind,
                                     OutlineForm form);
// The records of an outline file on disk, or nothing when it cannot be read.
std::optional<OutlineFileContents> readOutlineFile(const std::filesystem::path& path);
// Writes the file whole or not at all: false (and the old file as it was) when the records
// cannot be encoded or the file cannot be written.
bool writeOutlineFile(std::int32_t header, std::span<const OutlineRecord> records, const std::filesystem::path& path);
