#pragma once
// The serial program's default sidecar: the record a pattern without sidecar starts from, the
// file written for a pattern opened without one, the one writer of its sidecar files, and the
// room a save of a pattern needs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/core/AtomicFile.h"
#include "common/formats/DriveKind.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"

// The record a pattern read starts from: the default values, the name from the pattern's file
// name less its last four characters (the name itself when it is shorter than four), "TAP".
SidecarHeader FillDefaultSidecarHeader(std::string_view patternFileName);

// The name field of a default sidecar file: the pattern's file name up to its first '.', cut to
// 8 and padded with blanks ("a.b.tap" gives "a").
std::string defaultSidecarFileName(const std::filesystem::path& patternPath);

// Writes the whole 3072-byte record to `sidecarPath` as a whole: a temporary file in the same
// folder renamed into place, so a failed write leaves the old file as it was. A link keeps
// leading where it led. Every sidecar file of the serial program is written through here.
// The bytes after the colour entries come from the sidecar on disk (sidecarImageKeeping):
// from `carryFrom` when given and readable (the sidecar of the pattern saved under a new
// name), else from the file being replaced.
WriteResult WriteSidecarHeader(const std::filesystem::path& sidecarPath, const SidecarHeader& header,
                               const std::filesystem::path& carryFrom = {});

// The default sidecar of a pattern: the default values with the name of
// defaultSidecarFileName, written as "<name>.zv1" beside the pattern (sidecarPathFor), and
// the same record put into `windowHeader` (when given) whether or not the file could be
// written. `replaceExisting` false: an existing file of that name is kept (the write fails).
WriteResult WriteDefaultSidecar(const std::filesystem::path& patternPath, SidecarHeader* windowHeader,
                                bool replaceExisting = true);

enum class MissingSidecarOutcome {
  Written,      // the default sidecar was written beside the pattern
  Exists,       // the pattern has a sidecar (any letter case): nothing was written
  NotWritable,  // a CD-ROM or a volume of unknown kind: nothing is written there
  Failed,       // the write failed (error says why); the old state is kept
};

struct MissingSidecarResult {
  MissingSidecarOutcome outcome = MissingSidecarOutcome::Failed;
  std::filesystem::path sidecar;  // the file written or found, or that could not be written
  std::string error;
};

// After a pattern was opened by the Open command: when it has no sidecar, writes the default one
// where its volume allows (fixed, remote, RAM and removable volumes; never on a CD-ROM or a
// volume of unknown kind) and sets `windowHeader` (when given) to the record written. Never
// replaces a file.
MissingSidecarResult CreateMissingSidecar(const std::filesystem::path& patternPath, const VolumeInfo& volumes,
                                          SidecarHeader* windowHeader = nullptr);

// The bytes a save of the list needs: three per record from the second one on, jump markers and
// colour changes not counted (a jump and its move are one record; the first colour change is
// not written); 4096 when that is under 1024, else that plus the 3072 of the sidecar.
std::int64_t EstimateSavedSize(const StitchList& list);
