// A new file gets the usual 0666 less the process's umask, and no writer sets the umask to
// learn it: while it is set, every file or folder another thread makes is open to all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "common/core/AtomicFile.h"
#include "common/core/FileWriteQueue.h"
#include "tests/support/TempFolder.h"

namespace {
std::atomic<unsigned> umaskCalls{0};
}  // namespace

// Every umask() call of this program's code, counted on its way to the system.
extern "C" mode_t umask(mode_t mask) noexcept {
  ++umaskCalls;
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

ByteView view(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// The process's umask, read by setting it: only on the test's own thread while no writer runs.
mode_t processUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

// Sets the umask for one test and puts the one before back.
class UmaskForTest {
 public:
  explicit UmaskForTest(mode_t mask) : before_(::umask(mask)) {}
  ~UmaskForTest() { ::umask(before_); }

 private:
  mode_t before_;
};

struct ModeCase {
  const char* name;
  mode_t umask;
  mode_t mode;  // 0666 less the umask
};

void PrintTo(const ModeCase& mode, std::ostream* out) { *out << mode.name; }

class NewFileMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(NewFileMode, IsReadWriteLessTheUmask) {
  const ModeCase& mode = GetParam();
  TempFolder folder;
  const UmaskForTest umask(mode.umask);
  ASSERT_TRUE(writeFileAtomically(folder / "report.csv", view("a;b\r\n")));
  {
    FileWriteQueue queue;
    queue.Submit(folder / "m1.lgh", Bytes{'x'});
  }
  EXPECT_EQ(modeOf(folder / "report.csv"), mode.mode) << std::oct << modeOf(folder / "report.csv");
  EXPECT_EQ(modeOf(folder / "m1.lgh"), mode.mode) << std::oct << modeOf(folder / "m1.lgh");
  EXPECT_EQ(processUmask(), mode.umask);
}

INSTANTIATE_TEST_SUITE_P(AtomicFile, NewFileMode,
                         ::testing::Values(ModeCase{"Usual", 022, 0644}, ModeCase{"GroupShared", 002, 0664},
                                           ModeCase{"GroupReads", 027, 0640}, ModeCase{"OwnerOnly", 077, 0600}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Each new file follows the umask in force when it is written, not the one the process had at
// its first write: one process, the umask changed between new files, on the program's writer
// and on a writer of its own.
TEST(AtomicFile, EachNewFileFollowsTheUmaskOfItsOwnWrite) {
  TempFolder folder;
  struct Step {
    const char* name;
    mode_t umask;
    mode_t mode;  // 0666 less the umask
  };
  FileWriteQueue queue;
  for (const Step& step : {Step{"first", 022, 0644}, Step{"narrower", 077, 0600}, Step{"wider", 002, 0664}}) {
    const UmaskForTest umask(step.umask);
    const std::string name = step.name;
    ASSERT_TRUE(writeFileAtomically(folder / (name + ".csv"), view("x")));
    queue.Submit(folder / (name + ".lgh"), Bytes{'x'});
    queue.Flush();
    EXPECT_EQ(modeOf(folder / (name + ".csv")), step.mode) << name << ": " << std::oct << modeOf(folder / (name + ".csv"));
    EXPECT_EQ(modeOf(folder / (name + ".lgh")), step.mode) << name << ": " << std::oct << modeOf(folder / (name + ".lgh"));
  }
}

// A burst of new files on every writer of the program's writer at once and on a writer of its
// own: none of them sets the umask, even for an instant, and each file has its mode.
TEST(AtomicFile, NoWriterSetsTheUmask) {
  TempFolder folder;
  const UmaskForTest umask(027);
  const std::size_t writers = FileWriteQueue::DefaultWriters;
  std::mutex mutex;
  std::condition_variable moved;
  std::size_t underWay = 0;
  bool allAtOnce = false;
  const unsigned callsBefore = umaskCalls;
  {
    FileWriteQueue queue({}, [&](const std::filesystem::path&, WriteStage stage) {
      if (stage != WriteStage::Opened) return 0;
      // Each write waits until every writer has one under way (or gives up).
      std::unique_lock<std::mutex> lock(mutex);
      if (++underWay == writers) allAtOnce = true;
      moved.notify_all();
      moved.wait_for(lock, std::chrono::seconds(20), [&] { return allAtOnce; });
      return 0;
    });
    for (std::size_t i = 0; i < 8 * writers; ++i)
      queue.Submit(folder / ("m" + std::to_string(i) + ".lgh"), Bytes{'x'});
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(writeFileAtomically(folder / ("r" + std::to_string(i) + ".csv"), view("x")));
    queue.Flush();
    EXPECT_TRUE(allAtOnce) << "every writer wrote";
  }
  EXPECT_EQ(umaskCalls - callsBefore, 0u) << "the umask was set while writing";
  EXPECT_EQ(processUmask(), 027u);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++files;
    EXPECT_EQ(modeOf(entry.path()), 0640u) << entry.path().filename();
  }
  EXPECT_EQ(files, 8 * writers + 8);
}

}  // namespace
