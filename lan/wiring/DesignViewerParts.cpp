#include "lan/wiring/DesignViewerParts.h"

#include <QPointer>

#include "lan/designs/viewer/TViewForm.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/link/transfer/TfrmSelectEmb.h"

namespace {

constexpr int StartupNeedleCount = 15;

void viewStartupDesign(QWidget* owner, const QString& path) {
  QPointer<TMainForm> mainForm = qobject_cast<TMainForm*>(owner);
  ViewerHost host;
  host.sendDesign = [mainForm](QWidget* viewer, const QString& designPath) {
    ShowSelectEmb(viewer, mainForm ? mainForm->server() : nullptr, designPath);
  };
  ShowDesignViewer(owner, path, StartupNeedleCount, true, std::move(host));
}

}  // namespace

void installDesignViewerParts() { TMainForm::windows().startupDesignViewer = viewStartupDesign; }
