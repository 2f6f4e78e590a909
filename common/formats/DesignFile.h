#pragma once
// Reading a design (or sidecar) file from disk as untrusted input: only regular files are
// opened, and the open never waits (a FIFO or device named like a design is refused instead
// of blocking the program); a file over the size cap is refused before anything is read.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/core/RegularFile.h"

// The statuses and bytes of the shared regular-file reader, under the names design code uses.
using DesignReadStatus = FileReadStatus;
using DesignFileBytes = RegularFileBytes;

inline std::string_view designReadStatusName(DesignReadStatus status) { return fileReadStatusName(status); }

inline constexpr std::uint64_t DesignFileSizeCap = 64ull * 1024 * 1024;

// The whole file, when it is a regular file of at most sizeCap bytes.
DesignFileBytes readDesignFile(const std::filesystem::path& path,
                               std::uint64_t sizeCap = DesignFileSizeCap);
// At most maxBytes from the start of a regular file (of any size).
DesignFileBytes readDesignPrefix(const std::filesystem::path& path, std::size_t maxBytes);
