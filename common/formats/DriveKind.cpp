/*
 * Gives the base volume query its free-space answer from std::filesystem::space, or nothing when
 * that call fails.
 */
#include "common/formats/DriveKind.h"

#include <system_error>

std::optional<std::uintmax_t> VolumeInfo::AvailableBytes(const std::filesystem::path& folder) const {
  std::error_code error;
  const auto space = std::filesystem::space(folder, error);
  if (error) return std::nullopt;
  return space.available;
}
