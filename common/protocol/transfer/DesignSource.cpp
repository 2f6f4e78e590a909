/*
 * Opens a design file read-only, takes only a regular file, and keeps the descriptor with the size
 * and identity fstat gave at open. readAt then reads byte ranges from that one descriptor by
 * position, retrying after signals. With a non-empty root, open refuses a link in the path's last
 * place and checks, through the descriptor's /proc/self/fd entry, that the file actually opened
 * lies inside the root. readSmallFile wraps one open and one read from offset 0. Every failure
 * leaves a text in error().
 */
#include "common/protocol/transfer/DesignSource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "common/protocol/folders/FolderEntries.h"

namespace {

// Turns an errno value into its message in the generic category.
std::string systemText(int errorNumber) { return std::generic_category().message(errorNumber); }

// The path the open descriptor really names, whatever the path it was opened by has become.
std::optional<std::filesystem::path> openedPath(int fd) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  // A failed read, an empty target or one that is not absolute gives no path, which open then
  // treats as outside the root.
  if (error || path.empty() || !path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

// The moved-from source is left with handle -1, so its destructor closes nothing.
DesignSource::DesignSource(DesignSource&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      size_(other.size_),
      identity_(other.identity_),
      error_(std::move(other.error_)) {}

DesignSource& DesignSource::operator=(DesignSource&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed before the other one is taken over, so it is not
    // leaked.
    close();
    handle_ = std::exchange(other.handle_, -1);
    size_ = other.size_;
    identity_ = other.identity_;
    error_ = std::move(other.error_);
  }
  return *this;
}

DesignSource::Status DesignSource::open(const std::filesystem::path& path, const std::filesystem::path& canonicalRoot) {
  // A failed open leaves the source closed, with size 0 and an empty identity.
  close();
  error_.clear();
  const bool confined = !canonicalRoot.empty();
  int fd;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  int openFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // With O_NOFOLLOW, a link in the last place of the path makes the open fail with ELOOP.
  if (confined) openFlags |= O_NOFOLLOW;
  // Retried while a signal interrupts the open.
  do {
    fd = ::open(path.c_str(), openFlags);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    const int error = errno;
    // ELOOP counts as a swapped link only when confined; unconfined, it falls through to
    // CannotOpen.
    if (confined && error == ELOOP) {
      error_ = "a link stands where the file was";
      return Status::OutsideRoot;
    }
    error_ = systemText(error);
    // Only a missing file or a missing folder on the path is NotFound; any other failure, such as
    // EACCES, is CannotOpen.
    return error == ENOENT || error == ENOTDIR ? Status::NotFound : Status::CannotOpen;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error_ = systemText(errno);
    ::close(fd);
    return Status::CannotOpen;
  }
  // Refuses a FIFO, a device or a directory; O_NONBLOCK has kept the open from waiting on a FIFO.
  if (!S_ISREG(info.st_mode)) {
    error_ = "not a regular file";
    ::close(fd);
    return Status::NotRegularFile;
  }
  if (confined) {
    const auto opened = openedPath(fd);
    // The check is on the path the descriptor names now, not on the path it was opened by.
    if (!opened || !folders::isInside(*opened, canonicalRoot)) {
      error_ = "outside the shared folder";
      ::close(fd);
      return Status::OutsideRoot;
    }
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Clears O_NONBLOCK so reads behave as usual; if F_GETFL fails, the flag stays set.
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  handle_ = fd;
  // The size is the one fstat gave at open; readAt does not check it again.
  size_ = static_cast<std::uint64_t>(info.st_size);
  identity_ = Identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), size_,
                       static_cast<std::int64_t>(info.st_mtim.tv_sec), static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
  return Status::Ok;
}

void DesignSource::close() {
  if (handle_ != -1) {
    ::close(handle_);
    handle_ = -1;
  }
  // A closed source reports size 0 and a zero identity.
  size_ = 0;
  identity_ = {};
}

bool DesignSource::readAt(std::uint64_t offset, MutableByteView out) {
  if (handle_ == -1) {
    error_ = systemText(EBADF);
    return false;
  }
  std::size_t done = 0;
  // An empty out returns true without reading.
  while (done < out.size()) {
    // pread reads at offset + done without moving the descriptor's own file position.
    const ssize_t got = ::pread(handle_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got == -1) {
      if (errno == EINTR) continue;
      error_ = systemText(errno);
      return false;
    }
    // End of file before out is full means the file is now shorter than asked.
    if (got == 0) {
      error_ = "the file ended early";
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool readSmallFile(const std::filesystem::path& path, std::size_t maxSize, Bytes& out, std::string* error,
                   const std::filesystem::path& canonicalRoot) {
  DesignSource source;
  if (source.open(path, canonicalRoot) != DesignSource::Status::Ok) {
    if (error) *error = source.error();
    return false;
  }
  // A larger file is cut, not refused: with 10000 bytes and maxSize 4096, only bytes 0..4095 are
  // read.
  const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), maxSize));
  out.assign(size, 0);
  if (!source.readAt(0, out)) {
    if (error) *error = source.error();
    // On a failed read, out is left empty rather than partly filled.
    out.clear();
    return false;
  }
  return true;
}
