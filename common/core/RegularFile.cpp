#include "common/core/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ != -1) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

FileReadStatus statusOfOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileReadStatus::NotFound;
    case EISDIR:
      return FileReadStatus::NotRegularFile;
    default:
      return FileReadStatus::CannotOpen;
  }
}

// Appends until `size` bytes are in or the file ends; false on a read error. The bytes go
// through a small buffer: growing the vector to the full size first would write every byte
// of a large file twice (zeros, then the data).
bool readFully(int fd, Bytes& into, std::size_t size) {
  into.reserve(size);
  std::array<std::uint8_t, 64 * 1024> chunk;
  while (into.size() < size) {
    const std::size_t ask = std::min(chunk.size(), size - into.size());
    const ssize_t n = ::read(fd, chunk.data(), ask);
    if (n == -1) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    into.insert(into.end(), chunk.begin(), chunk.begin() + n);
  }
  return true;
}

}  // namespace

RegularFileBytes readRegularFile(const std::filesystem::path& path, std::uint64_t sizeCap, OverCap overCap) {
  RegularFileBytes result;
  // Devices are never opened (opening some has effects of its own); what is opened is checked
  // again, as the path may have changed in between. O_NONBLOCK: opening a FIFO for reading
  // would otherwise wait for a writer forever.
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    result.status = FileReadStatus::NotRegularFile;
    return result;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    result.status = statusOfOpenError(errno);
    return result;
  }
  Descriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.status = FileReadStatus::CannotOpen;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = FileReadStatus::NotRegularFile;
    return result;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (overCap == OverCap::Refuse && size > sizeCap) {
    result.status = FileReadStatus::TooLarge;
    return result;
  }
  const std::size_t wanted = static_cast<std::size_t>(size < sizeCap ? size : sizeCap);
  // Back to blocking reads for a regular file (the flag has no effect there, but be plain).
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A file that shrank while being read is taken as far as it went.
  if (!readFully(fd, result.bytes, wanted)) {
    result.bytes = Bytes();
    result.status = FileReadStatus::ReadError;
    return result;
  }
  result.status = FileReadStatus::Ok;
  return result;
}

std::string_view fileReadStatusName(FileReadStatus status) {
  switch (status) {
    case FileReadStatus::Ok: return "ok";
    case FileReadStatus::NotFound: return "not found";
    case FileReadStatus::NotRegularFile: return "not a regular file";
    case FileReadStatus::TooLarge: return "too large";
    case FileReadStatus::CannotOpen: return "cannot be opened";
    case FileReadStatus::ReadError: return "read error";
  }
  return "";
}
