// Start-up of both programs: from the start of the process until its first window is shown,
// timed in turns with two yardsticks started the same way: an empty Qt Widgets program, and
// the least main window with menus (a menu bar, a tool bar and a status bar with text), which
// pays the font set and the menu bar's icons that every such window pays. With a display (run
// it as `xvfb-run -a bench_startup`) the windows go to it; without one they are offscreen.
//   Time        the program's start-up (mean; the counters are medians)
//   ms          the program's median
//   empty ms    the empty program's median
//   window ms   the least main window's median
//   x empty     ms over empty ms (1.0: as fast as an empty program)
//   x window    ms over window ms
// The three start in turns, each turn in another order, so that a load that comes and goes
// falls on all of them alike; medians keep a start that a busy machine held up from counting.
// Each start waits a moment after the one before has ended: the display server takes 10-12 ms
// to let a program go, and a program started meanwhile waits for it when it connects. That wait
// fell mostly on the empty program, which connects soonest, and so flattered the others.
// Each program runs in a folder of its own (settings and data), made once, so that every
// start after the first warm one is an ordinary start. A program is ended at its first frame
// and leaves its instance lock behind, which an ordinary start never finds: the runtime folder
// is emptied before each start. That folder is in memory (/dev/shm), as a desktop session's
// runtime folder is, so that the lock's flush to disk costs what it costs there. The serial
// program's settings say its communication choice was made ("from now on"), as after its
// first run, so that its main window is what comes up.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFolder.h"

extern char** environ;

namespace {

double monotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds from the spawn until the first window is shown; negative when it never was.
double startUntilShown(const char* program, const std::filesystem::path& home, const std::filesystem::path& runtime) {
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  std::vector<std::string> env = {
      "HOME=" + home.string(),
      "XDG_RUNTIME_DIR=" + runtime.string(),
      "XDG_CONFIG_HOME=" + (home / "config").string(),
      "XDG_DATA_HOME=" + (home / "data").string(),
      "XDG_CACHE_HOME=" + (home / "cache").string(),
      std::string("LD_PRELOAD=") + ZV_SHOWN_SHIM,
      "ZV_SHOWN_FD=" + std::to_string(channel[1]),
  };
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    env.push_back(std::string("DISPLAY=") + display);
    if (const char* authority = std::getenv("XAUTHORITY")) env.push_back(std::string("XAUTHORITY=") + authority);
    env.push_back("QT_QPA_PLATFORM=xcb");
  } else {
    env.push_back("QT_QPA_PLATFORM=offscreen");
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  const double start = monotonicSeconds();
  pid_t child = 0;
  if (::posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) != 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return -1;
  }
  ::close(channel[1]);
  timespec shown{};
  const bool told = ::read(channel[0], &shown, sizeof shown) == static_cast<ssize_t>(sizeof shown);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!told) return -1;
  return static_cast<double>(shown.tv_sec) + static_cast<double>(shown.tv_nsec) * 1e-9 - start;
}

std::filesystem::path homeFor(const OwnedBenchFolder& folder, const char* name) {
  const std::filesystem::path home = folder.path() / name;
  std::filesystem::create_directories(home / "config" / "Zorvo");
  std::ofstream(home / "config" / "Zorvo" / "ZorvoLink.ini") << "[FROMNOWON]\ncbFromNowOn=1\n";
  return home;
}

// The runtime folders (instance locks): in the system's shared-memory folder (/dev/shm), in
// memory as a desktop session's runtime folder (/run/user/<uid>) is; beside the homes where
// there is no such folder.
class RuntimeFolders {
 public:
  explicit RuntimeFolders(const OwnedBenchFolder& fallback) {
    std::string pattern = "/dev/shm/zvbench-run-XXXXXX";
    base_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : fallback.path();
    owned_ = base_ != fallback.path();
  }
  ~RuntimeFolders() {
    std::error_code ignored;
    if (owned_) std::filesystem::remove_all(base_, ignored);
  }
  RuntimeFolders(const RuntimeFolders&) = delete;
  RuntimeFolders& operator=(const RuntimeFolders&) = delete;

  std::filesystem::path make(const char* name) const {
    const std::filesystem::path folder = base_ / (std::string(name) + "-run");
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder;
  }

 private:
  std::filesystem::path base_;
  bool owned_ = false;
};

double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The instance lock of a program ended at its first frame goes, as after an ordinary end.
void emptyRuntimeFolder(const std::filesystem::path& runtime) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(runtime, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

void StartUp(benchmark::State& state, const char* program) {
  OwnedBenchFolder folder;
  RuntimeFolders runtimes(folder);
  struct Runner {
    const char* program;
    std::filesystem::path home;
    std::filesystem::path runtime;
    std::vector<double> seconds;
  };
  Runner runners[] = {{ZV_EMPTY_PROGRAM, homeFor(folder, "empty"), runtimes.make("empty"), {}},
                      {ZV_WINDOW_PROGRAM, homeFor(folder, "window"), runtimes.make("window"), {}},
                      {program, homeFor(folder, "program"), runtimes.make("program"), {}}};
  constexpr std::size_t Count = std::size(runners);
  const auto start = [](Runner& runner) {
    emptyRuntimeFolder(runner.runtime);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the display server lets the last one go
    return startUntilShown(runner.program, runner.home, runner.runtime);
  };
  // The first start of each makes its settings and data folders.
  for (Runner& runner : runners) {
    if (start(runner) < 0) {
      state.SkipWithError("a program did not show a window");
      return;
    }
  }
  std::size_t turn = 0;
  for (auto _ : state) {
    double ours = 0;
    for (std::size_t i = 0; i < Count; ++i) {
      const std::size_t which = (turn + i) % Count;
      const double seconds = start(runners[which]);
      if (seconds < 0) {
        state.SkipWithError("a program did not show a window");
        return;
      }
      runners[which].seconds.push_back(seconds);
      if (which == Count - 1) ours = seconds;
    }
    ++turn;
    state.SetIterationTime(ours);
  }
  const double empty = medianOf(runners[0].seconds);
  const double window = medianOf(runners[1].seconds);
  const double ours = medianOf(runners[2].seconds);
  state.counters["ms"] = 1000 * ours;
  state.counters["empty ms"] = 1000 * empty;
  state.counters["window ms"] = 1000 * window;
  state.counters["x empty"] = ours / empty;
  state.counters["x window"] = ours / window;
}

BENCHMARK_CAPTURE(StartUp, ZORVOLAN, ZV_LAN_PROGRAM)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, zorvolink, ZV_SERIAL_PROGRAM)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
