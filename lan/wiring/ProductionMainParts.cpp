#include "lan/wiring/ProductionMainParts.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/production/ProductionControl.h"
#include "lan/production/TPRD_Form.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/ProductionServiceParts.h"

namespace {

TPRD_Form* productionMainForm() {
  return MainForm ? qobject_cast<TPRD_Form*>(MainForm->ProductionMainWindow()) : nullptr;
}

void refreshProductionMain() {
  if (TPRD_Form* form = productionMainForm()) form->RefreshProduction();
}

// A machine window that opens is not yet in the main window's list, one that closes still is:
// the refresh follows once the event loop has taken the change.
void refreshProductionMainLater() {
  if (!MainForm) return;
  QTimer::singleShot(0, MainForm, [] { refreshProductionMain(); });
}

// The connected machine windows of the main window, in their order.
std::vector<PlanMachine> planMachines(TMainForm& form) {
  std::vector<PlanMachine> machines;
  ProductionControl* control = ProductionControl::instance();
  for (MachineWindow* window : form.MachineWindows()) {
    auto* child = dynamic_cast<TMDIChild*>(window);
    MachineLink* link = window->link();
    if (!child || !link || !link->isConnected()) continue;
    PlanMachine machine;
    machine.caption = child->Caption().toStdString();
    machine.typeLabel = child->lblMacType->text().toStdString();
    if (control) machine.record = control->ProductionBlock(child->Caption());
    machines.push_back(std::move(machine));
  }
  return machines;
}

ProductionFolder productionFolder() {
  if (ProductionControl* control = ProductionControl::instance()) return control->Folder();
  return ProductionFolder(programValues().productionFolder.toStdString());
}

QWidget* makeProductionMain(TMainForm* owner) {
  const ProductionMainSettings& settings = productionMainSettings();
  QPointer<TMainForm> mainForm(owner);
  TPRD_Form::Host host;
  host.folder = productionFolder;
  host.machines = [mainForm] { return mainForm ? planMachines(*mainForm) : std::vector<PlanMachine>{}; };
  host.localTime = settings.localTime;
  // The thread list is read with a single try: the refresh runs inside machine frame handlers and
  // every 10 s, and a missing list must not hold each of them for the editor's 2 s retry (the
  // list is replaced atomically, so a try never meets half a file).
  host.settings = &owner->ProgramSettings();
  host.timers = settings.timers;
  host.notify = settings.notify;
  host.chooseLogSaveFile = settings.chooseLogSaveFile;
  // The machine's own feed looks for the order at its next tick.
  host.orderPlaced = [](const QString& machineName) {
    if (ProductionControl* control = ProductionControl::instance()) control->StartOrderTimer(machineName);
  };
  auto* form = new TPRD_Form(std::move(host), owner);
  if (ProductionControl* control = ProductionControl::instance()) {
    QObject::connect(control, &ProductionControl::orderProgressStored, form,
                     [form](const QString&, const QByteArray& record) {
                       form->StoreOrderProgress(OrderInformation::read(
                           ByteView(reinterpret_cast<const std::uint8_t*>(record.constData()),
                                    static_cast<std::size_t>(record.size()))));
                     });
  }
  return form;
}

}  // namespace

ProductionMainSettings& productionMainSettings() {
  static ProductionMainSettings settings;
  return settings;
}

void installProductionMainParts() {
  TMainForm::windows().productionMain = makeProductionMain;
  productionServiceSettings().refreshProductionMain = refreshProductionMain;
  machineWindowParts().attachToWindow.push_back([](TMDIChild& window) {
    window.setFrameHandler(FrameRoute::MachineStatus, [](const FrameView&) { refreshProductionMain(); });
    refreshProductionMainLater();
    QObject::connect(&window, &QObject::destroyed, [] { refreshProductionMainLater(); });
  });
}
