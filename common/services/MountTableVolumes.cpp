/*
 * Decides what kind of drive a path lies on by finding the mount that holds it in a
 * mountinfo-format table, then checking that mount's file system type, options and sysfs device
 * flags. parseLine turns each table line into a Mount, and realFolderOf turns the asked path into
 * an existing real folder. matchLength scores each mount point against that folder, and
 * kindOfMount classifies the winner. MountTableVolumes rereads the table on every call, while
 * Frozen reads it once into a FrozenMountTable that caches each mount's kind under a mutex.
 */
#include "common/services/MountTableVolumes.h"

#include <array>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct Mount {
  std::string device;  // "major:minor"
  std::filesystem::path mountPoint;
  std::vector<std::string> options;
  std::string fileSystem;
};

// Mount points escape blanks, tabs, newlines and backslashes as \ooo.
std::string unescape(std::string_view text) {
  // Only a backslash followed by three octal digits is decoded; any other backslash is copied as
  // it stands. Example: "/media/my\040disk" becomes "/media/my disk".
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string_view digits = text.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        out += static_cast<char>(std::stoi(std::string(digits), nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// getline keeps inner empty parts but gives none for a trailing separator: "rw,,ro" gives "rw",
// "", "ro", and "rw," gives only "rw".
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// Fields are split on whitespace, and the optional fields after the sixth run until a lone "-".
// Example: "25 1 8:1 / /home rw,relatime - ext4 /dev/sda1 rw" finds the dash at index 6, takes
// ext4 as the type, and appends the super-option rw to rw and relatime.
std::optional<Mount> parseLine(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  std::string field;
  while (in >> field) fields.push_back(field);
  // id parent major:minor root mount-point options [optional...] - type source super-options
  std::size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  // A line with fewer than six fields, or with no type after the dash, is skipped.
  if (fields.size() < 6 || dash + 1 >= fields.size()) return std::nullopt;
  Mount mount;
  mount.device = fields[2];
  mount.mountPoint = unescape(fields[4]);
  mount.options = splitOn(fields[5], ',');
  mount.fileSystem = fields[dash + 1];
  if (dash + 3 < fields.size())
    for (const auto& option : splitOn(fields[dash + 3], ',')) mount.options.push_back(option);
  return mount;
}

// Is `mountPoint` the path itself or one of its folders, component by component?
std::size_t matchLength(const std::filesystem::path& path, const std::filesystem::path& mountPoint) {
  // Each mount point component must equal the path's component at the same place. Example: for
  // /mnt/usb/x, /mnt/usb matches three components and scores 4, / scores 2, and /mnt/u scores 0.
  auto p = path.begin();
  std::size_t length = 0;
  for (auto m = mountPoint.begin(); m != mountPoint.end(); ++m) {
    if (m->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *m) return 0;
    ++p;
    ++length;
  }
  return length + 1;  // "/" itself matches with length 1
}

bool oneOf(std::string_view value, std::initializer_list<std::string_view> set) {
  for (std::string_view s : set)
    if (value == s) return true;
  return false;
}

bool isRemote(const std::string& type) {
  if (type.rfind("nfs", 0) == 0) return true;
  return oneOf(type, {"cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "9p", "afs", "ceph", "glusterfs",
                      "fuse.glusterfs", "davfs", "fuse.davfs2", "ncpfs", "coda", "lustre", "fuse.rclone"});
}

bool flagSet(const std::filesystem::path& file) {
  std::ifstream in(file);
  // A missing or unreadable flag file reads nothing and counts as unset.
  char c = '0';
  return in >> c && c == '1';
}

// A flag of a block device in sysfs: its own, or (for a partition) its disk's.
bool deviceFlag(const std::filesystem::path& sysRoot, const std::string& device, const char* flag) {
  const std::filesystem::path entry = sysRoot / "dev" / "block" / device;
  std::error_code error;
  // The flag is read from the device entry itself when it has one. Otherwise the entry's link is
  // resolved and the flag is read from the folder above the resolved one. A failure to resolve
  // counts as unset.
  if (std::filesystem::exists(entry / flag, error)) return flagSet(entry / flag);
  const std::filesystem::path real = std::filesystem::canonical(entry, error);
  if (error) return false;
  return flagSet(real.parent_path() / flag);
}

DriveKind kindOfMount(const std::filesystem::path& sysRoot, const Mount& mount) {
  const std::string& type = mount.fileSystem;
  // The tests run in this order, so a read-only removable device counts as a CD-ROM, and a remote
  // or RAM file system is never looked up in sysfs.
  if (oneOf(type, {"iso9660", "udf"})) return DriveKind::CdRom;
  if (isRemote(type)) return DriveKind::Remote;
  if (oneOf(type, {"tmpfs", "ramfs"})) return DriveKind::RamDisk;
  bool readOnly = false;
  for (const auto& option : mount.options) readOnly = readOnly || option == "ro";
  if (readOnly || deviceFlag(sysRoot, mount.device, "ro")) return DriveKind::CdRom;
  if (deviceFlag(sysRoot, mount.device, "removable")) return DriveKind::Removable;
  return DriveKind::Fixed;
}

// The nearest existing folder of `path` with its links resolved; nothing when it cannot be
// looked at.
std::optional<std::filesystem::path> realFolderOf(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path existing = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  // Climbs to the parent until something exists. Example: for /media/usb/new/a.txt where new is
  // missing, /media/usb is resolved. An error other than "not found", or reaching the root with
  // nothing found, gives nothing.
  while (!std::filesystem::exists(existing, error)) {
    if (error && error != std::errc::no_such_file_or_directory) return std::nullopt;
    if (!existing.has_relative_path()) return std::nullopt;
    existing = existing.parent_path();
  }
  std::filesystem::path real = std::filesystem::canonical(existing, error);
  if (error) return std::nullopt;
  return real;
}

// The mount that holds `real`: the longest match, and of equal ones the later line, which
// mounts over the earlier.
template <typename Mounts>
const Mount* mountOf(const std::filesystem::path& real, const Mounts& mounts) {
  const Mount* best = nullptr;
  std::size_t bestLength = 0;
  for (const Mount& mount : mounts) {
    const std::size_t length = matchLength(real, mount.mountPoint);
    // The >= lets a later mount of the same length replace an earlier one.
    if (length > 0 && length >= bestLength) {
      best = &mount;
      bestLength = length;
    }
  }
  return best;
}

class FrozenMountTable final : public VolumeInfo {
 public:
  FrozenMountTable(std::vector<Mount> mounts, bool tableRead, std::filesystem::path sysRoot)
      : mounts_(std::move(mounts)), kinds_(mounts_.size()), tableRead_(tableRead), sysRoot_(std::move(sysRoot)) {}

  DriveKind DriveKindOf(const std::filesystem::path& path) const override {
    const auto real = realFolderOf(path);
    if (!real) return DriveKind::Unknown;
    // An unreadable table still gives Unknown for a path that cannot be looked at, but Fixed for
    // every other one.
    if (!tableRead_) return DriveKind::Fixed;
    const Mount* mount = mountOf(*real, mounts_);
    if (!mount) return DriveKind::Fixed;
    const auto index = static_cast<std::size_t>(mount - mounts_.data());
    std::lock_guard<std::mutex> lock(mutex_);
    // The mutex covers both the check and the sysfs reads, so each mount's kind is worked out once
    // even when threads ask at the same time.
    if (!kinds_[index]) kinds_[index] = kindOfMount(sysRoot_, *mount);
    return *kinds_[index];
  }

 private:
  std::vector<Mount> mounts_;
  mutable std::mutex mutex_;
  mutable std::vector<std::optional<DriveKind>> kinds_;
  bool tableRead_;
  std::filesystem::path sysRoot_;
};

}  // namespace

MountTableVolumes::MountTableVolumes(std::filesystem::path mountInfo, std::filesystem::path sysRoot)
    : mountInfo_(std::move(mountInfo)), sysRoot_(std::move(sysRoot)) {}

DriveKind MountTableVolumes::DriveKindOf(const std::filesystem::path& path) const {
  const auto found = realFolderOf(path);
  if (!found) return DriveKind::Unknown;
  const std::filesystem::path& real = *found;

  std::ifstream table(mountInfo_);
  // The table is opened anew on every call, so each answer reflects the mounts of that moment.
  if (!table) return DriveKind::Fixed;
  std::optional<Mount> best;
  std::size_t bestLength = 0;
  std::string line;
  while (std::getline(table, line)) {
    const auto mount = parseLine(line);
    if (!mount) continue;
    const std::size_t length = matchLength(real, mount->mountPoint);
    // Later lines mount over earlier ones at the same point.
    if (length > 0 && length >= bestLength) {
      best = mount;
      bestLength = length;
    }
  }
  if (!best) return DriveKind::Fixed;
  return kindOfMount(sysRoot_, *best);
}

std::shared_ptr<const VolumeInfo> MountTableVolumes::Frozen() const {
  std::ifstream table(mountInfo_);
  const bool tableRead = static_cast<bool>(table);
  std::vector<Mount> mounts;
  std::string line;
  // A table that cannot be opened gives no mounts and tableRead false, and the frozen view then
  // answers Fixed.
  while (tableRead && std::getline(table, line))
    if (auto mount = parseLine(line)) mounts.push_back(std::move(*mount));
  return std::make_shared<FrozenMountTable>(std::move(mounts), tableRead, sysRoot_);
}

std::vector<MountedVolume> MountTableVolumes::MountedVolumes() const {
  std::vector<MountedVolume> volumes;
  std::ifstream table(mountInfo_);
  std::string line;
  // A table that cannot be opened ends the loop at once and leaves the list empty. Each volume's
  // kind reads sysfs again on every call.
  while (std::getline(table, line)) {
    const auto mount = parseLine(line);
    if (!mount) continue;
    volumes.push_back({mount->mountPoint, mount->fileSystem, mount->device, kindOfMount(sysRoot_, *mount)});
  }
  return volumes;
}
