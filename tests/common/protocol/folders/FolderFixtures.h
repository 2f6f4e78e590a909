#pragma once
// Small trees for the folder service tests.

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

inline void makeFile(const std::filesystem::path& path, const std::string& bytes = "data") {
  std::filesystem::create_directories(path.parent_path());
  writeBytes(path, bytes);
}

// A DST-like file: three header bytes, then the 16-byte label, then filler.
inline std::string dstWithLabel(const std::string& label) {
  std::string bytes = "LA:" + label;
  bytes.resize(3 + 16, ' ');
  bytes += std::string(100, 'x');
  return bytes;
}

inline std::string text(const std::array<std::uint8_t, 16>& field, std::size_t length = 16) {
  return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(length));
}

inline bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }
