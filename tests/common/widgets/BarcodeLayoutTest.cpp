// The barcode picture's geometry, against the drawing rules worked by hand: element widths,
// bars and text centred on each other, the raised bar height, comments, the frame and its
// clamp, the customer barcode's thirds, the placement before a turn and the size bound.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/widgets/BarcodeLayout.h"

using namespace barcode;

namespace {

// Bars "10301" (1, 1, 2, 1, 1 modules) at Scale 2 in a box at (5, 7) with quiet zones 10/10
// and spaces 4 up, 3 down; a symbol text 8 x 12.
LayoutInput basic() {
  LayoutInput in;
  in.barType = cbarJAN;
  in.elements = "10301";
  in.scale = 2;
  in.barHeight = 50;
  in.barLeft = 5;
  in.barTop = 7;
  in.spaceUp = 4;
  in.spaceDown = 3;
  in.spaceLeft = 10;
  in.spaceRight = 10;
  in.symbol = {8, 12};
  return in;
}

}  // namespace

TEST(BarcodeLayout, ElementWidthsAndTheRatioOfTwoWidthTypes) {
  struct Row {
    TBarTypes type;
    char digit;
    int scale;
    int ratio;
    int width;
  };
  const Row rows[] = {
      {cbarJAN, '0', 1, 20, 1},     {cbarJAN, '1', 3, 20, 3},     {cbarJAN, '3', 1, 30, 2},
      {cbarJAN, '7', 2, 30, 8},     {cbarCODE128, '5', 1, 30, 3}, {cbarCODE93, '6', 1, 25, 4},
      {cbarCODE39, '1', 2, 30, 2},  {cbarCODE39, '3', 2, 20, 4},  {cbarCODE39, '3', 2, 25, 5},
      {cbarNW7, '2', 1, 30, 3},     {cbarITF, '5', 1, 30, 4},     {cbarNEC, '3', 3, 23, 6},
      {cbarMATRIX, '8', 1, 20, 0},  {cbarJAN, 'x', 1, 20, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(elementWidth(row.type, row.digit, row.scale, row.ratio), row.width)
        << row.type << " '" << row.digit << "' scale " << row.scale << " ratio " << row.ratio;
}

TEST(BarcodeLayout, BarsAndTextCentredOnEachOther) {
  // Text narrower than the bars: the bars start at the quiet zone, the text is centred.
  const Layout narrow = layOut(basic());
  ASSERT_TRUE(narrow.drawable);
  EXPECT_EQ(narrow.barWidth, 12);
  EXPECT_EQ(narrow.barsHeight, 38);
  EXPECT_EQ(narrow.totalWidth, 32);
  EXPECT_EQ(narrow.totalHeight, 57);
  EXPECT_EQ(narrow.box, (BarRect{5, 7, 37, 64}));
  EXPECT_EQ(narrow.bars, (std::vector<BarRect>{{15, 11, 17, 49}, {19, 11, 23, 49}, {25, 11, 27, 49}}));
  EXPECT_EQ(narrow.symbolAt, (BarPoint{17, 49}));

  // Text wider than the bars: the box takes the text's width and the bars are centred under it.
  LayoutInput wide = basic();
  wide.symbol = {20, 12};
  const Layout centred = layOut(wide);
  EXPECT_EQ(centred.barWidth, 20);
  EXPECT_EQ(centred.totalWidth, 40);
  EXPECT_EQ(centred.bars, (std::vector<BarRect>{{19, 11, 21, 49}, {23, 11, 27, 49}, {29, 11, 31, 49}}));
  EXPECT_EQ(centred.symbolAt, (BarPoint{15, 49}));

  // Equal widths: neither moves.
  LayoutInput equal = basic();
  equal.symbol = {12, 12};
  EXPECT_EQ(layOut(equal).bars.front(), (BarRect{15, 11, 17, 49}));
  EXPECT_EQ(layOut(equal).symbolAt, (BarPoint{15, 49}));
}

TEST(BarcodeLayout, BarHeightIsRaisedToTheTextAndSixPixels) {
  struct Row {
    int barHeight;
    int textHeight;
    int kept;
    int bars;
  };
  const Row rows[] = {{10, 13, 19, 6}, {19, 13, 19, 6}, {40, 13, 40, 27}, {3, 0, 6, 6}, {-50, 0, 6, 6}};
  for (const Row& row : rows) {
    LayoutInput in = basic();
    in.barHeight = row.barHeight;
    in.symbol = {row.textHeight ? 8 : 0, row.textHeight};
    const Layout out = layOut(in);
    EXPECT_EQ(out.barHeight, row.kept) << row.barHeight;
    EXPECT_EQ(out.barsHeight, row.bars) << row.barHeight;
    EXPECT_EQ(out.totalHeight, 4 + row.kept + 3);
  }
}

TEST(BarcodeLayout, CommentsLieInTheSpacesAboveAndBelow) {
  struct Row {
    TLocation location;
    int width;
    int x;
  };
  // Box at x 5, 32 wide.
  const Row rows[] = {{locLeft, 10, 5},   {locCenter, 10, 16}, {locRight, 10, 27},
                      {locCenter, 50, 5}, {locRight, 50, 5},   {locCenter, 32, 5}};
  for (const Row& row : rows) {
    LayoutInput in = basic();
    in.commentUp = {row.width, 9};
    in.commentUpLoc = row.location;
    in.commentDown = {row.width, 8};
    in.commentDownLoc = row.location;
    const Layout out = layOut(in);
    EXPECT_EQ(out.commentUpAt, (BarPoint{row.x, 7})) << row.location << " " << row.width;
    EXPECT_EQ(out.commentDownAt, (BarPoint{row.x, 7 + 57 - 8})) << row.location << " " << row.width;
  }
}

TEST(BarcodeLayout, FrameIsClampedToHalfTheBoxLessOne) {
  // Non-ITF box: (BarLeft, BarTop + comment up height, right, bottom - comment down height) =
  // (5, 16, 37, 56): 40 high, 32 wide -> at most 15.
  LayoutInput in = basic();
  in.commentUp = {4, 9};
  in.commentDown = {4, 8};
  in.barFrame = 100;
  Layout out = layOut(in);
  EXPECT_EQ(out.barFrame, 15);
  EXPECT_EQ(out.frame, (std::vector<BarRect>{{5, 16, 37, 31}, {5, 41, 37, 56}, {5, 31, 20, 41}, {22, 31, 37, 41}}));
  in.barFrame = 3;
  out = layOut(in);
  EXPECT_EQ(out.barFrame, 3);
  EXPECT_EQ(out.frame, (std::vector<BarRect>{{5, 16, 37, 19}, {5, 53, 37, 56}, {5, 19, 8, 53}, {34, 19, 37, 53}}));
  in.barFrame = 0;
  EXPECT_TRUE(layOut(in).frame.empty());

  // ITF: the bearer around bars and quiet zones, (BarLeft, y0, right, y0 + H) = (5, 11, 37, 49).
  LayoutInput itf = basic();
  itf.barType = cbarITF;
  itf.barFrame = 2;
  out = layOut(itf);
  EXPECT_EQ(out.frame.front(), (BarRect{5, 11, 37, 13}));
  EXPECT_EQ(out.frame[1], (BarRect{5, 47, 37, 49}));
  itf.barFrame = 50;
  EXPECT_EQ(layOut(itf).barFrame, 15);

  // Boxes too small for any frame.
  EXPECT_EQ(clampedFrame({0, 0, 100, 2}, 5), 0);
  EXPECT_EQ(clampedFrame({0, 0, 100, 3}, 5), 0);
  EXPECT_EQ(clampedFrame({0, 0, 100, 4}, 5), 1);
  EXPECT_EQ(clampedFrame({0, 0, 100, 6}, 5), 2);
  EXPECT_EQ(clampedFrame({0, 0, 3, 100}, 5), 0);
}

TEST(BarcodeLayout, CustomerBarcodeThirds) {
  // Start code "007030" at Scale 2: the long bar at position 2, the descender at position 4;
  // position p covers x0 + 2 (p - 1) .. x0 + 2p, thirds 4 px high.
  LayoutInput in = basic();
  in.barType = cbarCUSTOMER;
  in.elements = "007030";
  in.barHeight = 3;  // not an input for this type
  in.symbol = {4, 10};
  const Layout out = layOut(in);
  ASSERT_TRUE(out.drawable);
  EXPECT_EQ(out.barsHeight, 12);
  EXPECT_EQ(out.barHeight, 22);
  EXPECT_EQ(out.barWidth, 8);  // 2 x (4 - 2 + 2)
  const int x0 = 15;
  const int y0 = 11;
  EXPECT_EQ(out.bars, (std::vector<BarRect>{{x0 + 2, y0, x0 + 4, y0 + 4},
                                            {x0 + 2, y0 + 4, x0 + 4, y0 + 8},
                                            {x0 + 2, y0 + 8, x0 + 4, y0 + 12},
                                            {x0 + 6, y0 + 4, x0 + 8, y0 + 8},
                                            {x0 + 6, y0 + 8, x0 + 8, y0 + 12}}));
  EXPECT_EQ(out.symbolAt, (BarPoint{x0 + 2, y0 + 12}));
}

TEST(BarcodeLayout, PlacementBeforeATurn) {
  // Box 100 x 30 meant for (10, 20) in a control 300 x 200.
  EXPECT_EQ(placeForRotation(0, 10, 20, 100, 30, 300, 200), (BarPoint{10, 20}));
  EXPECT_EQ(placeForRotation(90, 10, 20, 100, 30, 300, 200), (BarPoint{20, 260}));
  EXPECT_EQ(placeForRotation(180, 10, 20, 100, 30, 300, 200), (BarPoint{190, 150}));
  EXPECT_EQ(placeForRotation(270, 10, 20, 100, 30, 300, 200), (BarPoint{80, 10}));
}

TEST(BarcodeLayout, NothingToDrawOrTooLargeToDraw) {
  LayoutInput none = basic();
  none.elements.clear();
  EXPECT_FALSE(layOut(none).drawable);
  none.elements = "0000";  // spaces only
  EXPECT_TRUE(layOut(none).drawable);
  none.barType = cbarCUSTOMER;  // no position holds a bar
  EXPECT_FALSE(layOut(none).drawable);

  LayoutInput wideSpace = basic();
  wideSpace.spaceLeft = 20000;
  EXPECT_FALSE(layOut(wideSpace).drawable);
  wideSpace.spaceLeft = INT_MAX;
  wideSpace.spaceRight = INT_MAX;
  EXPECT_FALSE(layOut(wideSpace).drawable);

  LayoutInput tall = basic();
  tall.barHeight = INT_MAX;
  EXPECT_FALSE(layOut(tall).drawable);
  tall.barHeight = 16000;
  tall.spaceLeft = 3000;  // each side fits, the area does not
  EXPECT_FALSE(layOut(tall).drawable);

  LayoutInput longCode = basic();
  longCode.barType = cbarCODE128;
  longCode.scale = 10;
  longCode.elements = std::string(2000, '7');
  EXPECT_FALSE(layOut(longCode).drawable);

  LayoutInput farAway = basic();
  farAway.barLeft = INT_MAX - 5;
  EXPECT_FALSE(layOut(farAway).drawable);
}
