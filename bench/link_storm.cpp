// The running main window with simulated machines over loopback, all connecting at once.
//
// FiveHundredMachinesReporting: 500 machines, each then sending 100 frames of a normal mix
// (15 % status frames naming a design, 35 % state frames, 50 % progress reports). Reports the
// frames handled per second, the program's CPU seconds for them (every thread of the process
// but the machines': the windows' thread and the network thread; the windows' thread alone
// too) and the
// longest turn of the window's event loop: while the machines connect (until their windows
// are placed and painted; target 50 ms), while they report (target: 50 ms at most), and while
// they disconnect (until their windows are closed; windows_closed_s). Every machine's frames
// must reach its link whole and in the order sent.
//
// TwoThousandMachinesConnecting: 2,000 machines at once; every one must get its window and
// its status request. Reports the time to the last window and the longest turn, and the same
// for their leaving at once.
//
// In both, one more machine, connected before the others, asks for the listing of the PC's
// shared folder throughout each phase, at its start and then every 100 ms: listing_ms_* is its
// longest wait for an answer (target 0.5 s), listings_* the answers behind it. A phase in which
// no listing was answered fails the run.
//
// The machines run on a thread of their own and the listing machine on another, so that it
// asks while the others send, and the turns measured are the program's. The data folder is a
// temporary folder on disk.
#include <benchmark/benchmark.h>

#include <QMdiArea>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "bench/EventLoopWait.h"
#include "common/core/Settings.h"
#include "common/services/DataFolder.h"
#include "lan/link/DescriptorLimit.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/wiring/DesignFolderParts.h"
#include "lan/wiring/DesignPictureParts.h"
#include "lan/wiring/DesignTransferParts.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SimulatedBrowser.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

constexpr int FramesPerMachine = 100;

double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
double threadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
// Every thread of the process: the program's (windows and network) and the machines'.
double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

QHostAddress machineAddress(int index) {
  return QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + index / 250).arg(1 + index % 250));
}

// Frame k of machine m. Over any 20 frames in a row: 3 status frames, 7 state frames and 10
// progress reports, in an order that differs from machine to machine.
Bytes scriptedFrame(int machine, int k) {
  const int slot = (k * 7 + machine) % 20;
  if (slot < 3) {
    MachineProfile profile;
    profile.designNumber = static_cast<std::uint16_t>(1 + machine % 99);
    profile.designName = QByteArray("DSGN") + QByteArray::number(machine % 1000).rightJustified(3, '0');
    profile.stitches = 20000 + static_cast<std::uint32_t>(machine);
    profile.progress = static_cast<std::uint32_t>(k * 100);
    return MachineFrames::status(profile);
  }
  if (slot < 10) return MachineFrames::state(slot % 2 ? QByteArray("DDD") : QByteArray("DSN"));
  return MachineFrames::progress(static_cast<std::uint32_t>(k * 100));
}

// A machine connected before the others that asks for the listing of the PC's shared folder
// every 100 ms and times each answer. Lives on a thread of its own.
class ListingAsker : public QObject {
 public:
  void connectTo(quint16 port) {
    machine_ = new SimulatedMachine(this);
    machine_->setStateReply("DSN", 0);
    browser_ = new SimulatedBrowser(machine_);
    QObject::connect(browser_, &SimulatedBrowser::listingReceived, this, [this] {
      if (!waiting_) return;
      waiting_ = false;
      longestNs = std::max<qint64>(longestNs, asked_.nsecsElapsed());
      ++answers;
    });
    machine_->connectToServer(QHostAddress::LocalHost, port, QHostAddress(QStringLiteral("127.0.200.1")));
    ticker_ = new QTimer(this);
    ticker_->setInterval(100);
    QObject::connect(ticker_, &QTimer::timeout, this, &ListingAsker::ask);
  }
  void start() {
    ask();
    ticker_->start();
  }
  // Also counts an answer still outstanding.
  void stop() {
    ticker_->stop();
    if (waiting_) longestNs = std::max<qint64>(longestNs, asked_.nsecsElapsed());
  }
  void restart() {
    longestNs = 0;
    answers = 0;
    start();
  }
  void disconnectFromServer() { machine_->disconnectFromServer(); }

  std::atomic<qint64> longestNs{0};
  std::atomic<int> answers{0};

