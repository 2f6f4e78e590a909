#include "common/core/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// How many writers of one file can each have a temporary file of their own name at once; a
// writer beyond them gets one of a random name (see AtomicFileWriter::Open). Each name costs the
// next write of the file one look-up.
constexpr int NamedTemporaries = 4;

// The temporary files of a target are ".<name>.zvtmp0" to ".<name>.zvtmp3": the next write of the
// same file finds what a killed writer left by these names alone, never by listing the folder,
// so a write costs the same beside ten files or ten thousand. The shape (a dot, the name, a dot,
// six letters or digits) is the one the start-up clean-up and the folder listings know.
std::string temporaryLeafOf(const std::filesystem::path& target, int slot) {
  std::string leaf = ".";
  leaf += target.filename().string();
  leaf += ".zvtmp";
  leaf += static_cast<char>('0' + slot);
  return leaf;
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary file `name` (in the folder open as `folder`, or a path from the current
// folder with AT_FDCWD) when it is a leftover: the program's own kind of file, of this user, that
// no live writer holds.
bool removeLeftover(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd == -1) return false;
  struct stat opened {}, named {};
  const bool removed = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named) &&
                       ::unlinkat(folder, name, 0) == 0;
  ::close(fd);
  return removed;
}

std::size_t removeLeftoversIn(int folder, const std::filesystem::path& target) {
  std::size_t removed = 0;
  // Relative to the folder's descriptor, or else as paths that differ in their last character.
  std::string name = folder == AT_FDCWD ? (folderOf(target) / temporaryLeafOf(target, 0)).string()
                                        : temporaryLeafOf(target, 0);
  for (int slot = 0; slot < NamedTemporaries; ++slot) {
    name.back() = static_cast<char>('0' + slot);
    if (removeLeftover(folder, name.c_str())) ++removed;
  }
  return removed;
}

// True when the new file `fd` is the one at `path` and this writer holds its lock. Between making
// the file and taking its lock, another save's clean-up may take it for a leftover: the file at
// the name is then no longer this one. A file system without locks (some network shares) keeps
// the file unlocked; no clean-up removes an unlocked file there, as none can take its lock either.
bool holdsItsName(int fd, const char* path) {
  struct stat opened {}, named {};
  const bool heldElsewhere = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  return !heldElsewhere && ::fstat(fd, &opened) == 0 && ::lstat(path, &named) == 0 && sameFile(opened, named);
}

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

// The process's umask as the kernel tells it in /proc/self/status, none where that cannot be
// read (no /proc mounted). umask() itself would tell it only by setting it: for that instant
// every file or folder another thread makes would be open to all, and this code runs beside
// the program's other threads, in the codec plug-ins too, loaded for one call at any time.
std::optional<mode_t> currentUmask() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd == -1) return std::nullopt;
  std::string status;
  char chunk[1024];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == -1 && errno == EINTR) continue;
    if (got <= 0) break;
    status.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  // "Umask:\t0022"
  constexpr std::string_view Label = "\nUmask:";
  const std::size_t at = status.find(Label);
  if (at == std::string::npos) return std::nullopt;
  std::size_t i = at + Label.size();
  while (i < status.size() && (status[i] == ' ' || status[i] == '\t')) ++i;
  mode_t mask = 0;
  std::size_t digits = 0;
  for (; i < status.size() && status[i] >= '0' && status[i] <= '7'; ++i, ++digits) mask = mask * 8 + (status[i] - '0');
  if (digits == 0 || digits > 4 || mask > 0777) return std::nullopt;
  return mask;
}

AtomicFileWriter::StepHook stepHook = nullptr;

void step(AtomicFileWriter::Step reached) {
  if (stepHook) stepHook(reached);
}

}  // namespace

void AtomicFileWriter::SetStepHook(StepHook hook) { stepHook = hook; }

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::fail(const char* what, int errorNumber) {
  if (!failed_) {
    failed_ = true;
    errorNumber_ = errorNumber;
    error_ = std::string(what) + ": " + std::generic_category().message(errorNumber);
  }
}

