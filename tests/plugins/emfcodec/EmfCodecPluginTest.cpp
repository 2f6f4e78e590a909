// The built outline plug-in emfcodec.so, loaded from its build folder by the LAN program's
// binder: glyphs of outline fonts read into the layout editor's OutlineGlyph, whole outline
// files read and written, and the refusals of the exports (bad arguments, files that are no
// regular files, values the format cannot hold, folders that cannot be written).

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lan/lettering/model/OutlineGlyph.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "plugins/include/zv_plugin.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PluginExports.h"
#include "tests/support/TempFolder.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

// The doubles 0.0, 60.0 and 70.0 as their eight little-endian bytes.
const std::string D0 = "00 00 00 00 00 00 00 00";
const std::string D60 = "00 00 00 00 00 00 4E 40";
const std::string D70 = "00 00 00 00 00 80 51 40";
// Bytes named NaN, placed among a record's header doubles to make a record the reader must refuse.
const std::string NaN = "00 00 00 00 00 00 F8 7F";

// A glyph's header as the host keeps it: box 0..60 x 0..70, origin (0, 0).
OutlineRecordHeader header(std::uint16_t kind, std::uint16_t code, std::uint16_t count) {
  // Only the kind, the code and the element count vary. The box 0..60 x 0..70 matches the D60 and
  // D70 values written in a record header.
  return OutlineRecordHeader{kind, code, 0, count, 0, 0, 60, 70, 0, 0};
}

// Glyph units as the full form gives them back: stored times 100000, read times 0.00001.
double full(int units) { return units * 100000 * 0.00001; }

std::vector<OutlineElement> elementsOfA(bool compact) {
  // Compact files give the units back as they are, and full files go through full(). The int
  // product units*100000 followed by the multiply by 0.00001 can differ from units in the last
  // bits, so the expectation is computed the same way for an exact EXPECT_EQ. The int product
  // holds only for units up to about 21474 either side of zero.
  const auto v = [compact](int units) { return compact ? units : full(units); };
  // Six elements, matching the count 6 in header(). Coordinates come in pairs: one point for Start
  // and End, two for Line and Run, four for the satin column and six for the satin arc.
  return {
      {OutlineStart, 0, {v(0), v(0)}},
      {OutlineLine, 0, {v(0), v(0), v(30), v(70)}},
      {OutlineRun, 1, {v(30), v(70), v(60), v(0)}},
      {OutlineSatinColumn, 2, {v(60), v(0), v(50), v(0), v(30), v(50), v(30), v(60)}},
      {OutlineSatinArc, 3, {v(30), v(60), v(20), v(40), v(10), v(20), v(15), v(25), v(5), v(10), v(0), v(0)}},
      {OutlineEnd, 0, {v(0), v(0)}},
  };
}

std::string fileHex(const std::filesystem::path& path) {
  // Compared as hex text so that a mismatch shows the differing bytes.
  const std::string bytes = readBytes(path);
  return hexText(Bytes(bytes.begin(), bytes.end()));
}

// A sink that counts its calls and refuses the call after `accept` calls.
struct RefusingSink {
  int calls = 0;
  int accept = 0;
  // calls is raised before the comparison, so the refused call is counted too. With accept 1 the
  // first call answers 1 and the second 0, and calls ends at 2. All three callbacks share this one
  // counter.
  static int take(RefusingSink* self) { return ++self->calls <= self->accept ? 1 : 0; }
  static int header(void* ctx, const ZvOutlineHeader*) { return take(static_cast<RefusingSink*>(ctx)); }
  static int elements(void* ctx) { return take(static_cast<RefusingSink*>(ctx)); }
  static int element(void* ctx, std::uint16_t, std::uint16_t, const double*, std::uint32_t) {
    return take(static_cast<RefusingSink*>(ctx));
  }
  // The sink carries this as its context, so the RefusingSink must outlive every use of the
  // returned struct.
  ZvOutlineSink sink() { return ZvOutlineSink{this, &header, &elements, &element}; }
};

class EmfCodecPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both files hold the same sample font with slant 12, the value the read tests expect: one in
    // the full form and one in the compact form.
    const OutlineFontBuilder font = sampleFont(12);
    put(full_, font.Full());
    put(compact_, font.Compact());
  }

  struct FontRead {
    // Starting values that no read gives (200 and -99), so a field the call leaves alone shows in
    // the expectations.
    std::uint8_t result = 200;
    OutlineGlyph glyph;
    std::int16_t slant = -99;
  };
  FontRead font(const std::filesystem::path& path, std::uint16_t code, std::uint16_t kind, bool compact) const {
    FontRead read;
    // PluginCalls is the host's path: it fills the OutlineGlyph and writes the slant back into
    // read.slant.
    read.result = PluginCalls::ReadZorvoEmfFont(binder_, read.glyph, path, code, kind, read.slant, compact);
    return read;
  }

  std::optional<std::uint8_t> rawFont(ZvOutlineSink* sink, const char* path, std::int16_t* slant,
                                      std::int32_t compact) const {
    // Calls the export directly, past the host's checks, with code 'A' and kind 0, so that bad
    // arguments reach the plug-in itself. If the call yields no value, the optional compares
    // unequal to every expected result.
    return binder_.Call<ZvReadZorvoEmfFontFn>(ZV_LIBRARY_EMFCODEC, "readZorvoEmfFont", sink, path,
                                              std::uint16_t{'A'}, std::uint16_t{0}, slant, compact);
  }

  PluginBinder binder_{ZV_PLUGIN_DIR};
  TempFolder folder_;
  // folder_ is declared before these paths, so it is constructed when they are built from it.
  std::filesystem::path full_ = folder_ / "sample.mnf";
  std::filesystem::path compact_ = folder_ / "sample.mhf";
};

}  // namespace

TEST_F(EmfCodecPlugin, ReadsFontGlyphsIntoTheLayoutsGlyph) {
  // Each case asks for a kind and names the kind of the record found. Kind 0 and the unknown
  // 0x1234 both give the 0xAA50 record.
  for (const bool compact : {false, true}) {
    const std::filesystem::path& path = compact ? compact_ : full_;
    const struct {
      std::uint16_t code;
      std::uint16_t kind;
      std::uint16_t foundKind;
    } cases[] = {
        {'A', 0, 0xAA50}, {'A', 0xAA50, 0xAA50}, {'A', 0xAA56, 0xAA56}, {'A', 0xAA51, 0xAA51},
        {'A', 0xAA53, 0xAA53}, {'A', 0x1234, 0xAA50},
    };
    for (const auto& c : cases) {
      const FontRead read = font(path, c.code, c.kind, compact);
      EXPECT_EQ(read.result, 0) << compact << std::hex << c.kind;
      EXPECT_EQ(read.slant, 12);
      EXPECT_EQ(read.glyph, (OutlineGlyph{header(c.foundKind, 'A', 6), elementsOfA(compact)})) << std::hex << c.kind;
    }
    // The blank: read, with no element list.
    const FontRead blank = font(path, 0x20, 0, compact);
    EXPECT_EQ(blank.result, 0);
    EXPECT_EQ(blank.glyph, (OutlineGlyph{OutlineRecordHeader{0xAA50, 0x20, 0, 0, 0, 0, 25, 0, 0, 0}, std::nullopt}));
    // No blank for vertical lines: the last header read (the 0xAA53 'A') and no element list.
    const FontRead none = font(path, 0x20, 0xAA56, compact);
    // 2 answers a code with no record of the asked kind. The slant is still written.
    EXPECT_EQ(none.result, 2);
    EXPECT_EQ(none.slant, 12);
    EXPECT_EQ(none.glyph, (OutlineGlyph{header(0xAA53, 'A', 6), std::nullopt}));
  }
}

TEST_F(EmfCodecPlugin, DamagedRecordAnswersThreeAndLeavesTheGlyph) {
  const auto path = folder_ / "damaged.mnf";
  // A one-record file whose fourth header double is NaN. The reader answers 3 and hands no glyph
  // over, yet the slant is still set, to 5.
  put(path, hexBytes("01 00 05 00 50 AA 41 00 00 00 00 00 " + D0 + " " + D0 + " " + D60 + " " + NaN + " " + D0 + " " +
                     D0));
  FontRead read = font(path, 'A', 0, false);
  EXPECT_EQ(read.result, 3);
  EXPECT_EQ(read.slant, 5);
  EXPECT_EQ(read.glyph, OutlineGlyph{});
}

