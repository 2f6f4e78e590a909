// Design objects loaded through the real binder: the outside plug-ins are the fakes, which hand
// back scripted items; TAP files go through the real zvTap.so and bank patterns through the real
// ptncodec.so, from files written in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEmbPattern.h"
#include "tests/lan/lettering/model/LayoutObjectTestSupport.h"
#include "tests/lan/lettering/model/PluginTestSupport.h"
#include "tools/samplefiles/BankFileBuilder.h"

namespace {

// A plug-in folder with the fakes of the outside plug-ins and the real zvTap and ptncodec.
class DesignPlugins : public FakePluginFolder {
 public:
  DesignPlugins() {
    for (const char* fake : {"tajimaDst.so", "melco.so", "zorvoEmb.so"}) install(fake, fake);
    for (const char* real : {"zvTap.so", "ptncodec.so"})
      std::filesystem::copy_file(std::filesystem::path(ZV_PLUGIN_DIR) / real, fsPath() / real);
  }
  PluginBinder binder() const { return PluginBinder(path()); }
};

Bytes bankRun(const std::string& hex) {
  Bytes run;
  for (const StitchRecord item : itemsOf(hex)) run.insert(run.end(), {item.b0, item.b1});
  return run;
}

// The design [0x81, 0] [0, 0xFF] [10, 20] [30, -5] [0x80, 0].
const char* const Design = "81 00 00 ff 0a 14 1e fb 80 00";

TEST(EmbPattern, AnOutsideDesignIsMeasuredAndPlaced) {
  DesignPlugins plugins;
  plugins.script(std::string("result 1\nitems ") + Design + "\n");
  const std::string file = (plugins.fsPath() / "DESIGN.DST").string();
  TEmbPattern design(file, {0, 0}, 2, 0);
  ASSERT_EQ(design.Load(plugins.binder(), 0), 0);
  const std::vector<FakeCall> calls = plugins.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].at("export"), "readTajimaDst");
  EXPECT_EQ(calls[0].at("path"), file);
  EXPECT_EQ(recordsOf(design.Stitches()), itemsOf(Design));

  EXPECT_EQ(design.GetWidth(), 40);
  EXPECT_EQ(design.GetHeight(), 20);
  EXPECT_EQ(design.GetMaxY(), 20);
  EXPECT_EQ(design.GetMinY(), 0);
  EXPECT_EQ(design.GetMaxX(), 40);
  EXPECT_EQ(design.GetMinX(), 0);
  EXPECT_EQ(design.GetEndX(), 40);
  EXPECT_EQ(design.GetEndY(), 15);
  EXPECT_EQ(design.GetTop(), 10);
  EXPECT_EQ(design.GetBottom(), -10);
  EXPECT_EQ(design.GetKind(), 2);
  EXPECT_EQ(design.GetColor(), 0x0000FFu);  // R 0xFF

  // Chained: the first stitch at (100, 100).
  EXPECT_EQ(design.Place(100, 100, 2), (LayoutPoint{140, 85}));
  EXPECT_EQ(design.GetBox(), (LayoutRect{100, 80, 140, 100}));
  EXPECT_EQ(design.GetAnchor(2), (LayoutPoint{120, 90}));
  design.UpdateBox(2);
  EXPECT_EQ(design.GetBox(), (LayoutRect{100, 80, 140, 100}));
  EXPECT_EQ(design.GetStart(), (LayoutPoint{100, 100}));
  EXPECT_EQ(design.GetCentre(), (LayoutPoint{120, 90}));

  // Across, centred on the line.
  EXPECT_EQ(design.Place(100, 100, 0), (LayoutPoint{140, 100}));
  EXPECT_EQ(design.GetBox(), (LayoutRect{100, 90, 140, 110}));
  EXPECT_EQ(design.GetAnchor(0), (LayoutPoint{120, 100}));
  design.UpdateBox(0);
  EXPECT_EQ(design.GetStart(), (LayoutPoint{100, 110}));

  // Down, centred on the line.
  EXPECT_EQ(design.Place(100, 100, 1), (LayoutPoint{100, 120}));
  EXPECT_EQ(design.GetBox(), (LayoutRect{80, 100, 120, 120}));
  EXPECT_EQ(design.GetAnchor(1), (LayoutPoint{100, 110}));
}

TEST(EmbPattern, HalvesOfAnOddHeightTruncateTowardZero) {
  DesignPlugins plugins;
  plugins.script("result 1\nitems 81 00 00 ff 05 15 80 00\n");  // height 21, width 5
  TEmbPattern design((plugins.fsPath() / "odd.exp").string(), {0, 0}, 2, 0);
  ASSERT_EQ(design.Load(plugins.binder(), 0), 0);
  EXPECT_EQ(design.GetTop(), 10);
  EXPECT_EQ(design.GetBottom(), -10);
  EXPECT_EQ(design.Place(0, 0, 0), (LayoutPoint{5, 0}));
  EXPECT_EQ(design.GetBox(), (LayoutRect{0, -10, 5, 10}));
  EXPECT_EQ(design.GetAnchor(0), (LayoutPoint{2, 0}));
}

