/*
 * Saves a dialog's values into the design's sidecar and reports the outcome. saveDialogParameters
 * calls saveSidecar and hands its outcome to showSidecarSaveOutcome. That function looks up the
 * dialog's title and text through sidecarSaveMessage and shows one OK box with the matching icon.
 */
#include "lan/designs/params/ParameterSave.h"

#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"

namespace {

MessageBoxKind::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return MessageBoxKind::Icon::Error;
    case MessageIcon::Warning:
      return MessageBoxKind::Icon::Warning;
    case MessageIcon::Information:
      return MessageBoxKind::Icon::Information;
  }
  // An icon value outside the three cases gets the error icon.
  return MessageBoxKind::Icon::Error;
}

}  // namespace

void showSidecarSaveOutcome(QWidget* owner, SidecarSaveOutcome outcome, SidecarDialog dialog) {
  const auto shown = sidecarSaveMessage(outcome, dialog);
  // There is no message for this outcome, as for a success, so no box is shown.
  if (!shown) return;
  messageBoxKind().showOk(owner, boxIcon(shown->icon), message(std::string_view(shown->titleName)),
                          message(std::string_view(shown->textName)));
}

SidecarSaveResult saveDialogParameters(QWidget* owner, SidecarDialog dialog, const std::filesystem::path& designPath,
                                       SidecarHeader& record, const SidecarValues& putDialogValues,
                                       const VolumeInfo& volumes) {
  const SidecarSaveResult saved = saveSidecar(designPath, record, putDialogValues, volumes);
  showSidecarSaveOutcome(owner, saved.outcome, dialog);
  return saved;
}
