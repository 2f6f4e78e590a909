/*
 * Lists one folder and resolves paths against a canonical shared root. isInside is the containment
 * test that regularFileInside and readFolder rely on to drop anything a link leads outside;
 * listedKindOf decides which file names are served. The type of each entry comes from its
 * directory entry, falling back to fstatat when the file system gives none.
 */
#include "common/protocol/folders/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/formats/DesignFileKind.h"

namespace fs = std::filesystem;

namespace folders {
namespace {

EntryType typeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return EntryType::Folder;
  if (S_ISREG(mode)) return EntryType::File;
  return EntryType::Other;
}

}  // namespace

// Compares whole path elements, so "/srv/share/a" is inside "/srv/share" but "/srv/shared" is not,
// since "shared" differs from "share".
bool isInside(const fs::path& canonicalPath, const fs::path& canonicalRoot) {
  auto path = canonicalPath.begin();
  for (auto root = canonicalRoot.begin(); root != canonicalRoot.end(); ++root, ++path) {
    // A trailing separator of the root shows up as an empty last element.
    if (root->empty() && std::next(root) == canonicalRoot.end()) break;
    if (path == canonicalPath.end() || *path != *root) return false;
  }
  return true;
}

std::optional<fs::path> canonicalFolder(const fs::path& folder) {
  if (folder.empty()) return std::nullopt;
  std::error_code error;
  fs::path canonical = fs::canonical(folder, error);
  // The second error check catches a failing is_directory, which returns false and sets error.
  if (error || !fs::is_directory(canonical, error) || error) return std::nullopt;
  return canonical;
}

std::optional<fs::path> regularFileInside(const fs::path& path, const fs::path& canonicalRoot) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  // Canonicalising first resolves every link, so containment is judged on the real target; stat
  // then confirms a regular file.
  if (error || !isInside(canonical, canonicalRoot)) return std::nullopt;
  struct stat status {};
  if (::stat(canonical.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return canonical;
}

std::vector<FolderItem> readFolder(const fs::path& folder, const fs::path& canonicalRoot) {
  std::vector<FolderItem> items;
  // Without O_NOFOLLOW, so a folder reached through a link inside the root can be read.
  const int folderHandle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderHandle == -1) return items;
  DIR* directory = ::fdopendir(folderHandle);
  if (!directory) {
    ::close(folderHandle);
    return items;
  }
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderItem item;
    item.name = std::string(name);
    item.path = folder / item.name;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat status {};
      // If fstatat fails the type stays unknown and the entry falls through as Other; any kind
      // other than link, folder or file maps to DT_FIFO, which also ends as Other.
      if (::fstatat(folderHandle, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISLNK(status.st_mode) ? DT_LNK : S_ISDIR(status.st_mode) ? DT_DIR
                                                  : S_ISREG(status.st_mode) ? DT_REG : DT_FIFO;
    }
    if (type == DT_DIR) {
      item.type = EntryType::Folder;
    } else if (type == DT_REG) {
      item.type = EntryType::File;
    } else if (type == DT_LNK) {
      // A link leading outside, or to nothing, keeps type Other and its own unresolved path.
      std::error_code error;
      fs::path target = fs::canonical(item.path, error);
      struct stat status {};
      if (!error && isInside(target, canonicalRoot) && ::stat(target.c_str(), &status) == 0) {
        item.type = typeOfMode(status.st_mode);
        item.path = std::move(target);
      }
    }
    items.push_back(std::move(item));
  }
  ::closedir(directory);
  // Byte order, so upper-case names sort before lower-case ones.
  std::sort(items.begin(), items.end(),
            [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
  return items;
}

ListedKind listedKindOf(std::string_view fileName) {
  // Design kinds are tried first; only then the extension rules below.
  switch (designFileKindOf(fs::path(fileName))) {
    case DesignFileKind::Tap: return ListedKind::Tap;
    case DesignFileKind::Dst: return ListedKind::Dst;
    case DesignFileKind::Dsb: return ListedKind::Dsb;
    case DesignFileKind::Dsz: return ListedKind::Dsz;
    case DesignFileKind::None: break;
  }
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return ListedKind::None;
  const std::string_view extension = fileName.substr(dot + 1);
  // Or-ing 0x20 folds ASCII upper case to lower, so "A.DAT" and "a.dat" give Dat and "x.U01" gives
  // U; a trailing dot leaves an empty extension and gives None.
  if (extension.size() == 3 && (extension[0] | 0x20) == 'd' && (extension[1] | 0x20) == 'a' &&
      (extension[2] | 0x20) == 't')
    return ListedKind::Dat;
  if (!extension.empty() && (extension[0] | 0x20) == 'u') return ListedKind::U;
  return ListedKind::None;
}

}  // namespace folders
