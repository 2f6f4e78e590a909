#pragma once
// What the remote dialogs do differently in the two programs that open them. Each program
// builds one policy when its panel opens a dialog and hands it over; the dialogs themselves are
// the same. A default policy is the LAN program's behaviour (lan/remote/LanRemoteDialogPolicy.h);
// zorvolink builds its own from its panel (serial/remote/SerialRemoteDialogPolicy.h).
//
// The LAN program: the dialog asks the machine itself when it opens and takes its replies from
// the session; Set runs the session's busy check and says "Machine is busy" or "Data do not
// exist." in the dialog's message line; without a reply the dialog stays with only Close
// usable. zorvolink: the panel's opener has asked already and hands the dialog its replies;
// frames go out through the panel; Set runs the panel's ready check, whose refusal has shown
// its text, and the dialog closes; messages come in boxes; without a reply in time the dialog
// shows "It could not get data.Please try again." (ERROR) and closes.
//
// Fields are grouped per dialog; a dialog reads only its own group and the common one.

#include <QString>

#include <functional>
#include <memory>

#include "common/core/Bytes.h"
#include "common/protocol/remote/CreateOptions.h"
#include "common/protocol/remote/MachinePatternList.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/StateWait.h"

class QWidget;

struct RemoteDialogPolicy {
  // ---- every dialog ----
  // The dialog sends its opening request and registers for its replies with the session
  // itself. Otherwise the opener has done both and hands the replies to the dialog.
  bool dialogSendsRequest = true;
  // How a frame goes to the machine: false when it did not go out. None: the session's send.
  std::function<bool(ByteView frame)> send;
  // The dialogs' one-shot timers (reply waits, send waits); none: real ones. Tests fire them.
  StateWait::TimerFactory timers;
  // The check before a Set: true when the Set may go on; a refusal has shown its own text and
  // the dialog closes. None: the session's busy check, "Machine is busy" in the dialog's
  // message line, and the dialog stays.
  std::function<bool()> checkReady;
  // A reply that does not come in time: the "ERROR" box and the dialog closes; a reply coming
  // after that is dropped. Otherwise the dialog's own box and it stays with Close usable.
  bool closeWithoutReply = false;
  // Drops a partly received frame of the link when a reply did not come (none: nothing).
  std::function<void()> resetReceiveState;
  // Messages in boxes instead of the dialog's message line ("Data do not exist." titled
  // "ERROR", "No data" titled "INFORMATION").
  bool messageBoxes = false;
  // Shows the box of a frame that did not go out (zorvolink's: the line's time-out, or USB not
  // ready); none: nothing is shown.
  std::function<void(QWidget* owner)> sendRefused;

  // ---- setting dialogs of the current pattern: adjust, repeat, offset ----
  // How long each waits for the machine's values.
  int adjustNoReplyMilliseconds = 900;
  int repeatNoReplyMilliseconds = 2000;
  int offsetNoReplyMilliseconds = 900;
  // The wait armed again when a Set of adjust or repeat goes out (0: none).
  int adjustSendWaitMilliseconds = 0;
  int repeatSendWaitMilliseconds = 0;
  // Set stops at an emptied edit: repeat and offset say "No data", adjust does nothing.
  // Otherwise an emptied edit shows its value again and that value goes out.
  bool emptyEditStopsSet = false;

