/*
 * Opens the panel's data-creation and letter dialogs when dialogApproved fires, modally and one at
 * a time. The option cells handed to the creation dialog are kept here across openings. The open
 * dialog is tracked in a QPointer, which IsCreateOpen and IsLetterOpen read.
 */
#include "lan/wiring/RemoteCreateParts.h"

#include <QAction>

#include "common/services/MachineSession.h"
#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/remote/TfrmRemoteMain.h"

RemoteCreateDialogs::RemoteCreateDialogs(TfrmRemoteMain* panel, MachineSession* session, TMDIChild* window)
    : QObject(panel), panel_(panel), session_(session), window_(window) {
  connect(panel_, &TfrmRemoteMain::dialogApproved, this, &RemoteCreateDialogs::opened);
}

RemoteCreateDialogs::~RemoteCreateDialogs() = default;

void RemoteCreateDialogs::opened(QAction* opener) {
  if (create_ || letter_) return;  // one dialog at a time
  if (opener == panel_->tbRemoteCreate) {
    openCreate();
  } else if (opener == panel_->Letter1) {
    openLetter();
  }
}

void RemoteCreateDialogs::openCreate() {
  QPointer<TfrmRemoteMain> panel(panel_);
  TfrmCreate::Panel host{[panel] { return panel ? panel->GetMachineType() : 0; },
                         [panel](bool capFrame, bool wideCap) {
                           if (panel) panel->ShowCapIndicators(capFrame, wideCap);
                         },
                         [panel](bool on) {
                           if (panel) panel->ShowConvertCapIndicator(on);
                         }};
  auto* dialog = new TfrmCreate(session_, std::move(host), remote::lanCreateType, panel_);
  // The cells belong to this object, so options set in one opening are seen by the next.
  dialog->SetOptionCells(&cells_);
  create_ = dialog;
  // The machine window's switch: its M "RCR" replies go to the dialog while it is open.
  if (window_) window_->SetCreateDialogOpen(true);
  QPointer<RemoteCreateDialogs> self(this);
  dialog->exec();
  // If the dialog was destroyed during exec, the pointer is null and deleting it does nothing.
  delete create_.data();
  // exec runs the event loop, during which the panel, and with it this object, may be destroyed;
  // no member may be touched after that.
  if (!self) return;
  if (window_) window_->SetCreateDialogOpen(false);
}

void RemoteCreateDialogs::openLetter() {
  auto* dialog = new TfrmMojinui(session_, panel_);
  letter_ = dialog;
  dialog->exec();
  delete letter_.data();
}
