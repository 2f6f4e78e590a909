// The "Letter" and "Create" openers of the panel: the shared letter and data-creation dialogs
// with zorvolink's policy.
#include <QPointer>

#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmMojinui.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/SerialRemoteDialogPolicy.h"
#include "serial/remote/TfrmRemoteMain.h"

void InstallCreateWindows(TfrmRemoteMain& panel) {
  panel.setWindowFactory(RemoteOpener::Letter, [](TfrmRemoteMain& owner) {
    // The machine sends no reply of its own to the letter dialog.
    return TfrmRemoteMain::OpenedWindow{new TfrmMojinui(nullptr, &owner, SerialRemoteDialogPolicy(owner)), {}};
  });
  panel.setWindowFactory(RemoteOpener::Create, [](TfrmRemoteMain& owner) {
    const QPointer<TfrmRemoteMain> alive(&owner);
    TfrmCreate::Panel host{[alive] { return alive ? alive->GetMachineType() : 0; },
                           [alive](bool capFrame, bool wideCap) {
                             if (alive) alive->ShowCapModeIndicators(capFrame, wideCap);
                           },
                           [alive](bool on) {
                             if (alive) alive->ShowConvertCapIndicator(on);
                           }};
    auto* dialog = new TfrmCreate(nullptr, std::move(host), SerialRemoteDialogPolicy(owner), &owner);
    // The panel keeps the options last known on the machine.
    dialog->SetOptionCells(&owner.values().createCells);
    const QPointer<TfrmCreate> shown(dialog);
    return TfrmRemoteMain::OpenedWindow{dialog, [shown](const FrameView& frame, const std::vector<PatternListEntry>&) {
                                          if (shown) shown->ReceiveCreateSettings(frame);
                                        }};
  });
}
