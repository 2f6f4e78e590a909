#pragma once
// The file a transfer reads its blocks from. Only a regular file is taken: a FIFO or a
// device would block the program or stream without end. The file stays open for the whole
// transfer, so the blocks come from one file even when the path is replaced meanwhile.
//
// A file a machine asked for is opened confined to the shared folder's canonical root: the
// path (already checked to lie inside) is opened without following a link in its last place,
// and the file actually opened must still lie inside the root. So a file swapped for a link,
// or a folder on its path swapped for one, between the check and the open is refused rather
// than sent from outside.

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/core/Bytes.h"

class DesignSource {
 public:
  enum class Status { Ok, NotFound, NotRegularFile, CannotOpen, OutsideRoot };

  DesignSource() = default;
  DesignSource(const DesignSource&) = delete;
  DesignSource& operator=(const DesignSource&) = delete;
  DesignSource(DesignSource&& other) noexcept;
  DesignSource& operator=(DesignSource&& other) noexcept;
  ~DesignSource() { close(); }

  // An empty root: not confined (a file the operator chose).
  Status open(const std::filesystem::path& path, const std::filesystem::path& canonicalRoot = {});
  void close();
  bool isOpen() const { return handle_ != -1; }
  std::uint64_t size() const { return size_; }

  // Which file, in which state, is open: the same values mean the same bytes.
  struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    auto operator<=>(const Identity&) const = default;
  };
  const Identity& identity() const { return identity_; }

  // Fills out with the file's bytes from offset; false (with error()) when the file gives
  // fewer bytes than asked (it shrank) or cannot be read.
  bool readAt(std::uint64_t offset, MutableByteView out);

  // The system's words for the last failure.
  const std::string& error() const { return error_; }

 private:
  int handle_ = -1;
  std::uint64_t size_ = 0;
  Identity identity_;
  std::string error_;
};

// Reads a whole small file (at most maxSize bytes, regular files only); false when it cannot.
// With a root, the file is opened confined to it as above.
bool readSmallFile(const std::filesystem::path& path, std::size_t maxSize, Bytes& out, std::string* error = nullptr,
                   const std::filesystem::path& canonicalRoot = {});
