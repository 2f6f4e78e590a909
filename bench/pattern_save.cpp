// zorvolink's Save As of a pattern of a million stitches in the running main window: the size
// estimate and space test, the TAP written through its temporary file, the sidecar beside it,
// the open-pattern list, and the window's undo copy and marks after the save. Target: 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "bench/pictures_designs.h"
#include "common/formats/DriveKind.h"
#include "common/formats/TapeEncoder.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/patterns/TViewForm.h"

namespace {

void SaveAsOfAMillionStitches(benchmark::State& state) {
  QTemporaryDir folder;
  const std::filesystem::path pattern = std::filesystem::path(folder.path().toStdString()) / "million.tap";
  const std::filesystem::path target = std::filesystem::path(folder.path().toStdString()) / "copy.tap";
  if (!writeTapeFile(benchmarkDesign(1'000'000, 7), TapeDialect::Zorvo, pattern).ok) {
    state.SkipWithError("the pattern could not be written");
    return;
  }
  FixedDrives drives;
  TMainForm::Options options;
  options.settingsFile = folder.filePath(QStringLiteral("ZorvoLink.ini"));
  options.systemLocale = QLocale(QStringLiteral("en_US"));
  options.moduleFolder = folder.path();
  options.runHandOverTimer = false;
  options.volumes = &drives;
  options.saveDialog = [&target](TMainForm&, const QString&) { return QString::fromStdString(target.string()); };
  options.makePatterns = [](TMainForm& form) -> std::unique_ptr<PatternFiles> {
    return std::make_unique<zorvolink::PatternWindows>(*form.mdiArea, form, [&form] { return form.PatternReadContext(); });
  };
  TMainForm form(options);
  form.resize(1280, 800);
  form.show();
  if (!form.patternFiles().OpenPatternFile(QString::fromStdString(pattern.string())) || !form.ActivePatternWindow()) {
    state.SkipWithError("the pattern did not open");
    return;
  }
  zorvolink::TViewForm& window = *form.ActivePatternWindow();
  for (auto _ : state) {
    if (form.SaveWindowAs(window) != SaveOutcome::Saved) {
      state.SkipWithError("the save failed");
      return;
    }
  }
  state.counters["records"] = static_cast<double>(window.Data().stitches.Count());
  std::error_code ignored;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target, ignored));
}
BENCHMARK(SaveAsOfAMillionStitches)->Unit(benchmark::kMillisecond);

}  // namespace
