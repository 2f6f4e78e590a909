#include "common/widgets/remote/RemoteReadyCheck.h"

#include <QDialog>
#include <QPointer>

#include "common/widgets/remote/RemoteDialogPolicy.h"

bool ReadyForCommand(QDialog& dialog, const RemoteDialogPolicy& policy, bool& checking) {
  if (checking || !policy.checkReady) return false;
  checking = true;
  const QPointer<QDialog> self(&dialog);
  // The check runs the event loop: the dialog may go meanwhile.
  const bool ready = policy.checkReady();
  if (!self) return false;
  checking = false;
  if (!ready) dialog.done(QDialog::Rejected);
  return ready;
}
