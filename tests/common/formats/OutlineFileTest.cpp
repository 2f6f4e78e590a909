// The outline plug-in's codec as plain functions: outline fonts in full and compact form and
// whole outline files, read and written. Expected values and bytes are written out by hand
// from the file layout (little-endian fields, IEEE doubles, points in 1/100000 units in the
// full form); the sample font writer is used only where the layout is already covered.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/formats/OutlineFile.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

// Doubles as their eight little-endian bytes.
const std::string D0 = "00 00 00 00 00 00 00 00";
const std::string D5 = "00 00 00 00 00 00 14 40";        // 5.0
const std::string D60 = "00 00 00 00 00 00 4E 40";       // 60.0
const std::string D70 = "00 00 00 00 00 80 51 40";       // 70.0
const std::string Dm10 = "00 00 00 00 00 00 24 C0";      // -10.0
const std::string DNaN = "00 00 00 00 00 00 F8 7F";      // quiet NaN
const std::string DInf = "00 00 00 00 00 00 F0 7F";      // +infinity
const std::string DmInf = "00 00 00 00 00 00 F0 FF";     // -infinity
// left 0, bottom -10, right 60, top 70, origin (0, 5).
const std::string Box = D0 + " " + Dm10 + " " + D60 + " " + D70 + " " + D0 + " " + D5;

// A full-form record header: kind, code, third value, element count as hex words, then Box.
std::string fullHeader(const std::string& words) { return words + " " + Box; }

OutlineRecordHeader header(std::uint16_t kind, std::uint16_t code, std::int16_t third, std::uint16_t count) {
  return OutlineRecordHeader{kind, code, third, count, 0.0, -10.0, 60.0, 70.0, 0.0, 5.0};
}

FontGlyphOutcome font(const std::string& hex, std::uint16_t code, std::uint16_t kind,
                      OutlineForm form = OutlineForm::Full) {
  return readOutlineFontGlyph(hexBytes(hex), code, kind, form);
}

std::string encodeHex(std::int32_t header, const std::vector<OutlineRecord>& records) {
  const std::optional<Bytes> bytes = encodeOutlineFile(header, records);
  return bytes ? hexText(*bytes) : "refused";
}

OutlineRecord record(OutlineRecordHeader h, std::optional<std::vector<OutlineElement>> elements) {
  return OutlineRecord{h, std::move(elements)};
}

}  // namespace

TEST(OutlineFile, FullFormPointsAreHundredThousandthsOfAUnit) {
  // One record (count 1, slant 12): a start at x = 3*10^7, y = -5*10^5 stored units, after an
  // element of code 0x8000 that is its code and second value alone.
  const std::string file = "01 00 0C 00 " + fullHeader("50 AA 50 82 07 00 02 00") +
                           " 00 80 09 00"                      // 0x8000, second 9: four bytes
                           " 00 7F 01 00 80 C3 C9 01 E0 5E F8 FF";  // start, second 1, (3e7, -5e5)
  const FontGlyphOutcome outcome = font(file, 0x8250, 0);
  ASSERT_EQ(outcome.result, FontGlyphResult::Read);
  EXPECT_EQ(outcome.headerValue, std::optional<std::int16_t>(12));
  const OutlineRecord expected =
      record(header(0xAA50, 0x8250, 7, 2),
             std::vector<OutlineElement>{{0x8000, 9, {}}, {OutlineStart, 1, {300.0, -5.0}}});
  EXPECT_EQ(outcome.glyph, std::optional<OutlineRecord>(expected));

  // Written back: the same integers, the header byte for byte.
  EXPECT_EQ(encodeHex(0x000C0001, {expected}), hexText(hexBytes(file)));
}

