// Outline-font characters read through the real emfcodec.so and the real binder, from fonts
// written byte for byte in a temporary folder. Expected metrics, advances, boxes and records are
// worked out by hand from the glyph headers and points below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/core/DataFile.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEmbFont.h"
#include "plugins/include/zv_plugin.h"
#include "tests/lan/lettering/model/LayoutObjectTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/samplefiles/OutlineFontBuilder.h"

namespace {

using namespace SampleOutlineCode;

// The system loader, counting the libraries loaded and released.
class CountingLoader : public PluginLoader {
 public:
  void* Load(const std::string& path) override {
    void* library = systemPluginLoader().Load(path);
    if (library) ++loads;
    return library;
  }
  void* Symbol(void* library, const char* name) override {
    return systemPluginLoader().Symbol(library, name);
  }
  void Release(void* library) override {
    ++releases;
    systemPluginLoader().Release(library);
  }
  int loads = 0;
  int releases = 0;
};

// The real emfcodec.so, but its readZorvoEmfFont hands every header on with the next character
// code: a reader that answers success with a glyph of another character.
class AnotherCodeLoader : public PluginLoader {
 public:
  void* Load(const std::string& path) override { return systemPluginLoader().Load(path); }
  void* Symbol(void* library, const char* name) override {
    void* symbol = systemPluginLoader().Symbol(library, name);
    if (!symbol || std::string(name) != "readZorvoEmfFont") return symbol;
    real_ = reinterpret_cast<ZvReadZorvoEmfFontFn>(symbol);
    return reinterpret_cast<void*>(&readShifted);
  }
  void Release(void* library) override { systemPluginLoader().Release(library); }

 private:
  static std::uint8_t readShifted(ZvOutlineSink* out, const char* path, std::uint16_t code, std::uint16_t kind,
                                  std::int16_t* headerValue, std::int32_t compact) {
    ZvOutlineSink shifted{out,
                          [](void* ctx, const ZvOutlineHeader* header) {
                            ZvOutlineHeader next = *header;
                            ++next.code;
                            const auto* inner = static_cast<ZvOutlineSink*>(ctx);
                            return inner->header(inner->ctx, &next);
                          },
                          [](void* ctx) {
                            const auto* inner = static_cast<ZvOutlineSink*>(ctx);
                            return inner->elements(inner->ctx);
                          },
                          [](void* ctx, std::uint16_t c, std::uint16_t v, const double* xy, std::uint32_t n) {
                            const auto* inner = static_cast<ZvOutlineSink*>(ctx);
                            return inner->element(inner->ctx, c, v, xy, n);
                          }};
    return real_(&shifted, path, code, kind, headerValue, compact);
  }
  static inline ZvReadZorvoEmfFontFn real_ = nullptr;
};

// "07 00 61" -> the bytes 0x07 0x00 0x61.
std::string bytesOf(const std::string& hex) {
  std::string bytes;
  std::istringstream in(hex);
  unsigned b = 0;
  while (in >> std::hex >> b) bytes += static_cast<char>(b);
  return bytes;
}

constexpr std::uint16_t H50 = SampleFontKind::Horizontal;
constexpr std::uint16_t V56 = SampleFontKind::Vertical56;
constexpr std::uint16_t V51 = SampleFontKind::Vertical51;
constexpr std::uint16_t V53 = SampleFontKind::Vertical53;

// Box 0..1000 x -200..1200, origin (0, 0): one run from (0, 0) to (500, 300).
SampleOutlineGlyph boxGlyph(std::uint16_t kind = H50, std::uint16_t code = 'M') {
  SampleOutlineGlyph g;
  g.kind = kind;
  g.code = code;
  g.left = 0;
  g.bottom = -200;
  g.right = 1000;
  g.top = 1200;
  g.elements = {{Start, 0, {0, 0}}, {Run, 0, {0, 0, 500, 300}}, {End, 0, {500, 300}}};
  return g;
}

// Box -50..350 x 0..800, origin (20, 100). The drawing points: a run (0, 100) -> (400, 500) and a
// satin column (100, 300) (200, 300) (150, 700) (260, 700); the start and end points lie far
// outside and must not count towards the advance.
SampleOutlineGlyph shapeGlyph() {
  SampleOutlineGlyph g;
  g.kind = H50;
  g.code = 'S';
  g.left = -50;
  g.bottom = 0;
  g.right = 350;
  g.top = 800;
  g.originX = 20;
  g.originY = 100;
  g.elements = {{Start, 0, {999, 999}},
                {Run, 0, {0, 100, 400, 500}},
                {SatinColumn, 0, {100, 300, 200, 300, 150, 700, 260, 700}},
                {End, 0, {-999, -999}}};
  return g;
}

FontCharacterSpec characterSpecOf(std::uint16_t code, double scale) {
  FontCharacterSpec characterSpec;
  characterSpec.code = code;
  characterSpec.parameter.scale = scale;
  return characterSpec;
}

class EmbFont : public ::testing::Test {
 protected:
  std::string font(const std::string& name, const OutlineFontBuilder& builder) const {
    const Bytes bytes = HasExtension(name, "mhf") ? builder.Compact() : builder.Full();
    writeBytes(folder_ / name, std::string(bytes.begin(), bytes.end()));
    return (folder_ / name).string();
  }
  std::string font(const std::string& name, std::int16_t slant,
                   std::vector<SampleOutlineGlyph> glyphs) const {
    OutlineFontBuilder builder(slant);
    for (SampleOutlineGlyph& g : glyphs) builder.Add(std::move(g));
    return font(name, builder);
  }

