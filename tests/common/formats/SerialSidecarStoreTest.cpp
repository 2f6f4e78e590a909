#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "common/formats/SerialSidecarStore.h"
#include "tests/common/formats/FakeVolumes.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

namespace {

std::string asString(ByteView bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// A record that differs from the defaults in fields near both ends of the 3072 bytes.
SidecarHeader changedRecord() {
  SidecarHeader record = SidecarHeader::Default("p.tap", SidecarNameRule::Serial);
  record.SetScaleX(150);
  record.SetPiecesTotal(12);
  record.SetEntry(250, ColorChangeEntry{0x83, 0x01});
  record.MutableData()[3071] = 0x5A;
  return record;
}

int filesIn(const std::filesystem::path& folder) {
  int n = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

struct BesideCase {
  DriveKind kind;
  const char* name;
};

class SerialSidecarStoreBeside : public testing::TestWithParam<BesideCase> {};

// Fixed, removable, remote and RAM volumes keep the sidecar beside the pattern: exactly the
// record's 3072 bytes, nothing in the data folder.
TEST_P(SerialSidecarStoreBeside, WritesTheWholeRecordBesideThePattern) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "data");
  writeBytes(dir / "p.tap", "pattern");
  const SidecarHeader record = changedRecord();
  const auto result = StoreSerialSidecar(dir / "p.tap", record, FakeVolumes(GetParam().kind), dir / "data");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.sidecar, dir / "p.zv1");
  const std::string written = readBytes(dir / "p.zv1");
  EXPECT_EQ(written.size(), 3072u);
  EXPECT_EQ(written, asString(record.View()));
  EXPECT_EQ(filesIn(dir / "data"), 0);
  EXPECT_EQ(filesIn(dir.path()), 3);  // pattern, sidecar, data folder: no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Volumes, SerialSidecarStoreBeside,
                         testing::Values(BesideCase{DriveKind::Fixed, "Fixed"},
                                         BesideCase{DriveKind::Removable, "Removable"},
                                         BesideCase{DriveKind::Remote, "Remote"},
                                         BesideCase{DriveKind::RamDisk, "Ram"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialSidecarStore, ReplacesAnExistingSidecarWhole) {
  TempFolder dir;
  writeBytes(dir / "p.tap", "pattern");
  writeBytes(dir / "p.zv1", std::string(4000, '\x11'));  // a longer old file leaves nothing behind
  const SidecarHeader record = changedRecord();
  ASSERT_TRUE(StoreSerialSidecar(dir / "p.tap", record, FakeVolumes(DriveKind::Fixed), dir / "data"));
  // The record's parameters and entries; the bytes after them are the old file's.
  EXPECT_EQ(readBytes(dir / "p.zv1"), asString(record.View()).substr(0, 1524) + std::string(3072 - 1524, '\x11'));
}

// A sidecar in another letter case is the pattern's sidecar: it is the one rewritten, and no
// second spelling appears beside it.
TEST(SerialSidecarStore, RewritesTheSidecarInTheCaseItHas) {
  TempFolder dir;
  writeBytes(dir / "p.tap", "pattern");
  writeBytes(dir / "p.ZV1", std::string(3072, '\x11'));
  const SidecarHeader record = changedRecord();
  const auto result = StoreSerialSidecar(dir / "p.tap", record, FakeVolumes(DriveKind::Fixed), dir / "data");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.sidecar, dir / "p.ZV1");
  EXPECT_EQ(readBytes(dir / "p.ZV1"), asString(record.View()).substr(0, 1524) + std::string(3072 - 1524, '\x11'));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.zv1"));
}

// The sidecar's name comes from the file name's extension, not from the first dot of the path.
TEST(SerialSidecarStore, PatternInADottedFolderKeepsItsSidecarBesideIt) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "my.designs");
  writeBytes(dir / "my.designs" / "rose.tap", "pattern");
  const SidecarHeader record = changedRecord();
  const auto result =
      StoreSerialSidecar(dir / "my.designs" / "rose.tap", record, FakeVolumes(DriveKind::Fixed), dir / "data");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.sidecar, dir / "my.designs" / "rose.zv1");
  EXPECT_EQ(readBytes(dir / "my.designs" / "rose.zv1"), asString(record.View()));
  EXPECT_FALSE(std::filesystem::exists(dir / "my.zv1"));
}