TEST(OutlineFile, WriterTruncatesTowardZero) {
  const struct {
    double x, y;
    const char* stored;
  } cases[] = {
      {0.000019, -0.000019, "01 00 00 00 FF FF FF FF"},
      {0.000009, -0.000009, "00 00 00 00 00 00 00 00"},
      // 2147483646.99999976 and the lowest int32
      {21474.83647, -21474.83648, "FE FF FF 7F 00 00 00 80"},
      {1.5, -2.25, "F0 49 02 00 18 91 FC FF"},                  // 150000, -225000
  };
  for (const auto& c : cases) {
    const OutlineRecord r = record(header(0xAA50, 'A', 0, 1), std::vector<OutlineElement>{{OutlineEnd, 0, {c.x, c.y}}});
    const std::string written = encodeHex(1, {r});
    EXPECT_EQ(written.substr(written.size() - 23), c.stored) << c.x << ", " << c.y;
  }
}

TEST(OutlineFile, CompactFormWidensItsSixteenBitHeaderAndPoints) {
  // The header 50 AA 50 82 00 00 03 00, then left 0, bottom -10, right 60, top 70, origin (0, 5).
  const std::string file =
      "01 00 F6 FF 50 AA 50 82 00 00 03 00 00 00 F6 FF 3C 00 46 00 00 00 05 00"
      " 00 7F 00 00 05 00 FB FF"              // start (5, -5)
      " 55 80 02 00 01 00 02 00 FF 7F 00 80"  // line (1, 2) (32767, -32768), second 2
      " 34 12 00 00";                         // code 0x1234: four bytes
  const FontGlyphOutcome outcome = font(file, 0x8250, 0, OutlineForm::Compact);
  ASSERT_EQ(outcome.result, FontGlyphResult::Read);
  EXPECT_EQ(outcome.headerValue, std::optional<std::int16_t>(-10));
  const OutlineRecord expected = record(header(0xAA50, 0x8250, 0, 3),
                                        std::vector<OutlineElement>{{OutlineStart, 0, {5, -5}},
                                                                    {OutlineLine, 2, {1, 2, 32767, -32768}},
                                                                    {0x1234, 0, {}}});
  EXPECT_EQ(outcome.glyph, std::optional<OutlineRecord>(expected));
}

TEST(OutlineFile, PointCountsOfTheElementCodes) {
  const std::pair<std::uint16_t, std::uint32_t> codes[] = {
      {0x7F00, 1}, {0x7FFF, 1}, {0x8055, 2}, {0x8057, 2}, {0x8054, 4}, {0x8041, 6},
      {0x8000, 0}, {0x7F01, 0}, {0x8056, 0}, {0x0000, 0}, {0xFFFF, 0}};
  for (const auto& [code, points] : codes) EXPECT_EQ(outlinePointCount(code), points) << std::hex << code;
}

// Two records of code 0x8250, one of each kind, told apart by their third value.
TEST(OutlineFile, FontRecordsAreFoundByCodeAndKind) {
  for (const OutlineForm form : {OutlineForm::Full, OutlineForm::Compact}) {
    OutlineFontBuilder builder(3);
    SampleOutlineGlyph horizontal = sampleLetterA(SampleFontKind::Horizontal);
    horizontal.code = 0x8250;
    horizontal.third = 1;
    SampleOutlineGlyph vertical = horizontal;
    vertical.kind = SampleFontKind::Vertical56;
    vertical.third = 2;
    builder.Add(sampleLetterA(SampleFontKind::Vertical51)).Add(horizontal).Add(vertical);
    const Bytes file = form == OutlineForm::Full ? builder.Full() : builder.Compact();
    const struct {
      std::uint16_t kind;
      FontGlyphResult result;
      std::int16_t third;  // of the record found, or of the last header read
    } cases[] = {
        {0, FontGlyphResult::Read, 1},      {0xAA50, FontGlyphResult::Read, 1},
        {0xAA56, FontGlyphResult::Read, 2}, {0x1234, FontGlyphResult::Read, 1},
        {0xAA51, FontGlyphResult::NotFound, 2},  // 'A' is 0xAA51, but not of code 0x8250
        {0xAA53, FontGlyphResult::NotFound, 2},
    };
    for (const auto& c : cases) {
      const FontGlyphOutcome outcome = readOutlineFontGlyph(file, 0x8250, c.kind, form);
      EXPECT_EQ(outcome.result, c.result) << std::hex << c.kind;
      EXPECT_EQ(outcome.headerValue, std::optional<std::int16_t>(3));
      ASSERT_TRUE(outcome.glyph) << std::hex << c.kind;
      EXPECT_EQ(outcome.glyph->header.third, c.third) << std::hex << c.kind;
      EXPECT_EQ(outcome.glyph->header.code, 0x8250);
      // Found: its six elements. Not found: the header alone.
      EXPECT_EQ(outcome.glyph->elements ? outcome.glyph->elements->size() : 99u,
                c.result == FontGlyphResult::Read ? 6u : 99u);
    }
    EXPECT_EQ(readOutlineFontGlyph(file, 'A', 0xAA51, form).glyph->header.kind, 0xAA51);
    EXPECT_EQ(readOutlineFontGlyph(file, 'B', 0, form).result, FontGlyphResult::NotFound);
  }
}

