#pragma once
// The letter and data-creation dialogs of zorvolink's remote panel: the shared dialog cores
// with zorvolink's policy, given to the panel's "Letter" and "Create" openers.

#include "common/widgets/remote/RemoteDialogPolicy.h"

class TfrmRemoteMain;

// What every dialog of the panel shares: the panel's ready check, send and refusal box, the
// drop of a partly received frame, the panel's timers.
RemoteDialogPolicy SerialDialogPolicy(TfrmRemoteMain& panel);
void InstallCreateWindows(TfrmRemoteMain& panel);
