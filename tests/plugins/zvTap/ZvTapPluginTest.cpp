// The built tape plug-in zvTap.so, loaded from its build folder by the LAN program's binder:
// TAP files read into the layout's items and written from them, byte for byte as the record
// coding gives them, and the refusals of the exports (bad arguments, files that are no regular
// files, moves out of range, folders that cannot be written).

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/PluginCalls.h"
#include "plugins/include/zv_plugin.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PluginExports.h"
#include "tests/support/TempFolder.h"

namespace {

using Items = std::vector<std::uint8_t>;  // b0, b1 of each item

// Holds one call of readZorvoTap: the export's answer, the bytes the sink kept and how often the
// sink was called, refused calls included.
struct ReadOutcome {
  std::optional<std::uint8_t> result;
  Items items;
  int appendCalls = 0;
};

// A sink that keeps what it is given; it refuses the item after `accept` items when set.
struct RecordingSink {
  Items items;
  int calls = 0;
  int accept = -1;

  // Returns 1 to keep an item and 0 to refuse it; calls is counted before the check, so a refused
  // item still counts. items holds two bytes per item, so size()/2 is the number kept: with accept
  // = 3, the fourth call sees 3 >= 3 and refuses. An accept of -1 (the default) never refuses.
  static int append(void* ctx, std::uint8_t b0, std::uint8_t b1) {
    auto* self = static_cast<RecordingSink*>(ctx);
    ++self->calls;
    if (self->accept >= 0 && static_cast<int>(self->items.size() / 2) >= self->accept) return 0;
    self->items.push_back(b0);
    self->items.push_back(b1);
    return 1;
  }
};

// "[81 00][00 FF]".
std::string itemsText(const Items& items) {
  std::string out;
  const Bytes bytes(items.begin(), items.end());
  // Steps two bytes at a time and stops while a full pair remains, so an odd last byte is left out
  // of the text.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) out += "[" + hexText(ByteView(bytes).subspan(i, 2)) + "]";
  return out;
}

std::string fileHex(const std::filesystem::path& path) {
  const std::string bytes = readBytes(path);
  return hexText(Bytes(bytes.begin(), bytes.end()));
}

class ZvTapPlugin : public ::testing::Test {
 protected:
  // Every call below goes through this binder, which loads the plug-in from its build folder.
  PluginBinder binder_{ZV_PLUGIN_DIR};
  TempFolder folder_;

  // A fresh sink per call, so each read starts from no items and no calls.
  ReadOutcome read(const std::filesystem::path& path, int accept = -1) const {
    RecordingSink sink;
    sink.accept = accept;
    ZvStitchSink out{&sink, &RecordingSink::append};
    ReadOutcome outcome;
    outcome.result = binder_.Call<ZvReadZorvoTapFn>(ZV_LIBRARY_ZVTAP, "readZorvoTap", &out, path.c_str());
    outcome.items = sink.items;
    outcome.appendCalls = sink.calls;
    return outcome;
  }

  // Always writes to the same design.tap, so each call replaces the bytes of the one before.
  // EXPECT rather than ASSERT lets the items still be returned and compared when the answer is
  // wrong.
  std::string readHex(const std::string& hex) {
    const auto path = folder_ / "design.tap";
    const Bytes bytes = hexBytes(hex);
    writeBytes(path, std::string(bytes.begin(), bytes.end()));
    const ReadOutcome outcome = read(path);
    EXPECT_EQ(outcome.result, std::optional<std::uint8_t>(1)) << hex;
    return itemsText(outcome.items);
  }

  std::optional<std::uint8_t> write(const Items& items, const std::filesystem::path& path) const {
    // The span counts items, not bytes: items.size() / 2, so an odd last byte is never passed to
    // the export.
    const ZvStitchSpan in{items.data(), items.size() / 2};
    return binder_.Call<ZvWriteZorvoTapFn>(ZV_LIBRARY_ZVTAP, "writeZorvoTap", &in, path.c_str());
  }
};

Items itemBytes(const std::string& hex) {
  const Bytes bytes = hexBytes(hex);
  return Items(bytes.begin(), bytes.end());
}

// Each colour is two items: the [81 00]-style marker, then the colour itself.
const std::string red = "[81 00][00 FF]";
const std::string green = "[81 00][FF 00]";
// The 18 block colours (R, G, B) as [81 B][G R].
const std::array<const char*, 18> blockPairs{
    "[81 00][00 FF]", "[81 00][FF 00]", "[81 FF][00 00]", "[81 00][FF FF]", "[81 FF][00 FF]", "[81 FF][FF 00]",
    "[81 00][00 7F]", "[81 00][7F 00]", "[81 7F][00 00]", "[81 00][7F 7F]", "[81 7F][00 7F]", "[81 7F][7F 00]",
    "[81 00][7F FF]", "[81 7F][00 FF]", "[81 7F][FF 00]", "[81 00][FF 7F]", "[81 FF][00 7F]", "[81 FF][7F 00]"};

}  // namespace

