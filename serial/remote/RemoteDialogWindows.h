#pragma once
// The dialogs zorvolink's remote panel opens, each given to its opener row.

class TfrmRemoteMain;

// The needle and frame-out dialogs (RemoteNeedleWindows.cpp).
void InstallNeedleWindows(TfrmRemoteMain& panel);
