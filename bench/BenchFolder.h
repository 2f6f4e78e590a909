#pragma once
// A new private folder under the system's temporary folder for one benchmark's files, or an
// empty path when none could be made. The benchmark removes it when it ends.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

inline std::filesystem::path makeBenchFolder() {
  const std::string pattern = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) return {};
  return std::filesystem::path(name.data());
}
