#pragma once
// The pattern list, direct move and auto origin windows of zorvolink's remote panel: the
// shared dialogs with zorvolink's policy (SerialRemoteDialogPolicy and these dialogs' rules),
// given to the panel's openers by InstallListWindows (RemoteDialogWindows.h).

#include "common/widgets/remote/RemoteDialogPolicy.h"

class TfrmRemoteMain;

// The policies of the pattern list, the direct move and auto origin: zorvolink's policy with their
// waits, texts and rules.
RemoteDialogPolicy serialPatternListPolicy(TfrmRemoteMain& panel);
RemoteDialogPolicy serialDirectPolicy(TfrmRemoteMain& panel);
RemoteDialogPolicy serialOriginPolicy(TfrmRemoteMain& panel);
// The frame position dialog's policy: "Return" and "Repair" close it. No opener shows it.
RemoteDialogPolicy serialPositionPolicy(TfrmRemoteMain& panel);

// The installer, InstallListWindows, is declared with the others in RemoteDialogWindows.h.
