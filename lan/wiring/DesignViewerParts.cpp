#include "lan/wiring/DesignViewerParts.h"

#include <QPointer>

#include "common/services/QtSettingsStore.h"
#include "common/widgets/TdlgChangeBackColor.h"
#include "lan/designs/dialogs/TfrmOptions.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/link/transfer/TfrmSelectEmb.h"
#include "lan/wiring/DesignBrowserParts.h"

ViewerHost designViewerHost(QWidget* owner) {
  QPointer<TMainForm> mainForm = qobject_cast<TMainForm*>(owner);
  ViewerHost host;
  // "Entry Color List" follows the main window's production-control setting.
  host.productionControl = mainForm && mainForm->ProductionControl();
  host.sendDesign = [mainForm](QWidget* viewer, const QString& designPath) {
    ShowSelectEmb(viewer, mainForm ? mainForm->server() : nullptr, designPath);
  };
  // The viewer stores the cloth colour itself on OK and puts the old one back otherwise.
  host.dialogs.clothColour = [](QWidget* viewer, std::uint32_t& colour) { return changeClothColour(viewer, colour); };
  host.dialogs.options = [](QWidget* viewer) {
    const auto settings = openLanSettings();
    showNeedleCountOptions(viewer, *settings);
  };
  return host;
}

void installDesignViewerParts() {
  // The design handed over at start is held by a hidden browser, as every design the viewer
  // sends comes from a browser's selection.
  TMainForm::windows().startupDesignViewer = [](QWidget* owner, const QString& path) {
    viewHandedOverDesign(owner, path, designViewerHost(owner));
  };
}
