// Binding a plug-in export: load from the plug-in folder, check the interface version, look the
// export up, call it once, release. Every case that must not call leaves the caller's list,
// pattern information and starting result (0) as they were.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "tests/lan/lettering/model/PluginTestSupport.h"

namespace {

// What a caller has before the call: a list with one colour change and pattern information
// of its own, so that any change by a call shows.
struct CallerState {
  StitchList list;
  PluginCalls::EplInfo info{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  std::vector<std::uint8_t> images = std::vector<std::uint8_t>(ZV_EPL_IMAGE_BYTES, 0x11);
  std::vector<ZvEplColorBlock> blocks{ZvEplColorBlock{0x0000FF, 0, 2, {}}};

  CallerState() {
    list.Append(StitchRecord{0x81, 0x00});
    list.Append(StitchRecord{0x00, 0xFF});
  }
};

struct ExportCase {
  const char* library;
  const char* exportName;
  std::function<std::uint8_t(const PluginBinder&, CallerState&)> call;
};

const std::vector<ExportCase>& everyExport() {
  static const std::vector<ExportCase> cases{
      {"zvTap.so", "readZorvoTap",
       [](const PluginBinder& b, CallerState& s) { return PluginCalls::ReadZorvoTap(b, s.list, "/nowhere/a.tap"); }},
      {"zvTap.so", "writeZorvoTap",
       [](const PluginBinder& b, CallerState& s) { return PluginCalls::WriteZorvoTap(b, s.list, "/nowhere/a.tap"); }},
      {"tajimaDst.so", "readTajimaDst",
       [](const PluginBinder& b, CallerState& s) { return PluginCalls::ReadTajimaDst(b, s.list, "/nowhere/a.dst"); }},
      {"tajimaDst.so", "writeTajimaDst",
       [](const PluginBinder& b, CallerState& s) { return PluginCalls::WriteTajimaDst(b, s.list, "/nowhere/a.dst"); }},
      {"melco.so", "readMelcoData",
       [](const PluginBinder& b, CallerState& s) { return PluginCalls::ReadMelcoData(b, s.list, "/nowhere/a.exp"); }},
      {"zorvoEmb.so", "readZorvoEplFile",
       [](const PluginBinder& b, CallerState& s) {
         return PluginCalls::ReadZorvoEplFile(b, s.list, s.info, "/nowhere/a.epl");
       }},
      {"zorvoEmb.so", "writeZorvoEplFile",
       [](const PluginBinder& b, CallerState& s) {
         return PluginCalls::WriteZorvoEplFile(b, s.list, s.info, PluginCalls::EplImages(s.images.data(), ZV_EPL_IMAGE_BYTES),
                                               s.blocks, "/nowhere/a.epl");
       }},
  };
  return cases;
}

// A script that makes any call that does happen visible: a non-zero result and items appended.
const char* const ScriptThatWouldShow = "result 1\nitems 20 30 80 00\ninfo 1 2 3 4 5 6 7 8 9 10\n";

void expectUntouched(const CallerState& state, const std::string& what) {
  const CallerState fresh;
  EXPECT_EQ(state.list, fresh.list) << what;
  EXPECT_EQ(state.info, fresh.info) << what;
}

TEST(plugin_binding, AFolderWithoutTheLibraryCallsNothingAndKeepsTheStartingValues) {
  for (const ExportCase& c : everyExport()) {
    FakePluginFolder folder;
    CountingLoader loader;
    CallerState state;
    EXPECT_EQ(c.call(PluginBinder(folder.path(), &loader), state), 0) << c.exportName;
    expectUntouched(state, c.exportName);
    EXPECT_EQ(loader.loadsTried, 1) << c.exportName;
    EXPECT_EQ(loader.loads, 0) << c.exportName;
    EXPECT_EQ(loader.releases, 0) << c.exportName;
  }
}

TEST(plugin_binding, ALibraryWithoutTheExportIsReleasedUncalled) {
  // noexports.so has no symbol at all; abionly.so answers the right version but has no export.
  for (const char* fake : {"noexports.so", "abionly.so"}) {
    for (const ExportCase& c : everyExport()) {
      const std::string what = std::string(fake) + " as " + c.library + ", " + c.exportName;
      FakePluginFolder folder;
      folder.install(fake, c.library);
      folder.script(ScriptThatWouldShow);
      CountingLoader loader;
      CallerState state;
      EXPECT_EQ(c.call(PluginBinder(folder.path(), &loader), state), 0) << what;
      expectUntouched(state, what);
      EXPECT_EQ(loader.loads, 1) << what;
      EXPECT_EQ(loader.releases, 1) << what;
      EXPECT_TRUE(loader.open.empty()) << what;
    }
  }
}

TEST(plugin_binding, ALibraryOfAnotherInterfaceVersionIsNotCalled) {
  // otherabi.so has every export and would record and answer 1; its zvPluginAbi answers 2.
  for (const ExportCase& c : everyExport()) {
    FakePluginFolder folder;
    folder.install("otherabi.so", c.library);
    folder.script(ScriptThatWouldShow);
    CountingLoader loader;
    CallerState state;
    EXPECT_EQ(c.call(PluginBinder(folder.path(), &loader), state), 0) << c.exportName;
    expectUntouched(state, c.exportName);
    EXPECT_TRUE(folder.calls().empty()) << c.exportName;
    EXPECT_EQ(loader.loads, 1) << c.exportName;
    EXPECT_EQ(loader.releases, 1) << c.exportName;
  }
}

TEST(plugin_binding, AFileThatIsNoLibraryIsNotCalled) {
  FakePluginFolder folder;
  writeBytes(folder.fsPath() / "tajimaDst.so", "readTajimaDst\n");
  CountingLoader loader;
  CallerState state;
  EXPECT_EQ(PluginCalls::ReadTajimaDst(PluginBinder(folder.path(), &loader), state.list, "/nowhere/a.dst"), 0);
  expectUntouched(state, "not a library");
  EXPECT_EQ(loader.loads, 0);
  EXPECT_EQ(loader.releases, 0);
}

TEST(plugin_binding, ALibraryInTheCurrentFolderOnlyIsNeverLoaded) {
  // The current folder, and a folder under it, hold a working fake zvTap.so.
  TempFolder current;
  std::filesystem::copy_file(std::filesystem::path(ZV_FAKE_PLUGIN_DIR) / "zvTap.so", current / "zvTap.so");
  std::filesystem::create_directory(current / "lib");
  std::filesystem::copy_file(std::filesystem::path(ZV_FAKE_PLUGIN_DIR) / "zvTap.so", current / "lib" / "zvTap.so");
  writeBytes(current / "fake-script.txt", ScriptThatWouldShow);
  writeBytes(current / "lib" / "fake-script.txt", ScriptThatWouldShow);
  const CurrentFolder inside(current.path());

  FakePluginFolder empty;
  for (const std::string& folder : {empty.path(), std::string(), std::string("."), std::string("./"),
                                    std::string("lib"), std::string("./lib"), std::string("lib/..")}) {
    CountingLoader loader;
    CallerState state;
    EXPECT_EQ(PluginCalls::ReadZorvoTap(PluginBinder(folder, &loader), state.list, "a.tap"), 0) << folder;
    expectUntouched(state, folder);
    EXPECT_EQ(loader.loads, 0) << folder;
  }
  EXPECT_FALSE(std::filesystem::exists(current / "fake-calls.txt"));
  EXPECT_FALSE(std::filesystem::exists(current / "lib" / "fake-calls.txt"));
}

TEST(plugin_binding, EveryCallLoadsAndReleasesItsLibrary) {
  FakePluginFolder folder;
  folder.install("tajimaDst.so", "tajimaDst.so");
  folder.script("result 1\n");
  CountingLoader loader;
  const PluginBinder binder(folder.path(), &loader);
  StitchList first;
  StitchList second;
  EXPECT_EQ(PluginCalls::ReadTajimaDst(binder, first, "/nowhere/1.dst"), 1);
  EXPECT_EQ(loader.loads, 1);
  EXPECT_EQ(loader.releases, 1);
  EXPECT_TRUE(loader.open.empty());
  EXPECT_EQ(PluginCalls::WriteTajimaDst(binder, second, "/nowhere/2.dst"), 1);
  EXPECT_EQ(loader.loads, 2);
  EXPECT_EQ(loader.releases, 2);
  EXPECT_TRUE(loader.open.empty());
  // Each export called exactly once.
  const std::vector<FakeCall> calls = folder.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].at("export"), "readTajimaDst");
  EXPECT_EQ(calls[1].at("export"), "writeTajimaDst");
}