 private:
  // A new request unless one is still unanswered, whose wait so far then counts.
  void ask() {
    if (waiting_) {
      longestNs = std::max<qint64>(longestNs, asked_.nsecsElapsed());
      return;
    }
    waiting_ = true;
    asked_.start();
    browser_->requestListing();
  }

  SimulatedMachine* machine_ = nullptr;
  SimulatedBrowser* browser_ = nullptr;
  QTimer* ticker_ = nullptr;
  QElapsedTimer asked_;
  bool waiting_ = false;
};

// The machines, living on their own thread; every call is made on that thread.
class Fleet : public QObject {
 public:
  explicit Fleet(int count) : MachineCount(count) {}
  void connectAll(quint16 port) {
    for (int i = 0; i < MachineCount; ++i) {
      auto* machine = new SimulatedMachine(this);
      machine->setStateReply("DSN", 0);
      QObject::connect(machine, &SimulatedMachine::frameSent, this, [this, i](const QByteArray& frame) {
        QMutexLocker lock(&mutex);
        sent[i].append(frame);
        ++sentCount;
      });
      machine->connectToServer(QHostAddress::LocalHost, port, machineAddress(i));
      machines.push_back(machine);
    }
  }
  void sendScript() {
    for (int k = 0; k < FramesPerMachine; ++k)
      for (int i = 0; i < MachineCount; ++i) machines[static_cast<std::size_t>(i)]->sendFrame(scriptedFrame(i, k));
    scriptSent = true;
  }
  void disconnectAll() {
    for (SimulatedMachine* machine : machines) machine->disconnectFromServer();
  }
  void deleteAll() {
    qDeleteAll(machines);
    machines.clear();
  }

  // Machines that have received their window's status request.
  int asked() const {
    return static_cast<int>(std::count_if(machines.begin(), machines.end(),
                                          [](const SimulatedMachine* m) { return !m->received().isEmpty(); }));
  }

  const int MachineCount;
  QMutex mutex;
  QHash<int, QList<QByteArray>> sent;
  std::atomic<int> sentCount{0};
  std::atomic<bool> scriptSent{false};
  std::vector<SimulatedMachine*> machines;
};

// The longest stretch in which the event loop could not run a 1 ms timer: a turn.
class TurnWatch {
 public:
  TurnWatch() {
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(1);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      if (now - last_ > 50'000'000) ++over50_;
      last_ = now;
    });
    clock_.start();
    tick_.start();
  }
  void restart() {
    last_ = clock_.nsecsElapsed();
    longest_ = 0;
    over50_ = 0;
  }
  // Counts the turns measured before the last restart.
  void keep(double milliseconds, int over50) {
    longest_ = std::max(longest_, static_cast<qint64>(milliseconds * 1e6));
    over50_ += over50;
  }
  int turnsOver50Milliseconds() const { return over50_; }
  double longestMilliseconds() const { return static_cast<double>(longest_) / 1e6; }

 private:
  QTimer tick_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
  int over50_ = 0;
};

// Runs the event loop until it has gone 200 ms with no turn over 10 ms (10 s at most): the
// windows of the machines just connected are placed, laid out and painted.
void settle(TurnWatch& turns) {
  QElapsedTimer clock;
  clock.start();
  double longest = 0;
  int over50 = 0;
  while (clock.elapsed() < 10000) {
    const double before = turns.longestMilliseconds();
    over50 += turns.turnsOver50Milliseconds();
    turns.restart();
    QElapsedTimer stretch;
    stretch.start();
    runUntil([&] { return stretch.elapsed() >= 200; }, 1000);
    longest = std::max({longest, before, turns.longestMilliseconds()});
    if (turns.longestMilliseconds() < 10) break;
  }
  over50 += turns.turnsOver50Milliseconds();
  turns.restart();
  turns.keep(longest, over50);
}

// Runs the event loop for 300 ms.
void settle_quietly() {
  QElapsedTimer stretch;
  stretch.start();
  runUntil([&] { return stretch.elapsed() >= 300; }, 1000);
}

