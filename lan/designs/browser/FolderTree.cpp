/*
 * Builds the folder tree's data: the volumes shown as top nodes and each node's sub-folders.
 * Sub-folders are found by reading the folder through one handle and looking at entry types,
 * stat-ing only links and entries of unknown type. volumeRoots reads the mount table, drops
 * kernel, system and container mounts, lets a later mount at one point replace an earlier one,
 * adds "/" when the table has none, and labels each root from the label folder's links.
 */
#include "lan/designs/browser/FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "common/services/MountTableVolumes.h"
#include "lan/designs/browser/DesignListing.h"

namespace browser {
namespace {

// Calls `visit` with each sub-folder's name until it returns false; errno of a folder that
// cannot be read, 0 otherwise.
template <typename Visit>
int forEachSubfolder(const std::filesystem::path& folder, Visit visit) {
  // Opened without following into file contents; O_NONBLOCK keeps a special folder from holding
  // the read.
  const int folderHandle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (folderHandle == -1) return errno;
  DIR* directory = ::fdopendir(folderHandle);
  if (!directory) {
    const int error = errno;
    ::close(folderHandle);
    return error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (!entry) {
      // errno is 0 at the normal end of the folder, so a listing that ran to its end reports no
      // error.
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folderEntry = entry->d_type == DT_DIR;
    // Only links and entries whose type readdir does not give are stat-ed; fstatat follows a link,
    // so a link to a folder counts as a folder.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      folderEntry = ::fstatat(folderHandle, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    // A visitor that returns false ends the reading early, and the result is then 0.
    if (folderEntry && !visit(name)) break;
  }
  ::closedir(directory);
  return error;
}

}  // namespace

SubfolderList subfoldersOf(const std::filesystem::path& folder) {
  SubfolderList list;
  list.error = forEachSubfolder(folder, [&](std::string_view name) {
    // Dot names are left out here, as the tree shows no hidden folder.
    if (name.front() != '.') list.names.emplace_back(name);
    return true;
  });
  if (list.error != 0) {
    // On an error the names already collected are dropped, so a node shows either all its
    // sub-folders or none.
    list.names.clear();
    list.errorText = std::generic_category().message(list.error);
  }
  std::sort(list.names.begin(), list.names.end(), browserNameLess);
  return list;
}

// Stops reading at the first sub-folder found; a folder that cannot be read gives false.
bool hasSubfolders(const std::filesystem::path& folder) {
  bool found = false;
  forEachSubfolder(folder, [&](std::string_view) {
    found = true;
    return false;
  });
  return found;
}

std::string volumeNodeText(const std::filesystem::path& mountPoint, DriveKind kind, const std::string& label) {
  std::string text = mountPoint.string();
  switch (kind) {
    case DriveKind::Removable: return text + " [Removable]";
    case DriveKind::Remote: return text + " (NETWORK)";
    case DriveKind::CdRom: return text + " [CD-ROM]";
    case DriveKind::RamDisk: return text + " (RAM DISK)";
    // Fixed disks and any other kind show the label in brackets: "/home" labelled "Data" gives
    // "/home [Data]".
    default: return text + " [" + label + "]";
  }
}

namespace {

bool oneOf(std::string_view value, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

bool below(const std::string& path, std::string_view folder) {
  // Only whole components count: "/media/x" is below "/media", "/mediax" is not.
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool atOrBelow(const std::string& path, std::string_view folder) { return path == folder || below(path, folder); }

// A mount point at most `depth` folders below `folder`.
bool mediaMount(const std::string& path, std::string_view folder, std::ptrdiff_t depth) {
  if (!below(path, folder)) return false;
  // Counts the separators after the prefix: "/media/user/x" leaves "/user/x", two separators, so
  // it passes a depth of 2; "/mnt/a/b" leaves two, failing a depth of 1.
  return std::count(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '/') <= depth;
}

// Kernel, system and container mounts: nothing an operator keeps designs on.
bool systemMount(const MountedVolume& mount) {
  if (oneOf(mount.fileSystem, {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
                               "bpf", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs",
                               "binfmt_misc", "efivarfs", "squashfs", "nsfs", "rpc_pipefs", "selinuxfs",
                               "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs"}))
    return true;
  const std::string point = mount.mountPoint.string();
  // The root folder is kept whatever its other properties.
  if (point == "/") return false;
  // A RAM disk counts where an operator mounts media (/mnt/x, /media/x, /media/user/x,
  // /run/media/user/x); other tmpfs mounts are the system's.
  if (mount.kind == DriveKind::RamDisk)
    return !(mediaMount(point, "/mnt", 1) || mediaMount(point, "/media", 2) || mediaMount(point, "/run/media", 2));
  // Checked before the "/run" rule below, which would otherwise drop media mounted under
  // /run/media.
  if (atOrBelow(point, "/run/media")) return false;
  for (std::string_view folder : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var/lib", "/etc", "/usr", "/tmp",
                                  "/var/tmp"})
    if (atOrBelow(point, folder)) return true;
  return false;
}

std::string linkLeaf(const std::filesystem::path& link) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  // Only the target's last component is kept; an unreadable or missing link gives an empty text.
  return error ? std::string() : target.filename().string();
}

// Names in the label folder escape unsafe bytes as \xHH.
std::string unescapeLabel(const std::string& name) {
  std::string label;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The test i + 3 < size ensures both hex digits exist, so "My\x20Disk" gives "My Disk" while a
    // trailing "\x2" is kept as written.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      label += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
      i += 3;
      continue;
    }
    label += name[i];
  }
  return label;
}

std::string labelOf(const VolumeSources& sources, const std::string& device) {
  // The device is matched by the leaf of its link under the system root's dev/block folder;
  // without one there is no label.
  const std::string deviceName = linkLeaf(sources.sysRoot / "dev" / "block" / device);
  if (deviceName.empty()) return {};
  std::error_code error;
  std::vector<std::string> found;
  // An iteration error ends the search quietly with what was found so far.
  for (std::filesystem::directory_iterator it(sources.labelFolder, error), end; !error && it != end; it.increment(error))
    if (linkLeaf(it->path()) == deviceName) found.push_back(it->path().filename().string());
  if (found.empty()) return {};
  // Several labels for one device: the alphabetically first name wins, so the choice does not
  // depend on the folder's order.
  std::sort(found.begin(), found.end());
  return unescapeLabel(found.front());
}

}  // namespace

