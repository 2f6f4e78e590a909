// The user thread list file, its entries and the pages the machines receive, over real files in
// a temporary folder; the 2 s retry on a clock the test drives.
#include "lan/production/model/UserThreadList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A clock that only the waits move: each wait passes exactly the time asked for.
struct DrivenClock {
  std::chrono::steady_clock::time_point now{};
  int waits = 0;
  RetryClock clock() {
    return [this] { return now; };
  }
  RetryWait wait() {
    return [this](std::chrono::steady_clock::duration pause) {
      ++waits;
      now += pause;
    };
  }
  std::chrono::steady_clock::duration elapsed() const { return now - std::chrono::steady_clock::time_point{}; }
};

std::unique_ptr<UserThreadTable> tableFilledWith(std::uint8_t byte) {
  auto table = std::make_unique<UserThreadTable>();
  table->fill(byte);
  return table;
}

std::set<fs::path> listing(const fs::path& root) {
  std::set<fs::path> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) entries.insert(entry.path());
  return entries;
}

}  // namespace

TEST(UserThreadListFile, LivesInCommonListOfAnExistingProductionFolderOnly) {
  TempFolder temp;
  EXPECT_FALSE(userThreadListPath(fs::path()));
  const auto before = listing(temp.path());
  EXPECT_FALSE(userThreadListPath(temp / "missing"));
  EXPECT_EQ(listing(temp.path()), before);  // nothing made anywhere

  fs::create_directories(temp / "Production");
  const auto path = userThreadListPath(temp / "Production");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, temp / "Production" / "CommonList" / "UserThreadList.dat");
  EXPECT_TRUE(fs::is_directory(temp / "Production" / "CommonList"));
  EXPECT_FALSE(fs::exists(*path));
}

TEST(UserThreadListFile, LoadsAsFarAsTheFileGoes) {
  struct Case {
    const char* what;
    std::size_t fileSize;
  };
  for (const Case& c : {Case{"whole", 32000}, Case{"short", 100}, Case{"one byte", 1}, Case{"longer", 32050}}) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    std::string bytes(c.fileSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(1 + i % 251);
    writeBytes(temp / "UserThreadList.dat", bytes);
    DrivenClock time;
    auto table = tableFilledWith(0xEE);
    ASSERT_TRUE(LoadUserThreadList(temp / "UserThreadList.dat", *table, time.wait(), time.clock()));
    EXPECT_EQ(time.waits, 0);
    const std::size_t read = std::min<std::size_t>(c.fileSize, 32000);
    for (std::size_t i = 0; i < 32000; ++i) {
      const std::uint8_t expected = i < read ? static_cast<std::uint8_t>(1 + i % 251) : 0xEE;
      ASSERT_EQ((*table)[i], expected) << "byte " << i;
    }
  }
}

TEST(UserThreadListFile, GivesUpAfterTwoSecondsAndLeavesTheTableAsItWas) {
  TempFolder temp;
  fs::create_directories(temp / "folder.dat");
  for (const fs::path& file : {temp / "missing.dat", temp / "folder.dat"}) {
    SCOPED_TRACE(file.filename().string());
    DrivenClock time;
    auto table = tableFilledWith(0x5A);
    EXPECT_FALSE(LoadUserThreadList(file, *table, time.wait(), time.clock()));
    EXPECT_EQ(time.elapsed(), 2s);
    EXPECT_GT(time.waits, 1);
    EXPECT_TRUE(std::all_of(table->begin(), table->end(), [](std::uint8_t byte) { return byte == 0x5A; }));
  }
}

