#include "common/core/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::fail(const char* what, int errorNumber) {
  if (!failed_) {
    failed_ = true;
    error_ = std::string(what) + ": " + std::generic_category().message(errorNumber);
  }
}

bool AtomicFileWriter::Open() {
  Discard();
  failed_ = false;
  error_.clear();
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  std::string leaf = ".";
  leaf += target_.filename().string();
  leaf += ".XXXXXX";
  std::string pattern = (folder / leaf).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd == -1) {
    fail("cannot create a temporary file", errno);
    return false;
  }
  handle_ = fd;
  temporary_ = name.data();
  // Keep the permissions an existing file had; a new one gets the usual 0666 & ~umask.
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    ::fchmod(fd, existing.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (handle_ == -1) {
    if (!failed_) fail("file not open", EBADF);
    return false;
  }
  if (failed_) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    ssize_t put = ::write(handle_, bytes, size);
    if (put == -1) {
      if (errno == EINTR) continue;
      fail("write failed", errno);
      return false;
    }
    if (put == 0) {
      fail("write failed", EIO);
      return false;
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

namespace {
// Renames without replacing: renameat2 where the file system has it, else a hard link (which
// never replaces either), else a check just before an ordinary rename (file systems without
// links, such as FAT on removable media).
int renameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) == 0) {
    ::unlink(from);
    return 0;
  }
  if (errno == EEXIST) return -1;
  struct stat existing {};
  if (::lstat(to, &existing) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}
}  // namespace

bool AtomicFileWriter::Commit(bool replaceExisting) {
  if (handle_ == -1) {
    if (!failed_) fail("file not open", EBADF);
    return false;
  }
  if (!failed_ && ::fsync(handle_) != 0) fail("flush failed", errno);
  if (::close(handle_) != 0 && !failed_) fail("close failed", errno);
  handle_ = -1;
  if (failed_) {
    Discard();
    return false;
  }
  const int renamed = replaceExisting ? ::rename(temporary_.c_str(), target_.c_str())
                                     : renameNoReplace(temporary_.c_str(), target_.c_str());
  if (renamed != 0) {
    fail("rename failed", errno);
    Discard();
    return false;
  }
  temporary_.clear();
  // Make the rename itself durable.
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd != -1) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void AtomicFileWriter::Discard() {
  if (handle_ != -1) {
    ::close(handle_);
    handle_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

WriteResult writeFileAtomically(const std::filesystem::path& target, ByteView bytes) {
  AtomicFileWriter writer(target);
  if (writer.Open() && writer.Write(bytes) && writer.Commit()) return {true, {}};
  return {false, writer.Error()};
}

std::filesystem::path fileBehindLinks(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target;
}

WriteResult writeLinkedFileAtomically(const std::filesystem::path& path, ByteView bytes) {
  return writeFileAtomically(fileBehindLinks(path), bytes);
}