TEST(OutlineFile, RecordWithoutElementsHasNoElementList) {
  // A blank of element count 0, then 'A' right after its header.
  const std::string file = "02 00 00 00 " + fullHeader("50 AA 20 00 00 00 00 00") + " " +
                           fullHeader("50 AA 41 00 00 00 01 00") + " FF 7F 00 00 00 00 00 00 00 00 00 00";
  const FontGlyphOutcome blank = font(file, 0x20, 0);
  EXPECT_EQ(blank.result, FontGlyphResult::Read);
  EXPECT_EQ(blank.glyph, std::optional<OutlineRecord>(record(header(0xAA50, 0x20, 0, 0), std::nullopt)));
  const FontGlyphOutcome a = font(file, 'A', 0);
  EXPECT_EQ(a.result, FontGlyphResult::Read);
  EXPECT_EQ(a.glyph, std::optional<OutlineRecord>(record(header(0xAA50, 'A', 0, 1),
                                                          std::vector<OutlineElement>{{OutlineEnd, 0, {0, 0}}})));
}

TEST(OutlineFile, EndElementEndsTheRecordBeforeItsCount) {
  // Element count 10, the fourth element an end: four elements, and the next record right
  // after the end's point.
  const std::string file = "02 00 00 00 " + fullHeader("50 AA 41 00 00 00 0A 00") +
                           " 00 7F 00 00 00 00 00 00 00 00 00 00"              // start (0, 0)
                           " 57 80 00 00 00 00 00 00 00 00 00 00 A0 86 01 00 A0 86 01 00"  // run to (1, 1)
                           " 00 80 00 00"                                      // 0x8000
                           " FF 7F 00 00 A0 86 01 00 A0 86 01 00 " +           // end (1, 1)
                           fullHeader("50 AA 42 00 00 00 01 00") + " 00 80 05 00";
  const FontGlyphOutcome a = font(file, 'A', 0);
  ASSERT_EQ(a.result, FontGlyphResult::Read);
  ASSERT_TRUE(a.glyph && a.glyph->elements);
  EXPECT_EQ(*a.glyph->elements, (std::vector<OutlineElement>{{OutlineStart, 0, {0, 0}},
                                                             {OutlineRun, 0, {0, 0, 1, 1}},
                                                             {0x8000, 0, {}},
                                                             {OutlineEnd, 0, {1, 1}}}));
  EXPECT_EQ(a.glyph->header.elementCount, 10);
  const FontGlyphOutcome b = font(file, 'B', 0);
  ASSERT_EQ(b.result, FontGlyphResult::Read);
  EXPECT_EQ(b.glyph->elements, std::optional<std::vector<OutlineElement>>({{0x8000, 5, {}}}));

  const OutlineFileContents contents = decodeOutlineFile(hexBytes(file));
  ASSERT_EQ(contents.records.size(), 2u);
  EXPECT_EQ(contents.records[0].elements->size(), 4u);
  EXPECT_EQ(contents.records[1].header.code, 'B');
}

