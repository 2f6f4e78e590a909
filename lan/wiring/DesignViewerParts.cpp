#include "lan/wiring/DesignViewerParts.h"

#include <QPointer>

#include "common/services/QtSettingsStore.h"
#include "common/widgets/TdlgChangeBackColor.h"
#include "lan/designs/dialogs/TfrmOptions.h"
#include "lan/designs/params/TRepeatForm.h"
#include "lan/designs/params/TScaleForm.h"
#include "lan/designs/params/TfrmFrmout.h"
#include "lan/designs/params/TfrmOffset.h"
#include "lan/designs/params/TneedleForm.h"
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
  // The needle colours are read and stored through the program's settings, where every
  // picture read afterwards takes them from.
  host.dialogs.needle = [](QWidget* viewer, NeedleDialogData& data) {
    const auto settings = openLanSettings();
    return showNeedleSelection(viewer, data, *settings);
  };
  host.dialogs.frameOut = [](QWidget* viewer, FrameOutDialogData& data) { return showFrameOut(viewer, data); };
  host.dialogs.repeat = showRepeatDialog;
  host.dialogs.adjust = showAdjustDialog;
  host.dialogs.offset = showOffsetDialog;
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
