#pragma once
// A new private folder under the system's temporary folder for one benchmark's files, or an
// empty path when none could be made. The benchmark removes it when it ends, or holds it in an
// OwnedBenchFolder, which removes it with everything in it.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline std::filesystem::path makeBenchFolder() {
  const std::string pattern = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) return {};
  return std::filesystem::path(name.data());
}

class OwnedBenchFolder {
 public:
  OwnedBenchFolder() : path_(makeBenchFolder()) {}
  ~OwnedBenchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  OwnedBenchFolder(const OwnedBenchFolder&) = delete;
  OwnedBenchFolder& operator=(const OwnedBenchFolder&) = delete;

  // Empty when no folder could be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
