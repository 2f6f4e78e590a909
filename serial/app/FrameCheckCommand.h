#pragma once
// What the frame check window gets from its command: the active pattern window, the machine's
// cap options from its "RCR" reply and the five user hoops of "zvocustom.cus" (6 bytes each).

#include <QPointer>
#include <QString>

#include "common/formats/UserFrames.h"

namespace zorvolink {
class TViewForm;
}

struct FrameCheckSetup {
  QPointer<zorvolink::TViewForm> window;  // its record is the pattern's sidecar header
  bool convertCap = false;                // "RCR" byte 32
  bool wideCapMode = false;               // "RCR" byte 33
  bool capFrame = false;                  // "RCR" byte 19
  UserFrames userFrames{};
};
