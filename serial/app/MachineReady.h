#pragma once
// The ready check before a command that changes the machine, and its refusal: the main
// window's "Remote Mode", the remote panel and every dialog of the panel run the same check
// and show the same boxes.
//
// The check (TMainForm::CheckMachineReady, run by the link): the machine state is set to 255
// and R "RJ" 0xFF goes out; the wait, the event loop running, ends when the machine answers 0
// or 68 or when 2 s have passed, and never before 0.9 s from the start (input waits from the
// answer to then). A send the link refuses ends it at once, nothing sent.
//
// The refusal, an OK box titled "INFORMATION" with the information icon:
//   srCutOff                "A connection is cut off!"
//   srTimeOut               "Communication has been interrupted!"
//   srUsbNotReady           "USB is not ready. Re-turn on ZorvoLink after connect the USB cable."
//   srOk, state 68 or 255   "Machine is busy" (busy, or no answer)
//   srOk, any other state   none: the command goes on

#include <QString>

#include "serial/link/SendResult.h"

class QWidget;

enum class ReadyRefusal { None, CutOff, TimeOut, UsbNotReady, Busy };

// What a check's result and the machine state it left mean.
ReadyRefusal readyRefusalFor(TSendResult result, int machineState);
// The refusal's text; empty for None.
QString readyRefusalText(ReadyRefusal refusal);
// The refusal's box over `owner` (see above); nothing for None.
void ShowReadyRefusal(QWidget* owner, ReadyRefusal refusal);

// The check as the remote panel and its dialogs reach it (TMainForm::machineReadyCheck gives
// the program's one; tests may give their own).
class MachineReadyCheck {
 public:
  virtual ~MachineReadyCheck() = default;
  // Runs the check and answers what it found; shows nothing.
  virtual ReadyRefusal CheckMachineReady() = 0;
};

// The check and its refusal as one step before a command. `hold` (the panel or the dialog
// whose command it is) is disabled while the check runs, so no click starts a second check
// inside the wait, and enabled again afterwards when it was enabled before. A refusal is
// shown over `owner`. True: the command goes on.
bool MachineReadyForCommand(MachineReadyCheck& check, QWidget* owner, QWidget* hold = nullptr);
