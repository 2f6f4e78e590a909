#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/protocol/transfer/DesignBlockReader.h"
#include "common/protocol/transfer/DesignSource.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(DesignSource, MissingFileIsNotFoundWithTheSystemsWords) {
  TempFolder folder;
  DesignSource source;
  EXPECT_EQ(source.open(folder / "gone.tap"), DesignSource::Status::NotFound);
  EXPECT_FALSE(source.error().empty());
}

TEST(DesignSource, FifoAndFolderAreRefusedWithoutBlocking) {
  TempFolder folder;
  const auto fifo = folder / "pipe.tap";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  DesignSource source;
  EXPECT_EQ(source.open(fifo), DesignSource::Status::NotRegularFile);
  std::filesystem::create_directory(folder / "dir.tap");
  EXPECT_EQ(source.open(folder / "dir.tap"), DesignSource::Status::NotRegularFile);
}

TEST(DesignSource, AFileThatShrankGivesAReadError) {
  TempFolder folder;
  const auto path = folder / "a.tap";
  writeBytes(path, std::string(3072 * 3, 'x'));
  DesignBlockReader reader;
  ASSERT_EQ(reader.open(path), DesignBlockReader::Status::Ok);
  ASSERT_EQ(reader.blockCount(), 3u);
  std::filesystem::resize_file(path, 3072 + 10);
  Bytes frame;
  EXPECT_TRUE(reader.frame(1, frame));
  EXPECT_FALSE(reader.frame(2, frame));
  EXPECT_FALSE(reader.error().empty());
}

TEST(DesignSource, TheOpenFileIsReadEvenWhenThePathIsRemoved) {
  TempFolder folder;
  const auto path = folder / "a.tap";
  writeBytes(path, std::string(100, 'q'));
  DesignBlockReader reader;
  ASSERT_EQ(reader.open(path), DesignBlockReader::Status::Ok);
  std::filesystem::remove(path);
  Bytes frame;
  ASSERT_TRUE(reader.frame(1, frame));
  EXPECT_EQ(frame[13 + 99], 'q');
}

TEST(ReadSmallFile, ReadsAtMostTheLimit) {
  TempFolder folder;
  writeBytes(folder / "s.zv1", std::string(5000, 'z'));
  Bytes bytes;
  ASSERT_TRUE(readSmallFile(folder / "s.zv1", 3072, bytes));
  EXPECT_EQ(bytes.size(), 3072u);
  EXPECT_FALSE(readSmallFile(folder / "none.zv1", 3072, bytes));
}

}  // namespace
