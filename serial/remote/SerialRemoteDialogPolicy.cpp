/*
 * Builds the policy that every remote dialog of the panel starts from. Sends, ready checks,
 * refusal boxes and link state all go through the panel via a QPointer. Once the panel is gone,
 * each callback becomes a no-op or returns false, or 255 for the machine state. Timers come from
 * the panel's factory, and the numeric fields set, per dialog, the wait for a reply and the wait
 * after a send, in milliseconds.
 */
#include "serial/remote/SerialRemoteDialogPolicy.h"

#include <QPointer>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/widgets/Messages.h"
#include "serial/remote/TfrmRemoteMain.h"

RemoteDialogPolicy SerialRemoteDialogPolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy;
  const QPointer<TfrmRemoteMain> owner(&panel);
  // The panel's opener sends the request, so the dialog must not send it again.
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

  policy.sendRefused = [owner](QWidget* over) {
    if (owner) owner->ShowSendRefusal(over);
  };
  policy.letterFrameSize = remote::LetterFrameSize::Exact;
  policy.letterDecimalLimit = true;
  policy.linkUp = [owner] { return owner && owner->LinkUp(); };
  policy.linkCutOffText = panel.LinkCutOffText();
  policy.machineState = [owner] { return owner ? owner->GetMachineState() : 255; };
  policy.createType = remote::ownCreateType;
  policy.createNoReplyMilliseconds = 1000;
  policy.createSendWaitMilliseconds = 500;
  policy.createConvertCapEnabledAtStart = true;
  policy.createWideCapLetter = 'Y';
  //% " 4.Thread break back"
  policy.createThreadBreakBackCaption = translatedText(QT_TRID_NOOP("TfrmCreate.cbThreadBreakBack.Link"), " 4.Thread break back");

  // needles, frame-out
  policy.needleNoReplyMilliseconds = 1000;
  policy.needleSendWaitMilliseconds = 1300;
  policy.frameOutNoReplyMilliseconds = 3000;
  policy.frameOutSendWaitMilliseconds = 1000;
  // Without a settings store, borerEnabled keeps its default. With one, the borer setting is read
  // each time the callback runs, not once here.
  if (SettingsStore* settings = panel.settings())
    policy.borerEnabled = [settings] {
      return readBool(*settings, SerialSettings::BorerType, SerialSettings::DefaultBorerType);
    };
  policy.needleFirstRowAfterReset = false;
  policy.frameOutReplyShowsPreset = true;
  policy.frameOutEmptyEditStopsSet = true;
  return policy;
}
