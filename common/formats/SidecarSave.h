#pragma once
// Saving a design's sidecar when the operator confirms one of the parameter dialogs.
//
// By the design's volume:
//  - CD-ROM: nothing is written (ReadOnlyMedia);
//  - fixed, removable, remote, RAM: the sidecar is looked up in any letter case; a look-up
//    that fails for want of access or a device gives DeviceNotReady; a missing sidecar is made
//    (as "<name>.zv1") when the volume has more than 3072 bytes free (DriveFull otherwise,
//    CannotCreate when it cannot be made);
//  - any other kind: an existing sidecar is saved at once.
// Saving an existing sidecar first opens it for writing in place and writes the first magic
// byte (unchanged) as a probe, so a write-protected file is told apart; then
// the record goes to a temporary file with the old file's bytes after the 3072 of the record,
// and replaces the old file. A longer file keeps its length and its tail. Where the folder
// cannot take the temporary file (no permission, no room), the record is written over the old
// one in place, as the probe showed that works.
// Of the record itself only the parameters and colour entries (bytes 0..1523) are the
// program's: every later byte is taken, inside the same write, from the sidecar as it lies on
// disk at that moment (sidecarImageKeeping), so what another part registered there stays.
// A missing sidecar is written whole to a temporary file, flushed, and linked into place
// without replacing anything: it appears whole or not at all.
//
// The dialog's values are put into a copy of the record; the caller's record takes them only
// when the save succeeded, so a failed save leaves the record as it was and writes nothing
// half.

#include <filesystem>
#include <functional>

#include "common/formats/DriveKind.h"
#include "common/formats/SidecarHeader.h"

enum class SidecarSaveOutcome {
  Saved,
  DeviceNotReady,
  DriveFull,
  CannotCreate,
  ReadOnlyMedia,
  WriteProtected,  // the sidecar cannot be opened for writing
  ProbeFailed,     // opened, but not even its first byte could be written
  WriteFailed,     // opened and probed, but the record could not be written whole
};

struct SidecarSaveResult {
  SidecarSaveOutcome outcome = SidecarSaveOutcome::WriteFailed;
  std::filesystem::path sidecar;  // the file that was (or would have been) written
  explicit operator bool() const { return outcome == SidecarSaveOutcome::Saved; }
};

// The parameter dialog that saves: the boxes of a failure and what the record keeps differ.
enum class SidecarDialog { Repeat, Adjust, FrameOut, Offset, Needle };

using SidecarValues = std::function<void(SidecarHeader&)>;

// For a save that writes the sidecar of a design under a new name (Save As).
struct SidecarSaveSteps {
  // The sidecar whose bytes after the colour entries the saved one takes; empty: the sidecar
  // being written (none: the record's).
  std::filesystem::path carryFrom;
  // Called once, when the sidecar's temporary file is on disk, right before it takes its
  // place; false: nothing is put into place and the save fails (WriteFailed). With this step
  // there is no writing in place.
  std::function<bool()> beforePlace;
};

SidecarSaveResult saveSidecar(const std::filesystem::path& designPath, SidecarHeader& record,
                              const SidecarValues& putDialogValues, const VolumeInfo& volumes,
                              const SidecarSaveSteps& steps = {});

// Writes the record over an existing sidecar as described above, without the volume checks.
SidecarSaveOutcome rewriteSidecar(const std::filesystem::path& sidecar, const SidecarHeader& record,
                                  const SidecarSaveSteps& steps = {});
