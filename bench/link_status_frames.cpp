// 1,000 status frames naming a design through one machine window of the running program (main
// window, server, design-list cache and machine log in a data folder on disk, a simulated
// machine over loopback). Each frame looks the design up in the cache and has the thumbnail
// checked. Reports the longest UI-thread turn (target: 10 ms or less) and how many files the
// program wrote meanwhile. The second case adds an error stop (a dated log line) after every
// status frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/EventLoopWait.h"
#include "common/core/Bytes.h"
#include "common/core/Settings.h"
#include "common/protocol/transfer/DesignListCache.h"
#include "common/services/DataFolder.h"
#include "common/services/ProgramFileWriter.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/wiring/DesignFolderParts.h"
#include "lan/wiring/DesignPictureParts.h"
#include "lan/wiring/DesignTransferParts.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

// Times every event the UI thread handles from the event loop (nested ones count in their
// outer event), which is what a turn of the loop costs the windows.
class TurnTimingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  // Only the outermost event is timed. depth_ counts nested notify calls, so work done inside a
  // nested event loop is added to the outer event that started it.
  bool notify(QObject* receiver, QEvent* event) override {
    // When an event is already being handled, this one is passed straight through without its own
    // timer.
    if (depth_ > 0) {
      ++depth_;
      const bool handled = QApplication::notify(receiver, event);
      --depth_;
      return handled;
    }
    ++depth_;
    QElapsedTimer clock;
    clock.start();
    const bool handled = QApplication::notify(receiver, event);
    const qint64 spent = clock.nsecsElapsed();
    --depth_;
    // The slowest event is recorded only while the benchmark sets measuring. Its type number and
    // receiver class name go into longestWhat for the report.
    if (measuring && spent > longest) {
      longest = spent;
      longestWhat = QStringLiteral("event %1 to a %2")
                        .arg(static_cast<int>(event->type()))
                        .arg(QString::fromLatin1(receiver->metaObject()->className()));
    }
    return handled;
  }
  bool measuring = false;
  // This is the slowest outermost event seen so far, in nanoseconds.
  qint64 longest = 0;
  QString longestWhat;

 private:
  int depth_ = 0;
};

constexpr int FrameCount = 1000;
constexpr std::uint16_t DesignNumber = 12;
const QByteArray DesignName = "TULIP";
constexpr std::uint32_t Stitches = 21024;

// The frame is built as follows: nine header bytes, the design number via le::append16, then
// "TULIP" padded with zeros to 8 bytes. Next come the stitch count as three bytes, low byte first
// (21024 gives 0x20, 0x52, 0x00), and the bytes 0x0D, 0x00. Byte 4 is then set to the size minus
// 6, which is 24 - 6 = 18.
Bytes confirmation16() {
  Bytes frame{'U', '>', 'U', 'M', 0, 0, 'P', 'P', 'F'};
  le::append16(frame, DesignNumber);
  for (int i = 0; i < 8; ++i) frame.push_back(i < DesignName.size() ? static_cast<std::uint8_t>(DesignName[i]) : 0);
  frame.insert(frame.end(), {static_cast<std::uint8_t>(Stitches), static_cast<std::uint8_t>(Stitches >> 8),
                             static_cast<std::uint8_t>(Stitches >> 16), 0x0D, 0x00});
  le::put16(frame, 4, static_cast<std::uint16_t>(frame.size() - 6));
  return frame;
}

