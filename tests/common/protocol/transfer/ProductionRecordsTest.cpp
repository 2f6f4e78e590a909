#include <gtest/gtest.h>

#include "common/protocol/transfer/ProductionRecords.h"

namespace {

TEST(ProductionMarks, MarkTheBlockWithFlagNameOrderAndThreads) {
  Bytes block(3072, 0x11);
  Bytes order(512);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint8_t>(i + 1);
  Bytes design(1536);
  for (std::size_t i = 0; i < design.size(); ++i) design[i] = static_cast<std::uint8_t>(i * 3);

  ASSERT_TRUE(applyProductionMarks(block, order, design));
  EXPECT_EQ(block[191], 1);
  EXPECT_EQ(std::string(block.begin() + 240, block.begin() + 248), "@PRODUCT");
  EXPECT_TRUE(std::equal(order.begin(), order.begin() + 128, block.begin() + 640));
  EXPECT_EQ(block[640 + 128], 0x11);  // only bytes 0..127 of the order travel
  EXPECT_TRUE(std::equal(design.begin() + 512, design.end(), block.begin() + 2048));
  // Everything else is the sidecar's own.
  EXPECT_EQ(block[190], 0x11);
  EXPECT_EQ(block[239], 0x11);
  EXPECT_EQ(block[248], 0x11);
  EXPECT_EQ(block[2047], 0x11);
}

TEST(ProductionMarks, ShortRecordsFillWithZerosAndAShortBlockIsRefused) {
  Bytes block(3072, 0x22);
  ASSERT_TRUE(applyProductionMarks(block, Bytes(4, 9), Bytes(600, 7)));
  EXPECT_EQ(block[643], 9);
  EXPECT_EQ(block[644], 0);
  EXPECT_EQ(block[2048 + 87], 7);
  EXPECT_EQ(block[2048 + 88], 0);
  Bytes shortBlock(3071, 0);
  EXPECT_FALSE(applyProductionMarks(shortBlock, {}, {}));
}

}  // namespace
