// The user thread list file, its entries and the pages the machines receive, over real files in
// a temporary folder; the 2 s retry on a clock the test drives.
#include "lan/production/model/UserThreadList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A clock that only the waits move: each wait passes exactly the time asked for.
struct DrivenClock {
  // Starts at the steady clock's zero point, so elapsed() equals the sum of all the waits.
  std::chrono::steady_clock::time_point now{};
  int waits = 0;
  RetryClock clock() {
    return [this] { return now; };
  }
  RetryWait wait() {
    // Each wait counts once and moves the clock on by exactly the pause it was given, without
    // sleeping.
    return [this](std::chrono::steady_clock::duration pause) {
      ++waits;
      now += pause;
    };
  }
  std::chrono::steady_clock::duration elapsed() const { return now - std::chrono::steady_clock::time_point{}; }
};

// Every byte is filled first, so any byte the loader or a page leaves untouched can be told apart.
std::unique_ptr<UserThreadTable> tableFilledWith(std::uint8_t byte) {
  auto table = std::make_unique<UserThreadTable>();
  table->fill(byte);
  return table;
}

// Every path under root at any depth. A save that left a temporary file behind would add an entry
// here.
std::set<fs::path> listing(const fs::path& root) {
  std::set<fs::path> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) entries.insert(entry.path());
  return entries;
}

}  // namespace

TEST(UserThreadListFile, LoadsAsFarAsTheFileGoes) {
  struct Case {
    const char* what;
    std::size_t fileSize;
  };
  for (const Case& c : {Case{"whole", 32000}, Case{"short", 100}, Case{"one byte", 1}, Case{"longer", 32050}}) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    std::string bytes(c.fileSize, '\0');
    // The pattern runs 1..251 and repeats every 251 bytes. It is never zero, so an unread byte
    // cannot pass for a read one.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(1 + i % 251);
    writeBytes(temp / "UserThreadList.dat", bytes);
    DrivenClock time;
    auto table = tableFilledWith(0xEE);
    ASSERT_TRUE(LoadUserThreadList(temp / "UserThreadList.dat", *table, time.wait(), time.clock()));
    // A file that opens at once is read with no wait.
    EXPECT_EQ(time.waits, 0);
    // Loading stops at 32000 bytes: for 100 bytes only 0..99 change, and for 32050 the extra 50
    // are ignored.
    const std::size_t read = std::min<std::size_t>(c.fileSize, 32000);
    for (std::size_t i = 0; i < 32000; ++i) {
      const std::uint8_t expected = i < read ? static_cast<std::uint8_t>(1 + i % 251) : 0xEE;
      ASSERT_EQ((*table)[i], expected) << "byte " << i;
    }
  }
}

TEST(UserThreadListFile, GivesUpAfterTwoSecondsAndLeavesTheTableAsItWas) {
  TempFolder temp;
  // A folder named like the file fails to open just as a missing file does.
  fs::create_directories(temp / "folder.dat");
  for (const fs::path& file : {temp / "missing.dat", temp / "folder.dat"}) {
    SCOPED_TRACE(file.filename().string());
    DrivenClock time;
    auto table = tableFilledWith(0x5A);
    EXPECT_FALSE(LoadUserThreadList(file, *table, time.wait(), time.clock()));
    // The retries stop once exactly 2 s have passed on the driven clock, after more than one wait,
    // and the table is left as it was.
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
  // The short old content is replaced by the whole table, byte for byte.
  EXPECT_EQ(readBytes(temp / "UserThreadList.dat"), std::string(table->begin(), table->end()));
  EXPECT_EQ(listing(temp.path()).size(), 1u);  // no temporary file left beside it

  DrivenClock missing;
  // Saving does not create a file. A missing one is retried for 2 s and stays missing.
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
    // 15 header bytes, 100 records of 32 bytes (3200), then 2 ending bytes: 3217.
    ASSERT_EQ(frame.size(), 3217u);
    const Bytes header{0,    0,    0,    0,    0,    0,    0x55, 0x3C,
                       0x55, 0x70, 0x85, 0x0C, 0x43, 0x53, static_cast<std::uint8_t>(page)};
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 15), header);
    for (std::size_t i = 0; i < 100; ++i) {
      // Page p carries records 100p to 100p + 99. For page 3 that is records 300 to 399.
      const std::size_t record = 100 * page + i;
      ASSERT_EQ(frame[15 + 32 * i], record & 0xFF);
      ASSERT_EQ(frame[15 + 32 * i + 1], record >> 8);
      ASSERT_EQ(frame[15 + 32 * i + 31], 0xA5);
    }
    EXPECT_EQ(frame[3215], 0x0D);
    EXPECT_EQ(frame[3216], 0x00);
  }
  // The table holds 1000 records of 32 bytes, so pages 0..9 hold them all and page 10 has no
  // frame.
  EXPECT_TRUE(threadListPageFrame(*table, 10).empty());
}
