// The whole-number scale of a design preview.
#include <gtest/gtest.h>

#include "lan/production/model/PreviewScale.h"

namespace {

struct ScaleCase {
  int width, height, boxWidth, boxHeight, expected;
};

TEST(PreviewScaleTest, LargestFactorStrictlyInsideOrSmallestDivisorThatFits) {
  const ScaleCase cases[] = {
      {0, 50, 200, 200, 1},      // no width
      {50, -1, 200, 200, 1},     // no height
      {50, 50, 200, 200, 3},     // 150 < 200, 200 is not strictly inside
      {40, 40, 200, 200, 4},     // 160 < 200, 200 is not
      {200, 100, 200, 200, 1},   // fits exactly: not magnified
      {199, 50, 200, 200, 1},    // 2 x 199 leaves the box
      {201, 50, 200, 200, -2},   // 100 fits
      {400, 50, 200, 200, -2},   // 200 fits (reductions may touch the edge)
      {401, 50, 200, 200, -2},   // 401 / 2 = 200 fits
      {601, 50, 200, 200, -3},   // 601 / 2 = 300 does not, 601 / 3 = 200 does
      {50, 1000, 200, 300, -4},  // 1000 / 4 = 250
  };
  for (const auto& c : cases)
    EXPECT_EQ(choosePreviewScale(c.width, c.height, c.boxWidth, c.boxHeight), c.expected)
        << c.width << " x " << c.height << " in " << c.boxWidth << " x " << c.boxHeight;
}

TEST(PreviewScaleTest, ConversionsFollowTheScale) {
  EXPECT_EQ(previewToPixels(30, 3), 90);
  EXPECT_EQ(previewToPixels(-7, -2), -3);
  EXPECT_EQ(previewToDesign(90, 3), 30);
  EXPECT_EQ(previewToDesign(-3, -2), -6);
}

}  // namespace
