// One broken machine that sends frames without pause, as fast as its connection takes them,
// beside three machines that ask for the folder listing every 100 ms. The LAN program runs as
// a process of its own (the release ZORVOLAN, offscreen, with a folder of its own for its
// settings and data), so that its memory is its own and its threads are its own.
//
// Three floods, each named in the output with what it sends:
//   StatusFlood       only status frames M "PI" (the design number changes with every frame, so
//                     the design line changes with every frame; seven designs in turn)
//   ErrorStopMix      the flood this benchmark was made for: over any 20 frames 3 status frames,
//                     7 error stops M "DSE" (each a dated line in the machine's log, and the log
//                     file written again) and 10 progress reports
//   MixWithoutErrors  the same mix with busy and ready states (M "DDD", "DSN") in place of the
//                     error stops: nothing reaches the log, so it runs far faster and is no
//                     measure of that flood
//
// Reported:
//   listing_ms_median, listing_ms_max  the other machines' waits for their listing during the
//                                      flood (target 500 ms at most); listings: how many
//   listing_ms_quiet                   the longest wait before the flood, for comparison
//   listed_entries                     entries in a listing (the shared folder holds 41)
//   frames                             the frames the flooding machine sent; each flood ends
//                                      with a listing request of its own, whose answer comes
//                                      after the program has handled every frame before it
//   frames/s                           frames handled a second: frames over the time from the
//                                      flood's start to that answer
//   frames_written/s                   frames taken by the connection a second while it was
//                                      sent to (more than the program handles: the rest waits
//                                      in the socket's buffers)
//   drain_s                            from the flood's last frame to that answer
//   error_stops/s                      of the frames handled the error stops (log lines) a second
//   text_requests_per_status           production-text requests ('p' "CESPD") the flooding
//                                      machine got, per status frame it sent
//   rss_mb_start                       the program's resident memory before the flood
//   rss_mb_5s, rss_mb_50pct, rss_mb_end  at 5 s, half-way and at the end of the flood
//   growth_bytes_per_frame             (rss_mb_end - rss_mb_5s) over the frames sent between
//   rss_mb_after_quiet                 5 s after the flood, the machine still connected
//   rss_mb_after_leaving               3 s after the machine has left
//   program_cpu_s, ui_thread_cpu_s     the program's CPU from the flood's start until it has
//                                      handled it (all its threads; its windows' thread alone)
//
// The flood lasts 40 s (StatusFlood) and 180 s (both mixes); ZV_FLOOD_SECONDS sets another
// length for all. The RSS timeline, one line a second, goes to stderr with ZV_FLOOD_TRACE=1.
// ZV_FLOOD_CACHE=N starts the program with N designs in its design-list cache (sent to other
// machines), which every status frame looks its design up in; none by default.
// ZV_FLOOD_WRAPPER runs the program under a tool, e.g. ZV_FLOOD_WRAPPER="heaptrack -o /tmp/flood"
// (the figures are then the program's, found below the tool).
// The program's error output (and its tool's) is shown once the program has ended.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/EventLoopWait.h"
#include "common/protocol/transfer/DesignListCache.h"
#include "tools/simulator/FolderRequests.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SimulatedBrowser.h"
#include "tools/simulator/SimulatedMachine.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int Askers = 3;

// ---- the program ---------------------------------------------------------------------------

// A port nobody listens on now (the system's choice): one to try, not one to count on.
quint16 freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  quint16 port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

