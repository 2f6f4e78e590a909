#pragma once
// The LAN program's policy for the remote dialogs: each dialog asks the machine itself, takes
// its replies from the session, runs the session's busy check before a Set and reports in its
// message line; without a reply it stays open with Close usable. The setting dialogs wait
// 900 ms for the offset and adjust, 2000 ms for the repeat, and arm nothing after a Set.

#include "common/widgets/remote/RemoteDialogPolicy.h"

inline RemoteDialogPolicy LanRemoteDialogPolicy() { return RemoteDialogPolicy{}; }
