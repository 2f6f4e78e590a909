#pragma once
// A volume layer with fixed answers, for the sidecar rules that depend on the design's volume.

#include <cstdint>
#include <optional>

#include "common/formats/DriveKind.h"

class FakeVolumes final : public VolumeInfo {
 public:
  explicit FakeVolumes(DriveKind kind, std::optional<std::uintmax_t> available = std::nullopt)
      : kind_(kind), available_(available) {}
  DriveKind DriveKindOf(const std::filesystem::path&) const override { return kind_; }
  std::optional<std::uintmax_t> AvailableBytes(const std::filesystem::path& folder) const override {
    return available_ ? available_ : VolumeInfo::AvailableBytes(folder);
  }

 private:
  DriveKind kind_;
  std::optional<std::uintmax_t> available_;
};
