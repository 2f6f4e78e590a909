#pragma once
// The volume layer of the program: what kind of volume a path lies on, told from the mount
// table (/proc/self/mountinfo) and the block devices' flags in sysfs, so that the rules
// written for drive letters (removable, fixed, network, CD-ROM, RAM disk) have a meaning here.
//
//  - iso9660 and udf file systems are CD-ROMs;
//  - network file systems (NFS, SMB/CIFS, sshfs, 9p and the like) are remote;
//  - tmpfs and ramfs are RAM disks;
//  - a local file system mounted read-only, or on a read-only device, counts as a CD-ROM:
//    its designs get their sidecars from the data folder, as a CD's do;
//  - a device whose sysfs "removable" flag is set (its own or its disk's) is removable;
//  - anything else is a fixed disk.
// A path whose nearest existing folder cannot be looked at is of unknown kind. When the mount
// table itself cannot be read every path counts as a fixed disk.
//
// The two roots can be pointed at a prepared folder, which is how tests give it a mount table.

#include <filesystem>
#include <string>
#include <vector>

#include "common/formats/DriveKind.h"

struct MountedVolume {
  std::filesystem::path mountPoint;
  std::string fileSystem;  // "ext4", "nfs4", "tmpfs", ...
  std::string device;      // "major:minor"
  DriveKind kind = DriveKind::Fixed;
};

class MountTableVolumes final : public VolumeInfo {
 public:
  explicit MountTableVolumes(std::filesystem::path mountInfo = "/proc/self/mountinfo",
                             std::filesystem::path sysRoot = "/sys");

  DriveKind DriveKindOf(const std::filesystem::path& path) const override;
  // The mount table read once; each mount's kind is told the first time a path on it is asked
  // about. Safe to ask from several threads.
  std::shared_ptr<const VolumeInfo> Frozen() const override;
  // Every mount of the table in its order, each with the kind a path on it has. Empty when
  // the table cannot be read.
  std::vector<MountedVolume> MountedVolumes() const;

 private:
  std::filesystem::path mountInfo_;
  std::filesystem::path sysRoot_;
};