TEST(OutlineFile, GlyphCutShortByTheFileEndIsReadAsFarAsItGoes) {
  // 'A' with three elements: a start (5, 0) and two lines; the file cut inside the second line.
  const std::string start = " 00 7F 00 00 20 A1 07 00 00 00 00 00";  // (5, 0)
  const std::string line = " 55 80 00 00 00 00 00 00 00 00 00 00 A0 86 01 00 A0 86 01 00";
  const std::string file = "02 00 00 00 " + fullHeader("50 AA 41 00 00 00 03 00") + start + line + line;
  const std::size_t whole = hexBytes(file).size();
  const std::size_t secondLine = whole - 20;
  const struct {
    std::size_t size;
    std::size_t elements;
  } cuts[] = {
      {whole, 3},                  // the second record is missing: 'A' is whole
      {secondLine + 1, 2},         // inside the code
      {secondLine + 3, 2},         // inside the second value
      {secondLine + 4, 2},         // no points
      {secondLine + 19, 2},        // one byte short of the last point
      {secondLine - 20 + 9, 1},    // inside the first line's first point
      {4 + 56, 0},                 // nothing after the header: an empty list, not none
  };
  for (const auto& cut : cuts) {
    const Bytes bytes = hexBytes(file);
    const FontGlyphOutcome a = readOutlineFontGlyph(ByteView(bytes).first(cut.size), 'A', 0, OutlineForm::Full);
    EXPECT_EQ(a.result, FontGlyphResult::Read) << cut.size;
    ASSERT_TRUE(a.glyph && a.glyph->elements) << cut.size;
    EXPECT_EQ(a.glyph->elements->size(), cut.elements) << cut.size;
    if (cut.elements > 0) {
      EXPECT_EQ(a.glyph->elements->front().xy, std::vector<double>({5, 0})) << cut.size;
    }
    EXPECT_EQ(decodeOutlineFile(ByteView(bytes).first(cut.size)).records.at(0).elements->size(), cut.elements);
  }
  // Looking for a record behind the cut: not found, the last header read given back.
  const Bytes bytes = hexBytes(file);
  const FontGlyphOutcome b = readOutlineFontGlyph(ByteView(bytes).first(secondLine + 5), 'B', 0, OutlineForm::Full);
  EXPECT_EQ(b.result, FontGlyphResult::NotFound);
  EXPECT_EQ(b.glyph, std::optional<OutlineRecord>(record(header(0xAA50, 'A', 0, 3), std::nullopt)));
}

TEST(OutlineFile, ShortFilesAndRecordCountsOutOfRange) {
  const std::string blank = fullHeader("50 AA 20 00 00 00 00 00");
  const struct {
    std::string file;
    std::optional<std::int16_t> headerValue;
    FontGlyphResult result;
  } cases[] = {
      {"", std::nullopt, FontGlyphResult::NotFound},
      {"01 00 05", std::nullopt, FontGlyphResult::NotFound},
      {"01 00 05 00", 5, FontGlyphResult::NotFound},
      {"FF FF 05 00 " + blank, 5, FontGlyphResult::NotFound},  // -1 records
      {"00 80 05 00 " + blank, 5, FontGlyphResult::NotFound},  // -32768 records
      {"00 00 05 00 " + blank, 5, FontGlyphResult::NotFound},
      {"01 00 05 00 " + blank, 5, FontGlyphResult::Read},
      {"FF 7F 05 00 " + blank, 5, FontGlyphResult::Read},  // more records announced than held
      {"01 00 05 00 " + blank.substr(0, 3 * 55 - 1), 5, FontGlyphResult::NotFound},  // header one byte short
  };
  for (const auto& c : cases) {
    const FontGlyphOutcome outcome = font(c.file, 0x20, 0);
    EXPECT_EQ(outcome.result, c.result) << c.file;
    EXPECT_EQ(outcome.headerValue, c.headerValue) << c.file;
    const OutlineFileContents contents = decodeOutlineFile(hexBytes(c.file));
    EXPECT_TRUE(contents.records.empty()) << c.file;  // a blank is never kept
  }
  // No header was read whole: nothing to give back.
  EXPECT_FALSE(font("01 00 05 00 " + blank.substr(0, 3 * 55 - 1), 0x20, 0).glyph);
}

