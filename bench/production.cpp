// The production report's reader and window:
//   ReadProductionText       100,000 lines of production text (100 characters, CR LF) read
//                            back through its six-column schema (target 1 s);
//   ProductionWindowWaiting  the window opened, its reply arriving 300 ms later, until its
//                            900 ms check has shown the data: the longest time the event loop
//                            was held (target: never over 50 ms).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <string>

#include "bench/EventLoopWait.h"
#include "bench/SettledAllocator.h"
#include "common/formats/FixedWidthTable.h"
#include "common/formats/ProductionSummary.h"
#include "serial/app/TfrmProduct.h"
#include "tools/simulator/MachineFrames.h"

namespace {

// Each line is one head's production text followed by CR LF, so the reserve allows 102 bytes a
// line. Production wraps at 65536 to fit 16 bits and thread breaks cycle through 97 values: for i
// = 70000 the head is 70001, production 4464 and thread breaks 63.
std::string productionLines(int count) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 102);
  for (int i = 0; i < count; ++i) {
    ProductionHead head;
    head.number = i + 1;
    head.production = static_cast<std::uint16_t>(i % 65536);
    head.threadBreaks = static_cast<std::uint16_t>(i % 97);
    // The three rates differ only in the period passed (60, 480, 960); the last two arguments are
    // the same for each.
    head.perHour = productionRate(head.production, 60, 120, 600);
    head.per8Hours = productionRate(head.production, 480, 120, 600);
    head.per16Hours = productionRate(head.production, 960, 120, 600);
    text += productionTextLine(head);
    text += "\r\n";
  }
  return text;
}

void ReadProductionText(benchmark::State& state) {
  const std::string text = productionLines(static_cast<int>(state.range(0)));
  // The captions are given in the order of the six columns.
  const FixedWidthSchema schema = productionTextSchema({"Head", "Production", "Thread-break", "hr", "8hrs", "16hrs"});
  std::size_t rows = 0;
  const SettledLoop settled(state);
  for (auto _ : state) {
    const FixedWidthReadResult read = readFixedWidthTable(text, schema, "$edc.zvo");
    if (!read) state.SkipWithError("the text was refused");
    // Kept from the last iteration and reported, so a short read shows as fewer rows than the
    // argument.
    rows = read.table.rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(ReadProductionText)->Arg(100'000)->Unit(benchmark::kMillisecond);

void ProductionWindowWaiting(benchmark::State& state) {
  QTemporaryDir dir;
  // The data is built once: 32 heads with production 100 to 131 and thread breaks 0 to 31. The
  // reply frame is encoded from it before the loop and reused by every iteration.
  MachineFrames::ProductionData data;
  data.headCount = 32;
  for (int i = 0; i < 32; ++i) {
    data.production.push_back(static_cast<std::uint16_t>(100 + i));
    data.threadBreaks.push_back(static_cast<std::uint16_t>(i));
  }
  data.stillMinutes = 120;
  data.totalMinutes = 600;
  const Bytes reply = MachineFrames::productionReply(data);
  qint64 longest = 0;
  for (auto _ : state) {
    ProductWindowSetup setup;
    // Every send reports success at once, so the window never waits on a real link.
    setup.send = [](ByteView) { return srOk; };
    setup.dataFolder = dir.path();
    TfrmProduct window(std::move(setup));
    window.show();
    // The timer is parented to the window, so it cannot fire after the window is gone; it delivers
    // the reply 300 ms after the window is shown.
    QTimer::singleShot(300, &window, [&window, &reply] { window.ReceiveProductionReply(FrameView(reply)); });
    LoopGapMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    // The reset control becoming enabled is taken as the sign that the data is shown; the wait
    // gives up after 5000.
    const bool shown = runUntil([&window] { return window.spbProductReset->isEnabled(); }, 5000);
    meter.stop();
    // With manual time, each iteration's time is only this wait, not the window's setup.
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    if (!shown) state.SkipWithError("the data did not show");
    // The largest gap over all three iterations is what gets reported.
    longest = std::max(longest, meter.longestMilliseconds());
    window.reject();
  }
  state.counters["longest_loop_gap_ms"] = static_cast<double>(longest);
}
BENCHMARK(ProductionWindowWaiting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
