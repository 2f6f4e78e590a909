#pragma once
// The program's ready check before a remote dialog's command (zorvolink): the policy's check
// shows its own refusal, and a refusal closes the dialog.

class QDialog;
struct RemoteDialogPolicy;

// Runs the policy's check for a command of `dialog`, `checking` set meanwhile. True when the
// command may go on; false when the check refused (the dialog is closing), when a check is
// running already, or when the dialog went during the check.
bool ReadyForCommand(QDialog& dialog, const RemoteDialogPolicy& policy, bool& checking);
