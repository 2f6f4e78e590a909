/*
 * Maps a pattern's volume kind to a temporary sidecar folder below the data folder, builds copy
 * paths in such a folder, and removes a pattern's temporary sidecar when its window closes.
 * OpenPatternList keeps one normalised absolute key per open pattern in a vector, and every lookup
 * compares KeyOf forms. IsPatternOpen both tests and records, so a window's open should go through
 * it and its close through Remove or ReleaseTempCopy. ReleaseTempCopy drops the list entry and
 * then calls DeleteTempSidecar. DeleteTempSidecar picks the folder by the volume's kind and hands
 * the removal to RemoveSidecarCopyIn, which uses findSidecar.
 */
#include "common/formats/PatternPaths.h"

#include <algorithm>
#include <string>

#include "common/formats/SidecarPath.h"

// Only removable and CD-ROM volumes have a folder; every other kind falls to the empty view, which
// callers read as "no temporary folder".
std::string_view TempSidecarFolderFor(DriveKind kind) {
  switch (kind) {
    case DriveKind::Removable: return SerialTempFolders::Removable;
    case DriveKind::CdRom: return SerialTempFolders::ReadOnlyMedia;
    case DriveKind::Unknown:
    case DriveKind::NoRootDirectory:
    case DriveKind::Fixed:
    case DriveKind::Remote:
    case DriveKind::RamDisk: break;
  }
  return {};
}

std::filesystem::path TempCopyPath(const std::filesystem::path& folder, const std::filesystem::path& patternPath,
                                   std::error_code* error) {
  std::error_code made;
  // The existence check skips create_directories when the folder is there, and both calls report
  // into `made`; the joined path is returned whether or not the folder could be made.
  if (!std::filesystem::is_directory(folder, made)) std::filesystem::create_directories(folder, made);
  if (error) *error = made;
  return folder / patternPath.filename();
}

TempSidecarRemoval RemoveSidecarCopyIn(const std::filesystem::path& folder, const std::filesystem::path& patternPath) {
  TempSidecarRemoval removal;
  // An empty folder, or a path with no file name such as "/d/", leaves nothing to look up; the
  // result is empty with no error, which its operator bool reads as success.
  if (folder.empty() || patternPath.filename().empty()) return removal;
  // Looked up as a reader finds it, so the copy a reader or a save used is the one that goes.
  const SidecarLookup lookup = findSidecar(folder / patternPath.filename());
  if (!lookup.found) return removal;
  std::error_code error;
  // symlink_status does not follow links, so a link named like the sidecar, or a folder of that
  // name, is not a regular file and is left in place.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(*lookup.found, error))) return removal;
  // `removed` is set only when remove reports that a file went; a failure shows up in `error`
  // instead.
  if (std::filesystem::remove(*lookup.found, error)) removal.removed = *lookup.found;
  removal.error = error;
  return removal;
}

TempSidecarRemoval DeleteTempSidecar(const std::filesystem::path& patternPath, const std::filesystem::path& dataFolder,
                                     const VolumeInfo& volumes) {
  const std::string_view folderName = TempSidecarFolderFor(volumes.DriveKindOf(patternPath));
  // Fixed, remote and other volumes without a temporary folder, and an unset data folder, give an
  // empty removal.
  if (folderName.empty() || dataFolder.empty()) return {};
  return RemoveSidecarCopyIn(dataFolder / std::string(folderName), patternPath);
}

std::filesystem::path OpenPatternList::KeyOf(const std::filesystem::path& patternPath) {
  std::error_code error;
  // If absolute fails, the path is kept as given. lexically_normal then folds "." and ".." without
  // touching the disk, so "/d/./x/../a.tap" becomes "/d/a.tap"; links are not resolved.
  std::filesystem::path absolute = std::filesystem::absolute(patternPath, error);
  if (error) absolute = patternPath;
  return absolute.lexically_normal();
}

// The first open of "/d/a.tap" records it and returns false; a second open returns true and adds
// nothing, so each key is held at most once.
bool OpenPatternList::IsPatternOpen(const std::filesystem::path& patternPath) {
  if (Contains(patternPath)) return true;
  paths_.push_back(KeyOf(patternPath));
  return false;
}

bool OpenPatternList::Contains(const std::filesystem::path& patternPath) const {
  return std::find(paths_.begin(), paths_.end(), KeyOf(patternPath)) != paths_.end();
}

bool OpenPatternList::Remove(const std::filesystem::path& patternPath) {
  // Because IsPatternOpen never adds a key twice, erasing the first match removes the pattern's
  // only entry.
  const auto found = std::find(paths_.begin(), paths_.end(), KeyOf(patternPath));
  if (found == paths_.end()) return false;
  paths_.erase(found);
  return true;
}

TempSidecarRemoval ReleaseTempCopy(OpenPatternList& list, const std::filesystem::path& patternPath,
                                   const std::filesystem::path& dataFolder, const VolumeInfo& volumes) {
  // The sidecar is removed whether or not the list held the pattern.
  list.Remove(patternPath);
  return DeleteTempSidecar(patternPath, dataFolder, volumes);
}
