// The serial link over a socat pseudo-terminal pair with the simulated machine at the other
// end: 64-byte frames from the machine through the link into the frame dispatcher (frames/s,
// none lost), and the longest time the event loop is held while 1 MiB goes out in blocks of
// 4096 bytes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>

#include <algorithm>
#include <memory>

#include "bench/EventLoopWait.h"
#include "bench/PtyPair.h"
#include "common/protocol/Frames.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/link/SerialLink.h"
#include "tools/simulator/SerialMachine.h"

namespace {


struct Setup {
  PtyPair pair;
  SerialMachine machine;
  std::unique_ptr<SerialLink> link;
  bool ready = false;
  Setup() {
    if (!pair.start() || machine.open(pair.machine(), 240000)) return;
    SerialSettings::SerialLine line;
    line.device = pair.pc().toStdString();
    line.baud = 240000;
    link = std::make_unique<SerialLink>(line);
    link->watchPort();
    ready = link->isPortOpen();
  }
};

void FramesFromTheMachine(benchmark::State& state) {
  Setup setup;
  if (!setup.ready) return state.SkipWithError("no pty pair");
  constexpr int Count = 5000;
  // A 64-byte state report M "DSN": 6 header bytes, three letters, 55 values.
  const Bytes frame = buildMachineFrame('M', "DSN", Bytes(55, 0x11));
  QByteArray burst;
  for (int i = 0; i < Count; ++i) burst.append(reinterpret_cast<const char*>(frame.data()), 64);
  long long total = 0;
  long long received = 0;
  SerialFrameDispatcher dispatcher;
  setup.link->setFrameHandler([&dispatcher](ByteView bytes) { dispatcher.dispatch(bytes); });
  QObject::connect(&dispatcher, &SerialFrameDispatcher::machineStateReported, [&](int state) {
    if (state == 0) ++received;
  });
  for (auto _ : state) {
    received = 0;
    setup.machine.sendRaw(burst);
    if (!runUntil([&] { return received >= Count; }, 60000)) return state.SkipWithError("frames lost");
    total += received;
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(FramesFromTheMachine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void LoopGapWhileOneMebibyteGoesOut(benchmark::State& state) {
  Setup setup;
  if (!setup.ready) return state.SkipWithError("no pty pair");
  constexpr int Blocks = 256;  // 1 MiB
  const Bytes block(4096, 0x5A);
  double worst = 0;
  for (auto _ : state) {
    const qsizetype start = setup.machine.bytesReceived().size();
    LoopGapMeter gap;
    gap.start();
    for (int i = 0; i < Blocks; ++i) setup.link->send(block);
    if (!runUntil([&] { return setup.machine.bytesReceived().size() - start >= Blocks * 4096; }, 120000))
      return state.SkipWithError("bytes lost");
    gap.stop();
    worst = std::max(worst, static_cast<double>(gap.longestMilliseconds()));
  }
  state.counters["longest_gap_ms"] = worst;
  state.counters["send_error"] = setup.link->sendError() ? 1 : 0;
}
BENCHMARK(LoopGapWhileOneMebibyteGoesOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
