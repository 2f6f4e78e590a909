/*
 * Plugs the design-folder features into the program. The environment options open a dialog whose
 * host reaches the main window through callbacks, and each new machine window gets a folder
 * service of its own, fed by the folder and name-search frames the window routes to it. The
 * callbacks hold the main window by a guarded pointer, so once the window is gone they report no
 * server and no production control, and they change nothing.
 */
#include "DesignFolderParts.h"

#include "DataFolder.h"
#include "DesignFolderService.h"
#include "MachineList.h"
#include "MachineWindowParts.h"
#include "ProgramValues.h"
#include "SearchListFile.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "TfrmEnvironment.h"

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
  host.SetMachineWindowMode = [](int mode) { programValues().childMode = mode; };
  host.RepaintMachineWindows = [form] {
    if (form) form->RepaintMachineWindows();
  };
  host.AccessFolder = [] { return programValues().accessFolder; };
  host.SetAccessFolder = [](const QString& folder) { programValues().accessFolder = folder; };
  host.ProductionControl = [form] { return form && form->ProductionControl(); };
  host.ProductionFolder = [] { return programValues().productionFolder; };
  return host;
}

void installDesignFolderParts() {
  TMainForm::windows().environmentOptions = [](QWidget* owner) {
    TfrmEnvironment dialog(environmentHostFor(qobject_cast<TMainForm*>(owner)), owner);
    dialog.exec();
  };
  machineWindowParts().attachToWindow.push_back([](TMDIChild& window) {
    // An empty paths provider makes the service read the access folder from the LAN settings and
    // the search list from the data folder on each lookup; the service is a child of the window
    // and goes with it.
    auto* service = new DesignFolderService(window.link(), {}, &window);
    const auto folderFrame = [service](const FrameView& frame) { service->onFolderFrame(frame); };
    // One handler serves all six folder routes; onFolderFrame itself tells the requests apart.
    for (FrameRoute route : {FrameRoute::BrowseFolderRoot, FrameRoute::ChangeBrowseFolder, FrameRoute::FolderListing,
                             FrameRoute::DesignByShortName, FrameRoute::DesignByShortNameWithSidecar,
                             FrameRoute::LongFileName})
      window.setFrameHandler(route, folderFrame);
    // Name searches go to their own handler, which refuses any frame that is not a name search.
    window.setFrameHandler(FrameRoute::DesignByName, [service](const FrameView& frame) { service->onSearchFrame(frame); });
  });
}
