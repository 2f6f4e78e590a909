#pragma once
// What kind of volume a path lies on, in the numbering the design files' rules are written in.
// Where a sidecar is looked for, and how a sidecar is saved, depend on it. The program's own
// answer comes from the mount table (services); tests and tools give fixed answers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

enum class DriveKind {
  Unknown = 0,          // the path's volume cannot be determined
  NoRootDirectory = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

class VolumeInfo {
 public:
  virtual ~VolumeInfo() = default;
  virtual DriveKind DriveKindOf(const std::filesystem::path& path) const = 0;
  // Free bytes an ordinary writer can still use on the volume that holds `folder`; nothing
  // when it cannot be told.
  virtual std::optional<std::uintmax_t> AvailableBytes(const std::filesystem::path& folder) const;
  // The same answers from the volumes as they are now, read once, for a burst of look-ups
  // (a folder's thumbnails); nothing when there is nothing to read once.
  virtual std::shared_ptr<const VolumeInfo> Frozen() const { return nullptr; }
};

// Every path on a fixed disk: for tools and for callers that keep sidecars beside designs.
class FixedDrives final : public VolumeInfo {
 public:
  DriveKind DriveKindOf(const std::filesystem::path&) const override { return DriveKind::Fixed; }
};
