#pragma once
// The values of a machine's state and how the state frames M "DD"/"DS" set them.

#include <optional>

#include "common/protocol/FrameView.h"

namespace MachineState {
inline constexpr int Ready = 0;         // stopped and ready
inline constexpr int ColourChange = 1;
inline constexpr int Error = 3;
inline constexpr int Menu = 4;          // in the menu (or finished): ready for settings
inline constexpr int Busy = 68;
}  // namespace MachineState

// The state a frame sets: "DDD" busy, "DDF" menu, "DSE" error, "DSM" menu, "DSN" ready,
// "DSS" colour change, "DST" ready; nothing for any other frame.
std::optional<int> machineStateFromFrame(const FrameView& frame);
