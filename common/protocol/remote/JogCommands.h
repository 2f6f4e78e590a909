#pragma once
// The serial program's remote panel: its 23 fixed commands, and which jog controls each kind
// of move locks out while it runs. A move sets the controls of its lock-out set off when it
// starts and on again when it is over; the controls outside the set are left as they are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "common/core/Bytes.h"
#include "common/protocol/Frames.h"

namespace remote {

// ---- fixed commands (17 bytes each), in the panel's order --------------------------------------

enum class PanelCommand : std::uint8_t {
  NeedleRight,           // O "D>/"
  NeedleLeft,            // O "D</"
  ForwardStop,           // O "D;/"
  AdjustRequest,         // R "RAD"
  RepeatRequest,         // R "RRP"
  NeedleRequest,         // R "RND"
  OffsetRequest,         // R "ROF"
  FrameOutRequest,       // R "RFO"
  DirectRequest,         // R "RW" 0xFF
  CreateRequest,         // R "RCR"
  OriginSettingRequest,  // R "ROG"
  OriginReturn,          // O "DO/"
  PositionReturn,        // O 'D' '"' '/'
  DesignTop,             // O "DT" and 0: byte 14 becomes 'Y' or 'N' (buildDesignTopCommand)
  PatternListRequest,    // R "RD" 0xFF
  PatternInfoRequest,    // R "RI" 0xFF
  StateRequest,          // R "RJ" 0xFF
  SpeedRequest,          // R "RK" 0xFF
  StitchCountRequest,    // R "RH" 0xFF
  Forward1,              // O "DF" 0x01
  Forward10,             // O "DF" 0x0A
  Back1,                 // O "DB" 0x01
  Back10,                // O "DB" 0x0A
};
inline constexpr std::size_t PanelCommandCount = 23;

const CommandTemplateBytes& panelTemplate(PanelCommand command);
inline Bytes buildPanelCommand(PanelCommand command) { return toBytes(panelTemplate(command)); }
// The design-top command with its letter: 'Y' on, 'N' off.
Bytes buildDesignTopCommand(bool on);

// ---- lock-out sets -----------------------------------------------------------------------------

enum class JogControl : std::uint8_t {
  NeedleRight,
  NeedleLeft,
  Forward10,
  Forward1,
  ForwardStop,
  Back1,
  Back10,
  Position,
  Origin,
  Top,
  Close,
  OperateMode,
  SpeedMode,
};
inline constexpr std::size_t JogControlCount = 13;

// A set of jog controls.
struct JogControls {
  std::uint16_t bits = 0;
  constexpr bool contains(JogControl control) const { return (bits >> static_cast<unsigned>(control)) & 1u; }
  constexpr JogControls without(JogControl control) const {
    return {static_cast<std::uint16_t>(bits & ~(1u << static_cast<unsigned>(control)))};
  }
  constexpr JogControls without(JogControls others) const {
    return {static_cast<std::uint16_t>(bits & ~others.bits)};
  }
  friend constexpr JogControls operator|(JogControls a, JogControls b) {
    return {static_cast<std::uint16_t>(a.bits | b.bits)};
  }
  bool operator==(const JogControls&) const = default;
};

constexpr JogControls controls(std::initializer_list<JogControl> list) {
  JogControls set;
  for (JogControl control : list) set.bits = static_cast<std::uint16_t>(set.bits | (1u << static_cast<unsigned>(control)));
  return set;
}

// The ten jog buttons (needle row, forward row, return row).
inline constexpr JogControls JogButtons =
    controls({JogControl::NeedleRight, JogControl::NeedleLeft, JogControl::Forward10, JogControl::Forward1,
              JogControl::ForwardStop, JogControl::Back1, JogControl::Back10, JogControl::Position,
              JogControl::Origin, JogControl::Top});

enum class JogMove : std::uint8_t {
  NeedleMove,
  Forward10,
  Forward1,
  Back10,
  Back1,
  PositionReturn,
  OriginReturn,
  DesignTop,
};

// What the panel shows when a lock-out set is taken: a few controls of a set belong to it only
// while the move mode is on.
struct JogModes {
  bool moveMode = false;         // the move-mode flag
  bool moveModePressed = false;  // "MoveMode" shown pressed
};

// The controls a move sets off at its start and on at its end.
JogControls lockOutSet(JogMove move, JogModes modes);

// ---- frame moves -------------------------------------------------------------------------------

// The frame move that runs on the machine until "Forward  stop": "F01", "F10", "B01", "B10";
// None stands for "000" and for no move yet.
enum class RunningMove : std::uint8_t { None, Forward1, Forward10, Back1, Back10 };

struct FrameMove {
  PanelCommand command;
  JogMove lockOut;
};
// The command and lock-out set of a running move; nothing for None.
std::optional<FrameMove> frameMoveOf(RunningMove move);

// ---- needle steps ------------------------------------------------------------------------------

// One click of needle right (+1) or left (-1) on a machine of `needleCount` needles. While a
// needle move is pending the number is not stepped again; a step past the needle range stops at
// its end and sends nothing.
struct NeedleStep {
  int number = 1;
  bool send = false;
};
NeedleStep stepNeedle(int current, int needleCount, int direction, bool movePending);

}  // namespace remote
