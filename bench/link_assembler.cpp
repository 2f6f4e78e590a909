// Frames assembled from a 64 MiB stream of mixed frame sizes cut into reads at random points,
// with the LAN and the serial policy.
#include <benchmark/benchmark.h>

#include <random>

#include "common/protocol/FrameAssembler.h"
#include "common/protocol/Frames.h"

namespace {

constexpr std::size_t StreamSize = 64u << 20;

struct Stream {
  Bytes bytes;
  std::vector<std::size_t> cuts;  // read lengths
  std::size_t frames = 0;
};

const Stream& stream() {
  static const Stream s = [] {
    Stream built;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<std::size_t> large(9, frames::MaximumFrameSize);
    std::uniform_int_distribution<std::size_t> small(9, 64);
    built.bytes.reserve(StreamSize + frames::MaximumFrameSize);
    while (built.bytes.size() < StreamSize) {
      const int k = kind(random);
      Bytes frame;
      if (k == 0) {  // progress report with its short length rule
        frame = buildMachineFrame('I', "%G", Bytes(10, 0x10));
        le::put16(frame, 4, static_cast<std::uint16_t>(frame.size()));
      } else {
        const std::size_t size = k < 6 ? small(random) : large(random);
        frame = buildMachineFrame('M', "PPN", Bytes(size - 9, static_cast<std::uint8_t>(size)));
      }
      built.bytes.insert(built.bytes.end(), frame.begin(), frame.end());
      ++built.frames;
    }
    std::uniform_int_distribution<std::size_t> read(1, 8192);
    for (std::size_t at = 0; at < built.bytes.size();) {
      const std::size_t n = std::min(read(random), built.bytes.size() - at);
      built.cuts.push_back(n);
      at += n;
    }
    return built;
  }();
  return s;
}

void AssembleStream(benchmark::State& state) {
  const Stream& s = stream();
  const FrameAssembler::TimePoint now{};
  std::size_t delivered = 0;
  for (auto _ : state) {
    FrameAssembler assembler;
    delivered = 0;
    std::size_t at = 0;
    for (std::size_t n : s.cuts) {
      assembler.feed(ByteView(s.bytes).subspan(at, n), now, [&delivered](ByteView frame) {
        benchmark::DoNotOptimize(frame.data());
        ++delivered;
      });
      at += n;
    }
  }
  if (delivered != s.frames) state.SkipWithError("frames lost");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * s.frames), benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(s.frames);
}
BENCHMARK(AssembleStream)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same through the copying form that returns the frames.
void AssembleStreamCopying(benchmark::State& state) {
  const Stream& s = stream();
  const FrameAssembler::TimePoint now{};
  std::size_t delivered = 0;
  for (auto _ : state) {
    FrameAssembler assembler;
    delivered = 0;
    std::size_t at = 0;
    for (std::size_t n : s.cuts) {
      delivered += assembler.feed(ByteView(s.bytes).subspan(at, n), now).size();
      at += n;
    }
  }
  if (delivered != s.frames) state.SkipWithError("frames lost");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * s.frames), benchmark::Counter::kIsRate);
}
BENCHMARK(AssembleStreamCopying)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same stream with the serial program's policy (frames up to 8192 bytes, no progress-report
// rule: those reports read as longer frames there, so the count of frames differs). The reads
// must give the frames the whole stream gives at once.
void AssembleStreamSerial(benchmark::State& state) {
  const Stream& s = stream();
  const FrameAssembler::TimePoint now{};
  std::size_t expected = 0;
  {
    FrameAssembler whole(FramePolicy::serial());
    whole.feed(ByteView(s.bytes), now, [&expected](ByteView) { ++expected; });
  }
  std::size_t delivered = 0;
  for (auto _ : state) {
    FrameAssembler assembler(FramePolicy::serial());
    delivered = 0;
    std::size_t at = 0;
    for (std::size_t n : s.cuts) {
      assembler.feed(ByteView(s.bytes).subspan(at, n), now, [&delivered](ByteView frame) {
        benchmark::DoNotOptimize(frame.data());
        ++delivered;
      });
      at += n;
    }
  }
  if (delivered != expected) state.SkipWithError("frames lost");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * expected), benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(expected);
}
BENCHMARK(AssembleStreamSerial)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