// A pattern on a CD-ROM (or a read-only mount): the record goes into "zvoctemp300" of the data
// folder under the pattern's name with ".zv1", the folder made when missing; nothing beside.
TEST(SerialSidecarStore, CdRomPatternGetsItsSidecarInTheDataFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "cd" / "set.1");
  writeBytes(dir / "cd" / "set.1" / "rose.tap", "pattern");
  const SidecarHeader record = changedRecord();
  const auto result =
      StoreSerialSidecar(dir / "cd" / "set.1" / "rose.tap", record, FakeVolumes(DriveKind::CdRom), dir / "data");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.sidecar, dir / "data" / "zvoctemp300" / "rose.zv1");
  EXPECT_EQ(readBytes(dir / "data" / "zvoctemp300" / "rose.zv1"), asString(record.View()));
  EXPECT_EQ(filesIn(dir / "cd" / "set.1"), 1);
  EXPECT_EQ(filesIn(dir / "data" / "zvoctemp300"), 1);
}

TEST(SerialSidecarStore, CdRomWithoutDataFolderStoresNothing) {
  TempFolder dir;
  writeBytes(dir / "rose.tap", "pattern");
  const auto result = StoreSerialSidecar(dir / "rose.tap", changedRecord(), FakeVolumes(DriveKind::CdRom), {});
  EXPECT_EQ(result.outcome, SerialSidecarStoreOutcome::NoTarget);
  EXPECT_EQ(filesIn(dir.path()), 1);
}

// A volume of unknown kind, or without root: no file anywhere.
TEST(SerialSidecarStore, UnknownVolumeStoresNothing) {
  for (DriveKind kind : {DriveKind::Unknown, DriveKind::NoRootDirectory}) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "data");
    writeBytes(dir / "p.tap", "pattern");
    const auto result = StoreSerialSidecar(dir / "p.tap", changedRecord(), FakeVolumes(kind), dir / "data");
    EXPECT_EQ(result.outcome, SerialSidecarStoreOutcome::NoTarget) << static_cast<int>(kind);
    EXPECT_TRUE(result.sidecar.empty());
    EXPECT_EQ(filesIn(dir.path()), 2);
    EXPECT_EQ(filesIn(dir / "data"), 0);
  }
}

// A folder the program may not write in: the store fails and the old sidecar is untouched.
TEST(SerialSidecarStore, ReadOnlyFolderLeavesTheOldSidecarWhole) {
  TempFolder dir;
  ::chmod(dir.path().c_str(), 0755);
  std::filesystem::create_directory(dir / "locked");
  writeBytes(dir / "locked" / "p.tap", "pattern");
  const std::string old(3072, '\x22');
  writeBytes(dir / "locked" / "p.zv1", old);
  ::chmod((dir / "locked" / "p.zv1").c_str(), 0644);
  ::chmod((dir / "locked").c_str(), 0555);
  const std::filesystem::path pattern = dir / "locked" / "p.tap";
  const int outcome = asOrdinaryUser([pattern] {
    const auto result = StoreSerialSidecar(pattern, changedRecord(), FakeVolumes(DriveKind::Fixed), {});
    return static_cast<int>(result.outcome);
  });
  ::chmod((dir / "locked").c_str(), 0755);
  EXPECT_EQ(outcome, static_cast<int>(SerialSidecarStoreOutcome::WriteFailed));
  EXPECT_EQ(readBytes(dir / "locked" / "p.zv1"), old);
  EXPECT_EQ(filesIn(dir / "locked"), 2);
}

// A write that fails part-way (the disk fills up): the old sidecar is untouched and no
// temporary file is left.
TEST(SerialSidecarStore, FailedWriteLeavesTheOldSidecarWhole) {
  TempFolder dir;
  writeBytes(dir / "p.tap", "pattern");
  const std::string old(3072, '\x33');
  writeBytes(dir / "p.zv1", old);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  tiny.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const auto result = StoreSerialSidecar(dir / "p.tap", changedRecord(), FakeVolumes(DriveKind::Fixed), {});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result.outcome, SerialSidecarStoreOutcome::WriteFailed);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(readBytes(dir / "p.zv1"), old);
  EXPECT_EQ(filesIn(dir.path()), 2);
}

}  // namespace
