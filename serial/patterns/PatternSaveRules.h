#pragma once
// The rules of zorvolink's three pattern saves that need no window: the tape form a save writes,
// the free-space test of each save, and the name field a saved pattern's sidecar takes.
//
// The three saves:
//   Save As     the active window under a name chosen in the save dialog
//   OnClosing   an edited window that closes, under a name chosen in the save dialog
//   AfterEdit   an edited window written back to its own file when simple edit ends
// Each writes a TAP (no 512-byte header) whatever the pattern was read from.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/formats/DesignFileKind.h"
#include "common/formats/TapeDialect.h"

enum class PatternSave { SaveAs, OnClosing, AfterEdit };

// The free bytes a closing save needs beyond what the drive has before it copies a sidecar
// onto a removable volume or CD-ROM target without one.
inline constexpr std::int64_t SidecarCopyRoom = 2063;

// What a save writes: the tape form and whether the pattern is then a tape file.
struct SaveForm {
  TapeDialect dialect = TapeDialect::Auto;
  DesignFileKind kind = DesignFileKind::Tap;
};

// The form by the extension of the pattern's own path, in any letter case: .dst Zorvo, .dsb Brd,
// .dsz Zsk, each then a tape file; .tap is told from the file again for Save As and keeps the
// window's form on closing (Auto is then told from the window's own file by resolveTapeDialect,
// never from another pattern's). After an edit the extension is not looked at (the window's own form
// and kind); any other extension keeps them too.
SaveForm SaveFormFor(PatternSave save, const std::filesystem::path& patternPath, TapeDialect windowDialect,
                     DesignFileKind windowKind);

// Whether a save of `needed` bytes may go on with `freeBytes` free on the target's volume (-1:
// unknown), the target holding `replacedSize` bytes now (nullopt: no file there yet):
//   Save As     replacing S: N <= F - S + 3072 or N - S < F + 3072; new: N < F + 3072
//   OnClosing   N < F
//   AfterEdit   replacing S: N <= F - S + 3072; new: N < F + 3072
bool SaveSpaceFits(PatternSave save, std::int64_t needed, std::int64_t freeBytes,
                   std::optional<std::int64_t> replacedSize);

// The 8 characters of the name field for a saved pattern's file name (UTF-8, no folder): the
// name less its last 4 characters, at most 8, padded with blanks; a name under 4 characters is
// kept whole. Characters outside ASCII become '_'.
std::string SavedSidecarName(const std::string& fileName);
