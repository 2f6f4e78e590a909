// What passes to each export and back: the fake plug-ins record the arguments they get and
// answer a scripted result and scripted items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "tests/lan/lettering/model/PluginTestSupport.h"

namespace {

using ReadFn = std::uint8_t (*)(const PluginBinder&, StitchList&, const std::filesystem::path&);
using WriteFn = std::uint8_t (*)(const PluginBinder&, const StitchList&, const std::filesystem::path&);

struct ReaderCase {
  const char* library;
  const char* exportName;
  ReadFn read;
};
const ReaderCase Readers[] = {
    {"zvTap.so", "readZorvoTap", &PluginCalls::ReadZorvoTap},
    {"tajimaDst.so", "readTajimaDst", &PluginCalls::ReadTajimaDst},
    {"melco.so", "readMelcoData", &PluginCalls::ReadMelcoData},
};

struct WriterCase {
  const char* library;
  const char* exportName;
  WriteFn write;
};
const WriterCase Writers[] = {
    {"zvTap.so", "writeZorvoTap", &PluginCalls::WriteZorvoTap},
    {"tajimaDst.so", "writeTajimaDst", &PluginCalls::WriteTajimaDst},
};

StitchList listOf(const std::vector<StitchRecord>& records) {
  StitchList list;
  for (StitchRecord record : records) list.Append(record);
  return list;
}

// A design's file name as the file system's bytes: a space and "é" in UTF-8.
std::filesystem::path designPath(const FakePluginFolder& folder, const char* extension) {
  return folder.fsPath() / (std::string("my d\xC3\xA9sign.") + extension);
}

// [0x81, 0x10][0x20, 0x30] a colour change (B 0x10, G 0x20, R 0x30), [5, -5] a stitch,
// [0x82, 0][121, -121] a jump, [0x80, 0] the end.
const char* const ScriptedItems = "items 81 10 20 30 05 fb 82 00 79 87 80 00\n";
const std::vector<StitchRecord> ScriptedRecords{{0x81, 0x10}, {0x20, 0x30}, {0x05, 0xFB},
                                                {0x82, 0x00}, {0x79, 0x87}, {0x80, 0x00}};

TEST(plugin_calls, ReadersFillTheCallersListAndAnswerTheirByte) {
  for (const ReaderCase& c : Readers) {
    FakePluginFolder folder;
    folder.install(c.library, c.library);
    folder.script(std::string("result 7\n") + ScriptedItems);
    StitchList list;
    const std::filesystem::path path = designPath(folder, "x");
    EXPECT_EQ(c.read(PluginBinder(folder.path()), list, path), 7) << c.exportName;
    EXPECT_EQ(list, listOf(ScriptedRecords)) << c.exportName;
    const std::vector<FakeCall> calls = folder.calls();
    ASSERT_EQ(calls.size(), 1u) << c.exportName;
    EXPECT_EQ(calls[0].at("export"), c.exportName);
    EXPECT_EQ(calls[0].at("path"), path.string());
  }
}

TEST(plugin_calls, AReaderAnsweringZeroHasFailedAndWhatItAppendedStays) {
  for (const ReaderCase& c : Readers) {
    FakePluginFolder folder;
    folder.install(c.library, c.library);
    folder.script("result 0\nitems 81 10 20 30\n");
    StitchList list;
    EXPECT_EQ(c.read(PluginBinder(folder.path()), list, "/nowhere/a"), 0) << c.exportName;
    EXPECT_EQ(list, listOf({{0x81, 0x10}, {0x20, 0x30}})) << c.exportName;
  }
}

TEST(plugin_calls, WritersGetTheListItemsAsWritten) {
  const StitchList list = listOf(ScriptedRecords);
  for (const WriterCase& c : Writers) {
    for (unsigned result : {1u, 0u}) {
      FakePluginFolder folder;
      folder.install(c.library, c.library);
      folder.script("result " + std::to_string(result) + "\n");
      const std::filesystem::path path = designPath(folder, "x");
      EXPECT_EQ(c.write(PluginBinder(folder.path()), list, path), result) << c.exportName;
      const std::vector<FakeCall> calls = folder.calls();
      ASSERT_EQ(calls.size(), 1u) << c.exportName;
      EXPECT_EQ(calls[0].at("export"), c.exportName);
      EXPECT_EQ(calls[0].at("path"), path.string());
      EXPECT_EQ(calls[0].at("items"), "81 10 20 30 05 fb 82 00 79 87 80 00") << c.exportName;
    }
    // An empty list is handed out as no items.
    FakePluginFolder folder;
    folder.install(c.library, c.library);
    EXPECT_EQ(c.write(PluginBinder(folder.path()), StitchList(), "/nowhere/a"), 0);
    ASSERT_EQ(folder.calls().size(), 1u);
    EXPECT_EQ(folder.calls()[0].at("items"), "");
  }
  EXPECT_EQ(list, listOf(ScriptedRecords));
}

TEST(plugin_calls, TheEplReaderFillsThePatternInformationAndGetsAClearedImageBuffer) {
  FakePluginFolder folder;
  folder.install("zorvoEmb.so", "zorvoEmb.so");
  folder.script(std::string("result 1\n") + ScriptedItems + "info 6 1 126 242 121 121 -5 -121 126 116\n");
  StitchList list;
  PluginCalls::EplInfo info{};
  const std::filesystem::path path = designPath(folder, "epl");
  EXPECT_EQ(PluginCalls::ReadZorvoEplFile(PluginBinder(folder.path()), list, info, path), 1);
  EXPECT_EQ(info, (PluginCalls::EplInfo{6, 1, 126, 242, 121, 121, -5, -121, 126, 116}));
  EXPECT_EQ(list, listOf(ScriptedRecords));

  const std::vector<FakeCall> calls = folder.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].at("export"), "readZorvoEplFile");
  EXPECT_EQ(calls[0].at("path"), path.string());
  EXPECT_EQ(calls[0].at("info"), "0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(calls[0].at("images"), fnv1aHex(std::vector<std::uint8_t>(16632, 0)));
  EXPECT_EQ(calls[0].at("flag"), "1");
}

