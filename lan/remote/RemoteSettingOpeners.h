#pragma once
// Opens the offset, adjust, auto-origin and repeat dialogs of a remote panel when their
// openers have passed the panel's busy check: one at a time over the panel, for the panel's
// machine only. Closing the panel closes them.

#include <functional>
#include <memory>

class MachineSession;
class QDialog;
class TfrmRemoteMain;
class WaitTimer;

void plugRemoteSettingDialogs(TfrmRemoteMain* panel, MachineSession* session);

// Tests: the dialogs' no-reply timer (null: the real one) and a look at each dialog opened.
struct RemoteSettingTestParts {
  std::function<std::unique_ptr<WaitTimer>()> noReplyTimer;
  std::function<void(QDialog& dialog)> opened;
};
void setRemoteSettingTestParts(RemoteSettingTestParts parts);
