#include "lan/wiring/ProductionServiceParts.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "common/services/StateWait.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/production/ProductionService.h"
#include "lan/production/TEntryThreadForm.h"
#include "lan/production/model/UserThreadList.h"
#include "lan/ui/ProgramValues.h"

namespace {

std::optional<std::filesystem::path> threadListFile() {
  return userThreadListPath(std::filesystem::path(programValues().productionFolder.toStdString()));
}

RetryWait retryWait() {
  if (productionServiceSettings().wait) return productionServiceSettings().wait;
  return [](std::chrono::steady_clock::duration pause) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(pause), &loop, &QEventLoop::quit);
    loop.exec();
  };
}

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
  host.startOrderTimer = [owner] {
    if (owner) owner->tmPRD_ORDER->start();
  };
  host.refreshProductionMain = [] {
    if (productionServiceSettings().refreshProductionMain) productionServiceSettings().refreshProductionMain();
  };
  host.threadListFile = threadListFile;
  host.wait = retryWait();
  host.clock = productionServiceSettings().clock;
  auto* service = new ProductionService(std::move(host), &window);
  window.setFrameHandler(FrameRoute::Production, [service](const FrameView& frame) { service->onProductionFrame(frame); });
}

TEntryThreadForm::Host editorHost(TMainForm* mainForm) {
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

}  // namespace

ProductionServiceSettings& productionServiceSettings() {
  static ProductionServiceSettings settings;
  return settings;
}

void installProductionServiceParts() {
  machineWindowParts().attachToWindow.push_back(attachProductionService);
  TMainForm::windows().threadColorList = [](QWidget* owner) {
    TEntryThreadForm editor(editorHost(qobject_cast<TMainForm*>(owner)), owner);
    editor.exec();
  };
}