  TempFolder folder_;
  PluginBinder binder_{ZV_PLUGIN_DIR};
};

TEST_F(EmbFont, ConstructionCopiesTheSpecAndStartsWithoutAGlyph) {
  FontCharacterSpec characterSpec = characterSpecOf(0x8250, 0.25);
  characterSpec.flag = 7;
  characterSpec.parameter.origin = {3, 4};
  TEmbFont f("x.mnf", {10, 20}, 2, characterSpec);
  EXPECT_EQ(f.GetBankIndex(), 0x8250);
  EXPECT_EQ(f.CharacterSpec(), characterSpec);
  EXPECT_EQ(f.GetColor(), 0xFF000000u);
  EXPECT_FALSE(f.Glyph());
  EXPECT_EQ(f.GetFontSlant(), 0);
  EXPECT_EQ(f.GetFontKind(), 0);
  EXPECT_EQ(f.GetKind(), 3);
  EXPECT_EQ(f.GetTop(), 0);
  EXPECT_EQ(f.GetBottom(), 0);
  EXPECT_EQ(f.GetWidth(), 0);
  EXPECT_EQ(f.GetAnchor(0), (LayoutPoint{10, 20}));
  EXPECT_EQ(f.GetCentre(), (LayoutPoint{10, 20}));
}

TEST_F(EmbFont, ReloadSetsTheScaleFromTheHeightInMillimetres) {
  const std::string path = font("metrics.mnf", 0, {boxGlyph()});
  TEmbFont f(path, {0, 0}, 2, characterSpecOf('M', 1.0));
  ASSERT_EQ(f.Load(binder_, 0), 0);
  EXPECT_EQ(f.GetTop(), 1200);
  EXPECT_EQ(f.GetBottom(), -200);
  EXPECT_EQ(f.GetWidth(), 1000);

  // 15 mm: 15 x 10 / 1400 = 0.107142857...; t = trunc(128.57), b = trunc(-21.43), w = trunc(107.14).
  EXPECT_EQ(f.Reload(binder_, 15), 0);
  EXPECT_NEAR(f.GetDrawParameter()->scale, 0.107142857142857, 1e-12);
  EXPECT_EQ(f.GetTop(), 128);
  EXPECT_EQ(f.GetBottom(), -21);
  EXPECT_EQ(f.GetWidth(), 107);
  EXPECT_EQ(f.GetHeight(), 149);

  // Width ratio 0.5: w = trunc(53.57); top and bottom as they were.
  EXPECT_TRUE(f.SetWidthRatio(0.5));
  EXPECT_EQ(f.GetWidth(), 53);
  EXPECT_EQ(f.GetTop(), 128);
  EXPECT_EQ(f.GetBottom(), -21);

  // 140 mm is a scale of 1 exactly: unchanged, so not converted again (the scale poked in behind
  // the object's back would show in the metrics); 280 mm converts with 2.
  f.GetDrawParameter()->scale = 1.0;
  f.GetDrawParameter()->widthRatio = 1.0;
  EXPECT_EQ(f.Reload(binder_, 140), 0);
  EXPECT_EQ(f.GetWidth(), 53);
  EXPECT_EQ(f.Reload(binder_, 280), 0);
  EXPECT_EQ(f.GetWidth(), 2000);
  EXPECT_EQ(f.GetTop(), 2400);
}

// An attribute changed behind the object's back (through GetDrawParameter) shows whether a
// setter converted again: a conversion measures with the scale poked in, none keeps the metrics.
TEST_F(EmbFont, SettersConvertAgainOnlyWhenTheValueChanges) {
  const std::string path = font("setters.mnf", 0, {boxGlyph()});
  struct Case {
    const char* name;
    std::function<bool(TEmbFont&, bool change)> set;
  };
  const Case cases[] = {
      {"width ratio", [](TEmbFont& f, bool c) { return f.SetWidthRatio(c ? 1.0 + 1e-9 : 1.0); }},
      {"rotation", [](TEmbFont& f, bool c) { return f.SetRotation(c ? 0.25 : 0.0); }},
      {"slant", [](TEmbFont& f, bool c) { return f.SetSlant(c ? 0.1 : 0.0); }},
      {"satin spacing", [](TEmbFont& f, bool c) { return f.SetSatinSpacing(c ? 0.5 : 0.42); }},
      {"short spacing", [](TEmbFont& f, bool c) { return f.SetShortSpacing(c ? 0.3 : 0.26); }},
  };
  for (const Case& k : cases) {
    TEmbFont f(path, {0, 0}, 2, characterSpecOf('M', 1.0));
    ASSERT_EQ(f.Load(binder_, 0), 0) << k.name;
    const std::vector<StitchRecord> loaded = recordsOf(f.Stitches());
    ASSERT_FALSE(loaded.empty()) << k.name;
    f.GetDrawParameter()->scale = 2.0;
    f.GetDrawParameter()->lockStitch = 1;
    EXPECT_FALSE(k.set(f, false)) << k.name;
    EXPECT_EQ(f.GetTop(), 1200) << k.name;
    EXPECT_EQ(recordsOf(f.Stitches()), loaded) << k.name;
    EXPECT_TRUE(k.set(f, true)) << k.name;
    EXPECT_EQ(f.GetTop(), 2400) << k.name;
  }
}

// The conversion opens each contour with a black colour change [0x81, 0] [0, 0].
TEST_F(EmbFont, TheColourIsTakenFromTheStitchesThenWrittenIntoEveryNewList) {
  const std::string path = font("colour.mnf", 0, {boxGlyph()});
  TEmbFont f(path, {0, 0}, 2, characterSpecOf('M', 1.0));
  ASSERT_EQ(f.Load(binder_, 0), 0);
  ASSERT_GE(f.Stitches().Count(), 3u);
  EXPECT_EQ(f.GetColor(), 0x000000u);
  EXPECT_EQ(f.GetRecordCount(), static_cast<std::int32_t>(f.Stitches().Count()));
  EXPECT_TRUE(f.SetColor(0x00123456));
  const std::vector<StitchRecord> coloured = itemsOf("81 12 34 56");
  EXPECT_EQ(std::vector<StitchRecord>(f.Stitches().Records().begin(), f.Stitches().Records().begin() + 2),
            coloured);
  EXPECT_TRUE(f.SetSlant(0.1));
  EXPECT_EQ(f.GetColor(), 0x00123456u);
  EXPECT_EQ(std::vector<StitchRecord>(f.Stitches().Records().begin(), f.Stitches().Records().begin() + 2),
            coloured);

  // A colour chosen before the glyph is read goes into its first list.
  TEmbFont chosen(path, {0, 0}, 2, characterSpecOf('M', 1.0));
  EXPECT_TRUE(chosen.SetColor(0x00ABCDEF));
  ASSERT_EQ(chosen.Load(binder_, 0), 0);
  EXPECT_EQ(chosen.GetColor(), 0x00ABCDEFu);
  EXPECT_EQ(
      std::vector<StitchRecord>(chosen.Stitches().Records().begin(), chosen.Stitches().Records().begin() + 2),
      itemsOf("81 ab cd ef"));
}

TEST_F(EmbFont, SetDrawParameterTakesEveryMemberButTheOrigin) {
  const std::string path = font("parameters.mnf", 0, {boxGlyph()});
  struct Case {
    const char* name;
    std::function<void(TDrawParameter&)> change;
  };
  const Case cases[] = {
      {"scale", [](TDrawParameter& p) { p.scale = 3.0; }},
      {"width ratio", [](TDrawParameter& p) { p.widthRatio = 0.5; }},
      {"rotation", [](TDrawParameter& p) { p.rotation = 0.5; }},
      {"slant", [](TDrawParameter& p) { p.slant = 0.5; }},
      {"satin spacing", [](TDrawParameter& p) { p.satinSpacing = 0.5; }},
      {"short spacing", [](TDrawParameter& p) { p.shortSpacing = 0.5; }},
      {"run length", [](TDrawParameter& p) { p.runStitchLength = 20; }},
      {"minimum length", [](TDrawParameter& p) { p.minStitchLength = 5; }},
      {"jump length", [](TDrawParameter& p) { p.jumpLength = 60; }},
      {"fill length", [](TDrawParameter& p) { p.fillStitchLength = 30; }},
      {"fill shift", [](TDrawParameter& p) { p.fillShift = 2; }},
      {"fill period", [](TDrawParameter& p) { p.fillPeriod = 4; }},
      {"fill mode", [](TDrawParameter& p) { p.fillMode = 1; }},
      {"jump mode", [](TDrawParameter& p) { p.jumpMode = 1; }},
      {"jump to start", [](TDrawParameter& p) { p.jumpToStart = 1; }},
      {"lock stitch", [](TDrawParameter& p) { p.lockStitch = 1; }},
  };
  for (const Case& k : cases) {
    TEmbFont f(path, {0, 0}, 2, characterSpecOf('M', 1.0));
    ASSERT_EQ(f.Load(binder_, 0), 0) << k.name;
    f.GetDrawParameter()->scale = 2.0;  // seen only by a conversion
    TDrawParameter p = *f.GetDrawParameter();
    p.origin = {55, -66};
    EXPECT_FALSE(f.SetDrawParameter(p)) << k.name;
    EXPECT_EQ(f.GetDrawParameter()->origin, (LayoutPoint{0, 0})) << k.name;
    EXPECT_EQ(f.GetTop(), 1200) << k.name;

    k.change(p);
    EXPECT_TRUE(f.SetDrawParameter(p)) << k.name;
    TDrawParameter expected = p;
    expected.origin = {0, 0};
    EXPECT_EQ(*f.GetDrawParameter(), expected) << k.name;
    EXPECT_EQ(f.GetTop(), TruncateToInt(1200 * p.scale)) << k.name;
  }
}

TEST_F(EmbFont, TheGlyphKindIsReadAgainForTheDirectionOfTheLine) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> kinds;  // records of the code, in file order
    int mode;
    int result;
    int kindRead;
    int loads;  // each read loads and releases emfcodec once
  };
  const Case cases[] = {
      {"down: 0xAA56 first", {H50, V56, V51}, 1, 0, V56, 2},
      {"down: then 0xAA51", {H50, V51, V53}, 1, 0, V51, 3},
      {"down: then 0xAA53", {H50, V53}, 1, 0, V53, 4},
      {"down: no vertical kind", {H50}, 1, 2, 0, 4},
      {"down: a vertical glyph first", {V53, H50}, 1, 0, V53, 1},
      {"across: a vertical glyph read again", {V56, H50}, 0, 0, H50, 2},
      {"across: 0xAA51 read again", {V51, H50}, 0, 0, H50, 2},
      {"across: no horizontal kind", {V56}, 0, 2, 0, 2},
      {"across: horizontal first", {H50, V56}, 0, 0, H50, 1},
  };
  for (const Case& k : cases) {
    std::vector<SampleOutlineGlyph> glyphs;
    for (const std::uint16_t kind : k.kinds) glyphs.push_back(boxGlyph(kind));
    const std::string path = font("kinds.mnf", 0, glyphs);
    CountingLoader loader;
    const PluginBinder binder(ZV_PLUGIN_DIR, &loader);
    TEmbFont f(path, {0, 0}, 2, characterSpecOf('M', 1.0));
    EXPECT_EQ(f.Load(binder, k.mode), k.result) << k.name;
    EXPECT_EQ(f.GetFontKind(), k.kindRead) << k.name;
    EXPECT_EQ(loader.loads, k.loads) << k.name;
    EXPECT_EQ(loader.releases, k.loads) << k.name;
    EXPECT_EQ(f.Glyph().has_value(), k.result == 0) << k.name;
  }
}

