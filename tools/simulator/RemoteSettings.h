#pragma once
// What a simulated machine does with the remote settings it is sent: a data-creation option
// (M "FC") or the whole option record (M "RCR") changes its options, so the next "RCR" request
// answers with them; a lettering order (M "LS") is kept.

#include <QByteArray>

#include <optional>

#include "tools/simulator/MachineFrames.h"

struct LetterOrder {
  QByteArray letters;
  int style = 0;
  int size = 0;   // the code sent
  int area = 0;   // mm
  bool operator==(const LetterOrder&) const = default;
};

namespace RemoteSettings {

// Applies an M "FC" or M "RCR" frame from the PC to the profile's options; false for any other
// frame or one too short (nothing changes). The wide cap mode's M "FC" letter: 'K' on the LAN's
// machines, 'Y' on the serial line's.
bool applyCreateOptions(const QByteArray& frame, MachineProfile& profile, char wideCapLetter = 'K');
// The order an M "LS" frame from the PC carries; nothing for any other frame, or one whose
// letter count runs past its end.
std::optional<LetterOrder> letterOrder(const QByteArray& frame);

}  // namespace RemoteSettings
