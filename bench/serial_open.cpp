// A TAP of a million stitches on disk, opened by zorvolink: by path into a pattern window until
// the window's view has painted once, and previewed in the Open dialog until the preview is
// there. The preview's counter longestUiGapMs is the longest time the UI thread went without
// returning to its event loop meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "bench/BenchPatternHost.h"
#include "bench/EventLoopWait.h"
#include "bench/pictures_designs.h"
#include "common/core/Settings.h"
#include "common/formats/DriveKind.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/DesignView.h"
#include "serial/app/TfrmFileOpen.h"
#include "serial/patterns/PatternWindows.h"

namespace {

// Notes the first paint of a watched widget.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Two copies of the million-stitch pattern in a folder of their own.
struct Patterns {
  Patterns() {
    folder = std::filesystem::temp_directory_path() / ("zv-bench-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const StitchList list = benchmarkDesign(1'000'000, 7);
    for (const char* name : {"a.tap", "b.tap"}) writeTapeFile(list, TapeDialect::Zorvo, folder / name);
  }
  ~Patterns() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  QString path(const char* name) const { return QString::fromStdString((folder / name).string()); }
  std::filesystem::path folder;
};

void OpenByPathToFirstPaint(benchmark::State& state) {
  Patterns patterns;
  BenchPatternHost host;
  FixedDrives drives;
  QMdiArea area;
  area.resize(1280, 800);
  area.show();
  zorvolink::PatternWindows windows(area, host, [&drives] {
    DesignReadContext context;
    context.volumes = &drives;
    return context;
  });
  for (auto _ : state) {
    if (!windows.OpenPatternFile(patterns.path("a.tap"))) {
      state.SkipWithError("the pattern did not open");
      return;
    }
    PaintWatch watch;
    windows.LastOpened()->View()->installEventFilter(&watch);
    if (!runUntil([&] { return watch.painted; }, 10000, 1)) {
      state.SkipWithError("no paint");
      return;
    }
    state.PauseTiming();
    delete windows.LastOpened();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenByPathToFirstPaint)->Unit(benchmark::kMillisecond);

void PreviewInTheOpenDialog(benchmark::State& state) {
  Patterns patterns;
  MemorySettingsStore settings;
  FixedDrives drives;
  TfrmFileOpen::Options options;
  options.volumes = [&patterns] {
    return QList<OpenVolume>{{QStringLiteral("bench"), QString::fromStdString(patterns.folder.string())}};
  };
  options.volumeKinds = &drives;
  TfrmFileOpen dialog(settings, QString::fromStdString(patterns.folder.string()), options);
  dialog.show();
  const char* names[] = {"a.tap", "b.tap"};
  int turn = 0;
  qint64 longestGap = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    dialog.edOpenFileName->setText(QString::fromLatin1(names[turn++ % 2]));
    qint64 last = clock.elapsed();
    while (dialog.PreviewPending()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      const qint64 now = clock.elapsed();
      longestGap = std::max(longestGap, now - last);
      last = now;
      if (now > 10000) {
        state.SkipWithError("no preview");
        return;
      }
    }
    if (!dialog.PreviewValid()) {
      state.SkipWithError("the preview is not valid");
      return;
    }
  }
  state.counters["longestUiGapMs"] = static_cast<double>(longestGap);
}
BENCHMARK(PreviewInTheOpenDialog)->Unit(benchmark::kMillisecond);

}  // namespace
