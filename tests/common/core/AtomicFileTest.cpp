#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/core/AtomicFile.h"
#include "tests/support/KilledWriter.h"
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

// A writer killed at each step of making a new file: the name holds nothing or the whole file,
// never a part. The next save of the same file removes what the killed one left, but neither
// the file of a writer still at work nor temporary-looking files of other names.
TEST(AtomicFile, AKilledWriterLeavesTheWholeFileOrNoneAndTheNextSaveClearsItsLeftover) {
  const std::string content(20000, 'n');
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    TempFolder dir;
    const auto target = dir / "report.csv";
    const killtest::KillOutcome outcome = killtest::runKilledAtStep(step, [&] {
      AtomicFileWriter writer(target);
      if (writer.Open() && writer.Write(view(content.substr(0, 7000))) && writer.Write(view(content.substr(7000))))
        writer.Commit(false);
    });
    ASSERT_NE(outcome, killtest::KillOutcome::Failed);
    if (outcome == killtest::KillOutcome::Finished) break;
    if (std::filesystem::exists(target)) {
      EXPECT_EQ(readBytes(target), content);
    }

    writeBytes(dir / ".report.csv.keep", "not of the pattern");
    writeBytes(dir / ".other.csv.AbC123", "another file's");
    writeBytes(dir / ".export.csv.AbC123", "another file's of the same length");
    AtomicFileWriter live(target);
    ASSERT_TRUE(live.Open());
    ASSERT_TRUE(writeFileAtomically(target, view("next")));
    std::vector<std::string> left = killtest::temporaryNames(dir.path());
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept = {".export.csv.AbC123", ".other.csv.AbC123", ".report.csv.keep",
                                     live.TemporaryPath().filename().string()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(readBytes(target), "next");
  }
  // Opened, two writes, flushed, placed: each was a place to die.
  EXPECT_EQ(step, 6);
}

// A file at one of the target's temporary names that belongs to another user is not this
// program's to remove (a folder shared between users); this user's own leftover beside it goes.
TEST(AtomicFile, LeftoversOfAnotherOwnerAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
  TempFolder dir;
  const auto target = dir / "report.csv";
  writeBytes(dir / ".report.csv.zvtmp0", "another user's");
  ASSERT_EQ(::chown((dir / ".report.csv.zvtmp0").c_str(), 65534, 65534), 0);
  writeBytes(dir / ".report.csv.zvtmp1", "this user's leftover");
  ASSERT_TRUE(writeFileAtomically(target, view("next")));
  EXPECT_EQ(killtest::temporaryNames(dir.path()), std::vector<std::string>{".report.csv.zvtmp0"});
  EXPECT_EQ(readBytes(target), "next");
}

// Writers of one file at work at once, killed together, leave a temporary file each, under
// whichever name each had. The next save of that file removes all of them and no other hidden
// file: neither other files' temporary files nor names that only look like its own.
TEST(AtomicFile, TheNextSaveRemovesWhatEveryKilledWriterOfItsFileLeft) {
  TempFolder dir;
  const auto target = dir / "report.csv";
  writeBytes(target, "old");
  std::vector<std::string> others = {".report.csv.keep", ".report.csv.zvtmp", ".other.csv.zvtmp0",
                                     ".other.csv.zvtmp2", ".other.csv.AbC123"};
  std::sort(others.begin(), others.end());
  for (const std::string& name : others) writeBytes(dir / name, "another file's");
  const std::string content(20000, 'n');
  const auto save = [&] {
    AtomicFileWriter writer(target);
    if (writer.Open() && writer.Write(view(content.substr(0, 7000))) && writer.Write(view(content.substr(7000))))
      writer.Commit();
  };
  // A writer of this process holds the first name while the others take theirs.
  auto live = std::make_unique<AtomicFileWriter>(target);
  ASSERT_TRUE(live->Open());
  killtest::HeldSave opened(1, save), written(2, save), flushed(4, save);
  ASSERT_TRUE(opened.running() && written.running() && flushed.running());
  EXPECT_EQ(killtest::temporaryNames(dir.path()).size(), others.size() + 4);
  ASSERT_TRUE(opened.kill() && written.kill() && flushed.kill());
  live.reset();
  ASSERT_EQ(killtest::temporaryNames(dir.path()).size(), others.size() + 3);
  EXPECT_EQ(readBytes(target), "old");

  ASSERT_TRUE(writeFileAtomically(target, view("next")));
  std::vector<std::string> left = killtest::temporaryNames(dir.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, others);
  EXPECT_EQ(readBytes(target), "next");
}

// More writers of one file at once than it has temporary names: every save is made, and none
// leaves a file behind.
TEST(AtomicFile, EveryOneOfManyWritersOfAFileAtOnceSaves) {
  TempFolder dir;
  const auto target = dir / "log.lgh";
  std::vector<std::unique_ptr<AtomicFileWriter>> writers;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    writers.push_back(std::make_unique<AtomicFileWriter>(target));
    ASSERT_TRUE(writers.back()->Open()) << writers.back()->Error();
    ASSERT_TRUE(writers.back()->Write(view("save " + std::to_string(i))));
  }
  EXPECT_EQ(killtest::temporaryNames(dir.path()).size(), writers.size());
  for (auto& writer : writers) EXPECT_TRUE(writer->Commit()) << writer->Error();
  EXPECT_EQ(readBytes(target), "save 11");
  EXPECT_TRUE(killtest::temporaryNames(dir.path()).empty());
}

// Several files made durable first and put into place one right after the other.
TEST(AtomicFile, SyncedFilesTakeTheirPlaceOnlyAtCommit) {
  TempFolder dir;
  AtomicFileWriter first(dir / "a.tap");
  AtomicFileWriter second(dir / "a.zv1");
  ASSERT_TRUE(first.Open() && first.Write(view("tape")) && first.Sync());
  ASSERT_TRUE(second.Open() && second.Write(view("side")) && second.Sync());
  EXPECT_FALSE(std::filesystem::exists(dir / "a.tap"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.zv1"));
  ASSERT_TRUE(first.Commit());
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(readBytes(dir / "a.tap"), "tape");
  EXPECT_EQ(readBytes(dir / "a.zv1"), "side");
  EXPECT_TRUE(killtest::temporaryNames(dir.path()).empty());
}
