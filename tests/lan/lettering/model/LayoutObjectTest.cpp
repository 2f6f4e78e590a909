// The layout object base: move splits, re-encoding into an output list, hit test, corners,
// drawing, the extension rule and the checks on a list handed back by a reader. The objects are
// a minimal kind that is given its stitches directly.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "common/core/DataFile.h"
#include "lan/lettering/model/LayoutStitchList.h"
#include "lan/lettering/model/RecordingLayoutCanvas.h"
#include "lan/lettering/model/TCharacter.h"
#include "lan/lettering/model/TEmbPattern.h"
#include "lan/lettering/model/TEmbroidery.h"
#include "tests/lan/lettering/model/LayoutObjectTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// The smallest kind: stitches, start point, box and centre given by the test.
class GivenObject : public TEmbroidery {
 public:
  // Appends each given record, in order and unchanged, to the base's stitch list, then sets the
  // start point that re-encoding and drawing measure the moves from.
  GivenObject(LayoutPoint start, const std::vector<StitchRecord>& items)
      : TEmbroidery("given.tap", start, 2, 0) {
    for (const StitchRecord item : items) stitches().Append(item);
    setStart(start);
  }
  // Sets the box used by hit tests, corners and offsets, and the centre that SetAngle turns about.
  // Tests that turn an object call this first, and the hit-test case that puts the centre on the
  // box's corner shows the turn is not about the box's middle.
  void Frame(LayoutRect box, LayoutPoint centre) {
    setBox(box);
    setCentre(centre);
  }
  // These overrides hold only fixed answers: saving reports failure, placing returns the point
  // unchanged and each getter below gives 0. The tests therefore exercise the base's own handling
  // of stitches, start, box, centre and angle.
  bool SaveTo(TDataWrite&) const override { return false; }
  int Load(const PluginBinder&, int) override { return 1; }
  LayoutPoint Place(std::int32_t x, std::int32_t y, int) override { return {x, y}; }
  void UpdateBox(int) override {}
  std::int32_t GetWidth() const override { return 0; }
  std::int32_t GetHeight() const override { return 0; }
  std::int32_t GetTop() const override { return 0; }
  std::int32_t GetBottom() const override { return 0; }
  int GetKind() const override { return 0; }
  ColorRef GetColor() const override { return 0; }
  std::int32_t GetMaxX() const override { return 0; }
  std::int32_t GetMinX() const override { return 0; }
  std::int32_t GetMaxY() const override { return 0; }
  std::int32_t GetMinY() const override { return 0; }
  std::int32_t GetEndX() const override { return 0; }
  std::int32_t GetEndY() const override { return 0; }
};

// Builds count copies of one record, used for the long runs of equal pieces in expected split
// lists.
std::vector<StitchRecord> repeated(StitchRecord item, int count) { return std::vector<StitchRecord>(count, item); }

