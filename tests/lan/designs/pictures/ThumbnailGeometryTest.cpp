/*
 * Checks how a design's extent is fitted, placed and drawn into a thumbnail box. A scale below
 * zero divides design units down to pixels, and a scale above zero multiplies them;
 * FitThumbnailScale must choose it exactly as the stepped loop steppedScale does. PlaceInBox then
 * sets the origin, MeasureDesign and MeasureAndPlace walk the stitch records for extents and
 * counts, and DrawThumbnail paints onto a PixelSurface. Canvas gives each drawing test a white
 * buffer behind that surface. The general-walk test compares every pixel with the reference
 * drawnByTheGeneralWalk on seeded random designs from mixedDesign.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/formats/ThreadPalette.h"
#include "common/formats/ThumbnailGeometry.h"
#include "tests/lan/designs/pictures/GeneralWalkThumbnail.h"

namespace {

// The fitting loop as operators' pictures have always been scaled: step by step.
std::int64_t steppedScale(std::int64_t boxWidth, std::int64_t boxHeight, std::int64_t width, std::int64_t height) {
  // A zero extent on either side keeps scale 1 without looking at the box, so 0 x 10 and 10 x 0
  // both give 1, as FitsTheKnownCases expects for lines and single points.
  if (width < 1 || height < 1) return 1;
  // Shrinking is chosen when either side exceeds the box: the divisor grows until the width fits,
  // then further if the height still does not. For 600 x 300 in 64 x 64, 600 / 9 = 66 is still
  // over 64 and 600 / 10 = 60 fits, while 300 / 10 = 30 needs no more, giving -10.
  if (boxWidth < width || boxHeight < height) {
    std::int64_t scale = -1;
    while (boxWidth < width / -scale) --scale;
    while (boxHeight < height / -scale) --scale;
    return scale;
  }
  // Otherwise the multiplier grows while both scaled sides stay strictly below the box, so it
  // stops at the first value that is one too many; 20 x 10 in 64 reaches 4 because 80 is not below
  // 64.
  std::int64_t scale = 1;
  while (width * scale < boxWidth && height * scale < boxHeight) ++scale;
  // Steps back from that first failing multiplier, 4 to 3 in the example; a design that already
  // touches the box, such as 64 x 10 in 64, never enters the loop and keeps 1.
  if (scale > 1) --scale;
  return scale;
}

// One row of the known cases: the box, the design's size in design units, and the scale and pixel
// offsets of the placed picture expected for them.
struct FitCase {
  std::int64_t boxWidth, boxHeight, width, height;
  // x0 and y0 are pixel offsets inside the box; the test turns them into design units before
  // comparing, because the origin is kept in design units.
  std::int64_t scale, x0, y0;
};

// Builds a geometry for a design spanning from 0 to its width and height, so max equals size, and
// lets PlaceInBox choose scale and origin.
ThumbnailGeometry placed(const FitCase& c) {
  ThumbnailGeometry geometry;
  geometry.width = c.width;
  geometry.height = c.height;
  geometry.maxX = c.width;
  geometry.maxY = c.height;
  PlaceInBox(geometry, c.boxWidth, c.boxHeight);
  return geometry;
}

// Every expected offset is consistent with centring the scaled picture and dropping the half
// pixel: 500 x 300 at -4 is 125 x 75, and in 150 x 150 that leaves (150 - 125) / 2 = 12 and (150 -
// 75) / 2 = 37.
TEST(ThumbnailGeometry, FitsTheKnownCases) {
  const FitCase cases[] = {
      {64, 64, 600, 300, -10, 2, 17},    // 600 / 9 = 66 does not fit
      {64, 64, 20, 10, 3, 2, 17},        // 60 x 30 pixels; 4 would give 80
      {64, 64, 64, 10, 1, 0, 27},        // 64 x 1 is not below 64
      {64, 64, 0, 10, 1, 32, 27},        // a vertical line
      {64, 64, 10, 0, 1, 27, 32},        // a horizontal line
      {64, 64, 0, 0, 1, 32, 32},         // a single point
      {150, 150, 500, 300, -4, 12, 37},  // 500 / 3 = 166 does not fit
      {90, 90, 400, 300, -5, 5, 15},     // 400 / 4 = 100 does not fit
      {90, 90, 40, 20, 2, 5, 25},        // 3 would give 120
      {402, 335, 1000, 600, -3, 34, 67},
      {402, 335, 100, 50, 4, 1, 67},     // 5 would give 500
  };
  for (const FitCase& c : cases) {
    // Names the failing row, since all rows share the same three expectations.
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.boxWidth << " x " << c.boxHeight);
    const ThumbnailGeometry geometry = placed(c);
    EXPECT_EQ(geometry.scale, c.scale);
    // origin x = ToDesignUnits(x0) - min x, with min x 0 here; origin y = ToDesignUnits(y0) + max y.
    EXPECT_EQ(geometry.originX, geometry.ToDesignUnits(c.x0));
    EXPECT_EQ(geometry.originY - geometry.maxY, geometry.ToDesignUnits(c.y0));
  }
}

// Sweeps box widths, box heights and design sizes so that the direct computation is checked
// against the stepped loop on shrinking, enlarging, exact fits and zero sides alike.
TEST(ThumbnailGeometry, DirectFitAgreesWithTheSteppedLoop) {
  for (std::int64_t box : {1, 2, 3, 7, 32, 64}) {
    for (std::int64_t boxHeight : {1, 5, 64}) {
      for (std::int64_t width = 0; width <= 300; ++width) {
        // Heights go one by one up to 20, where small multipliers change fastest, then in steps of
        // 7 up to 293 to keep the sweep short.
        for (std::int64_t height = 0; height <= 300; height += (height < 20 ? 1 : 7)) {
          // ASSERT stops at the first mismatch instead of reporting thousands of neighbouring
          // failures.
          ASSERT_EQ(FitThumbnailScale(box, boxHeight, width, height), steppedScale(box, boxHeight, width, height))
              << width << " x " << height << " in " << box << " x " << boxHeight;
        }
      }
    }
  }
}

TEST(ThumbnailGeometry, HugeDesignsFitWithoutOverflow) {
  // 2^40 units would take on the order of 2^34 rounds of the stepped loop, so this size only works
  // if the scale is computed directly.
  const std::int64_t huge = std::int64_t{1} << 40;
  const std::int64_t scale = FitThumbnailScale(64, 64, huge, 3);
  EXPECT_LT(scale, 0);
  // Together with the next check this pins the smallest divisor that fits: with it the width is at
  // most 64 pixels, and with one less it is over 64.
  EXPECT_LE(huge / -scale, 64);
  EXPECT_GT(huge / (-scale - 1), 64);
  // A box without room on a side, whether zero or negative, gives scale 1 rather than a divisor.
  EXPECT_EQ(FitThumbnailScale(0, 64, 100, 100), 1);
  EXPECT_EQ(FitThumbnailScale(-5, -5, 100, 100), 1);
}

TEST(ThumbnailGeometry, UnitConversionsTruncateTowardZero) {
  ThumbnailGeometry geometry;
  geometry.scale = -4;
  // With scale -4, bitmap units are design units divided by 4 and truncated toward zero, so -7
  // gives -1, not -2; going back multiplies, so 3 gives 12.
  EXPECT_EQ(geometry.ToBitmapUnits(-7), -1);
  EXPECT_EQ(geometry.ToBitmapUnits(7), 1);
  EXPECT_EQ(geometry.ToDesignUnits(3), 12);
  // With a positive scale the directions swap: to bitmap multiplies (-7 gives -21), and to design
  // divides, truncating 7 / 3 to 2 and -7 / 3 to -2 rather than -3.
  geometry.scale = 3;
  EXPECT_EQ(geometry.ToBitmapUnits(-7), -21);
  EXPECT_EQ(geometry.ToDesignUnits(7), 2);
  EXPECT_EQ(geometry.ToDesignUnits(-7), -2);
}

// Turns a brace list of records into the vector that the measuring and drawing functions take.
std::vector<StitchRecord> walk(std::initializer_list<StitchRecord> records) { return records; }

TEST(MeasureDesign, ExtentsIncludeTheStartAndJumps) {
  // x from -123 to 377, y from -50 to 250, with a jump in between.
  const auto records = walk({StitchRecord::ColourChange(1), StitchRecord::Move(-100, -50), StitchRecord::Move(-23, 0),
                             StitchRecord::JumpMarker(), StitchRecord::Move(120, 100), StitchRecord::Move(120, 100),
                             StitchRecord::Move(120, 100), StitchRecord::Move(120, 0), StitchRecord::Move(20, 0),
                             StitchRecord::End()});
  ThumbnailGeometry geometry;
  // Traced from 0,0: the first two moves reach -123,-50, the jump's move reaches -3,50, and the
  // rest end at 377,250, giving a 500 x 300 extent.
  const DesignCounts counts = MeasureAndPlace(records, geometry, 150, 150);
  EXPECT_EQ(geometry.minX, -123);
  EXPECT_EQ(geometry.maxX, 377);
  EXPECT_EQ(geometry.minY, -50);
  EXPECT_EQ(geometry.maxY, 250);
  EXPECT_EQ(geometry.width, 500);
  EXPECT_EQ(geometry.height, 300);
  // In 150 x 150, 500 / 3 = 166 does not fit and 500 / 4 = 125 does, so the scale is -4.
  EXPECT_EQ(geometry.scale, -4);
  EXPECT_EQ(counts.stitches, 7u);  // the move after the jump marker counts
  EXPECT_EQ(counts.colorBlocks, 1u);
}

TEST(MeasureDesign, CountsOnlyAfterTheFirstColourChangeAndStopsAtTheEnd) {
  const auto records = walk({StitchRecord::Move(5, 5), StitchRecord::ColourChange(1), StitchRecord::Move(1, 1),
                             StitchRecord::ColourChange(2), StitchRecord::Move(1, 1), StitchRecord::ColourChange(3),
                             StitchRecord::End(), StitchRecord::Move(100, 100)});
  ThumbnailGeometry geometry;
  // MeasureDesign only measures; scale and origin are not looked at here.
  const DesignCounts counts = MeasureDesign(records, geometry);
  // Only the two moves after C1 count as stitches; the move before it and the one after the end do
  // not.
  EXPECT_EQ(counts.stitches, 2u);
  EXPECT_EQ(counts.colorBlocks, 2u);  // the last change is followed by the end record
  // The move before the first colour change still widens the extent (5 + 1 + 1 = 7), while the 100
  // after the end is left out.
  EXPECT_EQ(geometry.maxX, 7);
}

TEST(MeasureDesign, AnEmptyDesignIsAPointAtTheCentre) {
  ThumbnailGeometry geometry;
  const DesignCounts counts = MeasureAndPlace(walk({StitchRecord::ColourChange(1)}), geometry, 150, 150);
  EXPECT_EQ(counts.stitches, 0u);
  EXPECT_EQ(counts.colorBlocks, 0u);
  // With no stitches the extent is 0 x 0, which keeps scale 1 and puts the origin at half the box,
  // 150 / 2 = 75, on both axes.
  EXPECT_EQ(geometry.scale, 1);
  EXPECT_EQ(geometry.originX, 75);
  EXPECT_EQ(geometry.originY, 75);
}

// A white pixel buffer with the PixelSurface that the drawing code writes into; at reads back one
// pixel by column and row.
struct Canvas {
  // surface is assigned in the constructor body, after pixels already holds its storage, so that
  // it can point at that storage.
  Canvas(int width, int height) : pixels(static_cast<std::size_t>(width * height), White) {
    surface = {pixels.data(), width, height, width};
  }
  // Row-major lookup without bounds checks; callers keep x and y inside the box.
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * surface.width + x)]; }
  // Opaque white, the value every pixel starts with; tests compare against it to find where
  // nothing was drawn.
  static constexpr std::uint32_t White = 0xFFFFFFFFu;
  std::vector<std::uint32_t> pixels;
  PixelSurface surface;
};

TEST(DrawThumbnail, DrawsLinesInBlockColoursAndLeavesJumpGaps) {
  // Scale 1 in a 40 x 40 box: a 10-unit line right, a jump of 10 right, 10 more right in
  // colour 22, then 10 up.
  const auto records = walk({StitchRecord::ColourChange(16), StitchRecord::Move(10, 0), StitchRecord::JumpMarker(),
                             StitchRecord::Move(10, 0), StitchRecord::ColourChange(22), StitchRecord::Move(10, 0),
                             StitchRecord::Move(0, 10), StitchRecord::End()});
  ThumbnailGeometry geometry;
  MeasureAndPlace(records, geometry, 40, 40);
  ASSERT_EQ(geometry.scale, 1);  // 30 x 10: 2 would give 60 >= 40
  Canvas canvas(40, 40);
  // DrawThumbnail returns where the pen ended, in the same units as the origin.
  const DrawnEnd end = DrawThumbnail(records, geometry, canvas.surface);

  // At scale 1 design units equal pixels, so the origin serves directly as a pixel position.
  const int left = static_cast<int>(geometry.originX), row = static_cast<int>(geometry.originY);
  EXPECT_EQ(left, 5);
  // originY is the row of design y 0: the picture's top row (40 - 10) / 2 = 15 plus max y 10 gives
  // 25, and a larger y is a smaller row.
  EXPECT_EQ(row, 25);
  // The colour-change numbers index ThreadPalette; surfacePixelOf gives the value found on the
  // surface for that entry.
  const std::uint32_t first = surfacePixelOf(ThreadPalette[16]);
  const std::uint32_t third = surfacePixelOf(ThreadPalette[22]);
  EXPECT_EQ(canvas.at(left, row), first);       // the line's start
  EXPECT_EQ(canvas.at(left + 10, row), first);  // and its end
  EXPECT_EQ(canvas.at(left + 15, row), Canvas::White);  // the jump draws nothing
  EXPECT_EQ(canvas.at(left + 25, row), third);  // the colour after the colour change
  EXPECT_EQ(canvas.at(left + 30, row - 10), third);  // y upwards is up on the picture
  EXPECT_EQ(canvas.at(left - 1, row), Canvas::White);
  // The pen ends after 30 units right and 10 up; the jump's move counts toward the end position
  // even though it draws nothing.
  EXPECT_EQ(end.x, geometry.originX + 30);
  EXPECT_EQ(end.y, geometry.originY - 10);
}

TEST(DrawThumbnail, OnlyTheFirstPieceOfASplitJumpMovesThePen) {
  // The first move after the marker is the jump and leaves a gap; the second move is a stitch
  // drawn in colour 16.
  const auto records = walk({StitchRecord::ColourChange(16), StitchRecord::JumpMarker(), StitchRecord::Move(10, 0),
                             StitchRecord::Move(10, 0), StitchRecord::End()});
  ThumbnailGeometry geometry;
  MeasureAndPlace(records, geometry, 64, 64);
  Canvas canvas(64, 64);
  DrawThumbnail(records, geometry, canvas.surface);
  // The origin is kept in design units, so it goes through ToBitmapUnits before indexing pixels;
  // 20 x 0 fits in 64 at scale 1, which makes this the identity here.
  const int left = static_cast<int>(geometry.ToBitmapUnits(geometry.originX));
  const int row = static_cast<int>(geometry.ToBitmapUnits(geometry.originY));
  const int ten = static_cast<int>(geometry.ToBitmapUnits(10));
  // The middle of the jump's piece stays white, and the middle of the next piece is coloured.
  EXPECT_EQ(canvas.at(left + ten / 2, row), Canvas::White);
  EXPECT_EQ(canvas.at(left + ten + ten / 2, row), surfacePixelOf(ThreadPalette[16]));
}

TEST(DrawThumbnail, BlackBeforeTheFirstColourChange) {
  const auto records = walk({StitchRecord::Move(10, 0), StitchRecord::End()});
  ThumbnailGeometry geometry;
  MeasureAndPlace(records, geometry, 20, 20);
  Canvas canvas(20, 20);
  DrawThumbnail(records, geometry, canvas.surface);
  // With no colour change before it, the stitch is drawn in opaque black, 0xFF000000, checked
  // three pixels along from its start.
  EXPECT_EQ(canvas.at(static_cast<int>(geometry.originX) + 3, static_cast<int>(geometry.originY)), 0xFF000000u);
}

TEST(DrawThumbnail, LinesFarOutsideTheSurfaceAreClipped) {
  // A vertical line of a million units keeps scale 1 and runs far past the box.
  std::vector<StitchRecord> records{StitchRecord::ColourChange(16)};
  // 10,000 moves of 100 make a line of 1,000,000 units with zero width, and a zero side keeps the
  // scale at 1 whatever the other side is.
  for (int i = 0; i < 10000; ++i) records.push_back(StitchRecord::Move(0, 100));
  ThumbnailGeometry geometry;
  MeasureAndPlace(records, geometry, 30, 30);
  ASSERT_EQ(geometry.scale, 1);
  Canvas canvas(30, 30);
  DrawThumbnail(records, geometry, canvas.surface);
  // The line's column is (30 - 0) / 2 = 15, and every row of the surface must show it, so the part
  // inside is drawn although the line runs far beyond both edges.
  for (int y = 0; y < 30; ++y) EXPECT_EQ(canvas.at(15, y), surfacePixelOf(ThreadPalette[16])) << y;
  // The neighbouring column stays untouched, so the line is one pixel wide.
  EXPECT_EQ(canvas.at(14, 10), Canvas::White);
}

// Stitches of random length in random directions, colour changes, jumps and jump pieces, the
// end and records after it.
std::vector<StitchRecord> mixedDesign(unsigned seed, int count, int reach) {
  // A fixed seed makes each design the same on every run, so a failing case can be rerun.
  std::mt19937 random(seed);
  // Each step moves up to reach units either way on both axes, zero included.
  std::uniform_int_distribution<int> step(-reach, reach);
  std::vector<StitchRecord> records{StitchRecord::ColourChange(3)};
  for (int i = 0; i < count; ++i) {
    // Every 211 moves a colour change is added, numbered from the index wrapped into a byte; every
    // 97 moves a jump marker is added. Jumps and colour changes therefore land at many different
    // places.
    if (i % 211 == 17) records.push_back(StitchRecord::ColourChange(static_cast<std::uint8_t>(i % 256)));
    if (i % 97 == 5) records.push_back(StitchRecord::JumpMarker());
    if (i % 389 == 100) records.push_back(StitchRecord::ColourChange(9));  // directly before a jump
    records.push_back(StitchRecord::Move(step(random), step(random)));
  }
  records.push_back(StitchRecord::ColourChange(40));  // trailing: sets the pen, draws nothing
  records.push_back(StitchRecord::End());
  records.push_back(StitchRecord::Move(50, 50));  // after the end: never drawn
  return records;
}

// Compares DrawThumbnail pixel by pixel, and in its end position, with the reference walk over
// random designs, box shapes, shifted origins and forced scales.
TEST(DrawThumbnail, ThePixelsOfTheGeneralWalk) {
  struct Case {
    std::string what;
    std::vector<StitchRecord> records;
    int boxWidth, boxHeight;
    // Moves the placed picture by this much (design units), so that lines run off the surface.
    std::int64_t shiftX = 0, shiftY = 0;
    // When not 0: this scale and origin instead of the placed ones.
    std::int64_t scale = 0, originX = 0, originY = 0;
    // When false, the case is meant to leave the surface blank, so the check that something was
    // drawn is skipped.
    bool drawsSomething = true;
  };
  // 2^32, used to put an origin just past the range of 32-bit integers.
  constexpr std::int64_t Bit32 = std::int64_t{1} << 32;
  std::vector<Case> cases = {
      {"dense, 64 x 64", mixedDesign(1, 6000, 40), 64, 64},
      {"dense, 150 x 150", mixedDesign(2, 6000, 40), 150, 150},
      {"dense, 47 x 31", mixedDesign(3, 6000, 40), 47, 31},
      {"long stitches, 200 x 120", mixedDesign(4, 800, 121), 200, 120},
      {"small enough to enlarge", mixedDesign(5, 40, 3), 64, 64},
      {"a single pixel box", mixedDesign(6, 500, 60), 1, 1},
      {"shifted off the left and top", mixedDesign(7, 3000, 60), 64, 64, -900, -700},
      {"shifted off the right and bottom", mixedDesign(8, 3000, 60), 64, 64, 1500, 1300},
      {"enlarged off the surface", mixedDesign(11, 60, 5), 64, 64, -20, 15},
      {"positions past 32 bits", mixedDesign(10, 300, 121), 64, 64, 0, 0, -(std::int64_t{1} << 27), Bit32 + 5,
       3 << 27},
      {"positions below zero", mixedDesign(12, 300, 121), 64, 64, 0, 0, -40, -300, 600},
      {"a far origin", mixedDesign(9, 300, 121), 64, 64, 0, 0, -(std::int64_t{1} << 37), std::int64_t{1} << 42, 90},
      {"a far origin, nothing on the surface", mixedDesign(9, 300, 121), 64, 64, 0, 0, 5, std::int64_t{1} << 42,
       -(std::int64_t{1} << 41), false},
      {"a large enlargement", mixedDesign(13, 20, 2), 64, 64, 0, 0, 100000, 0, 0},
  };
  // Exactly as wide and high as the box holds: the last column and row of quotients are one
  // past the surface, so the right and bottom edges are left out; the diagonal back shows.
  std::vector<StitchRecord> corner{StitchRecord::ColourChange(1)};
  // 8 moves of 16 right, 8 of 16 up and 8 diagonally back make a 128 x 128 outline with a
  // diagonal. In 64 x 64 that takes scale -2, so x 128 maps to pixel 64.
  for (int i = 0; i < 8; ++i) corner.push_back(StitchRecord::Move(16, 0));
  for (int i = 0; i < 8; ++i) corner.push_back(StitchRecord::Move(0, 16));
  for (int i = 0; i < 8; ++i) corner.push_back(StitchRecord::Move(-16, -16));
  corner.push_back(StitchRecord::End());
  cases.push_back({"exactly as wide as the box", corner, 64, 64});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThumbnailGeometry geometry;
    MeasureAndPlace(c.records, geometry, c.boxWidth, c.boxHeight);
    // Shifts move the placed origin by design units, pushing parts of the picture off the surface.
    geometry.originX += c.shiftX;
    geometry.originY += c.shiftY;
    // A forced scale also replaces the origin outright, so any shift would be lost; the cases that
    // force a scale give no shift.
    if (c.scale != 0) {
      geometry.scale = c.scale;
      geometry.originX = c.originX;
      geometry.originY = c.originY;
    }
    Canvas expected(c.boxWidth, c.boxHeight), drawn(c.boxWidth, c.boxHeight);
    // Both draw with the same geometry, each onto its own white canvas.
    const DrawnEnd expectedEnd = pictures_test::drawnByTheGeneralWalk(c.records, geometry, expected.surface);
    const DrawnEnd end = DrawThumbnail(c.records, geometry, drawn.surface);
    EXPECT_EQ(end.x, expectedEnd.x);
    EXPECT_EQ(end.y, expectedEnd.y);
    // Guards against a case that passes only because both sides drew nothing.
    if (c.drawsSomething) {
      EXPECT_NE(expected.pixels, Canvas(c.boxWidth, c.boxHeight).pixels) << "the case draws";
    }
    // Every pixel must match; ASSERT stops at the first difference and reports its position and
    // scale.
    for (int y = 0; y < c.boxHeight; ++y)
      for (int x = 0; x < c.boxWidth; ++x)
        ASSERT_EQ(drawn.at(x, y), expected.at(x, y)) << "at " << x << ", " << y << " (scale " << geometry.scale << ")";
  }
}

}  // namespace
