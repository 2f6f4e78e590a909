// Start-up of both programs: from the start of the process until its first window is shown,
// timed in turns with an empty Qt Widgets program started the same way. With a display (run
// it as `xvfb-run -a bench_startup`) the windows go to it; without one they are offscreen.
//   Time       the program's start-up
//   empty ms   the empty program's
//   x empty    the program's time over the empty program's (1.0: as fast as an empty one)
// Each program runs in a folder of its own (settings and data), made once, so that every
// start after the first warm one is an ordinary start. The serial program's settings say its
// communication choice was made ("from now on"), as after its first run, so that its main
// window is what comes up.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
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
double startUntilShown(const char* program, const std::filesystem::path& home) {
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  std::vector<std::string> env = {
      "HOME=" + home.string(),
      "XDG_RUNTIME_DIR=" + (home / "run").string(),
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
  std::filesystem::create_directories(home / "run");
  std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
  std::filesystem::create_directories(home / "config" / "Zorvo");
  std::ofstream(home / "config" / "Zorvo" / "ZorvoLink.ini") << "[FROMNOWON]\ncbFromNowOn=1\n";
  return home;
}

void StartUp(benchmark::State& state, const char* program) {
  OwnedBenchFolder folder;
  const auto emptyHome = homeFor(folder, "empty");
  const auto home = homeFor(folder, "program");
  // The first start of each makes its settings and data folders.
  if (startUntilShown(ZV_EMPTY_PROGRAM, emptyHome) < 0 || startUntilShown(program, home) < 0) {
    state.SkipWithError("a program did not show a window");
    return;
  }
  double empty = 0, ours = 0;
  for (auto _ : state) {
    const double e = startUntilShown(ZV_EMPTY_PROGRAM, emptyHome);
    const double p = startUntilShown(program, home);
    if (e < 0 || p < 0) {
      state.SkipWithError("a program did not show a window");
      return;
    }
    empty += e;
    ours += p;
    state.SetIterationTime(p);
  }
  state.counters["empty ms"] = 1000 * empty / static_cast<double>(state.iterations());
  state.counters["x empty"] = ours / empty;
}

BENCHMARK_CAPTURE(StartUp, ZORVOLAN, ZV_LAN_PROGRAM)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, zorvolink, ZV_SERIAL_PROGRAM)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
