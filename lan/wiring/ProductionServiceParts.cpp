/*
 * Gives each machine window a ProductionService. Its host sends frames on the window's link and
 * puts production texts on the window. Order progress, production blocks and order-timer starts go
 * to the ProductionControl singleton, and are dropped while it is absent. Production frames reach
 * the service through the window's FrameRoute::Production handler. The same thread-list path and
 * retry wait also feed the thread-list editor, which the main window's threadColorList hook opens
 * modally with one state-wait and send pair per machine window.
 */
#include "lan/wiring/ProductionServiceParts.h"

#include <QPointer>

#include "common/services/EventLoopWait.h"
#include "common/services/StateWait.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/production/ProductionControl.h"
#include "lan/production/ProductionService.h"
#include "lan/production/TEntryThreadForm.h"
#include "lan/production/model/ProductionFolder.h"
#include "lan/production/model/UserThreadList.h"
#include "lan/ui/ProgramValues.h"

namespace {

// <production folder>/CommonList/UserThreadList.dat, its folder made when missing; none without
// the production folder.
std::optional<std::filesystem::path> threadListFile() {
  const ProductionFolder folder(programValues().productionFolder.toStdString());
  // A folder that cannot be made gives no file, so callers see no thread list rather than a path
  // into a missing folder.
  if (!folder.ensureFolder(ProductionFolder::CommonList)) return std::nullopt;
  return folder.userThreadListFile();
}

// Built anew for each host from the current timers setting, so a setting changed before a window
// opens applies to that window.
RetryWait retryWait() { return eventLoopRetryWait(productionServiceSettings().timers); }

void attachProductionService(TMDIChild& window) {
  QPointer<TMDIChild> owner(&window);
  ProductionService::Host host;
  host.caption = [owner] { return owner ? owner->Caption() : QString(); };
  host.send = [owner](ByteView frame) {
    if (owner && owner->link()) owner->link()->send(frame);
  };
  host.setProductionTexts = [owner](ByteView text1, ByteView text2) {
    if (owner) owner->SetProductionTexts(text1, text2);
  };
  host.storeOrderProgress = [](const QString& caption, ByteView record) {
    if (auto* control = ProductionControl::instance()) control->StoreOrderProgress(caption, record);
  };
  host.setProductionBlock = [](const QString& caption, ByteView block) {
    if (auto* control = ProductionControl::instance()) control->SetProductionBlock(caption, block);
  };
  host.startOrderTimer = [](const QString& caption) {
    if (auto* control = ProductionControl::instance()) control->StartOrderTimer(caption);
  };
  // The setting is read at each call, not captured, so it may be set after this host is built.
  host.refreshProductionMain = [] {
    if (productionServiceSettings().refreshProductionMain) productionServiceSettings().refreshProductionMain();
  };
  host.threadListFile = threadListFile;
  host.wait = retryWait();
  host.clock = productionServiceSettings().clock;
  // The service is parented to the window, so it lives as long as the window does.
  auto* service = new ProductionService(std::move(host), &window);
  window.setFrameHandler(FrameRoute::Production,
                         [service](const FrameView& frame) { service->onProductionFrame(frame); });
}

}  // namespace

TEntryThreadForm::Host threadListEditorHost(TMainForm* mainForm) {
  TEntryThreadForm::Host host;
  host.threadListFile = threadListFile;
  host.wait = retryWait();
  host.clock = productionServiceSettings().clock;
  QPointer<TMainForm> form(mainForm);
  host.connectionCount = [form] { return form ? form->ConnectionCount() : 0; };
  host.machines = [form] {
    std::vector<TEntryThreadForm::Machine> machines;
    if (!form) return machines;
    for (MachineWindow* window : form->MachineWindows()) {
      // Each machine keeps its link in a QPointer. If the link is gone when the editor uses it,
      // its state reads as Busy and its sends are dropped.
      QPointer<MachineLink> link = window->link();
      TEntryThreadForm::Machine machine;
      machine.waitForState = [link] { return link ? link->CheckMachineBusy(remoteStateWait()) : MachineState::Busy; };
      machine.send = [link](ByteView frame) {
        if (!link) return;
        link->setMachineState(MachineState::Busy);
        link->send(frame);
      };
      machines.push_back(std::move(machine));
    }
    return machines;
  };
  host.showInformation = [](QWidget* owner, const QString& text) { TMainForm::ShowInformation(owner, text); };
  return host;
}

ProductionServiceSettings& productionServiceSettings() {
  static ProductionServiceSettings settings;
  return settings;
}

void installProductionServiceParts() {
  machineWindowParts().attachToWindow.push_back(attachProductionService);
  TMainForm::windows().threadColorList = [](QWidget* owner) {
    // Runs modally with exec; the editor and its host live on the stack until it closes.
    TEntryThreadForm editor(threadListEditorHost(qobject_cast<TMainForm*>(owner)), owner);
    editor.exec();
  };
}
