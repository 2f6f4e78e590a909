#pragma once
// zorvolink's policy for the remote dialogs, built from the panel that opens them: the panel's
// opener has asked the machine and hands the dialog its replies; frames go out through the
// panel; Set runs the panel's ready check (a refusal closes the dialog); messages come in
// boxes; a reply that does not come in time closes the dialog with "It could not get
// data.Please try again." after the link's partly received frame is dropped. The dialogs' timers
// come from the panel's factory (tests fire them).

#include "common/widgets/remote/RemoteDialogPolicy.h"

class TfrmRemoteMain;

// The policy of a dialog opened over `panel`; the panel outlives the dialog.
RemoteDialogPolicy SerialRemoteDialogPolicy(TfrmRemoteMain& panel);
