#pragma once
// What the hoop check window needs of the main window: its link to the machine (send, the
// ready check with its refusal, the port, the machine type the dispatcher took for the hoop
// check), its pattern send and the reading context of its patterns. The main window gives
// one for the time the window is shown (serial/app/FrameCheckWindow.cpp); tests give their own.

#include <optional>

#include "common/core/Bytes.h"
#include "common/formats/DesignReader.h"

class QWidget;

class FrameCheckHost {
 public:
  virtual ~FrameCheckHost() = default;

  // Hands a whole frame to the link by the main window's connection method; the answer is not
  // used.
  virtual void SendToMachine(ByteView frame) = 0;
  // The ready check before the position request and the move: true when the machine is
  // ready; otherwise its refusal has been shown over `owner`.
  virtual bool MachineReadyForCommand(QWidget* owner) = 0;
  // The next M "PI" 0xFF reply gives the machine type code.
  virtual void WaitForMachineType() = 0;
  // The machine type code of the last such reply; none: never answered.
  virtual std::optional<int> MachineTypeCode() const = 0;

  // The USB link is up (its pipes open).
  virtual bool IsUsbOpen() const = 0;
  // The serial link takes the stored port and rate for its next opening; true when its port
  // is open now.
  virtual bool TakePortSettings() = 0;
  // Drops a partly received frame (before the no-reply message).
  virtual void ResetReceiveState() = 0;
  // Receiving stops for the rest of the run (the machine's cap options changed).
  virtual void StopUsbLink() = 0;

  // The main window's Send command for the active pattern.
  virtual void PatternSendClick() = 0;
  // How the main window reads its patterns (settings, volumes, data folder).
  virtual DesignReadContext PatternReadContext() = 0;
};
