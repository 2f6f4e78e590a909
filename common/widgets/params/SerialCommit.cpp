// zorvolink's OK of the needle selection and frame-out dialogs: the commit rules of
// SerialParameterOk over the dialog's work copies, the store of the policy, and the box of a
// pattern whose volume takes no sidecar.
#include "common/formats/SerialParameterOk.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/TfrmFrmout.h"
#include "common/widgets/params/TneedleForm.h"

namespace {

SerialSidecarPlace placeOf(const ParameterDialogPolicy& policy) {
  return policy.sidecarPlace ? policy.sidecarPlace() : SerialSidecarPlace::BesidePattern;
}

// The policy's store of the header as it stands (the dialog has put its values already).
SerialSidecarWrite storeOf(QWidget* owner, const ParameterDialogPolicy& policy, SidecarDialog dialog,
                           SidecarHeader& header) {
  return [owner, &policy, dialog, &header](const SidecarHeader&) {
    return static_cast<bool>(policy.Store(owner, dialog, header, [](SidecarHeader&) {}));
  };
}

void tellOutcome(QWidget* owner, SerialOkOutcome outcome) {
  if (outcome != SerialOkOutcome::NoTarget) return;
  messageBoxKind().showOk(owner, MessageBoxKind::Icon::Warning, message(MessageId::STitleError),
                          message(MessageId::SMediaNotReady));
}

}  // namespace

void TneedleForm::serialOk() {
  SerialPatternCells cells{data_.header, data_.colorBlocks, data_.stitches, assignment_->BlockCount(),
                           data_.settingsChanged, data_.needleUse};
  const SerialOkOutcome outcome =
      CommitSerialNeedles(*assignment_, cells, policy_.sidecarsInUse, placeOf(policy_),
                          storeOf(this, policy_, SidecarDialog::Needle, data_.header));
  tellOutcome(this, outcome);
  sidecarWritten_ = outcome == SerialOkOutcome::Stored;
  data_.needleUseWord = data_.needleUse ? 1 : 0;
  done(mrOk);
}

void TfrmFrmout::serialOk() {
  // zorvolink keeps the pattern's colour-change count in its pattern information.
  SerialPatternCells cells{data_.header, data_.colorBlocks, data_.stitches, data_.patternInfo.colorChanges,
                           data_.settingsChanged, data_.frameOutUse};
  const SerialOkOutcome outcome = CommitSerialFrameOut(
      *marks_, static_cast<std::int16_t>(distances->X()), static_cast<std::int16_t>(distances->Y()), cells,
      policy_.sidecarsInUse, placeOf(policy_), storeOf(this, policy_, SidecarDialog::FrameOut, data_.header));
  tellOutcome(this, outcome);
  done(mrOk);
}
