// Undo and redo of the layout. UndoRedoMoves: a line of five designs (TAP files loaded through
// zvTap.so by the binder), bent into an arch and turned, moved 1,000 times the window's way (each
// move recorded as an action and pushed into a history of capacity 1,000); each iteration undoes
// all 1,000 moves and redoes them again, asking the history and the action each time. The time
// of one iteration is the figure (target: 50 ms or less).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchFolder.h"
#include "common/core/AtomicFile.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TEditActionEmb.h"
#include "lan/lettering/model/TEmbLines.h"
#include "lan/lettering/model/TUdoRdo.h"

namespace {

constexpr int Moves = 1000;
constexpr int Designs = 5;

// A zero jump, right 100, up 60, left 100, the end (3-byte TAP records).
const std::string Design(
    "\x00\x00\x83"
    "\x09\x04\x07"
    "\x20\x50\x23"
    "\x06\x08\x0B"
    "\x00\x00\xF3",
    15);

class Workspace {
 public:
  static Workspace& get() {
    static Workspace workspace;
    return workspace;
  }
  const std::filesystem::path& design() const { return design_; }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  Workspace() {
    folder_ = makeBenchFolder();
    design_ = folder_ / "design.tap";
    if (folder_.empty() || !writeFileAtomically(design_, Bytes(Design.begin(), Design.end()))) std::abort();
  }
  std::filesystem::path folder_;
  std::filesystem::path design_;
};

void UndoRedoMoves(benchmark::State& state) {
  const PluginBinder plugins(ZV_PLUGIN_DIR);
  LayoutLines lines;
  BaseLines baseLines;
  lines.push_back(std::make_unique<TEmbLines>(plugins, 0, 0, 5000, 5000, 10, TDrawParameter{}));
  TEmbLines& line = *lines.back();
  for (int i = 0; i < Designs; ++i) {
    if (line.AddObject(Workspace::get().design().string(), 5000, 5000, 2, 0, DesignObject, 0) != 0) {
      state.SkipWithError("design not loaded");
      return;
    }
  }
  line.SetArchPoint(5000, 4700, true);
  line.RotateByDrag({5100, 5000}, {5100, 5050});

  TUdoRdo history(Moves);
  for (int i = 0; i < Moves; ++i) {
    const std::int32_t dx = i % 7 - 3;
    const std::int32_t dy = i % 5 - 2;
    auto action = std::make_unique<TEditActionEmb>(&line, lines);
    action->SetMove(dx, dy);
    line.Move(dx, dy);
    history.Push(std::move(action));
  }
  const LayoutPoint end = line.GetCentre();

  for (auto _ : state) {
    while (TEditActionEmb* action = history.Undo())
      benchmark::DoNotOptimize(action->Undo(plugins, lines, baseLines));
    while (TEditActionEmb* action = history.Redo())
      benchmark::DoNotOptimize(action->Redo(plugins, lines, baseLines));
  }
  if (line.GetCentre() != end || history.UndoCount() != Moves)
    state.SkipWithError("the moves did not come back");
  state.counters["actions"] = static_cast<double>(2 * Moves);
}
BENCHMARK(UndoRedoMoves)->Unit(benchmark::kMillisecond);

}  // namespace
