// The hoops of the hoop check: the families and their list items, the outline table, and the
// outlines a pick draws, as point lists in view pixels (20 units a pixel, view centre 3200,
// reference point (160, 160) while the two frame positions agree).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/formats/HoopOutlines.h"

namespace {

using Points = std::vector<PixelPoint>;

// Every drawing test here goes through a read view, so ToPixels divides by 20 and truncates toward
// zero; an unread view draws one unit a pixel about the corner, as HoopReferencePoint's last case
// shows.
HoopViewScale readView() {
  HoopViewScale view;
  view.PatternRead();
  return view;
}

// Keeps only the displayed strings, so list comparisons also check the leading spaces and the
// spacing around "*".
std::vector<std::string> textsOf(const std::vector<HoopListItem>& items) {
  std::vector<std::string> texts;
  for (const auto& item : items) texts.push_back(item.text);
  return texts;
}

// Only family, row and machine type are set; the frame positions and cap size stay at
// HoopOutlineRequest's defaults. Machine type 0 by default so that the type 1 raise of the upper
// half is not applied.
HoopOutlineRequest tableRequest(HoopFamily family, int row, int machineType = 0) {
  HoopOutlineRequest request;
  request.family = family;
  request.row = row;
  request.machineType = machineType;
  return request;
}

// The table is indexed by the row an item carries: rows 0 to 5 are R-Round, 20 to 29 R-Square, 60
// to 63 T-Round, 89 T-Square, and 110 and 111 the two cap widths.
TEST(HoopOutlineTable, TheReachableRowsHoldTheHoopsAndEveryOtherRowZeros) {
  EXPECT_EQ(HoopOutlineTable.size(), 130u);
  // Round hoops hold one half-extent repeated across the whole row, so the same value applies at
  // every angle.
  const std::int32_t rRound[] = {245, 410, 560, 700, 840, 1035};
  for (int row = 0; row < 6; ++row)
    for (const std::int32_t value : HoopOutlineTable[static_cast<std::size_t>(row)]) EXPECT_EQ(value, rRound[row]);
  const std::int32_t tRound[] = {400, 550, 700, 850};
  for (int row = 0; row < 4; ++row)
    for (const std::int32_t value : HoopOutlineTable[static_cast<std::size_t>(60 + row)]) EXPECT_EQ(value, tRound[row]);
  EXPECT_EQ(HoopOutlineTable[20], (HoopOutlineRow{775, 785, 825, 890, 1000, 1160, 1380, 1510, 1535, 1515}));
  EXPECT_EQ(HoopOutlineTable[24], (HoopOutlineRow{1335, 1355, 1405, 1505, 1650, 1725, 1675, 1580, 1525, 1510}));
  EXPECT_EQ(HoopOutlineTable[29], (HoopOutlineRow{1180, 1200, 1260, 1365, 1540, 1815, 2250, 2765, 2830, 2815}));
  EXPECT_EQ(HoopOutlineTable[89], (HoopOutlineRow{1430, 1450, 1515, 1605, 1730, 1730, 1605, 1515, 1450, 1430}));
  // Cap rows use only their first value, the full width; the other nine stay zero.
  EXPECT_EQ(HoopOutlineTable[110], (HoopOutlineRow{1800, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(HoopOutlineTable[111], (HoopOutlineRow{2900, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // This list must match the rows checked above; a new data row must be added here too, or the
  // zero check below fails on it.
  for (int row = 0; row < 130; ++row) {
    const bool holdsData = row < 6 || (row >= 20 && row < 30) || (row >= 60 && row < 64) || row == 89 || row == 110 ||
                           row == 111;
    if (holdsData) continue;
    EXPECT_EQ(HoopOutlineTable[static_cast<std::size_t>(row)], HoopOutlineRow{}) << "row " << row;
  }
}

// HoopTabCaptions and HoopTabFamilies are parallel arrays, so one tab index names both the caption
// and the family.
TEST(HoopFamilies, TabsInOrderWithCapFirstShown) {
  const std::vector<std::string> captions(HoopTabCaptions.begin(), HoopTabCaptions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"R-Round", "R-Square", "T-Round", "T-Square", "Cap", "User"}));
  EXPECT_STREQ(HoopTabCaptions[HoopFirstTab], "Cap");
  EXPECT_EQ(HoopTabFamilies[HoopFirstTab], HoopFamily::Cap);
  EXPECT_EQ(HoopTabFamilies[3], HoopFamily::TSquare);
}

// The arguments are family, whether the machine type has been accepted, whether the machine takes
// the wide cap, and the user frame buffer.
TEST(HoopFamilies, ListItemsOfTheFormAndAfterTheMachineTypeIsAccepted) {
  const UserFrames none{};
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::TSquare, false, false, none)),
            (std::vector<std::string>{"  320 * 290", "  320 * 380", "  440 * 420", "  480 * 360", "  420 * 440",
                                      "  480 * 390", "  480 * 410", "  270 * 290", "  270 * 310", "  320 * 320"}));
  // After set-up T-Square offers a single item, and its text has one leading space where the
  // form's items have two.
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::TSquare, true, false, none)), (std::vector<std::string>{" 320 * 320"}));
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::TRound, true, false, none)),
            (std::vector<std::string>{"  120", "  150", "  180", "  210"}));
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::RRound, false, false, none)),
            (std::vector<std::string>{"  90", "  120", "  150", "  180", "  210", "  250"}));
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::RSquare, false, false, none)),
            (std::vector<std::string>{"  330 * 185", "  330 * 200", "  330 * 225", "  330 * 245", "  330 * 295",
                                      "  460 * 200", "  460 * 225", "  460 * 270", "  460 * 290", "  590 * 270"}));
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::Cap, false, false, none)),
            (std::vector<std::string>{"  S-Cap  0 * 180", "  W-Cap  0 * 360"}));
  // After set-up the cap item shows height 70, and the wide flag picks W-Cap over S-Cap.
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::Cap, true, true, none)), (std::vector<std::string>{"  W-Cap  70 * 290"}));
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::Cap, true, false, none)), (std::vector<std::string>{"  S-Cap  70 * 180"}));
}