TEST(EmbPattern, TheReaderIsChosenBySourceKindAndExtension) {
  struct Case {
    const char* name;
    SourceKind kind;
    const char* exportName;  // null: no reader is called
  };
  const Case cases[] = {
      {"x.dst", 2, "readTajimaDst"},     {"x.EXP", 2, "readMelcoData"},    {"x.Epl", 2, "readZorvoEplFile"},
      {"x.Dst", 0, "readTajimaDst"},     {"x.exp", 1, "readMelcoData"},    {"x.pes", 2, nullptr},
      {"x.dst.bak", 2, nullptr},         {"x.bin", 2, nullptr},            {"x.dst", 3, nullptr},
      {"noextension", 2, nullptr},       {"x.dst", 0xFFFFFFFFu, nullptr},
  };
  for (const Case& c : cases) {
    DesignPlugins plugins;
    plugins.script(std::string("result 1\nitems ") + Design + "\n");
    TEmbPattern design((plugins.fsPath() / c.name).string(), {0, 0}, c.kind, 0);
    const int result = design.Load(plugins.binder(), 0);
    const std::vector<FakeCall> calls = plugins.calls();
    if (c.exportName) {
      EXPECT_EQ(result, 0) << c.name;
      ASSERT_EQ(calls.size(), 1u) << c.name;
      EXPECT_EQ(calls[0].at("export"), c.exportName) << c.name;
    } else {
      EXPECT_EQ(result, 1) << c.name;
      EXPECT_TRUE(calls.empty()) << c.name;
      EXPECT_TRUE(design.Stitches().IsEmpty()) << c.name;
    }
  }
}

TEST(EmbPattern, AnEplDesignGetsACleanImageBufferAndIsMeasuredByTheHost) {
  DesignPlugins plugins;
  plugins.script(std::string("result 1\ninfo 9 9 9 9 9 9 9 9 9 9\nitems ") + Design + "\n");
  TEmbPattern design((plugins.fsPath() / "logo.epl").string(), {0, 0}, 2, 0);
  ASSERT_EQ(design.Load(plugins.binder(), 0), 0);
  const std::vector<FakeCall> calls = plugins.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].at("images"), fnv1aHex(std::vector<std::uint8_t>(16632, 0)));
  EXPECT_EQ(calls[0].at("flag"), "1");
  EXPECT_EQ(design.GetPatternInfo(), (PatternInfo{5, 1, 40, 20, 40, 20, 0, 0, 40, 15}));
}

TEST(EmbPattern, APluginListThatIsNoLayoutListFailsWithoutACrash) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"a move of 122", "result 1\nitems 81 00 00 ff 7a 00 80 00\n"},
      {"a move of -122 after a jump", "result 1\nitems 81 00 00 ff 82 00 86 00 80 00\n"},
      {"dy of 122", "result 1\nitems 81 00 00 ff 00 7a 80 00\n"},
      {"a colour change cut off", "result 1\nitems 81 00 00 ff 0a 0a 81 05\n"},
      {"a jump cut off", "result 1\nitems 81 00 00 ff 0a 0a 82 00\n"},
      {"a jump to a colour change", "result 1\nitems 81 00 00 ff 82 00 81 00 00 ff\n"},
      {"no opening colour", "result 1\nitems 0a 14 1e fb 80 00\n"},
      {"nothing at all", "result 1\n"},
      {"a failed read that leaves a move of 127", "result 0\nitems 81 00 00 ff 7f 00\n"},
  };
  for (const Case& c : cases) {
    DesignPlugins plugins;
    plugins.script(c.script);
    TEmbPattern design((plugins.fsPath() / "bad.dst").string(), {0, 0}, 2, 0);
    EXPECT_NE(design.Load(plugins.binder(), 0), 0) << c.name;
    EXPECT_TRUE(design.Stitches().IsEmpty()) << c.name;
    EXPECT_EQ(design.GetPatternInfo(), PatternInfo{}) << c.name;
    EXPECT_EQ(design.GetColor(), TEmbPattern::NoColour) << c.name;
    // Nothing to draw or re-encode.
    StitchList out;
    PenState pen;
    design.ReencodeStitches(out, pen, false);
    EXPECT_TRUE(out.IsEmpty()) << c.name;
  }
}

