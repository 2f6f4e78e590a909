#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <future>
#include <map>
#include <numeric>
#include <mutex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/core/FileWriteQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WriteGate.h"

namespace {

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

constexpr std::size_t MaxRead = 1000;

std::string textOf(const std::optional<Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileWriteQueue, ABurstOfChangesEndsWithTheNewestContentWrittenOnce) {
  TempFolder folder;
  const auto file = folder / "m1.lgh";
  // The first write waits until the burst has been handed over.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool first = true;
  FileWriteQueue queue({}, [&](const std::filesystem::path&, WriteStage stage) {
    if (stage == WriteStage::Opened && first) {
      first = false;
      released.wait();
    }
    return 0;
  });
  for (int i = 0; i < 100; ++i) queue.Submit(file, bytesOf("line " + std::to_string(i) + "\r\n"));
  EXPECT_EQ(queue.Newest(file), bytesOf("line 99\r\n"));
  release.set_value();
  queue.Flush();
  EXPECT_EQ(readBytes(file), "line 99\r\n");
  // The write under way when the burst came, then one for the newest content.
  EXPECT_LE(queue.writesDone(), 2u);
  EXPECT_FALSE(queue.Newest(file)) << "the file holds the newest content";
  EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"m1.lgh"});
}

TEST(FileWriteQueue, TheEndCompletesEveryWriteHandedOver) {
  TempFolder folder;
  {
    FileWriteQueue queue;
    for (int i = 0; i < 50; ++i) queue.Submit(folder / ("m" + std::to_string(i) + ".lgh"), bytesOf("Log-out\r\n"));
  }
  for (int i = 0; i < 50; ++i) EXPECT_EQ(readBytes(folder / ("m" + std::to_string(i) + ".lgh")), "Log-out\r\n") << i;
}

TEST(FileWriteQueue, ABackupNameKeepsThePreviousContent) {
  TempFolder folder;
  FileWriteQueue queue;
  queue.Submit(folder / "qdesign.thm", bytesOf("one"), folder / "qdesign.bak");
  queue.Flush();
  EXPECT_FALSE(std::filesystem::exists(folder / "qdesign.bak")) << "nothing to keep yet";
  queue.Submit(folder / "qdesign.thm", bytesOf("two"), folder / "qdesign.bak");
  queue.Flush();
  EXPECT_EQ(readBytes(folder / "qdesign.thm"), "two");
  EXPECT_EQ(readBytes(folder / "qdesign.bak"), "one");
}