TEST(UserThreadListFile, IsSavedWholeOverAnExistingFileOnly) {
  TempFolder temp;
  auto table = tableFilledWith(0);
  for (std::size_t i = 0; i < table->size(); ++i) (*table)[i] = static_cast<std::uint8_t>(i * 7);

  writeBytes(temp / "UserThreadList.dat", "short old list");
  DrivenClock time;
  ASSERT_TRUE(SaveUserThreadList(temp / "UserThreadList.dat", *table, time.wait(), time.clock()));
  EXPECT_EQ(time.waits, 0);
  EXPECT_EQ(readBytes(temp / "UserThreadList.dat"), std::string(table->begin(), table->end()));
  EXPECT_EQ(listing(temp.path()).size(), 1u);  // no temporary file left beside it

  DrivenClock missing;
  EXPECT_FALSE(SaveUserThreadList(temp / "missing.dat", *table, missing.wait(), missing.clock()));
  EXPECT_EQ(missing.elapsed(), 2s);
  EXPECT_FALSE(fs::exists(temp / "missing.dat"));
}

TEST(UserThreadListPage, CarriesItsHundredRecordsBetweenTheHeaderAndTheEnd) {
  auto table = tableFilledWith(0);
  // Record r carries its number in its first two bytes and 0xA5 in its last.
  for (std::size_t r = 0; r < 1000; ++r) {
    (*table)[r * 32] = static_cast<std::uint8_t>(r & 0xFF);
    (*table)[r * 32 + 1] = static_cast<std::uint8_t>(r >> 8);
    (*table)[r * 32 + 31] = 0xA5;
  }
  for (std::size_t page : {0u, 3u, 9u}) {
    SCOPED_TRACE(page);
    const Bytes frame = threadListPageFrame(*table, page);
    ASSERT_EQ(frame.size(), 3217u);
    const Bytes header{0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 0x70, 0x85, 0x0C, 0x43, 0x53, static_cast<std::uint8_t>(page)};
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 15), header);
    for (std::size_t i = 0; i < 100; ++i) {
      const std::size_t record = 100 * page + i;
      ASSERT_EQ(frame[15 + 32 * i], record & 0xFF);
      ASSERT_EQ(frame[15 + 32 * i + 1], record >> 8);
      ASSERT_EQ(frame[15 + 32 * i + 31], 0xA5);
    }
    EXPECT_EQ(frame[3215], 0x0D);
    EXPECT_EQ(frame[3216], 0x00);
  }
  EXPECT_TRUE(threadListPageFrame(*table, 10).empty());
}

TEST(UserThreadEntryRecord, FieldsLieWhereTheFileHasThem) {
  auto table = tableFilledWith(0);
  (*table)[2 * 32 + 30] = 0x11;  // reserved bytes of entry 3
  (*table)[2 * 32 + 31] = 0x22;
  UserThreadEntry entry;
  entry.entryNo = 3;
  entry.threadColor = 0x0000FF;  // pure red
  entry.threadCode = "A7";
  entry.threadNum = 1234;
  entry.threadName = "ABCDEFGHIJKLMNOPQRST";  // 20 bytes: no NUL after it
  storeUserThreadEntry(*table, 2, entry);
  const Bytes expected{0x03, 0x00, 0xFF, 0x00, 0x00, 0x00, 'A', '7', 0xD2, 0x04, 'A', 'B', 'C', 'D', 'E', 'F',
                       'G',  'H',  'I',  'J',  'K',  'L',  'M', 'N', 'O',  'P',  'Q', 'R', 'S', 'T', 0x11, 0x22};
  EXPECT_EQ(Bytes(table->begin() + 64, table->begin() + 96), expected);

  const UserThreadEntry back = readUserThreadEntry(*table, 2);
  EXPECT_EQ(back.entryNo, 3);
  EXPECT_EQ(back.threadColor, 0x0000FFu);
  EXPECT_EQ(back.threadCode, "A7");
  EXPECT_EQ(back.threadNum, 1234);
  EXPECT_EQ(back.threadName, "ABCDEFGHIJKLMNOPQRST");

  clearUserThreadEntry(*table, 2);
  EXPECT_TRUE(std::all_of(table->begin() + 64, table->begin() + 96, [](std::uint8_t byte) { return byte == 0; }));
  markUserThreadEntry(*table, 999);
  EXPECT_EQ((*table)[999 * 32], 0xE8);  // 1000
  EXPECT_EQ((*table)[999 * 32 + 1], 0x03);
}
