#pragma once
// Opens the needle and frame-out dialogs of a machine's remote panel once their openers have
// passed the panel's busy check: each works through the panel's session, so it sends to that
// machine and receives only that machine's replies, and it closes with the panel.

#include <functional>
#include <memory>

class MachineSession;
class QAction;
class QDialog;
class TfrmRemoteMain;
class WaitTimer;

void openNeedleDialogs(TfrmRemoteMain& panel, MachineSession& session, QAction* opener);

// Tests: the dialogs' one-shot timers and a look at each dialog opened (null: the real timers).
struct RemoteNeedleTestParts {
  std::function<std::unique_ptr<WaitTimer>()> timer;
  std::function<void(QDialog& dialog)> opened;
};
void setRemoteNeedleTestParts(RemoteNeedleTestParts parts);
