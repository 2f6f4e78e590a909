// The serial program's main window: the time from making it to its first paint on screen
// (offscreen platform), and one tick of the pattern hand-over with a pattern waiting (read the
// settings file, remove the two values, show and close the notice, hand the path on). Both run
// on the UI thread in one go, so each figure is also the longest the UI thread is busy for it
// (target: 50 ms at most). The settings file is a temporary file on disk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "bench/EventLoopWait.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/link/MachineConnection.h"
#include "serial/patterns/PatternFiles.h"

namespace {

class CountingPatternFiles final : public PatternFiles {
 public:
  bool OpenPatternFile(const QString&) override {
    ++opened;
    return true;
  }
  bool OpenChosenPattern(const QString&, TapeDialect) override { return false; }
  void OpenDroppedFiles(const QStringList&) override {}
  void DeleteTempSidecars() override {}
  int opened = 0;
};

// Notes the first paint of a watched widget.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

TMainForm::Options optionsFor(const QTemporaryDir& folder, PatternFiles* patterns) {
  TMainForm::Options options;
  options.settingsFile = folder.filePath(QStringLiteral("ZorvoLink.ini"));
  options.patterns = patterns;
  options.systemLocale = QLocale(QStringLiteral("en_US"));
  options.moduleFolder = folder.path();
  options.runHandOverTimer = false;
  return options;
}

void BM_StartToShownMainWindow(benchmark::State& state) {
  QTemporaryDir folder;
  CountingPatternFiles patterns;
  double longest = 0;
  double first = -1;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    auto form = std::make_unique<TMainForm>(optionsFor(folder, &patterns));
    PaintWatch watch;
    form->installEventFilter(&watch);
    form->show();
    if (!runUntil([&] { return watch.painted; }, 10000, 1)) state.SkipWithError("the window was never painted");
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    longest = std::max(longest, elapsed);
    if (first < 0) first = elapsed;
    state.SetIterationTime(elapsed / 1000.0);
    state.PauseTiming();
    form->removeEventFilter(&watch);
    form.reset();
    state.ResumeTiming();
  }
  // The first window of the process also loads the fonts and the style.
  state.counters["first_ms"] = first;
  state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_StartToShownMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HandOverTick(benchmark::State& state) {
  QTemporaryDir folder;
  CountingPatternFiles patterns;
  auto form = std::make_unique<TMainForm>(optionsFor(folder, &patterns));
  form->show();
  runUntil([] { return false; }, 50);
  const QString file = folder.filePath(QStringLiteral("ZorvoLink.ini"));
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      QSettings settings(file, QSettings::IniFormat);
      settings.setValue(QStringLiteral("TOOLSETTING/ExportPtn"), QStringLiteral("/patterns/x.DST"));
      settings.setValue(QStringLiteral("TOOLSETTING/IsExportPtn"), QStringLiteral("1"));
    }
    state.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    form->StartingOpenPatternTimer();
    longest = std::max(longest, static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  if (patterns.opened != static_cast<int>(state.iterations())) state.SkipWithError("a tick did not open its pattern");
  state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_HandOverTick)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  useSerialTexts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
