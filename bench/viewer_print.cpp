// A design of a million stitches (200 colour blocks) printed on one page to a PDF file, the
// way the viewer prints it: text block, swatches, rule and the drawing; argument 1 adds the
// needle marks (the viewer's "Show needle down point", off by default); argument 2 prints it as
// zorvolink prints its pattern (its texts and the origin cross).
// Reported with the growth of the process's peak resident memory during the print and the size
// of the file written.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "bench/pictures_designs.h"
#include "common/formats/DesignOpen.h"
#include "common/widgets/DesignPrint.h"
#include "common/widgets/PagePrinting.h"

namespace {

// Resident and peak resident memory of this process, in KiB.
long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return 0;
}

// Lets the peak resident figure start again from the present one.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void PrintMillionStitchesToPdf(benchmark::State& state) {
  const bool marks = state.range(0) != 0;
  const DesignPagePolicy policy = state.range(1) != 0 ? SerialPatternPage : ViewerDesignPage;
  const StitchList design = benchmarkDesign(1'000'000, 7);
  PatternInfo info;
  std::vector<ColorBlock> blocks;
  AnalyseDesign(design.Records(), BlockNeedles{}, info, blocks);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("million.pdf"));
  long grownKiB = 0;
  qint64 fileBytes = 0;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    resetPeak();
    const long before = statusKiB("VmRSS");
    QElapsedTimer clock;
    clock.start();
    const PagePrintResult printed =
        printDesignPage(printer, QStringLiteral("million.tap"), info, blocks, design.Records(), true, marks, policy);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    if (!printed) state.SkipWithError("the page was not printed");
    grownKiB = std::max(grownKiB, statusKiB("VmHWM") - before);
    fileBytes = QFileInfo(file).size();
  }
  state.counters["records"] = static_cast<double>(design.Count());
  state.counters["peak_growth_MiB"] = static_cast<double>(grownKiB) / 1024.0;
  state.counters["pdf_MiB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
}
BENCHMARK(PrintMillionStitchesToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1});

}  // namespace
