// The pattern list dialog, shown offscreen, taking a machine's list of 4,096 patterns as the
// machine window hands it over after the last M "PPM" page: filling the list view, selecting
// the current pattern and painting the dialog. Target: 150 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/widgets/remote/TPatternList.h"

namespace {

std::vector<PatternListEntry> machineMemory(int count) {
  std::vector<PatternListEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    std::string name = "PTN" + std::to_string(i);
    name.resize(8, ' ');
    entries.push_back({static_cast<std::uint16_t>(i), name, static_cast<std::uint32_t>(1000 + i)});
  }
  return entries;
}

// The last page: current pattern (bytes 9-10) near the end of the list.
Bytes lastPage(int current) {
  Bytes frame{0x55, 0x3E, 0x55, 'M', 7, 0, 'P', 'P', 'M'};
  le::append16(frame, static_cast<std::uint16_t>(current));
  frame.push_back(0);
  frame.push_back(0);
  return frame;
}

void ShowPatternList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<PatternListEntry> entries = machineMemory(count);
  const Bytes page = lastPage(count - 10);
  for (auto _ : state) {
    TPatternList dialog(nullptr, nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.ReceivePatternList(FrameView(ByteView(page)), entries);
    dialog.repaint();
    QCoreApplication::processEvents();
    if (dialog.lvPatternList->topLevelItemCount() != count) state.SkipWithError("not every pattern was listed");
  }
  state.counters["patterns"] = count;
}

}  // namespace

BENCHMARK(ShowPatternList)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
