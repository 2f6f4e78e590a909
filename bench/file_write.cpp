// One atomic write (temporary file, flush, rename into place) of a 4 KiB machine log into a
// folder that holds 10, 2,000 or 10,000 files in all, as the data folder of a hall of that many
// machines holds their logs. The write's own work must not grow with the folder: the three
// figures are the same within noise. The folder is made under TMPDIR (else /tmp): on a disk the
// flushes dominate each write, in memory (TMPDIR=/dev/shm) what is left is the writer's own work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "common/core/AtomicFile.h"

namespace {

void WriteOneFileBesideOthers(benchmark::State& state) {
  const OwnedBenchFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const auto files = static_cast<int>(state.range(0));
  // The other machines' logs; the one written is among them.
  for (int i = 1; i < files; ++i) {
    std::ofstream(folder.path() / ("EMB-" + std::to_string(100000 + i) + ".lgh")) << "2026/12/15 08:00:00 Log-in\r\n";
  }
  const std::filesystem::path target = folder.path() / "EMB-100000.lgh";
  std::vector<std::uint8_t> log(4096, 'x');
  if (!writeFileAtomically(target, log)) {
    state.SkipWithError("the log could not be written");
    return;
  }
  for (auto _ : state) {
    log[0] = static_cast<std::uint8_t>('a' + state.iterations() % 26);
    if (!writeFileAtomically(target, log)) state.SkipWithError("the log could not be written");
  }
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    (void)entry;
    ++entries;
  }
  // Every write left the folder as it found it.
  if (entries != static_cast<std::size_t>(files)) state.SkipWithError("the folder holds other files after the writes");
  state.counters["files"] = static_cast<double>(entries);
}
BENCHMARK(WriteOneFileBesideOthers)->Arg(10)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