void StatusFramesThroughOneWindow(benchmark::State& state, bool withErrorStops) {
  auto* application = static_cast<TurnTimingApplication*>(QCoreApplication::instance());
  for (auto _ : state) {
    // A data folder on disk, beside the benchmark (not a memory file system).
    QDir here(QDir::currentPath());
    const QString data = here.filePath(QStringLiteral("status-frames-data"));
    // A folder left behind by an earlier run is removed first, so each iteration starts from an
    // empty data folder.
    QDir(data).removeRecursively();
    if (!DataFolder::set(data)) {
      state.SkipWithError("no data folder");
      return;
    }
    QFile hosts(QDir(data).filePath(QStringLiteral("machines.hosts")));
    if (!hosts.open(QIODevice::WriteOnly)) {
      state.SkipWithError("no machine list");
      return;
    }
    // The host name and address match the cache entry below and the address the simulated machine
    // binds.
    hosts.write("127.0.0.2   MACHINE-A\n");
    hosts.close();
    const QString design = QDir(data).filePath(QStringLiteral("tulip.tap"));
    QFile::copy(QStringLiteral(ZV_SOURCE_DIR "/tests/fixtures/formats/zorvo.tap"), design);

    // The cache knows the machine's current design.
    {
      DesignListCache cache(data.toStdString(), nullptr);
      SentDesign sent;
      sent.designPath = design.toStdString();
      sent.readPath = sent.designPath;
      sent.machineAddress = "127.0.0.2";
      sent.machineHost = "MACHINE-A";
      sent.driveType = 3;
      // The design is counted as sent first and then confirmed with the built confirmation frame.
      cache.CountSentDesign(sent);
      cache.ConfirmSentDesign16(confirmation16(), "MACHINE-A", false, false);
    }

    MemorySettingsStore settings;
    MachineList names(QDir(data).filePath(QStringLiteral("machines.hosts")),
                      QDir(data).filePath(QStringLiteral("no-system-hosts")));
    TMainForm::Options options;
    options.settings = &settings;
    options.machineList = &names;
    // Port 0 lets the server take any free port. It is read back through form->server()->port()
    // when the machine connects.
    options.port = 0;
    auto form = std::make_unique<TMainForm>(options);
    form->show();

    SimulatedMachine machine;
    machine.profile().designNumber = DesignNumber;
    machine.profile().designName = DesignName;
    machine.profile().stitches = Stitches;
    int statusFrames = 0;
    QObject::connect(form->server(), &LanServer::machineConnected, [&](MachineLink* link) {
      QObject::connect(link, &MachineLink::frameReceived, [&](const QByteArray& frame) {
        // The size check keeps the byte reads at 6 and 7 in range. Only frames with 'P', 'I' there
        // are counted.
        if (frame.size() > 8 && frame[6] == 'P' && frame[7] == 'I') ++statusFrames;
      });
    });
    machine.connectToServer(QHostAddress::LocalHost, form->server()->port(), QHostAddress(QStringLiteral("127.0.0.2")));
    // Logged in: the status answer has been handled.
    if (!runUntil([&] { return statusFrames >= 1; }, 10000)) {
      state.SkipWithError("the machine did not log in");
      return;
    }
    // The always-false condition just runs the event loop for 300 ms so that login work settles.
    // After a flush, the write count is taken as a baseline, so only writes made during the frames
    // are counted.
    runUntil([] { return false; }, 300);
    form->fileWriter()->Flush();
    const std::size_t writesBefore = form->fileWriter()->queue().writesDone();

    // The slowest-turn record is reset, so login work does not count toward it.
    application->longest = 0;
    application->measuring = true;
    int sent = 0;
    // A 1 ms timer sends one status frame per tick, plus an error stop when asked. This spreads
    // the 1,000 frames out instead of sending them in one burst.
    QTimer pace;
    pace.setInterval(1);
    QObject::connect(&pace, &QTimer::timeout, [&] {
      machine.sendNamed(QStringLiteral("status"));
      if (withErrorStops) machine.sendNamed(QStringLiteral("frame:M:DSE:3c000000"));
      if (++sent == FrameCount) pace.stop();
    });
    QElapsedTimer clock;
    clock.start();
    pace.start();
    const bool complete = runUntil([&] { return statusFrames >= FrameCount + 1; }, 120000);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // The last pictures and paints.
    runUntil([] { return false; }, 300);
    application->measuring = false;
    form->fileWriter()->Flush();
    const std::size_t writes = form->fileWriter()->queue().writesDone() - writesBefore;
    // If the active window is not a TMDIChild, the cast gives null and thumbnail is false.
    auto* window = dynamic_cast<TMDIChild*>(form->ActiveMachineWindow());
    const bool thumbnail = window && window->thumbnailFlag();
    state.SetIterationTime(seconds);
    state.counters["frames"] = statusFrames - 1;
    state.counters["longest_turn_ms"] = static_cast<double>(application->longest) / 1e6;
    state.counters["files_written"] = static_cast<double>(writes);
    std::fprintf(stderr, "longest turn: %.2f ms, %s\n", static_cast<double>(application->longest) / 1e6,
                 qPrintable(application->longestWhat));
    if (!complete) state.SkipWithError("not every frame was handled");
    if (!thumbnail) state.SkipWithError("the cache did not name the design");
    // The window is destroyed before its data folder is deleted.
    form.reset();
    QDir(data).removeRecursively();
  }
}

}  // namespace

BENCHMARK_CAPTURE(StatusFramesThroughOneWindow, status, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusFramesThroughOneWindow, status_and_error_stops, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // When no platform is set, the offscreen one is used so the benchmark can run without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application must be a TurnTimingApplication, because the benchmark static_casts
  // QCoreApplication::instance() to that type.
  TurnTimingApplication application(argc, argv);
  installDesignFolderParts();
  installDesignTransferParts();
  installDesignPictures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
