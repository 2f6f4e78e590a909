#include "common/formats/SidecarPath.h"

#include <cerrno>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// 1: a regular file; 0: not there (or not a file); -errno: the look-up itself failed.
int probe(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode) ? 1 : 0;
  if (errno == ENOENT || errno == ENOTDIR) return 0;
  return -errno;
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
  const std::string wanted = lower.filename().string();
  std::vector<std::filesystem::path> matches;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (sameIgnoringCase(it->path().filename().string(), wanted)) matches.push_back(it->path());
  }
  std::sort(matches.begin(), matches.end());
  for (const auto& match : matches) {
    if (probe(match) == 1) {
      lookup.found = match;
      break;
    }
  }
  return lookup;
}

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
