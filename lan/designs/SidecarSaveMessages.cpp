/*
 * Maps each sidecar save outcome to the names of a title and a text in the message table, plus an
 * icon. A successful save gives nothing.
 */
#include "lan/designs/SidecarSaveMessages.h"

std::optional<SidecarSaveMessage> sidecarSaveMessage(SidecarSaveOutcome outcome, SidecarDialog dialog) {
  switch (outcome) {
    case SidecarSaveOutcome::Saved:
      return std::nullopt;
    case SidecarSaveOutcome::DeviceNotReady:
      return SidecarSaveMessage{"STitleError", "SDeviceNotReady", MessageIcon::Error};
    case SidecarSaveOutcome::DriveFull:
      return SidecarSaveMessage{"STitleError", "SDriveFull", MessageIcon::Error};
    case SidecarSaveOutcome::CannotCreate:
      return SidecarSaveMessage{"STitleError", "SReadOnlyNotFound", MessageIcon::Error};
    case SidecarSaveOutcome::ReadOnlyMedia:
      // Read-only media reuses the error's text but is shown as information.
      return SidecarSaveMessage{"STitleInformation", "SReadOnlyNotFound", MessageIcon::Information};
    case SidecarSaveOutcome::WriteProtected: {
      // The repeat and adjust dialogs show this one as an error, the others as a warning.
      const bool error = dialog == SidecarDialog::Repeat || dialog == SidecarDialog::Adjust;
      return SidecarSaveMessage{"STitleError", "SMediaNotReady", error ? MessageIcon::Error : MessageIcon::Warning};
    }
    // Probe and write failures are warnings whichever dialog saved.
    case SidecarSaveOutcome::ProbeFailed:
    case SidecarSaveOutcome::WriteFailed:
      return SidecarSaveMessage{"STitleError", "SMediaNotReady", MessageIcon::Warning};
  }
  // Reached only for a value outside the enumerators.
  return std::nullopt;
}
