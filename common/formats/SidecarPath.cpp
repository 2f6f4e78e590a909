#include "common/formats/SidecarPath.h"

#include <cerrno>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerAscii(c);
  return lower;
}

// 1: a regular file; 0: not there (or not a file); -errno: the look-up itself failed.
int probe(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode) ? 1 : 0;
  if (errno == ENOENT || errno == ENOTDIR) return 0;
  return -errno;
}

bool operator<(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}
bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The sidecar names of one folder, in any spelling, by their lower-case form, as a listing
// found them. Reading a folder of designs asks for the sidecar of every design; listing the
// folder for each design that has none (most .dst files) made reading a folder quadratic.
struct FolderSidecars {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  // A listing is only reused while the folder is unchanged, and only when the folder's last
  // change lies in an earlier clock tick than the listing: a name added in the same tick as
  // the listing would otherwise leave the modification time as it was.
  bool reusable = false;
  std::unordered_map<std::string, std::vector<std::string>> names;
};

class SidecarFolderCache {
 public:
  // The spellings of `wanted` (lower case) in `folder`, sorted by name.
  std::vector<std::string> spellings(const std::filesystem::path& folder, const std::string& wanted) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    const std::string key = folder.string();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = folders_.find(key);
      if (found != folders_.end() && found->second->reusable && found->second->device == info.st_dev &&
          found->second->inode == info.st_ino && found->second->modified == info.st_mtim)
        return namesIn(*found->second, wanted);
    }
    // Listed outside the lock: several threads may list one folder at once, which only
    // costs time; the last listing stays.
    auto listed = std::make_shared<FolderSidecars>();
    timespec listedAt{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &listedAt);
    listed->device = info.st_dev;
    listed->inode = info.st_ino;
    listed->modified = info.st_mtim;
    listed->reusable = info.st_mtim < listedAt;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::string name = it->path().filename().string();
      const std::string lower = lowerAscii(name);
      if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".zv1") != 0) continue;
      listed->names[lower].push_back(std::move(name));
    }
    for (auto& entry : listed->names) std::sort(entry.second.begin(), entry.second.end());
    listings_.fetch_add(1, std::memory_order_relaxed);
    std::vector<std::string> result = namesIn(*listed, wanted);
    std::lock_guard<std::mutex> lock(mutex_);
    // The folders of one session are few; a program that walks many starts afresh now and then.
    if (folders_.size() >= MaximumFolders) folders_.clear();
    folders_[key] = std::move(listed);
    return result;
  }

  std::uint64_t listings() const { return listings_.load(std::memory_order_relaxed); }

 private:
  static constexpr std::size_t MaximumFolders = 64;

  static std::vector<std::string> namesIn(const FolderSidecars& folder, const std::string& wanted) {
    const auto found = folder.names.find(wanted);
    return found == folder.names.end() ? std::vector<std::string>{} : found->second;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const FolderSidecars>> folders_;
  std::atomic<std::uint64_t> listings_{0};
};

SidecarFolderCache& folderCache() {
  static SidecarFolderCache cache;
  return cache;
}

}  // namespace

std::filesystem::path sidecarPathFor(const std::filesystem::path& designPath) {
  std::filesystem::path sidecar = designPath;
  sidecar.replace_extension(".zv1");
  return sidecar;
}

SidecarLookup findSidecar(const std::filesystem::path& designPath) {
  SidecarLookup lookup;
  const std::filesystem::path lower = sidecarPathFor(designPath);
  std::filesystem::path upper = designPath;
  upper.replace_extension(".ZV1");
  for (const auto& candidate : {lower, upper}) {
    const int state = probe(candidate);
    if (state == 1) {
      lookup.found = candidate;
      return lookup;
    }
    if (state < 0) {
      lookup.error = -state;
      return lookup;
    }
  }
  std::filesystem::path folder = designPath.parent_path();
  if (folder.empty()) folder = ".";
  // A listing may be older than the file: each name is checked again.
  for (const std::string& name : folderCache().spellings(folder, lowerAscii(lower.filename().string()))) {
    if (probe(folder / name) == 1) {
      lookup.found = folder / name;
      break;
    }
  }
  return lookup;
}

std::uint64_t sidecarFolderListings() { return folderCache().listings(); }

std::optional<std::filesystem::path> locateSidecar(const std::filesystem::path& designPath,
                                                   const SidecarSearch& search) {
  if (search.placement == SidecarPlacement::BesideDesign) return findSidecar(designPath).found;
  const DriveKind kind = search.volumes ? search.volumes->DriveKindOf(designPath) : DriveKind::Fixed;
  switch (kind) {
    case DriveKind::Unknown:
    case DriveKind::NoRootDirectory:
      return std::nullopt;
    case DriveKind::CdRom: {
      if (search.temporaryRoot.empty()) return std::nullopt;
      const std::filesystem::path folder = search.temporaryRoot / std::string(search.readOnlyMediaFolder);
      std::error_code ignored;
      std::filesystem::create_directory(folder, ignored);
      return findSidecar(folder / designPath.filename()).found;
    }
    case DriveKind::Removable:
    case DriveKind::Fixed:
    case DriveKind::Remote:
    case DriveKind::RamDisk:
      break;
  }
  return findSidecar(designPath).found;
}
