/*
 * Prints production-history reports onto a ReportCanvas. PrintReport maps the kind through
 * historyOf, opens a ReportPageRun with the report's title and clock text, and calls one of four
 * printers. Each printer builds rows of (column, text) cells with the headings first, and
 * printTable fits them to the page and draws them; Rules then draws the horizontal lines. Vertical
 * positions are whole multiples of `a`: title at 2a, clock at 3a, headings at 5a and table row r
 * at (6 + r)a, while the page number lives in the ReportPageRun and runs on over the whole job.
 */
#include "lan/production/model/PrintedReports.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/NumberText.h"
#include "common/reports/ReportCanvas.h"
#include "common/reports/ReportColumns.h"

namespace {

// printf of one whole number with a literal format of the layouts ("%8lld", "E-%03lld").
template <std::size_t N>
std::string wholeText(const char (&format)[N], long long value) {
  // The 48-character buffer holds any of these formats with a long long, whose widest value needs
  // 20 characters with its sign; snprintf would cut longer output and still end it with a null.
  std::array<char, 48> buffer{};
  std::snprintf(buffer.data(), buffer.size(), format, value);
  return buffer.data();
}

// "%7.2f" and the like, with '.' whatever the locale.
std::string fixedText(double value, int width) { return paddedFixedText(value, width, 2); }

std::string pageText(int page) { return "Page  " + std::to_string(page); }

// Draws page headers and keeps the page number, which runs on over the whole job.
class ReportPageRun {
 public:
  // `a` is the line pitch in canvas units; every vertical position of the page is a multiple of
  // it.
  ReportPageRun(ReportCanvas& canvas, std::string_view title, std::string_view clock, int a)
      : canvas_(canvas), title_(title), clock_(clock), a_(a) {}

  void Header() {
    const int width = canvas_.PageWidth();
    canvas_.SetFontSize(ReportFontPoints);
    canvas_.TextOut(300, 2 * a_, title_);
    canvas_.TextOut(width - 450, 2 * a_, pageText(page_));
    canvas_.TextOut(width - 850, 3 * a_, clock_);
    canvas_.Line(200, 4 * a_, width - 200, 4 * a_);
  }
  // Only opens the page and counts it; the caller draws the new page's Header itself before
  // filling it.
  void Next() {
    canvas_.NewPage();
    ++page_;
  }
  int RowY(int row) const { return (6 + row) * a_; }
  int HeadingY() const { return 5 * a_; }
  // The rules of lines 5 to `lastLine` from `left` to `right`.
  void Rules(int left, int right, int lastLine) {
    // Each rule sits 18 units off line j's text position, so the rules fall between lines. With
    // three rows, lastLine 9 gives five rules: one at the headings, one at each row and one
    // closing the table.
    for (int j = 5; j <= lastLine; ++j) canvas_.Line(left, a_ * j - 18, right, a_ * j - 18);
  }
  ReportCanvas& canvas() { return canvas_; }

