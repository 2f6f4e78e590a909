/*
 * Steps, centres and converts the hoop check's outline moves. TickHoopMove and CentreHoop both
 * keep the pixel offset and the unit moves in agreement, with pixel y growing downward and moveY
 * upward. FrameMoveOf turns the unit moves into the negated 16-bit values the frame takes.
 */
#include "common/formats/HoopMoves.h"

#include <algorithm>

namespace {

bool withinLimit(std::int64_t units) { return units >= -HoopMoveLimit && units <= HoopMoveLimit; }

}  // namespace

bool TickHoopMove(HoopMoves& moves, HoopMoveDirection direction, const HoopViewScale& view) {
  // The step is made on a copy, so a refused move leaves `moves` untouched.
  PixelPoint offset = moves.offset;
  switch (direction) {
    case HoopMoveDirection::Right: ++offset.x; break;
    case HoopMoveDirection::Left: --offset.x; break;
    case HoopMoveDirection::Up: --offset.y; break;
    case HoopMoveDirection::Down: ++offset.y; break;
    case HoopMoveDirection::None: return false;
  }
  const bool across = direction == HoopMoveDirection::Right || direction == HoopMoveDirection::Left;
  // Vertical pixels are negated into units: at -20 scale, offset.y = -3 (three ticks up) gives
  // moveY = 60.
  const std::int64_t move = across ? view.ToUnits(offset.x) : -view.ToUnits(offset.y);
  if (!withinLimit(move)) return false;
  moves.offset = offset;
  (across ? moves.moveX : moves.moveY) = move;
  return true;
}

void CentreHoop(HoopCheckState& state) {
  const HoopViewScale& view = state.view;
  // These are the outline's reference point in units, computed the same way as HoopReferencePoint
  // before its conversion to pixels.
  const std::int64_t a = view.centre.x + state.p2.x - state.p1.x;
  std::int64_t b = view.centre.y + state.p1.y - state.p2.y;
  if (state.family == HoopFamily::Cap) b -= state.capOffset;
  // Box centre; the halves truncate toward zero, so largest 5 and smallest 0 give 2.
  const std::int64_t c = (state.box.largestX + state.box.smallestX) / 2;
  const std::int64_t d = (state.box.largestY + state.box.smallestY) / 2;
  const std::int64_t across = std::clamp(c - a, -HoopMoveLimit, HoopMoveLimit);
  const std::int64_t down = std::clamp(d - b, -HoopMoveLimit, HoopMoveLimit);
  state.moves.moveX = across;
  state.moves.moveY = -down;
  // Pixels are derived from the clamped units, so the offset never shows a move larger than the
  // one stored; `down` is in view direction, hence moveY is its negation.
  state.moves.offset = {view.ToPixels(across), view.ToPixels(down)};
}

FrameMove FrameMoveOf(const HoopMoves& moves) {
  const auto carried = [](std::int64_t move) {
    // Clamping first keeps the negated value within -32767..32767, which always fits int16.
    return static_cast<std::int16_t>(-std::clamp(move, -HoopMoveLimit, HoopMoveLimit));
  };
  return {carried(moves.moveX), carried(moves.moveY)};
}
