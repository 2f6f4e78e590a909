#pragma once
// The dialogs zorvolink's remote panel opens: each installer gives the panel's openers the
// windows they show (TfrmRemoteMain::setWindowFactory). An opener left without a window stays
// disabled.
//
//   InstallRemoteDialogWindows(panel);   every installer below, once the panel is built

class TfrmRemoteMain;

void InstallRemoteDialogWindows(TfrmRemoteMain& panel);

// Letters and data-creation options (CreateDialogWindows.cpp).
void InstallCreateWindows(TfrmRemoteMain& panel);
// Adjust, repeat and offset of the machine's current pattern (SettingDialogWindows.cpp).
void InstallSettingWindows(TfrmRemoteMain& panel);
// Needles and frame-out (NeedleDialogWindows.cpp).
void InstallNeedleWindows(TfrmRemoteMain& panel);
// The machine's pattern list, direct move and auto origin (ListDialogWindows.cpp).
void InstallListWindows(TfrmRemoteMain& panel);
