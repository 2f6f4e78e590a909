#pragma once
// The serial program's pattern paths: the list of open patterns, the temporary sidecar folders
// below the data folder and the removal of a pattern's temporary sidecar.
//
// Every sidecar path here follows the one rule of SidecarPath.h (the file name's extension
// replaced by ".zv1", found in any letter case), for reading, writing, sending, saving and the
// temporary copies alike, so a pattern in a dotted folder ("/d/my.designs/a.tap") has its own
// sidecar ("/d/my.designs/a.zv1") and the copy that is made is the copy that is removed.
//
// The volume kind of a path comes from the program's volume layer (MountTableVolumes).

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/formats/DriveKind.h"

// The temporary sidecar folders below the data folder: one for patterns on removable volumes
// and one for patterns on read-only media (a CD-ROM, or a volume mounted read-only).
namespace SerialTempFolders {
inline constexpr std::string_view Removable = "zvoftemp300";
inline constexpr std::string_view ReadOnlyMedia = "zvoctemp300";
}  // namespace SerialTempFolders

// The temporary folder of a pattern's volume: the removable one for a removable volume, the
// read-only media one for a CD-ROM; empty for any other volume (its sidecar lies beside it).
std::string_view TempSidecarFolderFor(DriveKind kind);

// `folder` (made when missing; `error` tells why it could not be) joined with the pattern's
// file name, extension and all.
std::filesystem::path TempCopyPath(const std::filesystem::path& folder, const std::filesystem::path& patternPath,
                                   std::error_code* error = nullptr);

struct TempSidecarRemoval {
  std::filesystem::path removed;  // the file that was removed; empty when there was none
  std::error_code error;          // a removal that failed
  explicit operator bool() const { return !error; }
};

// Removes the sidecar of the pattern's file name (any letter case) from `folder`, if it is a
// regular file there.
TempSidecarRemoval RemoveSidecarCopyIn(const std::filesystem::path& folder, const std::filesystem::path& patternPath);

// Removes the temporary sidecar of a pattern, if it has one: by the pattern's volume, the
// sidecar of its file name (any letter case) in that volume's temporary folder below
// `dataFolder`. Only a regular file goes; a link or folder of that name stays.
TempSidecarRemoval DeleteTempSidecar(const std::filesystem::path& patternPath, const std::filesystem::path& dataFolder,
                                     const VolumeInfo& volumes);

// The paths of the patterns whose windows are open, each in its absolute, cleaned form
// ("/d/./x/../a.tap" and "/d/a.tap" are one pattern). Letter case counts, as it does for the
// files.
class OpenPatternList {
 public:
  static std::filesystem::path KeyOf(const std::filesystem::path& patternPath);

  // The duplicate test of an open: true when the pattern is open already; otherwise it is
  // added and the answer is false.
  bool IsPatternOpen(const std::filesystem::path& patternPath);
  bool Contains(const std::filesystem::path& patternPath) const;
  // Removes the pattern's entry; false when it had none.
  bool Remove(const std::filesystem::path& patternPath);
  const std::vector<std::filesystem::path>& Paths() const { return paths_; }
  bool IsEmpty() const { return paths_.empty(); }

 private:
  std::vector<std::filesystem::path> paths_;
};

// A pattern window closes: its path leaves the list and its temporary sidecar is removed.
TempSidecarRemoval ReleaseTempCopy(OpenPatternList& list, const std::filesystem::path& patternPath,
                                   const std::filesystem::path& dataFolder, const VolumeInfo& volumes);