 private:
  ReportCanvas& canvas_;
  std::string_view title_;
  std::string_view clock_;
  int a_;
  int page_ = 1;
};

// How far the rules reach past the table's last text.
constexpr int RuleOverhang = 30;

// A table's headings as the first line of its cells.
TableRow headingRow(const std::vector<const char*>& headings) {
  TableRow row;
  for (std::size_t i = 0; i < headings.size(); ++i) row.push_back({i, headings[i]});
  return row;
}

// One page's table: the headings on line 5 and row r on line 6 + r, in the largest type in which
// the texts of this page fit across it, from `left`. `lines` holds the headings first. Gives where
// the table ends.
int printTable(ReportPageRun& pages, std::size_t columns, const std::vector<TableRow>& lines, int left) {
  ReportCanvas& canvas = pages.canvas();
  // The layout is fitted over every line of this page, headings included, so different pages of
  // one report can end up in different type sizes.
  const TableLayout layout = fitTable(canvas, columns, lines, left, canvas.PageWidth() - TableRightMargin);
  canvas.SetType(layout.type);
  for (std::size_t i = 0; i < lines.size(); ++i)
    drawTableRow(canvas, layout, lines[i], i == 0 ? pages.HeadingY() : pages.RowY(static_cast<int>(i) - 1),
                 canvas.PageWidth());
  // The table's end plus the overhang, never past the right margin.
  return std::min(layout.end + RuleOverhang, canvas.PageWidth() - TableRightMargin);
}

// The detailed history's columns: the first four the same in each pass, at the left edge of
// the table.
constexpr int DetailedLeft = 330;
const std::vector<const char*> FirstHeadings{"No.", "User ID", "User Name", "Machine Name"};
const std::vector<const char*> PassHeadings[3] = {
    {"Design ID", "Design Name", "Stitches", "Output"},
    {"Start", "End", "Total(min.)", "Run(min.)", "Pause(min.)"},
    {"Run(%)", "Pause(%)", "Productivity/h", "Tread break", "Error", "Interval(min.)"}};

// The figures of a job as the reports compute them: durations in single precision.
struct JobFigures {
  float total = 0;  // minutes from start to end
  float pause = 0;
  float run = 0;
  float runRatio = 0;      // percent; 0 when the total is 0
  float productivity = 0;  // output per hour; 0 when the total is 0
};

JobFigures jobFigures(const ProductionHistoryRecord& record) {
  JobFigures f;
  // Example: 3600 seconds from start to end gives a total of 60; a pause of 600 seconds gives 10,
  // so run is 50, the run ratio 83.33 and an output of 120 gives 120 per hour.
  f.total = minutesFromSeconds(SecondsBetween(record.start, record.end));
  f.pause = minutesFromSeconds(record.pauseSeconds);
  f.run = f.total - f.pause;
  if (f.total != 0) {
    f.runRatio = f.run / f.total * 100;
    f.productivity = static_cast<float>(record.output) * 60 / f.total;
  }
  return f;
}

// The first four columns of a record, the same in each pass.
TableRow firstCells(const ProductionHistoryData& data, const ProductionHistoryRecord& record) {
  // A power-off record gets no user ID, so its cell 1 stays empty.
  TableRow row{{0, wholeText("%lld", record.number)}};
  if (!record.isPowerOff()) row.push_back({1, wholeText("  %03lld", record.userId)});
  row.push_back({2, record.userNameText()});
  row.push_back({3, data.reportedMachineNameText()});
  return row;
}

TableRow designRow(const ProductionHistoryData& data, std::size_t index) {
  const ProductionHistoryRecord& record = data.record(index);
  TableRow row = firstCells(data, record);
  // In the design pass a power-off record shows only its first four columns.
  if (record.isPowerOff()) return row;
  row.push_back({4, wholeText("   %03lld", record.designId)});
  row.push_back({5, record.designNameText()});
  row.push_back({6, wholeText("%8lld", record.stitches)});
  row.push_back({7, wholeText("%8lld", record.output)});
  return row;
}

TableRow timeRow(const ProductionHistoryData& data, std::size_t index) {
  const ProductionHistoryRecord& record = data.record(index);
  const JobFigures figures = jobFigures(record);
  TableRow row = firstCells(data, record);
  row.push_back({4, FormatTimestamp(record.start)});
  row.push_back({5, FormatTimestamp(record.end)});
  row.push_back({6, fixedText(figures.total, 7) + "/min"});
  // Power-off records still show start, end and total time, but no run or pause.
  if (record.isPowerOff()) return row;
  row.push_back({7, fixedText(figures.run, 7) + "/min"});
  row.push_back({8, fixedText(figures.pause, 7) + "/min"});
  return row;
}

TableRow ratioRow(const ProductionHistoryData& data, std::size_t index) {
  const ProductionHistoryRecord& record = data.record(index);
  const JobFigures figures = jobFigures(record);
  TableRow row = firstCells(data, record);
  if (record.isPowerOff()) return row;
  row.push_back({4, fixedText(figures.runRatio, 7) + "%"});
  // The pause share is 100 less the run ratio, so a record with a total of 0 shows 0% run and 100%
  // pause.
  row.push_back({5, fixedText(100 - figures.runRatio, 7) + "%"});
  row.push_back({6, fixedText(figures.productivity, 9) + "/h"});
  row.push_back({7, wholeText("%10lld", record.threadBreaks)});
  row.push_back({8, wholeText("%3lld", record.errors)});
  const bool last = index + 1 >= data.recordCount();
  // The interval runs from this record's end to the next record's start; the last record has no
  // next one and shows 0.
  const float interval = last ? 0 : minutesFromSeconds(SecondsBetween(record.end, data.record(index + 1).start));
  row.push_back({9, fixedText(interval, 7) + "/min"});
  return row;
}

void printDetailed(ReportPageRun& pages, const ProductionHistoryData& data) {
  const std::size_t count = data.recordCount();
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<const char*> headings = FirstHeadings;
    const auto& further = PassHeadings[pass];
    headings.insert(headings.end(), further.begin(), further.end());
    std::size_t first = 0;
    while (true) {
      pages.Header();
      // `first` only grows by full pages, so it never passes the count; a pass moves on to a
      // further page only after a full page.
      const std::size_t rows = std::min<std::size_t>(DetailedRowsPerPage, count - first);
      std::vector<TableRow> lines{headingRow(headings)};
      for (std::size_t r = 0; r < rows; ++r) {
        if (pass == 0) lines.push_back(designRow(data, first + r));
        if (pass == 1) lines.push_back(timeRow(data, first + r));
        if (pass == 2) lines.push_back(ratioRow(data, first + r));
      }
      const int end = printTable(pages, headings.size(), lines, DetailedLeft);
      // The rules start 30 units left of the table and reach down to the line after the last row.
      pages.Rules(DetailedLeft - 30, end, 6 + static_cast<int>(rows));
      if (rows == DetailedRowsPerPage) {
        pages.Next();
        first += rows;
        continue;
      }
      // Each pass begins on a fresh page; after the third pass no page is opened, and the page
      // number runs on from pass to pass.
      if (pass < 2) pages.Next();
      break;
    }
  }
}

