/*
 * Walks the tree under a canonical root depth first, each folder's entries in name order, and
 * hands each regular file it reaches, and each symbolic link that resolves to a regular file
 * inside the root, to a visitor. The name searches and the design scan are all visitors on this
 * one walk. findWhere joins a kind rule and a name test into a visitor that counts matches and
 * keeps the last path. findDesignByName picks the search list or the tree, and base-name or
 * whole-name matching, by whether the name holds a dot.
 */
#include "common/protocol/folders/DesignSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <utility>

#include "common/formats/DesignFileKind.h"
#include "common/protocol/folders/FolderEntries.h"
#include "common/protocol/folders/ShortNameTable.h"

namespace fs = std::filesystem;

namespace folders {
namespace {

// State of one walk: root and visitor are held by reference, so a Walker must not outlive the call
// that built it; seen spans all recursive calls so a folder reached twice is read once.
struct Walker {
  const fs::path& root;
  const WalkVisitor& visit;
  const std::atomic<bool>* cancel;
  std::set<std::pair<dev_t, ino_t>> seen;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  void walk(const fs::path& folder, int depth) {
    // Depth is 0 at the root, so a folder 64 levels down is still read and one at 65 returns at
    // once.
    if (depth > MaxWalkDepth || cancelled()) return;
    // O_NOFOLLOW makes the open fail when the path's last element is a symbolic link, so a link to
    // a folder is not entered.
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle == -1) return;
    struct stat status {};
    // The device and inode pair identifies the folder itself, so a bind mount leading back to a
    // folder already walked fails the emplace and is closed unread.
    if (::fstat(handle, &status) != 0 || !seen.emplace(status.st_dev, status.st_ino).second) {
      ::close(handle);
      return;
    }
    DIR* directory = ::fdopendir(handle);
    if (!directory) {
      ::close(handle);
      return;
    }
    // Entries are collected and the stream closed before any recursion, so streams do not pile up
    // with depth and the order can be sorted.
    std::vector<std::pair<std::string, unsigned char>> entries;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      unsigned char type = entry->d_type;
      // Some file systems give no type in the entry; fstatat without following links supplies the
      // entry's own kind, and a failing call leaves it unknown so the entry is dropped.
      if (type == DT_UNKNOWN) {
        struct stat entryStatus {};
        type = ::fstatat(handle, entry->d_name, &entryStatus, AT_SYMLINK_NOFOLLOW) != 0 ? DT_UNKNOWN
               : S_ISDIR(entryStatus.st_mode)                                          ? DT_DIR
               : S_ISREG(entryStatus.st_mode)                                          ? DT_REG
               : S_ISLNK(entryStatus.st_mode)                                          ? DT_LNK
                                                                                       : DT_UNKNOWN;
      }
      if (type == DT_DIR || type == DT_REG || type == DT_LNK) entries.emplace_back(std::string(name), type);
    }
    ::closedir(directory);
    std::sort(entries.begin(), entries.end());

    for (const auto& [name, type] : entries) {
      // Checked before each entry so a long folder stops promptly, not only at the next folder.
      if (cancelled()) return;
      if (type == DT_DIR) {
        walk(folder / name, depth + 1);
      } else if (type == DT_REG) {
        visit(folder, name, nullptr);
      } else if (auto target = regularFileInside(folder / name, root)) {
        visit(folder, name, &*target);
      }
    }
  }
};

bool isDesign(std::string_view name) { return designFileKindOf(fs::path(name)) != DesignFileKind::None; }

// The kinds a search takes: by base name the design kinds, by whole name what the listing lists.
using KindRule = bool (*)(std::string_view fileName);
KindRule kindRuleFor(bool withoutExtension) { return withoutExtension ? &isDesign : &isServedKind; }

// Only the last dot counts: "A.B.DST" gives "A.B"; a name with no dot comes back whole.
std::string_view withoutLastExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string_view fileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The walk runs on after a second match, so count is the full number of matches; found is
// overwritten each time and ends as the last one visited.
SearchResult findWhere(const fs::path& root, const std::atomic<bool>* cancel, KindRule kind,
                       const std::function<bool(std::string_view)>& matches) {
  SearchResult result;
  walkFiles(
      root,
      [&](const fs::path& folder, std::string_view name, const fs::path* linkTarget) {
        // For a link the kind is tested first on the link's own name, then on its target's.
        if (!kind(name) || !matches(name)) return;
        // A link found under a served name must lead to a file of a served kind as well.
        if (linkTarget && !kind(linkTarget->filename().string())) return;
        ++result.count;
        result.found = linkTarget ? *linkTarget : folder / name;
      },
      cancel);
  return result;
}

}  // namespace

void walkFiles(const fs::path& canonicalRoot, const WalkVisitor& visit, const std::atomic<bool>* cancel) {
  Walker walker{canonicalRoot, visit, cancel, {}};
  walker.walk(canonicalRoot, 0);
}

SearchResult findByBaseName(const fs::path& canonicalRoot, std::string_view name,
                            const std::atomic<bool>* cancel) {
  // "FLOWER" matches both "flower.dst" and "Flower.DSB", giving count 2.
  return findWhere(canonicalRoot, cancel, kindRuleFor(true),
                   [&](std::string_view file) { return equalsIgnoringCase(withoutLastExtension(file), name); });
}

SearchResult findByExactName(const fs::path& canonicalRoot, std::string_view name,
                             const std::atomic<bool>* cancel) {
  return findWhere(canonicalRoot, cancel, kindRuleFor(false),
                   [&](std::string_view file) { return equalsIgnoringCase(file, name); });
}

SearchResult findInSearchList(const std::vector<std::string>& lines, std::string_view name,
                              bool withoutExtension, const fs::path& canonicalRoot) {
  SearchResult result;
  const KindRule kind = kindRuleFor(withoutExtension);
  for (const std::string& line : lines) {
    const std::string_view file = fileNameOf(line);
    const std::string_view compared = withoutExtension ? withoutLastExtension(file) : file;
    if (!equalsIgnoringCase(compared, name) || !kind(file)) continue;
    // A matching line is resolved again now; a file gone, turned into a folder or now outside the
    // root is skipped, and the resolved name is checked too, as a line may be a link to another
    // kind.
    auto path = regularFileInside(line, canonicalRoot);
    if (path && kind(path->filename().string())) {
      ++result.count;
      result.found = *path;
    }
  }
  return result;
}

SearchResult findDesignByName(const std::optional<fs::path>& canonicalAccessFolder,
                              const std::optional<std::vector<std::string>>& searchList,
                              std::string_view name, const std::atomic<bool>* cancel) {
  if (!canonicalAccessFolder || name.empty()) return {};
  // Any dot turns off base-name matching, so "A.B" is compared as a whole name.
  const bool withoutExtension = name.find('.') == std::string_view::npos;
  // With a search list the tree is not walked and cancel goes unused.
  if (searchList) return findInSearchList(*searchList, name, withoutExtension, *canonicalAccessFolder);
  return withoutExtension ? findByBaseName(*canonicalAccessFolder, name, cancel)
                          : findByExactName(*canonicalAccessFolder, name, cancel);
}

std::vector<std::string> scanDesignFolder(const fs::path& canonicalRoot, const std::atomic<bool>* cancel) {
  std::vector<std::string> paths;
  walkFiles(
      canonicalRoot,
      [&](const fs::path& folder, std::string_view name, const fs::path*) {
        // A linked design is recorded under its link's path, not its target.
        if (isDesign(name)) paths.push_back((folder / name).string());
      },
      cancel);
  return paths;
}

}  // namespace folders
