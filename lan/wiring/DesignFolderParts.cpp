/*
 * Fills the environment options' host from the main window and the program's values, and registers
 * two plug-ins: the main window's environment options dialog and, for each machine window, a
 * DesignFolderService that receives its folder and search frames. The host's callbacks hold the
 * main window through a guard, so once it is gone they read false and change nothing. The folder
 * and mode callbacks go straight to programValues().
 */
#include "lan/wiring/DesignFolderParts.h"

#include "common/protocol/folders/SearchListFile.h"
#include "common/services/DataFolder.h"
#include "lan/link/MachineList.h"
#include "lan/link/folders/DesignFolderService.h"
#include "lan/link/folders/TfrmEnvironment.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/production/ProductionControl.h"
#include "lan/ui/ProgramValues.h"

EnvironmentHost environmentHostFor(TMainForm* mainForm) {
  EnvironmentHost host;
  host.machineListPath = MachineList().machineListPath();
  host.searchListPath = DataFolder::filePath(QString::fromLatin1(folders::SearchListFileName));
  host.startFolder = DataFolder::path();
  QPointer<TMainForm> form(mainForm);
  host.IsServerActive = [form] { return form && form->IsServerActive(); };
  host.SetServerPort = [form](int port) {
    if (form) form->SetServerPort(port);
  };
  // Only stores the mode; redrawing the windows is the separate RepaintMachineWindows call.
  host.SetMachineWindowMode = [](int mode) { programValues().childMode = mode; };
  host.RepaintMachineWindows = [form] {
    if (form) form->RepaintMachineWindows();
  };
  host.AccessFolder = [] { return programValues().accessFolder; };
  host.SetAccessFolder = [](const QString& folder) { programValues().accessFolder = folder; };
  host.ProductionControl = [form] { return form && form->ProductionControl(); };
  host.SetProductionControl = [form](bool on) {
    if (form) form->SetProductionControl(on);
  };
  host.ProductionFolder = [] { return programValues().productionFolder; };
  host.SetProductionFolder = [](const QString& folder) { programValues().productionFolder = folder; };
  host.ResetProductionData = [] {
    if (auto* production = ProductionControl::instance()) production->ResetProductionData();
  };
  return host;
}

void installDesignFolderParts() {
  TMainForm::windows().environmentOptions = [](QWidget* owner) {
    // An owner that is not a TMainForm gives a null form, so every main-window callback of the
    // host does nothing.
    TfrmEnvironment dialog(environmentHostFor(qobject_cast<TMainForm*>(owner)), owner);
    dialog.exec();
  };
  machineWindowParts().attachToWindow.push_back([](TMDIChild& window) {
    // Parented to the window, so the service is freed with it.
    auto* service = new DesignFolderService(window.link(), {}, &window);
    const auto folderFrame = [service](const FrameView& frame) { service->onFolderFrame(frame); };
    for (FrameRoute route : {FrameRoute::BrowseFolderRoot, FrameRoute::ChangeBrowseFolder, FrameRoute::FolderListing,
                             FrameRoute::DesignByShortName, FrameRoute::DesignByShortNameWithSidecar,
                             FrameRoute::LongFileName})
      window.setFrameHandler(route, folderFrame);
    // Searches by name go to the search handler; the six routes above go to the folder handler.
    window.setFrameHandler(FrameRoute::DesignByName, [service](const FrameView& frame) { service->onSearchFrame(frame); });
  });
}
