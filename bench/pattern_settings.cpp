// zorvolink's set-up of a freshly opened pattern of a million stitches in the running main
// window: the pattern window's settings as after a read (cursor, search method, marks, scale,
// adjust, the undo copy of the stitch list and the needle-table backup) and the main window's
// indicator column from the pattern's record.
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

void SetUpPatternSettingsAfterOpen(benchmark::State& state) {
  QTemporaryDir folder;
  const std::filesystem::path pattern = std::filesystem::path(folder.path().toStdString()) / "million.tap";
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
  const PatternDocument& document = form.ActivePatternWindow()->Document();
  for (auto _ : state) form.SetUpPatternSettings();
  state.counters["records"] = static_cast<double>(document.Data().stitches.Count());
}
BENCHMARK(SetUpPatternSettingsAfterOpen)->Unit(benchmark::kMillisecond);

}  // namespace