TEST_F(EmbFont, FailedLoadsAnswerAsTheReaderDoes) {
  SampleOutlineGlyph damaged = boxGlyph(H50, 'D');
  damaged.top = std::numeric_limits<double>::quiet_NaN();
  const std::string fonts = font("fonts.mnf", 0, {boxGlyph(), damaged});
  std::filesystem::copy_file(fonts, folder_ / "fonts.tap");
  TempFolder noPlugins;
  struct Case {
    const char* name;
    std::string file;
    SourceKind source;
    std::uint16_t code;
    std::string pluginFolder;
    int result;
  };
  const Case cases[] = {
      {"no font file", (folder_ / "missing.mnf").string(), 2, 'M', ZV_PLUGIN_DIR, 1},
      {"no emfcodec", fonts, 2, 'M', noPlugins.path().string(), 1},
      {"a code the font lacks", fonts, 2, 'Q', ZV_PLUGIN_DIR, 2},
      {"a damaged record", fonts, 2, 'D', ZV_PLUGIN_DIR, 3},
      {"another extension", (folder_ / "fonts.tap").string(), 2, 'M', ZV_PLUGIN_DIR, 1},
      {"a bank source", fonts, 0, 'M', ZV_PLUGIN_DIR, 1},
      {"a source beyond the kinds", fonts, 3, 'M', ZV_PLUGIN_DIR, 1},
  };
  for (const Case& k : cases) {
    TEmbFont f(k.file, {0, 0}, k.source, characterSpecOf(k.code, 1.0));
    EXPECT_EQ(f.Load(PluginBinder(k.pluginFolder), 0), k.result) << k.name;
    EXPECT_FALSE(f.Glyph()) << k.name;
    EXPECT_TRUE(f.Stitches().IsEmpty()) << k.name;
    EXPECT_EQ(f.GetWidth(), 0) << k.name;
    EXPECT_EQ(f.GetFontKind(), 0) << k.name;
  }
}

