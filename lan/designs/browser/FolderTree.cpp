#include "lan/designs/browser/FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "lan/designs/browser/DesignListing.h"

namespace browser {
namespace {

// Calls `visit` with each sub-folder's name until it returns false; errno of a folder that
// cannot be read, 0 otherwise.
template <typename Visit>
int forEachSubfolder(const std::filesystem::path& folder, Visit visit) {
  const int folderHandle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folderEntry = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      folderEntry = ::fstatat(folderHandle, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    if (folderEntry && !visit(name)) break;
  }
  ::closedir(directory);
  return error;
}

}  // namespace

SubfolderList subfoldersOf(const std::filesystem::path& folder) {
  SubfolderList list;
  list.error = forEachSubfolder(folder, [&](std::string_view name) {
    if (name.front() != '.') list.names.emplace_back(name);
    return true;
  });
  if (list.error != 0) {
    list.names.clear();
    list.errorText = std::generic_category().message(list.error);
  }
  std::sort(list.names.begin(), list.names.end(), browserNameLess);
  return list;
}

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
    default: return text + " [" + label + "]";
  }
}

std::vector<VolumeRoot> volumeRoots(const VolumeSources&) {
  VolumeRoot root;
  root.mountPoint = "/";
  root.text = volumeNodeText(root.mountPoint, root.kind, root.label);
  return {root};
}

}  // namespace browser
