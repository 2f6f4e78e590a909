#pragma once
// The folder tree of the browser: the volumes at its top (one per mounted volume worth
// browsing, from the mount table, each with the kind label of a drive) and the sub-folders of
// a folder, read lazily when a node is expanded.

#include <filesystem>
#include <string>
#include <vector>

#include "common/formats/DriveKind.h"

namespace browser {

struct SubfolderList {
  std::vector<std::string> names;  // not hidden, sorted as the browser sorts names
  int error = 0;                   // errno when the folder could not be read
  std::string errorText;           // the system's text of that error, shown on expansion
  bool ok() const { return error == 0; }
};

// The sub-folders of a folder (symbolic links to folders count), hidden ones left out.
SubfolderList subfoldersOf(const std::filesystem::path& folder);
// Whether a folder holds any sub-folder, hidden ones included; stops at the first found.
bool hasSubfolders(const std::filesystem::path& folder);

struct VolumeRoot {
  std::filesystem::path mountPoint;  // the node's full path
  DriveKind kind = DriveKind::Fixed;
  std::string label;  // the file system's label, where it has one
  std::string text;   // the node's text: mount point and kind label
};

// The node text of a volume: "<mount point> [Removable]", "(NETWORK)", "[CD-ROM]",
// "(RAM DISK)", or "[<label>]" for a fixed disk.
std::string volumeNodeText(const std::filesystem::path& mountPoint, DriveKind kind, const std::string& label);

struct VolumeSources {
  std::filesystem::path mountInfo = "/proc/self/mountinfo";
  std::filesystem::path sysRoot = "/sys";
  std::filesystem::path labelFolder = "/dev/disk/by-label";  // links named by label to devices
};

// The tree's top nodes: "/" first, then the other volumes by mount point. Kernel and system
// mounts (proc, sys, dev, cgroup, snaps, most tmpfs, /boot, /run, /var/lib) are left out.
std::vector<VolumeRoot> volumeRoots(const VolumeSources& sources = {});

}  // namespace browser