TEST(EmbPattern, WhatAFailedReaderLeftIsKeptAndMeasured) {
  DesignPlugins plugins;
  plugins.script("result 0\nitems 81 00 00 ff 0a 05\n");
  TEmbPattern design((plugins.fsPath() / "half.dst").string(), {0, 0}, 2, 0);
  EXPECT_EQ(design.Load(plugins.binder(), 0), 1);
  EXPECT_EQ(recordsOf(design.Stitches()), itemsOf("81 00 00 ff 0a 05"));
  EXPECT_EQ(design.GetPatternInfo(), (PatternInfo{3, 1, 10, 5, 10, 5, 0, 0, 10, 5}));
}

TEST(EmbPattern, ATapFileThatCannotBeOpenedLoadsNothing) {
  DesignPlugins plugins;
  TEmbPattern design((plugins.fsPath() / "missing.tap").string(), {0, 0}, 2, 0);
  EXPECT_EQ(design.Load(plugins.binder(), 0), 1);
  EXPECT_TRUE(design.Stitches().IsEmpty());
  EXPECT_EQ(design.GetPatternInfo(), PatternInfo{});
}

TEST(EmbPattern, ATapFileInAFolderWithADotInItsName) {
  DesignPlugins plugins;
  std::filesystem::create_directory(plugins.fsPath() / "j.doe");
  const std::filesystem::path file = plugins.fsPath() / "j.doe" / "LETTER.TAP";
  // A zero jump, the stitch (1, 0), a colour change, the end.
  writeBytes(file, std::string("\x00\x00\x83\x01\x00\x03\x00\x00\xC3\x00\x00\xF3", 12));
  TEmbPattern design(file.string(), {0, 0}, 2, 0);
  ASSERT_EQ(design.Load(plugins.binder(), 0), 0);
  // Block 0 red, block 1 green.
  EXPECT_EQ(recordsOf(design.Stitches()), itemsOf("81 00 00 ff 82 00 00 00 01 00 81 00 ff 00 80 00"));
  EXPECT_EQ(design.GetPatternInfo(), (PatternInfo{8, 2, 1, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(design.GetColor(), 0x0000FFu);
}

TEST(EmbPattern, ABankPatternIsReadByNumber) {
  DesignPlugins plugins;
  const auto bank = BankFileBuilder::patternBank(
      {bankRun("01 01 80 00"), bankRun("81 00 00 ff 02 02 80 00"), bankRun("0a 05 82 00 ec fd 80 00")});
  ASSERT_TRUE(bank.has_value());
  const std::filesystem::path file = plugins.fsPath() / "designs.BIN";
  writeBytes(file, std::string(bank->begin(), bank->end()));

  TEmbPattern third(file.string(), {0, 0}, 0, 2);
  ASSERT_EQ(third.Load(plugins.binder(), 0), 0);
  EXPECT_EQ(recordsOf(third.Stitches()), itemsOf("0a 05 82 00 ec fd 80 00"));
  // x 10 then -10, y 5 then 2.
  EXPECT_EQ(third.GetPatternInfo(), (PatternInfo{4, 0, 20, 5, 10, 5, -10, 0, -10, 2}));
  EXPECT_EQ(third.GetColor(), TEmbPattern::NoColour);

  TEmbPattern second(file.string(), {0, 0}, 1, 1);
  ASSERT_EQ(second.Load(plugins.binder(), 0), 0);
  EXPECT_EQ(second.GetColor(), 0x0000FFu);

  TEmbPattern beyond(file.string(), {0, 0}, 0, 3);
  EXPECT_EQ(beyond.Load(plugins.binder(), 0), 2);
  EXPECT_TRUE(beyond.Stitches().IsEmpty());
  EXPECT_EQ(beyond.GetPatternInfo(), PatternInfo{});
}

TEST(EmbPattern, ABankRunWithAMoveBeyondOneRecordFails) {
  DesignPlugins plugins;
  const auto bank = BankFileBuilder::patternBank({bankRun("0a 05 7b 00 80 00")});
  ASSERT_TRUE(bank.has_value());
  const std::filesystem::path file = plugins.fsPath() / "bad.bin";
  writeBytes(file, std::string(bank->begin(), bank->end()));
  TEmbPattern design(file.string(), {0, 0}, 0, 0);
  EXPECT_NE(design.Load(plugins.binder(), 0), 0);
  EXPECT_TRUE(design.Stitches().IsEmpty());
}

TEST(EmbPattern, NoPluginFolderMeansNoDesign) {
  TempFolder empty;
  for (const char* name : {"a.tap", "a.dst", "a.exp", "a.epl", "a.bin"}) {
    TEmbPattern design((empty.path() / name).string(), {0, 0}, 0, 0);
    EXPECT_NE(design.Load(PluginBinder(empty.path().string()), 0), 0) << name;
    EXPECT_TRUE(design.Stitches().IsEmpty()) << name;
  }
}

}  // namespace