TEST(OutlineFile, HeaderWithANonFiniteValueIsDamaged) {
  const std::string endAt1 = " FF 7F 00 00 A0 86 01 00 A0 86 01 00";
  for (const std::string& bad : {DNaN, DInf, DmInf}) {
    for (int field = 0; field < 6; ++field) {
      std::string box[6] = {D0, Dm10, D60, D70, D0, D5};
      box[field] = bad;
      std::string damaged = "50 AA 41 00 00 00 01 00";
      for (const std::string& value : box) damaged += " " + value;
      // The damaged 'A' first, a sound 'B' behind it.
      const std::string file = "02 00 00 00 " + damaged + endAt1 + " " + fullHeader("50 AA 42 00 00 00 01 00") + endAt1;
      const FontGlyphOutcome a = font(file, 'A', 0);
      EXPECT_EQ(a.result, FontGlyphResult::Damaged) << field;
      EXPECT_FALSE(a.glyph) << field;
      const FontGlyphOutcome b = font(file, 'B', 0);
      EXPECT_EQ(b.result, FontGlyphResult::Read) << field;
      // Not found: the damaged header is passed over, the sound one before it given back.
      const FontGlyphOutcome c = font(file, 'C', 0);
      EXPECT_EQ(c.result, FontGlyphResult::NotFound);
      EXPECT_EQ(c.glyph->header.code, 'B');
      const FontGlyphOutcome onlyDamaged = font("01 00 00 00 " + damaged + endAt1, 'C', 0);
      EXPECT_FALSE(onlyDamaged.glyph) << field;

      const OutlineFileContents contents = decodeOutlineFile(hexBytes(file));
      ASSERT_EQ(contents.records.size(), 1u) << field;
      EXPECT_EQ(contents.records[0],
                record(header(0xAA50, 'B', 0, 1), std::vector<OutlineElement>{{OutlineEnd, 0, {1, 1}}}));
    }
  }
}

TEST(OutlineFile, FileReaderLeavesOutRecordsWithoutElements) {
  const std::string file = "03 00 F1 FF " + fullHeader("50 AA 20 00 00 00 00 00") + " " +
                           fullHeader("50 AA 41 00 00 00 01 00") +
                           " 57 80 03 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 " +
                           fullHeader("56 AA 20 00 00 00 00 00");
  const OutlineFileContents contents = decodeOutlineFile(hexBytes(file));
  EXPECT_EQ(contents.headerValue, -15);
  EXPECT_EQ(contents.records,
            (std::vector<OutlineRecord>{record(header(0xAA50, 'A', 0, 1),
                                               std::vector<OutlineElement>{
                                                   {OutlineRun, 3, {1 * 0.00001, 2 * 0.00001, 3 * 0.00001, 4 * 0.00001}}})}));
}

TEST(OutlineFile, WriterTakesCountsFromItsArgumentAndElementsFromTheList) {
  const OutlineRecord withCountZero = record(header(0xAA50, 0x20, -2, 0), std::vector<OutlineElement>{{0x8000, 0, {}}});
  const OutlineRecord countLow =
      record(header(0xAA56, 'A', 0, 1), std::vector<OutlineElement>{{0x8000, 1, {}}, {0x8001, 2, {}}});
  const OutlineRecord noList = record(header(0xAA51, 'B', 0, 4), std::nullopt);
  // Record count 5 and header value -1 as given, not checked against the three records.
  EXPECT_EQ(encodeHex(static_cast<std::int32_t>(0xFFFF0005), {withCountZero, countLow, noList}),
            hexText(hexBytes("05 00 FF FF " + fullHeader("50 AA 20 00 FE FF 00 00") + " " +
                             fullHeader("56 AA 41 00 00 00 01 00") + " 00 80 01 00 01 80 02 00 " +
                             fullHeader("51 AA 42 00 00 00 04 00"))));
  EXPECT_EQ(encodeHex(0, {}), "00 00 00 00");
}