TEST_F(ZvTapPlugin, ReadsRecordsIntoLayoutItems) {
  const struct {
    const char* what;
    const char* bytes;
    std::string items;
  } cases[] = {
      {"jump, stitch, colour, end", "00 00 83 01 00 03 00 00 C3 00 00 F3",
       "[81 00][00 FF][82 00][00 00][01 00][81 00][FF 00][80 00]"},
      {"junk before the first record", "10 20 00 00 83 01 00 03", red + "[82 00][00 00][01 00]"},
      {"zero stitch", "00 00 83 00 00 03", red + "[82 00][00 00][00 00]"},
      {"empty file", "", red + "[00 00]"},
      {"colour change with a move: the pair, then the move", "00 00 83 01 00 C3", red + "[82 00][00 00]" + green + "[01 00]"},
      {"end with a move: the move, then the end", "00 00 83 01 00 F3 01 00 03", red + "[82 00][00 00][01 00][80 00]"},
      {"one-byte tail dropped", "00 00 83 01 00 03 05", red + "[82 00][00 00][01 00]"},
      {"two-byte tail dropped", "00 00 83 01 00 03 05 00", red + "[82 00][00 00][01 00]"},
  };
  // Each case names what it checks, and the name is printed when its items differ.
  for (const auto& c : cases) EXPECT_EQ(readHex(c.bytes), c.items) << c.what;
}

TEST_F(ZvTapPlugin, NineteenColourChangesWrapToTheFirstColour) {
  std::string file = "00 00 83";
  std::string expected = red + "[82 00][00 00]";
  for (std::size_t block = 1; block <= 19; ++block) {
    file += " 00 00 C3";
    // block % 18 starts again at index 0 after the last colour: block 18 gives red and block 19
    // gives green.
    expected += blockPairs[block % 18];
  }
  EXPECT_EQ(readHex(file + " 00 00 F3"), expected + "[80 00]");
  // Each colour text is red.size() characters long, so the last 2 * red.size() characters are the
  // colours of blocks 18 and 19.
  EXPECT_EQ(expected.substr(expected.size() - 2 * red.size()), red + green);  // blocks 18 and 19
}

TEST_F(ZvTapPlugin, WritesTheLayoutAndLeavesTheCallersItemsAsTheyWere) {
  const auto path = folder_ / "out.tap";
  const Items layout = itemBytes("81 00 00 FF 82 00 05 FD 0A 0A 81 00 FF 00 80 00");
  // A copy taken before the call, to show that handing items.data() to the export left the
  // caller's bytes unchanged.
  const Items before = layout;
  EXPECT_EQ(write(layout, path), std::optional<std::uint8_t>(1));
  EXPECT_EQ(fileHex(path), "00 00 83 06 42 83 A5 00 03 00 00 C3 00 00 F3");
  EXPECT_EQ(layout, before);  // the [FF 00] half stays [FF 00]

  // Two more writes to the same path, each replacing the file the one before wrote.
  EXPECT_EQ(write(itemBytes("81 00 00 FF 00 00"), path), std::optional<std::uint8_t>(1));
  EXPECT_EQ(fileHex(path), "00 00 83 00 00 03");
  EXPECT_EQ(write(itemBytes("81 00 00 FF 0A 0A 82 00"), path), std::optional<std::uint8_t>(1));
  EXPECT_EQ(fileHex(path), "00 00 83 A5 00 03");  // a jump marker as the last item: nothing for it
}

TEST_F(ZvTapPlugin, EveryMoveInRangeIsWrittenAndReadBack) {
  Items layout = itemBytes("81 00 00 FF");
  // 243 values for each of dx and dy (-121 to 121), so 243 * 243 = 59,049 moves, each stored as
  // two bytes that hold the signed values.
  for (int dx = -121; dx <= 121; ++dx)
    for (int dy = -121; dy <= 121; ++dy) {
      layout.push_back(static_cast<std::uint8_t>(dx));
      layout.push_back(static_cast<std::uint8_t>(dy));
    }
  const auto path = folder_ / "all.tap";
  ASSERT_EQ(write(layout, path), std::optional<std::uint8_t>(1));
  // Three bytes for the red opening colour and three for each move: 3 + 3 * 59,049 = 177,150
  // bytes.
  EXPECT_EQ(std::filesystem::file_size(path), 3u + 3u * 243u * 243u);
  const ReadOutcome back = read(path);
  ASSERT_EQ(back.result, std::optional<std::uint8_t>(1));
  // The red opening colour, the file's leading zero jump, then every stitch as it was.
  Items expected = itemBytes("81 00 00 FF 82 00 00 00");
  // Skips the first four bytes of layout, the red item already in expected.
  expected.insert(expected.end(), layout.begin() + 4, layout.end());
  // The size is asserted first, so a short read stops the test before the element comparison.
  ASSERT_EQ(back.items.size(), expected.size());
  EXPECT_TRUE(back.items == expected);
}

