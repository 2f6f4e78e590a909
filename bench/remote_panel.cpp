// zorvolink's remote panel with the simulated machine at the other end of a socat
// pseudo-terminal pair: the machine sends 200 status frames M "PI" a second for 10 s, each
// with its own stitch count. Every frame goes through the serial link, the frame dispatcher
// and the machine session to the panel's pattern line; the benchmark counts the lines shown
// and measures the longest time the event loop was held meanwhile (a zero-interval timer's
// longest gap). No ready check runs, so no input hold counts.
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <algorithm>
#include <memory>

#include "bench/EventLoopWait.h"
#include "bench/PtyPair.h"
#include "common/services/MachineSession.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/link/SerialLink.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tools/simulator/SerialMachine.h"

namespace {

constexpr int Rate = 200;        // frames a second
constexpr int Count = 2000;      // 10 s
constexpr std::uint32_t FirstStitches = 1000000;

void StatusFramesShownByThePanel(benchmark::State& state) {
  PtyPair pair;
  SerialMachine machine;
  if (!pair.start() || machine.open(pair.machine(), 240000)) return state.SkipWithError("no pty pair");
  SerialSettings::SerialLine line;
  line.device = pair.pc().toStdString();
  line.baud = 240000;
  SerialLink link(line);
  link.watchPort();
  if (!link.isPortOpen()) return state.SkipWithError("the port did not open");
  SerialFrameDispatcher dispatcher;
  link.setFrameHandler([&dispatcher](ByteView bytes) { dispatcher.dispatch(bytes); });
  MachineSession session(&link);
  dispatcher.SetRemoteMode(true);
  dispatcher.bindRemoteSession(&session);

  RemotePanelSetup setup;
  setup.session = &session;
  setup.checkMachineReady = [] { return true; };
  TfrmRemoteMain panel(std::move(setup));
  panel.show();
  // The panel asks for the pattern information once it has shown; the answer is the start.
  if (!runUntil([&] { return panel.values().RemoteReplyReceived; }, 10000))
    return state.SkipWithError("no pattern information");

  double worstGap = 0;
  long long shownTotal = 0;
  for (auto _ : state) {
    long long shown = 0;
    const auto connection = QObject::connect(panel.edPatternName, &QLineEdit::textChanged, [&shown] { ++shown; });
    machine.profile().stitches = FirstStitches;
    bool finished = false;
    const auto done = QObject::connect(&machine, &SerialMachine::streamFinished, [&finished] { finished = true; });
    LoopGapMeter gap;
    gap.start();
    machine.streamPatternInfo(Rate, Count);
    const QString last = QStringLiteral("%1").arg(FirstStitches + Count - 1);
    const bool all = runUntil([&] { return finished && panel.edPatternName->text().endsWith(last); }, 60000);
    gap.stop();
    QObject::disconnect(connection);
    QObject::disconnect(done);
    if (!all) return state.SkipWithError("the last status frame was not shown");
    worstGap = std::max(worstGap, static_cast<double>(gap.longestMilliseconds()));
    shownTotal += shown;
    state.counters["shown"] = static_cast<double>(shown);
  }
  state.counters["sent"] = Count;
  state.counters["longest_gap_ms"] = worstGap;
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(shownTotal), benchmark::Counter::kIsRate);
  dispatcher.bindRemoteSession(nullptr);
}
BENCHMARK(StatusFramesShownByThePanel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
