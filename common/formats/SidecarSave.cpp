#include "common/formats/SidecarSave.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "common/core/AtomicFile.h"
#include "common/formats/DesignFile.h"
#include "common/formats/SidecarPath.h"

namespace {

constexpr std::uint64_t RecordSize = SidecarOffset::Size;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  bool Close() {
    if (fd_ == -1) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool writeAt(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, data, size, offset);
    if (put == -1 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
    offset += put;
  }
  return true;
}

int openForWriting(const std::filesystem::path& path, int extraFlags) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags, 0666);
  } while (fd == -1 && errno == EINTR);
  return fd;
}

SidecarSaveOutcome writeInPlace(int fd, const SidecarHeader& record) {
  const auto& image = record.Data();
  if (!writeAt(fd, image.data(), image.size(), 0) || ::fsync(fd) != 0) return SidecarSaveOutcome::WriteFailed;
  return SidecarSaveOutcome::Saved;
}

}  // namespace

SidecarSaveOutcome rewriteSidecar(const std::filesystem::path& sidecar, const SidecarHeader& record) {
  Descriptor file(openForWriting(sidecar, 0));
  if (file.get() == -1) return SidecarSaveOutcome::WriteProtected;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return SidecarSaveOutcome::WriteProtected;
  const std::uint8_t probe = 0x55;
  if (!writeAt(file.get(), &probe, 1, 0)) return SidecarSaveOutcome::ProbeFailed;

  // The bytes after the record stay as they are.
  Bytes tail;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > RecordSize) {
    DesignFileBytes whole = readDesignFile(sidecar, DesignFileSizeCap);
    if (!whole || whole.bytes.size() <= RecordSize) return writeInPlace(file.get(), record);
    tail.assign(whole.bytes.begin() + static_cast<std::ptrdiff_t>(RecordSize), whole.bytes.end());
  }

  // Replace the real file, not a symbolic link that points at it.
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(sidecar, error);
  if (error) target = sidecar;
  AtomicFileWriter writer(target);
  const auto& image = record.Data();
  if (writer.Open() && writer.Write(image.data(), image.size()) && writer.Write(tail) && writer.Commit())
    return SidecarSaveOutcome::Saved;
  // A folder that takes no new file (no permission, no room for a second copy) may still
  // hold a writable sidecar, as the probe showed: the record goes over the old one in place.
  writer.Discard();
  return writeInPlace(file.get(), record);
}

namespace {

SidecarSaveResult saveExisting(const std::filesystem::path& sidecar, SidecarHeader& record,
                               const SidecarValues& putDialogValues) {
  SidecarHeader updated = record;
  if (putDialogValues) putDialogValues(updated);
  const SidecarSaveOutcome outcome = rewriteSidecar(sidecar, updated);
  if (outcome == SidecarSaveOutcome::Saved) record = updated;
  return {outcome, sidecar};
}

SidecarSaveResult createAndSave(const std::filesystem::path& sidecar, SidecarHeader& record,
                                const SidecarValues& putDialogValues) {
  Descriptor file(openForWriting(sidecar, O_CREAT | O_EXCL));
  if (file.get() == -1) {
    // Made by someone else in the meantime: save over it as over any existing sidecar.
    if (errno == EEXIST) return saveExisting(sidecar, record, putDialogValues);
    return {SidecarSaveOutcome::CannotCreate, sidecar};
  }
  SidecarHeader updated = record;
  if (putDialogValues) putDialogValues(updated);
  SidecarSaveOutcome outcome = writeInPlace(file.get(), updated);
  if (!file.Close()) outcome = SidecarSaveOutcome::WriteFailed;
  if (outcome != SidecarSaveOutcome::Saved) {
    // Never leave an empty or partial sidecar behind: it would be sent with the design.
    ::unlink(sidecar.c_str());
    return {outcome, sidecar};
  }
  record = updated;
  return {outcome, sidecar};
}

}  // namespace

SidecarSaveResult saveSidecar(const std::filesystem::path& designPath, SidecarHeader& record,
                              const SidecarValues& putDialogValues, const VolumeInfo& volumes) {
  const DriveKind kind = volumes.DriveKindOf(designPath);
  if (kind == DriveKind::CdRom) return {SidecarSaveOutcome::ReadOnlyMedia, sidecarPathFor(designPath)};

  const SidecarLookup lookup = findSidecar(designPath);
  const std::filesystem::path sidecar = lookup.found ? *lookup.found : sidecarPathFor(designPath);
  switch (kind) {
    case DriveKind::Removable:
    case DriveKind::Fixed:
    case DriveKind::Remote:
    case DriveKind::RamDisk: {
      if (lookup.error != 0) return {SidecarSaveOutcome::DeviceNotReady, sidecar};
      if (lookup.found) return saveExisting(sidecar, record, putDialogValues);
      std::filesystem::path folder = sidecar.parent_path();
      if (folder.empty()) folder = ".";
      const auto available = volumes.AvailableBytes(folder);
      if (available && *available <= RecordSize) return {SidecarSaveOutcome::DriveFull, sidecar};
      return createAndSave(sidecar, record, putDialogValues);
    }
    case DriveKind::Unknown:
    case DriveKind::NoRootDirectory:
    case DriveKind::CdRom:
      break;
  }
  // A volume of no known kind: save at once (a missing file cannot be opened for writing).
  return saveExisting(sidecar, record, putDialogValues);
}
