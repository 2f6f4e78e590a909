/*
 * Creates the needle or frame-out dialog for the approved opener. Each dialog gets its own LAN
 * settings store and, when a test asks for it, a test timer. The dialog is then shown
 * window-modally over the panel.
 */
#include "lan/wiring/RemoteNeedleParts.h"

#include <QAction>

#include "common/services/QtSettingsStore.h"
#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"
#include "lan/remote/TfrmRemoteMain.h"

namespace {

RemoteNeedleTestParts& testParts() {
  static RemoteNeedleTestParts parts;
  return parts;
}

std::unique_ptr<WaitTimer> dialogTimer() { return testParts().timer ? testParts().timer() : nullptr; }

// Shown over the panel without a loop of its own; gone once closed.
void showOverPanel(QDialog* dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (testParts().opened) testParts().opened(*dialog);
  dialog->open();
}

}  // namespace

void openNeedleDialogs(TfrmRemoteMain& panel, MachineSession& session, QAction* opener) {
  if (opener == panel.Needle1) {
    auto* dialog = new TfrmNdl(&session, &panel, std::shared_ptr<SettingsStore>(openLanSettings()), dialogTimer());
    // The needle dialog starts from the panel's current needle count.
    dialog->SetData(panel.needleCount());
    showOverPanel(dialog);
  } else if (opener == panel.Frameout1) {
    auto* dialog = new TfrmoutForm(&session, &panel, std::shared_ptr<SettingsStore>(openLanSettings()), dialogTimer());
    dialog->SetData();
    showOverPanel(dialog);
  }
}

// Replaces the test parts as a whole; passing empty parts restores the real timers and removes the
// hook.
void setRemoteNeedleTestParts(RemoteNeedleTestParts parts) { testParts() = std::move(parts); }
