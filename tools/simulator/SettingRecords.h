#pragma once
// The adjust, repeat and offset records a simulated machine answers "RAD", "RRP" and "ROF"
// with, given as text (zvsim's --adjust, --repeat and --offset):
//   adjust  SCALEX:SCALEY:ANGLE:WIDTH:CONVERSION   percent, degrees, tenths of a mm (-128..127), code (0..255)
//   repeat  PIECESX:PIECESY:SPACEX:SPACEY:PRIORITY  pieces and priority 0..255, spaces in tenths of a mm
//   offset  X:Y                                    tenths of a mm
// Scales, angle, spaces and offsets are signed 16-bit numbers.

#include <QString>

#include <optional>

#include "tools/simulator/MachineFrames.h"

namespace SettingRecords {

// Each puts the record into the profile; the error text for a malformed one (nothing changes).
std::optional<QString> setAdjust(MachineProfile& profile, const QString& text);
std::optional<QString> setRepeat(MachineProfile& profile, const QString& text);
std::optional<QString> setOffset(MachineProfile& profile, const QString& text);

}  // namespace SettingRecords