// Concatenates the parts in order into one list, so an expected result can be written as a run of
// pieces followed by its rest.
std::vector<StitchRecord> joined(std::initializer_list<std::vector<StitchRecord>> parts) {
  std::vector<StitchRecord> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// J is the marker that precedes each move of a jump. M builds a move as written in a record, where
// y points up, so a layout move of 121 down is M(0, -121).
const StitchRecord J = StitchRecord::JumpMarker();
StitchRecord M(int dx, int dy) { return StitchRecord::Move(dx, dy); }

// ---- splits ----------------------------------------------------------------------------------

struct SplitCase {
  // name is printed with a failing case, and jump picks AppendJumpSplit over AppendStitchSplit.
  const char* name;
  bool jump;
  std::int64_t dx, dy;  // layout orientation
  // The expected records are in record orientation, so each layout dy appears negated.
  std::vector<StitchRecord> expected;
};

// The cases show the rule. A move whose larger side is at most 121 stays one record. Otherwise it
// is cut into n = ceil(larger side / 121) equal truncated pieces, plus one rest record even when
// the rest is zero. For 250 across, n = 3, the pieces are 83 and the rest is 250 - 249 = 1, while
// the 30 up gives 10 per piece and a rest of 0. For 24,199, n = 200 and the pieces are 120; the
// rest, 199, is itself over 121, so it is cut again into 99, 99 and 1.
TEST(LayoutSplits, MovesAreCutIntoEqualPiecesAndTheRest) {
  const SplitCase cases[] = {
      {"121 is one item", false, 121, 0, {M(121, 0)}},
      {"121 down is one item, y written upwards", false, 0, 121, {M(0, -121)}},
      {"122", false, 122, 0, {M(61, 0), M(61, 0), M(0, 0)}},
      {"300: three pieces and a rest of nothing", false, 300, 0, {M(100, 0), M(100, 0), M(100, 0), M(0, 0)}},
      {"a small jump", true, -5, 7, {J, M(-5, -7)}},
      {"jump (-130, 20)", true, -130, 20, {J, M(-65, -10), J, M(-65, -10), J, M(0, 0)}},
      {"250 across and 30 up", false, 250, -30, {M(83, 10), M(83, 10), M(83, 10), M(1, 0)}},
      {"24,199: the rest of 199 is cut again", false, 24'199, 0,
       joined({repeated(M(120, 0), 200), {M(99, 0), M(99, 0), M(1, 0)}})},
      {"24,199 as a jump down", true, 0, 24'199,
       joined({[] {
                 // Builds the 200 jump pieces. In a jump every piece, the pieces of the rest
                 // included, is preceded by its own marker.
                 std::vector<StitchRecord> v;
                 for (int i = 0; i < 200; ++i) v.insert(v.end(), {J, M(0, -120)});
                 return v;
               }(),
               {J, M(0, -99), J, M(0, -99), J, M(0, -1)}})},
  };
  // Each case writes into a fresh list, so earlier output cannot leak into a comparison.
  for (const SplitCase& c : cases) {
    StitchList out;
    if (c.jump)
      LayoutStitches::AppendJumpSplit(out, c.dx, c.dy);
    else
      LayoutStitches::AppendStitchSplit(out, c.dx, c.dy);
    EXPECT_EQ(recordsOf(out), c.expected) << c.name;
  }
}

// Checks the split on moves too long to list by hand, some past a million units. Every output
// record must fit one record's range, and the moves must add back to the input exactly, so no
// truncated remainder is lost.
TEST(LayoutSplits, LongMovesStayWithinOneRecordAndAddUpExactly) {
  const std::pair<std::int64_t, std::int64_t> moves[] = {
      {30'000, 0}, {14'762, -14'761}, {-24'199, 5}, {1'000'003, -777'777}, {-99'999'999, 50'000'017}};
  for (const auto& [dx, dy] : moves) {
    for (const bool jump : {false, true}) {
      StitchList out;
      if (jump)
        LayoutStitches::AppendJumpSplit(out, dx, dy);
      else
        LayoutStitches::AppendStitchSplit(out, dx, dy);
      const MoveSum sum = sumMoves(out);
      EXPECT_TRUE(sum.allWithinRecords) << dx << ", " << dy;
      EXPECT_EQ(sum.x, dx) << dx << ", " << dy;
      EXPECT_EQ(sum.y, dy) << dx << ", " << dy;
      // In a jump each move has one marker before it, so the list holds exactly twice as many
      // records as moves. Stitch splits have no markers to count.
      if (jump) {
        EXPECT_EQ(out.Count(), 2u * static_cast<std::size_t>(sum.moves));
      }
    }
  }
}

// ---- re-encoding -----------------------------------------------------------------------------

TEST(LayoutReencode, TheFirstObjectAtThePenOpensWithAJumpOutAndBack) {
  // The pen at (5, 5) is not where the object starts, and passing false writes the opening jumps
  // rather than a jump from the pen. Afterwards the pen sits at the stitch's end, (200 + 10, 300 -
  // 20) = (210, 280), with the closing colour.
  GivenObject object({200, 300}, itemsOf("81 00 00 ff 0a 14 80 00"));
  StitchList out;
  PenState pen{5, 5, 0};
  object.ReencodeStitches(out, pen, false);
  EXPECT_EQ(recordsOf(out), itemsOf("82 00 00 00 82 00 01 00 82 00 ff 00 "  // the opening jumps
                                    "0a 14 "                                // the stitch
                                    "81 00 ff 00"));                       // closing, green
  EXPECT_EQ(pen.x, 210);
  EXPECT_EQ(pen.y, 280);
  EXPECT_EQ(pen.colour, 0x00FF00u);
}

TEST(LayoutReencode, AContinuingObjectIsReachedByAJumpFromThePen) {
  // The object's own leading colour change does not reappear in the output. Only the jump from the
  // pen, the stitch and the closing colour change are written.
  GivenObject object({130, 40}, itemsOf("81 01 02 03 05 05"));
  StitchList out;
  PenState pen{100, 50, 0};
  // true marks the object as continuing from the pen, so no opening jumps are written and the
  // pen's position decides the first jump.
  object.ReencodeStitches(out, pen, true);
  // (30, -10) in the layout is the jump [30, 10].
  EXPECT_EQ(recordsOf(out), itemsOf("82 00 1e 0a 05 05 81 00 ff 00"));
}

// The pen's colour afterwards follows what was written last. The closing change leaves 0x00FF00,
// an object ending on its own colour change leaves that colour, 0x050607, and a list of only jumps
// leaves the pen's 0x123456 untouched.
TEST(LayoutReencode, TheClosingColourChangeFollowsOnlyAStitchWithNoColourChangeAfterIt) {
  struct Case {
    const char* name;
    const char* items;
    const char* expected;  // after the opening jumps
    ColorRef penColour;
  };
  const Case cases[] = {
      {"ends with a stitch", "81 00 00 ff 0a 14 82 00 05 05 80 00", "0a 14 82 00 05 05 81 00 ff 00", 0x00FF00},
      {"ends with a colour change", "81 00 00 ff 0a 14 81 05 06 07 80 00", "0a 14 81 05 06 07", 0x050607},
      {"only jumps", "81 00 00 ff 82 00 05 05 80 00", "82 00 05 05", 0x123456},
      {"colour change, then a stitch", "81 00 00 ff 81 05 06 07 01 01", "81 05 06 07 01 01 81 00 ff 00", 0x00FF00},
  };
  for (const Case& c : cases) {
    GivenObject object({0, 0}, itemsOf(c.items));
    StitchList out;
    PenState pen{0, 0, 0x123456};
    object.ReencodeStitches(out, pen, false);
    std::vector<StitchRecord> rest = recordsOf(out);
    // Stops the case before the erase below could run past the end of a list shorter than the
    // opening jumps.
    ASSERT_GE(rest.size(), 6u) << c.name;
    // Drops the opening jumps, so each case compares only what follows them.
    rest.erase(rest.begin(), rest.begin() + 6);
    EXPECT_EQ(rest, itemsOf(c.expected)) << c.name;
    EXPECT_EQ(pen.colour, c.penColour) << c.name;
  }
}

TEST(LayoutReencode, AnObjectWithoutStitchesWritesNothing) {
  GivenObject object({0, 0}, {});
  StitchList out;
  PenState pen{7, 8, 9};
  // An object with no records writes not even the opening jumps and leaves the pen where it was.
  object.ReencodeStitches(out, pen, false);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(pen.x, 7);
  EXPECT_EQ(pen.y, 8);
}

TEST(LayoutReencode, ARunThatBeginsWithAStitchKeepsIt) {
  // A bank character's run: the stitch comes before the colour change.
  GivenObject object({0, 0}, itemsOf("01 02 81 10 20 30 03 04 80 00"));
  StitchList out;
  // A default pen is enough, since only the records after the opening jumps are compared.
  PenState pen;
  object.ReencodeStitches(out, pen, false);
  std::vector<StitchRecord> rest = recordsOf(out);
  rest.erase(rest.begin(), rest.begin() + 6);
  // The leading stitch stays ahead of the colour change, and the closing colour change is still
  // added after the last stitch.
  EXPECT_EQ(rest, itemsOf("01 02 81 10 20 30 03 04 81 00 ff 00"));
}

// Where a layout point is shown, by the turn's own formula: the rotation by -a about c.
LayoutPoint turnedBack(double a, std::int64_t x, std::int64_t y, LayoutPoint c) {
  // Rotates the absolute point (x, y) by -a about c and truncates each coordinate toward zero.
  // With a = 0.5, c = (100, 50) and the point (110, 30), it gives (99.19, 27.65) and so (99, 27),
  // as in the drawing case below.
  const double dx = static_cast<double>(x - c.x);
  const double dy = static_cast<double>(y - c.y);
  return {static_cast<std::int32_t>(std::trunc(c.x + std::cos(a) * dx + std::sin(a) * dy)),
          static_cast<std::int32_t>(std::trunc(c.y + std::cos(a) * dy - std::sin(a) * dx))};
}

// Turning and truncating each of 1,000 moves on its own could drift by up to a unit per move. The
// test instead demands that the output moves add up exactly to the difference of the two turned
// end points, and that the pen and the rotated start land on those points.
TEST(LayoutReencode, RotationErrorsDoNotAddUpOverAThousandStitches) {
  // The fixed seed makes the walk the same on every run.
  std::mt19937 random(37);
  // The bounds of ±121 keep every input move a single record, so any split in the output comes
  // from the turn.
  std::uniform_int_distribution<int> move(-121, 121);
  std::vector<StitchRecord> items = itemsOf("81 00 00 ff");
  std::int64_t x = 1234, y = 567;  // layout position of the walk
  for (int i = 0; i < 1000; ++i) {
    // Puts a jump marker before every 97th move, starting with the first, so jumps are mixed into
    // the walk.
    if (i % 97 == 0) items.push_back(J);
    const int dx = move(random), dy = move(random);
    items.push_back(M(dx, dy));
    x += dx;
    // Layout y grows downward while a record's y points up, so the layout position subtracts dy.
    y -= dy;
  }
  items.push_back(StitchRecord::End());
  GivenObject object({1234, 567}, items);
  const LayoutPoint centre{500, -300};
  object.Frame({0, 0, 0, 0}, centre);
  const double angle = 37.0 * std::numbers::pi / 180.0;
  object.SetAngle(angle);

  StitchList out;
  PenState pen;
  object.ReencodeStitches(out, pen, false);
  const LayoutPoint start = turnedBack(angle, 1234, 567, centre);
  const LayoutPoint end = turnedBack(angle, x, y, centre);
  const MoveSum sum = sumMoves(out, 6);  // after the opening jumps, which lead nowhere
  EXPECT_TRUE(sum.allWithinRecords);
  EXPECT_EQ(sum.x, std::int64_t{end.x} - start.x);
  EXPECT_EQ(sum.y, std::int64_t{end.y} - start.y);
  EXPECT_EQ(pen.x, end.x);
  EXPECT_EQ(pen.y, end.y);
  EXPECT_EQ(object.GetRotatedStart(), start);
}

// Each move of 121 on both axes, turned by 45 degrees, becomes about 121 × √2 ≈ 171 on one axis.
// That is beyond a single record, so the output must be split and each piece must still fit.
TEST(LayoutReencode, OutputItemsAreMachineSizedAfterATurn) {
  // Moves of 121 on both axes grow beyond one record when turned by 45 degrees.
  GivenObject object({0, 0}, itemsOf("81 00 00 ff 79 79 79 79 82 00 87 79"));
  // The empty box and a centre at the origin, which is also the start, make the turn about the
  // first move's starting point.
  object.Frame({}, {0, 0});
  object.SetAngle(std::numbers::pi / 4);
  StitchList out;
  PenState pen;
  object.ReencodeStitches(out, pen, false);
  EXPECT_TRUE(sumMoves(out).allWithinRecords);
  EXPECT_GT(out.Count(), 6u + 3u * 2u + 2u);
}

// ---- hit test, corners, offset ---------------------------------------------------------------

TEST(LayoutHitTest, EdgesCountAndAPointIsTurnedBackFirst) {
  GivenObject object({0, 0}, {});
  object.Frame({100, 80, 140, 100}, {120, 90});
  struct Case {
    int x, y, expected;
  };
  // Edges count as inside, so the corners (100, 80) and (140, 100) hit, while one unit beyond, as
  // at (99, 90) or (141, 100), misses.
  const Case unturned[] = {{100, 80, 1}, {140, 100, 1}, {120, 90, 1}, {99, 90, 0}, {141, 100, 0}, {120, 101, 0}};
  for (const Case& c : unturned) EXPECT_EQ(object.HitTest(c.x, c.y), c.expected) << c.x << ", " << c.y;
  // Turned by a quarter: (125, 110) lies below the box but turns back onto its left edge
  // (100, 95); (100, 95) itself turns back to (115, 70), above it.
  object.SetAngle(std::numbers::pi / 2);
  EXPECT_EQ(object.HitTest(125, 110), 1);
  EXPECT_EQ(object.HitTest(100, 95), 0);
}

TEST(LayoutHitTest, APointIsTurnedByTheRotationNotAgainstIt) {
  // A character across a line turns about its anchor on the base line, not about the middle of
  // its box: here the box's top-left corner (100, 80). Turned by a quarter about it, (110, 70)
  // above the box goes to (100 - (70 - 80), 80 + (110 - 100)) = (110, 90), inside; turned the
  // other way it would go to (90, 70), outside. (95, 110) goes to (70, 75), outside, though
  // the other way it would reach (130, 85), inside.
  GivenObject object({0, 0}, {});
  object.Frame({100, 80, 140, 100}, {100, 80});
  object.SetAngle(std::numbers::pi / 2);
  EXPECT_EQ(object.HitTest(110, 70), 1);
  EXPECT_EQ(object.HitTest(95, 110), 0);
}

TEST(LayoutCorners, TheFourCornersTurnedAndThenTheOrigin) {
  GivenObject object({0, 0}, {});
  object.Frame({0, 0, 10, 20}, {5, 10});
  // The corners come as left-top, left-bottom, right-top, right-bottom and then a fifth point,
  // here the origin. Unturned, the first four are the box's own corners.
  EXPECT_EQ(object.GetCorners(), (TCornertPoints{{LayoutPoint{0, 0}, {0, 20}, {10, 0}, {10, 20}, {0, 0}}}));
  // Turned by 0.5 about (5, 10), each truncated toward zero: (-4.18, 3.62), (5.41, 21.17),
  // (4.59, -1.17), (14.18, 16.38).
  object.SetAngle(0.5);
  // The fifth point stays at the origin after the turn, while the four corners are turned about
  // (5, 10).
  EXPECT_EQ(object.GetCorners(), (TCornertPoints{{LayoutPoint{-4, 3}, {5, 21}, {4, -1}, {14, 16}, {0, 0}}}));
}

TEST(LayoutOffset, MovesBoxStartAnchorAndCentre) {
  GivenObject object({7, 8}, {});
  object.Frame({0, 0, 10, 20}, {5, 10});
  // Shifts box, start, centre and the first anchor by the same (100, -50), so the start (7, 8)
  // goes to (107, -42).
  object.Offset(100, -50);
  EXPECT_EQ(object.GetBox(), (LayoutRect{100, -50, 110, -30}));
  EXPECT_EQ(object.GetStart(), (LayoutPoint{107, -42}));
  EXPECT_EQ(object.GetCentre(), (LayoutPoint{105, -40}));
  EXPECT_EQ(object.GetAnchor(0), (LayoutPoint{107, -42}));  // the anchor was the position (7, 8)
}

// ---- drawing ---------------------------------------------------------------------------------

TEST(LayoutDrawing, EachStitchIsDrawnAtTheStartPlusTheMovesSoFar) {
  // Colour R 0x30, G 0x20, B 0x10; a stitch; a jump; a stitch; the end; a stitch past the end.
  GivenObject object({100, 50}, itemsOf("81 10 20 30 0a 14 82 00 04 fa fe 02 80 00 07 07"));
  RecordingLayoutCanvas canvas;
  // Zoom 2 with the view at (0, 0) halves layout points. The start (100, 50) becomes the first
  // MoveTo (50, 25), and the stitch to (110, 30) becomes LineTo (55, 15). The jump gives a MoveTo
  // rather than a line, and the last LineTo comes from the record after the end marker, making six
  // calls in all.
  object.DrawStitches(canvas, 2.0, 0, 0);
  EXPECT_EQ(canvas.calls, (std::vector<RecordedCanvasCall>{MoveToCall(50, 25), PenColorCall(0x102030),
                                                           LineToCall(55, 15), MoveToCall(57, 18),
                                                           LineToCall(56, 17), LineToCall(59, 13)}));
}

TEST(LayoutDrawing, ATurnedObjectIsDrawnTurnedBackAboutItsCentre) {
  // Start (100, 50), turned by a quarter about itself: the stitch [0, -10] leads to the layout
  // point (100, 60), which is shown at (100 + (60 - 50), 50 - (100 - 100)) = (110, 50).
  GivenObject object({100, 50}, itemsOf("00 f6"));
  object.Frame({}, {100, 50});
  object.SetAngle(std::numbers::pi / 2);
  RecordingLayoutCanvas canvas;
  object.DrawStitches(canvas, 1.0, 0, 0);
  EXPECT_EQ(canvas.calls, (std::vector<RecordedCanvasCall>{MoveToCall(100, 50), LineToCall(110, 50)}));
}

TEST(LayoutDrawing, StitchesTurnAsTheObjectsCorners) {
  // Start (100, 50) at the centre, turned by 0.5; the stitch [10, 20] leads to the layout point
  // (110, 30), offset (10, -20) from the centre. Turned back: x = 100 + cos 0.5 x 10 + sin 0.5 x
  // (-20) = 99.19 -> 99, y = 50 + cos 0.5 x (-20) - sin 0.5 x 10 = 27.65 -> 27.
  GivenObject object({100, 50}, itemsOf("0a 14"));
  object.Frame({}, {100, 50});
  object.SetAngle(0.5);
  RecordingLayoutCanvas canvas;
  object.DrawStitches(canvas, 1.0, 0, 0);
  EXPECT_EQ(canvas.calls, (std::vector<RecordedCanvasCall>{MoveToCall(100, 50), LineToCall(99, 27)}));
}

TEST(LayoutDrawing, PixelsTruncateTowardZeroLeftOfTheView) {
  GivenObject object({100, 50}, itemsOf("13 00"));  // to (119, 50)
  RecordingLayoutCanvas canvas;
  object.DrawStitches(canvas, 2.0, 120, 51);
  // (100 - 120) / 2 = -10; (119 - 120) / 2 = -0.5 -> 0; (50 - 51) / 2 -> 0.
  EXPECT_EQ(canvas.calls, (std::vector<RecordedCanvasCall>{MoveToCall(-10, 0), LineToCall(0, 0)}));
}

TEST(LayoutDrawing, NothingIsDrawnWithoutStitchesOrWithAZoomThatIsNoScale) {
  GivenObject empty({0, 0}, {});
  GivenObject some({0, 0}, itemsOf("01 01"));
  // Zero, negative, NaN and infinite zooms each leave the canvas without a single call, not even
  // the opening MoveTo.
  for (const double zoom : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    RecordingLayoutCanvas canvas;
    some.DrawStitches(canvas, zoom, 0, 0);
    EXPECT_TRUE(canvas.calls.empty()) << zoom;
  }
  RecordingLayoutCanvas canvas;
  // With a usable zoom, an object with no records still draws nothing, so there is no MoveTo to
  // its start.
  empty.DrawStitches(canvas, 1.0, 0, 0);
  EXPECT_TRUE(canvas.calls.empty());
}

// ---- the extension rule ----------------------------------------------------------------------

TEST(LayoutExtension, TheTextAfterTheLastDotOfTheFileName) {
  struct Case {
    const char* name;
    const char* extension;
    bool expected;
  };
  // The comparison ignores case, so LETTER.TAP matches tap. It needs a dot: "noextension" has no
  // extension, not even the empty one, while "design." has the empty one. A dot in a folder name
  // does not start the extension, so "/home/j.doe/x" does not end in "doe/x".
  const Case cases[] = {
      {"LETTER.TAP", "tap", true},
      {"x.tap.bak", "tap", false},
      {"a.b.tap", "b.tap", false},
      {"a.b.tap", "tap", true},
      {"my.logo.TAP", "tap", true},
      {"my.logo.tap", "logo.tap", false},
      {"/home/j.doe/x.tap", "tap", true},
      {"/home/j.doe/x", "doe/x", false},
      {"/home/op/.local/share/letters/Upper_A.TaP", "tap", true},
      {"/home/op/designs.v2/DESIGN", "v2/design", false},
      {"noextension", "", false},
      {"design.", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasExtension(c.name, c.extension), c.expected) << c.name;
}

// ---- checking a reader's list ----------------------------------------------------------------

TEST(LayoutListCheck, ALayoutListAndWhatIsNone) {
  using LayoutStitches::Opening;
  struct Case {
    const char* name;
    const char* items;
    Opening opening;
    bool expected;
  };
  // Opening::ColourChange demands the list begin with a colour change, so neither a run led by a
  // stitch nor an empty list passes it, while Opening::Any takes both. Any move beyond 121 either
  // way on either axis is refused. So is a record cut off at the end, and a jump marker followed
  // by anything but a move that fits.
  const Case cases[] = {
      {"a whole design", "81 00 00 ff 0a 14 82 00 79 87 81 01 02 03 80 00", Opening::ColourChange, true},
      {"a run that begins with a stitch", "01 02 81 10 20 30 80 00", Opening::Any, true},
      {"the same from a design plug-in", "01 02 81 10 20 30 80 00", Opening::ColourChange, false},
      {"empty", "", Opening::Any, true},
      {"empty from a design plug-in", "", Opening::ColourChange, false},
      {"a move of 122", "81 00 00 ff 7a 00", Opening::Any, false},
      {"a move of -122", "81 00 00 ff 86 00", Opening::Any, false},
      {"dy of 122", "81 00 00 ff 00 7a", Opening::Any, false},
      {"dy of -128", "81 00 00 ff 00 80", Opening::Any, false},
      {"a colour change cut off", "81 00 00 ff 0a 0a 81 05", Opening::Any, false},
      {"a jump cut off", "81 00 00 ff 0a 0a 82 00", Opening::Any, false},
      {"a jump to a colour change", "81 00 00 ff 82 00 81 00 00 ff", Opening::Any, false},
      {"a jump to a move of 127", "81 00 00 ff 82 00 7f 00", Opening::Any, false},
      {"the colour's half may hold any bytes", "81 ff 80 82", Opening::ColourChange, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayoutStitches::IsLayoutList(itemsOf(c.items), c.opening), c.expected) << c.name;
}

TEST(LayoutListCheck, PositionsBeyondThirtyTwoBitsAreRefused) {
  // 121 * 17,747,917 = 2,147,497,957 lies beyond 2^31 - 1; 121 * 17,747,000 does not.
  std::vector<StitchRecord> far(17'747'917, M(121, 0));
  EXPECT_FALSE(LayoutStitches::IsLayoutList(far, LayoutStitches::Opening::Any));
  far.resize(17'747'000);
  EXPECT_TRUE(LayoutStitches::IsLayoutList(far, LayoutStitches::Opening::Any));
  // Half of it right, then the same to the left: each position fits, the width does not.
  std::vector<StitchRecord> wide(9'000'000, M(121, 0));
  wide.insert(wide.end(), 18'000'000, M(-121, 0));
  // Nine million moves right end at 1,089,000,000, and the eighteen million moves left end at
  // -1,089,000,000. Each position fits in 32 bits, but the width between them, 2,178,000,000,
  // exceeds 2^31 - 1 = 2,147,483,647.
  EXPECT_FALSE(LayoutStitches::IsLayoutList(wide, LayoutStitches::Opening::Any));
}

// ---- records ---------------------------------------------------------------------------------

TEST(LayoutRecords, DesignsAndCharactersWriteTheirFieldsLittleEndian) {
  TempFolder folder;
  {
    // The inner scope ends the writer before the file is read back, and Close must succeed so that
    // every byte is on disk.
    TDataWrite out;
    ASSERT_TRUE(out.Open(folder / "objects.dat"));
    EXPECT_TRUE(TEmbPattern("a.tap", {0, 0}, 2, 7).SaveTo(out));
    EXPECT_TRUE(TCharacter("c.bin", {0, 0}, 1, 3, 0, 2).SaveTo(out));
    ASSERT_TRUE(out.Close());
  }
  // Each record starts with the name's length including its NUL, 6 for "a.tap", as two
  // little-endian bytes. The integers then follow as four little-endian bytes each. The explicit
  // lengths are needed because the literals hold NUL bytes that the pointer-only constructor would
  // stop at. The literals are split after each \x escape so that a following hex digit, such as
  // the a of "a.tap", is not read into the escape.
  const std::string expected =
      std::string("\x06\x00" "a.tap\0" "\x07\x00\x00\x00" "\x02\x00\x00\x00", 2 + 6 + 8) +
      std::string("\x06\x00" "c.bin\0" "\x03\x00\x00\x00" "\x01\x00\x00\x00" "\x02\x00\x00\x00"
                  "\x00\x00\x00\xFF",
                  2 + 6 + 16);
  EXPECT_EQ(readBytes(folder / "objects.dat"), expected);
}

}  // namespace
