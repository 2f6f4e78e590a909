/*
 * Finds a design's ".zv1" sidecar: the exact name first, then a scan of the design's folder that
 * ignores letter case.
 */
#include "SidecarLookup.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::filesystem::path> findSidecarOf(const std::filesystem::path& designPath) {
  std::filesystem::path wanted = designPath;
  wanted.replace_extension(".zv1");
  std::error_code error;
  if (std::filesystem::is_regular_file(wanted, error)) return wanted;
  std::vector<std::filesystem::path> matches;
  const std::string name = wanted.filename().string();
  // An empty parent path means the current directory.
  std::filesystem::directory_iterator entries(wanted.parent_path().empty() ? "." : wanted.parent_path(), error);
  // An error ends the scan quietly. Of several case variants, such as A.ZV1 and a.zv1, the
  // smallest path (A.ZV1) is returned, so the pick does not depend on directory order.
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (equalsIgnoringCase(entries->path().filename().string(), name) && entries->is_regular_file(error))
      matches.push_back(entries->path());
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}
