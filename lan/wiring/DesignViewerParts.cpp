#include "lan/wiring/DesignViewerParts.h"

#include <QPointer>

#include "common/services/QtSettingsStore.h"
#include "common/widgets/TdlgChangeBackColor.h"
#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TScaleForm.h"
#include "common/widgets/params/TfrmFrmout.h"
#include "common/widgets/params/TfrmOffset.h"
#include "common/widgets/params/TneedleForm.h"
#include "lan/designs/dialogs/TfrmOptions.h"
#include "lan/designs/params/LanParameterPolicy.h"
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
    return showNeedleSelection(viewer, data, lanNeedlePolicy(data, *settings));
  };
  host.dialogs.frameOut = [](QWidget* viewer, FrameOutDialogData& data) {
    return showFrameOut(viewer, data, lanParameterPolicy(data));
  };
  host.dialogs.repeat = [](QWidget* viewer, RepeatDialogData& data) {
    return showRepeatDialog(viewer, data, lanParameterPolicy(data));
  };
  host.dialogs.adjust = [](QWidget* viewer, AdjustDialogData& data) {
    return showAdjustDialog(viewer, data, lanParameterPolicy(data));
  };
  host.dialogs.offset = [](QWidget* viewer, OffsetDialogData& data) {
    return showOffsetDialog(viewer, data, lanParameterPolicy(data));
  };
  host.dialogs.threads = pluggedViewerDialogs().threads;
  host.dialogs.options = [](QWidget* viewer) {
    const auto settings = openLanSettings();
    showNeedleCountOptions(viewer, *settings);
  };
  return host;
}

ViewerDialogs& pluggedViewerDialogs() {
  static ViewerDialogs dialogs;
  return dialogs;
}

void installDesignViewerParts() {
  // The design handed over at start is held by a hidden browser, as every design the viewer
  // sends comes from a browser's selection.
  TMainForm::windows().startupDesignViewer = [](QWidget* owner, const QString& path) {
    viewHandedOverDesign(owner, path, designViewerHost(owner));
  };
}
