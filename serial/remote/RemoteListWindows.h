#pragma once
// The pattern list, direct move and auto origin windows of zorvolink's remote panel: the
// shared dialogs with zorvolink's policy, given to the panel's openers.

#include "common/widgets/remote/RemoteDialogPolicy.h"

class TfrmRemoteMain;

// zorvolink's policy for the dialogs of `panel`: frames through the panel, its ready check
// (a refusal closes the dialog), no reply closes the dialog with the ERROR box.
RemoteDialogPolicy serialRemoteDialogPolicy(TfrmRemoteMain& panel);

// The policies of the pattern list and of the direct move: zorvolink's policy with their
// waits, texts and rules.
RemoteDialogPolicy serialPatternListPolicy(TfrmRemoteMain& panel);
RemoteDialogPolicy serialDirectPolicy(TfrmRemoteMain& panel);

// Gives the panel's "PatternList", "Direct" and "OriginSet" openers their windows.
void InstallListWindows(TfrmRemoteMain& panel);
