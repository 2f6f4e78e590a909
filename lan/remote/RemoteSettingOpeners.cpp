/*
 * Connects the panel's dialogApproved signal so that the approved action opens the matching
 * offset, adjust, auto-origin or repeat dialog. Each dialog opens non-modally over the panel with
 * the panel's session. Test parts, held in a function-local static, can replace the no-reply timer
 * and see each dialog as it opens.
 */
#include "lan/remote/RemoteSettingOpeners.h"

#include <QAction>

#include "common/services/StateWait.h"
#include "common/widgets/remote/TRemoteRepeatForm.h"
#include "common/widgets/remote/TfrmRemoteOrg.h"
#include "common/widgets/remote/ToffsetForm.h"
#include "common/widgets/remote/TremoteAdjustForm.h"
#include "lan/remote/TfrmRemoteMain.h"

namespace {

RemoteSettingTestParts& testParts() {
  static RemoteSettingTestParts parts;
  return parts;
}

template <typename Dialog>
void openOver(TfrmRemoteMain* panel, MachineSession* session) {
  // A null timer lets the dialog create its real one.
  auto timer = testParts().noReplyTimer ? testParts().noReplyTimer() : nullptr;
  auto* dialog = new Dialog(session, panel, std::move(timer));
  // The dialog deletes itself on close; nothing here keeps the pointer.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Opened without a loop of its own: the approval may come from inside the machine's frame
  // handling.
  dialog->open();
  if (testParts().opened) testParts().opened(*dialog);
}

}  // namespace

void plugRemoteSettingDialogs(TfrmRemoteMain* panel, MachineSession* session) {
  // The panel is the connection's context, so the connection ends when the panel is destroyed.
  QObject::connect(panel, &TfrmRemoteMain::dialogApproved, panel, [panel, session](QAction* opener) {
    if (opener == panel->Offset1) openOver<ToffsetForm>(panel, session);
    if (opener == panel->Adjust1) openOver<TremoteAdjustForm>(panel, session);
    if (opener == panel->Origin1) openOver<TfrmRemoteOrg>(panel, session);
    if (opener == panel->Repeat1) openOver<TRemoteRepeatForm>(panel, session);
  });
}

void setRemoteSettingTestParts(RemoteSettingTestParts parts) { testParts() = std::move(parts); }
