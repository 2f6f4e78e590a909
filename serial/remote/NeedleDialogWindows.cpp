// zorvolink's needle and frame-out dialogs on the remote panel: the shared dialogs with the
// program's policy. The panel's opener has asked the machine ("RND", "RFO") and hands each
// dialog its replies; a dialog without a reply in time (needle 1 s, frame-out 3 s) says "It
// could not get data.Please try again." and closes; Set runs the panel's ready check, whose
// refusal closes the dialog, and Set and Close come back after the send wait (needle 1.3 s,
// frame-out 1 s).

#include <QPointer>

#include <memory>

#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/SerialRemoteDialogPolicy.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

// The program's settings, lent: the dialogs read and write the needle colours there.
std::shared_ptr<SettingsStore> lentSettings(TfrmRemoteMain& panel) {
  return std::shared_ptr<SettingsStore>(panel.settings(), [](SettingsStore*) {});
}

}  // namespace

void InstallNeedleWindows(TfrmRemoteMain& panel) {
  panel.setWindowFactory(RemoteOpener::Needle, [](TfrmRemoteMain& owner) {
    auto* dialog = new TfrmNdl(owner.session(), &owner, lentSettings(owner), nullptr, SerialRemoteDialogPolicy(owner));
    dialog->SetData(owner.needleCount());
    const QPointer<TfrmNdl> shown(dialog);
    return TfrmRemoteMain::OpenedWindow{dialog, [shown](const FrameView& frame, const auto&) {
                                          if (shown) shown->ShowNeedleReply(frame);
                                        }};
  });
  panel.setWindowFactory(RemoteOpener::Frameout, [](TfrmRemoteMain& owner) {
    auto* dialog =
        new TfrmoutForm(owner.session(), &owner, lentSettings(owner), nullptr, SerialRemoteDialogPolicy(owner));
    dialog->SetData();
    const QPointer<TfrmoutForm> shown(dialog);
    return TfrmRemoteMain::OpenedWindow{dialog, [shown](const FrameView& frame, const auto&) {
                                          if (shown) shown->ShowFrameOutReply(frame);
                                        }};
  });
}
