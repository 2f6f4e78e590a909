/*
 * Tests for DesignListCache, run against a temporary folder and an in-memory settings store.
 * Helpers build machine reply frames byte by byte. Each test records sends with CountSentDesign,
 * feeds the machine's answers to the Confirm and Reconcile calls, and then checks the stored list,
 * the qdesign.thm and qdesign.bak files, and the send counter kept in settings. The later tests
 * check when the file is actually rewritten, comparing the file's inode, its bytes and the count
 * of unchanged saves. The last test covers the program write queue, whose writes run on another
 * thread and must be flushed before the folder is inspected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>

#include "common/core/FileWriteQueue.h"
#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/protocol/transfer/DesignListCache.h"
#include "tests/support/TempFolder.h"

namespace {

// Builds a nine-byte header with the three command letters at bytes 6 to 8, then the values, then
// the bytes 0x0D 0x00. For a PPE reply with 12 value bytes the frame is 9 + 12 + 2 = 23 bytes
// long.
Bytes machineFrame(const char* letters, const Bytes& values) {
  Bytes frame{0x55, 0x3E, 0x55, 'M', 0, 0, static_cast<std::uint8_t>(letters[0]),
              static_cast<std::uint8_t>(letters[1]), static_cast<std::uint8_t>(letters[2])};
  frame.insert(frame.end(), values.begin(), values.end());
  frame.insert(frame.end(), {0x0D, 0x00});
  // The 16-bit little-endian field at offset 4 holds the frame size less 6, so 17 for the 23-byte
  // PPE frame.
  le::put16(frame, 4, static_cast<std::uint16_t>(frame.size() - 6));
  return frame;
}

// Writes exactly eight bytes: the name is cut after eight characters or padded with zero bytes.
void appendName(Bytes& out, const std::string& name) {
  for (std::size_t i = 0; i < 8; ++i) out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

// Writes the low three bytes of the value, least significant first, so 0x123456 becomes 56 34 12.
void append24(Bytes& out, std::uint32_t value) {
  out.insert(out.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value >> 16)});
}

// The 8-bit confirmation layout: one number byte, the eight-byte name and a 24-bit stitch count,
// 12 value bytes in all.
Bytes ppe(std::uint8_t number, const std::string& name, std::uint32_t stitches) {
  Bytes values{number};
  appendName(values, name);
  append24(values, stitches);
  return machineFrame("PPE", values);
}

// Same as ppe, except the design number takes two little-endian bytes, so 300 comes out as 2C 01.
Bytes ppf(std::uint16_t number, const std::string& name, std::uint32_t stitches) {
  Bytes values;
  le::append16(values, number);
  appendName(values, name);
  append24(values, stitches);
  return machineFrame("PPF", values);
}

struct Listed {
  std::uint8_t number;
  std::string name;
  std::uint32_t stitches;
};

// Each listed design takes a 16-byte slot: number, a zero, the eight-byte name, two zeros, 24-bit
// stitches and a closing zero (1+1+8+2+3+1).
Bytes ppn(std::uint8_t current, const std::vector<Listed>& designs) {
  Bytes values{current};
  for (const Listed& d : designs) {
    values.push_back(d.number);
    values.push_back(0);
    appendName(values, d.name);
    values.insert(values.end(), {0, 0});
    append24(values, d.stitches);
    values.push_back(0);
  }
  // Pads to the current-design byte plus 99 slots, 1 + 1584 = 1585 bytes. Unused slots are all
  // zero.
  values.resize(1 + 16 * 99, 0);
  values.push_back(0);  // repeat counter
  return machineFrame("PPN", values);
}

class DesignListCacheTest : public ::testing::Test {
 protected:
  SentDesign sent(const std::string& path, const std::string& host = "m1") {
    SentDesign s;
    s.designPath = path;
    s.readPath = path;
    s.machineAddress = host == "m1" ? "10.0.0.1" : "10.0.0.2";
    s.machineHost = host;
    s.driveType = 3;
    return s;
  }
  // Reads the list back from the file through the cache's file object, so the checks see what was
  // saved, not only what is in memory.
  DesignList stored() const { return cache.file().load(); }
  std::string thm() const { return readBytes(folder / "qdesign.thm"); }

  TempFolder folder;
  MemorySettingsStore settings;
  // Declared after folder and settings, so it is built from both once they exist.
  DesignListCache cache{folder.path(), &settings};
};

// Also checks that each save first copies the previous file to qdesign.bak, and that a new cache
// picks the counter up from settings.
TEST_F(DesignListCacheTest, SendsAreRecordedNewestFirstWithTheNextSendNumber) {
  ASSERT_TRUE(cache.CountSentDesign(sent("/d/rose.dst")));
  const std::string afterFirst = thm();
  ASSERT_TRUE(cache.CountSentDesign(sent("/d/tulip.v2.tap", "m2")));
  const DesignList list = stored();
  ASSERT_EQ(list.size(), 2u);
  // The design name is the file name without its last extension: "tulip.v2.tap" gives "tulip.v2".
  EXPECT_EQ(list[0].designName, "tulip.v2");
  EXPECT_EQ(list[0].machineHost, "m2");
  EXPECT_EQ(list[0].sendNumber, 3);
  EXPECT_EQ(list[1].designName, "rose");
  EXPECT_EQ(list[1].sendNumber, 2);  // the counter starts at 1 and is raised before use
  EXPECT_EQ(list[1].designPath, "/d/rose.dst");
  EXPECT_EQ(list[1].machineAddress, "10.0.0.1");
  EXPECT_EQ(list[1].driveType, 3);
  EXPECT_TRUE(list[1].pending());
  EXPECT_EQ(readInt(settings, LanSettings::SendNumber, 0), 3);
  // After the second send the backup holds exactly the file as it was after the first.
  EXPECT_EQ(readBytes(folder / "qdesign.bak"), afterFirst);

  DesignListCache restarted(folder.path(), &settings);
  EXPECT_EQ(restarted.sendCounter(), 3);
}

// The counter is stored as text under DSENDNUM/psendnum. Starting from 2147483646, the next three
// sends are numbered 2147483647, 1 and 2.
TEST_F(DesignListCacheTest, TheSendCounterWrapsToOneAfterTheLargest32BitCount) {
  settings.writeText("DSENDNUM", "psendnum", "2147483646");
  DesignListCache nearTheEnd(folder.path(), &settings);
  ASSERT_TRUE(nearTheEnd.CountSentDesign(sent("/d/a.dst")));
  EXPECT_EQ(settings.readText("DSENDNUM", "psendnum"), std::optional<std::string>("2147483647"));
  ASSERT_TRUE(nearTheEnd.CountSentDesign(sent("/d/b.dst")));
  EXPECT_EQ(settings.readText("DSENDNUM", "psendnum"), std::optional<std::string>("1"));
  ASSERT_TRUE(nearTheEnd.CountSentDesign(sent("/d/c.dst")));
  EXPECT_EQ(settings.readText("DSENDNUM", "psendnum"), std::optional<std::string>("2"));
  const DesignList list = stored();
  ASSERT_EQ(list.size(), 3u);
  // The list is newest first, so index 2 is the oldest send, the one made at the largest count.
  EXPECT_EQ(list[2].sendNumber, 2147483647);
  EXPECT_EQ(list[1].sendNumber, 1);
  EXPECT_EQ(list[0].sendNumber, 2);

  // A count that an earlier run let run over is not carried on below zero.
  settings.writeText("DSENDNUM", "psendnum", "-2147483648");
  // A new cache reads the stored value when it is built, which is why each changed setting gets a
  // fresh instance.
  DesignListCache overrun(folder.path(), &settings);
  ASSERT_TRUE(overrun.CountSentDesign(sent("/d/d.dst")));
  EXPECT_EQ(settings.readText("DSENDNUM", "psendnum"), std::optional<std::string>("1"));
}

// Three pending sends, newest first: rose.dst on m2, rose.tap on m1, rose.dst on m1. Only the
// newest m1 entry, rose.tap, takes the confirmation.
TEST_F(DesignListCacheTest, ConfirmationTakesOnlyTheNewestPendingEntryOfItsMachine) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  cache.CountSentDesign(sent("/d/rose.tap"));
  cache.CountSentDesign(sent("/d/rose.dst", "m2"));
  // The machine's " rose" with its leading blank still matches the stored name "rose" when the
  // name check is on. The entry then keeps the machine's spelling.
  EXPECT_TRUE(cache.ConfirmSentDesign8(ppe(5, " rose", 1234), "m1", true, false));
  const DesignList list = stored();
  EXPECT_TRUE(list[0].pending());  // other machine
  EXPECT_EQ(list[1].designNumber, 5);
  EXPECT_EQ(list[1].designStitches, 1234);
  EXPECT_EQ(list[1].designName, " rose");
  EXPECT_TRUE(list[2].pending());
}

TEST_F(DesignListCacheTest, SixteenBitConfirmationReadsItsOwnLayout) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  // The frame carries 300 in two bytes; 0x123456 checks all three stitch bytes.
  EXPECT_TRUE(cache.ConfirmSentDesign16(ppf(300, "ROSE", 0x123456), "m1", true, false));
  EXPECT_EQ(stored()[0].designNumber, 300);
  EXPECT_EQ(stored()[0].designStitches, 0x123456);
}

// The third argument turns the name check on. With it, LILY does not match rose and nothing
// changes; without it, the same reply confirms and renames the entry.
TEST_F(DesignListCacheTest, WithASidecarTheNameMustMatchWithoutOneAnyNameConfirms) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  EXPECT_FALSE(cache.ConfirmSentDesign8(ppe(5, "LILY", 10), "m1", true, false));
  EXPECT_TRUE(stored()[0].pending());
  EXPECT_TRUE(cache.ConfirmSentDesign8(ppe(5, "LILY", 10), "m1", false, false));
  EXPECT_EQ(stored()[0].designName, "LILY");
}

TEST_F(DesignListCacheTest, AConfirmationDuringTheWindowsTransferIsNotWritten) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  const std::string before = thm();
  // The fourth argument set to true still reports a match, but the file keeps its bytes.
  EXPECT_TRUE(cache.ConfirmSentDesign8(ppe(5, "ROSE", 10), "m1", true, true));
  EXPECT_EQ(thm(), before);
}

// Before the call, newest first: Rose.tap, rose.dst, other.tap on m2, gone.tap confirmed as 8,
// old.tap confirmed as 9. The machine lists only designs 9 and 3, with 3 current.
TEST_F(DesignListCacheTest, ReconcileConfirmsEveryPendingEntryAndDropsWhatTheMachineLost) {
  cache.CountSentDesign(sent("/d/old.tap"));
  cache.ConfirmSentDesign8(ppe(9, "OLD_ONE1", 50), "m1", false, false);
  cache.CountSentDesign(sent("/d/gone.tap"));
  cache.ConfirmSentDesign8(ppe(8, "GONE", 60), "m1", true, false);
  cache.CountSentDesign(sent("/d/other.tap", "m2"));
  cache.CountSentDesign(sent("/d/rose.dst"));
  cache.CountSentDesign(sent("/d/Rose.tap"));

  const auto result = cache.ReconcileDesignList8(ppn(3, {{9, "OLD_ONE1", 50}, {3, "ROSE", 777}}), "m1", true, false);
  ASSERT_TRUE(result);
  const DesignList list = stored();
  // Five entries go down to four: gone.tap's design 8 is absent from the machine's list, so it is
  // dropped. Both pending m1 entries are confirmed as design 3. The m2 entry is untouched.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].designPath, "/d/Rose.tap");
  EXPECT_EQ(list[0].designNumber, 3);
  EXPECT_EQ(list[0].designName, "ROSE    ");  // the machine's name, zero bytes as blanks
  EXPECT_EQ(list[0].designStitches, 777);
  EXPECT_EQ(list[1].designPath, "/d/rose.dst");
  EXPECT_EQ(list[1].designNumber, 3);
  EXPECT_EQ(list[2].machineHost, "m2");
  EXPECT_TRUE(list[2].pending());
  EXPECT_EQ(list[3].designPath, "/d/old.tap");
  EXPECT_EQ(list[3].designNumber, 9);
  ASSERT_TRUE(result->currentDesignPath);
  // The current design is 3, and the newest entry with that number is Rose.tap.
  EXPECT_EQ(*result->currentDesignPath, "/d/Rose.tap");
}

TEST_F(DesignListCacheTest, ReconcileWithNoCurrentDesignLeavesTheFileAlone) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  const std::string before = thm();
  std::filesystem::remove(folder / "qdesign.bak");
  // A current-design byte of 0 gives no result. The backup was removed beforehand, so its absence
  // afterwards shows no save was attempted.
  EXPECT_FALSE(cache.ReconcileDesignList8(ppn(0, {{3, "X", 1}}), "m1", true, false));
  EXPECT_EQ(thm(), before);
  EXPECT_FALSE(std::filesystem::exists(folder / "qdesign.bak"));
}

// 257 is 0x0101, whose low byte is 1. Current number 1 must not match the stored 257, so the full
// 16-bit value is compared.
TEST_F(DesignListCacheTest, SixteenBitLookUpComparesTheWholeNumber) {
  cache.CountSentDesign(sent("/d/big.tap"));
  cache.ConfirmSentDesign16(ppf(257, "BIG", 10), "m1", true, false);
  MachineDesignList machine{257, {{257, "BIG", 10}}};
  auto result = cache.ReconcileDesignList16(machine, "m1", true, false);
  ASSERT_TRUE(result && result->currentDesignPath);
  MachineDesignList other{1, {{257, "BIG", 10}}};
  result = cache.ReconcileDesignList16(other, "m1", true, false);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->currentDesignPath);
}

TEST_F(DesignListCacheTest, StatusLookUpFindsTheExactDesignOfThisMachine) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  cache.ConfirmSentDesign8(ppe(4, "ROSE", 99), "m1", true, false);
  // The host, number, name and stitch count must all match. Changing the host, the name's case or
  // the stitch count by one finds nothing.
  EXPECT_EQ(cache.FindCurrentDesignFile("m1", 4, "ROSE", 99).path, "/d/rose.dst");
  EXPECT_FALSE(cache.FindCurrentDesignFile("m2", 4, "ROSE", 99).path);
  EXPECT_FALSE(cache.FindCurrentDesignFile("m1", 4, "rose", 99).path);
  EXPECT_FALSE(cache.FindCurrentDesignFile("m1", 4, "ROSE", 98).path);
}

// The newest entry has a .DAT path, and it belongs to m2, yet the m1 lookup is suspended anyway,
// returns no path and writes nothing.
TEST_F(DesignListCacheTest, ANewestDesignDataEntrySuspendsEveryLookUp) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  cache.ConfirmSentDesign8(ppe(4, "ROSE", 99), "m1", true, false);
  cache.CountSentDesign(sent("/p/order.DAT", "m2"));
  const std::string before = thm();
  const DesignFileLookup lookup = cache.FindCurrentDesignFile("m1", 4, "ROSE", 99);
  EXPECT_TRUE(lookup.suspended);
  EXPECT_FALSE(lookup.path);
  EXPECT_EQ(thm(), before);
}

TEST_F(DesignListCacheTest, ADamagedFileLoadsItsWholeEntriesAndTheNextSaveDropsTheRest) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  const std::string whole = thm();
  // Three stray bytes after the last whole entry stand for a damaged tail.
  writeBytes(folder / "qdesign.thm", whole + std::string("\x05\x00\x00", 3));
  EXPECT_EQ(stored().size(), 1u);
  // This lookup finds nothing, but the save that follows rewrites the file with only the entry
  // that parsed.
  cache.FindCurrentDesignFile("m1", 1, "X", 1);
  EXPECT_EQ(thm(), whole);
}

TEST_F(DesignListCacheTest, AnEntryWithALongLinuxPathIsNotStoredAndLaterEntriesSurvive) {
  cache.CountSentDesign(sent("/d/first.tap"));
  // A 304-character path. The entry is dropped when the list is saved, but the send before it and
  // the send after it are both kept.
  cache.CountSentDesign(sent("/" + std::string(299, 'p') + ".tap"));
  cache.CountSentDesign(sent("/d/third.tap"));
  const DesignList list = stored();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].designPath, "/d/third.tap");
  EXPECT_EQ(list[1].designPath, "/d/first.tap");
}

TEST_F(DesignListCacheTest, AFailedSaveIsReportedAndLeavesTheCacheAsItWas) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  // The cache file's place is taken by a folder: the new file cannot be renamed into it.
  std::filesystem::rename(folder / "qdesign.thm", folder / "saved");
  // The rename is needed first: the folder is created at the file's own path so that the save's
  // final rename fails.
  std::filesystem::create_directories(folder / "qdesign.thm" / "inside");
  EXPECT_FALSE(cache.CountSentDesign(sent("/d/tulip.tap")));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "qdesign.thm" / "inside"));
  // A failed save must remove its temporary file, which would carry ".qdesign" in its name.
  for (const auto& item : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(item.path().filename().string().find(".qdesign"), std::string::npos) << "temporary file left";
}

TEST_F(DesignListCacheTest, AMissingFolderIsAnEmptyCache) {
  // A null settings store is accepted. The load still gives an empty list, and the send fails
  // because there is no folder to write into.
  DesignListCache missing(folder / "nowhere", nullptr);
  EXPECT_TRUE(missing.file().load().empty());
  EXPECT_FALSE(missing.CountSentDesign(sent("/d/rose.dst")));
}


// The file's identity: a rewrite renames a new file into place and changes it.
ino_t inodeOf(const std::filesystem::path& path) {
  // Gives 0 when stat fails, which the test rules out with ASSERT_NE before comparing inodes.
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(DesignListCacheTest, StatusLookUpsThatChangeNothingDoNotRewriteTheFile) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  // Confirmed without the name check so the name "ROSEBUDS" is stored, and so that the later
  // lookups match it exactly.
  cache.ConfirmSentDesign8(ppe(4, "ROSEBUDS", 99), "m1", false, false);
  const std::string content = thm();
  const std::string backup = readBytes(folder / "qdesign.bak");
  const ino_t before = inodeOf(folder / "qdesign.thm");
  ASSERT_NE(before, 0u);
  // Forty lookups, then one reconcile and one confirmation with nothing pending, make 42 saves
  // that found nothing to change.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(cache.FindCurrentDesignFile("m1", 4, "ROSEBUDS", 99).path, "/d/rose.dst");
    cache.FindCurrentDesignFile("m2", 7, "OTHER", 5);
  }
  cache.ReconcileDesignList8(ppn(4, {{4, "ROSEBUDS", 99}}), "m1", true, false);
  cache.ConfirmSentDesign8(ppe(9, "NONE", 1), "m1", true, false);  // nothing pending: no change
  EXPECT_EQ(inodeOf(folder / "qdesign.thm"), before);
  EXPECT_EQ(thm(), content);
  EXPECT_EQ(readBytes(folder / "qdesign.bak"), backup);
  EXPECT_EQ(cache.file().unchangedSaves(), 42);

  // A change is written.
  cache.CountSentDesign(sent("/d/tulip.dst"));
  // The tulip send is a real change: a new inode, and the backup now holds the content from
  // before.
  EXPECT_NE(inodeOf(folder / "qdesign.thm"), before);
  EXPECT_EQ(readBytes(folder / "qdesign.bak"), content);
}

TEST_F(DesignListCacheTest, ThroughTheProgramWriterTheCacheIsKeptInMemoryAndWrittenWhenItChanges) {
  cache.CountSentDesign(sent("/d/rose.dst"));
  std::atomic<int> writes{0};
  FileWriteQueue queue([&](const std::filesystem::path&, const WriteResult&) { ++writes; });
  // The queue is installed globally before the program cache is built, and removed again before
  // the final flush.
  setProgramWriteQueue(&queue);
  DesignListCache program(folder.path(), &settings);
  // With the list kept in memory, lookups do not read the file again, so removing the backup
  // cannot change what the cache sees.
  program.keepInMemory(true);
  program.ConfirmSentDesign8(ppe(4, "ROSE", 99), "m1", true, false);
  // The confirmation's write (and the backup it keeps) is done on the writer thread: wait for it
  // before touching the folder, or the backup could be made after or before the removal below.
  queue.Flush();
  EXPECT_TRUE(std::filesystem::exists(folder / "qdesign.bak"));
  // The operator's copy of the file is not read again: the program is its only writer.
  std::filesystem::remove(folder / "qdesign.bak");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(program.FindCurrentDesignFile("m1", 4, "ROSE", 99).path, "/d/rose.dst");
  setProgramWriteQueue(nullptr);
  queue.Flush();
  // The callback counts finished writes: one for the confirmation, none for the 100 lookups.
  EXPECT_EQ(writes.load(), 1) << "only the confirmation changed the file";
  EXPECT_FALSE(std::filesystem::exists(folder / "qdesign.bak")) << "the lookups wrote nothing";
  // A fresh cache with no settings reads the file from disk, which shows the queued write really
  // landed.
  DesignListCache reread(folder.path(), nullptr);
  ASSERT_EQ(reread.file().load().size(), 1u);
  EXPECT_EQ(reread.file().load()[0].designNumber, 4);
}

}  // namespace
