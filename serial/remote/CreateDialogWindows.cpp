/*
 * Leaves the panel untouched: this installer registers no window factories.
 */
#include "serial/remote/RemoteDialogWindows.h"

void InstallCreateWindows(TfrmRemoteMain& /*panel*/) {}
