/*
 * Tests DesignSource opening and DesignBlockReader reading. Missing files, FIFOs and folders are
 * refused. With a root, links and files outside the root are refused. An open file is read even
 * after its path changes on disk. readSmallFile caps the bytes it reads and, with a root, applies
 * the same checks.
 */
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
  // The error text is the system's message, so only its presence is checked.
  EXPECT_FALSE(source.error().empty());
}

TEST(DesignSource, FifoAndFolderAreRefusedWithoutBlocking) {
  TempFolder folder;
  const auto fifo = folder / "pipe.tap";
  // Opening a FIFO for reading with no writer blocks under POSIX, so this test would hang if the
  // open waited on it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  DesignSource source;
  EXPECT_EQ(source.open(fifo), DesignSource::Status::NotRegularFile);
  std::filesystem::create_directory(folder / "dir.tap");
  EXPECT_EQ(source.open(folder / "dir.tap"), DesignSource::Status::NotRegularFile);
}

// Confined to a root: the path must name a regular file inside it, not a link, and the file
// opened must lie inside whatever happened to the folders on its way.
TEST(DesignSource, ConfinedOpenRefusesLinksAndFilesOutsideTheRoot) {
  TempFolder folder;
  // canonical resolves any links in the temporary path, so the only links under root and outside
  // are the ones the test makes.
  const auto root = std::filesystem::canonical(folder.path()) / "shared";
  const auto outside = std::filesystem::canonical(folder.path()) / "outside";
  std::filesystem::create_directories(root / "sub");
  std::filesystem::create_directories(outside);
  writeBytes(root / "sub" / "in.tap", "inside");
  writeBytes(outside / "secret.tap", "secret");
  std::filesystem::create_symlink(outside / "secret.tap", root / "link-out.tap");
  std::filesystem::create_symlink(root / "sub" / "in.tap", root / "link-in.tap");
  std::filesystem::create_directory_symlink(outside, root / "out");

  const struct {
    const char* what;
    std::filesystem::path path;
    DesignSource::Status status;
  } cases[] = {
      {"regular file inside", root / "sub" / "in.tap", DesignSource::Status::Ok},
      {"link out of the root", root / "link-out.tap", DesignSource::Status::OutsideRoot},
      {"link inside the root", root / "link-in.tap", DesignSource::Status::OutsideRoot},
      {"folder on the way is a link out", root / "out" / "secret.tap", DesignSource::Status::OutsideRoot},
      {"outside the root", outside / "secret.tap", DesignSource::Status::OutsideRoot},
      {"missing", root / "gone.tap", DesignSource::Status::NotFound},
  };
  for (const auto& c : cases) {
    DesignSource source;
    EXPECT_EQ(source.open(c.path, root), c.status) << c.what;
    Bytes bytes;
    // readSmallFile with the same root succeeds exactly when open does, and fills the bytes only
    // then.
    EXPECT_EQ(readSmallFile(c.path, 3072, bytes, nullptr, root), c.status == DesignSource::Status::Ok) << c.what;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.status == DesignSource::Status::Ok ? "inside" : "") << c.what;
  }
  // Without a root the operator's own choice is opened as it stands, links and all.
  DesignSource source;
  // The same link, opened with no root, is allowed.
  EXPECT_EQ(source.open(root / "link-out.tap"), DesignSource::Status::Ok);
}

TEST(DesignSource, AFileThatShrankGivesAReadError) {
  TempFolder folder;
  const auto path = folder / "a.tap";
  writeBytes(path, std::string(3072 * 3, 'x'));
  DesignBlockReader reader;
  ASSERT_EQ(reader.open(path), DesignBlockReader::Status::Ok);
  ASSERT_EQ(reader.blockCount(), 3u);
  // Three full 3072-byte blocks shrink to 3082 bytes: block 1 is still whole, but block 2 now has
  // only 10 bytes.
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
  // The file's data starts 13 bytes into the frame, so index 112 is the 100th and last 'q'.
  EXPECT_EQ(frame[13 + 99], 'q');
}

TEST(ReadSmallFile, ReadsAtMostTheLimit) {
  TempFolder folder;
  writeBytes(folder / "s.zv1", std::string(5000, 'z'));
  Bytes bytes;
  ASSERT_TRUE(readSmallFile(folder / "s.zv1", 3072, bytes));
  // The 5000-byte file gives exactly 3072 bytes, the limit passed in.
  EXPECT_EQ(bytes.size(), 3072u);
  EXPECT_FALSE(readSmallFile(folder / "none.zv1", 3072, bytes));
}

}  // namespace
