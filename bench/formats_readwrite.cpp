// Read and write throughput of a 2,000,000-stitch design in each form, the memory a read
// takes per record, and dialect detection on a 1 GiB file (a bounded prefix only).
// Reading and decoding run side by side with a plain table look-up loop over the same bytes
// into an array of two-byte moves (PlainTapeLoop.h), timed in turns within each iteration (each
// going first every other time):
//   items_per_second  file records per second of the project's reader
//   plain rec/s       the same of the plain loop
//   x plain           the reader's rate over the plain loop's
//   list B/rec        bytes of list storage per record after a read
//   peak B/rec        peak memory of one read (a fresh process) per list record
//   x file            that peak over the bytes of the file
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/PlainTapeLoop.h"
#include "bench/SettledAllocator.h"
#include "common/formats/BlockColourRule.h"
#include "common/formats/DesignReader.h"
#include "common/formats/NeedleColours.h"
#include "common/formats/TapeDecoder.h"
#include "common/formats/TapeEncoder.h"

namespace {

constexpr int Stitches = 2'000'000;

struct Form {
  const char* name;
  TapeDialect dialect;
  bool dstFamily;
};
const Form Forms[] = {
    {"tap_zorvo", TapeDialect::Zorvo, false}, {"tap_brd", TapeDialect::Brd, false}, {"tap_zsk", TapeDialect::Zsk, false},
    {"dst", TapeDialect::Zorvo, true},        {"dsb", TapeDialect::Brd, true},      {"dsz", TapeDialect::Zsk, true},
};

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const StitchList& design() const { return design_; }
  std::filesystem::path file(const Form& form) const {
    return folder_ / (std::string("design.") + (form.dstFamily ? form.name : "tap") + "_" + form.name);
  }
  const std::filesystem::path& folder() const { return folder_; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    std::mt19937 random(1);
    std::uniform_int_distribution<int> move(-121, 121);
    design_.Append(StitchRecord::ColourChange(1));
    for (int i = 0; i < Stitches; ++i) {
      if (i % 50'000 == 49'999) design_.Append(StitchRecord::ColourChange(0));
      if (i % 100 == 99) design_.Append(StitchRecord::JumpMarker());
      design_.Append(StitchRecord::Move(move(random), move(random)));
    }
    design_.Append(StitchRecord::End());
    for (const Form& form : Forms) {
      Bytes bytes = encodeTape(design_, form.dialect);
      if (form.dstFamily) bytes.insert(bytes.begin(), 512, 0x20);
      std::ofstream out(file(form), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  std::filesystem::path folder_;
  StitchList design_;
};

TapeReadPolicy policyOf(const Form& form) {
  if (!form.dstFamily) return TapeReadPolicy::Tap(form.dialect);
  return form.dialect == TapeDialect::Zorvo ? TapeReadPolicy::Dst()
         : form.dialect == TapeDialect::Brd ? TapeReadPolicy::Dsb()
                                            : TapeReadPolicy::Dsz();
}

PlainForm plainFormOf(const Form& form) {
  return form.dialect == TapeDialect::Zorvo ? PlainForm::Ternary
         : form.dialect == TapeDialect::Brd ? PlainForm::SignFirst
                                            : PlainForm::SignLast;
}

// The bytes before the first record: the 512-byte header, the Brd and Zsk leads.
std::size_t leadOf(const Form& form) {
  const std::size_t lead = form.dialect == TapeDialect::Brd ? 3 : form.dialect == TapeDialect::Zsk ? 5 : 0;
  return (form.dstFamily ? 512 : 0) + lead;
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs `ours` (which times itself and returns its seconds) and the plain loop `runPlain`
// (which returns its seconds) once per iteration, in turns at going first so that neither
// always meets the caches the other left; puts the plain loop's rate and the ratio in the
// counters, with the page faults of the project's side.
template <typename Ours, typename Plain>
void inTurnsWithPlain(benchmark::State& state, std::size_t fileRecords, Ours ours, Plain runPlain) {
  settleAllocator();
  double oursTotal = 0, plainTotal = 0;
  bool plainFirst = true;
  PageFaults faults;
  for (auto _ : state) {
    if (plainFirst) plainTotal += runPlain();
    faults.start();
    const double took = ours();
    faults.stop();
    oursTotal += took;
    state.SetIterationTime(took);
    if (!plainFirst) plainTotal += runPlain();
    plainFirst = !plainFirst;
  }
  const double n = static_cast<double>(state.iterations() * fileRecords);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fileRecords));
  state.counters["plain rec/s"] = n / plainTotal;
  state.counters["x plain"] = plainTotal / oursTotal;
  faults.report(state);
}

bool readWithProject(const std::filesystem::path& path, const Form& form, StitchList& list) {
  SidecarHeader header;
  std::uint32_t needleZero = 1;
  return static_cast<bool>(
      readTapeDesign(path, header, list, policyOf(form), SidecarPlacement::BesideDesign, {}, needleZero));
}

// The whole read as the viewer does it (file, sidecar look-up, decode), in turns with the plain
// loop reading the same file.
void ReadFile(benchmark::State& state, const Form& form) {
  const auto path = Workspace::get().file(form);
  const std::size_t fileRecords = std::filesystem::file_size(path) / 3;
  std::size_t records = 0, bytes = 0;
  const auto runPlain = [&] {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(plainReadFile(path.c_str(), plainFormOf(form), leadOf(form)));
    return secondsSince(start);
  };
  const auto ours = [&] {
    const auto start = Clock::now();
    StitchList list;
    if (!readWithProject(path, form, list)) state.SkipWithError("read failed");
    records = list.Count();
    bytes = list.CapacityBytes();
    benchmark::DoNotOptimize(list);
    list = StitchList();
    return secondsSince(start);
  };
  inTurnsWithPlain(state, fileRecords, ours, runPlain);
  state.counters["list B/rec"] = static_cast<double>(bytes) / static_cast<double>(records);
}

// Decoding bytes already in memory, in turns with the plain loop over the same bytes.
void Decode(benchmark::State& state, const Form& form) {
  Bytes file = encodeTape(Workspace::get().design(), form.dialect);
  if (form.dstFamily) file.insert(file.begin(), 512, 0x20);
  const NeedleColours needles;
  const std::size_t fileRecords = file.size() / 3;
  const auto runPlain = [&] {
    const auto start = Clock::now();
    const auto moves = std::make_unique_for_overwrite<std::int8_t[]>(2 * fileRecords + 2);
    benchmark::DoNotOptimize(
        plainDecode(plainFormOf(form), file.data() + leadOf(form), file.size() - leadOf(form), moves.get()));
    benchmark::DoNotOptimize(moves.get());
    return secondsSince(start);
  };
  const auto ours = [&] {
    const auto start = Clock::now();
    {
      StitchList list;
      std::uint32_t needleZero = 1;
      BlockColourRule colours({}, needles, needleZero);
      decodeTape(file, policyOf(form), colours, list);
      benchmark::DoNotOptimize(list);
    }
    return secondsSince(start);
  };
  inTurnsWithPlain(state, fileRecords, ours, runPlain);
}

long statusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

// Peak memory of one read, in a child process that starts from its parent's memory with the
// free heap given back and the peak reset, so that the peak grows only with this read.
void ReadPeakMemory(benchmark::State& state, const Form& form) {
  const auto path = Workspace::get().file(form);
  double peak = 0, records = 0;
  for (auto _ : state) {
    int channel[2];
    if (::pipe(channel) != 0) state.SkipWithError("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      ::malloc_trim(0);
      std::ofstream("/proc/self/clear_refs") << "5";
      const long before = statusKib("VmRSS");
      StitchList list;
      const bool ok = readWithProject(path, form, list);
      const double values[2] = {ok ? 1024.0 * static_cast<double>(statusKib("VmHWM") - before) : -1.0,
                                static_cast<double>(list.Count())};
      const ssize_t ignored = ::write(channel[1], values, sizeof values);
      (void)ignored;
      ::_exit(0);
    }
    ::close(channel[1]);
    double values[2] = {-1, 0};
    if (::read(channel[0], values, sizeof values) != static_cast<ssize_t>(sizeof values) || values[0] < 0)
      state.SkipWithError("measuring child failed");
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    peak = values[0];
    records = values[1];
  }
  state.counters["peak B/rec"] = peak / records;
  state.counters["x file"] = peak / static_cast<double>(std::filesystem::file_size(path));
}

void Encode(benchmark::State& state, const Form& form) {
  const StitchList& design = Workspace::get().design();
  const SettledLoop settled(state);
  for (auto _ : state) {
    Bytes bytes = encodeTape(design, form.dialect);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * design.Count()));
}

// Encode plus the atomic save (temporary file, flush to disk, rename).
void WriteFile(benchmark::State& state, const Form& form) {
  const StitchList& design = Workspace::get().design();
  const auto path = Workspace::get().folder() / (std::string("written_") + form.name);
  const SettledLoop settled(state);
  for (auto _ : state) {
    if (!writeTapeFile(design, form.dialect, path)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * design.Count()));
}

void DetectLargeFile(benchmark::State& state) {
  const auto path = Workspace::get().folder() / "zeros.tap";
  {
    std::ofstream touch(path);
  }
  std::filesystem::resize_file(path, 1ull << 30);
  for (auto _ : state) benchmark::DoNotOptimize(DetectTapeDialect(path));
}

const bool registered = [] {
  for (const Form& form : Forms) {
    benchmark::RegisterBenchmark((std::string("ReadFile/") + form.name).c_str(), ReadFile, form)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Decode/") + form.name).c_str(), Decode, form)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("ReadPeakMemory/") + form.name).c_str(), ReadPeakMemory, form)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    if (!form.dstFamily) {
      benchmark::RegisterBenchmark((std::string("Encode/") + form.name).c_str(), Encode, form)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("WriteFile/") + form.name).c_str(), WriteFile, form)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("DetectDialect/1GiB_of_zeros", DetectLargeFile)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
