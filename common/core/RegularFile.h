#pragma once
// Reading a file from disk as untrusted input: only regular files are opened, and the open
// never waits (a FIFO or device named like the file asked for is refused instead of blocking
// the program); a file over the size cap is refused before anything is read, or read only up
// to the cap when the caller wants the start of it.

#include <cstdint>
#include <filesystem>
#include <optional>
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

// A regular file opened under the same checks as readRegularFile, for callers that take its
// bytes piece by piece rather than holding the whole file.
class RegularFileReader {
 public:
  RegularFileReader(const std::filesystem::path& path, std::uint64_t sizeCap, OverCap overCap);
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;
  ~RegularFileReader();

  // Ok once open; the reads below may still fail with ReadError.
  FileReadStatus Status() const { return status_; }
  // The bytes that will be read at most: the size when opened, bounded by the cap.
  std::size_t Size() const { return wanted_; }
  // The next bytes, as many as fit `into`; an empty view at the end (a file that shrank ends
  // early), nothing on a read error (Status() then says ReadError).
  std::optional<MutableByteView> Read(MutableByteView into);

 private:
  int fd_ = -1;
  FileReadStatus status_ = FileReadStatus::CannotOpen;
  std::size_t wanted_ = 0;
  std::size_t done_ = 0;
};

// The bytes of a regular file, bounded by the size it had when opened (a file that grows
// meanwhile is not followed; one that shrinks is taken as far as it went).
RegularFileBytes readRegularFile(const std::filesystem::path& path, std::uint64_t sizeCap, OverCap overCap);
