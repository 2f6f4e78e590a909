#pragma once
// The hoop check's moves: the outline offset in pixels that the arrow buttons change one pixel a
// tick and "Centering" sets, and the move values in units that "Set" hands the machine. The
// machine takes a move as a signed 16-bit number, so no move goes beyond 32767 units either
// way: arrow moves stop there and centring is held there.

#include <cstdint>

#include "common/formats/HoopGeometry.h"
#include "common/formats/HoopOutlines.h"

enum class HoopMoveDirection : int { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };
inline constexpr int HoopMoveTickMilliseconds = 100;
inline constexpr std::int64_t HoopMoveLimit = 32767;

struct HoopMoves {
  PixelPoint offset;       // the outline's offset from its reference place, pixels
  std::int64_t moveX = 0;  // units
  std::int64_t moveY = 0;  // units, positive upwards
  friend bool operator==(const HoopMoves&, const HoopMoves&) = default;
};

// One tick of an arrow: one pixel that way. False, and nothing changed, when the move would
// go beyond the limit (or there is no direction).
bool TickHoopMove(HoopMoves& moves, HoopMoveDirection direction, const HoopViewScale& view);

// What the hoop check keeps of its view, its pick and its moves.
struct HoopCheckState {
  HoopViewScale view;
  UnitPoint p1{-1450, -1450};  // frame position from the machine
  UnitPoint p2{-1450, -1450};
  PatternBox box;              // of the last pattern drawing
  HoopFamily family = HoopFamily::TSquare;
  std::int64_t capOffset = 0;  // set by a Cap pick
  bool hoopChosen = false;
  bool positionRequested = false;
  bool convertCap = false;     // machine options
  bool wideCap = false;
  int machineType = 0;
  HoopMoveDirection direction = HoopMoveDirection::None;
  HoopMoves moves;

  // The Cap family on a machine that converts caps: the pattern is drawn turned (conversion 2).
  bool CapConversion() const { return family == HoopFamily::Cap && convertCap; }
};

// "Centering": the outline's reference point onto the centre of the pattern box (the cap offset
// counted only while the Cap family is picked), the moves held within the limit.
void CentreHoop(HoopCheckState& state);

// The move "Set" sends: the move values negated, as the frame carries them.
struct FrameMove {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const FrameMove&, const FrameMove&) = default;
};
FrameMove FrameMoveOf(const HoopMoves& moves);
