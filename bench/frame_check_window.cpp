// The hoop check window over a pattern of a million stitches in a TAP file: a pick reads the
// file again, draws the pattern layer, the outline and their combination (targets: 300 ms plain
// or adjusted, 1.5 s with 4 x 4 repeats), and one tick of an arrow button moves the outline
// (target: 10 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "bench/BenchPatternHost.h"
#include "bench/pictures_designs.h"
#include "common/formats/TapeEncoder.h"
#include "common/protocol/Frames.h"
#include "serial/hoop/TFrameCheck.h"
#include "serial/patterns/TViewForm.h"

namespace {

// A machine of type 5 that is always ready and never answers.
class BenchMachine final : public FrameCheckHost {
 public:
  void SendToMachine(ByteView) override {}
  bool MachineReadyForCommand(QWidget*) override { return true; }
  void WaitForMachineType() override {}
  std::optional<int> MachineTypeCode() const override { return 5; }
  bool IsUsbOpen() const override { return false; }
  bool TakePortSettings() override { return true; }
  void ResetReceiveState() override {}
  void StopUsbLink() override {}
  void PatternSendClick() override {}
  DesignReadContext PatternReadContext() override { return DesignReadContext::serialProgram(nullptr, nullptr, {}); }
};

// Timers the benchmark fires itself.
struct BenchTimer final : WaitTimer {
  void start(std::chrono::milliseconds, std::function<void()> f) override { fired = std::move(f); }
  void stop() override {}
  std::function<void()> fired;
};

struct Check {
  explicit Check(const std::function<void(SidecarHeader&)>& adjust) {
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "million.tap";
    writeTapeFile(benchmarkDesign(1'000'000, 7), TapeDialect::Zorvo, path);
    auto document = std::make_unique<PatternDocument>();
    document->Open(path, DesignReadContext::serialProgram(nullptr, nullptr, {}));
    adjust(document->Data().header);
    pattern = std::make_unique<zorvolink::TViewForm>(host, std::move(document));
    FrameCheckParts parts;
    parts.host = &machine;
    parts.pattern = pattern.get();
    parts.timers = [this] {
      auto timer = std::make_unique<BenchTimer>();
      timers.push_back(timer.get());
      return timer;
    };
    parts.inputFreePause = [](std::chrono::milliseconds) {};
    window = std::make_unique<TFrameCheck>(std::move(parts));
    window->show();
    // The type accepted, the T-Square item picked once: from now on each pick draws its outline.
    timers[0]->fired();
    window->lbxTsquare->setCurrentRow(0);
    window->PickFamily(HoopFamily::TSquare);
    // The machine's frame position (P1 = P2): the outline is drawn about the view centre.
    const Bytes position = buildMachineFrame('M', "PFP", Bytes{'/', 0, 0, '/', 0, 0, '/', 0, 0, '/', 0, 0});
    window->ReceiveFramePosition(FrameView(position));
    QCoreApplication::processEvents();
  }

  QTemporaryDir folder;
  BenchPatternHost host;
  BenchMachine machine;
  std::vector<BenchTimer*> timers;
  std::unique_ptr<zorvolink::TViewForm> pattern;
  std::unique_ptr<TFrameCheck> window;
};

void pick(benchmark::State& state, const std::function<void(SidecarHeader&)>& adjust) {
  Check check(adjust);
  for (auto _ : state) check.window->PickFamily(HoopFamily::TSquare);
  state.counters["records"] = static_cast<double>(check.window->reloadedStitches().Count());
}

void FrameCheckPickPlain(benchmark::State& state) {
  pick(state, [](SidecarHeader& header) { header.SetPiecesTotal(1); });
}
BENCHMARK(FrameCheckPickPlain)->Unit(benchmark::kMillisecond);

void FrameCheckPickAdjusted(benchmark::State& state) {
  pick(state, [](SidecarHeader& header) {
    header.SetPiecesTotal(1);
    header.SetScaleX(120);
    header.SetAngle(30);
    header.SetConversion(4);
  });
}
BENCHMARK(FrameCheckPickAdjusted)->Unit(benchmark::kMillisecond);

void FrameCheckPickRepeats4x4(benchmark::State& state) {
  pick(state, [](SidecarHeader& header) {
    header.SetPiecesX(4);
    header.SetPiecesY(4);
    header.SetPiecesTotal(16);
    header.SetSpaceX(500);
    header.SetSpaceY(-300);
  });
}
BENCHMARK(FrameCheckPickRepeats4x4)->Unit(benchmark::kMillisecond);

void FrameCheckArrowTick(benchmark::State& state) {
  Check check([](SidecarHeader& header) { header.SetPiecesTotal(1); });
  check.window->StartFrameMove(HoopMoveDirection::Right);
  BenchTimer& arrow = *check.timers[1];
  int ticks = 0;
  for (auto _ : state) {
    arrow.fired();
    // Back and forth, so the outline stays in the view.
    if (++ticks % 50 == 0) {
      check.window->StopFrameMove();
      check.window->StartFrameMove(ticks % 100 == 0 ? HoopMoveDirection::Right : HoopMoveDirection::Left);
    }
  }
  check.window->StopFrameMove();
}
BENCHMARK(FrameCheckArrowTick)->Unit(benchmark::kMicrosecond);

}  // namespace