TEST_F(EmbFont, AFailedLoadOfALoadedCharacterDropsItsGlyph) {
  const std::string path = font("again.mnf", 9, {boxGlyph()});
  TEmbFont f(path, {0, 0}, 2, characterSpecOf('M', 1.0));
  ASSERT_EQ(f.Load(binder_, 0), 0);
  ASSERT_TRUE(f.Glyph());
  std::filesystem::remove(path);
  EXPECT_EQ(f.Load(binder_, 0), 1);
  EXPECT_FALSE(f.Glyph());
  EXPECT_TRUE(f.Stitches().IsEmpty());
  EXPECT_EQ(f.GetFontKind(), 0);
  // Nothing left to convert: a setter leaves the list empty and the metrics as they were.
  EXPECT_TRUE(f.SetSlant(0.2));
  EXPECT_TRUE(f.Stitches().IsEmpty());
  EXPECT_EQ(f.GetTop(), 1200);
}

// A glyph read whose code is not the character's is no glyph of it: 2, nothing kept, nothing
// converted, also where the character had loaded before.
TEST_F(EmbFont, AGlyphOfAnotherCodeIsNotTaken) {
  const std::string path = font("another.mnf", 0, {boxGlyph()});
  TEmbFont f(path, {0, 0}, 2, characterSpecOf('M', 1.0));
  ASSERT_EQ(f.Load(binder_, 0), 0);
  ASSERT_FALSE(f.Stitches().IsEmpty());
  AnotherCodeLoader loader;
  const PluginBinder shifting(ZV_PLUGIN_DIR, &loader);
  EXPECT_EQ(f.Load(shifting, 0), 2);
  EXPECT_FALSE(f.Glyph());
  EXPECT_TRUE(f.Stitches().IsEmpty());
  EXPECT_EQ(f.GetRecordCount(), 0);
  EXPECT_EQ(f.GetFontKind(), 0);

  TEmbFont fresh(path, {0, 0}, 2, characterSpecOf('M', 1.0));
  EXPECT_EQ(fresh.Load(shifting, 0), 2);
  EXPECT_FALSE(fresh.Glyph());
  EXPECT_TRUE(fresh.Stitches().IsEmpty());
  EXPECT_EQ(fresh.GetWidth(), 0);
}