void printSimple(ReportPageRun& pages, const ProductionHistoryData& data) {
  pages.Header();
  std::vector<TableRow> lines{headingRow({"No.", "Power ON", "Power OFF", "Embroidery Stitches"})};
  long long drawnStitches = 0;
  for (std::size_t e = 0; e < ProductionHistoryData::PowerEntries; ++e) {
    const PowerHistoryEntry& entry = data.power[e];
    if (!entry.inUse()) continue;
    // Power entry e always lands on line e + 1; unused entries in between stay as empty lines, so
    // each entry keeps its place.
    lines.resize(std::max(lines.size(), e + 2));
    const bool total = e == ProductionHistoryData::PowerTotalEntry;
    // The Total line adds the periods drawn above it to its own count, in 64 bits.
    const long long stitches = entry.stitches + (total ? drawnStitches : 0);
    lines[e + 1] = {{0, total ? std::string("Total") : wholeText("%2lld", static_cast<long long>(e + 1))},
                    {1, FormatTimestamp(entry.powerOn)},
                    {2, FormatTimestamp(entry.powerOff)},
                    {3, wholeText("%15lld", stitches)}};
    drawnStitches += entry.stitches;
  }
  const int end = printTable(pages, 4, lines, 300);
  pages.Rules(300, end, 17);
}

void printThreadBreaks(ReportPageRun& pages, const ProductionHistoryData& data) {
  pages.Header();
  const int heads = static_cast<int>(data.headCount());
  const int needles = static_cast<int>(data.needleCount());
  // "Head No.", the needles from 1, the Total column.
  TableRow headings{{0, "Head No."}};
  for (int n = 1; n <= needles; ++n) headings.push_back({static_cast<std::size_t>(n), wholeText("Ndl %lld", n)});
  // Needles take columns 1 to `needles`, so the Total column follows them: with 6 needles it is
  // column 7.
  const std::size_t totalColumn = static_cast<std::size_t>(needles) + 1;
  headings.push_back({totalColumn, "Total"});
  std::vector<TableRow> lines{headings};
  std::array<long long, ProductionHistoryData::MaxNeedles> needleSums{};
  long long all = 0;
  for (int h = 0; h < heads; ++h) {
    TableRow row{{0, wholeText("Head %lld", h + 1)}};
    long long headSum = 0;
    for (int n = 1; n <= needles; ++n) {
      const std::uint16_t count = data.breakCount(static_cast<std::size_t>(h), static_cast<std::size_t>(n - 1));
      row.push_back({static_cast<std::size_t>(n), wholeText("%5lld", count)});
      headSum += count;
      needleSums[static_cast<std::size_t>(n - 1)] += count;
    }
    row.push_back({totalColumn, wholeText("%5lld", headSum)});
    all += headSum;
    lines.push_back(std::move(row));
  }
  TableRow totals{{0, "Total"}};
  for (int n = 1; n <= needles; ++n)
    totals.push_back({static_cast<std::size_t>(n), wholeText("%5lld", needleSums[static_cast<std::size_t>(n - 1)])});
  totals.push_back({totalColumn, wholeText("%5lld", all)});
  lines.push_back(std::move(totals));
  const int end = printTable(pages, totalColumn + 1, lines, 300);
  pages.Rules(300, end, 7 + heads);
}

