/*
 * Wraps open, read, write and close on one descriptor and repeats each call that a signal
 * interrupts; a handle of -1 marks a closed object.
 */
#include "common/core/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool TDataRead::Open(const std::filesystem::path& path) {
  Close();
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  handle_ = fd;
  return fd != -1;
}

bool TDataRead::Read(void* buffer, std::size_t n, std::size_t* bytesRead) {
  if (bytesRead) *bytesRead = 0;
  // A request for zero bytes answers false, the same answer as end of file or an error.
  if (handle_ == -1 || n == 0) return false;
  ssize_t got;
  do {
    got = ::read(handle_, buffer, n);
  } while (got == -1 && errno == EINTR);
  // 0 is end of file and -1 an error; both leave *bytesRead at 0.
  if (got <= 0) return false;
  if (bytesRead) *bytesRead = static_cast<std::size_t>(got);
  return true;
}

void TDataRead::Close() {
  if (handle_ != -1) {
    ::close(handle_);
    handle_ = -1;
  }
}

bool TDataWrite::Open(const std::filesystem::path& path) {
  Close();
  int fd;
  do {
    // The process umask narrows mode 0666, and an existing file is emptied at once, before any
    // byte is written.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd == -1 && errno == EINTR);
  handle_ = fd;
  return fd != -1;
}

bool TDataWrite::Write(const void* buffer, std::size_t n) {
  if (handle_ == -1) return false;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (n > 0) {
    ssize_t put = ::write(handle_, bytes, n);
    if (put == -1) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that puts nothing would repeat forever, so it ends the call as a failure.
    if (put == 0) return false;
    bytes += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool TDataWrite::Close() {
  if (handle_ == -1) return true;
  int result = ::close(handle_);
  // The handle is dropped even when close fails, so the destructor never closes it a second time.
  handle_ = -1;
  return result == 0;
}
