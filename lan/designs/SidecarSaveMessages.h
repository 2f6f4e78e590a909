#pragma once
// The message each sidecar save outcome shows, by the names of the program's text table
// (message(name) gives the text in the language in use). Which icon goes with it depends on
// the dialog that saved.

#include <optional>

#include "common/formats/SidecarSave.h"

enum class MessageIcon { Error, Warning, Information };

struct SidecarSaveMessage {
  const char* titleName;  // "STitleError", "STitleInformation"
  const char* textName;   // "SDeviceNotReady", ...
  MessageIcon icon;
};

// Nothing for a save that succeeded.
std::optional<SidecarSaveMessage> sidecarSaveMessage(SidecarSaveOutcome outcome, SidecarDialog dialog);