// The error history: the log in two columns of 60 (the second only when used), then the counts
// of the 256 codes in five columns of 60.
constexpr std::size_t FirstCountColumn = 4;
constexpr int ErrorRows = 60;

void printErrors(ReportPageRun& pages, const ProductionHistoryData& data) {
  pages.Header();
  constexpr std::size_t SecondLogColumn = 60;
  // The second log column is shown only when entry 60, the first of that column, holds a code.
  const bool secondLog = data.errorCodes[SecondLogColumn] != 0;
  TableRow headings{{0, "Error"}, {1, "Date"}};
  if (secondLog) headings.insert(headings.end(), {{2, "Error"}, {3, "Date"}});
  for (std::size_t k = 0; k < 5; ++k) {
    headings.push_back({FirstCountColumn + 2 * k, "Error"});
    headings.push_back({FirstCountColumn + 2 * k + 1, "Count"});
  }
  // The headings plus the 60 shared rows of the log and the count columns.
  std::vector<TableRow> lines(1 + ErrorRows);
  lines[0] = headings;
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i) {
    if (data.errorCodes[i] == 0) continue;
    const bool second = i >= SecondLogColumn;
    // A code of 0 marks an empty log entry and is passed over. Entries 0 to 59 go in columns 0 and
    // 1, entries from 60 in columns 2 and 3 of the same rows.
    TableRow& line = lines[1 + (second ? i - SecondLogColumn : i)];
    line.push_back({second ? 2u : 0u, wholeText("E-%03lld", data.errorCodes[i])});
    line.push_back({second ? 3u : 1u, FormatTimestamp(data.errorTimes[i])});
  }
  for (int code = 0; code < static_cast<int>(ProductionHistoryData::ErrorSlots); ++code) {
    // Code c goes to count pair c / 60 on row c % 60: code 130 lands in pair 2 (columns 8 and 9)
    // on table row 10.
    const std::size_t k = static_cast<std::size_t>(code / ErrorRows);
    TableRow& line = lines[1 + static_cast<std::size_t>(code % ErrorRows)];
    line.push_back({FirstCountColumn + 2 * k, wholeText("E-%03lld", code)});
    line.push_back({FirstCountColumn + 2 * k + 1, wholeText("%8lld", data.errorCounts[static_cast<std::size_t>(code)])});
  }
  // Five count pairs start at column 4, so the table has 14 columns even when columns 2 and 3 stay
  // empty.
  const int end = printTable(pages, FirstCountColumn + 10, lines, 300);
  pages.Rules(300, end, 66);
}

}  // namespace

void PrintReport(ReportCanvas& canvas, const ProductionHistoryData& data, ReportKind kind, std::string_view clockText,
                 int a) {
  // Any kind that historyOf does not map to one of these four histories prints nothing.
  switch (historyOf(kind)) {
    case ReportKind::Detailed: {
      ReportPageRun pages(canvas, "Production information detailed data", clockText, a);
      printDetailed(pages, data);
      break;
    }
    case ReportKind::Simple: {
      ReportPageRun pages(canvas, "Simple embroidery record", clockText, a);
      printSimple(pages, data);
      break;
    }
    case ReportKind::ThreadBreaks: {
      ReportPageRun pages(canvas, "Thread break record", clockText, a);
      printThreadBreaks(pages, data);
      break;
    }
    case ReportKind::Errors: {
      ReportPageRun pages(canvas, "Error Log", clockText, a);
      printErrors(pages, data);
      break;
    }
    default:
      break;
  }
}
