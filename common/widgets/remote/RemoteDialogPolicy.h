#pragma once
// What the remote dialogs do differently in the two programs that show them. Each program
// builds one policy when it opens a dialog and hands it over; the dialogs themselves are the
// same.
//
// The LAN program: the dialog (or its opener) asks the machine for its values, a missing reply
// is said in the dialog, which stays open, and a command runs the session's busy check.
// zorvolink: the panel's opener has asked already, a missing reply closes the dialog after the
// ERROR box "It could not get data.Please try again.", a command runs the panel's ready check,
// whose refusal has shown its box and closes the dialog, and frames go through the panel.

#include <functional>

#include "common/core/Bytes.h"
#include "common/protocol/remote/MachinePatternList.h"
#include "common/services/StateWait.h"

class QString;

struct RemoteDialogPolicy {
  // ---- every dialog ----
  // How a frame goes to the machine; none: the dialog's session.
  std::function<bool(ByteView frame)> send;
  // The ready check before a command, its refusal shown when it returns false (the dialog
  // then closes); none: the session's busy check, and the dialog stays.
  std::function<bool()> checkReady;
  // The opener has asked the machine and hands the dialog its replies (zorvolink); otherwise
  // the dialog (or its opener) registers with the session.
  bool requestSentByOpener = false;
  // Without a reply in time: the ERROR box "It could not get data.Please try again." and the
  // dialog closes (zorvolink); otherwise the dialog says so and stays.
  bool closeWithoutReply = false;
  // Drops what the link has half received (zorvolink, when a reply did not come).
  std::function<void()> resetReceiveState;
  // The dialogs' timers; none: real ones.
  StateWait::TimerFactory timers;

  // ---- pattern list ----
  struct PatternList {
    int replyMilliseconds = 5000;   // the wait for the list
    int selectMilliseconds = 5000;  // after Select, until Close comes back
    remote::PatternTextStyle texts = remote::PatternTextStyle::Lan;
    remote::NamesBound namesBound = remote::NamesBound::ReceivedBytes;
    // "Pattern is not found." in the dialog's pattern line (LAN); zorvolink's panel shows the box.
    bool notFoundInDialog = true;
    // Delete of the current pattern refused with "Can not delete to Select Pattern.".
    bool refuseDeleteOfCurrent = false;
    // The panel's pattern line (LAN; zorvolink's panel writes its own); a null line changes
    // only the colour.
    std::function<void(const QString& line, bool red)> panelLine;
    // A Select went out (LAN: the panel's top indicator).
    std::function<void()> selectSent;
    // Switches the main window's receive poll back on (zorvolink, when no list came).
    std::function<void()> resumeReceivePoll;
  } patternList;

  // ---- direct move ----
  struct Direct {
    // The input focus reaching "Action" runs it as a click does (zorvolink).
    bool actionOnFocus = false;
  } direct;

  // ---- frame position ----
  struct Position {
    // "Return" and "Repair" end the dialog whatever the answer (zorvolink); "Entry" keeps it.
    bool closeAfterReturn = false;
  } position;

  // ---- auto origin ----
  struct Origin {
    // After Set, Set comes back after this long (zorvolink); 0: Set stays usable.
    int setWaitMilliseconds = 0;
    // Set with neither item chosen sends the code 0 (zorvolink); otherwise "  OFF".
    bool noChoiceSendsZero = false;
  } origin;
};
