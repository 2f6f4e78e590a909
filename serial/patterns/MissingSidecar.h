#pragma once
// The default sidecar a pattern opened by the Open command gets when it has none: written
// beside the pattern on volumes that can take it (fixed, remote, RAM and removable), nothing
// on read-only media or where the volume cannot be told. A failed write is logged.

#include <filesystem>

#include "common/formats/DesignReader.h"

void CreateMissingSidecar(const std::filesystem::path& designPath, const DesignReadContext& context);
