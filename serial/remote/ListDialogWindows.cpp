#include "serial/remote/RemoteDialogWindows.h"

void InstallListWindows(TfrmRemoteMain& /*panel*/) {}
