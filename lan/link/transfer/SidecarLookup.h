#pragma once
// The sidecar of a design: the design's path with the file name's extension replaced by
// ".zv1", in any letter case; regular files only.

#include <filesystem>
#include <optional>

std::optional<std::filesystem::path> findSidecarOf(const std::filesystem::path& designPath);
