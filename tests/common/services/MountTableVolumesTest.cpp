/*
 * Tests MountTableVolumes, which reads a table in mountinfo format and a sysfs tree, both the
 * machine's own unless other paths are given. From them it tells the kind of volume that holds a
 * path. Network file systems count as remote and tmpfs as a RAM disk. The removable flag decides
 * removable drives, and iso9660 or udf, read-only mounts and write-protected devices count as
 * CD-ROM. Anything else is fixed, and a path that cannot be looked at is Unknown. Frozen gives a
 * snapshot of the table for repeated look-ups, and MountedVolumes lists every mount with its kind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/services/MountTableVolumes.h"
#include "tests/support/TempFolder.h"

namespace {

// A mount table and a sysfs tree of our own, with mount points inside a temporary folder.
class FakeMounts {
 public:
  FakeMounts() {
    // The temporary path is made canonical so the mount points written into the table match the
    // paths looked up later.
    root_ = std::filesystem::canonical(dir_.path());
    for (const char* name : {"cd", "net", "ram", "usb", "usb/inner", "ro", "with space", "sd", "disk", "plain"})
      std::filesystem::create_directories(root_ / name);
    const std::string r = root_.string();
    // The table covers an optional "shared:5" tag before the "-" separator, a space escaped as
    // "\040", "cd" mounted twice, a mount nested inside "usb", and a line that is not a mount at
    // all.
    writeBytes(root_ / "mountinfo",
               "1 0 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
               "2 1 11:0 / " + r + "/cd ro - iso9660 /dev/sr0 ro\n"
               "3 1 0:50 / " + r + "/net rw - nfs4 server:/x rw\n"
               "4 1 0:51 / " + r + "/ram rw - tmpfs tmpfs rw,size=10k\n"
               "5 1 8:17 / " + r + "/usb rw shared:5 - vfat /dev/sdb1 rw\n"
               "6 5 8:4 / " + r + "/usb/inner rw - ext4 /dev/sda4 rw\n"
               "7 1 8:2 / " + r + "/ro ro - ext4 /dev/sda2 ro\n"
               "8 1 8:3 / " + r + "/with\\040space rw - ext4 /dev/sda3 rw\n"
               "9 1 179:1 / " + r + "/sd rw - ext4 /dev/mmcblk0p1 rw\n"
               "10 1 8:5 / " + r + "/disk rw - ext4 /dev/sda5 rw\n"
               "11 1 0:52 / " + r + "/cd ro - ext4 /dev/sda6 ro\n"
               "garbage line\n");
    const auto sys = root_ / "sys";
    // sdb1 is a partition of a removable disk; sysfs links the device number to it.
    std::filesystem::create_directories(sys / "devices/usb/block/sdb/sdb1");
    writeBytes(sys / "devices/usb/block/sdb/removable", "1\n");
    std::filesystem::create_directories(sys / "dev/block");
    // Device 8:17 links to partition sdb1, and the removable flag "1" sits in the disk folder
    // above it. The test expects the "usb" mount to come out removable.
    std::filesystem::create_directory_symlink("../../devices/usb/block/sdb/sdb1", sys / "dev/block/8:17");
    // 8:5 carries its own removable flag "0" and stays fixed. 179:1 carries ro "1", so its card
    // counts as CD-ROM.
    std::filesystem::create_directories(sys / "dev/block/8:5");
    writeBytes(sys / "dev/block/8:5/removable", "0\n");
    std::filesystem::create_directories(sys / "dev/block/179:1");
    writeBytes(sys / "dev/block/179:1/ro", "1\n");
    // A real file, so the test can look up a path lying below a file.
    writeBytes(root_ / "plain" / "file.txt", "x");
  }
  const std::filesystem::path& root() const { return root_; }
  MountTableVolumes volumes() const { return MountTableVolumes(root_ / "mountinfo", root_ / "sys"); }

 private:
  TempFolder dir_;
  std::filesystem::path root_;
};

}  // namespace

TEST(MountTableVolumes, KindsFromTheMountTable) {
  FakeMounts mounts;
  const MountTableVolumes volumes = mounts.volumes();
  const auto& r = mounts.root();
  struct Case {
    std::filesystem::path path;
    DriveKind kind;
  };
  const Case cases[] = {
      {r / "net" / "a.tap", DriveKind::Remote},
      {r / "ram" / "a.tap", DriveKind::RamDisk},
      {r / "usb" / "a.tap", DriveKind::Removable},               // the disk's flag
      {r / "usb" / "no" / "such" / "folder" / "a.tap", DriveKind::Removable},
      {r / "usb" / "inner" / "a.tap", DriveKind::Fixed},         // the deepest mount decides
      {r / "ro" / "a.tap", DriveKind::CdRom},                    // read-only mount
      {r / "sd" / "a.tap", DriveKind::CdRom},                    // write-protected card
      {r / "with space" / "a.tap", DriveKind::Fixed},
      {r / "disk" / "a.tap", DriveKind::Fixed},
      {r / "cd" / "a.tap", DriveKind::CdRom},  // mounted over: the last mount counts (ro ext4)
      {r / "plain" / "a.tap", DriveKind::Fixed},                 // on "/"
      {r / "plain" / "file.txt" / "a.tap", DriveKind::Fixed},    // below a file: the file's volume
  };
  // The table read once for a burst of look-ups answers the same.
  const std::shared_ptr<const VolumeInfo> frozen = volumes.Frozen();
  ASSERT_NE(frozen, nullptr);
  // Each path is asked both of the live object and of the snapshot, and both must give the same
  // kind.
  for (const Case& c : cases) {
    EXPECT_EQ(volumes.DriveKindOf(c.path), c.kind) << c.path;
    EXPECT_EQ(frozen->DriveKindOf(c.path), c.kind) << "read once: " << c.path;
  }
}

TEST(MountTableVolumes, AFrozenTableKeepsTheMountsItWasMadeFrom) {
  FakeMounts mounts;
  const MountTableVolumes volumes = mounts.volumes();
  const std::shared_ptr<const VolumeInfo> frozen = volumes.Frozen();
  const auto design = mounts.root() / "net" / "a.tap";
  // The network share is unmounted after the table was read.
  writeBytes(mounts.root() / "mountinfo", "1 0 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n");
  EXPECT_EQ(volumes.DriveKindOf(design), DriveKind::Fixed);
  EXPECT_EQ(frozen->DriveKindOf(design), DriveKind::Remote);
  EXPECT_EQ(volumes.Frozen()->DriveKindOf(design), DriveKind::Fixed);
  // No table: every path a fixed disk.
  const auto none = MountTableVolumes(mounts.root() / "missing", mounts.root() / "sys").Frozen();
  EXPECT_EQ(none->DriveKindOf(design), DriveKind::Fixed);
}

TEST(MountTableVolumes, EveryMountInTableOrderWithItsKind) {
  FakeMounts mounts;
  const auto& r = mounts.root().string();
  std::vector<std::string> listed;
  for (const MountedVolume& volume : mounts.volumes().MountedVolumes())
    listed.push_back(volume.mountPoint.string() + " " + volume.fileSystem + " " + volume.device + " " +
                     std::to_string(static_cast<int>(volume.kind)));
  // Kinds: 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk; the garbage line is no mount.
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "/ ext4 8:1 3", r + "/cd iso9660 11:0 5", r + "/net nfs4 0:50 4", r + "/ram tmpfs 0:51 6",
                        r + "/usb vfat 8:17 2", r + "/usb/inner ext4 8:4 3", r + "/ro ext4 8:2 5",
                        r + "/with space ext4 8:3 3", r + "/sd ext4 179:1 5", r + "/disk ext4 8:5 3",
                        r + "/cd ext4 0:52 5"}));
  // Without a table the list is empty.
  EXPECT_TRUE(MountTableVolumes(mounts.root() / "missing", mounts.root() / "sys").MountedVolumes().empty());
}

TEST(MountTableVolumes, CdRomFileSystemAndUnreadableTable) {
  FakeMounts mounts;
  writeBytes(mounts.root() / "mountinfo2",
             "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 11:0 / " + mounts.root().string() + "/cd ro - udf /dev/sr0 ro\n");
  EXPECT_EQ(MountTableVolumes(mounts.root() / "mountinfo2", mounts.root() / "sys").DriveKindOf(mounts.root() / "cd"),
            DriveKind::CdRom);
  // With the table missing, even the root folder counts as fixed.
  EXPECT_EQ(MountTableVolumes(mounts.root() / "missing", mounts.root() / "sys").DriveKindOf(mounts.root()),
            DriveKind::Fixed);
  // The machine's own table gives some kind for an existing folder, and never blocks.
  EXPECT_NE(MountTableVolumes().DriveKindOf(mounts.root()), DriveKind::Unknown);
}

TEST(MountTableVolumes, PathThatCannotBeLookedAtIsOfUnknownKind) {
  FakeMounts mounts;
  ::chmod(mounts.root().c_str(), 0755);
  // The folder "closed" gets no permissions at all, so nothing inside it can be examined.
  std::filesystem::create_directory(mounts.root() / "closed");
  ::chmod((mounts.root() / "closed").c_str(), 0);
  const std::filesystem::path design = mounts.root() / "closed" / "a.tap";
  const MountTableVolumes volumes = mounts.volumes();
  int kind = -1;
  if (::geteuid() != 0) {
    kind = static_cast<int>(volumes.DriveKindOf(design));
  } else {
    // Root looks into any folder: ask as an ordinary user.
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
      ::_exit(static_cast<int>(volumes.DriveKindOf(design)));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    kind = WEXITSTATUS(status);
  }
  ::chmod((mounts.root() / "closed").c_str(), 0755);
  EXPECT_EQ(kind, static_cast<int>(DriveKind::Unknown));
}
