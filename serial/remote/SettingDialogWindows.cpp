// The adjust, repeat and offset dialogs of the machine's current pattern, opened over the panel
// with zorvolink's policy.
#include <memory>

#include "common/widgets/remote/TRemoteRepeatForm.h"
#include "common/widgets/remote/ToffsetForm.h"
#include "common/widgets/remote/TremoteAdjustForm.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/SerialRemoteDialogPolicy.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

template <typename Dialog>
TfrmRemoteMain::WindowFactory settingWindow() {
  return [](TfrmRemoteMain& panel) {
    auto* dialog = new Dialog(panel.session(), &panel, SerialRemoteDialogPolicy(panel));
    return TfrmRemoteMain::OpenedWindow{dialog, dialog->replyHandler()};
  };
}

}  // namespace

void InstallSettingWindows(TfrmRemoteMain& panel) {
  panel.setWindowFactory(RemoteOpener::Adjust, settingWindow<TremoteAdjustForm>());
  panel.setWindowFactory(RemoteOpener::Repeat, settingWindow<TRemoteRepeatForm>());
  panel.setWindowFactory(RemoteOpener::Offset, settingWindow<ToffsetForm>());
}
