#include "common/protocol/transfer/DesignSource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace {
std::string systemText(int errorNumber) { return std::generic_category().message(errorNumber); }
}  // namespace

DesignSource::DesignSource(DesignSource&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_), error_(std::move(other.error_)) {}

DesignSource& DesignSource::operator=(DesignSource&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, -1);
    size_ = other.size_;
    error_ = std::move(other.error_);
  }
  return *this;
}

DesignSource::Status DesignSource::open(const std::filesystem::path& path) {
  close();
  error_.clear();
  int fd;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    const int error = errno;
    error_ = systemText(error);
    return error == ENOENT || error == ENOTDIR ? Status::NotFound : Status::CannotOpen;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error_ = systemText(errno);
    ::close(fd);
    return Status::CannotOpen;
  }
  if (!S_ISREG(info.st_mode)) {
    error_ = "not a regular file";
    ::close(fd);
    return Status::NotRegularFile;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(info.st_size);
  return Status::Ok;
}

void DesignSource::close() {
  if (handle_ != -1) {
    ::close(handle_);
    handle_ = -1;
  }
  size_ = 0;
}

bool DesignSource::readAt(std::uint64_t offset, MutableByteView out) {
  if (handle_ == -1) {
    error_ = systemText(EBADF);
    return false;
  }
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(handle_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got == -1) {
      if (errno == EINTR) continue;
      error_ = systemText(errno);
      return false;
    }
    if (got == 0) {
      error_ = "the file ended early";
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool readSmallFile(const std::filesystem::path& path, std::size_t maxSize, Bytes& out, std::string* error) {
  DesignSource source;
  if (source.open(path) != DesignSource::Status::Ok) {
    if (error) *error = source.error();
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), maxSize));
  out.assign(size, 0);
  if (!source.readAt(0, out)) {
    if (error) *error = source.error();
    out.clear();
    return false;
  }
  return true;
}
