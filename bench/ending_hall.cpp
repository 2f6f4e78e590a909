// The LAN program's ending with a full hall: the release ZORVOLAN, a process of its own
// (offscreen, with a folder of its own for its runtime lock, settings and data), with N machines
// connected over loopback, each from an address of its own (127.0.x.y), is sent SIGTERM once
// every machine has its window; measured is what the ending does in time and what it leaves.
//
// Variants (the argument is the number of machines: 2,000 and 1,000; ZV_ENDING_MACHINES=N runs
// N alone; ZV_ENDING_RUNS=R ends the program R times per variant, 3 by default):
//   unpinned        the program runs where the system puts it
//   one_shared_cpu  the program is held to one CPU, beside a process that spins on that same
//                   CPU all the time (a hall PC whose only core is busy); the machines and the
//                   benchmark run on the other CPUs
//
// Reported (Time is the mean ending; the counters are over the runs of the variant):
//   machines        N
//   ending_s        from the signal to the process's exit, median; ending_s_max the longest
//   exit_code       the exit code of the last run that did not end with 0 (0: every run did;
//                   128 + the signal when a signal ended it; -1: it had not ended after 120 s)
//   logouts         of the N machine logs (<address>.lgh in the data folder), those whose newest
//                   (first) line is "Log-out", in the run with the fewest
//   lock_freed      the share of runs whose lock (zorvolan.lock in XDG_RUNTIME_DIR) was gone
//                   after the end (1: every run)
//   mstate_stored   the share of runs whose settings held WSTATE/mstate after the end
//   stderr_lines    the most lines the program wrote to stderr in a run
//   windows_s       from the first connection until every window had asked its machine for
//                   its status, median (how long the hall took to come up; for orientation)
// Each run also prints one line to stderr with its own figures, and below it the program's
// first five stderr lines.
//
// The machines are plain sockets on one thread of the benchmark's, polled: each answers the
// status request its window sends as it opens ("RIR") with a status frame naming a design, as a
// machine in production does, and ignores everything else. The program is ended when every
// machine has been asked, every window has written its first log line ("Log-in", once its
// machine's status has come), and the program has gone quiet (less than 5 % of a CPU over a
// quarter of a second; the run says when it never did within 30 s). The program listens on a
// port outside the system's range for outgoing connections that nothing listens on; the run
// goes on only once the program's own socket (found by its inode among the process's
// descriptors) listens there, and starts the program again on another port otherwise.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/protocol/Frames.h"
#include "tools/simulator/MachineFrames.h"

namespace fs = std::filesystem;

namespace {

constexpr double EndBoundSeconds = 120;

double monotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Two descriptors per machine would not fit a desktop's usual 1,024: the machines' sockets are
// all in this process.
void raiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// ---- CPUs ----------------------------------------------------------------------------------

std::vector<int> allowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

cpu_set_t cpuSetOf(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int cpu : cpus) CPU_SET(cpu, &set);
  return set;
}

// Where each part runs: the program (and the process spinning beside it) on one CPU, the
// rest on the others; or all where the system puts them.
struct CpuPlan {
  bool shared = false;
  int programCpu = -1;
  std::vector<int> others;
};

// Holds the calling thread (and the threads and processes it starts) to some CPUs while it
// lives.
class ThreadPlacement {
 public:
  explicit ThreadPlacement(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    held_ = ::pthread_getaffinity_np(::pthread_self(), sizeof before_, &before_) == 0;
    const cpu_set_t set = cpuSetOf(cpus);
    if (held_) ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
  }
  ~ThreadPlacement() {
    if (held_) ::pthread_setaffinity_np(::pthread_self(), sizeof before_, &before_);
  }
  ThreadPlacement(const ThreadPlacement&) = delete;
  ThreadPlacement& operator=(const ThreadPlacement&) = delete;

 private:
  cpu_set_t before_{};
  bool held_ = false;
};

// A process that keeps one CPU busy until it is ended.
class Spinner {
 public:
  explicit Spinner(int cpu) {
    const cpu_set_t set = cpuSetOf({cpu});
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::sched_setaffinity(0, sizeof set, &set);
      volatile unsigned long turns = 0;
      for (;;) turns = turns + 1;
    }
  }
  ~Spinner() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  Spinner(const Spinner&) = delete;
  Spinner& operator=(const Spinner&) = delete;

  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// ---- ports ---------------------------------------------------------------------------------

