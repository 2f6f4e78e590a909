// The USB link over a device folder of FIFOs, the machine's end a plain thread:
// - 1 MiB through the link and back: 256 frames of 4096 bytes written by the link, echoed by
//   the machine's end, assembled and handed to the main thread (MB/s both ways);
// - the longest event-loop gap while the machine's end writes 8 MiB of 1024-byte frames as
//   fast as the link reads them (target: 50 ms at most).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

#include "bench/EventLoopWait.h"
#include "common/protocol/Frames.h"
#include "serial/link/UsbLink.h"
#include "serial/link/UsbTransport.h"

namespace {

// A machine frame of `size` bytes in all.
Bytes frameOf(std::size_t size) { return buildMachineFrame('M', "DSN", Bytes(size - 9, 0x11)); }

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The device folder and the machine's blocking ends of its pipes.
struct Device {
  QTemporaryDir root;
  int fromPc = -1;  // PIPE00
  int toPc = -1;    // PIPE02
  std::unique_ptr<UsbLink> link;
  std::thread machine;
  bool ready = false;

  Device() {
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray folder = QFile::encodeName(root.filePath(QStringLiteral("machine")));
    if (::mkdir(folder.constData(), 0700) != 0) return;
    const QByteArray pipe00 = folder + "/PIPE00";
    const QByteArray pipe02 = folder + "/PIPE02";
    if (::mkfifo(pipe00.constData(), 0600) != 0 || ::mkfifo(pipe02.constData(), 0600) != 0) return;
    fromPc = ::open(pipe00.constData(), O_RDONLY | O_NONBLOCK);
    if (fromPc < 0) return;
    ::fcntl(fromPc, F_SETFL, ::fcntl(fromPc, F_GETFL) & ~O_NONBLOCK);
    link = std::make_unique<UsbLink>(std::make_unique<FolderUsbTransport>(root.path()));
    // Opened once the link reads PIPE02: when the link ends, the machine's writes fail.
    ready = link->start() && (toPc = ::open(pipe02.constData(), O_WRONLY)) >= 0;
  }
  ~Device() {
    // The machine's read and write end with the link's ends of the pipes.
    if (link) link->shutDown();
    if (machine.joinable()) machine.join();
    if (toPc >= 0) ::close(toPc);
    if (fromPc >= 0) ::close(fromPc);
  }
};

void OneMebibyteEchoedThroughThePipes(benchmark::State& state) {
  Device device;
  if (!device.ready) return state.SkipWithError("no device");
  device.machine = std::thread([&device] {
    std::uint8_t buffer[65536];
    for (;;) {
      const ssize_t got = ::read(device.fromPc, buffer, sizeof buffer);
      if (got <= 0 || !writeAll(device.toPc, buffer, static_cast<std::size_t>(got))) return;
    }
  });
  constexpr int Frames = 256;
  const Bytes frame = frameOf(4096);
  long long received = 0;
  device.link->setFrameHandler([&](ByteView) { ++received; });
  long long bytes = 0;
  for (auto _ : state) {
    received = 0;
    for (int i = 0; i < Frames; ++i) device.link->send(frame);
    if (!runUntil([&] { return received >= Frames; }, 60000)) return state.SkipWithError("frames lost");
    bytes += static_cast<long long>(Frames) * 4096;
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(OneMebibyteEchoedThroughThePipes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void LoopGapWhileTheLinkReadsAtFullRate(benchmark::State& state) {
  Device device;
  if (!device.ready) return state.SkipWithError("no device");
  constexpr int Frames = 8192;  // 8 MiB
  const Bytes frame = frameOf(1024);
  std::atomic<int> rounds{0};
  std::atomic<bool> ending{false};
  device.machine = std::thread([&] {
    int done = 0;
    while (!ending) {
      if (rounds.load() == done) {
        std::this_thread::yield();
        continue;
      }
      for (int i = 0; i < Frames; ++i)
        if (!writeAll(device.toPc, frame.data(), frame.size())) return;
      ++done;
    }
  });
  long long received = 0;
  device.link->setFrameHandler([&](ByteView) { ++received; });
  double worst = 0;
  for (auto _ : state) {
    received = 0;
    LoopGapMeter gap;
    gap.start();
    ++rounds;
    if (!runUntil([&] { return received >= Frames; }, 120000)) {
      ending = true;
      return state.SkipWithError("frames lost");
    }
    gap.stop();
    worst = std::max(worst, static_cast<double>(gap.longestMilliseconds()));
  }
  ending = true;
  state.counters["longest_gap_ms"] = worst;
}
BENCHMARK(LoopGapWhileTheLinkReadsAtFullRate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
