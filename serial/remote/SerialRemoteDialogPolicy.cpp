#include "serial/remote/SerialRemoteDialogPolicy.h"

#include <QPointer>

#include "serial/remote/TfrmRemoteMain.h"

RemoteDialogPolicy SerialRemoteDialogPolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy;
  const QPointer<TfrmRemoteMain> owner(&panel);
  policy.dialogSendsRequest = false;
  policy.send = [owner](ByteView frame) { return owner && owner->SendToMachine(frame); };
  policy.timers = panel.timerFactory();
  policy.checkReady = [owner] { return owner && owner->CheckMachineReady(); };
  policy.closeWithoutReply = true;
  policy.resetReceiveState = [owner] {
    if (owner) owner->ResetReceiveState();
  };
  policy.messageBoxes = true;

  policy.adjustNoReplyMilliseconds = 900;
  policy.repeatNoReplyMilliseconds = 900;
  policy.offsetNoReplyMilliseconds = 900;
  policy.adjustSendWaitMilliseconds = 500;
  policy.repeatSendWaitMilliseconds = 500;
  policy.emptyEditStopsSet = true;
  return policy;
}