// The local ports of the listening sockets in one of the system's tables, with their inodes.
std::vector<std::pair<unsigned, std::string>> listeningSockets(const std::string& table) {
  std::vector<std::pair<unsigned, std::string>> found;
  std::ifstream file(table);
  std::string line;
  std::getline(file, line);  // the heading
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    const auto colon = local.rfind(':');
    if (state != "0A" || colon == std::string::npos) continue;
    found.emplace_back(static_cast<unsigned>(std::strtoul(local.c_str() + colon + 1, nullptr, 16)), inode);
  }
  return found;
}

bool anyoneListensOn(unsigned port) {
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"})
    for (const auto& [listening, inode] : listeningSockets(table))
      if (listening == port) return true;
  return false;
}

// A port that nothing listens on now, outside the range the system gives outgoing connections
// (so that no connection made meanwhile by anyone takes it), or 0.
unsigned candidatePort(std::mt19937& random) {
  unsigned low = 32768, high = 60999;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
  const bool below = low > 12000;
  std::uniform_int_distribution<unsigned> pick(below ? 10000 : high + 1, below ? low - 1 : 65535);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const unsigned port = pick(random);
    if (!anyoneListensOn(port)) return port;
  }
  return 0;
}

// ---- the machines --------------------------------------------------------------------------

// The status request a window sends its machine as it opens, from its start on.
const Bytes StatusRequest(CommandTemplate::MachineStatusRequest.begin() + frames::LeadingZeroCount,
                          CommandTemplate::MachineStatusRequest.end());

std::string machineAddress(int index) {
  return "127.0." + std::to_string(1 + index / 250) + "." + std::to_string(1 + index % 250);
}