TEST_F(EmbFont, FullAndCompactFormsByTheExtension) {
  SampleOutlineGlyph g = boxGlyph();
  OutlineFontBuilder builder(-5);
  builder.Add(g);
  for (const char* name : {"form.mnf", "form.MHF"}) {
    TEmbFont f(font(name, builder), {0, 0}, 2, characterSpecOf('M', 0.5));
    ASSERT_EQ(f.Load(binder_, 0), 0) << name;
    EXPECT_EQ(f.GetTop(), 600) << name;
    EXPECT_EQ(f.GetBottom(), -100) << name;
    EXPECT_EQ(f.GetWidth(), 500) << name;
    EXPECT_EQ(f.GetFontSlant(), -5) << name;
    EXPECT_EQ(f.GetFontKind(), H50) << name;
    ASSERT_TRUE(f.Glyph() && f.Glyph()->elements) << name;
    EXPECT_EQ(f.Glyph()->elements->size(), 3u) << name;
  }
  // A compact font read as a full one holds no glyph of the code.
  writeBytes(folder_ / "swapped.mnf", [&] {
    const Bytes b = builder.Compact();
    return std::string(b.begin(), b.end());
  }());
  TEmbFont swapped((folder_ / "swapped.mnf").string(), {0, 0}, 2, characterSpecOf('M', 0.5));
  EXPECT_NE(swapped.Load(binder_, 0), 0);
}

TEST_F(EmbFont, AGlyphWithoutElementsIsMeasuredFromItsHeader) {
  SampleOutlineGlyph bare = boxGlyph(H50, 0x20);
  bare.elements.clear();
  TEmbFont f(font("blank.mnf", 12, {bare}), {0, 0}, 2, characterSpecOf(0x20, 0.5));
  ASSERT_EQ(f.Load(binder_, 0), 0);
  ASSERT_TRUE(f.Glyph());
  EXPECT_FALSE(f.Glyph()->elements);
  EXPECT_TRUE(f.Stitches().IsEmpty());
  EXPECT_EQ(f.GetRecordCount(), 0);
  EXPECT_EQ(f.GetTop(), 600);
  EXPECT_EQ(f.GetBottom(), -100);
  EXPECT_EQ(f.GetWidth(), 500);
  // Slanted font, no drawing points: the width is the advance, no bearing.
  EXPECT_EQ(f.GetFontSlant(), 12);
  EXPECT_EQ(f.GetAdvance(), 500);
  EXPECT_EQ(f.GetLeftBearing(), 0);
  EXPECT_EQ(f.AdjustAdvance(40), 40);
}

