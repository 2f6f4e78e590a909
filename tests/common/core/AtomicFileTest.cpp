#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/core/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace {
ByteView view(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
}  // namespace

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  TempFolder dir;
  writeBytes(dir / "cache", "old contents");
  ::chmod((dir / "cache").c_str(), 0640);
  ASSERT_TRUE(writeFileAtomically(dir / "cache", view("new")));
  EXPECT_EQ(readBytes(dir / "cache"), "new");
  struct stat info {};
  ::stat((dir / "cache").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FailedWriteLeavesOldFileWhole) {
  TempFolder dir;
  writeBytes(dir / "notafolder", "i am a file");
  auto result = writeFileAtomically(dir / "notafolder" / "target", view("data"));
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(readBytes(dir / "notafolder"), "i am a file");

  // Renaming onto a folder fails at the last step: the folder and its contents stay.
  std::filesystem::create_directory(dir / "occupied");
  writeBytes(dir / "occupied" / "x", "keep");
  EXPECT_FALSE(writeFileAtomically(dir / "occupied", view("data")).ok);
  EXPECT_EQ(readBytes(dir / "occupied" / "x"), "keep");
}

TEST(AtomicFile, DiscardedWriterLeavesTargetUntouched) {
  TempFolder dir;
  writeBytes(dir / "log", "before");
  {
    AtomicFileWriter writer(dir / "log");
    ASSERT_TRUE(writer.Open());
    writer.Write(view("half"));
  }
  EXPECT_EQ(readBytes(dir / "log"), "before");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, ALinkedFileIsReplacedBehindItsLinks) {
  TempFolder dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "real");
  writeBytes(dir / "real" / "list", "old");
  fs::create_symlink("real/list", dir / "relative");       // a link relative to its folder
  fs::create_symlink(dir / "relative", dir / "chained");  // a link to a link
  for (const char* name : {"relative", "chained"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(writeLinkedFileAtomically(dir / name, view(name)));
    EXPECT_TRUE(fs::is_symlink(dir / name));
    EXPECT_EQ(readBytes(dir / "real" / "list"), name);
  }
  EXPECT_EQ(fileBehindLinks(dir / "chained"), fs::canonical(dir / "real" / "list"));
  // A plain file, and a path where nothing is yet, are written where they are.
  EXPECT_EQ(fileBehindLinks(dir / "real" / "list"), dir / "real" / "list");
  ASSERT_TRUE(writeLinkedFileAtomically(dir / "new", view("new")));
  EXPECT_EQ(readBytes(dir / "new"), "new");
  // writeFileAtomically itself replaces the link.
  ASSERT_TRUE(writeFileAtomically(dir / "relative", view("own")));
  EXPECT_FALSE(fs::is_symlink(dir / "relative"));
}

TEST(AtomicFile, ACommitThatMustNotReplaceKeepsWhatIsThere) {
  TempFolder dir;
  writeBytes(dir / "taken", "first");
  AtomicFileWriter writer(dir / "taken");
  ASSERT_TRUE(writer.Open());
  ASSERT_TRUE(writer.Write(view("second")));
  EXPECT_FALSE(writer.Commit(false));
  EXPECT_FALSE(writer.Error().empty());
  EXPECT_EQ(readBytes(dir / "taken"), "first");

  AtomicFileWriter fresh(dir / "free");
  ASSERT_TRUE(fresh.Open());
  ASSERT_TRUE(fresh.Write(view("new")));
  EXPECT_TRUE(fresh.Commit(false));
  EXPECT_EQ(readBytes(dir / "free"), "new");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2);
}
