#include "lan/designs/browser/FolderOpening.h"

#include <sys/stat.h>

namespace browser {
namespace {

std::string withSeparator(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool isFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The number of leading characters of `path` that the volume `root` covers, component by
// component ("/home" covers "/home/a/", not "/homework/"); 0 when it covers none.
std::size_t coverage(const std::string& path, const std::string& root) {
  const std::string folder = withSeparator(root);
  if (path.compare(0, folder.size(), folder) != 0) return 0;
  return folder.size();
}

}  // namespace

FolderOpenPlan planOpenFolder(std::string_view path, std::string_view currentFolder,
                              const std::vector<std::filesystem::path>& volumeRoots) {
  FolderOpenPlan plan;
  if (path == currentFolder) return plan;
  plan.act = true;
  plan.currentFolder = std::string(path);
  // Only the folder part counts: up to and including the last separator.
  const std::size_t lastSeparator = path.rfind('/');
  if (lastSeparator == std::string_view::npos || path.front() != '/') return plan;
  const std::string folder(path.substr(0, lastSeparator + 1));

  // The volume is the deepest mount point that holds the folder.
  std::string volume;
  std::size_t covered = 0;
  for (const auto& root : volumeRoots) {
    const std::string candidate = root.string();
    if (candidate.empty() || candidate.front() != '/') continue;
    const std::size_t length = coverage(folder, candidate);
    if (length > covered) {
      covered = length;
      volume = candidate;
    }
  }
  if (volume.empty()) return plan;
  std::string node = withSeparator(volume);
  if (!isFolder(node)) return plan;
  plan.nodes.push_back(node);

  std::size_t at = node.size();
  while (at < folder.size()) {
    const std::size_t next = folder.find('/', at);
    const std::string part = folder.substr(at, next - at);
    at = next + 1;
    if (part.empty()) continue;  // "//"
    // A step the tree does not show ends the walk: "." and "..", hidden folders, anything
    // that is no folder.
    if (part == "." || part == ".." || part.front() == '.') break;
    const std::string child = node + part + '/';
    if (!isFolder(child)) break;
    node = child;
    plan.nodes.push_back(node);
  }
  plan.listedFolder = node;
  return plan;
}

std::optional<std::string> initialFolderFrom(std::string_view stored) {
  if (stored.empty() || stored == "0") return std::nullopt;
  const std::string folder = withSeparator(std::string(stored));
  if (folder.front() != '/' || !isFolder(folder)) return std::nullopt;
  return folder;
}

}  // namespace browser