TEST_F(ZvTapPlugin, MoveOutOfRangeWritesNothing) {
  const auto path = folder_ / "out.tap";
  // 0x7A is 122, one past the largest move the previous test writes and reads back; no file may be
  // created.
  EXPECT_EQ(write(itemBytes("81 00 00 FF 0A 0A 7A 00"), path), std::optional<std::uint8_t>(0));
  EXPECT_FALSE(std::filesystem::exists(path));
  writeBytes(path, std::string("\x00\x00\x83\x01\x00\x03", 6));
  // A file that is already there must keep its bytes when a move is out of range.
  EXPECT_EQ(write(itemBytes("81 00 00 FF 82 00 7A 00"), path), std::optional<std::uint8_t>(0));
  EXPECT_EQ(fileHex(path), "00 00 83 01 00 03");
}

TEST_F(ZvTapPlugin, UnwritableFolderAnswersZeroAndKeepsTheOldFile) {
  // The test folder must be open to others, or the ordinary user could not reach the locked
  // folder.
  std::filesystem::permissions(folder_.path(), std::filesystem::perms(0755));
  const auto locked = folder_ / "locked";
  std::filesystem::create_directory(locked);
  const auto path = locked / "old.tap";
  writeBytes(path, std::string("\x00\x00\x83\x01\x00\x03\x00\x00\xF3", 9));
  // The file itself may be written by anyone: only the folder refuses, so a writer that rewrote
  // the file in place (and could leave it half written) would get through.
  std::filesystem::permissions(path, std::filesystem::perms(0666));
  // 0555 lets anyone read and enter the folder but no one create or replace a file in it.
  std::filesystem::permissions(locked, std::filesystem::perms(0555));
  const Items layout = itemBytes("81 00 00 FF 0A 0A");
  // The lambda's answer becomes result; 200 stands for an empty optional, so it cannot be mistaken
  // for 0 or 1.
  const int result = asOrdinaryUser([&] {
    const auto written = write(layout, path);
    return written ? *written : 200;
  });
  // The folder is made writable again before the checks, so the rest of the test runs on an
  // ordinary folder.
  std::filesystem::permissions(locked, std::filesystem::perms(0755));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(fileHex(path), "00 00 83 01 00 03 00 00 F3");
  // A target whose parent folder does not exist is refused too.
  EXPECT_EQ(write(layout, folder_ / "missing" / "x.tap"), std::optional<std::uint8_t>(0));
}

TEST_F(ZvTapPlugin, AWriteThatFailsPartWayAnswersZeroAndKeepsTheOldFile) {
  const auto path = folder_ / "old.tap";
  writeBytes(path, std::string("\x00\x00\x83\x01\x00\x03\x00\x00\xF3", 9));
  // 400 stitches make a file of 1,203 bytes; the disk takes 600 of them, as if it filled up.
  Items layout = itemBytes("81 00 00 FF");
  for (int i = 0; i < 400; ++i) layout.insert(layout.end(), {0x0A, 0x0A});
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the test
  // process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit changes, and the saved limits are put back right after the write, before
  // any check.
  small.rlim_cur = 600;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto result = write(layout, path);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result, std::optional<std::uint8_t>(0));
  EXPECT_EQ(fileHex(path), "00 00 83 01 00 03 00 00 F3");
  // Nothing left behind beside it.
  const std::filesystem::directory_iterator entries(folder_.path());
  // old.tap is the only entry, so the failed write left no second file in the folder.
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

TEST_F(ZvTapPlugin, WhatIsNoReadableRegularFileAnswersZeroAndAppendsNothing) {
  const auto fifo = folder_ / "pipe.tap";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A missing file, a FIFO and a folder. The FIFO has no writer, so a plain blocking open of it
  // for reading would wait here.
  for (const auto& path : {folder_ / "missing.tap", fifo, folder_.path()}) {
    const ReadOutcome outcome = read(path);
    EXPECT_EQ(outcome.result, std::optional<std::uint8_t>(0)) << path;
    EXPECT_EQ(outcome.appendCalls, 0) << path;
  }
}

