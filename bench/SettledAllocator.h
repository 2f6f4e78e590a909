#pragma once
// For benchmarks whose timed work allocates and frees large blocks (tables of thousands of rows,
// whole designs). glibc's malloc moves two thresholds with the largest block freed so far in the
// process: blocks above the mmap threshold come straight from the kernel and go back when freed,
// and free memory above the trim threshold at the heap's top is given back. The same work then
// costs a page fault per page it touches, or none, depending on what ran before it: a figure moved
// tenfold between two builds whose timed code was the same, with ten times the page faults. So a
// benchmark of such work
//   - calls settleAllocator() before anything else: both thresholds fixed where glibc's own moving
//     ones end in a long-running program, so they move no more;
//   - runs the work a few rounds untimed first (warmUp), so the heap has grown to what it needs;
//   - counts the minor page faults of its timed parts (PageFaults) and prints them beside the
//     time, so that a figure that moves with them is seen to.
// A benchmark timed by the library needs only a SettledLoop made just before its loop: the
// library's own first runs, which find how many iterations to time, are its warm-up rounds.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

// glibc's ceiling for its moving mmap threshold on 64-bit systems, and twice that for the trim
// threshold, as glibc sets it when it moves the mmap threshold.
inline constexpr int SettledMmapThreshold = 32 * 1024 * 1024;
inline constexpr int SettledTrimThreshold = 2 * SettledMmapThreshold;

inline bool settleAllocator() {
  return ::mallopt(M_MMAP_THRESHOLD, SettledMmapThreshold) == 1 &&
         ::mallopt(M_TRIM_THRESHOLD, SettledTrimThreshold) == 1;
}

template <class Work>
void warmUp(Work&& work, int rounds = 3) {
  for (int i = 0; i < rounds; ++i) work();
}

// The minor page faults of the process between start() and stop(), summed over the timed parts.
class PageFaults {
 public:
  void start() { begin_ = minorFaults(); }
  void stop() { total_ += minorFaults() - begin_; }
  // As the counter "faults": the mean per iteration.
  void report(benchmark::State& state, const char* name = "faults") const {
    state.counters[name] = benchmark::Counter(static_cast<double>(total_), benchmark::Counter::kAvgIterations);
  }

 private:
  static long minorFaults() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
  }
  long begin_ = 0;
  long total_ = 0;
};

// Settles the allocator and counts the page faults of a loop timed by the library; "faults" is
// in the counters once the benchmark function returns.
class SettledLoop {
 public:
  explicit SettledLoop(benchmark::State& state) : state_(state) {
    settleAllocator();
    faults_.start();
  }
  ~SettledLoop() {
    faults_.stop();
    faults_.report(state_);
  }
  SettledLoop(const SettledLoop&) = delete;
  SettledLoop& operator=(const SettledLoop&) = delete;

 private:
  benchmark::State& state_;
  PageFaults faults_;
};
