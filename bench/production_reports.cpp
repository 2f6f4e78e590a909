// The detail window's reports over a full detailed history of 4096 records:
//   ShowDetailedHistoryInGrid   the history shown in the grid's model as the history window shows
//                               it once the history has arrived: from the report text the
//                               exchange made and kept (4096 lines of 290 characters), through
//                               the schema file written beside it (target 50 ms); "faults" the
//                               page faults of one showing (see SettledAllocator.h);
//   PrintDetailedHistoryToPdf   the three passes, 3 x 69 = 207 pages, printed to a PDF file
//                               (target 5 s).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPrinter>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/SettledAllocator.h"
#include "common/protocol/MachineLog.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/production/ReportGrid.h"
#include "lan/production/ReportPrinting.h"
#include "lan/production/model/PrintedReports.h"
#include "lan/production/model/ProductionHistory.h"
#include "lan/production/model/ProductionReports.h"
#include "common/reports/ReportCanvas.h"

namespace {

// Leaves the seconds untouched and derives the hour without wrapping, so minuteOfDay must stay
// under 1440. The largest value fullHistory passes is 1357 + 20 = 1377, which gives 22:57.
HistoryTimestamp minuteOfDay(int day, int minuteOfDay) {
  HistoryTimestamp t;
  t.century = 20;
  t.yearInCentury = 26;
  t.month = 12;
  t.day = static_cast<std::uint8_t>(day);
  t.hour = static_cast<std::uint8_t>(minuteOfDay / 60);
  t.minute = static_cast<std::uint8_t>(minuteOfDay % 60);
  return t;
}

// 4096 jobs of 20 minutes, every 16th a power-off period, names of full width.
ProductionHistoryData fullHistory() {
  ProductionHistoryData data;
  data.setReportedMachineName(Bytes{'V', 'X', 'A', '2', '-', 'S', 'E', 'W', 'I', 'N', 'G', '-', 'H', 'A', 'L', 'L'});
  for (std::size_t i = 0; i < ProductionHistoryData::MaxRecords; ++i) {
    ProductionHistoryRecord& r = data.record(i);
    r.number = static_cast<std::int16_t>(i + 1);
    // Apart from the power-off records, users cycle from 1 to 7.
    r.userId = i % 16 == 15 ? ProductionHistoryRecord::PowerOffUserId : static_cast<std::int16_t>(i % 7 + 1);
    const std::string user = "OPERATOR-" + std::to_string(1000000 + i);
    // copy_n reads exactly userName.size() characters, so the 16-character source must be at least
    // that long. Likewise, the design copy reads designName.size() bytes from the 9-byte literal
    // "DESIGN01" with its terminator.
    std::copy_n(user.begin(), r.userName.size(), r.userName.begin());
    r.designId = static_cast<std::int16_t>(i % 999);
    r.output = static_cast<std::int16_t>(i % 50);
    std::copy_n("DESIGN01", r.designName.size(), r.designName.begin());
    r.stitches = static_cast<std::uint32_t>(10000 + i);
    // Sixty jobs fall on each day, and days wrap after 28. Record index 4095 gives 4095 / 60 = 68
    // and day 1 + 68 % 28 = 13.
    const int day = 1 + static_cast<int>(i / 60) % 28;
    // Starts are 23 minutes apart while jobs last 20, so jobs never overlap. Index 59 starts at
    // minute 1357.
    const int minute = static_cast<int>(i % 60) * 23;
    r.start = minuteOfDay(day, minute);
    r.end = minuteOfDay(day, minute + 20);
    r.threadBreaks = static_cast<std::int16_t>(i % 9);
    r.errors = static_cast<std::int16_t>(i % 3);
    r.pauseSeconds = static_cast<std::uint32_t>(i % 600);
  }
  data.setRecordCount(ProductionHistoryData::MaxRecords);
  return data;
}

void ShowDetailedHistoryInGrid(benchmark::State& state) {
  settleAllocator();
  const std::filesystem::path folder = makeBenchFolder();
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // What the history exchange does when the last record has arrived, before the window shows it.
  ProductionHistoryData data = fullHistory();
  data.hostName = "VXA2-01";
  // The report text is made and both files are written before any timing, so only the load into
  // the grid is measured.
  const ReportText text = MakeReportText(data, ReportKind::Detailed);
  if (!WriteReportText(text, data.hostName, folder) ||
      !WriteReportSchema(BuiltInReportTemplates(), ReportKind::Detailed, data.hostName, 0, folder)) {
    state.SkipWithError("the report files could not be written");
    return;
  }
  const std::filesystem::path file = folder / machineFileName(data.hostName, MachineFileKind::ReportText);
  // The window's grid lives as long as the window; each history shown replaces what it showed.
  ProductionTableModel grid;
  bool whole = true;
  // whole is only ever cleared, so one incomplete load, during warm-up or in any iteration, fails
  // the whole run.
  auto show = [&] {
    const ReportGridLoad load = LoadReportGrid(grid, file, text);
    whole = whole && load.shown && load.problem.isEmpty();
  };
  // warmUp is called before the fault counter and the timed loop exist, so whatever it runs is
  // counted in neither.
  warmUp(show);
  PageFaults faults;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    faults.start();
    const auto start = Clock::now();
    show();
    const auto end = Clock::now();
    faults.stop();
    // With UseManualTime this is the reported time. Only show() lies between the two clock reads,
    // while page faults are counted over a slightly wider span.
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  // The grid must end with one row per report text line.
  if (!whole || grid.rowCount() != static_cast<int>(text.lines.size()))
    state.SkipWithError("the history was not shown whole");
  state.counters["rows"] = grid.rowCount();
  faults.report(state);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(ShowDetailedHistoryInGrid)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintDetailedHistoryToPdf(benchmark::State& state) {
  settleAllocator();
  const std::filesystem::path folder = makeBenchFolder();
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const ProductionHistoryData data = fullHistory();
  const QString file = QString::fromStdString((folder / "detailed.pdf").string());
  int pages = 0;
  PageFaults faults;
  for (auto _ : state) {
    // A new printer in each iteration writes the same PDF file again. Its construction and setup
    // fall outside the timed span.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    faults.start();
    QElapsedTimer clock;
    clock.start();
    // pages starts at 1 for the first page and grows with each NewPage, so after the loop it holds
    // the last iteration's count.
    pages = 1;
    // printReportPages calls this with a canvas and an integer, and the integer goes unchanged to
    // PrintReport. pages is captured by reference, so the count runs on across every call within
    // one printing.
    const PagePrintResult printed = printReportPages(printer, [&](ReportCanvas& canvas, int a) {
      // Counting forwards every canvas call to the wrapped canvas and only adds to the page count
      // in NewPage, so the printed output is the same as without it.
      struct Counting final : ReportCanvas {
        ReportCanvas& to;
        int& pages;
        Counting(ReportCanvas& canvas, int& count) : to(canvas), pages(count) {}
        int PageWidth() const override { return to.PageWidth(); }
        int PageHeight() const override { return to.PageHeight(); }
        void SetFontSize(int points) override { to.SetFontSize(points); }
        void SetType(const ReportType& type) override { to.SetType(type); }
        int TextWidth(std::string_view text, const ReportType& type) const override {
          return to.TextWidth(text, type);
        }
        void TextOut(int x, int y, std::string_view text) override { to.TextOut(x, y, text); }
        void TextOutInColumn(int x, int y, std::string_view text, int end) override {
          to.TextOutInColumn(x, y, text, end);
        }
        void Line(int x0, int y0, int x1, int y1) override { to.Line(x0, y0, x1, y1); }
        void NewPage() override {
          ++pages;
          to.NewPage();
        }
      } counting(canvas, pages);
      // A fixed print time string keeps the pages the same from run to run.
      PrintReport(counting, data, ReportKind::Detailed, "2026/12/14  PM01:05:09", a);
    });
    // The time is read before faults.stop(), so the fault bookkeeping stays out of the reported
    // time.
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    faults.stop();
    if (!printed) state.SkipWithError("the report was not printed");
  }
  std::error_code ignored;
  state.counters["pages"] = pages;
  faults.report(state);
  // The error_code overload does not throw if the PDF is missing.
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(folder / "detailed.pdf", ignored)) / 1e6;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(PrintDetailedHistoryToPdf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
