/*
 * Maps each PanelCommand to its fixed template and builds its frame, looks up in a table the jog
 * controls each kind of move locks out, pairs a running frame move with its command and lock-out
 * move, and steps the needle number within the machine's range. The templates and the lock-out
 * rows are constexpr data built from JogControls sets, and the functions only look them up, so a
 * new command or move needs its entry here as well as its enumerator.
 */
#include "common/protocol/remote/JogCommands.h"

#include <algorithm>

namespace remote {

namespace {

using C = JogControl;

// Indexed by the PanelCommand value, so entry k must be the template of enumerator k; the 23
// entries match PanelCommandCount, and a command added to the enum needs its template at the same
// position here.
constexpr std::array<CommandTemplateBytes, PanelCommandCount> Templates{{
    CommandTemplate::NeedleRight,
    CommandTemplate::NeedleLeft,
    makeCommandTemplate('O', 'D', ';', '/'),
    CommandTemplate::AdjustSettingsRequest,
    CommandTemplate::RepeatSettingsRequest,
    CommandTemplate::NeedleSettingsRequest,
    CommandTemplate::OffsetSettingsRequest,
    CommandTemplate::FrameOutSettingsRequest,
    CommandTemplate::DirectPositionRequest,
    CommandTemplate::CreateSettingsRequest,
    CommandTemplate::OriginSettingRequest,
    makeCommandTemplate('O', 'D', 'O', '/'),
    makeCommandTemplate('O', 'D', '"', '/'),
    makeCommandTemplate('O', 'D', 'T', 0x00),
    CommandTemplate::PatternListRequest,
    makeCommandTemplate('R', 'R', 'I', 0xFF),
    CommandTemplate::StateRequest,
    makeCommandTemplate('R', 'R', 'K', 0xFF),
    makeCommandTemplate('R', 'R', 'H', 0xFF),
    makeCommandTemplate('O', 'D', 'F', 0x01),
    makeCommandTemplate('O', 'D', 'F', 0x0A),
    makeCommandTemplate('O', 'D', 'B', 0x01),
    makeCommandTemplate('O', 'D', 'B', 0x0A),
}};

// The controls besides the jog buttons that every move but the design top locks out.
constexpr JogControls ModeControls = controls({C::Close, C::OperateMode, C::SpeedMode});

// A frame move keeps its own button and "Forward  stop" usable.
constexpr JogControls frameMoveSet(JogControl own) {
  // For Forward10 this locks the ten jog buttons and the three mode controls, less Forward10 and
  // ForwardStop, so 11 controls.
  return (JogButtons | ModeControls).without(own).without(C::ForwardStop);
}

// Unlike a frame move, a return also locks ForwardStop: 12 of the 13 controls, all but its own
// button.
constexpr JogControls returnSet(JogControl own) { return (JogButtons | ModeControls).without(own); }

// When the controls of `whileModes` belong to a set besides those of `always`.
enum class ModeCondition { None, MoveModeFlag, MoveModePressed };

struct LockOutRow {
  JogMove move;
  JogControls always;
  JogControls whileModes;
  ModeCondition condition;
};

// One row for each of the eight JogMove values; lockOutSet searches by move, so the order is free.
// Only NeedleMove and DesignTop depend on the mode, and DesignTop never locks ForwardStop or Top.
constexpr std::array<LockOutRow, 8> LockOutRows{{
    {JogMove::NeedleMove, ModeControls, JogButtons, ModeCondition::MoveModeFlag},
    {JogMove::Forward10, frameMoveSet(C::Forward10), {}, ModeCondition::None},
    {JogMove::Forward1, frameMoveSet(C::Forward1), {}, ModeCondition::None},
    {JogMove::Back10, frameMoveSet(C::Back10), {}, ModeCondition::None},
    {JogMove::Back1, frameMoveSet(C::Back1), {}, ModeCondition::None},
    {JogMove::PositionReturn, returnSet(C::Position), {}, ModeCondition::None},
    {JogMove::OriginReturn, returnSet(C::Origin), {}, ModeCondition::None},
    {JogMove::DesignTop, controls({C::Close}),
     controls({C::NeedleRight, C::NeedleLeft, C::Forward10, C::Forward1, C::Back10, C::Back1, C::Position, C::Origin,
               C::OperateMode, C::SpeedMode}),
     ModeCondition::MoveModePressed},
}};

}  // namespace

const CommandTemplateBytes& panelTemplate(PanelCommand command) {
  // A value outside the enum is clamped to the last template instead of being read past the array:
  // a value of 30 gives Back10's template.
  return Templates[std::min(static_cast<std::size_t>(command), PanelCommandCount - 1)];
}

Bytes buildDesignTopCommand(bool on) {
  constexpr std::size_t LetterIndex = 14;
  Bytes frame = buildPanelCommand(PanelCommand::DesignTop);
  // The frame is written at index 14 without a size check, so the template must keep at least 15
  // bytes.
  frame[LetterIndex] = on ? 'Y' : 'N';
  return frame;
}

JogControls lockOutSet(JogMove move, JogModes modes) {
  for (const LockOutRow& row : LockOutRows) {
    if (row.move != move) continue;
    // NeedleMove with the move-mode flag gives ModeControls | JogButtons, all 13 controls; without
    // the flag it gives only Close, OperateMode and SpeedMode.
    const bool withModes = (row.condition == ModeCondition::MoveModeFlag && modes.moveMode) ||
                           (row.condition == ModeCondition::MoveModePressed && modes.moveModePressed);
    return withModes ? row.always | row.whileModes : row.always;
  }
  return {};
}

std::optional<FrameMove> frameMoveOf(RunningMove move) {
  switch (move) {
    case RunningMove::Forward1: return FrameMove{PanelCommand::Forward1, JogMove::Forward1};
    case RunningMove::Forward10: return FrameMove{PanelCommand::Forward10, JogMove::Forward10};
    case RunningMove::Back1: return FrameMove{PanelCommand::Back1, JogMove::Back1};
    case RunningMove::Back10: return FrameMove{PanelCommand::Back10, JogMove::Back10};
    case RunningMove::None: break;
  }
  return std::nullopt;
}

NeedleStep stepNeedle(int current, int needleCount, int direction, bool movePending) {
  const int count = std::max(1, needleCount);
  // count is at least 1, and only the sign of direction matters. With 12 needles: current 12
  // stepped right gives 13, clamped to {12, false}; current 1 stepped left gives {1, false};
  // current 5 with a move pending gives {5, true}.
  const int number = movePending ? current : current + (direction < 0 ? -1 : 1);
  if (number > count) return {count, false};
  if (number < 1) return {1, false};
  return {number, true};
}

}  // namespace remote
