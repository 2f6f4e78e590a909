/*
 * Tests the design browser's folder helpers and its volume list against real temporary folders.
 * subfoldersOf is checked for which entries count as folders, their order, and the error code it
 * gives for an unreadable, missing or non-folder path. hasSubfolders is checked for which children
 * make a folder expandable, and volumeNodeText for the caption each drive kind gets. volumeRoots
 * runs on a fixture that points VolumeSources at a fake mount table, sysfs tree and label folder,
 * so no real system files decide the result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "lan/designs/browser/FolderTree.h"
#include "tests/lan/designs/browser/BrowserTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using browser::hasSubfolders;
using browser::subfoldersOf;

// Only folders are listed. The hidden dot folder, the plain file and the FIFO are dropped, while a
// folder named like a design and a symlink to a folder are kept.
TEST(FolderTree, SubfoldersAreTheVisibleFoldersSortedByName) {
  TempFolder folder;
  for (const char* name : {"beta", "Alpha", ".hidden", "gamma.tap"}) std::filesystem::create_directory(folder / name);
  writeBytes(folder / "file.tap", "x");
  ::mkfifo((folder / "fifo").c_str(), 0644);
  std::filesystem::create_directory_symlink(folder / "beta", folder / "linked");
  const auto list = subfoldersOf(folder.path());
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.names, (std::vector<std::string>{"Alpha", "beta", "gamma.tap", "linked"}));
}

// Unlike subfoldersOf, this counts a hidden child folder. Each row gets its own fresh folder under
// the temporary one, which make fills.
TEST(FolderTree, HasSubfoldersCountsHiddenOnesAndNothingElse) {
  TempFolder folder;
  struct Row {
    const char* name;
    // A plain function pointer, so each row's captureless lambda converts to it.
    void (*make)(const std::filesystem::path&);
    bool expected;
  };
  const Row rows[] = {
      {"empty", [](const std::filesystem::path&) {}, false},
      {"files", [](const std::filesystem::path& p) { writeBytes(p / "a.tap", "x"); }, false},
      {"hidden", [](const std::filesystem::path& p) { std::filesystem::create_directory(p / ".h"); }, true},
      {"plain", [](const std::filesystem::path& p) { std::filesystem::create_directory(p / "sub"); }, true},
  };
  for (const Row& row : rows) {
    std::filesystem::create_directory(folder / row.name);
    row.make(folder / row.name);
    EXPECT_EQ(hasSubfolders(folder / row.name), row.expected) << row.name;
  }
  // A path that does not exist answers false rather than failing.
  EXPECT_FALSE(hasSubfolders(folder / "missing"));
}

// The temporary folder is opened to 0755 so the ordinary user can reach "closed", whose mode 0
// then bars listing it. "inner" gives it content that must not leak out.
TEST(FolderTree, AFolderThatCannotBeReadGivesTheSystemsText) {
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  std::filesystem::create_directory(folder / "closed");
  std::filesystem::create_directory(folder / "closed" / "inner");
  ::chmod((folder / "closed").c_str(), 0);
  // The lambda returns the error only when no names came back and a message text is set, and 0
  // otherwise, so matching EACCES also proves both of those.
  const int error = asOrdinaryUser([&] {
    const auto list = subfoldersOf(folder / "closed");
    return list.names.empty() && !list.errorText.empty() ? list.error : 0;
  });
  ::chmod((folder / "closed").c_str(), 0755);
  EXPECT_EQ(error, EACCES);
  // Besides the permission error, a missing path yields ENOENT and a FIFO yields ENOTDIR.
  EXPECT_EQ(subfoldersOf(folder / "missing").error, ENOENT);
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  EXPECT_EQ(subfoldersOf(folder / "fifo").error, ENOTDIR);
  EXPECT_FALSE(hasSubfolders(folder / "fifo"));
}

// Removable and CD-ROM volumes show their kind in brackets instead of the label; network and RAM
// disks show an upper-case kind in parentheses. Fixed disks show the label in brackets, even when
// it is empty, as in "/data []".
TEST(FolderTree, VolumeNodeTextsCarryTheKindLabels) {
  struct Row {
    const char* mountPoint;
    DriveKind kind;
    const char* label;
    const char* text;
  };
  const Row rows[] = {
      {"/media/u/STICK", DriveKind::Removable, "STICK", "/media/u/STICK [Removable]"},
      {"/mnt/nas", DriveKind::Remote, "", "/mnt/nas (NETWORK)"},
      {"/media/cdrom", DriveKind::CdRom, "DISC", "/media/cdrom [CD-ROM]"},
      {"/mnt/ram", DriveKind::RamDisk, "", "/mnt/ram (RAM DISK)"},
      {"/", DriveKind::Fixed, "system", "/ [system]"},
      {"/data", DriveKind::Fixed, "", "/data []"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(browser::volumeNodeText(row.mountPoint, row.kind, row.label), row.text) << row.mountPoint;
}

// A mount table of a desktop machine, with sysfs and the label links of our own.
class FakeVolumes : public ::testing::Test {
 protected:
  // Each mountinfo line gives the mount id, parent id, major:minor, root, mount point, options,
  // "-", fs type and source. The "\040" in the stick's mount point is the octal escape for a
  // space.
  void SetUp() override {
    const auto root = folder.path();
    writeBytes(root / "mountinfo",
               "20 1 0:20 / /proc rw - proc proc rw\n"
               "21 1 0:21 / /sys rw - sysfs sysfs rw\n"
               "22 1 0:5 / /dev rw - devtmpfs udev rw\n"
               "23 21 0:23 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
               "24 1 0:24 / /run rw - tmpfs tmpfs rw\n"
               "25 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
               "26 25 8:2 / /home rw - ext4 /dev/sda2 rw\n"
               "27 25 7:3 / /snap/core/1 ro - squashfs /dev/loop3 ro\n"
               "28 25 8:3 / /boot/efi rw - vfat /dev/sda3 rw\n"
               "29 25 0:29 / /tmp rw - tmpfs tmpfs rw\n"
               "30 24 8:17 / /media/u/MY\\040STICK rw - vfat /dev/sdb1 rw\n"
               "31 25 0:31 / /mnt/nas rw - nfs4 server:/share rw\n"
               "32 25 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
               "33 25 0:33 / /mnt/ram rw - tmpfs tmpfs rw\n"
               "34 25 8:4 / /data rw - ext4 /dev/sda4 rw\n"
               "35 25 8:5 / /data rw - xfs /dev/sda5 rw\n"
               "36 25 0:36 / /mnt/tools/env/v1 rw - tmpfs tmpfs rw\n");
    const auto sys = root / "sys";
    std::filesystem::create_directories(sys / "devices/usb/block/sdb/sdb1");
    writeBytes(sys / "devices/usb/block/sdb/removable", "1\n");
    std::filesystem::create_directories(sys / "devices/pci/block/sda/sda1");
    std::filesystem::create_directories(sys / "devices/pci/block/sda/sda5");
    writeBytes(sys / "devices/pci/block/sda/removable", "0\n");
    std::filesystem::create_directories(sys / "dev/block");
    // Links from major:minor to a partition let the code find the disk's "removable" file one
    // level up. Only sdb holds "1", so only the stick counts as removable.
    std::filesystem::create_directory_symlink("../../devices/usb/block/sdb/sdb1", sys / "dev/block/8:17");
    std::filesystem::create_directory_symlink("../../devices/pci/block/sda/sda1", sys / "dev/block/8:1");
    std::filesystem::create_directory_symlink("../../devices/pci/block/sda/sda5", sys / "dev/block/8:5");
    std::filesystem::create_directories(root / "by-label");
    // The label links name partitions, with "\x20" escaping the space. "store" names sda5, the xfs
    // mount at /data.
    std::filesystem::create_symlink("../../sdb1", root / "by-label" / "MY\\x20STICK");
    std::filesystem::create_symlink("../../sda1", root / "by-label" / "system");
    std::filesystem::create_symlink("../../sda5", root / "by-label" / "store");
    sources.mountInfo = root / "mountinfo";
    sources.sysRoot = sys;
    sources.labelFolder = root / "by-label";
  }

  TempFolder folder;
  browser::VolumeSources sources;
};

// Beyond the existing rules, the expected list also omits /proc, /sys, /dev, the cgroup mount,
// /run, /tmp, the read-only squashfs under /snap and /boot/efi. /home has no sysfs link or label,
// so it shows "[]".
TEST_F(FakeVolumes, TheRootsAreTheVolumesAnOperatorKeepsDesignsOn) {
  std::vector<std::string> texts;
  std::vector<std::string> paths;
  for (const auto& root : browser::volumeRoots(sources)) {
    texts.push_back(root.text);
    paths.push_back(root.mountPoint.string());
  }
  // "/" first, then by mount point; the later of two mounts at /data hides the earlier; a tmpfs
  // deep below /mnt is some program's, not a RAM disk the operator made.
  EXPECT_EQ(texts, (std::vector<std::string>{"/ [system]", "/data [store]", "/home []", "/media/cdrom [CD-ROM]",
                                             "/media/u/MY STICK [Removable]", "/mnt/nas (NETWORK)",
                                             "/mnt/ram (RAM DISK)"}));
  EXPECT_EQ(paths, (std::vector<std::string>{"/", "/data", "/home", "/media/cdrom", "/media/u/MY STICK", "/mnt/nas",
                                             "/mnt/ram"}));
}

// A mount table that cannot be read falls back to a single fixed root at "/".
TEST_F(FakeVolumes, WithoutAReadableTableTheWholeFileSystemIsOneFixedDisk) {
  sources.mountInfo = folder / "missing";
  const auto roots = browser::volumeRoots(sources);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots.front().mountPoint, "/");
  EXPECT_EQ(roots.front().kind, DriveKind::Fixed);
}

}  // namespace