std::vector<VolumeRoot> volumeRoots(const VolumeSources& sources) {
  const MountTableVolumes table(sources.mountInfo, sources.sysRoot);
  std::vector<MountedVolume> kept;
  for (MountedVolume& mount : table.MountedVolumes()) {
    if (systemMount(mount)) continue;
    // A later mount at the same point hides the earlier one.
    std::erase_if(kept, [&](const MountedVolume& k) { return k.mountPoint == mount.mountPoint; });
    kept.push_back(std::move(mount));
  }
  std::vector<VolumeRoot> roots;
  bool haveRoot = false;
  for (const MountedVolume& mount : kept) {
    VolumeRoot root;
    root.mountPoint = mount.mountPoint;
    root.kind = mount.kind;
    root.label = labelOf(sources, mount.device);
    root.text = volumeNodeText(root.mountPoint, root.kind, root.label);
    // Records whether the kept mounts include "/" so that the fallback below runs only when they
    // do not.
    haveRoot = haveRoot || root.mountPoint == "/";
    roots.push_back(std::move(root));
  }
  if (!haveRoot) {
    // A table without "/" (or none readable): the whole file system is one fixed disk.
    VolumeRoot root;
    root.mountPoint = "/";
    root.text = volumeNodeText(root.mountPoint, root.kind, root.label);
    roots.push_back(std::move(root));
  }
  // "/" always sorts first; the other roots follow by mount-point text.
  std::sort(roots.begin(), roots.end(), [](const VolumeRoot& a, const VolumeRoot& b) {
    if ((a.mountPoint == "/") != (b.mountPoint == "/")) return a.mountPoint == "/";
    return a.mountPoint.string() < b.mountPoint.string();
  });
  return roots;
}

}  // namespace browser
