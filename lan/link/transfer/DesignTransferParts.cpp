/*
 * Adds an attach step that plugs the design-transfer routes into machine windows and, when no
 * startup design viewer is set yet, makes the machine-selection dialog that viewer.
 */
#include "DesignTransferParts.h"

#include "DesignTransferRoutes.h"
#include "MachineWindowParts.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "TfrmSelectEmb.h"

void installDesignTransferParts() {
  machineWindowParts().attachToWindow.push_back(
      [](TMDIChild& window) { installDesignTransfer(window, window.link()); });
  if (!TMainForm::windows().startupDesignViewer) {
    TMainForm::windows().startupDesignViewer = [](QWidget* owner, const QString& path) {
      auto* mainForm = qobject_cast<TMainForm*>(owner);
      ShowSelectEmb(owner, mainForm ? mainForm->server() : nullptr, path);
    };
  }
}