TEST_F(EmbFont, ASlantedGlyphOfStartsAndEndsOnlyAdvancesByItsWidth) {
  SampleOutlineGlyph g = boxGlyph();
  g.elements = {{Start, 0, {0, 0}}, {End, 0, {900, 900}}};
  TEmbFont f(font("points.mnf", 20, {g}), {0, 0}, 2, characterSpecOf('M', 0.5));
  ASSERT_EQ(f.Load(binder_, 0), 0);
  EXPECT_EQ(f.GetAdvance(), 500);
  EXPECT_EQ(f.GetLeftBearing(), 0);
  EXPECT_EQ(f.Place(100, 200, 0), (LayoutPoint{600, 200}));
}

// shapeGlyph at scale 0.5: t = trunc(700 x 0.5) = 350, b = trunc(-100 x 0.5) = -50,
// w = trunc(400 x 0.5) = 200. With a font slant of 30 degrees, x' = x - tan 30 (y - 100):
// run 0 and 169.06, column -15.47, 84.53, -196.41, -86.41; advance trunc(365.47 x 0.5) = 182,
// bearing trunc((-196.41 + 50) x 0.5) = -73.
TEST_F(EmbFont, AdvanceAndBearingFollowTheFontSlant) {
  struct Case {
    std::int16_t slant;
    int advance;
    int bearing;
    int adjusted10;  // 10 + advance - w - bearing
  };
  const Case cases[] = {{0, 200, 0, 10}, {30, 182, -73, 65}};
  for (const Case& k : cases) {
    TEmbFont f(font("shape.mnf", k.slant, {shapeGlyph()}), {0, 0}, 2, characterSpecOf('S', 0.5));
    ASSERT_EQ(f.Load(binder_, 0), 0) << k.slant;
    EXPECT_EQ(f.GetTop(), 350);
    EXPECT_EQ(f.GetBottom(), -50);
    EXPECT_EQ(f.GetWidth(), 200);
    EXPECT_EQ(f.GetAdvance(), k.advance) << k.slant;
    EXPECT_EQ(f.GetLeftBearing(), k.bearing) << k.slant;
    EXPECT_EQ(f.AdjustAdvance(10), k.adjusted10) << k.slant;
  }
}

TEST_F(EmbFont, PlacedAcrossAndDownAndBoxedAboutTheAnchor) {
  const std::string upright = font("upright.mnf", 0, {shapeGlyph()});
  const std::string slanted = font("slanted.mnf", 30, {shapeGlyph()});

  TEmbFont u(upright, {0, 0}, 2, characterSpecOf('S', 0.5));
  ASSERT_EQ(u.Load(binder_, 0), 0);
  EXPECT_EQ(u.Place(1000, 500, 0), (LayoutPoint{1200, 500}));
  EXPECT_EQ(u.GetBox(), (LayoutRect{1000, 150, 1200, 550}));
  EXPECT_EQ(u.GetAnchor(0), (LayoutPoint{1100, 500}));
  // Down a line y is the top edge: anchor (x, y + t), box x -+ w/2, next y + t - b.
  EXPECT_EQ(u.Place(1000, 500, 1), (LayoutPoint{1000, 900}));
  EXPECT_EQ(u.GetBox(), (LayoutRect{900, 500, 1100, 900}));
  EXPECT_EQ(u.GetAnchor(0), (LayoutPoint{1000, 850}));
  EXPECT_EQ(u.GetAnchor(1), (LayoutPoint{1000, 700}));  // (t + b) / 2 = 150 higher
  u.UpdateBox(1);
  EXPECT_EQ(u.GetBox(), (LayoutRect{900, 500, 1100, 900}));
  EXPECT_EQ(u.GetStart(), (LayoutPoint{900, 850}));
  EXPECT_EQ(u.GetCentre(), (LayoutPoint{1000, 700}));
  u.SetPosition(1000, 700, 1);
  EXPECT_EQ(u.GetAnchor(0), (LayoutPoint{1000, 850}));

  TEmbFont s(slanted, {0, 0}, 2, characterSpecOf('S', 0.5));
  ASSERT_EQ(s.Load(binder_, 0), 0);
  // Advance 182: anchor 91 along, next pen 182 along; the box keeps the width.
  EXPECT_EQ(s.Place(1000, 500, 0), (LayoutPoint{1182, 500}));
  EXPECT_EQ(s.GetAnchor(0), (LayoutPoint{1091, 500}));
  EXPECT_EQ(s.GetBox(), (LayoutRect{1000, 150, 1200, 550}));
  // Start x = 1091 - 91 - (-73) = 1073.
  s.UpdateBox(0);
  EXPECT_EQ(s.GetBox(), (LayoutRect{1073, 150, 1273, 550}));
  EXPECT_EQ(s.GetStart(), (LayoutPoint{1073, 500}));
  EXPECT_EQ(s.GetCentre(), (LayoutPoint{1091, 500}));
  // Turned by 0.3 about the anchor: d = (-18, 0); start = (trunc(1091 - 18 cos 0.3),
  // trunc(500 + 18 sin 0.3)) = (trunc(1073.80), trunc(505.32)); the box stays.
  EXPECT_TRUE(s.SetRotation(0.3));
  s.UpdateBox(0);
  EXPECT_EQ(s.GetBox(), (LayoutRect{1073, 150, 1273, 550}));
  EXPECT_EQ(s.GetStart(), (LayoutPoint{1073, 505}));
  EXPECT_EQ(s.GetAnchor(0), (LayoutPoint{1091, 500}));
}