TEST_F(ZvTapPlugin, NullArgumentsAnswerZero) {
  const auto path = folder_ / "design.tap";
  writeBytes(path, std::string("\x00\x00\x83\x01\x00\x03", 6));
  RecordingSink sink;
  ZvStitchSink out{&sink, &RecordingSink::append};
  // A sink with a context but no append function.
  ZvStitchSink noAppend{&sink, nullptr};
  const auto read = [&](ZvStitchSink* s, const char* p) {
    return binder_.Call<ZvReadZorvoTapFn>(ZV_LIBRARY_ZVTAP, "readZorvoTap", s, p);
  };
  EXPECT_EQ(read(nullptr, path.c_str()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(read(&out, nullptr), std::optional<std::uint8_t>(0));
  EXPECT_EQ(read(&noAppend, path.c_str()), std::optional<std::uint8_t>(0));
  // None of the three refused reads may call the sink.
  EXPECT_EQ(sink.calls, 0);

  const auto target = folder_ / "out.tap";
  const auto write = [&](const ZvStitchSpan* in, const char* p) {
    return binder_.Call<ZvWriteZorvoTapFn>(ZV_LIBRARY_ZVTAP, "writeZorvoTap", in, p);
  };
  const Items layout = itemBytes("81 00 00 FF 0A 0A");
  // Two items from the four bytes of layout.
  const ZvStitchSpan span{layout.data(), 2};
  // No data behind a count of 2.
  const ZvStitchSpan noBytes{nullptr, 2};
  EXPECT_EQ(write(nullptr, target.c_str()), std::optional<std::uint8_t>(0));
  EXPECT_EQ(write(&span, nullptr), std::optional<std::uint8_t>(0));
  EXPECT_EQ(write(&noBytes, target.c_str()), std::optional<std::uint8_t>(0));
  // No refused write may create the target.
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ZvTapPlugin, SinkThatRefusesStopsTheReading) {
  const auto path = folder_ / "design.tap";
  writeBytes(path, std::string("\x00\x00\x83\x01\x00\x03\x01\x00\x03\x00\x00\xF3", 12));
  // The sink keeps three items and refuses the fourth. Red is two items and the jump marker the
  // third, so the answer is 0 and only red and [82 00] are kept.
  const ReadOutcome outcome = read(path, 3);
  EXPECT_EQ(outcome.result, std::optional<std::uint8_t>(0));
  EXPECT_EQ(outcome.appendCalls, 4);  // three kept, the fourth refused, nothing after it
  EXPECT_EQ(itemsText(outcome.items), red + "[82 00]");
}

// The layout editor's own calls: its stitch list out through a span and back through a sink.
TEST_F(ZvTapPlugin, LayoutListsGoOutAndComeBackThroughTheHostCalls) {
  StitchList layout;
  for (const auto& [b0, b1] : std::vector<std::pair<std::uint8_t, std::uint8_t>>{
           {0x81, 0x00}, {0x00, 0xFF}, {0x82, 0x00}, {0x05, 0xFD}, {0x0A, 0x0A}, {0x81, 0x00}, {0xFF, 0x00}, {0x80, 0x00}})
    layout.Append({b0, b1});
  const StitchList before = layout;
  const auto path = folder_ / "layout.tap";
  // The host call takes the StitchList itself and answers the export's result as a plain number.
  EXPECT_EQ(PluginCalls::WriteZorvoTap(binder_, layout, path), 1);
  EXPECT_TRUE(layout == before);
  EXPECT_EQ(fileHex(path), "00 00 83 06 42 83 A5 00 03 00 00 C3 00 00 F3");

  StitchList back;
  EXPECT_EQ(PluginCalls::ReadZorvoTap(binder_, back, path), 1);
  Items items;
  for (const StitchRecord r : back.Records()) items.insert(items.end(), {r.b0, r.b1});
  // As in the byte-level round trip, the read adds the red opening colour and a zero jump before
  // the items that were written.
  EXPECT_EQ(itemsText(items), red + "[82 00][00 00][82 00][05 FD][0A 0A]" + green + "[80 00]");
}

// The library shows only its three exports.
TEST_F(ZvTapPlugin, ExportsOnlyItsThreeFunctions) {
  // The exported names must equal this set exactly, so any extra defined symbol fails the test.
  EXPECT_EQ(definedExports(ZV_NM, std::string(ZV_PLUGIN_DIR) + "/" + ZV_LIBRARY_ZVTAP),
            (std::set<std::string>{"readZorvoTap", "writeZorvoTap", "zvPluginAbi"}));
}
