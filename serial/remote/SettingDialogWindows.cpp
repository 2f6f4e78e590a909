/*
 * Installs nothing: the remote panel passed in is left as it is.
 */
#include "serial/remote/RemoteDialogWindows.h"

void InstallSettingWindows(TfrmRemoteMain& /*panel*/) {}
