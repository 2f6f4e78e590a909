#pragma once
// The save that every parameter dialog of the design viewer runs on OK (needles, repeat,
// adjust, frame-out, offset): the dialog's values go into the design's sidecar through
// saveSidecar, and an outcome other than success is shown in the box that dialog shows for it
// (sidecarSaveMessage). The record takes the values only when the file was written.

#include <filesystem>

#include "common/formats/SidecarSave.h"
#include "lan/designs/SidecarSaveMessages.h"

class QWidget;

// The save's result, true (explicit bool) only when the sidecar was written; every failure has
// shown its one box by then.
SidecarSaveResult saveDialogParameters(QWidget* owner, SidecarDialog dialog, const std::filesystem::path& designPath,
                                       SidecarHeader& record, const SidecarValues& putDialogValues,
                                       const VolumeInfo& volumes);

// The box of a save's outcome as `dialog` shows it; nothing for a save that succeeded.
void showSidecarSaveOutcome(QWidget* owner, SidecarSaveOutcome outcome, SidecarDialog dialog);
