// The hoop check's moves: arrow ticks of one pixel (20 units), centring on the pattern box, the
// 16-bit bound of what the machine's frame carries, and the move "Set" sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/formats/HoopMoves.h"

namespace {

HoopCheckState readState() {
  HoopCheckState state;
  state.view.PatternRead();
  return state;
}

TEST(HoopMoves, TenTicksToTheRightMoveTwentyMillimetres) {
  HoopCheckState state = readState();
  for (int tick = 0; tick < 10; ++tick) ASSERT_TRUE(TickHoopMove(state.moves, HoopMoveDirection::Right, state.view));
  EXPECT_EQ(state.moves.offset, (PixelPoint{10, 0}));
  EXPECT_EQ(state.moves.moveX, 200);  // shown as 20 (mm)
  EXPECT_EQ(state.moves.moveY, 0);
}

TEST(HoopMoves, EachArrowOnePixelWithUpwardsPositive) {
  struct Case {
    HoopMoveDirection direction;
    HoopMoves expected;
  };
  const Case cases[] = {{HoopMoveDirection::Right, {{1, 0}, 20, 0}},
                        {HoopMoveDirection::Left, {{-1, 0}, -20, 0}},
                        {HoopMoveDirection::Up, {{0, -1}, 0, 20}},
                        {HoopMoveDirection::Down, {{0, 1}, 0, -20}}};
  for (const Case& c : cases) {
    HoopCheckState state = readState();
    EXPECT_TRUE(TickHoopMove(state.moves, c.direction, state.view));
    EXPECT_EQ(state.moves, c.expected) << static_cast<int>(c.direction);
  }
  HoopCheckState state = readState();
  EXPECT_FALSE(TickHoopMove(state.moves, HoopMoveDirection::None, state.view));
  EXPECT_EQ(state.moves, HoopMoves{});
}

TEST(HoopMoves, ArrowMovesStopAtTheSixteenBitBound) {
  struct Case {
    const char* name;
    bool read;
    HoopMoveDirection direction;
    HoopMoves start;
  };
  // 1638 pixels are 32760 units; one more would be 32780. One unit a pixel: 32767 is the last.
  const Case cases[] = {
      {"right", true, HoopMoveDirection::Right, {{1638, 0}, 32760, 0}},
      {"left", true, HoopMoveDirection::Left, {{-1638, 0}, -32760, 0}},
      {"up", true, HoopMoveDirection::Up, {{0, -1638}, 0, 32760}},
      {"down", true, HoopMoveDirection::Down, {{0, 1638}, 0, -32760}},
      {"right before reading", false, HoopMoveDirection::Right, {{32767, 0}, 32767, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoopCheckState state = c.read ? readState() : HoopCheckState{};
    state.moves = c.start;
    EXPECT_FALSE(TickHoopMove(state.moves, c.direction, state.view));
    EXPECT_EQ(state.moves, c.start);
  }
  // The bound itself is reached: before reading, one unit a pixel, a tick lands on +-32767.
  const Case reaching[] = {
      {"right onto 32767", false, HoopMoveDirection::Right, {{32766, 0}, 32766, 0}},
      {"left onto -32767", false, HoopMoveDirection::Left, {{-32766, 0}, -32766, 0}},
      {"up onto 32767", false, HoopMoveDirection::Up, {{0, -32766}, 0, 32766}},
      {"down onto -32767", false, HoopMoveDirection::Down, {{0, 32766}, 0, -32766}},
  };
  for (const Case& c : reaching) {
    SCOPED_TRACE(c.name);
    HoopCheckState state;
    state.moves = c.start;
    EXPECT_TRUE(TickHoopMove(state.moves, c.direction, state.view));
    EXPECT_EQ(std::max(std::abs(state.moves.moveX), std::abs(state.moves.moveY)), 32767);
    EXPECT_FALSE(TickHoopMove(state.moves, c.direction, state.view)) << "and no further";
  }
  // The way back is open.
  HoopCheckState state = readState();
  state.moves = {{1638, 0}, 32760, 0};
  EXPECT_TRUE(TickHoopMove(state.moves, HoopMoveDirection::Left, state.view));
  EXPECT_EQ(state.moves.moveX, 32740);
}

TEST(HoopCentring, TheReferencePointOntoTheCentreOfThePatternBox) {
  HoopCheckState state = readState();
  state.box = {3700, 3100, 3500, 3000};  // centre (3400, 3250)
  CentreHoop(state);
  EXPECT_EQ(state.moves, (HoopMoves{{10, 2}, 200, -50}));

  // The frame positions move the reference point: (3200 + 500 - 100, 3200 + 200 + 300).
  state.p1 = {100, 200};
  state.p2 = {500, -300};
  CentreHoop(state);
  EXPECT_EQ(state.moves, (HoopMoves{{-10, -22}, -200, 450}));
}

TEST(HoopCentring, TheCapOffsetCountsOnlyWhileCapIsPicked) {
  HoopCheckState state = readState();
  state.box = {3700, 3100, 3500, 3000};
  state.family = HoopFamily::Cap;
  state.capOffset = CapOffsetOf(5);  // 325: the reference point at 2875
  CentreHoop(state);
  EXPECT_EQ(state.moves, (HoopMoves{{10, 18}, 200, -375}));
  // A T-Round pick after the Cap pick: the cap offset stays set but is not used.
  state.family = HoopFamily::TRound;
  CentreHoop(state);
  EXPECT_EQ(state.moves, (HoopMoves{{10, 2}, 200, -50}));
}

TEST(HoopCentring, HeldWithinTheSixteenBitBound) {
  HoopCheckState state = readState();
  state.box = {90000, 90000, -90000, -90000};
  CentreHoop(state);
  EXPECT_EQ(state.moves, (HoopMoves{{1638, -1638}, 32767, 32767}));
  state.box = {-90000, -90000, 90000, 90000};
  CentreHoop(state);
  EXPECT_EQ(state.moves, (HoopMoves{{-1638, 1638}, -32767, -32767}));
}

TEST(FrameMove, SetSendsTheMovesNegated) {
  EXPECT_EQ(FrameMoveOf({{}, 150, -40}), (FrameMove{-150, 40}));
  EXPECT_EQ(FrameMoveOf({{}, 32767, -32767}), (FrameMove{-32767, 32767}));
  EXPECT_EQ(FrameMoveOf({}), (FrameMove{0, 0}));
}

}  // namespace