// Each item's row follows its family's block in the table: T-Round 2 is 60 + 2 = 62 and R-Square 9
// is 20 + 9 = 29. T-Square item 3 of the form maps to row 92, which holds zeros. User items carry
// row -1 because they are drawn from the buffer, not the table.
TEST(HoopFamilies, ItemsCarryFamilyRowAndCapHeight) {
  const UserFrames none{};
  struct Case {
    const char* name;
    HoopFamily family;
    bool setUp;
    bool wideCap;
    std::size_t item;
    HoopItem expected;
  };
  const Case cases[] = {
      {"T-Square 3 of the form", HoopFamily::TSquare, false, false, 3, {HoopFamily::TSquare, 3, 92, 0}},
      {"T-Square after set-up", HoopFamily::TSquare, true, false, 0, {HoopFamily::TSquare, 0, 89, 0}},
      {"T-Round 2", HoopFamily::TRound, true, false, 2, {HoopFamily::TRound, 2, 62, 0}},
      {"R-Round 5", HoopFamily::RRound, false, false, 5, {HoopFamily::RRound, 5, 5, 0}},
      {"R-Square 9", HoopFamily::RSquare, false, false, 9, {HoopFamily::RSquare, 9, 29, 0}},
      {"W-Cap of the form", HoopFamily::Cap, false, false, 1, {HoopFamily::Cap, 1, 111, 0}},
      {"W-Cap of the form, wide", HoopFamily::Cap, false, true, 1, {HoopFamily::Cap, 1, 112, 0}},
      {"S-Cap after set-up", HoopFamily::Cap, true, false, 0, {HoopFamily::Cap, 0, 110, 70}},
      {"W-Cap after set-up", HoopFamily::Cap, true, true, 0, {HoopFamily::Cap, 0, 111, 70}},
      {"User 4", HoopFamily::User, true, false, 4, {HoopFamily::User, 4, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto items = HoopListItems(c.family, c.setUp, c.wideCap, none);
    ASSERT_LT(c.item, items.size());
    EXPECT_EQ(items[c.item].item, c.expected);
    // Pack and Unpack must round-trip every field, including the negative row of user items and
    // the cap height.
    EXPECT_EQ(HoopItem::Unpack(c.expected.Pack()), c.expected);
  }
}

// Slots 2 and 4 are never set and show "Custom"; a rectangle whose second size is 0 shows only its
// first size.
TEST(HoopFamilies, TheUserListComesFromTheBuffer) {
  UserFrames frames{};
  SetUserFrame(frames, 0, {0, UserFrameEntry::Round, 150, 0});
  SetUserFrame(frames, 1, {1, UserFrameEntry::Rectangle, 300, 200});
  SetUserFrame(frames, 3, {3, UserFrameEntry::Rectangle, 250, 0});
  EXPECT_EQ(textsOf(HoopListItems(HoopFamily::User, false, false, frames)),
            (std::vector<std::string>{"  150", "  300 * 200", "  Custom", "  250", "  Custom"}));
}

// "  S-Cap  " is nine characters, so the height sits in characters ten and eleven; text too short
// to reach them reads as 0.
TEST(CapHeights, TheHeightInCharactersTenAndElevenAndTheRangePerItem) {
  EXPECT_EQ(CapHeightOfText("  S-Cap  0 * 180"), 0);
  EXPECT_EQ(CapHeightOfText("  W-Cap  70 * 290"), 70);
  EXPECT_EQ(CapHeightOfText("  S-Cap  7  * 180"), 7);
  EXPECT_EQ(CapHeightOfText("short"), 0);
  // The height is written into both characters, a single digit padded with a space, so the text
  // keeps its length and the " * 180" that follows stays in place.
  EXPECT_EQ(CapTextWithHeight("  S-Cap  70 * 180", 7), "  S-Cap  7  * 180");
  EXPECT_EQ(CapTextWithHeight("  S-Cap  0 * 180", 5), "  S-Cap  5 * 180");
  EXPECT_EQ(CapTextWithHeight("  S-Cap  7  * 180", 45), "  S-Cap  45 * 180");
  EXPECT_EQ(CapHeightOfText(CapTextWithHeight("  S-Cap  70 * 180", 7)), 7);

  struct Case {
    int item;
    int height;
    bool accepted;
  };
  // S-Cap (item 0) takes heights 1 to 70 and W-Cap (item 1) takes 71 to 80; zero and negative
  // heights are refused for both.
  for (const Case c : {Case{0, 0, false}, Case{0, 1, true}, Case{0, 70, true}, Case{0, 71, false}, Case{1, 0, false},
                       Case{1, 71, true}, Case{1, 80, true}, Case{1, 81, false}, Case{0, -5, false}})
    EXPECT_EQ(CapHeightInRange(c.item, c.height), c.accepted) << c.item << " " << c.height;
  // The inset is height / 2 - 3, so height 5 gives -1 and height 40 gives 17. FixedCapSize is its
  // own constant: its inset of 31 is not the 32 this rule gives for height 70.
  EXPECT_EQ(CapSizeOf(5), (CapSize{5, -1}));
  EXPECT_EQ(CapSizeOf(40), (CapSize{40, 17}));
  EXPECT_EQ(FixedCapSize, (CapSize{70, 31}));
  // The offset is (70 - height) x 5: 65 x 5 = 325 for height 5, and 70 x 5 = 350 for height 0.
  EXPECT_EQ(CapOffsetOf(5), 325);
  EXPECT_EQ(CapOffsetOf(70), 0);
  EXPECT_EQ(CapOffsetOf(0), 350);
}

// Across, the point is centre + p2.x - p1.x; down, it is centre + p1.y - p2.y. Two equal frame
// positions therefore cancel out.
TEST(HoopReference, TheFramePositionsShiftTheReferencePoint) {
  const HoopViewScale view = readView();
  EXPECT_EQ(HoopReferencePoint(view, {-1450, -1450}, {-1450, -1450}), (PixelPoint{160, 160}));
  // 3200 + 500 - 100 = 3600 across; 3200 + 200 + 300 = 3700 down.
  EXPECT_EQ(HoopReferencePoint(view, {100, 200}, {500, -300}), (PixelPoint{180, 185}));
  // The cap offset raises the point: 3200 - 325 = 2875 units, which is 143.75 pixels, truncated to
  // 143.
  EXPECT_EQ(HoopReferencePoint(view, {0, 0}, {0, 0}, 325), (PixelPoint{160, 143}));
  // Before the pattern is read: one unit a pixel about the corner.
  EXPECT_EQ(HoopReferencePoint(HoopViewScale{}, {100, 200}, {500, -300}), (PixelPoint{400, 500}));
}

// The outline is four runs of ten angles, 0 to 90 degrees in steps of 10. Each run after the first
// repeats the previous run's last point, which gives 1 + 9 + 10 + 9 + 10 = 39 points.
TEST(TableOutline, ARoundHoopOfTwentyPixelsRunsRoundFromTheRight) {
  const HoopOutline outline = DrawHoopOutline(readView(), tableRequest(HoopFamily::TRound, 60));
  EXPECT_EQ(outline.shape, HoopOutline::Shape::Polyline);
  EXPECT_TRUE(outline.usable);
  // 400 units a half-extent: 20 pixels; cos and sin of 10 k degrees times 20, truncated.
  const Points expected{{180, 160},
                        {179, 157}, {178, 154}, {177, 150}, {175, 148}, {172, 145}, {170, 143}, {166, 142}, {163, 141}, {160, 140},
                        {160, 140}, {157, 141}, {154, 142}, {150, 143}, {148, 145}, {145, 148}, {143, 150}, {142, 154}, {141, 157}, {140, 160},
                        {141, 163}, {142, 166}, {143, 170}, {145, 172}, {148, 175}, {150, 177}, {154, 178}, {157, 179}, {160, 180},
                        {160, 180}, {163, 179}, {166, 178}, {170, 177}, {172, 175}, {175, 172}, {177, 170}, {178, 166}, {179, 163}, {180, 160}};
  EXPECT_EQ(outline.points, expected);
}

// Point 0 is left as it is. Points 1 to 19, the first two runs, move 3 pixels down on type 1
// machines.
TEST(TableOutline, TypeOneMachinesHaveTheUpperHalfThreePixelsCloser) {
  const HoopViewScale view = readView();
  for (const auto& [family, row] : {std::pair{HoopFamily::TSquare, 89}, std::pair{HoopFamily::TRound, 63},
                                    std::pair{HoopFamily::RRound, 2}}) {
    const HoopOutline other = DrawHoopOutline(view, tableRequest(family, row, 5));
    const HoopOutline typeOne = DrawHoopOutline(view, tableRequest(family, row, 1));
    ASSERT_EQ(other.points.size(), 39u);
    ASSERT_EQ(typeOne.points.size(), 39u);
    EXPECT_EQ(typeOne.points[0], other.points[0]);
    for (std::size_t i = 1; i < 39; ++i) {
      EXPECT_EQ(typeOne.points[i].x, other.points[i].x) << i;
      // The upper half (the first two runs) lies lower on the screen, closer to the centre.
      EXPECT_EQ(typeOne.points[i].y, other.points[i].y + (i < 20 ? 3 : 0)) << i;
    }
  }
}

// Only R-Square raises its lower-left quarter; the mirrored x values show that the rest of the
// shape stays symmetric about x 160.
TEST(TableOutline, RSquareHasItsLowerLeftQuarterSixPixelsHigher) {
  const HoopOutline outline = DrawHoopOutline(readView(), tableRequest(HoopFamily::RSquare, 20));
  ASSERT_EQ(outline.points.size(), 39u);
  // Third run: point 19 + k at angle k; fourth run: point 38 - k at angle k.
  for (std::size_t k = 1; k <= 9; ++k) {
    const PixelPoint left = outline.points[19 + k];
    const PixelPoint right = outline.points[38 - k];
    EXPECT_EQ(left.x, 2 * 160 - right.x) << k;
    EXPECT_LE(right.y - left.y, 6) << k;
    EXPECT_GE(right.y - left.y, 5) << k;
  }
  // At 90 degrees: 1515 x 0.05 = 75.75: 75 below on the right, 75.75 - 6 = 69.75: 69 on the left.
  EXPECT_EQ(outline.points[38 - 9], (PixelPoint{160, 235}));
  EXPECT_EQ(outline.points[19 + 9], (PixelPoint{160, 229}));
  // The same row for another family has no raised quarter.
  const HoopOutline plain = DrawHoopOutline(readView(), tableRequest(HoopFamily::RRound, 20));
  EXPECT_EQ(plain.points[19 + 9], (PixelPoint{160, 235}));
}

// Row 92 is all zeros, so every radius collapses onto the shifted reference point (180, 185). The
// outline is still marked usable.
TEST(TableOutline, AZeroRowCollapsesToTheReferencePoint) {
  // T-Square item 3 of the form, picked before the machine type is accepted: row 92.
  const auto items = HoopListItems(HoopFamily::TSquare, false, false, UserFrames{});
  HoopOutlineRequest request = tableRequest(HoopFamily::TSquare, items[3].item.row);
  request.p1 = {100, 200};
  request.p2 = {500, -300};
  const HoopOutline outline = DrawHoopOutline(readView(), request);
  ASSERT_EQ(outline.points.size(), 39u);
  // 100 and 200 against 500 and -300 give 3600 and 3700 units, which is (180, 185) in pixels.
  for (const PixelPoint point : outline.points) EXPECT_EQ(point, (PixelPoint{180, 185}));
  EXPECT_TRUE(outline.usable);
}

// The outline is a closed rectangle of five points. Its half-width is the row's first value over
// 2, for example 1800 / 2 = 900 units, which is 45 pixels either side of x 160.
TEST(CapOutline, TheHeightMovesTheBottomEdgeAndTheOffsetFollowsIt) {
  struct Case {
    const char* name;
    int row;
    CapSize cap;
    std::int64_t capOffset;
    Points points;
  };
  // Reference (160, ToPixels(3200 - offset)); width 1800 (45 and 90 px) or 2900 (72.5 and 145).
  const Case cases[] = {
      // Height 5: inset 5/2 - 3 = -1, the top line lies below the bottom line; offset 325.
      {"height 5", 110, CapSizeOf(5), 325, {{205, 144}, {205, 145}, {115, 145}, {115, 144}, {205, 144}}},
      // Height 40: inset 17, offset 150: q = 152, bottom 162.
      {"height 40", 110, CapSizeOf(40), 150, {{205, 162}, {205, 145}, {115, 145}, {115, 162}, {205, 162}}},
      // Type 1: 70 with inset 31, offset 0: bottom 177, top 146.
      {"fixed 70", 110, FixedCapSize, 0, {{205, 177}, {205, 146}, {115, 146}, {115, 177}, {205, 177}}},
      {"wide 70", 111, FixedCapSize, 0, {{232, 177}, {232, 146}, {87, 146}, {87, 177}, {232, 177}}},
      // A zero row (the W-Cap item of the form on a wide-cap machine): a line of no width.
      {"zero row", 112, CapSizeOf(40), 150, {{160, 162}, {160, 145}, {160, 145}, {160, 162}, {160, 162}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoopOutlineRequest request;
    request.family = HoopFamily::Cap;
    request.row = c.row;
    request.cap = c.cap;
    const HoopOutline outline = DrawHoopOutline(readView(), request);
    EXPECT_EQ(outline.shape, HoopOutline::Shape::Polyline);
    // The reported offset follows the cap size: height 5 gives 325, height 40 gives 150, and the
    // fixed size gives 0, the same values CapOffsetOf yields.
    EXPECT_EQ(outline.capOffset, c.capOffset);
    EXPECT_EQ(outline.points, c.points);
  }
}

// User outlines are centred on (160, 160). A size becomes (size / 20, truncated) x 5 pixels: 150
// gives 7 x 5 = 35, so the box runs from 125 to 195. The first size sets the vertical extent: 300
// gives 75 pixels and 200 gives 50.
TEST(UserOutline, RoundHoopsAreEllipsesOrTwoArcsOnTypeOneRectanglesAreBoxes) {
  const HoopViewScale view = readView();
  struct Case {
    const char* name;
    UserFrameEntry entry;
    int machineType;
    HoopOutline::Shape shape;
    PixelRect box;
    bool usable;
  };
  // R1 = (size 1 / 20) x 5, R2 = (size 2 / 20) x 5 pixels.
  const Case cases[] = {
      {"round 150", {0, UserFrameEntry::Round, 150, 0}, 5, HoopOutline::Shape::Ellipse, {125, 125, 195, 195}, true},
      {"rectangle 300 x 200", {0, UserFrameEntry::Rectangle, 300, 200}, 5, HoopOutline::Shape::Rectangle, {110, 85, 210, 235}, true},
      {"rectangle on type 1", {0, UserFrameEntry::Rectangle, 300, 200}, 1, HoopOutline::Shape::Rectangle, {110, 88, 210, 235}, true},
      {"rectangle 250 x 0", {0, UserFrameEntry::Rectangle, 250, 0}, 5, HoopOutline::Shape::Rectangle, {160, 100, 160, 220}, false},
      {"rectangle 0 x 0", {0, UserFrameEntry::Rectangle, 0, 0}, 5, HoopOutline::Shape::Rectangle, {160, 160, 160, 160}, false},
      {"round 0", {0, UserFrameEntry::Round, 0, 0}, 5, HoopOutline::Shape::Ellipse, {160, 160, 160, 160}, false},
      {"type 2", {0, 2, 300, 200}, 5, HoopOutline::Shape::None, {}, true},
  };
  // A zero size gives a degenerate box and marks the outline unusable. An entry of type 2 draws
  // nothing but stays usable.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoopOutlineRequest request;
    request.family = HoopFamily::User;
    request.user = c.entry;
    request.machineType = c.machineType;
    const HoopOutline outline = DrawHoopOutline(view, request);
    EXPECT_EQ(outline.shape, c.shape);
    EXPECT_EQ(outline.box, c.box);
    EXPECT_EQ(outline.usable, c.usable);
  }

  HoopOutlineRequest request;
  request.family = HoopFamily::User;
  request.user = {0, UserFrameEntry::Round, 150, 0};
  request.machineType = 1;
  const HoopOutline arcs = DrawHoopOutline(view, request);
  // Both arcs meet at y 163, which is 160 plus the 3-pixel type 1 drop. The upper arc runs from
  // right to left, and the lower arc returns from left to right.
  EXPECT_EQ(arcs.shape, HoopOutline::Shape::Arcs);
  // The upper half on a box 3 pixels lower, then the lower half on the plain box.
  EXPECT_EQ(arcs.arcs, (std::vector<PixelArc>{{{125, 128, 195, 198}, {195, 163}, {125, 163}},
                                              {{125, 125, 195, 195}, {125, 163}, {195, 163}}}));
}

}  // namespace