// Runs the storm once: `machineCount` machines connect at once; with `report`, each then
// sends its script.
void storm(benchmark::State& state, int machineCount, bool report) {
  // Two descriptors per machine in this one process (the machine's and the program's).
  DescriptorLimit::raiseToHardLimit();
  QTemporaryDir folder;
  if (!folder.isValid() || !DataFolder::set(folder.filePath(QStringLiteral("data")))) {
    state.SkipWithError("no data folder");
    return;
  }
  installDesignFolderParts();
  installDesignTransferParts();
  installDesignPictures();
  MemorySettingsStore settings;
  MachineList names(folder.filePath(QStringLiteral("machines.hosts")), folder.filePath(QStringLiteral("no-hosts")));

  for (auto _ : state) {
    TMainForm::Options options;
    options.settings = &settings;
    options.machineList = &names;
    options.port = 0;
    options.moduleFolder = folder.path();
    auto form = std::make_unique<TMainForm>(options);
    form->resize(1600, 1000);
    form->show();
    if (!runUntil([&] { return form->IsServerActive(); }, 10000)) {
      state.SkipWithError("the server did not open");
      return;
    }

    // Frames each link handed on, in order.
    QHash<quint32, QList<QByteArray>> received;
    int receivedCount = 0;
    QObject::connect(form->server(), &LanServer::machineConnected, form.get(), [&](MachineLink* link) {
      const quint32 address = link->address().toIPv4Address();
      if (link->address() == QHostAddress(QStringLiteral("127.0.200.1"))) return;  // the listing machine
      QObject::connect(link, &MachineLink::frameReceived, link, [&, address](const QByteArray& frame) {
        received[address].append(frame);
        ++receivedCount;
      });
    });

    QThread thread;
    thread.start();
    auto* fleet = new Fleet(machineCount);
    fleet->moveToThread(&thread);
    // The machines' own CPU, taken out of the process's to leave the program's.
    const auto fleetCpu = [fleet] {
      double seconds = 0;
      QMetaObject::invokeMethod(fleet, [&] { seconds = threadCpuSeconds(); }, Qt::BlockingQueuedConnection);
      return seconds;
    };
    const auto asked = [fleet] {
      int count = 0;
      QMetaObject::invokeMethod(fleet, [&] { count = fleet->asked(); }, Qt::BlockingQueuedConnection);
      return count;
    };
    const quint16 port = form->server()->port();
    QThread askerThread;
    askerThread.start();
    auto* asker = new ListingAsker;
    asker->moveToThread(&askerThread);
    const auto askerCpu = [asker] {
      double seconds = 0;
      QMetaObject::invokeMethod(asker, [&] { seconds = threadCpuSeconds(); }, Qt::BlockingQueuedConnection);
      return seconds;
    };
    QMetaObject::invokeMethod(asker, [asker, port] { asker->connectTo(port); });
    if (!runUntil([&] { return form->MachineWindows().size() == 1; }, 10000)) {
      state.SkipWithError("the listing machine got no window");
      return;
    }
    settle_quietly();
    TurnWatch turns;

    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(asker, [asker] { asker->start(); });
    QMetaObject::invokeMethod(fleet, [fleet, port] { fleet->connectAll(port); });
    const bool windowed = runUntil(
        [&] {
          return form->ConnectionCount() == machineCount + 1 &&
                 form->mdiArea->subWindowList().size() == machineCount + 1;
        },
        300000);
    const double lastWindowSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // Every machine was asked for its status by its window.
    const bool everyOneAsked = windowed && runUntil([&] { return asked() == machineCount; }, 60000, 50);
    // The machines count as connected once their windows are in place and painted.
    if (windowed) settle(turns);
    const double connectSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double connectTurn = turns.longestMilliseconds();
    const int connectTurnsOver50 = turns.turnsOver50Milliseconds();
    QMetaObject::invokeMethod(asker, [asker] { asker->stop(); }, Qt::BlockingQueuedConnection);
    const double connectListingMs = static_cast<double>(asker->longestNs) / 1e6;
    const int connectListings = asker->answers;
    // The status answers to the windows' first requests settle.
    runUntil([&] { return receivedCount >= fleet->sentCount; }, 10000);

    bool complete = !report;
    double reportSeconds = 0;
    double reportTurn = 0;
    double reportCpu = 0;
    double reportUiCpu = 0;
    double reportFleetCpu = 0;
    int reportTurnsOver50 = 0;
    int framesHandled = 0;
    double reportListingMs = 0;
    int reportListings = 0;
    if (windowed && report) {
      QMetaObject::invokeMethod(asker, [asker] { asker->restart(); }, Qt::BlockingQueuedConnection);
      turns.restart();
      const int before = receivedCount;
      const double cpuBefore = threadCpuSeconds();
      const double processBefore = processCpuSeconds();
      const double fleetBefore = fleetCpu() + askerCpu();
      clock.restart();
      QMetaObject::invokeMethod(fleet, [fleet] { fleet->sendScript(); });
      complete = runUntil(
          [&] { return fleet->scriptSent && receivedCount >= fleet->sentCount; }, 300000);
      reportSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
      reportUiCpu = threadCpuSeconds() - cpuBefore;
      reportFleetCpu = fleetCpu() + askerCpu() - fleetBefore;
      reportCpu = processCpuSeconds() - processBefore - reportFleetCpu;
      reportTurn = turns.longestMilliseconds();
      reportTurnsOver50 = turns.turnsOver50Milliseconds();
      framesHandled = receivedCount - before;
      QMetaObject::invokeMethod(asker, [asker] { asker->stop(); }, Qt::BlockingQueuedConnection);
      reportListingMs = static_cast<double>(asker->longestNs) / 1e6;
      reportListings = asker->answers;
    }

    // Every machine's frames arrived as it sent them.
    bool inOrder = complete;
    {
      QMutexLocker lock(&fleet->mutex);
      for (int i = 0; i < machineCount && inOrder; ++i) {
        const QList<QByteArray>& got = received.value(machineAddress(i).toIPv4Address());
        const QList<QByteArray>& wanted = fleet->sent.value(i);
        inOrder = got.size() >= wanted.size() && got.mid(0, wanted.size()) == wanted;
      }
    }

    turns.restart();
    clock.restart();
    QMetaObject::invokeMethod(asker, [asker] { asker->disconnectFromServer(); });
    QMetaObject::invokeMethod(fleet, [fleet] { fleet->disconnectAll(); });
    const bool allLeft = runUntil([&] { return form->ConnectionCount() == 0; }, 60000);
    const double disconnectSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // The windows of the machines that left close a few per turn.
    const bool allClosed = allLeft && runUntil([&] { return form->mdiArea->subWindowList().isEmpty(); }, 60000);
    const double windowsClosedSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double disconnectTurn = turns.longestMilliseconds();

    QMetaObject::invokeMethod(fleet, [fleet] { fleet->deleteAll(); }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(asker, [asker] { delete asker; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    askerThread.quit();
    askerThread.wait();
    delete fleet;
    form.reset();

    state.SetIterationTime(report ? reportSeconds : lastWindowSeconds);
    if (!windowed || !everyOneAsked) {
      state.SkipWithError("not every machine got its window and its status request");
      return;
    }
    if (!complete || !inOrder) {
      state.SkipWithError("frames lost, reordered or misrouted");
      return;
    }
    if (!allClosed) {
      state.SkipWithError("not every window of the machines that left was closed");
      return;
    }
    if (connectListings == 0 || (report && reportListings == 0)) {
      state.SkipWithError("no listing was answered in a phase: its longest wait has nothing behind it");
      return;
    }
    state.counters["last_window_s"] = lastWindowSeconds;
    state.counters["connect_s"] = connectSeconds;
    state.counters["turn_ms_connecting"] = connectTurn;
    state.counters["turns_over_50ms_connecting"] = connectTurnsOver50;
    state.counters["listing_ms_connecting"] = connectListingMs;
    state.counters["listings_connecting"] = connectListings;
    state.counters["disconnect_s"] = disconnectSeconds;
    state.counters["windows_closed_s"] = windowsClosedSeconds;
    state.counters["turn_ms_disconnecting"] = disconnectTurn;
    if (report) {
      state.counters["frames"] = framesHandled;
      state.counters["frames/s"] = framesHandled / reportSeconds;
      state.counters["program_cpu_s"] = reportCpu;
      state.counters["ui_thread_cpu_s"] = reportUiCpu;
      state.counters["machines_cpu_s"] = reportFleetCpu;
      state.counters["turn_ms_reporting"] = reportTurn;
      state.counters["turns_over_50ms_reporting"] = reportTurnsOver50;
      state.counters["listing_ms_reporting"] = reportListingMs;
      state.counters["listings_reporting"] = reportListings;
    }
  }
}

void FiveHundredMachinesReporting(benchmark::State& state) { storm(state, 500, true); }
BENCHMARK(FiveHundredMachinesReporting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void TwoThousandMachinesConnecting(benchmark::State& state) { storm(state, 2000, false); }
BENCHMARK(TwoThousandMachinesConnecting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