TEST_F(EmfCodecPlugin, WhatIsNoReadableRegularFileAnswersOne) {
  const auto fifo = folder_ / "pipe.mnf";
  // Three paths that are not regular files: a missing one, a named pipe and the folder itself.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& path : {folder_ / "missing.mnf", fifo, folder_.path()}) {
    const FontRead read = font(path, 'A', 0, false);
    EXPECT_EQ(read.result, 1) << path;
    EXPECT_EQ(read.slant, -99) << path;
    EXPECT_EQ(read.glyph, OutlineGlyph{}) << path;
    std::vector<OutlineGlyph> glyphs;
    std::array<std::int16_t, 2> counts{7, 7};
    // The whole-file reader answers 0 for each and zeroes both counts. The counts start at 7 so
    // that the zeroing shows.
    EXPECT_EQ(PluginCalls::ReadZorvoEmfFile(binder_, glyphs, path, counts), 0) << path;
    EXPECT_EQ(counts, (std::array<std::int16_t, 2>{0, 0}));
    EXPECT_TRUE(glyphs.empty());
  }
}

TEST_F(EmfCodecPlugin, BadArgumentsAreRefused) {
  // An accept of 1000 never refuses, so calls only records whether the sink was reached at all.
  RefusingSink counting{0, 1000};
  ZvOutlineSink sink = counting.sink();
  // A sink whose element callback is null is refused as a whole, before any reading.
  ZvOutlineSink noElement{&counting, &RefusingSink::header, &RefusingSink::elements, nullptr};
  std::int16_t slant = -99;
  const std::string path = full_.string();
  EXPECT_EQ(rawFont(nullptr, path.c_str(), &slant, 0), std::optional<std::uint8_t>(1));
  EXPECT_EQ(rawFont(&noElement, path.c_str(), &slant, 0), std::optional<std::uint8_t>(1));
  EXPECT_EQ(rawFont(&sink, nullptr, &slant, 0), std::optional<std::uint8_t>(1));
  EXPECT_EQ(rawFont(&sink, path.c_str(), nullptr, 0), std::optional<std::uint8_t>(1));
  // The compact flag must be 0 or 1: 2 and -1 are refused just like the null arguments.
  EXPECT_EQ(rawFont(&sink, path.c_str(), &slant, 2), std::optional<std::uint8_t>(1));
  EXPECT_EQ(rawFont(&sink, path.c_str(), &slant, -1), std::optional<std::uint8_t>(1));
  // None of the refused calls reached the sink or wrote the slant.
  EXPECT_EQ(counting.calls, 0);
  EXPECT_EQ(slant, -99);
  // The same call with valid arguments answers 0, so the refusals above come from the arguments
  // alone.
  EXPECT_EQ(rawFont(&sink, path.c_str(), &slant, 0), std::optional<std::uint8_t>(0));

  std::array<std::int16_t, 2> out{7, 7};
  const auto readFile = [&](ZvOutlineSink* s, const char* p, std::int16_t* o) {
    return binder_.Call<ZvReadZorvoEmfFileFn>(ZV_LIBRARY_EMFCODEC, "readZorvoEmfFile", s, p, o);
  };
  counting.calls = 0;
  // The file reader answers 0, not 1, for the same kinds of bad argument.
  EXPECT_EQ(readFile(nullptr, path.c_str(), out.data()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(readFile(&noElement, path.c_str(), out.data()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(readFile(&sink, nullptr, out.data()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(readFile(&sink, path.c_str(), nullptr), std::optional<std::uint8_t>(0));
  EXPECT_EQ(counting.calls, 0);

  const auto target = folder_ / "out.mnf";
  const auto write = [&](const ZvOutlineGlyphSpan* in, const char* p) {
    return binder_.Call<ZvWriteZorvoEmfFileFn>(ZV_LIBRARY_EMFCODEC, "writeZorvoEmfFile", in, p, 0);
  };
  // An empty span is valid, and the spans after it are not: a null glyph array with count 2, an
  // element with two points but no array, and a glyph with one element but no array.
  const ZvOutlineGlyphSpan empty{nullptr, 0};
  const ZvOutlineGlyphSpan noGlyphs{nullptr, 2};
  const ZvOutlineElementIn noPoints{OutlineLine, 0, 2, nullptr};
  const ZvOutlineGlyphIn glyphWithoutPoints{ZvOutlineHeader{0xAA50, 'A', 0, 1, 0, 0, 0, 0, 0, 0}, &noPoints, 1};
  const ZvOutlineGlyphIn glyphWithoutElements{ZvOutlineHeader{0xAA50, 'A', 0, 1, 0, 0, 0, 0, 0, 0}, nullptr, 1};
  const ZvOutlineGlyphSpan withoutPoints{&glyphWithoutPoints, 1};
  const ZvOutlineGlyphSpan withoutElements{&glyphWithoutElements, 1};
  EXPECT_EQ(write(nullptr, target.c_str()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(write(&empty, nullptr), std::optional<std::uint8_t>(0));
  EXPECT_EQ(write(&noGlyphs, target.c_str()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(write(&withoutPoints, target.c_str()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(write(&withoutElements, target.c_str()), std::optional<std::uint8_t>(0));
  // None of the refused writes created the file.
  EXPECT_FALSE(std::filesystem::exists(target));
  // Writing no glyphs answers 1 and still writes a four-byte file.
  EXPECT_EQ(write(&empty, target.c_str()), std::optional<std::uint8_t>(1));
  EXPECT_EQ(fileHex(target), "00 00 00 00");
}

TEST_F(EmfCodecPlugin, SinkThatRefusesStopsTheReading) {
  // 'A': a header, the element list, six elements. The font reader stops at the refusal and
  // answers 1.
  for (const int accept : {0, 1, 4}) {
    RefusingSink refusing{0, accept};
    ZvOutlineSink sink = refusing.sink();
    std::int16_t slant = 0;
    EXPECT_EQ(rawFont(&sink, full_.c_str(), &slant, 0), std::optional<std::uint8_t>(1)) << accept;
    // A refusal is final: the refused call is the last one, so accept plus one calls are made.
    EXPECT_EQ(refusing.calls, accept + 1);
  }
  // The file reader: 'A' (header, list, six elements) given whole, then the refusal at the
  // second glyph's list.
  RefusingSink refusing{0, 9};
  ZvOutlineSink sink = refusing.sink();
  std::array<std::int16_t, 2> out{7, 7};
  EXPECT_EQ(binder_.Call<ZvReadZorvoEmfFileFn>(ZV_LIBRARY_EMFCODEC, "readZorvoEmfFile", &sink, full_.c_str(),
                                               out.data()),
            std::optional<std::uint8_t>(0));
  EXPECT_EQ(refusing.calls, 10);
  // One glyph was handed over whole, yet the call answers 0. The second value is the file's header
  // value, the one the write test below sets to 9.
  EXPECT_EQ(out, (std::array<std::int16_t, 2>{1, 12}));
}

TEST_F(EmfCodecPlugin, WholeFileReadLeavesOutGlyphsWithoutElements) {
  std::vector<OutlineGlyph> glyphs;
  std::array<std::int16_t, 2> counts{};
  // counts receives the number of glyphs returned and the file's header value.
  EXPECT_EQ(PluginCalls::ReadZorvoEmfFile(binder_, glyphs, full_, counts), 1);
  EXPECT_EQ(counts, (std::array<std::int16_t, 2>{4, 12}));
  // Only the four 'A' records are returned. The sample's blank, which has no element list, is not
  // part of the whole-file read.
  const std::vector<OutlineGlyph> expected = {
      {header(0xAA50, 'A', 6), elementsOfA(false)},
      {header(0xAA56, 'A', 6), elementsOfA(false)},
      {header(0xAA51, 'A', 6), elementsOfA(false)},
      {header(0xAA53, 'A', 6), elementsOfA(false)},
  };
  EXPECT_EQ(glyphs, expected);
}

TEST_F(EmfCodecPlugin, WritesGlyphsAndReadsThemBack) {
  // The second element's points, 0.000019 and -0.000019, become 1.9 and -1.9 units and are stored
  // as 1 and -1, so they read back as 0.00001 and -0.00001. Likewise 300.0 and -5.0 scale to 3e7
  // and -5e5.
  const std::vector<OutlineGlyph> glyphs = {
      {OutlineRecordHeader{0xAA50, 'A', -3, 2, 0, 0, 60, 70, 0, 0},
       std::vector<OutlineElement>{{OutlineStart, 4, {300.0, -5.0}}, {OutlineEnd, 0, {0.000019, -0.000019}}}},
      {OutlineRecordHeader{0xAA50, 0x20, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
  };
  const auto path = folder_ / "written.mnf";
  // Two records, header value 9.
  EXPECT_EQ(PluginCalls::WriteZorvoEmfFile(binder_, glyphs, path, 0x00090002), 1);
  EXPECT_EQ(fileHex(path), hexText(hexBytes("02 00 09 00 50 AA 41 00 FD FF 02 00 " + D0 + " " + D0 + " " + D60 + " " +
                                            D70 + " " + D0 + " " + D0 +
                                            " 00 7F 04 00 80 C3 C9 01 E0 5E F8 FF"  // (3e7, -5e5)
                                            " FF 7F 00 00 01 00 00 00 FF FF FF FF "  // (1, -1)
                                            "50 AA 20 00 00 00 00 00 " +
                                            D0 + " " + D0 + " " + D0 + " " + D0 + " " + D0 + " " + D0)));
  std::vector<OutlineGlyph> back;
  std::array<std::int16_t, 2> counts{};
  // The blank record was written but, as with the sample, the whole-file read leaves it out: one
  // glyph comes back, with counts {1, 9}.
  EXPECT_EQ(PluginCalls::ReadZorvoEmfFile(binder_, back, path, counts), 1);
  EXPECT_EQ(counts, (std::array<std::int16_t, 2>{1, 9}));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].header, glyphs[0].header);
  EXPECT_EQ(back[0].elements, (std::optional<std::vector<OutlineElement>>(
                                  {{OutlineStart, 4, {300.0, -5.0}}, {OutlineEnd, 0, {0.00001, -0.00001}}})));
}

TEST_F(EmfCodecPlugin, RefusedWritesLeaveTheOldFile) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto path = folder_ / "old.mnf";
  const std::string old = "00 00 00 00";
  // The range cases sit one unit past int32: 21474.83648 times 100000 is 2147483648, one above the
  // maximum, and -21474.83649 gives -2147483649, one below the minimum.
  const struct {
    const char* what;
    OutlineElement element;
  } cases[] = {
      {"NaN point", {OutlineStart, 0, {nan, 0}}},
      {"infinite point", {OutlineStart, 0, {0, std::numeric_limits<double>::infinity()}}},
      {"point above int32 units", {OutlineStart, 0, {21474.83648, 0}}},
      {"point below int32 units", {OutlineStart, 0, {0, -21474.83649}}},
      {"a point short", {OutlineLine, 0, {1, 2}}},
      {"half a point", {OutlineStart, 0, {1, 2, 3}}},
  };
  // Each case starts from the same four-byte file, so a partial or completed write would show in
  // the comparison.
  for (const auto& c : cases) {
    put(path, hexBytes(old));
    const std::vector<OutlineGlyph> glyphs = {{header(0xAA50, 'A', 1), std::vector<OutlineElement>{c.element}}};
    EXPECT_EQ(PluginCalls::WriteZorvoEmfFile(binder_, glyphs, path, 1), 0) << c.what;
    EXPECT_EQ(fileHex(path), old) << c.what;
  }
  // The plug-in's own refusal, past the host's check: a NaN header value.
  OutlineGlyph damaged{header(0xAA50, 'A', 0), std::nullopt};
  damaged.header.originY = nan;
  EXPECT_EQ(PluginCalls::WriteZorvoEmfFile(binder_, std::vector<OutlineGlyph>{damaged}, path, 1), 0);
  EXPECT_EQ(fileHex(path), old);
  // These go straight to the export, past the host's checks: an element claiming two points with
  // no array, and a start element given two points.
  const ZvOutlineElementIn wrongCount{OutlineStart, 0, 2, nullptr};
  const double xy[4] = {1, 2, 3, 4};
  const ZvOutlineElementIn twoPointStart{OutlineStart, 0, 2, xy};
  for (const ZvOutlineElementIn& element : {wrongCount, twoPointStart}) {
    const ZvOutlineGlyphIn glyph{ZvOutlineHeader{0xAA50, 'A', 0, 1, 0, 0, 0, 0, 0, 0}, &element, 1};
    const ZvOutlineGlyphSpan span{&glyph, 1};
    EXPECT_EQ(binder_.Call<ZvWriteZorvoEmfFileFn>(ZV_LIBRARY_EMFCODEC, "writeZorvoEmfFile", &span, path.c_str(), 1),
              std::optional<std::uint8_t>(0));
    EXPECT_EQ(fileHex(path), old);
  }
}

TEST_F(EmfCodecPlugin, UnwritableFolderAnswersZeroAndKeepsTheOldFile) {
  // The temp folder is made writable first so that the subfolder can be created in it.
  std::filesystem::permissions(folder_.path(), std::filesystem::perms(0755));
  const auto locked = folder_ / "locked";
  std::filesystem::create_directory(locked);
  const auto path = locked / "old.mnf";
  put(path, hexBytes("00 00 05 00"));
  // Only the folder refuses: a writer that rewrote the file in place would get through.
  std::filesystem::permissions(path, std::filesystem::perms(0666));
  std::filesystem::permissions(locked, std::filesystem::perms(0555));
  // Element kind 0x8000 with no points is accepted elsewhere (see the glyph sink test), so the
  // write's failure here comes only from the folder.
  const std::vector<OutlineGlyph> glyphs = {{header(0xAA50, 'A', 1), std::vector<OutlineElement>{{0x8000, 0, {}}}}};
  const int result = asOrdinaryUser([&] { return PluginCalls::WriteZorvoEmfFile(binder_, glyphs, path, 1); });
  // Permissions are restored before the checks so the folder can be removed when the test ends.
  std::filesystem::permissions(locked, std::filesystem::perms(0755));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(fileHex(path), "00 00 05 00");
  // A path whose folder does not exist answers 0 as well.
  EXPECT_EQ(PluginCalls::WriteZorvoEmfFile(binder_, glyphs, folder_ / "missing" / "x.mnf", 1), 0);
}

TEST_F(EmfCodecPlugin, AWriteThatFailsPartWayAnswersZeroAndKeepsTheOldFile) {
  const auto path = folder_ / "old.mnf";
  put(path, hexBytes("00 00 05 00"));
  // 40 glyphs of 'A' make a file of 8,324 bytes; the disk takes 2,000 of them, as if it filled up.
  std::vector<OutlineGlyph> glyphs(40, OutlineGlyph{header(0xAA50, 'A', 6), elementsOfA(true)});
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // test process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. Both the limit and the handler are restored right after the
  // call so that later tests write freely.
  small.rlim_cur = 2000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::uint8_t result = PluginCalls::WriteZorvoEmfFile(binder_, glyphs, path, 40);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(fileHex(path), "00 00 05 00");
  const std::filesystem::directory_iterator entries(folder_.path());
  // No temporary or partial file is left beside the old one.
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 3);  // the two sample fonts and the old file
}

TEST_F(EmfCodecPlugin, LibraryMissingLeavesTheStartingResults) {
  TempFolder empty;
  // A binder on an empty folder finds no library. Each call answers its failure value and leaves
  // its outputs as they were.
  const PluginBinder nowhere(empty.path().string());
  OutlineGlyph glyph;
  std::int16_t slant = -99;
  EXPECT_EQ(PluginCalls::ReadZorvoEmfFont(nowhere, glyph, full_, 'A', 0, slant, false), 1);
  EXPECT_EQ(slant, -99);
  std::vector<OutlineGlyph> glyphs;
  std::array<std::int16_t, 2> counts{7, 7};
  EXPECT_EQ(PluginCalls::ReadZorvoEmfFile(nowhere, glyphs, full_, counts), 0);
  EXPECT_EQ(PluginCalls::WriteZorvoEmfFile(nowhere, glyphs, empty / "x.mnf", 0), 0);
  EXPECT_FALSE(std::filesystem::exists(empty / "x.mnf"));
}

// The layout editor's glyph refuses what no outline holds: an element before its list, or
// points that are not its code's.
TEST(OutlineGlyphSink, RefusesElementsOutOfPlace) {
  const double xy[4] = {1, 2, 3, 4};
  OutlineGlyph glyph;
  ZvOutlineSink sink = glyphSink(glyph);
  const ZvOutlineHeader h{0xAA50, 'A', 0, 3, 0, 0, 0, 0, 0, 0};
  // Each callback answers 1 to accept and 0 to refuse. The last argument of element is the point
  // count, so xy with count 2 gives the four values {1, 2, 3, 4}.
  EXPECT_EQ(sink.header(sink.ctx, &h), 1);
  EXPECT_EQ(sink.element(sink.ctx, OutlineStart, 0, xy, 1), 0);  // no list yet
  EXPECT_EQ(sink.elements(sink.ctx), 1);
  // A start takes one point, so two are refused. A line with no array and kind 0x8000 with a point
  // are refused too.
  EXPECT_EQ(sink.element(sink.ctx, OutlineStart, 0, xy, 2), 0);
  EXPECT_EQ(sink.element(sink.ctx, OutlineLine, 0, nullptr, 2), 0);
  EXPECT_EQ(sink.element(sink.ctx, 0x8000, 0, xy, 1), 0);
  EXPECT_EQ(sink.element(sink.ctx, OutlineLine, 0, xy, 2), 1);
  EXPECT_EQ(sink.element(sink.ctx, 0x8000, 7, nullptr, 0), 1);
  EXPECT_EQ(glyph, (OutlineGlyph{OutlineRecordHeader{0xAA50, 'A', 0, 3, 0, 0, 0, 0, 0, 0},
                                 std::vector<OutlineElement>{{OutlineLine, 0, {1, 2, 3, 4}}, {0x8000, 7, {}}}}));
  // A new header starts the glyph afresh.
  EXPECT_EQ(sink.header(sink.ctx, &h), 1);
  EXPECT_FALSE(glyph.elements);

  std::vector<OutlineGlyph> glyphs;
  ZvOutlineSink list = glyphListSink(glyphs);
  // The list sink has no glyph to attach a list to before its first header.
  EXPECT_EQ(list.elements(list.ctx), 0);  // no glyph yet
  EXPECT_EQ(list.header(list.ctx, &h), 1);
  EXPECT_EQ(list.element(list.ctx, OutlineStart, 0, xy, 1), 0);
  EXPECT_EQ(list.elements(list.ctx), 1);
  EXPECT_EQ(list.element(list.ctx, OutlineStart, 0, xy, 1), 1);
  // A second header starts a new glyph in the list, and the first keeps its one start element.
  EXPECT_EQ(list.header(list.ctx, &h), 1);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].elements, (std::optional<std::vector<OutlineElement>>({{OutlineStart, 0, {1, 2}}})));
  EXPECT_FALSE(glyphs[1].elements);
}

// The library shows only its four exports.
TEST_F(EmfCodecPlugin, ExportsOnlyItsFourFunctions) {
  // ZV_NM names the symbol tool used to list the library's defined symbols. Any extra export shows
  // as a difference in the set.
  EXPECT_EQ(definedExports(ZV_NM, std::string(ZV_PLUGIN_DIR) + "/" + ZV_LIBRARY_EMFCODEC),
            (std::set<std::string>{"readZorvoEmfFile", "readZorvoEmfFont", "writeZorvoEmfFile", "zvPluginAbi"}));
}