TEST(plugin_binding, AFolderTooLongForAPathIsRefusedCleanly) {
  const std::string longFolder = "/" + std::string(9999, 'a');
  ASSERT_EQ(longFolder.size(), 10000u);
  for (const ExportCase& c : everyExport()) {
    CountingLoader loader;
    CallerState state;
    EXPECT_EQ(c.call(PluginBinder(longFolder, &loader), state), 0) << c.exportName;
    expectUntouched(state, c.exportName);
    EXPECT_EQ(loader.loadsTried, 0) << c.exportName;
  }
}

TEST(plugin_binding, LibraryPathIsTheFolderASlashAndTheName) {
  EXPECT_EQ(PluginBinder("/opt/zorvo").LibraryPath("zvTap.so"), "/opt/zorvo/zvTap.so");
  EXPECT_EQ(PluginBinder("/").LibraryPath("melco.so"), "//melco.so");

  // The longest path the system takes has PATH_MAX - 1 bytes (the last one is the zero byte).
  const std::string name = "zvTap.so";
  const std::string fits = "/" + std::string(PATH_MAX - 1 - name.size() - 2, 'f');
  ASSERT_EQ(fits.size() + 1 + name.size(), static_cast<std::size_t>(PATH_MAX - 1));
  const std::optional<std::string> longest = PluginBinder(fits).LibraryPath(name.c_str());
  ASSERT_TRUE(longest.has_value());
  EXPECT_EQ(*longest, fits + "/" + name);
  EXPECT_FALSE(PluginBinder(fits + "f").LibraryPath(name.c_str()).has_value());

  EXPECT_FALSE(PluginBinder("").LibraryPath("zvTap.so").has_value());
  EXPECT_FALSE(PluginBinder("plugins").LibraryPath("zvTap.so").has_value());
  EXPECT_FALSE(PluginBinder(std::string("/opt\0/evil", 10)).LibraryPath("zvTap.so").has_value());
}

}  // namespace
