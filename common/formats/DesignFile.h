#pragma once
// Reading a design (or sidecar) file from disk as untrusted input: only regular files are
// opened, and the open never waits (a FIFO or device named like a design is refused instead
// of blocking the program); a file over the size cap is refused before anything is read.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/core/Bytes.h"

enum class DesignReadStatus {
  Ok,
  NotFound,        // nothing at that path
  NotRegularFile,  // a folder, FIFO, device or socket
  TooLarge,        // over the cap
  CannotOpen,      // permission or other open failure
  ReadError,       // the file went short or failed while being read
};

std::string_view designReadStatusName(DesignReadStatus status);

inline constexpr std::uint64_t DesignFileSizeCap = 64ull * 1024 * 1024;

struct DesignFileBytes {
  DesignReadStatus status = DesignReadStatus::CannotOpen;
  Bytes bytes;
  explicit operator bool() const { return status == DesignReadStatus::Ok; }
};

// The whole file, when it is a regular file of at most sizeCap bytes.
DesignFileBytes readDesignFile(const std::filesystem::path& path,
                               std::uint64_t sizeCap = DesignFileSizeCap);
// At most maxBytes from the start of a regular file (of any size).
DesignFileBytes readDesignPrefix(const std::filesystem::path& path, std::size_t maxBytes);
