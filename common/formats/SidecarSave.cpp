#include "common/formats/SidecarSave.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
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

// The record's own bytes over the old sidecar in place; the later bytes stay as they lie, and
// only where the file (`sizeOnDisk` bytes) ends before the record do the record's follow.
SidecarSaveOutcome writeInPlace(int fd, const SidecarHeader& record, std::uint64_t sizeOnDisk) {
  const auto& image = record.Data();
  const auto kept =
      static_cast<std::size_t>(std::clamp<std::uint64_t>(sizeOnDisk, SidecarOffset::EntriesEnd, RecordSize));
  if (!writeAt(fd, image.data(), SidecarOffset::EntriesEnd, 0) ||
      !writeAt(fd, image.data() + kept, image.size() - kept, static_cast<off_t>(kept)) || ::fsync(fd) != 0)
    return SidecarSaveOutcome::WriteFailed;
  return SidecarSaveOutcome::Saved;
}

// The bytes of the sidecar the later bytes come from, as it is now; none when it cannot be read.
std::optional<Bytes> carriedBytes(const std::filesystem::path& from) {
  if (from.empty()) return std::nullopt;
  DesignFileBytes read = readDesignPrefix(from, RecordSize);
  if (!read) return std::nullopt;
  return std::move(read.bytes);
}

// Writes the opened temporary file and puts it into place, the caller's step just before.
bool placeWhole(AtomicFileWriter& writer, ByteView image, ByteView tail, const SidecarSaveSteps& steps,
                bool replaceExisting) {
  if (!writer.Write(image) || !writer.Write(tail) || !writer.Sync()) return false;
  if (steps.beforePlace && !steps.beforePlace()) {
    writer.Discard();
    return false;
  }
  return writer.Commit(replaceExisting);
}

}  // namespace

SidecarSaveOutcome rewriteSidecar(const std::filesystem::path& sidecar, const SidecarHeader& record,
                                  const SidecarSaveSteps& steps) {
  Descriptor file(openForWriting(sidecar, 0));
  if (file.get() == -1) return SidecarSaveOutcome::WriteProtected;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return SidecarSaveOutcome::WriteProtected;
  const std::uint8_t probe = 0x55;
  if (!writeAt(file.get(), &probe, 1, 0)) return SidecarSaveOutcome::ProbeFailed;

  // The file as it is now: its bytes after the entries (unless they come from another
  // sidecar) and after the record stay as they are.
  DesignFileBytes whole = readDesignFile(sidecar, DesignFileSizeCap);
  if (!whole) {
    if (steps.beforePlace) return SidecarSaveOutcome::WriteFailed;
    return writeInPlace(file.get(), record, static_cast<std::uint64_t>(info.st_size));
  }
  const std::optional<Bytes> carried = carriedBytes(steps.carryFrom);
  const SidecarHeader::Image image = sidecarImageKeeping(record, carried ? ByteView(*carried) : ByteView(whole.bytes));
  ByteView tail;
  if (whole.bytes.size() > RecordSize) tail = ByteView(whole.bytes).subspan(RecordSize);

  // Replace the real file, not a symbolic link that points at it.
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(sidecar, error);
  if (error) target = sidecar;
  AtomicFileWriter writer(target);
  if (writer.Open() || steps.beforePlace) {
    const bool placed = placeWhole(writer, ByteView(image.data(), image.size()), tail, steps, true);
    return placed ? SidecarSaveOutcome::Saved : SidecarSaveOutcome::WriteFailed;
  }
  // A folder that takes no new file (no permission, no room for a second copy) may still
  // hold a writable sidecar, as the probe showed: the record goes over the old one in place.
  SidecarHeader merged = record;
  merged.MutableData() = image;
  return writeInPlace(file.get(), merged, static_cast<std::uint64_t>(info.st_size));
}

namespace {

SidecarSaveResult saveExisting(const std::filesystem::path& sidecar, SidecarHeader& record,
                               const SidecarValues& putDialogValues, const SidecarSaveSteps& steps) {
  SidecarHeader updated = record;
  if (putDialogValues) putDialogValues(updated);
  const SidecarSaveOutcome outcome = rewriteSidecar(sidecar, updated, steps);
  if (outcome == SidecarSaveOutcome::Saved) record = updated;
  return {outcome, sidecar};
}

SidecarSaveResult createAndSave(const std::filesystem::path& sidecar, SidecarHeader& record,
                                const SidecarValues& putDialogValues, const SidecarSaveSteps& steps) {
  SidecarHeader updated = record;
  if (putDialogValues) putDialogValues(updated);
  const std::optional<Bytes> carried = carriedBytes(steps.carryFrom);
  const SidecarHeader::Image image = sidecarImageKeeping(updated, carried ? ByteView(*carried) : ByteView());
  // Never an empty or partial sidecar under the name: it would be sent with the design.
  AtomicFileWriter writer(sidecar);
  if (!writer.Open()) return {SidecarSaveOutcome::CannotCreate, sidecar};
  std::optional<bool> stepDone;
  SidecarSaveSteps once = steps;
  if (steps.beforePlace)
    once.beforePlace = [&] {
      stepDone = steps.beforePlace();
      return *stepDone;
    };
  if (placeWhole(writer, ByteView(image.data(), image.size()), ByteView(), once, false)) {
    record = updated;
    return {SidecarSaveOutcome::Saved, sidecar};
  }
  struct stat there {};
  if ((!steps.beforePlace || stepDone.value_or(false)) && ::lstat(sidecar.c_str(), &there) == 0) {
    // Made by someone else in the meantime: save over it as over any existing sidecar.
    SidecarSaveSteps rest = steps;
    rest.beforePlace = nullptr;
    return saveExisting(sidecar, record, putDialogValues, rest);
  }
  return {SidecarSaveOutcome::WriteFailed, sidecar};
}

}  // namespace

SidecarSaveResult saveSidecar(const std::filesystem::path& designPath, SidecarHeader& record,
                              const SidecarValues& putDialogValues, const VolumeInfo& volumes,
                              const SidecarSaveSteps& steps) {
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
      if (lookup.found) return saveExisting(sidecar, record, putDialogValues, steps);
      std::filesystem::path folder = sidecar.parent_path();
      if (folder.empty()) folder = ".";
      const auto available = volumes.AvailableBytes(folder);
      if (available && *available <= RecordSize) return {SidecarSaveOutcome::DriveFull, sidecar};
      return createAndSave(sidecar, record, putDialogValues, steps);
    }
    case DriveKind::Unknown:
    case DriveKind::NoRootDirectory:
    case DriveKind::CdRom:
      break;
  }
  // A volume of no known kind: save at once (a missing file cannot be opened for writing).
  return saveExisting(sidecar, record, putDialogValues, steps);
}
