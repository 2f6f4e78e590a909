#pragma once
// The LAN program's policy for the parameter dialogs of the design viewer: sidecars always in
// use, the viewer's own save (saveDialogParameters: the record takes the values only when the
// file was written), its commit rules for needles and frame-out, needle 16 assignable, no
// borer box.

#include <filesystem>

#include "common/formats/DesignDialogData.h"
#include "common/widgets/params/ParameterDialogPolicy.h"

class SettingsStore;

// The policy of a dialog over the design at `designPath` on `volumes` (both outlive the dialog).
ParameterDialogPolicy lanParameterPolicy(const std::filesystem::path& designPath, const VolumeInfo& volumes);

template <class DialogData>
ParameterDialogPolicy lanParameterPolicy(const DialogData& data) {
  return lanParameterPolicy(data.designPath, data.volumes);
}

// The needle selection's policy: the panels for the machine's needle count when the window
// was opened for one, else the stored setting; the needle colours in `settings`.
ParameterDialogPolicy lanNeedlePolicy(const NeedleDialogData& data, SettingsStore& settings);