TEST(OutlineFile, WriterRefusesWhatTheFormatCannotHold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    OutlineElement element;
  } cases[] = {
      {"NaN", {OutlineStart, 0, {nan, 0}}},
      {"infinite", {OutlineStart, 0, {0, -inf}}},
      {"above int32", {OutlineLine, 0, {0, 0, 21474.83648, 0}}},
      {"below int32", {OutlineLine, 0, {0, 0, 0, -21474.83649}}},
      {"far out", {OutlineStart, 0, {1e300, 0}}},
      {"too few points", {OutlineLine, 0, {1, 2}}},
      {"points on a code without", {0x8000, 0, {1, 2}}},
  };
  for (const auto& c : cases) {
    const OutlineRecord r = record(header(0xAA50, 'A', 0, 1), std::vector<OutlineElement>{c.element});
    EXPECT_EQ(encodeHex(1, {r}), "refused") << c.what;
  }
  OutlineRecordHeader damaged = header(0xAA50, 'A', 0, 0);
  damaged.top = nan;
  EXPECT_EQ(encodeHex(1, {record(damaged, std::nullopt)}), "refused");
}

TEST(OutlineFile, SampleFontReadsBackAsWritten) {
  const OutlineFontBuilder sample = sampleFont(-7);
  for (const OutlineForm form : {OutlineForm::Full, OutlineForm::Compact}) {
    // The full form stores 100000 units a glyph unit and reads them back times 0.00001.
    const auto v = [form](int units) { return form == OutlineForm::Full ? units * 100000 * 0.00001 : units; };
    const std::vector<OutlineElement> elementsOfA = {
        {OutlineStart, 0, {v(0), v(0)}},
        {OutlineLine, 0, {v(0), v(0), v(30), v(70)}},
        {OutlineRun, 1, {v(30), v(70), v(60), v(0)}},
        {OutlineSatinColumn, 2, {v(60), v(0), v(50), v(0), v(30), v(50), v(30), v(60)}},
        {OutlineSatinArc, 3, {v(30), v(60), v(20), v(40), v(10), v(20), v(15), v(25), v(5), v(10), v(0), v(0)}},
        {OutlineEnd, 0, {v(0), v(0)}},
    };
    const Bytes file = form == OutlineForm::Full ? sample.Full() : sample.Compact();
    for (const std::uint16_t kind : {0xAA50, 0xAA56, 0xAA51, 0xAA53}) {
      const FontGlyphOutcome a = readOutlineFontGlyph(file, 'A', kind, form);
      ASSERT_EQ(a.result, FontGlyphResult::Read);
      EXPECT_EQ(a.headerValue, std::optional<std::int16_t>(-7));
      EXPECT_EQ(a.glyph, std::optional<OutlineRecord>(OutlineRecord{
                             OutlineRecordHeader{kind, 'A', 0, 6, 0, 0, 60, 70, 0, 0}, elementsOfA}));
    }
    const FontGlyphOutcome blank = readOutlineFontGlyph(file, 0x20, 0xAA50, form);
    EXPECT_EQ(blank.result, FontGlyphResult::Read);
    EXPECT_FALSE(blank.glyph->elements);
    EXPECT_EQ(readOutlineFontGlyph(file, 0x20, 0xAA56, form).result, FontGlyphResult::NotFound);
  }
  // The whole file: the blank left out; written again, the same bytes.
  const OutlineFileContents contents = decodeOutlineFile(sample.Full());
  ASSERT_EQ(contents.records.size(), 4u);
  OutlineFontBuilder withoutBlank(-7);
  for (const SampleOutlineGlyph& g : sample.Glyphs())
    if (g.code != 0x20) withoutBlank.Add(g);
  EXPECT_EQ(encodeOutlineFile(static_cast<std::int32_t>(0xFFF90004), contents.records),
            std::optional<Bytes>(withoutBlank.Full()));
}
