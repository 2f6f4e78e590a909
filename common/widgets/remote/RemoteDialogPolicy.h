#pragma once
// What the remote dialogs do differently in the two programs that show them. Each program
// builds one policy when it opens a dialog and hands it over; the dialogs themselves are the
// same.
//
// The LAN program: each dialog asks the machine itself and waits on the session's busy check
// before a Set; a reply that does not come leaves the dialog open. zorvolink: the panel's
// opener has asked already; a Set runs the panel's ready check (whose refusal has shown its
// box) and a refusal closes the dialog; frames go out through the panel; a reply that does not
// come closes the dialog with "It could not get data.Please try again.".

#include <QString>

#include <functional>

#include "common/core/Bytes.h"
#include "common/protocol/remote/CreateOptions.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/StateWait.h"

class QWidget;

struct RemoteDialogPolicy {
  // ---- every dialog ----
  // zorvolink's ready check with its refusal box: true when the command may go on. None: the
  // session's busy check (the LAN program).
  std::function<bool()> readyCheck;
  // Sends one frame; false when it did not go out. None: the session.
  std::function<bool(ByteView frame)> send;
  // Shows the box of a send that did not go out (zorvolink); none: nothing is shown.
  std::function<void(QWidget* owner)> sendRefused;
  // Drops a partly received frame of the link when a reply did not come (zorvolink).
  std::function<void()> resetReceiveState;
  // The dialogs' timers (reply, send-wait, pauses); none: real ones.
  StateWait::TimerFactory timers;

  // ---- letters (TfrmMojinui) ----
  // M "LS" as long as its letters (zorvolink) or padded to 44 bytes (the LAN program).
  remote::LetterFrameSize letterFrameSize = remote::LetterFrameSize::Padded;
  // The limit edit takes one decimal point and drops leading zeros (zorvolink); the LAN's
  // takes digits only.
  bool letterDecimalLimit = false;
  // The link test before a Set and the text shown when it fails; none: no test.
  std::function<bool()> linkUp;
  QString linkCutOffText;
  // The machine's state, looked at 0.9 s after "Close" asked for the pattern information
  // again; none: "Close" does not wait.
  std::function<int()> machineState;
  int letterCloseWaitMilliseconds = 900;

  // ---- data-creation options (TfrmCreate) ----
  // Which rules of the options a machine type code follows.
  remote::CreateTypePolicy createType = remote::lanCreateType;
  // The dialog asks for the options itself (the LAN program); zorvolink's panel has asked.
  bool createSendsRequest = true;
  int createReplyMilliseconds = 3000;
  int createSendWaitMilliseconds = 700;
  // A reply that does not come closes the dialog with an ERROR box (zorvolink); otherwise
  // "Close" is enabled and the operator told.
  bool createNoReplyCloses = false;
  // zorvolink's form has " 6.Convert Cap" enabled before the first reply.
  bool createConvertCapEnabledAtStart = false;
  // The letter of the wide cap mode's M "FC" frame: the LAN's machines take 'K', zorvolink's
  // the record letter 'Y'.
  char createWideCapLetter = 'K';
};

// zorvolink's timings of the dialogs above.
inline constexpr int SerialCreateReplyMilliseconds = 1000;
inline constexpr int SerialCreateSendWaitMilliseconds = 500;
