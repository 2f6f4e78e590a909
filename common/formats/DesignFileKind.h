#pragma once
// What a design file is, decided by its extension alone, in any letter case: every reader,
// viewer, browser and sender asks this one function.

#include <filesystem>
#include <string_view>

enum class DesignFileKind { None = 0, Tap = 1, Dst = 2, Dsb = 3, Dsz = 4 };

DesignFileKind designFileKindOf(const std::filesystem::path& path);
// ".TAP", ".DST", ".DSB", ".DSZ"; "" for None.
std::string_view designFileKindName(DesignFileKind kind);
