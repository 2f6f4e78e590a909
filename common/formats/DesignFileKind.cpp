/*
 * Maps a path's extension to a design kind by comparing letters without regard to case, and maps a
 * kind back to its upper-case extension for display.
 */
#include "common/formats/DesignFileKind.h"

#include <string>

namespace {
// Folds only ASCII A..Z to lower case, so the comparison ignores case without depending on the
// locale; strings of different length never match.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

DesignFileKind designFileKindOf(const std::filesystem::path& path) {
  // Only the file name's last extension counts: "a.tap.bak" gives ".bak" and so None, and a name
  // without a dot gives "" and None.
  const std::string extension = path.filename().extension().string();
  if (sameLetters(extension, ".tap")) return DesignFileKind::Tap;
  if (sameLetters(extension, ".dst")) return DesignFileKind::Dst;
  if (sameLetters(extension, ".dsb")) return DesignFileKind::Dsb;
  if (sameLetters(extension, ".dsz")) return DesignFileKind::Dsz;
  return DesignFileKind::None;
}

std::string_view designFileKindName(DesignFileKind kind) {
  switch (kind) {
    case DesignFileKind::Tap: return ".TAP";
    case DesignFileKind::Dst: return ".DST";
    case DesignFileKind::Dsb: return ".DSB";
    case DesignFileKind::Dsz: return ".DSZ";
    case DesignFileKind::None: break;
  }
  return "";
}
