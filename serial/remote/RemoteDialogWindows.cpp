/*
 * Runs each of the four dialog installers on the panel.
 */
#include "serial/remote/RemoteDialogWindows.h"

void InstallRemoteDialogWindows(TfrmRemoteMain& panel) {
  InstallCreateWindows(panel);
  InstallSettingWindows(panel);
  InstallNeedleWindows(panel);
  InstallListWindows(panel);
}
