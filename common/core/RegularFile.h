#pragma once
// Reading a file from disk as untrusted input: only regular files are opened, and the open
// never waits (a FIFO or device named like the file asked for is refused instead of blocking
// the program); a file over the size cap is refused before anything is read, or read only up
// to the cap when the caller wants the start of it.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/core/Bytes.h"

enum class FileReadStatus {
  Ok,
  NotFound,        // nothing at that path
  NotRegularFile,  // a folder, FIFO, device or socket
  TooLarge,        // over the cap
  CannotOpen,      // permission or other open failure
  ReadError,       // the file failed while being read
};

std::string_view fileReadStatusName(FileReadStatus status);

struct RegularFileBytes {
  FileReadStatus status = FileReadStatus::CannotOpen;
  Bytes bytes;  // empty unless the status is Ok
  explicit operator bool() const { return status == FileReadStatus::Ok; }
};

enum class OverCap { Refuse, ReadUpToCap };

// The bytes of a regular file, bounded by the size it had when opened (a file that grows
// meanwhile is not followed; one that shrinks is taken as far as it went).
RegularFileBytes readRegularFile(const std::filesystem::path& path, std::uint64_t sizeCap, OverCap overCap);