// Several writers, a few files changing fast: a file's writes still come one after the other,
// in the order their content was handed over, and each file ends with its newest content. Each
// write is held at its start until a burst of newer content for its file has been handed over,
// so that idle writers always see that file waiting while it is being written.
TEST(FileWriteQueue, WritesOfOneFileNeverOverlapAndKeepTheirOrder) {
  TempFolder folder;
  const std::vector<std::filesystem::path> files{folder / "a.lgh", folder / "b.lgh", folder / "c.lgh"};
  std::mutex mutex;
  std::condition_variable moved;
  std::map<std::filesystem::path, int> underWay;
  std::map<std::filesystem::path, int> lastWritten;
  std::map<std::filesystem::path, int> burstsHandedOver;
  std::map<std::filesystem::path, int> heldAfterBurst;  // the held write came after that many bursts
  bool handedOverAll = false;
  bool gaveUp = false;
  std::vector<std::string> faults;
  FileWriteQueue queue(
      [&](const std::filesystem::path& path, const WriteResult& result) {
        // The file is not taken again before this report: it holds this write's content.
        const std::string content = readBytes(path);
        std::lock_guard<std::mutex> lock(mutex);
        --underWay[path];
        const int written = std::atoi(content.c_str());
        if (!result || written <= lastWritten[path])
          faults.push_back(path.filename().string() + ": " + content + " written after " + std::to_string(lastWritten[path]));
        lastWritten[path] = written;
      },
      [&](const std::filesystem::path& path, WriteStage stage) {
        if (stage != WriteStage::Opened) return 0;
        std::unique_lock<std::mutex> lock(mutex);
        if (++underWay[path] > 1) faults.push_back(path.filename().string() + ": two writes at once");
        const int after = burstsHandedOver[path];
        heldAfterBurst[path] = after;
        moved.notify_all();
        if (!moved.wait_for(lock, std::chrono::seconds(20),
                            [&] { return handedOverAll || burstsHandedOver[path] > after || !faults.empty(); }))
          gaveUp = true;
        heldAfterBurst.erase(path);
        return 0;
      },
      6);
  constexpr int Bursts = 12;
  constexpr int BurstSize = 25;
  // Each file's first write is held before the first burst is handed over: a writer slow to take
  // its first job could otherwise take a burst's last content, and no write of that file would
  // be left to come after the burst.
  for (const auto& file : files) queue.Submit(file, bytesOf("1"));
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(moved.wait_for(lock, std::chrono::seconds(20), [&] {
      return !faults.empty() || std::all_of(files.begin(), files.end(), [&](const auto& file) {
        const auto held = heldAfterBurst.find(file);
        return held != heldAfterBurst.end() && held->second == 0;
      });
    })) << "the first writes";
  }
  for (int burst = 1; burst <= Bursts; ++burst) {
    for (int i = 1; i <= BurstSize; ++i)
      for (const auto& file : files) queue.Submit(file, bytesOf(std::to_string(burst * 100 + i)));
    std::unique_lock<std::mutex> lock(mutex);
    for (const auto& file : files) ++burstsHandedOver[file];
    handedOverAll = burst == Bursts;
    moved.notify_all();
    // Each file's write of this burst has started (and waits for the next one).
    if (!handedOverAll) {
      ASSERT_TRUE(moved.wait_for(lock, std::chrono::seconds(20), [&] {
        return !faults.empty() || std::all_of(files.begin(), files.end(), [&](const auto& file) {
          const auto held = heldAfterBurst.find(file);
          return held != heldAfterBurst.end() && held->second == burst;
        });
      })) << "burst " << burst;
    }
    if (!faults.empty()) break;
  }
  queue.Flush();
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_FALSE(gaveUp);
  for (const auto& file : files) {
    EXPECT_EQ(readBytes(file), std::to_string(Bursts * 100 + BurstSize)) << file;
    EXPECT_FALSE(queue.Newest(file)) << file;
  }
  EXPECT_LE(queue.writesDone(), 3u * (Bursts + 1)) << "a burst is written once";
  EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"a.lgh", "b.lgh", "c.lgh"}));
}

// As many files are under way at once as there are writers, and never more. Each write waits
// at its start until all writers have one under way; a pool that writes fewer at a time gives
// up waiting instead of hanging.
struct PoolCase {
  const char* name;
  std::size_t writers;  // 0: the program's default
};

class WriterPool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(WriterPool, WritesAsManyFilesAtOnceAsItHasWriters) {
  const std::size_t writers = GetParam().writers ? GetParam().writers : FileWriteQueue::DefaultWriters;
  ASSERT_GE(writers, 2u) << "the program's writer writes files side by side";
  TempFolder folder;
  std::mutex mutex;
  std::condition_variable moved;
  std::size_t underWay = 0;
  std::size_t most = 0;
  bool allAtOnce = false;
  bool gaveUp = false;
  auto report = [&](const std::filesystem::path&, const WriteResult&) {
    std::lock_guard<std::mutex> lock(mutex);
    --underWay;
  };
  auto fault = [&](const std::filesystem::path&, WriteStage stage) {
    if (stage != WriteStage::Opened) return 0;
    std::unique_lock<std::mutex> lock(mutex);
    most = std::max(most, ++underWay);
    if (underWay == writers) allAtOnce = true;
    moved.notify_all();
    if (!moved.wait_for(lock, std::chrono::seconds(20), [&] { return allAtOnce || gaveUp; })) gaveUp = true;
    return 0;
  };
  auto queue = GetParam().writers ? std::make_unique<FileWriteQueue>(report, fault, writers)
                                  : std::make_unique<FileWriteQueue>(report, fault);
  const std::size_t count = 3 * writers;
  for (std::size_t i = 0; i < count; ++i) queue->Submit(folder / ("m" + std::to_string(i) + ".lgh"), bytesOf("Log-out\r\n"));
  queue->Flush();
  EXPECT_TRUE(allAtOnce) << "at most " << most << " under way at once";
  EXPECT_EQ(most, writers);
  EXPECT_EQ(queue->writesDone(), count);
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(readBytes(folder / ("m" + std::to_string(i) + ".lgh")), "Log-out\r\n") << i;
}

