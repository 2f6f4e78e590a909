#include <gtest/gtest.h>

#include <set>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/ThreadPalette.h"

TEST(ThreadPalette, SpotValuesAndByteOrder) {
  EXPECT_EQ(ThreadPalette[0], 0x000000u);
  EXPECT_EQ(ThreadPalette[15], 0xFFFFFFu);
  EXPECT_EQ(ThreadPalette[21], 0x0000E0u);
  EXPECT_EQ(redOf(ThreadPalette[21]), 0xE0);  // a red: red is the low byte
  EXPECT_EQ(greenOf(ThreadPalette[21]), 0);
  EXPECT_EQ(blueOf(ThreadPalette[21]), 0);
  EXPECT_EQ(ThreadPalette[117], 0x009F00u);
  EXPECT_EQ(greenOf(ThreadPalette[117]), 0x9F);
  EXPECT_EQ(ThreadPalette[176], 0x500000u);
  EXPECT_EQ(blueOf(ThreadPalette[176]), 0x50);  // a dark blue
  EXPECT_EQ(ThreadPalette[245], 0x6000CFu);
  EXPECT_EQ(ThreadPalette[255], 0xF0EFFFu);
  EXPECT_EQ(ThreadPalette[128 + 0x0D], 0xFFFF76u);
}

TEST(ThreadPalette, OnlyEntries159And175Repeat) {
  EXPECT_EQ(ThreadPalette[159], 0xFFF0EFu);
  EXPECT_EQ(ThreadPalette[175], 0xFFF0EFu);
  std::set<ColorRef> distinct(ThreadPalette.begin(), ThreadPalette.end());
  EXPECT_EQ(distinct.size(), 255u);
  for (ColorRef c : ThreadPalette) EXPECT_EQ(c >> 24, 0u);
}

TEST(PaletteGrid, GeometryAndHits) {
  const PaletteGridGeometry g = paletteGridGeometry(358, 292);
  EXPECT_EQ(g.cellWidth, 22);
  EXPECT_EQ(g.cellHeight, 18);
  EXPECT_EQ(g.left, 3);
  EXPECT_EQ(g.top, 2);
  struct Case {
    int w, h, x, y;
    std::optional<int> index;
  };
  const Case cases[] = {
      {358, 292, 3, 2, 0},
      {358, 292, 1, 1, 0},               // the margins belong to the first cell
      {358, 292, 356, 100, std::nullopt},  // column 16
      {358, 292, 100, 290, std::nullopt},  // row 16
      {358, 292, 3 + 22 * 5, 2 + 18 * 3, 5 + 16 * 3},
      {320, 256, 319, 255, 255},
      {320, 256, 0, 0, 0},
      {320, 256, -1, 10, std::nullopt},  // outside the surface
      {15, 300, 0, 0, std::nullopt},     // no cells: nothing to hit, no division by zero
      {300, 0, 5, 0, std::nullopt},
      {0, 0, 0, 0, std::nullopt},
      {31, 31, 0, 0, std::nullopt},  // a margin of 7 with cells of 1: left of the first cell
      {31, 31, 7, 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(paletteGridHit(c.w, c.h, c.x, c.y), c.index) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
  EXPECT_FALSE(paletteGridGeometry(15, 15).HasCells());
  EXPECT_FALSE(paletteGridGeometry(-5, 100).HasCells());
}

TEST(NeedleColours, DefaultsStoredValuesAndRanges) {
  MemorySettingsStore settings;
  NeedleColours defaults = NeedleColours::load(settings);  // no section at all
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(defaults.Stored(n), 16 * n + 5);
  EXPECT_EQ(defaults.ReaderColour(1), 21);
  EXPECT_EQ(defaults.ReaderColour(7), 117);
  EXPECT_EQ(defaults.ReaderColour(15), 245);
  EXPECT_EQ(defaults.ReaderColour(16), 0);
  EXPECT_EQ(defaults.ReaderColour(0), 0);

  writeInt(settings, LanSettings::NdlColKey(3), 300);
  settings.writeText("NDLCOL", "NdlCol4", "abc");
  writeInt(settings, LanSettings::NdlColKey(5), -2);
  const NeedleColours stored = NeedleColours::load(settings);
  EXPECT_EQ(stored.DialogColour(3), 0);     // the dialogs show an out-of-range value as 0
  EXPECT_EQ(stored.ReaderColour(3), 44);    // the readers take its low byte
  EXPECT_EQ(stored.DialogColour(4), 69);    // unreadable: the default
  EXPECT_EQ(stored.ReaderColour(5), 254);
  EXPECT_EQ(stored.DialogColour(5), 0);
  EXPECT_EQ(stored.DialogColour(3), LanSettings::readNeedleColour(settings, 3));
}