bool AtomicFileWriter::Open() {
  Discard();
  failed_ = false;
  errorNumber_ = 0;
  error_.clear();
  // The first name that is free or holds a leftover, which is removed and the name taken. A name
  // that a clean-up took from under this writer is tried again, a bounded number of times.
  for (int slot = 0, tries = 0; slot < NamedTemporaries && handle_ == -1 && tries < 4 * NamedTemporaries; ++tries) {
    const std::filesystem::path name = folderOf(target_) / temporaryLeafOf(target_, slot);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd == -1) {
      if (errno != EEXIST) {
        fail("cannot create a temporary file", errno);
        return false;
      }
      // Another writer's file, or one that is not this program's to remove: the next name.
      if (!removeLeftover(AT_FDCWD, name.c_str())) ++slot;
      continue;
    }
    if (holdsItsName(fd, name.c_str())) {
      handle_ = fd;
      temporary_ = name;
    } else {
      ::close(fd);
    }
  }
  // Every name taken (more writers of this file at once than names, or files at those names that
  // are not this user's): a random name, so that the save is still made. This is the one file a
  // later write cannot find should its writer be killed; only a start-up clean-up of the folder
  // (the program's own folder, for the files written there) removes it then.
  if (handle_ == -1) {
    const std::string pattern = (folderOf(target_) / ("." + target_.filename().string() + ".XXXXXX")).string();
    for (int attempt = 0; attempt < 8 && handle_ == -1; ++attempt) {
      std::vector<char> name(pattern.begin(), pattern.end());
      name.push_back('\0');
      const int fd = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd == -1) {
        fail("cannot create a temporary file", errno);
        return false;
      }
      if (holdsItsName(fd, name.data())) {
        handle_ = fd;
        temporary_ = name.data();
      } else {
        ::close(fd);
      }
    }
  }
  if (handle_ == -1) {
    fail("cannot create a temporary file", EAGAIN);
    return false;
  }
  // Keep the permissions an existing file had; a new one gets the usual 0666 & ~umask. Where
  // the umask cannot be read, a new file keeps the owner-only mode it was made with: never
  // more open than the umask allows.
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    ::fchmod(handle_, existing.st_mode & 07777);
  } else if (const std::optional<mode_t> mask = currentUmask()) {
    ::fchmod(handle_, 0666 & ~*mask);
  }
  step(Step::Opened);
  return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (handle_ == -1) {
    if (!failed_) fail("file not open", EBADF);
    return false;
  }
  if (failed_) return false;
  synced_ = false;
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
  step(Step::Written);
  return true;
}

bool AtomicFileWriter::Sync() {
  if (handle_ == -1) {
    if (!failed_) fail("file not open", EBADF);
    return false;
  }
  if (failed_) return false;
  if (!synced_ && ::fsync(handle_) != 0) {
    fail("flush failed", errno);
    return false;
  }
  if (!synced_) {
    synced_ = true;
    step(Step::Synced);
  }
  return true;
}

bool AtomicFileWriter::Commit(bool replaceExisting) {
  if (!Sync()) {
    Discard();
    return false;
  }
  // The descriptor, and with it the lock, stays open until the file has its name, so that no
  // clean-up takes the finished file for a leftover; its data is on disk already.
  const int renamed = replaceExisting ? ::rename(temporary_.c_str(), target_.c_str())
                                     : renameNoReplace(temporary_.c_str(), target_.c_str());
  if (renamed != 0) {
    fail("rename failed", errno);
    Discard();
    return false;
  }
  temporary_.clear();
  step(Step::Placed);
  ::close(handle_);
  handle_ = -1;
  synced_ = false;
  // Make the rename itself durable; the folder's descriptor serves the look-ups for leftovers too.
  const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder != -1) ::fsync(folder);
  removeLeftoversIn(folder != -1 ? folder : AT_FDCWD, target_);
  if (folder != -1) ::close(folder);
  return true;
}

void AtomicFileWriter::Discard() {
  // The name goes before the lock does, so that no clean-up meets an unlocked file of a writer.
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  if (handle_ != -1) {
    ::close(handle_);
    handle_ = -1;
  }
  synced_ = false;
}

std::size_t AtomicFileWriter::RemoveLeftoversOf(const std::filesystem::path& target) {
  if (target.filename().empty()) return 0;
  return removeLeftoversIn(AT_FDCWD, target);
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
