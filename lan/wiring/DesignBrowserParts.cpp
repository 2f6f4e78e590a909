#include "lan/wiring/DesignBrowserParts.h"

#include <QPointer>

#include <memory>

#include "common/widgets/MessageBoxes.h"
#include "lan/designs/pictures/TfrmFileInfo.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/DesignViewerParts.h"

namespace {

constexpr int StartupNeedleCount = 15;

}  // namespace

PatternBrowserHost designBrowserHost(QWidget* owner) {
  QPointer<QWidget> mainWindow(owner);
  const ViewerHost viewer = designViewerHost(owner);
  PatternBrowserHost host;
  host.viewDesign = [mainWindow](QWidget* browser, const QString& designPath, std::function<void()> rescan) {
    programValues().CurrentDesignPath = designPath;
    ViewerHost viewerHost = designViewerHost(mainWindow);
    // The viewer's Send offers the design selected in the browser.
    viewerHost.selectedDesign = designPath;
    // A saved design and a needle selection written to its sidecar both change what the
    // browser shows of it: the folder is listed again, once, when the viewer has closed.
    auto changed = std::make_shared<bool>(false);
    viewerHost.rescanAfterView = [changed] { *changed = true; };
    viewerHost.needleDataChanged = [changed] { *changed = true; };
    QPointer<QWidget> opener(browser);
    ShowDesignViewer(browser, designPath, 0, false, std::move(viewerHost));
    if (*changed && opener && rescan) rescan();
  };
  host.sendDesign = viewer.sendDesign;
  host.fileInformation = [](QWidget* browser, const QString& designPath) {
    programValues().CurrentDesignPath = designPath;
    TfrmFileInfo information(browser);
    if (!information.SetFile(designPath)) {
      ShowError(browser, information.errorText());
      return;
    }
    information.exec();
  };
  return host;
}

void viewHandedOverDesign(QWidget* owner, const QString& designPath, ViewerHost viewerHost) {
  // The holder is never shown: it keeps the design's folder and the design as its selection.
  QPointer<TfrmPattern> holder = new TfrmPattern(owner, designBrowserHost(owner));
  holder->SetupBrowser();
  holder->HoldDesign(designPath);
  viewerHost.selectedDesign = holder->SelectedFilePath();
  ShowDesignViewer(owner, designPath, StartupNeedleCount, true, std::move(viewerHost));
  delete holder.data();
}

void installDesignBrowserParts() {
  TMainForm::windows().patternBrowser = [](QWidget* owner) { ShowPatternBrowser(owner, designBrowserHost(owner)); };
}