TEST(plugin_calls, TheEplReaderAnsweringZeroHasFailed) {
  FakePluginFolder folder;
  folder.install("zorvoEmb.so", "zorvoEmb.so");
  folder.script("result 0\n");
  StitchList list;
  PluginCalls::EplInfo info{};
  EXPECT_EQ(PluginCalls::ReadZorvoEplFile(PluginBinder(folder.path()), list, info, "/nowhere/a.epl"), 0);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(plugin_calls, TheEplWriterGetsTheInformationImagesAndColourBlocks) {
  const StitchList list = listOf(ScriptedRecords);
  const PluginCalls::EplInfo info{6, 1, 126, 242, 121, 121, -5, -121, 0, 0};
  std::vector<std::uint8_t> images(16632);
  for (std::size_t i = 0; i < images.size(); ++i) images[i] = static_cast<std::uint8_t>(i * 7 % 251);
  // Colours as R in the low byte, then G, then B.
  const std::vector<ZvEplColorBlock> blocks{ZvEplColorBlock{0x102030, 0, 3, {}},
                                            ZvEplColorBlock{0x0000FF, 3, 2, {}}};
  FakePluginFolder folder;
  folder.install("zorvoEmb.so", "zorvoEmb.so");
  folder.script("result 1\n");
  const std::filesystem::path path = designPath(folder, "epl");
  EXPECT_EQ(PluginCalls::WriteZorvoEplFile(PluginBinder(folder.path()), list, info,
                                           PluginCalls::EplImages(images.data(), 16632), blocks, path),
            1);

  const std::vector<FakeCall> calls = folder.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].at("export"), "writeZorvoEplFile");
  EXPECT_EQ(calls[0].at("path"), path.string());
  EXPECT_EQ(calls[0].at("items"), "81 10 20 30 05 fb 82 00 79 87 80 00");
  EXPECT_EQ(calls[0].at("info"), "6 1 126 242 121 121 -5 -121 0 0");
  EXPECT_EQ(calls[0].at("images"), fnv1aHex(images));
  EXPECT_EQ(calls[0].at("blocks"), std::to_string(0x102030) + ":0:3,255:3:2");
  EXPECT_EQ(calls[0].at("flag"), "1");
}

TEST(plugin_calls, TheSinkAppendsToTheList) {
  StitchList list;
  ZvStitchSink sink = PluginCalls::sinkInto(list);
  EXPECT_EQ(sink.append(sink.ctx, 0x81, 0x02), 1);
  EXPECT_EQ(sink.append(sink.ctx, 0x03, 0x04), 1);
  EXPECT_EQ(list, listOf({{0x81, 0x02}, {0x03, 0x04}}));
}

}  // namespace
