/*
 * Registers the serial program's letter and create dialog factories on the remote panel. Both
 * start from SerialDialogPolicy and then add their own settings. Its callbacks reach the panel
 * through a QPointer, so once the panel is gone they return false or do nothing. The create dialog
 * also gets a receiver that passes create settings frames to it while it lives; the letter dialog
 * gets none.
 */
#include "serial/remote/CreateWindows.h"

#include <QPointer>

#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "serial/remote/TfrmRemoteMain.h"

RemoteDialogPolicy SerialDialogPolicy(TfrmRemoteMain& panel) {
  // The QPointer turns null when the panel is destroyed, so a dialog that outlives the panel finds
  // every callback inert.
  const QPointer<TfrmRemoteMain> alive(&panel);
  RemoteDialogPolicy policy;
  policy.readyCheck = [alive] { return alive && alive->CheckMachineReady(); };
  policy.send = [alive](ByteView frame) { return alive && alive->SendToMachine(frame); };
  policy.sendRefused = [alive](QWidget* owner) {
    if (alive) alive->ShowSendRefusal(owner);
  };
  policy.resetReceiveState = [alive] {
    if (alive) alive->ResetReceiveState();
  };
  // The timer factory is read from the panel once, when the policy is built, not through the
  // pointer.
  policy.timers = panel.timerFactory();
  return policy;
}

void InstallCreateWindows(TfrmRemoteMain& panel) {
  panel.setWindowFactory(RemoteOpener::Letter, [](TfrmRemoteMain& owner) {
    RemoteDialogPolicy policy = SerialDialogPolicy(owner);
    policy.letterFrameSize = remote::LetterFrameSize::Exact;
    policy.letterDecimalLimit = true;
    const QPointer<TfrmRemoteMain> alive(&owner);
    policy.linkUp = [alive] { return alive && alive->LinkUp(); };
    policy.linkCutOffText = owner.LinkCutOffText();
    // When the panel is gone, 255 is reported as the machine state.
    policy.machineState = [alive] { return alive ? alive->GetMachineState() : 255; };
    // The machine sends no reply of its own to the letter dialog.
    return TfrmRemoteMain::OpenedWindow{new TfrmMojinui(nullptr, &owner, std::move(policy)), {}};
  });
  panel.setWindowFactory(RemoteOpener::Create, [](TfrmRemoteMain& owner) {
    RemoteDialogPolicy policy = SerialDialogPolicy(owner);
    policy.createType = remote::ownCreateType;
    policy.createSendsRequest = false;
    policy.createReplyMilliseconds = SerialCreateReplyMilliseconds;
    policy.createSendWaitMilliseconds = SerialCreateSendWaitMilliseconds;
    policy.createNoReplyCloses = true;
    policy.createConvertCapEnabledAtStart = true;
    policy.createWideCapLetter = 'Y';
    const QPointer<TfrmRemoteMain> alive(&owner);
    TfrmCreate::Panel host{
        [alive] { return alive ? alive->GetMachineType() : 0; },
        [alive](bool capFrame, bool wideCap) {
          if (alive) alive->ShowCapModeIndicators(capFrame, wideCap);
        },
        [alive](bool on) {
          if (alive) alive->ShowConvertCapIndicator(on);
        }};
    auto* dialog = new TfrmCreate(nullptr, std::move(host), std::move(policy), &owner);
    // The dialog works on the panel's own create cells through a pointer, not on a copy.
    dialog->SetOptionCells(&owner.values().createCells);
    const QPointer<TfrmCreate> shown(dialog);
    // The receiver checks the dialog's QPointer, so frames that arrive after the dialog is gone
    // are dropped; the pattern list argument is not used.
    return TfrmRemoteMain::OpenedWindow{dialog, [shown](const FrameView& frame, const std::vector<PatternListEntry>&) {
                                          if (shown) shown->ReceiveCreateSettings(frame);
                                        }};
  });
}
