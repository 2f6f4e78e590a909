/*
 * Decides where a pattern's parameter record goes and writes it there. SerialSidecarTargetFor maps
 * the kind of the pattern's volume to a place and a path. StoreSerialSidecar calls it first and
 * writes only when a path came back, so an empty path alone means there is nowhere to write,
 * whatever the place says.
 */
#include "common/formats/SerialSidecarStore.h"

#include <system_error>

#include "common/formats/DefaultSidecar.h"
#include "common/formats/PatternPaths.h"
#include "common/formats/SidecarPath.h"

namespace {

// The sidecar of `patternPath` as it stands in its folder (any letter case), else the name a
// new one gets, so a store never leaves a second spelling beside the first.
std::filesystem::path sidecarIn(const std::filesystem::path& patternPath) {
  // The sidecar that findSidecar found wins. When there is no match, or the look-up reports an
  // error, the new-file name from sidecarPathFor is used, so this always returns a path.
  const SidecarLookup lookup = findSidecar(patternPath);
  return lookup.found ? *lookup.found : sidecarPathFor(patternPath);
}

}  // namespace

SerialSidecarTarget SerialSidecarTargetFor(const std::filesystem::path& patternPath, const VolumeInfo& volumes,
                                           const std::filesystem::path& dataFolder) {
  // Starts as Nowhere with an empty path. The Unknown and NoRootDirectory cases leave it that way
  // and set only the error text.
  SerialSidecarTarget target;
  switch (volumes.DriveKindOf(patternPath)) {
    case DriveKind::Removable:
    case DriveKind::Fixed:
    case DriveKind::Remote:
    case DriveKind::RamDisk:
      target.place = SerialSidecarPlace::BesidePattern;
      target.path = sidecarIn(patternPath);
      return target;
    case DriveKind::CdRom: {
      target.place = SerialSidecarPlace::ReadOnlyMediaCopy;
      if (dataFolder.empty()) {
        target.error = "no data folder";
        return target;
      }
      std::error_code error;
      // This is the pattern's path inside the read-only media folder of the data folder. sidecarIn
      // then looks for an existing sidecar beside that path rather than beside the pattern itself.
      const std::filesystem::path copy =
          TempCopyPath(dataFolder / std::string(SerialTempFolders::ReadOnlyMedia), patternPath, &error);
      // On failure the place stays ReadOnlyMediaCopy but the path stays empty, and
      // StoreSerialSidecar reports that as NoTarget together with the error's message.
      if (error) {
        target.error = error.message();
        return target;
      }
      target.path = sidecarIn(copy);
      return target;
    }
    case DriveKind::Unknown:
    case DriveKind::NoRootDirectory:
      break;
  }
  target.error = "the kind of the pattern's volume cannot be told";
  return target;
}

SerialSidecarStoreResult StoreSerialSidecar(const std::filesystem::path& patternPath, const SidecarHeader& header,
                                            const VolumeInfo& volumes, const std::filesystem::path& dataFolder,
                                            const std::filesystem::path& carryFrom) {
  SerialSidecarStoreResult result;
  SerialSidecarTarget target = SerialSidecarTargetFor(patternPath, volumes, dataFolder);
  // Covers both Nowhere and a read-only-media copy whose path could not be had; in both cases
  // target.error holds the reason.
  if (target.path.empty()) {
    result.outcome = SerialSidecarStoreOutcome::NoTarget;
    result.error = std::move(target.error);
    return result;
  }
  result.sidecar = std::move(target.path);
  // The path is kept in the result even when the write fails, so the caller can name the file; the
  // written result's error text is passed on either way.
  WriteResult written = WriteSidecarHeader(result.sidecar, header, carryFrom);
  result.outcome = written ? SerialSidecarStoreOutcome::Saved : SerialSidecarStoreOutcome::WriteFailed;
  result.error = std::move(written.error);
  return result;
}