// shapeGlyph, scale 0.5, width ratio 0.5 (w = trunc(400 x 0.5 x 0.5) = 100), slant with tangent
// 0.3, placed at (1000, 500): box 1000..1100 x 150..550, middle 1050, anchor y 500. A corner
// (x, y): x = 20 + 0.5 (x - 20), then + 0.3 (y - 100); X = trunc((x - 20) x 0.5),
// Y = trunc((y - 100) x 0.5); the point (1050 + X, 500 - Y).
//   (-50, 800): -15 + 210 = 195 -> X 87;   (-50, 0): -15 - 30 = -45 -> X -32;
//   (350, 800): 185 + 210 = 395 -> X 187;  (350, 0): 185 - 30 = 155 -> X 67.
TEST_F(EmbFont, CornersAreTheGlyphBoxSlantedAndNarrowed) {
  FontCharacterSpec characterSpec = characterSpecOf('S', 0.5);
  characterSpec.parameter.widthRatio = 0.5;
  characterSpec.parameter.slant = std::atan(0.3);
  TEmbFont f(font("corners.mnf", 0, {shapeGlyph()}), {0, 0}, 2, characterSpec);
  ASSERT_EQ(f.Load(binder_, 0), 0);
  ASSERT_EQ(f.GetWidth(), 100);
  f.Place(1000, 500, 0);
  f.UpdateBox(0);
  ASSERT_EQ(f.GetBox(), (LayoutRect{1000, 150, 1100, 550}));
  const TCornertPoints corners = f.GetCorners();
  EXPECT_EQ(corners.points[0], (LayoutPoint{1137, 150}));
  EXPECT_EQ(corners.points[1], (LayoutPoint{1018, 550}));
  EXPECT_EQ(corners.points[2], (LayoutPoint{1237, 150}));
  EXPECT_EQ(corners.points[3], (LayoutPoint{1117, 550}));
  EXPECT_EQ(corners.points[4], (LayoutPoint{0, 0}));

  // Hit test: x' = trunc(x + 0.3 (y - 500)) against the box, edges in.
  struct Hit {
    LayoutPoint p;
    int inside;
  };
  const Hit hits[] = {
      {{1130, 200}, 1},                   // 1130 - 90 = 1040
      {{999, 550}, 1},                    // 999 + 15 = 1014, on the bottom edge
      {{1100, 500}, 1},                   // on the right edge
      {{1101, 500}, 0}, {{996, 200}, 0},  // 996 - 90 = 906
      {{1130, 551}, 0},
  };
  for (const Hit& h : hits) EXPECT_EQ(f.HitTest(h.p.x, h.p.y), h.inside) << h.p.x << "," << h.p.y;
}

// shapeGlyph, scale 0.5, glyph rotation 0.5 about the origin (20, 100), placed at (1000, 500):
// box 1000..1200 x 150..550, middle 1100, anchor and centre (1100, 500); object angle 0.3. A
// corner: d = (x - 20, y - 100) turned by 0.5 (cos 0.87758, sin 0.47943), halved and truncated to
// (X, Y), the point (1100 + X, 500 - Y), then turned back by 0.3 (cos 0.95534, sin 0.29552) about
// the centre: (trunc(1100 + cos dx + sin dy), trunc(500 + cos dy - sin dx)).
//   (-50, 800): d (-70, 700) -> (-397.03, 580.75) -> (-198, 290) -> (902, 210) -> (825.14, 281.47)
//   (-50, 0): d (-70, -100) -> (-13.49, -121.32) -> (-6, -60) -> (1094, 560) -> (1112.00, 559.09)
//     (1111.9992: just short of 1112)
//   (350, 800): d (330, 700) -> (-46.00, 772.52) -> (-22, 386) -> (1078, 114) -> (964.91, 137.74)
//   (350, 0): d (330, -100) -> (337.55, 70.45) -> (168, 35) -> (1268, 465) -> (1250.15, 416.92)
TEST_F(EmbFont, CornersTurnWithTheGlyphRotationAndTheObjectAngle) {
  FontCharacterSpec characterSpec = characterSpecOf('S', 0.5);
  characterSpec.parameter.rotation = 0.5;
  TEmbFont f(font("corners-turned.mnf", 0, {shapeGlyph()}), {0, 0}, 2, characterSpec);
  ASSERT_EQ(f.Load(binder_, 0), 0);
  f.Place(1000, 500, 0);
  f.UpdateBox(0);
  ASSERT_EQ(f.GetBox(), (LayoutRect{1000, 150, 1200, 550}));
  ASSERT_EQ(f.GetCentre(), (LayoutPoint{1100, 500}));
  f.SetAngle(0.3);
  const TCornertPoints corners = f.GetCorners();
  EXPECT_EQ(corners.points[0], (LayoutPoint{825, 281}));
  EXPECT_EQ(corners.points[1], (LayoutPoint{1111, 559}));
  EXPECT_EQ(corners.points[2], (LayoutPoint{964, 137}));
  EXPECT_EQ(corners.points[3], (LayoutPoint{1250, 416}));
  EXPECT_EQ(corners.points[4], (LayoutPoint{0, 0}));
}

