#include "common/core/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

// The leaf AtomicFileWriter gives its temporary file: "." + the file's name + "." + six letters
// or digits (mkostemp's alphabet).
bool isTemporaryOf(std::string_view leaf, std::string_view target) {
  constexpr std::size_t Suffix = 7;  // ".XXXXXX"
  if (leaf.size() != 1 + target.size() + Suffix || leaf.front() != '.') return false;
  if (leaf.substr(1, target.size()) != target || leaf[1 + target.size()] != '.') return false;
  for (char c : leaf.substr(leaf.size() - Suffix + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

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
  const std::string pattern = (folder / leaf).string();
  // The lock tells a live writer's temporary file from a leftover. Between making the file and
  // taking its lock, another save's clean-up may take it for a leftover: the file at the name
  // is then no longer this one, and a fresh one is made.
  for (int attempt = 0; attempt < 8 && handle_ == -1; ++attempt) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd == -1) {
      fail("cannot create a temporary file", errno);
      return false;
    }
    struct stat opened {}, named {};
    // A file system without locks (some network shares) keeps the file unlocked; no clean-up
    // removes an unlocked file there, as none can take its lock either.
    const bool heldElsewhere = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!heldElsewhere && ::fstat(fd, &opened) == 0 && ::lstat(name.data(), &named) == 0 &&
        sameFile(opened, named)) {
      handle_ = fd;
      temporary_ = name.data();
    } else {
      ::close(fd);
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
  // Make the rename itself durable.
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd != -1) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  RemoveLeftoversOf(target_);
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
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string name = target.filename().string();
  if (name.empty()) return 0;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return 0;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(listing))
    if (isTemporaryOf(entry->d_name, name)) candidates.emplace_back(entry->d_name);
  ::closedir(listing);

  std::size_t removed = 0;
  for (const std::string& leaf : candidates) {
    const std::filesystem::path path = folder / leaf;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1) continue;
    struct stat opened {}, named {};
    // Only the program's own kind of file, of this user, that no live writer holds.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named) &&
        ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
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
