// The simple editor on a design of 1,000,000 stitches in 100 colour blocks, with a jump every
// 50 stitches: an insertion or a deletion in the middle with the recount that follows it
// (targets: 15 ms each), and a revert to the copy taken at the start (target: 20 ms). Each runs
// with the LAN viewer's policy (argument 0) and the serial pattern window's (argument 1).
#include <benchmark/benchmark.h>

#include <vector>

#include "common/formats/EditSession.h"

namespace {

constexpr int Stitches = 1'000'000;

StitchList bigDesign() {
  StitchList list;
  list.Reserve(Stitches + Stitches / 50 + 200);
  list.Append(StitchRecord::ColourChange(1));
  for (int i = 1; i <= Stitches; ++i) {
    if (i % 10'000 == 0) list.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(i / 10'000 % 200)));
    if (i % 50 == 0) list.Append(StitchRecord::JumpMarker());
    list.Append(StitchRecord::Move(i % 7 - 3, i % 5 - 2));
  }
  list.Append(StitchRecord::End());
  return list;
}

struct Design {
  StitchList list = bigDesign();
  SidecarHeader header;
  PatternInfo info;
  std::vector<ColorBlock> blocks;
  EditSession session{list, header, info, blocks};
  explicit Design(const benchmark::State& state) {
    session.SetPolicy(state.range(0) == 0 ? EditPolicy{} : EditPolicy::Serial());
    session.Start();
    list.SetCursorIndex(list.Count() / 2);
  }
};

void BM_InsertAndRecount(benchmark::State& state) {
  Design d(state);
  for (auto _ : state) {
    const EditResult done = d.session.Insert(StitchRecord::Move(5, 5), false);
    benchmark::DoNotOptimize(done);
    state.PauseTiming();
    d.session.Delete();  // the list keeps its size
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(d.blocks.size());
}
BENCHMARK(BM_InsertAndRecount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DeleteAndRecount(benchmark::State& state) {
  Design d(state);
  for (auto _ : state) {
    const EditResult done = d.session.Delete();
    benchmark::DoNotOptimize(done);
    state.PauseTiming();
    d.session.Insert(StitchRecord::Move(5, 5), false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteAndRecount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ColourChangeAndRecount(benchmark::State& state) {
  Design d(state);
  for (auto _ : state) {
    const EditResult done = d.session.Insert(StitchRecord::ColourChange(0), false);
    benchmark::DoNotOptimize(done);
    state.PauseTiming();
    d.session.Delete();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColourChangeAndRecount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Revert(benchmark::State& state) {
  Design d(state);
  for (auto _ : state) {
    state.PauseTiming();
    d.list.SetCursorIndex(d.list.Count() / 3);
    d.session.Delete();
    state.ResumeTiming();
    benchmark::DoNotOptimize(d.session.Revert());
  }
}
BENCHMARK(BM_Revert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
