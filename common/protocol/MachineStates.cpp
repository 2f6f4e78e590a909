/*
 * Maps a state frame from the machine to a MachineState value by its second and third letters. A
 * frame of another source or type, or with any other letters, gives nothing.
 */
#include "common/protocol/MachineStates.h"

std::optional<int> machineStateFromFrame(const FrameView& frame) {
  if (!frame.isFromMachine() || frame.type() != 'M' || frame.letter(0) != 'D') return std::nullopt;
  const std::uint8_t kind = frame.letter(1);
  const std::uint8_t state = frame.letter(2);
  if (kind == 'D') {
    switch (state) {
      case 'D': return MachineState::Busy;
      case 'F': return MachineState::Menu;
      default: return std::nullopt;
    }
  }
  if (kind == 'S') {
    switch (state) {
      case 'E': return MachineState::Error;
      case 'M': return MachineState::Menu;
      case 'N': return MachineState::Ready;
      // 'DDF' and 'DSM' both give Menu, and 'DSN' and 'DST' both give Ready, so the value alone
      // cannot tell which frame set it.
      case 'S': return MachineState::ColourChange;
      case 'T': return MachineState::Ready;
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}