class Program {
 public:
  explicit Program(const fs::path& home) : home_(home) {
    fs::create_directories(home / "config" / "Zorvo");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    const fs::path shared = home / "shared";
    fs::create_directories(shared / "FOLDER");
    // A shared folder as a hall has it: some designs and a folder.
    for (int i = 0; i < 40; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "DSN%03d.DST", i);
      std::ofstream(shared / name, std::ios::binary) << std::string(512, 'x');
    }
    if (const char* entries = std::getenv("ZV_FLOOD_CACHE")) {
      DesignListCache cache(home / "zvdata", nullptr);
      fs::create_directories(home / "zvdata");
      for (int i = 0; i < std::atoi(entries); ++i) {
        SentDesign sent;
        sent.designPath = (shared / ("SENT" + std::to_string(i) + ".DST")).string();
        sent.readPath = sent.designPath;
        sent.machineAddress = "127.0.1." + std::to_string(1 + i % 200);
        sent.machineHost = sent.machineAddress;
        sent.driveType = 3;
        cache.CountSentDesign(sent);
      }
    }
  }
  ~Program() { stop(); }

  // The program takes the port its settings name. Anything on the host may take a port found
  // free before the program listens on it: then it is started again on another.
  bool start() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      port_ = freePort();
      if (port_ == 0) return false;
      std::ofstream(home_ / "config" / "Zorvo" / "ZorvoEth.ini")
          << "[ETHPORT]\nethPortNumber=" << port_ << "\n[ACCESSPATH]\nAccessFolder=" << (home_ / "shared").string()
          << "\n";
      switch (startOnce()) {
        case Listening::Yes:
          return true;
        case Listening::Taken:
          stop();
          continue;
        case Listening::NotYet:
          return false;
      }
    }
    return false;
  }

  quint16 port() const { return port_; }

  void stop() {
    if (spawned_ <= 0) return;
    ::kill(pid_ > 0 ? pid_ : spawned_, SIGTERM);
    int status = 0;
    // A tool around the program may take its time to write what it found.
    for (int i = 0; i < 1200 && ::waitpid(spawned_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (::waitpid(spawned_, &status, WNOHANG) == 0) {
      if (pid_ > 0) ::kill(pid_, SIGKILL);
      ::kill(spawned_, SIGKILL);
      ::waitpid(spawned_, &status, 0);
    }
    spawned_ = 0;
    pid_ = 0;
    std::ifstream errors(errorsPath());
    std::cerr << errors.rdbuf() << std::flush;
    fs::remove(errorsPath());
  }

  pid_t pid() const { return pid_; }

  double rssMegabytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
  }

  // CPU seconds of the whole program, or of its windows' thread (the first thread).
  double cpuSeconds(bool windowsThreadOnly) const {
    const std::string path = "/proc/" + std::to_string(pid_) +
                             (windowsThreadOnly ? "/task/" + std::to_string(pid_) + "/stat" : "/stat");
    std::ifstream file(path);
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

 private:
  fs::path errorsPath() const { return home_ / "program.err"; }
  enum class Listening { NotYet, Yes, Taken };

  Listening startOnce() {
    std::vector<std::string> env = {
        "HOME=" + home_.string(),
        "XDG_RUNTIME_DIR=" + (home_ / "run").string(),
        "XDG_CONFIG_HOME=" + (home_ / "config").string(),
        "XDG_DATA_HOME=" + (home_ / "data").string(),
        "XDG_CACHE_HOME=" + (home_ / "cache").string(),
        "QT_QPA_PLATFORM=offscreen",
        // The link says on the error output which port it listens on, or that it cannot.
        "QT_LOGGING_RULES=zorvo.link.info=true",
    };
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words;
    if (const char* wrapper = std::getenv("ZV_FLOOD_WRAPPER")) {
      std::istringstream split(wrapper);
      for (std::string word; split >> word;) words.push_back(word);
    }
    words.insert(words.end(), {ZV_LAN_PROGRAM, "--data-dir", (home_ / "zvdata").string()});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The error output goes to a file (shown once the program has ended): this start's part
    // of it says whether the program listens.
    const std::string errors = errorsPath().string();
    const auto errorsBefore = fs::exists(errorsPath()) ? fs::file_size(errorsPath()) : 0;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int spawned = ::posix_spawnp(&spawned_, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      spawned_ = 0;
      return Listening::NotYet;
    }
    pid_ = 0;
    const std::string listening = "listening on port " + std::to_string(port_) + " ";
    const std::string taken = "cannot listen on port " + std::to_string(port_) + " ";
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      if (pid_ == 0) pid_ = descendantNamed(spawned_, "ZORVOLAN");
      std::ifstream file(errorsPath());
      file.seekg(static_cast<std::streamoff>(errorsBefore));
      const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (said.find(taken) != std::string::npos) return Listening::Taken;
      if (pid_ > 0 && said.find(listening) != std::string::npos) return Listening::Yes;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Listening::NotYet;
  }

  // The program itself when a tool started it: the first process below `root` of that name
  // (the root itself when it has the name); 0 while there is none yet.
  static pid_t descendantNamed(pid_t root, const std::string& name) {
    struct Process {
      pid_t pid, parent;
      std::string name;
    };
    std::vector<Process> processes;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string id = entry.path().filename().string();
      if (id.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream file(entry.path() / "stat");
      std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      const auto open = text.find('(');
      const auto close = text.rfind(')');
      if (open == std::string::npos || close == std::string::npos || close + 4 >= text.size()) continue;
      processes.push_back({static_cast<pid_t>(std::atoi(id.c_str())),
                           static_cast<pid_t>(std::atoi(text.c_str() + close + 4)),
                           text.substr(open + 1, close - open - 1)});
    }
    std::vector<pid_t> family{root};
    for (std::size_t i = 0; i < family.size(); ++i)
      for (const Process& process : processes) {
        if (process.pid == family[i] && process.name == name) return process.pid;
        if (process.parent == family[i]) family.push_back(process.pid);
      }
    return 0;
  }

  fs::path home_;
  quint16 port_ = 0;
  pid_t spawned_ = 0;
  pid_t pid_ = 0;
};

// ---- the flooding machine ------------------------------------------------------------------

enum class Flood { StatusOnly, ErrorStops, NoErrors };

// What each flood sends, as the output names it.
const char* floodLabel(Flood flood) {
  switch (flood) {
    case Flood::StatusOnly:
      return "status frames only";
    case Flood::ErrorStops:
      return "per 20 frames: 3 status, 7 error stops (logged), 10 progress";
    case Flood::NoErrors:
      return "per 20 frames: 3 status, 7 busy/ready states (nothing logged), 10 progress";
  }
  return "";
}

// Error codes with texts of their own, in turn, so that the log lines differ.
constexpr std::uint16_t ErrorStopCodes[] = {60, 61, 20, 190, 55, 18, 112};
constexpr int StateSlots = 7;  // of the mix's 20

// The frames the flooding machine sends, over and over; `frameEnds` the offset after each.
QByteArray floodCycle(Flood flood, std::vector<qsizetype>& frameEnds) {
  QByteArray cycle;
  constexpr int Frames = 1400;  // a whole number of the 7 designs, the 7 codes and the mix's 20 slots
  for (int k = 0; k < Frames; ++k) {
    Bytes frame;
    const int slot = (k * 7) % 20;
    if (flood == Flood::StatusOnly || slot < 3) {
      MachineProfile profile;
      profile.designNumber = static_cast<std::uint16_t>(1 + k % 7);
      profile.designName = QByteArray("FLOOD0") + QByteArray::number(k % 7);
      profile.stitches = 20000 + static_cast<std::uint32_t>(k % 7);
      profile.progress = static_cast<std::uint32_t>(2000 + k * 10);
      frame = MachineFrames::status(profile);
    } else if (slot < 3 + StateSlots) {
      if (flood == Flood::ErrorStops)
        frame = MachineFrames::state(QByteArray("DSE"), ErrorStopCodes[k % std::size(ErrorStopCodes)]);
      else
        frame = MachineFrames::state(slot % 2 ? QByteArray("DDD") : QByteArray("DSN"));
    } else {
      frame = MachineFrames::progress(static_cast<std::uint32_t>(2000 + k * 10));
    }
    cycle.append(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
    frameEnds.push_back(cycle.size());
  }
  return cycle;
}

// A plain socket on a thread of its own: writes whenever the connection takes more, reads and
// counts what the program sends it (a machine that stopped reading would hold the program's
// answers in its buffers instead). The flood ends after a whole frame with a request for the
// folder listing: the program handles a machine's frames in turn, so its answer says that every
// frame sent before it has been handled.
class FloodingMachine {
 public:
  using Clock = std::chrono::steady_clock;

  FloodingMachine(quint16 port, Flood flood) : cycle_(floodCycle(flood, frameEnds_)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr("127.0.0.2");
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                 ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    thread_ = std::thread([this] { run(); });
  }
  ~FloodingMachine() { leave(); }

  bool connected() const { return connected_; }
  void startFlood() { sending_ = true; }
  // The flood's last frame is finished, then the listing asked for.
  void endFlood() { ending_ = true; }
  bool listingAnswered() const { return answered_; }
  // When the flood's last byte was sent, and when the listing's answer came.
  Clock::time_point lastSent() const { return lastSent_; }
  Clock::time_point answeredAt() const { return answeredAt_; }
  void leave() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Whole frames sent.
  std::int64_t framesSent() const {
    const std::int64_t bytes = bytesSent_.load();
    const auto inCycle = static_cast<qsizetype>(bytes % cycle_.size());
    return bytes / cycle_.size() * static_cast<std::int64_t>(frameEnds_.size()) +
           (std::upper_bound(frameEnds_.begin(), frameEnds_.end(), inCycle) - frameEnds_.begin());
  }
  std::int64_t bytesReceived() const { return bytesReceived_; }
  std::int64_t textRequests() const { return textRequests_; }
  bool closedByProgram() const { return closed_; }

 private:
  void run() {
    if (!connected_) return;
    static const QByteArray request = QByteArray::fromHex("55 3C 55 70 07 00 43 45 53 50 44");
    const Bytes listing = FolderRequests::list();
    FolderRequests::PcFrameSplitter splitter;
    QByteArray tail;
    std::vector<char> buffer(65536);
    qsizetype offset = 0;
    while (!stop_) {
      pollfd watch{fd_, static_cast<short>(POLLIN | (sending_ ? POLLOUT : 0)), 0};
      if (::poll(&watch, 1, 20) <= 0) continue;
      if (watch.revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t got = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
          closed_ = true;
          return;
        }
        if (got > 0) {
          bytesReceived_ += got;
          tail.append(buffer.data(), got);
          textRequests_ += tail.count(request);
          tail = tail.right(request.size() - 1);
          if (asked_ && !answered_)
            for (const QByteArray& frame : splitter.feed(QByteArray(buffer.data(), got)))
              if (FolderRequests::listingIn(frame)) {
                answeredAt_ = Clock::now();
                answered_ = true;
              }
        }
      }
      if (ending_ && sending_ && std::binary_search(frameEnds_.begin(), frameEnds_.end(), offset ? offset : cycle_.size())) {
        // A whole frame is the last: now the listing request, whole (a few bytes a connection
        // that takes anything takes at once).
        sending_ = false;
        lastSent_ = Clock::now();
        std::size_t written = 0;
        while (written < listing.size() && !stop_) {
          const ssize_t sent = ::send(fd_, listing.data() + written, listing.size() - written, MSG_NOSIGNAL);
          if (sent < 0 && errno != EINTR) return;
          if (sent > 0) written += static_cast<std::size_t>(sent);
        }
        asked_ = true;
        continue;
      }
      if (sending_ && (watch.revents & POLLOUT)) {
        qsizetype size = std::min<qsizetype>(cycle_.size() - offset, 65536);
        // While ending, no further than the end of the frame under way.
        if (ending_) size = *std::upper_bound(frameEnds_.begin(), frameEnds_.end(), offset) - offset;
        const ssize_t sent = ::send(fd_, cycle_.constData() + offset, static_cast<std::size_t>(size),
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
          bytesSent_ += sent;
          offset = (offset + sent) % cycle_.size();
        }
      }
    }
  }

  std::vector<qsizetype> frameEnds_;
  QByteArray cycle_;
  int fd_ = -1;
  bool connected_ = false;
  std::atomic<bool> sending_{false};
  std::atomic<bool> ending_{false};
  std::atomic<bool> asked_{false};
  std::atomic<bool> answered_{false};
  Clock::time_point lastSent_{};  // written before answered_ is set, read after it is seen
  Clock::time_point answeredAt_{};
  std::atomic<bool> stop_{false};
  std::atomic<bool> closed_{false};
  std::atomic<std::int64_t> bytesSent_{0};
  std::atomic<std::int64_t> bytesReceived_{0};
  std::atomic<std::int64_t> textRequests_{0};
  std::thread thread_;
};

// ---- the machines asking for the listing ---------------------------------------------------

// Asks for the listing of the PC's shared folder every 100 ms (not again while an answer is
// outstanding) and notes each wait. Lives on the benchmark's thread, which does nothing else.
class ListingAsker {
 public:
  ListingAsker(quint16 port, const QHostAddress& from) {
    machine_.setStateReply("DSN", 0);
    browser_ = new SimulatedBrowser(&machine_);
    QObject::connect(browser_, &SimulatedBrowser::listingReceived, &machine_, [this] {
      if (!waiting_) return;
      waiting_ = false;
      if (recording_) waits_.push_back(static_cast<double>(asked_.nsecsElapsed()) / 1e6);
    });
    machine_.connectToServer(QHostAddress::LocalHost, port, from);
    ticker_.setInterval(100);
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
      if (waiting_) return;
      waiting_ = true;
      asked_.start();
      browser_->requestListing();
    });
  }
  bool asked() const { return !machine_.received().isEmpty(); }
  int entries() const { return static_cast<int>(browser_->listing().size()); }
  void start() {
    waits_.clear();
    recording_ = true;
    ticker_.start();
  }
  // An answer still outstanding counts with its wait so far.
  std::vector<double> stop() {
    ticker_.stop();
    if (waiting_ && recording_) waits_.push_back(static_cast<double>(asked_.nsecsElapsed()) / 1e6);
    recording_ = false;
    return waits_;
  }
  bool settled() const { return !waiting_; }

 private:
  SimulatedMachine machine_;
  SimulatedBrowser* browser_ = nullptr;
  QTimer ticker_;
  QElapsedTimer asked_;
  bool waiting_ = false;
  bool recording_ = false;
  std::vector<double> waits_;
};

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void runFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  runUntil([&] { return clock.elapsed() >= milliseconds; }, milliseconds + 1000);
}

