#include "serial/remote/RemoteDialogWindows.h"

void InstallNeedleWindows(TfrmRemoteMain& /*panel*/) {}
