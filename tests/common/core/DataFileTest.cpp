/*
 * Checks the boolean results of the file reader and writer: a short read still succeeds, and
 * reading at end of file, opening a missing or impossible path and writing to a device that
 * rejects data all fail, while a large write lands whole.
 */
#include <gtest/gtest.h>

#include "common/core/DataFile.h"
#include "tests/support/TempFolder.h"

TEST(TDataRead, ShortReadIsSuccessThenEndOfFileIsNot) {
  TempFolder dir;
  writeBytes(dir / "four", "abcd");
  TDataRead reader;
  ASSERT_TRUE(reader.Open(dir / "four"));
  char buffer[10];
  std::size_t got = 0;
  EXPECT_TRUE(reader.Read(buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 4u);
  // At end of file the read fails and reports zero bytes.
  EXPECT_FALSE(reader.Read(buffer, sizeof buffer, &got));
  EXPECT_EQ(got, 0u);
}

TEST(TDataRead, MissingFileFailsAndStaysClosed) {
  TempFolder dir;
  TDataRead reader;
  EXPECT_FALSE(reader.Open(dir / "absent"));
  EXPECT_FALSE(reader.IsOpen());
  char c;
  EXPECT_FALSE(reader.Read(&c, 1));
}

TEST(TDataWrite, ImpossiblePathFailsCleanly) {
  TempFolder dir;
  writeBytes(dir / "file", "x");
  TDataWrite writer;
  EXPECT_FALSE(writer.Open(dir / "file" / "inside"));  // a file is not a folder
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_FALSE(writer.Write("abc", 3));
}

TEST(TDataWrite, WritesEveryByte) {
  TempFolder dir;
  std::string big(1 << 20, 'q');
  TDataWrite writer;
  ASSERT_TRUE(writer.Open(dir / "big"));
  EXPECT_TRUE(writer.Write(big.data(), big.size()));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(readBytes(dir / "big"), big);
}

TEST(TDataWrite, FullDeviceIsAFailure) {
  TDataWrite writer;
  // Opening /dev/full works, but every write to it fails for lack of space.
  if (!writer.Open("/dev/full")) GTEST_SKIP() << "/dev/full not available";
  EXPECT_FALSE(writer.Write("abc", 3));
}