INSTANTIATE_TEST_SUITE_P(WriteQueue, WriterPool,
                         ::testing::Values(PoolCase{"TheProgramsDefault", 0}, PoolCase{"Two", 2}, PoolCase{"Seven", 7}),
                         [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

// Two writes under way and nothing waiting: Flush returns only when both have ended. The first
// is let go as Flush is called, the second only when the first ends.
TEST(FileWriteQueue, FlushWaitsForEveryWriteUnderWay) {
  TempFolder folder;
  const auto first = folder / "a.lgh";
  const auto second = folder / "b.lgh";
  const auto free = folder / "c.lgh";
  for (const auto& file : {first, second, free}) writeBytes(file, "old");
  std::mutex mutex;
  std::condition_variable moved;
  std::set<std::filesystem::path> held;
  std::set<std::filesystem::path> letGo;
  std::set<std::filesystem::path> ended;
  bool gaveUp = false;
  FileWriteQueue queue(
      [&](const std::filesystem::path& path, const WriteResult&) {
        std::lock_guard<std::mutex> lock(mutex);
        ended.insert(path);
        if (path == first) letGo.insert(second);
        moved.notify_all();
      },
      [&](const std::filesystem::path& path, WriteStage stage) {
        if (stage != WriteStage::Opened || path == free) return 0;
        std::unique_lock<std::mutex> lock(mutex);
        held.insert(path);
        moved.notify_all();
        if (!moved.wait_for(lock, std::chrono::seconds(20), [&] { return letGo.count(path) > 0; })) gaveUp = true;
        return 0;
      });
  for (const auto& file : {first, second, free}) queue.Submit(file, bytesOf("new"));
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(moved.wait_for(lock, std::chrono::seconds(20), [&] { return held.size() == 2 && ended.count(free); }))
        << "both held writes under way";
    letGo.insert(first);
    moved.notify_all();
  }
  queue.Flush();
  EXPECT_EQ(readBytes(first), "new");
  EXPECT_EQ(readBytes(second), "new");
  EXPECT_EQ(readBytes(free), "new");
  EXPECT_TRUE(queue.Idle());
  EXPECT_EQ(queue.writesDone(), 3u);
  EXPECT_FALSE(queue.Newest(second));
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_FALSE(gaveUp);
}

// A file whose write is under way is not on disk yet: what is being written is its newest
// content, for a machine window that opens meanwhile and reads its log through the program's
// writer, whether newer content waits behind it or not.
TEST(FileWriteQueue, TheContentOfAWriteUnderWayIsTheNewest) {
  TempFolder folder;
  const auto file = folder / "m1.lgh";
  writeBytes(file, "01/02/03:04\tLog-in\r\n");
  const std::string loggedOut = "01/02/03:09\tLog-out\r\n01/02/03:04\tLog-in\r\n";
  const std::string loggedInAgain = "01/02/03:12\tLog-in\r\n01/02/03:09\tLog-out\r\n01/02/03:04\tLog-in\r\n";
  WriteGate gate;
  FileWriteQueue queue({}, gate.hook());
  const auto opener = gate.openAtEnd();
  setProgramWriteQueue(&queue);
  auto newestRead = [&] {
    Bytes content;
    return readNewestContent(file, MaxRead, content) ? textOf(content) : textOf(std::nullopt);
  };

  queue.Submit(file, bytesOf(loggedOut));
  ASSERT_TRUE(gate.waitHeld(1)) << "the write is under way";
  EXPECT_EQ(textOf(queue.Newest(file)), loggedOut);
  EXPECT_EQ(newestRead(), loggedOut);
  EXPECT_EQ(readBytes(file), "01/02/03:04\tLog-in\r\n") << "not written yet";

  // Newer content waits behind the write under way and is the newest now; once the first write
  // ends, the second one is under way with nothing waiting.
  queue.Submit(file, bytesOf(loggedInAgain));
  EXPECT_EQ(textOf(queue.Newest(file)), loggedInAgain);
  gate.letOneGo();
  ASSERT_TRUE(gate.waitHeld(2));
  EXPECT_EQ(readBytes(file), loggedOut);
  EXPECT_EQ(textOf(queue.Newest(file)), loggedInAgain);
  EXPECT_EQ(newestRead(), loggedInAgain);

  gate.letOneGo();
  queue.Flush();
  EXPECT_EQ(readBytes(file), loggedInAgain);
  EXPECT_FALSE(queue.Newest(file)) << "the file holds the newest content";
  EXPECT_EQ(newestRead(), loggedInAgain);
  EXPECT_FALSE(gate.gaveUp());
  setProgramWriteQueue(nullptr);
}

// Every writer has a write under way and as many files again wait. The writes are let go one
// at a time, each only when Flush has told the one before it: Flush tells each write as it
// ends, while the others still wait, so that whoever waits through a long flush (the program's
// end, under its watch) sees it move. A Flush that told only at the end never lets the second
// write go.
TEST(FileWriteQueue, FlushTellsEachWriteAsItEndsWhileOthersStillWait) {
  TempFolder folder;
  WriteGate gate;
  FileWriteQueue queue({}, gate.hook());
  const auto opener = gate.openAtEnd();
  const std::size_t count = 2 * FileWriteQueue::DefaultWriters;
  auto log = [&](std::size_t i) { return folder / ("m" + std::to_string(i) + ".lgh"); };
  for (std::size_t i = 0; i < count; ++i) queue.Submit(log(i), bytesOf("Log-out\r\n"));
  ASSERT_TRUE(gate.waitHeld(FileWriteQueue::DefaultWriters)) << "every writer has a write under way";

  std::vector<std::size_t> endedAtEachCall;
  std::vector<bool> idleAtEachCall;
  gate.letOneGo();
  queue.Flush([&] {
    endedAtEachCall.push_back(queue.writesDone());
    idleAtEachCall.push_back(queue.Idle());
    gate.letOneGo();
  });
  std::vector<std::size_t> oneByOne(count);
  std::iota(oneByOne.begin(), oneByOne.end(), std::size_t{1});
  EXPECT_EQ(endedAtEachCall, oneByOne) << "told after each write, before the next was let go";
  std::vector<bool> othersWaiting(count, false);
  othersWaiting.back() = true;
  EXPECT_EQ(idleAtEachCall, othersWaiting);
  EXPECT_FALSE(gate.gaveUp());
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(readBytes(log(i)), "Log-out\r\n") << i;
}

// A read-only folder and a full disk, as the system reports them. The suite runs as root,
// whom permission bits do not stop, so the system's answer is injected into the real write.
struct FailureCase {
  const char* name;
  WriteStage stage;
  int errorNumber;
  const char* reason;
};

class FailedWrites : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedWrites, KeepTheOldFileAndTheNewContentAndAreWrittenAtTheNextChange) {
  const FailureCase& failure = GetParam();
  TempFolder folder;
  const auto file = folder / "m1.lgh";
  writeBytes(file, "old\r\n");
  std::atomic<bool> failing{true};
  std::mutex reportsMutex;
  std::vector<WriteResult> reports;
  FileWriteQueue queue(
      [&](const std::filesystem::path&, const WriteResult& result) {
        std::lock_guard<std::mutex> lock(reportsMutex);
        reports.push_back(result);
      },
      [&](const std::filesystem::path&, WriteStage stage) {
        return failing && stage == failure.stage ? failure.errorNumber : 0;
      });
  queue.Submit(file, bytesOf("new\r\nold\r\n"));
  queue.Flush();
  EXPECT_EQ(readBytes(file), "old\r\n");
  EXPECT_EQ(queue.Newest(file), bytesOf("new\r\nold\r\n")) << "what failed is still known";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].ok);
  EXPECT_NE(reports[0].error.find(failure.reason), std::string::npos) << reports[0].error;
  EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"m1.lgh"}) << "no temporary file left";

  failing = false;
  queue.Submit(file, bytesOf("newer\r\nnew\r\nold\r\n"));
  queue.Flush();
  EXPECT_EQ(readBytes(file), "newer\r\nnew\r\nold\r\n");
  EXPECT_FALSE(queue.Newest(file));
  EXPECT_TRUE(reports.back().ok);
}

