#pragma once
// Finding a design by the name a machine typed, under the shared access folder only. The walk
// never follows a symbolic link to a folder, skips a folder it has already seen (a bind mount
// looping back), stops at a fixed depth and when asked to, so no tree can hang it; a linked
// file counts only when it is a regular file inside the root. A name without extension matches
// design kinds only, a whole name the kinds the listing lists (isServedKind).

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folders {

inline constexpr int MaxWalkDepth = 64;

// Calls visit(folder, name, linkTarget) for every regular file under the canonical root,
// folder by folder in name order, a sub-folder walked when its turn comes. linkTarget is the
// resolved path of a symbolic link to a file inside the root, else null. Stops early when
// cancel (if given) turns true.
using WalkVisitor = std::function<void(const std::filesystem::path& folder, std::string_view name,
                                       const std::filesystem::path* linkTarget)>;
void walkFiles(const std::filesystem::path& canonicalRoot, const WalkVisitor& visit,
               const std::atomic<bool>* cancel = nullptr);

struct SearchResult {
  int count = 0;
  std::filesystem::path found;  // the last match; meaningful when count is 1
};

// Files of a design kind whose name without its last extension equals name (any ASCII case).
SearchResult findByBaseName(const std::filesystem::path& canonicalRoot, std::string_view name,
                            const std::atomic<bool>* cancel = nullptr);
// Files of a listed kind (isServedKind) whose whole name equals name (any ASCII case); folders
// never match.
SearchResult findByExactName(const std::filesystem::path& canonicalRoot, std::string_view name,
                             const std::atomic<bool>* cancel = nullptr);
// The lines of a search list: a line matches by its file name (without extension when
// withoutExtension), and counts only when it still names a regular file inside the root, of a
// design kind (without extension) or a listed kind (whole name); stale lines are passed over.
SearchResult findInSearchList(const std::vector<std::string>& lines, std::string_view name,
                              bool withoutExtension, const std::filesystem::path& canonicalRoot);

// The whole look-up of a name search: no access folder finds nothing; a name without '.' is
// taken without extension; the search list is used when one exists (searchList holds its
// lines), else the folder tree.
SearchResult findDesignByName(const std::optional<std::filesystem::path>& canonicalAccessFolder,
                              const std::optional<std::vector<std::string>>& searchList,
                              std::string_view name, const std::atomic<bool>* cancel = nullptr);

// Every design file under the root (paths, in walk order): the lines of a new search list.
std::vector<std::string> scanDesignFolder(const std::filesystem::path& canonicalRoot,
                                          const std::atomic<bool>* cancel = nullptr);

}  // namespace folders