// The machines, plain sockets polled by one thread: each connects from its own address,
// answers every status request with its status frame, reads and drops everything else, and
// stays connected until the program lets it go or the hall is ended.
class Hall {
 public:
  Hall(int count, unsigned port, std::vector<int> cpus) : count_(count), port_(port), cpus_(std::move(cpus)) {
    thread_ = std::thread([this] { run(); });
  }
  ~Hall() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (const Machine& machine : machines_)
      if (machine.fd >= 0) ::close(machine.fd);
  }
  Hall(const Hall&) = delete;
  Hall& operator=(const Hall&) = delete;

  int asked() const { return asked_; }
  int failed() const { return failed_; }
  bool connecting() const { return connecting_; }

 private:
  struct Machine {
    int fd = -1;
    bool connected = false;
    bool asked = false;
    bool gone = false;
    Bytes tail;  // the last bytes read, in which a request cut by a read begins
    Bytes status;
  };

  void connectAll() {
    machines_.resize(static_cast<std::size_t>(count_));
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port_));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count_; ++i) {
      Machine& machine = machines_[static_cast<std::size_t>(i)];
      MachineProfile profile;
      profile.designNumber = static_cast<std::uint16_t>(1 + i % 99);
      profile.designName = QByteArray("HALL") + QByteArray::number(i % 10000).rightJustified(4, '0');
      profile.stitches = 20000 + static_cast<std::uint32_t>(i);
      profile.progress = static_cast<std::uint32_t>(i * 10);
      machine.status = MachineFrames::status(profile);
      machine.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      // The port is taken at connect: thousands of sockets bound first would each hold one.
      const int on = 1;
      ::setsockopt(machine.fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
      sockaddr_in local{};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = ::inet_addr(machineAddress(i).c_str());
      const bool started =
          machine.fd >= 0 && ::bind(machine.fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
          (::connect(machine.fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0 || errno == EINPROGRESS);
      if (!started) fail(machine);
    }
    connecting_ = false;
  }

  void fail(Machine& machine) {
    machine.gone = true;
    ++failed_;
  }

  void answer(Machine& machine) {
    if (!machine.asked) {
      machine.asked = true;
      ++asked_;
    }
    ::send(machine.fd, machine.status.data(), machine.status.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }

  void read(Machine& machine) {
    std::uint8_t buffer[16384];
    for (;;) {
      const ssize_t got = ::recv(machine.fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        machine.gone = true;  // the program let it go
        return;
      }
      if (got < 0) return;
      Bytes seen = machine.tail;
      seen.insert(seen.end(), buffer, buffer + got);
      for (auto at = std::search(seen.begin(), seen.end(), StatusRequest.begin(), StatusRequest.end()); at != seen.end();
           at = std::search(at + 1, seen.end(), StatusRequest.begin(), StatusRequest.end()))
        answer(machine);
      const std::size_t keep = std::min(seen.size(), StatusRequest.size() - 1);
      machine.tail.assign(seen.end() - static_cast<std::ptrdiff_t>(keep), seen.end());
    }
  }

  void run() {
    if (!cpus_.empty()) {
      const cpu_set_t set = cpuSetOf(cpus_);
      ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
    }
    connectAll();
    std::vector<pollfd> watched;
    std::vector<Machine*> watchedMachines;
    while (!stop_) {
      watched.clear();
      watchedMachines.clear();
      for (Machine& machine : machines_) {
        if (machine.gone) continue;
        watched.push_back({machine.fd, static_cast<short>(POLLIN | (machine.connected ? 0 : POLLOUT)), 0});
        watchedMachines.push_back(&machine);
      }
      if (watched.empty()) {
        pause(20);
        continue;
      }
      if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
      for (std::size_t i = 0; i < watched.size(); ++i) {
        Machine& machine = *watchedMachines[i];
        const short events = watched[i].revents;
        if (!events) continue;
        if (!machine.connected && (events & (POLLOUT | POLLERR | POLLHUP))) {
          int error = 0;
          socklen_t size = sizeof error;
          ::getsockopt(machine.fd, SOL_SOCKET, SO_ERROR, &error, &size);
          if (error != 0) {
            fail(machine);
            continue;
          }
          machine.connected = true;
        }
        if (events & (POLLIN | POLLHUP | POLLERR)) read(machine);
      }
    }
  }

  const int count_;
  const unsigned port_;
  const std::vector<int> cpus_;
  std::vector<Machine> machines_;
  std::atomic<int> asked_{0};
  std::atomic<int> failed_{0};
  std::atomic<bool> connecting_{true};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// ---- the program ---------------------------------------------------------------------------

struct ProgramFolders {
  fs::path home;
  fs::path runtime() const { return home / "run"; }
  fs::path config() const { return home / "config"; }
  fs::path settings() const { return home / "config" / "Zorvo" / "ZorvoEth.ini"; }
  fs::path data() const { return home / "data"; }
  fs::path lock() const { return runtime() / "zorvolan.lock"; }
};

// A fresh start: no lock, no settings but the port, an empty data folder.
void prepareFolders(const ProgramFolders& folders, unsigned port) {
  std::error_code ignored;
  for (const fs::path& path : {folders.runtime(), folders.config(), folders.data(), folders.home / "share"})
    fs::remove_all(path, ignored);
  fs::create_directories(folders.runtime());
  fs::permissions(folders.runtime(), fs::perms::owner_all);
  fs::create_directories(folders.settings().parent_path());
  fs::create_directories(folders.data());
  fs::create_directories(folders.home / "share");
  std::ofstream(folders.settings()) << "[ETHPORT]\nethPortNumber=" << port << "\n";
}

// The program, started by fork and exec so that it is held to its CPU from its first
// instruction (every thread it starts inherits that); its stderr is read on a thread of ours.
class Program {
 public:
  ~Program() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (reader_.joinable()) reader_.join();
  }

  bool start(const ProgramFolders& folders, int cpu) {
    std::vector<std::string> env = {
        "HOME=" + folders.home.string(),
        "XDG_RUNTIME_DIR=" + folders.runtime().string(),
        "XDG_CONFIG_HOME=" + folders.config().string(),
        "XDG_DATA_HOME=" + (folders.home / "share").string(),
        "XDG_CACHE_HOME=" + (folders.home / "cache").string(),
        "QT_QPA_PLATFORM=offscreen",
    };
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {ZV_LAN_PROGRAM, "--data-dir", folders.data().string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const cpu_set_t set = cpuSetOf({cpu});
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return false;
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (cpu >= 0) ::sched_setaffinity(0, sizeof set, &set);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(channel[1], STDERR_FILENO);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(channel[1]);
    if (quiet >= 0) ::close(quiet);
    if (pid_ < 0) {
      ::close(channel[0]);
      return false;
    }
    reader_ = std::thread([this, fd = channel[0]] {
      char buffer[4096];
      for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        std::lock_guard lock(mutex_);
        errors_.append(buffer, static_cast<std::size_t>(got));
      }
      ::close(fd);
    });
    return true;
  }

  pid_t pid() const { return pid_; }

  bool alive() {
    if (ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    ended_ = true;
    status_ = status;
    return false;
  }

  // The program's own socket listens on the port: its inode is among the process's descriptors.
  bool listensOn(unsigned port) const {
    std::set<std::string> wanted;
    for (const auto& [listening, inode] : listeningSockets("/proc/" + std::to_string(pid_) + "/net/tcp"))
      if (listening == port) wanted.insert("socket:[" + inode + "]");
    if (wanted.empty()) return false;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
      std::error_code unreadable;
      if (wanted.count(fs::read_symlink(entry.path(), unreadable).string())) return true;
    }
    return false;
  }

  // CPU seconds of every thread of the program.
  double cpuSeconds() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    // Fields 3 to 15 follow the name; utime and stime are the 12th and 13th of them.
    for (int i = 0; i < 13 && fields >> field; ++i)
      if (i >= 11) ticks += std::strtod(field.c_str(), nullptr);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

  // Seconds from now until the process has ended (it is waited for at most `bound` seconds,
  // then killed: negative).
  double secondsUntilEnded(double bound) {
    const double start = monotonicSeconds();
    double ended = -1;
    int status = 0;
#ifdef SYS_pidfd_open
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
#else
    const int watch = -1;
#endif
    if (watch >= 0) {
      pollfd exit{watch, POLLIN, 0};
      int left = static_cast<int>(bound * 1000);
      while (left > 0) {
        const int ready = ::poll(&exit, 1, left);
        if (ready > 0) {
          ended = monotonicSeconds() - start;
          break;
        }
        if (ready < 0 && errno != EINTR) break;
        left = static_cast<int>((start + bound - monotonicSeconds()) * 1000);
      }
      ::close(watch);
      if (ended >= 0) ::waitpid(pid_, &status, 0);
    } else {
      while (monotonicSeconds() - start < bound) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          ended = monotonicSeconds() - start;
          break;
        }
        pause(1);
      }
    }
    if (ended < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    ended_ = true;
    status_ = status;
    return ended;
  }

  // 128 + the signal when a signal ended it.
  int exitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_); }

  // Everything the program wrote to stderr; once it has ended.
  std::string errors() {
    if (reader_.joinable()) reader_.join();
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::string errors_;
};

