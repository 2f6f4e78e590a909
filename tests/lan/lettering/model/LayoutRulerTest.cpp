// The rulers' tick model: the rows of the millimetre scale and the inch scale at zoom 4 and 8,
// positions, lengths and the numbers written at the ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lan/lettering/model/LayoutRuler.h"

namespace {

struct ScaleRow {
  double zoom;
  double pix;
  double value;
  int div;
};

// Pixels per tick and the value ten ticks count, from the steps: step = trunc((zoom x 40 x 0.1 +
// 9.9) x 0.1) x 10 and pix = step / zoom, cut to a tenth (with the value) from 100 pixels on.
TEST(layout_ruler, MillimetreScaleFollowsTheTellingRows) {
  const ScaleRow rows[] = {
      {0.05, 20.0, 1.0, 5},     // step 10: 200 pixels, cut to 20 with value 1
      {0.1, 10.0, 1.0, 5},      // step 10: 100 pixels, cut to 10
      {0.2, 50.0, 10.0, 5},     // step 10
      {0.5, 20.0, 10.0, 5},     // step 10
      {1.0, 10.0, 10.0, 5},     // step 10
      {2.0, 5.0, 10.0, 5},      // step trunc(1.79) x 10 = 10
      {4.0, 5.0, 20.0, 5},      // step trunc(2.59) x 10 = 20
      {6.0, 50.0 / 6, 50.0, 2},  // step 30 does not divide 100: 50 with div 2
      {8.0, 50.0 / 8, 50.0, 2},  // step 40 likewise
      {10.0, 5.0, 50.0, 2},     // step 50 divides 100: div 2
      {12.0, 50.0 / 12, 50.0, 2},
      {13.0, 100.0 / 13, 100.0, 5},  // step 60: 100, div stays 5
  };
  for (const ScaleRow& row : rows) {
    const RulerScale scale = RulerScaleFor(row.zoom, RulerMillimetres);
    EXPECT_NEAR(scale.pix, row.pix, 1e-9) << row.zoom;
    EXPECT_NEAR(scale.value, row.value, 1e-12) << row.zoom;
    EXPECT_EQ(scale.div, row.div) << row.zoom;
  }
}

struct TickRow {
  double zoom;
  int unit;
  int index;
  int pos;
  int length;
  std::string label;
};

TEST(layout_ruler, TicksCarryTheirPositionsLengthsAndNumbers) {
  const TickRow rows[] = {
      // 0.05: a tick every 0.1 mm at 20 pixels, "0.5" at every 5th, whole mm at every 10th.
      {0.05, RulerMillimetres, 0, 0, 8, "0"},
      {0.05, RulerMillimetres, 1, 20, 4, ""},
      {0.05, RulerMillimetres, 5, 100, 6, "0.5"},
      {0.05, RulerMillimetres, 10, 200, 8, "1"},
      {0.05, RulerMillimetres, 15, 300, 6, "1.5"},
      // 0.1: 10 pixels, numbers on every 5th and 10th tick.
      {0.1, RulerMillimetres, 3, 30, 4, ""},
      {0.1, RulerMillimetres, 5, 50, 6, "0.5"},
      {0.1, RulerMillimetres, 20, 200, 8, "2"},
      // 0.2: 50 pixels per mm, every tick numbered.
      {0.2, RulerMillimetres, 1, 50, 4, "1"},
      {0.2, RulerMillimetres, 3, 150, 4, "3"},
      {0.2, RulerMillimetres, 5, 250, 6, "5"},
      {0.2, RulerMillimetres, 10, 500, 8, "10"},
      // 0.5 and 1: 20 and 10 pixels per mm, every 5th and 10th.
      {0.5, RulerMillimetres, 1, 20, 4, ""},
      {0.5, RulerMillimetres, 5, 100, 6, "5"},
      {1.0, RulerMillimetres, 5, 50, 6, "5"},
      {1.0, RulerMillimetres, 10, 100, 8, "10"},
      // 2: 5 pixels per mm, only every 10th.
      {2.0, RulerMillimetres, 5, 25, 6, ""},
      {2.0, RulerMillimetres, 20, 100, 8, "20"},
      // 4: every 2 mm at 5 pixels, "20", "40" on every 10th.
      {4.0, RulerMillimetres, 1, 5, 4, ""},
      {4.0, RulerMillimetres, 5, 25, 6, ""},
      {4.0, RulerMillimetres, 10, 50, 8, "20"},
      {4.0, RulerMillimetres, 20, 100, 8, "40"},
      // 10: every 5 mm at 5 pixels, middle ticks every 2nd.
      {10.0, RulerMillimetres, 2, 10, 6, ""},
      {10.0, RulerMillimetres, 10, 50, 8, "50"},
      // 13: every 10 mm at 7.69 pixels.
      {13.0, RulerMillimetres, 5, 38, 6, ""},
      {13.0, RulerMillimetres, 10, 76, 8, "100"},
      // Inches at 4: 7.9375 pixels per eighth, numbers only on whole inches.
      {4.0, RulerInches, 1, 7, 4, ""},
      {4.0, RulerInches, 4, 31, 6, ""},
      {4.0, RulerInches, 8, 63, 8, "1"},
      {4.0, RulerInches, 16, 127, 8, "2"},
      // Inches at 8: an eighth is 3.97 pixels, below 4: quarters at 7.9375, "0", "2", "4".
      {8.0, RulerInches, 0, 0, 8, "0"},
      {8.0, RulerInches, 2, 15, 6, ""},
      {8.0, RulerInches, 8, 63, 8, "2"},
      {8.0, RulerInches, 16, 127, 8, "4"},
      // Inches at 0.1: 317.5 pixels per eighth, cut to 39.6875 with value 1/8; every tick
      // numbered in thousandths, truncated (1/64 = 0.015625 -> 0.015). In doubles 25.4 / 0.1 is
      // 253.99999999999997, so the spacing is a hair under 39.6875 and tick 16 stands at 634.
      {0.1, RulerInches, 1, 39, 4, "0.015"},
      {0.1, RulerInches, 2, 79, 6, "0.031"},
      {0.1, RulerInches, 8, 317, 8, "0.125"},
      {0.1, RulerInches, 16, 634, 8, "0.25"},
  };
  for (const TickRow& row : rows) {
    const std::vector<RulerTick> ticks = RulerTicks(row.zoom, row.unit, 100000);
    ASSERT_GT(ticks.size(), static_cast<std::size_t>(row.index)) << row.zoom;
    const RulerTick& tick = ticks[static_cast<std::size_t>(row.index)];
    EXPECT_EQ(tick.pos, row.pos) << row.zoom << " tick " << row.index;
    EXPECT_EQ(tick.length, row.length) << row.zoom << " tick " << row.index;
    EXPECT_EQ(tick.label, row.label) << row.zoom << " tick " << row.index;
  }
}

TEST(layout_ruler, TicksRunUpToTheFirstThatReachesTheBound) {
  // Zoom 4: ticks at 0, 5, 10, 15, ...
  EXPECT_EQ(RulerTicks(4.0, RulerMillimetres, 10).size(), 3u);  // 0, 5, 10
  EXPECT_EQ(RulerTicks(4.0, RulerMillimetres, 12).size(), 4u);  // 0, 5, 10, 15
  EXPECT_EQ(RulerTicks(4.0, RulerMillimetres, 1).size(), 2u);   // 0, 5
  EXPECT_TRUE(RulerTicks(4.0, RulerMillimetres, 0).empty());
  EXPECT_TRUE(RulerTicks(4.0, RulerMillimetres, -30).empty());
}

}  // namespace
