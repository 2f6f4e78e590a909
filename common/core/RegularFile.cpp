#include "common/core/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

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

}  // namespace

RegularFileReader::RegularFileReader(const std::filesystem::path& path, std::uint64_t sizeCap, OverCap overCap) {
  // Devices are never opened (opening some has effects of its own); what is opened is checked
  // again, as the path may have changed in between. O_NONBLOCK: opening a FIFO for reading
  // would otherwise wait for a writer forever.
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    status_ = FileReadStatus::NotRegularFile;
    return;
  }
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd_ == -1 && errno == EINTR);
  if (fd_ == -1) {
    status_ = statusOfOpenError(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    status_ = FileReadStatus::CannotOpen;
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    status_ = FileReadStatus::NotRegularFile;
    return;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (overCap == OverCap::Refuse && size > sizeCap) {
    status_ = FileReadStatus::TooLarge;
    return;
  }
  wanted_ = static_cast<std::size_t>(size < sizeCap ? size : sizeCap);
  // Back to blocking reads for a regular file (the flag has no effect there, but be plain).
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  status_ = FileReadStatus::Ok;
}

RegularFileReader::~RegularFileReader() {
  if (fd_ != -1) ::close(fd_);
}

std::optional<MutableByteView> RegularFileReader::Read(MutableByteView into) {
  if (status_ != FileReadStatus::Ok) return std::nullopt;
  const std::size_t ask = std::min(into.size(), wanted_ - done_);
  if (ask == 0) return MutableByteView{};
  for (;;) {
    const ssize_t n = ::read(fd_, into.data(), ask);
    if (n == -1) {
      if (errno == EINTR) continue;
      status_ = FileReadStatus::ReadError;
      return std::nullopt;
    }
    // A file that shrank while being read is taken as far as it went.
    if (n == 0) wanted_ = done_;
    done_ += static_cast<std::size_t>(n);
    return into.first(static_cast<std::size_t>(n));
  }
}

RegularFileBytes readRegularFile(const std::filesystem::path& path, std::uint64_t sizeCap, OverCap overCap) {
  RegularFileBytes result;
  RegularFileReader file(path, sizeCap, overCap);
  result.status = file.Status();
  if (result.status != FileReadStatus::Ok) return result;
  // The bytes go through a small buffer: growing the vector to the full size first would
  // write every byte of a large file twice (zeros, then the data).
  result.bytes.reserve(file.Size());
  std::array<std::uint8_t, 64 * 1024> chunk;
  for (;;) {
    const std::optional<MutableByteView> piece = file.Read(chunk);
    if (!piece) {
      result.bytes = Bytes();
      result.status = FileReadStatus::ReadError;
      return result;
    }
    if (piece->empty()) break;
    result.bytes.insert(result.bytes.end(), piece->begin(), piece->end());
  }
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