// ---- what the ending left ------------------------------------------------------------------

struct Logs {
  int files = 0;
  int loggedOut = 0;  // newest line "Log-out"
};

Logs machineLogs(const fs::path& data) {
  Logs logs;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(data, error)) {
    if (entry.path().extension() != ".lgh") continue;
    ++logs.files;
    std::ifstream file(entry.path(), std::ios::binary);
    std::string newest;
    std::getline(file, newest);
    while (!newest.empty() && (newest.back() == '\r' || newest.back() == ' ')) newest.pop_back();
    const std::string logOut = "Log-out";
    if (newest.size() >= logOut.size() && newest.compare(newest.size() - logOut.size(), logOut.size(), logOut) == 0)
      ++logs.loggedOut;
  }
  return logs;
}

int countLogs(const fs::path& data) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(data, error))
    if (entry.path().extension() == ".lgh") ++count;
  return count;
}

// The settings hold WSTATE/mstate: the main window stored its state as it closed.
bool windowStateStored(const fs::path& settings) {
  std::ifstream file(settings);
  std::string line;
  bool inSection = false;
  while (std::getline(file, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line.front() == '[') inSection = line == "[WSTATE]";
    else if (inSection && line.rfind("mstate=", 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream split(text);
  for (std::string line; std::getline(split, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// ---- one ending ----------------------------------------------------------------------------

struct Ending {
  std::string failure;  // the run could not be made; the figures below are not set
  double seconds = -1;  // negative: it had not ended after the bound
  int exitCode = -1;
  std::vector<std::string> errorLines;
  Logs logs;
  bool lockFreed = false;
  bool windowStateStored = false;
  double windowsSeconds = 0;
  bool quiet = false;
};

// The program started and listening on a port of its own (the folders are prepared afresh
// for each start), or null with the failure told.
std::unique_ptr<Program> startListening(const ProgramFolders& folders, int cpu, unsigned& port, std::string& failure) {
  static std::mt19937 random(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)));
  for (int attempt = 0; attempt < 5; ++attempt) {
    port = candidatePort(random);
    if (port == 0) {
      failure = "no free port";
      return nullptr;
    }
    prepareFolders(folders, port);
    auto program = std::make_unique<Program>();
    if (!program->start(folders, cpu)) {
      failure = "the program could not be started";
      return nullptr;
    }
    const double start = monotonicSeconds();
    while (monotonicSeconds() - start < 60 && program->alive()) {
      if (program->listensOn(port)) return program;
      pause(20);
    }
    if (!program->alive()) {
      failure = "the program ended at start: " + program->errors();
      return nullptr;
    }
    // Someone took the port meanwhile: the program cannot listen there (and says so in a box).
  }
  failure = "the program did not listen on any of 5 ports";
  return nullptr;
}

Ending endOnce(int machineCount, const CpuPlan& plan) {
  Ending ending;
  OwnedBenchFolder folder;
  if (folder.path().empty()) {
    ending.failure = "no folder";
    return ending;
  }
  const ProgramFolders folders{folder.path()};
  std::unique_ptr<Spinner> spinner;
  if (plan.shared) {
    spinner = std::make_unique<Spinner>(plan.programCpu);
    if (!spinner->running()) {
      ending.failure = "the spinning process could not be started";
      return ending;
    }
  }
  unsigned port = 0;
  const std::unique_ptr<Program> started = startListening(folders, plan.programCpu, port, ending.failure);
  if (!started) return ending;
  Program& program = *started;

  const double connected = monotonicSeconds();
  auto hall = std::make_unique<Hall>(machineCount, port, plan.others);
  // Every window has opened: it asked its machine for its status as it did. Given up when no
  // further window has opened for a minute.
  int asked = 0;
  double grew = monotonicSeconds();
  while (program.alive() && (hall->connecting() || hall->asked() + hall->failed() < machineCount)) {
    if (hall->asked() != asked) {
      asked = hall->asked();
      grew = monotonicSeconds();
    }
    if (monotonicSeconds() - grew > 60) break;
    pause(20);
  }
  ending.windowsSeconds = monotonicSeconds() - connected;
  if (hall->asked() < machineCount || !program.alive()) {
    ending.failure = std::to_string(hall->asked()) + " of " + std::to_string(machineCount) +
                     " machines were asked for their status (" + std::to_string(hall->failed()) +
                     " could not connect)" + (program.alive() ? "" : "; the program ended: " + program.errors());
    return ending;
  }
  // Every window has its machine's status and has written its first line.
  const double logsStart = monotonicSeconds();
  int logs = 0;
  while ((logs = countLogs(folders.data())) < machineCount && monotonicSeconds() - logsStart < 60) pause(100);
  if (logs < machineCount) {
    ending.failure = "only " + std::to_string(logs) + " of " + std::to_string(machineCount) + " windows wrote a log line";
    return ending;
  }
  // The program has gone quiet: the windows are placed and painted.
  const double quietStart = monotonicSeconds();
  while (!ending.quiet && monotonicSeconds() - quietStart < 30) {
    const double before = program.cpuSeconds();
    pause(250);
    ending.quiet = program.cpuSeconds() - before < 0.0125;
  }

  ::kill(program.pid(), SIGTERM);
  ending.seconds = program.secondsUntilEnded(EndBoundSeconds);
  ending.exitCode = ending.seconds < 0 ? -1 : program.exitCode();
  hall.reset();
  ending.errorLines = linesOf(program.errors());
  ending.logs = machineLogs(folders.data());
  ending.lockFreed = !fs::exists(folders.lock());
  ending.windowStateStored = windowStateStored(folders.settings());
  return ending;
}

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", value);
  return text;
}

void EndingHall(benchmark::State& state, bool sharedCpu) {
  raiseDescriptorLimit();
  const int machineCount = static_cast<int>(state.range(0));
  CpuPlan plan;
  if (sharedCpu) {
    const std::vector<int> cpus = allowedCpus();
    if (cpus.size() < 2) {
      state.SkipWithError("one CPU shared with a busy process needs a second CPU for the machines");
      return;
    }
    plan.shared = true;
    plan.programCpu = cpus.back();
    plan.others.assign(cpus.begin(), cpus.end() - 1);
  }
  // The benchmark's own waits run beside the machines, never on the program's CPU.
  ThreadPlacement placement(plan.others);
  const std::string variant = sharedCpu ? "one shared CPU (" + std::to_string(plan.programCpu) + ")" : "unpinned";

  std::vector<double> endings, windows;
  int exitCode = 0;
  int fewestLogOuts = machineCount;
  int runs = 0, locksFreed = 0, statesStored = 0, errorLines = 0;
  for (auto _ : state) {
    const Ending ending = endOnce(machineCount, plan);
    if (!ending.failure.empty()) {
      std::fprintf(stderr, "ending_hall %s, %d machines: %s\n", variant.c_str(), machineCount, ending.failure.c_str());
      state.SkipWithError(ending.failure.c_str());
      return;
    }
    ++runs;
    const bool ended = ending.seconds >= 0;
    endings.push_back(ended ? ending.seconds : EndBoundSeconds);
    windows.push_back(ending.windowsSeconds);
    state.SetIterationTime(endings.back());
    if (ending.exitCode != 0) exitCode = ending.exitCode;
    fewestLogOuts = std::min(fewestLogOuts, ending.logs.loggedOut);
    locksFreed += ending.lockFreed;
    statesStored += ending.windowStateStored;
    errorLines = std::max(errorLines, static_cast<int>(ending.errorLines.size()));

    std::fprintf(stderr,
                 "ending_hall %s, %d machines: %s, exit %d, Log-out newest in %d of %d logs (%d log files), "
                 "lock %s, WSTATE/mstate %s; windows up in %.1f s%s; stderr %zu line(s)%s\n",
                 variant.c_str(), machineCount,
                 ended ? ("ended in " + seconds(ending.seconds)).c_str() : "NOT ENDED after 120 s (killed)",
                 ending.exitCode, ending.logs.loggedOut, machineCount, ending.logs.files,
                 ending.lockFreed ? "freed" : "LEFT", ending.windowStateStored ? "stored" : "MISSING",
                 ending.windowsSeconds, ending.quiet ? "" : " (never quiet)", ending.errorLines.size(),
                 ending.errorLines.empty() ? "" : ":");
    for (std::size_t i = 0; i < ending.errorLines.size() && i < 5; ++i)
      std::fprintf(stderr, "    %s\n", ending.errorLines[i].c_str());
  }
  state.counters["machines"] = machineCount;
  state.counters["ending_s"] = medianOf(endings);
  state.counters["ending_s_max"] = endings.empty() ? 0 : *std::max_element(endings.begin(), endings.end());
  state.counters["exit_code"] = exitCode;
  state.counters["logouts"] = fewestLogOuts;
  state.counters["lock_freed"] = runs ? static_cast<double>(locksFreed) / runs : 0;
  state.counters["mstate_stored"] = runs ? static_cast<double>(statesStored) / runs : 0;
  state.counters["stderr_lines"] = errorLines;
  state.counters["windows_s"] = medianOf(windows);
}

int envNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

void machineCounts(benchmark::internal::Benchmark* bench) {
  if (const int machines = envNumber("ZV_ENDING_MACHINES", 0)) {
    bench->Arg(machines);
  } else {
    bench->Arg(2000);
    bench->Arg(1000);
  }
  bench->Iterations(envNumber("ZV_ENDING_RUNS", 3));
}

BENCHMARK_CAPTURE(EndingHall, unpinned, false)->Apply(machineCounts)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EndingHall, one_shared_cpu, true)->Apply(machineCounts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
