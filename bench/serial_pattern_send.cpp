// The serial pattern send of the main window (RS-232C) over a socat pseudo-terminal pair to
// the simulated machine, from the send's start to its result, with the program's own 1 s
// waits (the state check's and the closing one):
//   - 1 MiB, the machine reading as fast as the bytes come: beyond_waits_s is the time beyond
//     the 2 s of fixed waits (target: under 2 s);
//   - 256 KiB, the machine reading at 115200 and at 240000 baud: machine_done_s is when the
//     machine had the last byte, deviation_pct compares it with the state check's 1 s plus the
//     line time of every byte on the line (target: within 2 %); result_s is when the send gave
//     its result: the closing 1 s counts from the closing zero block handed to the port, so
//     what the line still holds then (the pty pair and socat keep some 20 KB) shortens it;
//   - max_gap_ms: the longest time the event loop was held, from a 5 ms timer (target: at
//     most 50 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "common/formats/DriveKind.h"
#include "common/services/DataFolder.h"
#include "common/widgets/MessageBoxes.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "tools/simulator/SerialMachine.h"

namespace {

constexpr double FixedWaits = 2.0;  // s: 1 s for the machine's state, 1 s at the end
constexpr qint64 OverheadBytes = 17 + 12 + 12;  // "RJ", the zero blocks around the pattern

// Runs the event loop, sleeping while there is nothing to do (the gap meter's timer wakes it),
// until `done` holds or the bound passes.
template <typename Predicate>
bool waitUntil(Predicate done, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(5);
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Boxes counted, never shown.
class CountedBoxes final : public MessageBoxKind {
 public:
  CountedBoxes() { useMessageBoxKind(this); }
  ~CountedBoxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString&, const QString&) override {}
  QDialog* openOk(QWidget*, Icon, const QString&, const QString&) override {
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  int askOkCancel(QWidget*, const QString&) override { return 0; }
  int askYesNo(QWidget*, const QString&, const QString&) override { return 0; }
};

// The longest gap between the ticks of a 5 ms timer.
class GapMeter {
 public:
  GapMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, clock_.restart());
    });
  }
  void start() {
    longest_ = 0;
    clock_.start();
    timer_.start();
  }
  // The longest gap of the run; the time since the last tick counts as one.
  qint64 stop() {
    if (timer_.isActive()) {
      timer_.stop();
      longest_ = std::max(longest_, clock_.elapsed());
    }
    return longest_;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

struct Bench {
  QTemporaryDir folder;
  QProcess socat;
  SerialMachine machine;
  FixedDrives volumes;
  CountedBoxes boxes;
  std::unique_ptr<TMainForm> form;
  QString pattern;

  QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

  ~Bench() {
    form.reset();
    if (socat.processId() > 0) ::kill(static_cast<pid_t>(socat.processId()), SIGTERM);
    socat.waitForFinished(10000);
  }

  bool start(std::size_t patternSize) {
    socat.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + file("pc"),
                                          QStringLiteral("pty,raw,echo=0,link=") + file("machine")});
    if (!socat.waitForStarted(10000)) return false;
    if (!waitUntil([this] { return QFileInfo::exists(file("pc")) && QFileInfo::exists(file("machine")); }, 10000))
      return false;
    if (machine.open(file("machine"), 115200)) return false;
    pattern = file("large.tap");
    {
      std::ofstream out(pattern.toStdString(), std::ios::binary);
      std::string bytes(patternSize, '\0');
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    DataFolder::set(file("data"));
    {
      QSettings settings(file("ZorvoLink.ini"), QSettings::IniFormat);
      settings.setValue(QStringLiteral("PORTMAP/COM1"), file("pc"));
      settings.setValue(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("1"));
      settings.setValue(QStringLiteral("RATESETTING/SpeedBaud"), QStringLiteral("115200"));
    }
    TMainForm::Options options;
    options.settingsFile = file("ZorvoLink.ini");
    options.makeConnection = makeMachineConnection;
    options.moduleFolder = folder.path();
    options.systemLocale = QLocale(QStringLiteral("en_US"));
    options.runHandOverTimer = false;
    options.volumes = &volumes;
    form = std::make_unique<TMainForm>(options);
    form->tmComWatchTimer();
    return form->connection().isPortOpen();
  }

  // One send; its time in seconds, or nothing when it did not complete.
  std::optional<double> sendOnce(GapMeter& gaps, double* machineDone = nullptr) {
    std::optional<TPatternSendResult> result;
    const qsizetype before = machine.bytesReceived().size();
    const qint64 expected = QFileInfo(pattern).size() + OverheadBytes;
    QElapsedTimer clock;
    double doneAt = 0;
    auto arrived = QObject::connect(&machine, &SerialMachine::bytesArrived, [&] {
      if (doneAt == 0 && machine.bytesReceived().size() - before >= expected) doneAt = clock.elapsed() / 1000.0;
    });
    gaps.start();
    clock.start();
    form->SetMachineState(255);
    form->SendPatternCom(pattern, [&result](TPatternSendResult r) { result = r; });
    const bool ended = waitUntil([&] { return result.has_value(); }, 120000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    gaps.stop();
    waitUntil([&] { return doneAt > 0; }, 60000);
    QObject::disconnect(arrived);
    if (machineDone) *machineDone = doneAt;
    // No sidecar is sent (Zv1Wr 1): the send ends with psSidecarNotSent.
    if (!ended || *result != psSidecarNotSent) return std::nullopt;
    return seconds;
  }
};

void SerialPatternSendOneMebibyte(benchmark::State& state) {
  Bench bench;
  if (!bench.start(1 << 20)) return state.SkipWithError("no pty pair or the port did not open");
  GapMeter gaps;
  double beyond = 0;
  qint64 longestGap = 0;
  for (auto _ : state) {
    const auto seconds = bench.sendOnce(gaps);
    if (!seconds) return state.SkipWithError("the send did not complete");
    beyond = std::max(beyond, *seconds - FixedWaits);
    longestGap = std::max(longestGap, gaps.stop());
  }
  state.counters["beyond_waits_s"] = beyond;
  state.counters["max_gap_ms"] = static_cast<double>(longestGap);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(SerialPatternSendOneMebibyte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void SerialPatternSendPaced(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  Bench bench;
  if (!bench.start(256 * 1024)) return state.SkipWithError("no pty pair or the port did not open");
  bench.machine.paceReading(baud);
  GapMeter gaps;
  const double lineTime = static_cast<double>(256 * 1024 + OverheadBytes) * 10.0 / baud;
  double deviation = 0;
  double machineDone = 0;
  double result = 0;
  qint64 longestGap = 0;
  for (auto _ : state) {
    const auto seconds = bench.sendOnce(gaps, &machineDone);
    if (!seconds) return state.SkipWithError("the send did not complete");
    // The machine has the last byte after the state check's 1 s and the line time.
    const double expected = lineTime + FixedWaits / 2;
    deviation = std::max(deviation, std::abs(machineDone - expected) / expected * 100.0);
    result = *seconds;
    longestGap = std::max(longestGap, gaps.stop());
  }
  state.counters["line_s"] = lineTime;
  state.counters["deviation_pct"] = deviation;
  state.counters["machine_done_s"] = machineDone;
  state.counters["max_gap_ms"] = static_cast<double>(longestGap);
  state.counters["result_s"] = result;
}
BENCHMARK(SerialPatternSendPaced)->Arg(115200)->Arg(240000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
