/*
 * Builds the LAN viewer's parameter-dialog policies: lanParameterPolicy sets the fixed flags, the
 * messages and a store callback, and lanNeedlePolicy starts from it and adds the needle count and
 * the colour settings.
 */
#include "lan/designs/params/LanParameterPolicy.h"

#include "common/core/LanSettings.h"
#include "lan/designs/params/ParameterSave.h"

ParameterDialogPolicy lanParameterPolicy(const std::filesystem::path& designPath, const VolumeInfo& volumes) {
  ParameterDialogPolicy policy;
  // The callback holds designPath and volumes by reference, so both must outlive every call to
  // store.
  policy.store = [&designPath, &volumes](QWidget* owner, SidecarDialog dialog, SidecarHeader& record,
                                         const SidecarValues& put) {
    return saveDialogParameters(owner, dialog, designPath, record, put, volumes);
  };
  policy.sidecarsInUse = true;
  policy.markChangedAlways = false;
  policy.lanCommitRules = true;
  policy.emptyFieldMessage = MessageId::SNoData;
  policy.frameOutEmptyMessage = MessageId::SDataInput;
  policy.panel16Assigns = true;
  policy.borerEnabled = false;
  return policy;
}

ParameterDialogPolicy lanNeedlePolicy(const NeedleDialogData& data, SettingsStore& settings) {
  ParameterDialogPolicy policy = lanParameterPolicy(data);
  // A count the machine reported wins; otherwise the stored setting is read.
  policy.needleCount = data.needleCountFromMachine ? data.needleCount : LanSettings::readNeedleCount(settings);
  policy.colourSettings = &settings;
  return policy;
}
