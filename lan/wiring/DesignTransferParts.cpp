#include "lan/wiring/DesignTransferParts.h"

#include <QPointer>
#include <QTimer>

#include "lan/link/LanServer.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/link/transfer/DesignTransferRoutes.h"
#include "lan/link/transfer/TfrmSelectEmb.h"

namespace {

// The machines that start with the program need a moment to connect; the dialog's list is
// filled once, when it opens.
constexpr int GatherMachinesMilliseconds = 1000;

void offerStartupDesign(QWidget* owner, const QString& path) {
  QPointer<TMainForm> mainForm = qobject_cast<TMainForm*>(owner);
  LanServer* server = mainForm ? mainForm->server() : nullptr;
  if (!server || server->connectionCount() > 0) {
    ShowSelectEmb(owner, server, path);
    return;
  }
  // No machine yet: the design is offered once the first one has connected.
  auto* waiting = new QObject(server);
  QObject::connect(server, &LanServer::machineConnected, waiting, [waiting, mainForm, path] {
    waiting->deleteLater();
    QTimer::singleShot(GatherMachinesMilliseconds, mainForm, [mainForm, path] {
      if (mainForm) ShowSelectEmb(mainForm, mainForm->server(), path);
    });
  });
}

}  // namespace

void installDesignTransferParts() {
  machineWindowParts().attachToWindow.push_back(
      [](TMDIChild& window) { installDesignTransfer(window, window.link()); });
  // Until a design viewer takes the design handed over at start, it goes to the machine
  // selection dialog.
  if (!TMainForm::windows().startupDesignViewer) TMainForm::windows().startupDesignViewer = offerStartupDesign;
}