  // ---- letters (TfrmMojinui), data-creation options (TfrmCreate) ----
  // M "LS" as long as its letters (zorvolink) or padded to 44 bytes (the LAN program).
  remote::LetterFrameSize letterFrameSize = remote::LetterFrameSize::Padded;
  // The limit edit keeps one decimal point and drops leading zeros (zorvolink); the LAN's
  // takes digits only.
  bool letterDecimalLimit = false;
  // The link test before a letter Set and the text shown when it fails; none: no test.
  std::function<bool()> linkUp;
  QString linkCutOffText;
  // The machine's state, looked at 0.9 s after "Close" asked for the pattern information
  // again (the event loop running); none: "Close" does not wait.
  std::function<int()> machineState;
  int letterCloseWaitMilliseconds = 900;
  // Which rules of the options a machine type code follows.
  remote::CreateTypePolicy createType = remote::lanCreateType;
  int createNoReplyMilliseconds = 3000;
  int createSendWaitMilliseconds = 700;
  // zorvolink's form has " 6.Convert Cap" enabled before the first reply (it says "Data do not
  // exist." then).
  bool createConvertCapEnabledAtStart = false;
  // The letter of the wide cap mode's M "FC" frame: the LAN's machines take 'K', zorvolink's
  // the record letter 'Y'.
  char createWideCapLetter = 'K';
  // zorvolink's caption of the thread break back option (" 4.Thread break back", a plain 'h');
  // empty: the LAN's form text of the option table.
  QString createThreadBreakBackCaption;

  // ---- needles (TfrmNdl), frame-out (TfrmoutForm) ----
  // How long each waits for the machine's values, and the wait armed when a Set goes out
  // (Set and Close come back when it ends).
  int needleNoReplyMilliseconds = 2000;
  int needleSendWaitMilliseconds = 1300;
  int frameOutNoReplyMilliseconds = 2000;
  int frameOutSendWaitMilliseconds = 1000;
  // Asked as each needle reply arrives: the "Borer" box may change the entry's borer flag
  // (zorvolink's borer option). None: the box only shows the flag.
  std::function<bool()> borerEnabled;
  // "All  Zero" and "Return" (leaving the palette) make the first row current. Otherwise
  // "All  Zero" leaves no row current and "Return" the row that was.
  bool needleFirstRowAfterReset = true;
  // A frame-out reply whose distances are those of a preset checks that preset.
  bool frameOutReplyShowsPreset = false;
  // Set with an emptied distance: "No data" and nothing is sent. Otherwise the last accepted
  // value goes out.
  bool frameOutEmptyEditStopsSet = false;

  // ---- pattern list (TPatternList), direct move (TdirectForm), frame position (TpositionForm),
  //      auto origin (TfrmRemoteOrg) ----
  // The pattern list's wait for the list, and after Select until Close comes back.
  int patternListNoReplyMilliseconds = 5000;
  int patternSelectWaitMilliseconds = 5000;
  // How the ID column and the current pattern's line are written.
  remote::PatternTextStyle patternTextStyle = remote::PatternTextStyle::Lan;
  // Where the rows of a names frame M "PPN" end: at the received bytes or at the payload.
  remote::NamesBound patternNamesBound = remote::NamesBound::ReceivedBytes;
  // "Pattern is not found." in the list's own line (LAN); zorvolink's panel shows the box.
  bool patternNotFoundInDialog = true;
  // Delete of the current pattern refused with "Can not delete to Select Pattern."; a deleted
  // entry leaves the list at once, and Delete and Rename give the buttons back at once.
  bool refuseDeleteOfCurrentPattern = false;
  // The panel's pattern line (LAN; zorvolink's panel writes its own); a null line changes only
  // the colour.
  std::function<void(const QString& line, bool red)> patternPanelLine;
  // A Select went out (LAN: the panel's design-top indicator).
  std::function<void()> patternSelectSent;
  // Switches the main window's receive poll back on (zorvolink, when no list came).
  std::function<void()> resumeReceivePoll;
  // The input focus tabbed onto "Action" runs it as a click does (zorvolink).
  bool directActionOnFocus = false;
  // "Return" and "Repair" end the position dialog whatever the answer; "Entry" keeps it.
  bool positionClosesAfterReturn = false;
  // Set of auto origin with neither item chosen sends the code 0 (zorvolink); otherwise the
  // LAN program's rule (anything but "  ON" is off).
  bool originNoChoiceSendsZero = false;
  // After a Set of auto origin, Set comes back after this long (0: Set stays usable).
  int originSendWaitMilliseconds = 0;

  // One of the dialog's timers, from the factory or a real one.
  std::unique_ptr<WaitTimer> makeTimer() const {
    if (timers) return timers();
    return std::make_unique<QtWaitTimer>();
  }
};
