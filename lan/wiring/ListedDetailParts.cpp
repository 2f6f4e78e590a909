/*
 * Builds a Tdetail3 for a machine window whose callbacks reach the window only through a QPointer.
 * Once the window is closed or its link is dropped, sends and log clearing do nothing and state
 * waits report Busy.
 */
#include "lan/wiring/ListedDetailParts.h"

#include <QPointer>

#include "common/services/DataFolder.h"
#include "common/services/StateWait.h"
#include "common/protocol/MachineStates.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/Tdetail3.h"
#include "lan/wiring/ProductionDetailParts.h"

ProductionDetailReceiver* openListedDetail(TMDIChild* owner) {
  if (!owner) return nullptr;
  QPointer<TMDIChild> window(owner);
  Tdetail3::Host host;
  // Every request goes to the owner's own machine.
  host.send = [window](ByteView frame) {
    if (window && window->link()) window->link()->send(frame);
  };
  host.waitForState = [window]() -> int {
    QPointer<MachineLink> link = window ? window->link() : nullptr;
    if (!link) return MachineState::Busy;
    const int state = link->CheckMachineBusy(remoteStateWait());
    // CheckMachineBusy can spin the event loop, so the link may be deleted during the wait; in
    // that case the state read counts as Busy.
    return link ? state : MachineState::Busy;
  };
  host.ownerAlive = [window] { return !window.isNull() && window->link() != nullptr; };
  host.clearOwnerLog = [window] {
    if (window) window->ClearLog();
  };
  host.folder = std::filesystem::path(DataFolder::path().toStdU16String());
  host.now = productionDetailSettings().now;
  return new Tdetail3(std::move(host), owner->Caption(), owner);
}
