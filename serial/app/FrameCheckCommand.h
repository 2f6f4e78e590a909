#pragma once
// What the frame check window gets from its command: the active pattern window, the machine's
// cap options from its "RCR" reply and the five user hoops of "zvocustom.cus" (6 bytes each).

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

namespace zorvolink {
class TViewForm;
}

inline constexpr int UserFrameFileSize = 30;
using UserFrames = std::array<std::uint8_t, UserFrameFileSize>;
inline constexpr const char* UserFrameFileName = "zvocustom.cus";

// The first 30 bytes of the file at `path`; a missing, unreadable or shorter file leaves the
// rest zero.
UserFrames ReadUserFrames(const QString& path);

struct FrameCheckSetup {
  QPointer<zorvolink::TViewForm> window;  // its record is the pattern's sidecar header
  bool convertCap = false;                // "RCR" byte 32
  bool wideCapMode = false;               // "RCR" byte 33
  bool capFrame = false;                  // "RCR" byte 19
  UserFrames userFrames{};
};