// The object's angle and the glyph rotation (0.5 each) are undone about the centre (1050, 500),
// each step truncated, before the box 950..1150 x 150..550 is tested. With x = cx + cos a dx -
// sin a dy, y = cy + sin a dx + cos a dy (cos 0.5 = 0.87758, sin 0.5 = 0.47943):
//   (840, 365): d (-210, -135) -> (930.43, 280.85) = (930, 280); d (-120, -220) -> (1050.16,
//   249.40) = (1050, 249): inside, though the point itself and the first step lie outside.
//   (1140, 540): d (90, 40) -> (1109.80, 578.25); d (59, 78) -> (1064.38, 596.74): below the box,
//   though the point itself lies inside.
TEST_F(EmbFont, HitTestUndoesTheAngleAndTheGlyphRotation) {
  FontCharacterSpec characterSpec = characterSpecOf('S', 0.5);
  characterSpec.parameter.rotation = 0.5;
  TEmbFont f(font("turned.mnf", 0, {shapeGlyph()}), {0, 0}, 2, characterSpec);
  ASSERT_EQ(f.Load(binder_, 0), 0);
  f.Place(950, 500, 0);
  f.UpdateBox(0);
  ASSERT_EQ(f.GetBox(), (LayoutRect{950, 150, 1150, 550}));
  ASSERT_EQ(f.GetCentre(), (LayoutPoint{1050, 500}));
  f.SetAngle(0.5);
  EXPECT_EQ(f.HitTest(840, 365), 1);
  EXPECT_EQ(f.HitTest(1140, 540), 0);
}

TEST_F(EmbFont, SaveToWritesTheRecordFieldByField) {
  FontCharacterSpec characterSpec;
  characterSpec.code = 0x4142;
  characterSpec.flag = 0x5A;
  TDrawParameter& p = characterSpec.parameter;
  p.origin = {3, -4};
  p.scale = 0.5;
  p.widthRatio = 1.0;
  p.rotation = 0.0;
  p.slant = -2.0;
  p.satinSpacing = 0.25;
  p.shortSpacing = 0.125;
  p.runStitchLength = 15;
  p.minStitchLength = 10;
  p.fillStitchLength = 38;
  p.fillShift = 0;
  p.jumpLength = 50;
  p.fillPeriod = 3;
  p.fillMode = 1;
  p.jumpMode = 0;
  p.jumpToStart = 1;
  p.lockStitch = 0;
  TEmbFont f("ab.mnf", {0, 0}, 2, characterSpec);
  const std::filesystem::path out = folder_ / "record.bin";
  {
    TDataWrite writer;
    ASSERT_TRUE(writer.Open(out));
    EXPECT_TRUE(f.SaveTo(writer));
    EXPECT_TRUE(writer.Close());
  }
  const std::string expected = bytesOf(
      "07 00 61 62 2e 6d 6e 66 00 "                       // name length with its zero byte, "ab.mnf"
      "42 41 00 00 02 00 00 00 00 00 00 ff "              // bank index, source kind, colour 0xFF000000
      "42 41 03 00 00 00 fc ff ff ff "                    // code, origin (3, -4)
      "00 00 00 00 00 00 e0 3f 00 00 00 00 00 00 f0 3f "  // scale 0.5, width ratio 1
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 c0 "  // rotation 0, slant -2
      "00 00 00 00 00 00 d0 3f 00 00 00 00 00 00 c0 3f "  // satin 0.25, short 0.125
      "00 00 00 00 00 00 2e 40 00 00 00 00 00 00 24 40 "  // run 15, minimum 10
      "00 00 00 00 00 00 43 40 00 00 00 00 00 00 00 00 "  // fill 38, shift 0
      "00 00 00 00 00 00 49 40 03 00 00 00 "              // jump 50, fill period 3
      "01 00 01 00 5a");                                  // four flags, the character's flag byte
  EXPECT_EQ(readBytes(out), expected);
}

}  // namespace
