// The line drawer's pixels against the plainest drawer (every pixel stepped and checked,
// tests/support/ReferenceLineDrawer.h): every short line in every direction, and whole made-up
// designs walked as the viewer and the pictures walk them, zoomed, moved, turned, mirrored and
// partly outside, on surfaces whose rows are longer than their width.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/formats/DesignDrawing.h"
#include "common/formats/StitchList.h"
#include "tests/support/ReferenceLineDrawer.h"

namespace {

constexpr std::uint32_t PixelsBlank = 0xFF0A0B0Cu;
constexpr std::uint32_t PixelsInk = 0xFF204060u;

// Two surfaces of the same size, rows `pad` pixels longer than the width, filled alike.
struct SurfacePair {
  SurfacePair(int w, int h, int pad)
      : width(w), height(h), line(w + pad), ours(static_cast<std::size_t>(line) * h, PixelsBlank), plain(ours) {}
  PixelSurface oursSurface() { return {ours.data(), width, height, line}; }
  PixelSurface plainSurface() { return {plain.data(), width, height, line}; }
  // The first pixel that differs, or an empty text.
  std::string firstDifference() const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < line; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * line + x;
        if (ours[i] != plain[i])
          return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(ours[i]) +
                 " instead of " + std::to_string(plain[i]);
      }
    return {};
  }
  int width, height, line;
  std::vector<std::uint32_t> ours, plain;
};

TEST(DrawnPixels, EveryShortLineInEveryDirectionIsTheSteppedLine) {
  // Lengths up to a little beyond the table's reach, from a start in the middle.
  for (int adx = 0; adx <= 18; ++adx)
    for (int ady = 0; ady <= 18; ++ady)
      for (int direction = 0; direction < 4; ++direction) {
        SurfacePair pair(48, 44, 5);
        SurfaceRasteriser ours(pair.oursSurface());
        ReferenceLineDrawer plain(pair.plainSurface());
        const double x0 = 22.5, y0 = 21.25;
        const double x1 = x0 + ((direction & 1) != 0 ? -adx : adx);
        const double y1 = y0 + ((direction & 2) != 0 ? -ady : ady);
        ours.DrawLine(x0, y0, x1, y1, PixelsInk);
        plain.Line(x0, y0, x1, y1, PixelsInk);
        ASSERT_EQ(pair.firstDifference(), "") << adx << " x " << ady << " direction " << direction;
      }
}

TEST(DrawnPixels, SurfacesWithOtherRowsTakenInTurnOnOneThread) {
  // Each surface's lines use offsets for its own rows, also when another surface drew between.
  SurfacePair narrow(30, 30, 0), wide(30, 30, 17);
  SurfaceRasteriser first(narrow.oursSurface()), second(wide.oursSurface());
  ReferenceLineDrawer firstPlain(narrow.plainSurface()), secondPlain(wide.plainSurface());
  for (int i = 0; i < 12; ++i) {
    const double a = 3 + i, b = 25 - i;
    first.DrawLine(a, 4, b, 13, PixelsInk);
    firstPlain.Line(a, 4, b, 13, PixelsInk);
    second.DrawLine(b, 20, a, 9, PixelsInk + 1);
    secondPlain.Line(b, 20, a, 9, PixelsInk + 1);
  }
  EXPECT_EQ(narrow.firstDifference(), "");
  EXPECT_EQ(wide.firstDifference(), "");
}

TEST(DrawnPixels, RowsTooLongForTheTableAreStepped) {
  // One row of a surface whose rows are longer than 32-bit offsets reach.
  SurfacePair pair(64, 1, 0);
  SurfaceRasteriser ours(PixelSurface{pair.ours.data(), 64, 1, std::ptrdiff_t{1} << 40});
  ReferenceLineDrawer plain(PixelSurface{pair.plain.data(), 64, 1, std::ptrdiff_t{1} << 40});
  for (int i = 0; i < 20; ++i) {
    ours.DrawLine(i * 3, 0.5, i * 2 + 1, 0.2, PixelsInk + i);
    plain.Line(i * 3, 0.5, i * 2 + 1, 0.2, PixelsInk + i);
  }
  EXPECT_EQ(pair.firstDifference(), "");
}

// A made-up design: colour blocks of random moves up to `reach` units each way, jumps now and
// then, a colour change just before the end.
std::vector<StitchRecord> madeUpDesign(int stitches, int reach, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(-reach, reach);
  std::vector<StitchRecord> records{StitchRecord::ColourChange(3)};
  for (int i = 0; i < stitches; ++i) {
    if (i > 0 && i % 700 == 0) records.push_back(StitchRecord::ColourChange(static_cast<std::uint8_t>(20 + i / 700)));
    if (i % 97 == 5) records.push_back(StitchRecord::JumpMarker());
    records.push_back(StitchRecord::Move(step(random), step(random)));
    if (i % 211 == 7) records.push_back(StitchRecord::Move(0, 0));  // a stitch in place
  }
  records.push_back(StitchRecord::ColourChange(61));
  records.push_back(StitchRecord::End());
  return records;
}

