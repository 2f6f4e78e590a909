// zorvolink's needle and frame-out dialogs on the remote panel: the shared dialogs with the
// panel's policy. The panel's opener has asked the machine ("RND", "RFO") and hands each dialog
// its replies; a dialog without a reply in time (needle 1 s, frame-out 3 s) says "It could not
// get data.Please try again." and closes; Set runs the panel's ready check, whose refusal closes
// the dialog, and Set and Close come back after the send wait (needle 1.3 s, frame-out 1 s).

#include <QPointer>

#include <memory>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

constexpr int NeedleNoReplyMilliseconds = 1000;
constexpr int NeedleSendWaitMilliseconds = 1300;
constexpr int FrameOutNoReplyMilliseconds = 3000;
constexpr int FrameOutSendWaitMilliseconds = 1000;

RemoteDialogPolicy needlePolicy(TfrmRemoteMain& panel) {
  RemoteDialogPolicy policy;
  const QPointer<TfrmRemoteMain> owner(&panel);
  policy.dialogSendsRequest = false;
  policy.send = [owner](ByteView frame) { return owner && owner->SendToMachine(frame); };
  policy.checkReady = [owner] { return owner && owner->CheckMachineReady(); };
  policy.timers = panel.timerFactory();
  policy.closeWithoutReply = true;
  policy.resetReceiveState = [owner] {
    if (owner) owner->ResetReceiveState();
  };
  policy.messageBoxes = true;
  policy.needleNoReplyMilliseconds = NeedleNoReplyMilliseconds;
  policy.needleSendWaitMilliseconds = NeedleSendWaitMilliseconds;
  policy.frameOutNoReplyMilliseconds = FrameOutNoReplyMilliseconds;
  policy.frameOutSendWaitMilliseconds = FrameOutSendWaitMilliseconds;
  if (SettingsStore* settings = panel.settings())
    policy.borerEnabled = [settings] {
      return readBool(*settings, SerialSettings::BorerType, SerialSettings::DefaultBorerType);
    };
  policy.needleFirstRowAfterReset = false;
  policy.frameOutReplyShowsPreset = true;
  policy.frameOutEmptyEditStopsSet = true;
  return policy;
}

// The program's settings, lent: the dialogs read and write the needle colours there.
std::shared_ptr<SettingsStore> lentSettings(TfrmRemoteMain& panel) {
  return std::shared_ptr<SettingsStore>(panel.settings(), [](SettingsStore*) {});
}

}  // namespace

void InstallNeedleWindows(TfrmRemoteMain& panel) {
  panel.setWindowFactory(RemoteOpener::Needle, [](TfrmRemoteMain& owner) {
    auto* dialog = new TfrmNdl(owner.session(), &owner, lentSettings(owner), nullptr, needlePolicy(owner));
    dialog->SetData(owner.needleCount());
    const QPointer<TfrmNdl> shown(dialog);
    return TfrmRemoteMain::OpenedWindow{dialog, [shown](const FrameView& frame, const auto&) {
                                          if (shown) shown->ShowNeedleReply(frame);
                                        }};
  });
  panel.setWindowFactory(RemoteOpener::Frameout, [](TfrmRemoteMain& owner) {
    auto* dialog = new TfrmoutForm(owner.session(), &owner, lentSettings(owner), nullptr, needlePolicy(owner));
    dialog->SetData();
    const QPointer<TfrmoutForm> shown(dialog);
    return TfrmRemoteMain::OpenedWindow{dialog, [shown](const FrameView& frame, const auto&) {
                                          if (shown) shown->ShowFrameOutReply(frame);
                                        }};
  });
}
