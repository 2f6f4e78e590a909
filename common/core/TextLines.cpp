#include "common/core/TextLines.h"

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

TextReadStatus statusOfOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return TextReadStatus::NotFound;
    case EISDIR:
      return TextReadStatus::NotRegularFile;
    default:
      return TextReadStatus::CannotOpen;
  }
}

// Reads until `size` bytes are in or the file ends (a file that shrank is taken as far as it went).
bool readUpTo(int fd, std::string& into, std::size_t size) {
  into.reserve(size);
  std::array<char, 64 * 1024> chunk;
  while (into.size() < size) {
    const std::size_t ask = std::min(chunk.size(), size - into.size());
    const ssize_t n = ::read(fd, chunk.data(), ask);
    if (n == -1) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    into.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

WriteResult writeCrLfTextFile(const std::filesystem::path& target, std::span<const std::string> lines) {
  std::string text;
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return writeFileAtomically(
      target, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string_view textReadStatusName(TextReadStatus status) {
  switch (status) {
    case TextReadStatus::Ok: return "ok";
    case TextReadStatus::NotFound: return "not found";
    case TextReadStatus::NotRegularFile: return "not a regular file";
    case TextReadStatus::TooLarge: return "too large";
    case TextReadStatus::CannotOpen: return "cannot be opened";
    case TextReadStatus::ReadError: return "read error";
  }
  return "";
}

std::vector<std::string> splitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      std::string_view last = text.substr(start);
      if (last.back() == '\r') last.remove_suffix(1);
      lines.emplace_back(last);
      break;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

TextFileLines readTextFileLines(const std::filesystem::path& path, std::uint64_t sizeCap) {
  TextFileLines result;
  // Devices are never opened; what is opened is checked again, as the path may have changed in
  // between. O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    result.status = TextReadStatus::NotRegularFile;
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
    result.status = TextReadStatus::CannotOpen;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = TextReadStatus::NotRegularFile;
    return result;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > sizeCap) {
    result.status = TextReadStatus::TooLarge;
    return result;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Bounded by the size the file had when opened: a file that grows meanwhile is not followed.
  std::string text;
  if (!readUpTo(fd, text, static_cast<std::size_t>(size))) {
    result.status = TextReadStatus::ReadError;
    return result;
  }
  result.lines = splitTextLines(text);
  result.status = TextReadStatus::Ok;
  return result;
}