void runFlood(benchmark::State& state, Flood kind) {
  const bool statusOnly = kind == Flood::StatusOnly;
  int seconds = static_cast<int>(state.range(0));
  if (const char* chosen = std::getenv("ZV_FLOOD_SECONDS")) seconds = std::max(6, std::atoi(chosen));
  const bool trace = std::getenv("ZV_FLOOD_TRACE") != nullptr;
  for (auto _ : state) {
    OwnedBenchFolder folder;
    if (folder.path().empty()) {
      state.SkipWithError("no folder");
      return;
    }
    Program program(folder.path());
    if (!program.start()) {
      state.SkipWithError("the program did not start listening");
      return;
    }
    const quint16 port = program.port();
    std::vector<std::unique_ptr<ListingAsker>> askers;
    for (int i = 0; i < Askers; ++i)
      askers.push_back(
          std::make_unique<ListingAsker>(port, QHostAddress(QStringLiteral("127.0.0.%1").arg(3 + i))));
    FloodingMachine flooding(port, kind);
    // Every machine has its window once its window has asked it for its status.
    const bool windowed = flooding.connected() && runUntil(
                                                      [&] {
                                                        return flooding.bytesReceived() > 0 &&
                                                               std::all_of(askers.begin(), askers.end(),
                                                                           [](const auto& a) { return a->asked(); });
                                                      },
                                                      20000);
    if (!windowed) {
      state.SkipWithError("the machines got no windows");
      return;
    }
    runFor(1000);
    if (trace) std::fprintf(stderr, "program %d\n", static_cast<int>(program.pid()));

    // Quiet: the listings as they are answered without a flood.
    for (auto& asker : askers) asker->start();
    runFor(2000);
    double quietLongest = 0;
    for (auto& asker : askers)
      for (double wait : asker->stop()) quietLongest = std::max(quietLongest, wait);
    runUntil([&] { return std::all_of(askers.begin(), askers.end(), [](const auto& a) { return a->settled(); }); },
             5000);

    const double rssStart = program.rssMegabytes();
    const double cpuBefore = program.cpuSeconds(false);
    const double uiCpuBefore = program.cpuSeconds(true);
    for (auto& asker : askers) asker->start();
    const auto floodStart = FloodingMachine::Clock::now();
    flooding.startFlood();
    QElapsedTimer clock;
    clock.start();
    double rss5 = 0;
    double rssHalf = 0;
    std::int64_t framesAt5 = 0;
    for (int second = 1; second <= seconds; ++second) {
      runUntil([&] { return clock.elapsed() >= second * 1000; }, 2000, 5);
      const double rss = program.rssMegabytes();
      if (second == 5) {
        rss5 = rss;
        framesAt5 = flooding.framesSent();
      }
      if (second == seconds / 2) rssHalf = rss;
      if (trace)
        std::fprintf(stderr, "%3d s  rss %.1f MB  frames %lld\n", second, rss,
                     static_cast<long long>(flooding.framesSent()));
    }
    flooding.endFlood();
    const double rssEnd = program.rssMegabytes();
    std::vector<double> waits;
    for (auto& asker : askers)
      for (double wait : asker->stop()) waits.push_back(wait);
    // What the program took in and has not handled yet is handled before the listing's answer.
    if (!runUntil([&] { return flooding.listingAnswered(); }, 600000)) {
      state.SkipWithError("the flooding machine's listing was not answered within 600 s");
      return;
    }
    const std::int64_t frames = flooding.framesSent();
    const auto seconds_between = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    const double floodSeconds = seconds_between(floodStart, flooding.lastSent());
    const double handledSeconds = seconds_between(floodStart, flooding.answeredAt());
    const double drainSeconds = seconds_between(flooding.lastSent(), flooding.answeredAt());
    const double programCpu = program.cpuSeconds(false) - cpuBefore;
    const double uiCpu = program.cpuSeconds(true) - uiCpuBefore;

    runFor(5000);
    const double rssQuiet = program.rssMegabytes();
    const std::int64_t textRequests = flooding.textRequests();
    flooding.leave();
    runFor(3000);
    const double rssLeft = program.rssMegabytes();
    if (flooding.closedByProgram()) {
      state.SkipWithError("the program closed the flooding machine's connection");
      return;
    }
    const int entries = askers.front()->entries();
    askers.clear();
    program.stop();

    state.SetIterationTime(handledSeconds);
    const std::int64_t statusFrames = statusOnly ? frames : frames * 3 / 20;
    state.counters["listing_ms_median"] = medianOf(waits);
    state.counters["listing_ms_max"] = waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end());
    state.counters["listings"] = static_cast<double>(waits.size());
    state.counters["listing_ms_quiet"] = quietLongest;
    state.counters["listed_entries"] = entries;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames/s"] = static_cast<double>(frames) / handledSeconds;
    state.counters["frames_written/s"] = static_cast<double>(frames) / floodSeconds;
    state.counters["drain_s"] = drainSeconds;
    state.counters["error_stops/s"] =
        kind == Flood::ErrorStops ? static_cast<double>(frames) * StateSlots / 20 / handledSeconds : 0;
    state.counters["text_requests_per_status"] =
        statusFrames ? static_cast<double>(textRequests) / static_cast<double>(statusFrames) : 0;
    state.counters["rss_mb_start"] = rssStart;
    state.counters["rss_mb_5s"] = rss5;
    state.counters["rss_mb_50pct"] = rssHalf;
    state.counters["rss_mb_end"] = rssEnd;
    state.counters["growth_bytes_per_frame"] =
        frames > framesAt5 ? (rssEnd - rss5) * 1048576.0 / static_cast<double>(frames - framesAt5) : 0;
    state.counters["rss_mb_after_quiet"] = rssQuiet;
    state.counters["rss_mb_after_leaving"] = rssLeft;
    state.counters["program_cpu_s"] = programCpu;
    state.counters["ui_thread_cpu_s"] = uiCpu;
    state.SetLabel(floodLabel(kind));
  }
}

void StatusFlood(benchmark::State& state) { runFlood(state, Flood::StatusOnly); }
BENCHMARK(StatusFlood)->Arg(40)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void ErrorStopMix(benchmark::State& state) { runFlood(state, Flood::ErrorStops); }
BENCHMARK(ErrorStopMix)->Arg(180)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void MixWithoutErrors(benchmark::State& state) { runFlood(state, Flood::NoErrors); }
BENCHMARK(MixWithoutErrors)->Arg(180)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
