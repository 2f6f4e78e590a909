/*
 * Adds a step, run for each machine window as it is attached, that installs the design transfer on
 * that window's link.
 */
#include "lan/wiring/DesignTransferParts.h"

#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/transfer/DesignTransferRoutes.h"

void installDesignTransferParts() {
  machineWindowParts().attachToWindow.push_back(
      [](TMDIChild& window) { installDesignTransfer(window, window.link()); });
}
