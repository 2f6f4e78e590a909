/*
 * Decides the tape form and kind a pattern save writes and whether the target volume has room for
 * it, and names a saved pattern's sidecar under the serial rule.
 */
#include "serial/patterns/PatternSaveRules.h"

#include <algorithm>
#include <cctype>

#include "common/formats/SidecarHeader.h"

namespace {

// The Windows-era allowance for the sidecar that goes with a saved pattern.
constexpr std::int64_t SidecarAllowance = 3072;

std::string lowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // The cast to unsigned char keeps tolower from seeing a negative value for bytes above 127;
  // '.DST' becomes '.dst'.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

SaveForm SaveFormFor(PatternSave save, const std::filesystem::path& patternPath, TapeDialect windowDialect,
                     DesignFileKind windowKind) {
  SaveForm form{windowDialect, windowKind};
  // An edit save ignores the extension, so an 'x.dst' window saved after an edit keeps the
  // window's own dialect and kind.
  if (save == PatternSave::AfterEdit) return form;
  const std::string extension = lowerExtension(patternPath);
  if (extension == ".dst") return {TapeDialect::Zorvo, DesignFileKind::Tap};
  if (extension == ".dsb") return {TapeDialect::Brd, DesignFileKind::Tap};
  if (extension == ".dsz") return {TapeDialect::Zsk, DesignFileKind::Tap};
  // A .tap on closing falls through and keeps the window's form.
  if (extension == ".tap" && save == PatternSave::SaveAs) return {TapeDialect::Auto, DesignFileKind::Tap};
  return form;
}

bool SaveSpaceFits(PatternSave save, std::int64_t needed, std::int64_t freeBytes,
                   std::optional<std::int64_t> replacedSize) {
  const std::int64_t n = needed;
  const std::int64_t f = freeBytes;
  switch (save) {
    case PatternSave::OnClosing:
      return n < f;
    case PatternSave::SaveAs:
      if (replacedSize) {
        const std::int64_t s = *replacedSize;
        // Example: N=5000, F=1000, S=2000. The first test is 5000 <= 1000-2000+3072 = 2072, which
        // is false. The second is 3000 < 4072, which is true, so the save goes on.
        return n <= f - s + SidecarAllowance || n - s < f + SidecarAllowance;
      }
      return n < f + SidecarAllowance;
    case PatternSave::AfterEdit:
      if (replacedSize) return n <= f - *replacedSize + SidecarAllowance;
      return n < f + SidecarAllowance;
  }
  return false;
}

std::string SavedSidecarName(const std::string& fileName) { return sidecarNameFor(fileName, SidecarNameRule::Serial); }