INSTANTIATE_TEST_SUITE_P(
    WriteQueue, FailedWrites,
    ::testing::Values(FailureCase{"ReadOnlyFolder", WriteStage::Opened, EROFS, "Read-only file system"},
                      FailureCase{"FullDisk", WriteStage::HalfWritten, ENOSPC, "No space left on device"},
                      FailureCase{"FullDiskAtTheEnd", WriteStage::Written, ENOSPC, "No space left on device"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(FileWriteQueue, AWriteThatFailedIsTriedOnceMoreOnRequest) {
  TempFolder folder;
  std::atomic<bool> failing{true};
  FileWriteQueue queue({}, [&](const std::filesystem::path&, WriteStage) { return failing ? EROFS : 0; });
  queue.Submit(folder / "a.lgh", bytesOf("a"));
  queue.Flush();
  EXPECT_FALSE(std::filesystem::exists(folder / "a.lgh"));
  failing = false;
  queue.RetryFailed();
  EXPECT_EQ(readBytes(folder / "a.lgh"), "a");
}

TEST(FileWriteQueue, AMissingFolderFailsWithTheSystemsReason) {
  TempFolder folder;
  std::vector<std::string> errors;
  std::mutex errorsMutex;
  FileWriteQueue queue([&](const std::filesystem::path&, const WriteResult& result) {
    std::lock_guard<std::mutex> lock(errorsMutex);
    if (!result) errors.push_back(result.error);
  });
  queue.Submit(folder / "gone" / "m.lgh", bytesOf("x"));
  queue.Flush();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("No such file or directory"), std::string::npos) << errors[0];
}

// A writer process killed at each step of a write: the file keeps its old content, whole, and
// the next start removes the temporary file the write left behind.
struct KillCase {
  const char* name;
  WriteStage stage;
  bool withBackup;
};

class KilledWriter : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledWriter, LeavesTheOldFileWholeAndTheNextStartRemovesTheRest) {
  const KillCase& kill = GetParam();
  TempFolder folder;
  const auto file = folder / (kill.withBackup ? "qdesign.thm" : "m1.lgh");
  const auto backup = kill.withBackup ? folder / "qdesign.bak" : std::filesystem::path();
  const std::string oldContent(3000, 'o');
  const std::string newContent(5000, 'n');
  writeBytes(file, oldContent);
  writeBytes(folder / "other.lgh", "other\r\n");

  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    FileWriteQueue queue({}, [&](const std::filesystem::path&, WriteStage stage) {
      if (stage == kill.stage) ::raise(SIGKILL);
      return 0;
    });
    queue.Submit(file, Bytes(newContent.begin(), newContent.end()), backup);
    queue.Flush();
    ::_exit(3);  // not reached: the write is killed first
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  EXPECT_EQ(readBytes(file), oldContent);
  if (kill.withBackup && kill.stage == WriteStage::BackupKept) {
    EXPECT_EQ(readBytes(backup), oldContent);
  }
  EXPECT_EQ(folderNames(folder.path()).size(), kill.withBackup && kill.stage == WriteStage::BackupKept ? 4u : 3u)
      << "the interrupted write's temporary file is there";

  const std::size_t removed = FileWriteQueue::RemoveInterruptedWrites(
      folder.path(), [](std::string_view name) { return name == "qdesign.thm" || name.ends_with(".lgh"); });
  EXPECT_EQ(removed, 1u);
  for (const std::string& name : folderNames(folder.path())) EXPECT_NE(name.front(), '.') << name;
  EXPECT_EQ(readBytes(folder / "other.lgh"), "other\r\n");
}

INSTANTIATE_TEST_SUITE_P(WriteQueue, KilledWriter,
                         ::testing::Values(KillCase{"AfterOpen", WriteStage::Opened, false},
                                           KillCase{"HalfWritten", WriteStage::HalfWritten, false},
                                           KillCase{"AllWrittenNotRenamed", WriteStage::Written, false},
                                           KillCase{"CacheHalfWritten", WriteStage::HalfWritten, true},
                                           KillCase{"CacheBackupKept", WriteStage::BackupKept, true}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST(FileWriteQueue, OnlyTemporaryFilesOfOurFilesAreRemovedAtStart) {
  TempFolder folder;
  for (const char* name : {".m1.lgh.AbC123", ".qdesign.thm.x9Y8z7", ".notes.txt.AbC123", ".m1.lgh.short", "m1.lgh",
                           ".m1.lgh.ab-123"})
    writeBytes(folder / name, "x");
  std::filesystem::create_directory(folder / ".m2.lgh.QQQQQQ");
  const std::size_t removed = FileWriteQueue::RemoveInterruptedWrites(
      folder.path(), [](std::string_view name) { return name == "qdesign.thm" || name.ends_with(".lgh"); });
  EXPECT_EQ(removed, 2u);
  EXPECT_EQ(folderNames(folder.path()),
            (std::vector<std::string>{".m1.lgh.ab-123", ".m1.lgh.short", ".m2.lgh.QQQQQQ", ".notes.txt.AbC123", "m1.lgh"}));
}

TEST(FileWriteQueue, WithoutAProgramWriterFilesAreWrittenAtOnce) {
  TempFolder folder;
  ASSERT_EQ(programWriteQueue(), nullptr);
  EXPECT_TRUE(submitWholeFile(folder / "a.lgh", bytesOf("a")));
  EXPECT_EQ(readBytes(folder / "a.lgh"), "a");
  EXPECT_FALSE(submitWholeFile(folder / "gone" / "a.lgh", bytesOf("a")));
}

TEST(FileWriteQueue, ThroughTheProgramWriterReadsSeeWhatIsNotWrittenYet) {
  TempFolder folder;
  writeBytes(folder / "a.lgh", "old");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  FileWriteQueue queue({}, [&](const std::filesystem::path&, WriteStage stage) {
    if (stage == WriteStage::Opened) released.wait();
    return 0;
  });
  setProgramWriteQueue(&queue);
  EXPECT_TRUE(submitWholeFile(folder / "a.lgh", bytesOf("new")));
  Bytes content;
  ASSERT_TRUE(readNewestContent(folder / "a.lgh", 100, content));
  EXPECT_EQ(content, bytesOf("new"));
  EXPECT_EQ(readBytes(folder / "a.lgh"), "old") << "the caller did not wait for the write";
  release.set_value();
  setProgramWriteQueue(nullptr);
  queue.Flush();
  EXPECT_EQ(readBytes(folder / "a.lgh"), "new");
  ASSERT_TRUE(readNewestContent(folder / "a.lgh", 2, content));
  EXPECT_EQ(content, bytesOf("ne")) << "bounded";
}

}  // namespace
