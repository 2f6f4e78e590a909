#pragma once
// The serial program's one store of a pattern's parameter record: where the record of the
// active pattern goes when a parameter dialog is confirmed, and the write itself.
//
// The target follows the pattern's volume:
//  - fixed, removable, remote and RAM volumes: beside the pattern (its existing sidecar in any
//    letter case, else "<name>.zv1", by sidecarPathFor);
//  - a CD-ROM, or a volume mounted read-only (the volume layer counts it as one): the file of
//    the same name in "zvoctemp300" of the data folder, the folder made when missing;
//  - a volume of unknown kind, or no root: nowhere.
// The write is the one writer of the program's sidecar files (WriteSidecarHeader): exactly the
// 3072 bytes of the record, to a temporary file renamed into place, so a failed write leaves
// the old file whole. The record in memory is the caller's and is never changed here.
//
// The removable-volume copy of the floppy days (zvoftemp300) has no counterpart: no Linux
// volume is "the current drive A:".

#include <filesystem>
#include <string>

#include "common/formats/DriveKind.h"
#include "common/formats/SidecarHeader.h"

enum class SerialSidecarPlace {
  BesidePattern,
  ReadOnlyMediaCopy,  // in the data folder's temporary folder for read-only media
  Nowhere,            // the volume's kind is unknown or it has no root
};

struct SerialSidecarTarget {
  SerialSidecarPlace place = SerialSidecarPlace::Nowhere;
  std::filesystem::path path;  // empty for Nowhere, or when the temporary folder cannot be made
  std::string error;           // why the temporary folder could not be made
};

// Where the pattern's record is stored. Makes the temporary folder of read-only media when it
// is missing; nothing else is touched.
SerialSidecarTarget SerialSidecarTargetFor(const std::filesystem::path& patternPath, const VolumeInfo& volumes,
                                           const std::filesystem::path& dataFolder);

enum class SerialSidecarStoreOutcome {
  Saved,
  NoTarget,     // nowhere to store it (unknown volume, no root, no temporary folder)
  WriteFailed,  // the write failed; the old file is as it was
};

struct SerialSidecarStoreResult {
  SerialSidecarStoreOutcome outcome = SerialSidecarStoreOutcome::WriteFailed;
  std::filesystem::path sidecar;  // the file written, or that could not be
  std::string error;
  explicit operator bool() const { return outcome == SerialSidecarStoreOutcome::Saved; }
};

// Stores `header` as the pattern's sidecar (see above). `carryFrom`: the sidecar the bytes
// after the colour entries come from when the pattern was saved under a new name
// (WriteSidecarHeader).
SerialSidecarStoreResult StoreSerialSidecar(const std::filesystem::path& patternPath, const SidecarHeader& header,
                                            const VolumeInfo& volumes, const std::filesystem::path& dataFolder,
                                            const std::filesystem::path& carryFrom = {});