struct WalkCase {
  const char* name;
  int reach;          // longest move, units
  double zoom;        // multiply
  std::int64_t divide;
  double offsetX, offsetY;
  std::int64_t originX, originY;
  std::optional<DrawAdjustment> adjustment;
  bool jumpLines;
  bool pictureRules;  // stop at the end, a trailing colour change sets the pen
  bool points, bigDots;
};

class DrawnDesign : public testing::TestWithParam<WalkCase> {};

TEST_P(DrawnDesign, IsThePlainDrawersPicture) {
  const WalkCase& c = GetParam();
  const std::vector<StitchRecord> records = madeUpDesign(6000, c.reach, 11);
  DesignWalk walk;
  walk.originX = c.originX;
  walk.originY = c.originY;
  walk.mapping = {c.offsetX, c.offsetY, c.zoom, c.divide};
  walk.adjustment = c.adjustment;
  walk.jumpLines = c.jumpLines;
  walk.stopAtEnd = c.pictureRules;
  walk.keepPenAtTrailingColourChange = !c.pictureRules;
  SurfacePair pair(300, 220, 13);
  SurfaceRasteriser ours(pair.oursSurface(), c.bigDots);
  ReferenceLineDrawer plain(pair.plainSurface(), c.bigDots);
  const WalkResult drawn = WalkDesignLines(records, walk, ours);
  const WalkResult stepped = WalkDesignLines(records, walk, plain);
  if (c.points) {
    WalkNeedlePoints(records, walk, ours);
    WalkNeedlePoints(records, walk, plain);
  }
  EXPECT_EQ(pair.firstDifference(), "");
  EXPECT_EQ(drawn.endX, stepped.endX);
  EXPECT_EQ(drawn.endY, stepped.endY);
  // The picture is not blank: the case draws something to compare.
  int inked = 0;
  for (int y = 0; y < pair.height; ++y)
    for (int x = 0; x < pair.width; ++x) inked += pair.ours[static_cast<std::size_t>(y) * pair.line + x] != PixelsBlank;
  EXPECT_GT(inked, 50);
}

const DrawAdjustment Turned{120, 80, 30, 0};

INSTANTIATE_TEST_SUITE_P(
    Walks, DrawnDesign,
    testing::Values(
        WalkCase{"plain", 40, 0.3, 1, 150, 110, 0, 0, std::nullopt, true, false, false, false},
        WalkCase{"plainLongLines", 120, 0.3, 1, 150, 110, 0, 0, std::nullopt, true, false, false, false},
        WalkCase{"angleAndScale", 40, 0.3, 1, 150, 110, 0, 0, Turned, true, false, false, false},
        WalkCase{"jumpLinesOffWithPoints", 40, 0.3, 1, 150, 110, 0, 0, std::nullopt, false, false, true, false},
        WalkCase{"tinyZoom", StitchRecord::MaxMove, 0.01, 1, 150, 110, 0, 0, std::nullopt, true, false, true, true},
        WalkCase{"hugeZoom", 40, 250.0, 1, 150, 110, -60, 35, std::nullopt, true, false, false, false},
        WalkCase{"zoomedInTurned", 40, 9.7, 1, 150, 110, 13, -8, DrawAdjustment{93, 131, -47, 0}, true, false, false,
                 false},
        WalkCase{"partlyOutside", 40, 1.3, 1, 290.5, 3.25, 0, 0, std::nullopt, true, false, true, false},
        WalkCase{"originFarAway", 40, 0.5, 1, 0, 0, 400, 300, std::nullopt, true, false, false, false},
        WalkCase{"mirroredLeftRight", 40, 0.4, 1, 150, 110, 0, 0, DrawAdjustment{100, 100, 0, 4}, true, false, true,
                 true},
        WalkCase{"mirroredTopBottomTurned", 60, 0.4, 1, 150, 110, 0, 0, DrawAdjustment{110, 90, 75, 6}, true, false,
                 false, false},
        WalkCase{"quarterTurn", 40, 0.35, 1, 150, 110, 0, 0, DrawAdjustment{100, 100, 0, 1}, true, false, false,
                 false},
        WalkCase{"halfTurnedAndTurned", 40, 0.35, 1, 150, 110, 0, 0, DrawAdjustment{100, 100, 200, 2}, true, false,
                 true, false},
        WalkCase{"mirroredRisingDiagonal", 40, 0.3, 1, 150, 110, 0, 0, DrawAdjustment{70, 140, -120, 5}, true, false,
                 false, false},
        WalkCase{"mirroredFallingDiagonal", 40, 0.3, 1, 150, 110, 0, 0, DrawAdjustment{100, 100, 10, 7}, false,
                 false, true, false},
        WalkCase{"reducedTurned", 60, 1.0, 7, 0, 0, 1050, 770, DrawAdjustment{120, 80, 30, 3}, true, true, false,
                 false},
        WalkCase{"reducedPicture", 60, 1.0, 7, 0, 0, 1050, 770, std::nullopt, true, true, false, false},
        WalkCase{"reducedAndMagnified", 60, 3.0, 19, 5, 5, 1000, 800, std::nullopt, true, true, false, false}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

}  // namespace
