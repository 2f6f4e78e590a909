#include "lan/production/model/PrintedReports.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/NumberText.h"
#include "lan/production/model/ReportCanvas.h"

namespace {

// printf of one whole number with a literal format of the layouts ("%8lld", "E-%03lld").
template <std::size_t N>
std::string wholeText(const char (&format)[N], long long value) {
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
  void Next() {
    canvas_.NewPage();
    ++page_;
  }
  int RowY(int row) const { return (6 + row) * a_; }
  int HeadingY() const { return 5 * a_; }
  // The rules of lines 5 to `lastLine` from `left` to `right`.
  void Rules(int left, int right, int lastLine) {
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

// A column of a table: texts start at x and end, squeezed if need be, before the next column's x
// (the last column's before the page's edge).
struct Column {
  int x;
  const char* heading;
};

// Draws texts into the columns of one table line.
template <typename Columns>
class TableLine {
 public:
  TableLine(ReportCanvas& canvas, const Columns& columns, int y) : canvas_(canvas), columns_(columns), y_(y) {}
  void Put(std::size_t column, std::string_view text) {
    const int end = column + 1 < columns_.size() ? columns_[column + 1].x : canvas_.PageWidth();
    canvas_.TextOutInColumn(columns_[column].x, y_, text, end);
  }
  void Headings() {
    for (std::size_t i = 0; i < columns_.size(); ++i) Put(i, columns_[i].heading);
  }

 private:
  ReportCanvas& canvas_;
  const Columns& columns_;
  int y_;
};

// The detailed history's table is set in 6 points: at 8 the widest values its records can hold
// do not fit across an A4 page. The columns are placed for those values in a sans font of wide
// digits (DejaVu Sans), each at least two and a half word spaces before the next column:
//   No., User ID, Design ID, Output, Tread break, Error  a 16-bit number, "-32768"
//   Stitches                                             "4294967295"
//   Start, End      a time stamp of all bytes 255, "255255/255/255 255:255:255"
//   Total, Pause    2^32 - 1 seconds, "71582792.00/min"; Run down to minus that
//   Interval        the same, from a job's end to the next one's start
//   Run(%)          a job of one second paused for 2^32 - 1 seconds, "-429496729600.00%"
//   Pause(%)        100 minus that; Productivity/h: an output of -32768 in one second
// The names are squeezed into their columns as they always were.
constexpr int DetailedPoints = 6;
// The first four columns are the same in each pass.
constexpr std::array<Column, 4> FirstColumns{
    {{330, "No."}, {550, "User ID"}, {800, "User Name"}, {1210, "Machine Name"}}};
constexpr std::array<Column, 4> DesignColumns{
    {{1650, "Design ID"}, {1960, "Design Name"}, {2420, "Stitches"}, {2820, "Output"}}};
constexpr std::array<Column, 5> TimeColumns{
    {{1650, "Start"}, {2445, "End"}, {3240, "Total(min.)"}, {3730, "Run(min.)"}, {4235, "Pause(min.)"}}};
constexpr std::array<Column, 6> RatioColumns{{{1650, "Run(%)"},
                                              {2250, "Pause(%)"},
                                              {2830, "Productivity/h"},
                                              {3340, "Tread break"},
                                              {3710, "Error"},
                                              {3960, "Interval(min.)"}}};
constexpr std::array<int, 3> PassRuleEnds{3080, 4700, 4440};

template <std::size_t N>
constexpr std::array<Column, 4 + N> withFirstColumns(const std::array<Column, N>& columns) {
  std::array<Column, 4 + N> all{};
  std::copy(FirstColumns.begin(), FirstColumns.end(), all.begin());
  std::copy(columns.begin(), columns.end(), all.begin() + 4);
  return all;
}
constexpr auto DesignPass = withFirstColumns(DesignColumns);
constexpr auto TimePass = withFirstColumns(TimeColumns);
constexpr auto RatioPass = withFirstColumns(RatioColumns);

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
template <typename Columns>
void firstCells(TableLine<Columns>& line, const ProductionHistoryData& data, const ProductionHistoryRecord& record) {
  line.Put(0, wholeText("%lld", record.number));
  if (!record.isPowerOff()) line.Put(1, wholeText("  %03lld", record.userId));
  line.Put(2, record.userNameText());
  line.Put(3, data.reportedMachineNameText());
}

void designRow(ReportCanvas& canvas, const ProductionHistoryData& data, std::size_t index, int y) {
  const ProductionHistoryRecord& record = data.record(index);
  TableLine line(canvas, DesignPass, y);
  firstCells(line, data, record);
  if (record.isPowerOff()) return;
  line.Put(4, wholeText("   %03lld", record.designId));
  line.Put(5, record.designNameText());
  line.Put(6, wholeText("%8lld", record.stitches));
  line.Put(7, wholeText("%8lld", record.output));
}

void timeRow(ReportCanvas& canvas, const ProductionHistoryData& data, std::size_t index, int y) {
  const ProductionHistoryRecord& record = data.record(index);
  const JobFigures figures = jobFigures(record);
  TableLine line(canvas, TimePass, y);
  firstCells(line, data, record);
  line.Put(4, FormatTimestamp(record.start));
  line.Put(5, FormatTimestamp(record.end));
  line.Put(6, fixedText(figures.total, 7) + "/min");
  if (record.isPowerOff()) return;
  line.Put(7, fixedText(figures.run, 7) + "/min");
  line.Put(8, fixedText(figures.pause, 7) + "/min");
}

void ratioRow(ReportCanvas& canvas, const ProductionHistoryData& data, std::size_t index, int y) {
  const ProductionHistoryRecord& record = data.record(index);
  const JobFigures figures = jobFigures(record);
  TableLine line(canvas, RatioPass, y);
  firstCells(line, data, record);
  if (record.isPowerOff()) return;
  line.Put(4, fixedText(figures.runRatio, 7) + "%");
  line.Put(5, fixedText(100 - figures.runRatio, 7) + "%");
  line.Put(6, fixedText(figures.productivity, 9) + "/h");
  line.Put(7, wholeText("%10lld", record.threadBreaks));
  line.Put(8, wholeText("%3lld", record.errors));
  const bool last = index + 1 >= data.recordCount();
  const float interval = last ? 0 : minutesFromSeconds(SecondsBetween(record.end, data.record(index + 1).start));
  line.Put(9, fixedText(interval, 7) + "/min");
}

void printDetailed(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  const std::size_t count = data.recordCount();
  for (int pass = 0; pass < 3; ++pass) {
    std::size_t first = 0;
    while (true) {
      pages.Header();
      canvas.SetFontSize(DetailedPoints);
      const int heading = pages.HeadingY();
      if (pass == 0) TableLine(canvas, DesignPass, heading).Headings();
      if (pass == 1) TableLine(canvas, TimePass, heading).Headings();
      if (pass == 2) TableLine(canvas, RatioPass, heading).Headings();
      const std::size_t rows = std::min<std::size_t>(DetailedRowsPerPage, count - first);
      for (std::size_t r = 0; r < rows; ++r) {
        const int y = pages.RowY(static_cast<int>(r));
        if (pass == 0) designRow(canvas, data, first + r, y);
        if (pass == 1) timeRow(canvas, data, first + r, y);
        if (pass == 2) ratioRow(canvas, data, first + r, y);
      }
      pages.Rules(FirstColumns[0].x - 30, PassRuleEnds[static_cast<std::size_t>(pass)], 6 + static_cast<int>(rows));
      if (rows == DetailedRowsPerPage) {
        pages.Next();
        first += rows;
        continue;
      }
      if (pass < 2) pages.Next();
      break;
    }
  }
}

// The simple history keeps 8 points; Power OFF stands far enough right for a time stamp of all
// bytes 255 after Power ON, and Embroidery Stitches holds a Total of 11 periods of -2^31.
constexpr std::array<Column, 4> SimpleColumns{
    {{300, "No."}, {600, "Power ON"}, {1700, "Power OFF"}, {3000, "Embroidery Stitches"}}};

void printSimple(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  pages.Header();
  TableLine(canvas, SimpleColumns, pages.HeadingY()).Headings();
  long long drawnStitches = 0;
  for (std::size_t e = 0; e < ProductionHistoryData::PowerEntries; ++e) {
    const PowerHistoryEntry& entry = data.power[e];
    if (!entry.inUse()) continue;
    TableLine line(canvas, SimpleColumns, pages.RowY(static_cast<int>(e)));
    const bool total = e == ProductionHistoryData::PowerTotalEntry;
    line.Put(0, total ? std::string("Total") : wholeText("%2lld", static_cast<long long>(e + 1)));
    line.Put(1, FormatTimestamp(entry.powerOn));
    line.Put(2, FormatTimestamp(entry.powerOff));
    // The Total line adds the periods drawn above it to its own count, in 64 bits.
    const long long stitches = entry.stitches + (total ? drawnStitches : 0);
    line.Put(3, wholeText("%15lld", stitches));
    drawnStitches += entry.stitches;
  }
  pages.Rules(300, 3700, 17);
}

// The thread-break table in the largest of these types whose columns fit the page: a needle's
// column holds its sum over 64 heads of full counts ("4194240") with more than two word spaces of
// DejaVu Sans after it, the Total column the sum of all ("67107840"), the first column
// "Head No.". Ten needles fit an A4 page in 8 points, fifteen in 6, sixteen in 5.
struct BreakTableType {
  int points;
  int firstNeedleX;
  int pitch;  // from one needle's column to the next
};
constexpr std::array<BreakTableType, 4> BreakTableTypes{{{8, 660, 350}, {7, 615, 305}, {6, 565, 257}, {5, 525, 220}}};
// How far the table may reach: short of the page's edge by the margin the other tables keep.
constexpr int TableRightMargin = 100;

void printThreadBreaks(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  pages.Header();
  const int heads = static_cast<int>(data.headCount());
  const int needles = static_cast<int>(data.needleCount());
  const auto tableEnd = [&](const BreakTableType& type) { return type.firstNeedleX + (needles + 1) * type.pitch; };
  const auto fitting = std::find_if(BreakTableTypes.begin(), BreakTableTypes.end() - 1, [&](const BreakTableType& type) {
    return tableEnd(type) <= canvas.PageWidth() - TableRightMargin;
  });
  const BreakTableType& type = *fitting;
  canvas.SetFontSize(type.points);
  // "Head No.", the needles from 1, the Total column.
  std::vector<Column> columns{{300, "Head No."}};
  std::vector<std::string> needleHeadings;
  needleHeadings.reserve(static_cast<std::size_t>(needles));
  for (int n = 1; n <= needles; ++n) needleHeadings.push_back(wholeText("Ndl %lld", n));
  for (int n = 1; n <= needles; ++n)
    columns.push_back({type.firstNeedleX + type.pitch * (n - 1), needleHeadings[static_cast<std::size_t>(n - 1)].c_str()});
  columns.push_back({type.firstNeedleX + type.pitch * needles, "Total"});
  const std::size_t totalColumn = static_cast<std::size_t>(needles) + 1;
  TableLine(canvas, columns, pages.HeadingY()).Headings();
  std::array<long long, ProductionHistoryData::MaxNeedles> needleSums{};
  long long all = 0;
  for (int h = 0; h < heads; ++h) {
    TableLine line(canvas, columns, pages.RowY(h));
    line.Put(0, wholeText("Head %lld", h + 1));
    long long headSum = 0;
    for (int n = 1; n <= needles; ++n) {
      const std::uint16_t count = data.breakCount(static_cast<std::size_t>(h), static_cast<std::size_t>(n - 1));
      line.Put(static_cast<std::size_t>(n), wholeText("%5lld", count));
      headSum += count;
      needleSums[static_cast<std::size_t>(n - 1)] += count;
    }
    line.Put(totalColumn, wholeText("%5lld", headSum));
    all += headSum;
  }
  TableLine totals(canvas, columns, pages.RowY(heads));
  totals.Put(0, "Total");
  for (int n = 1; n <= needles; ++n)
    totals.Put(static_cast<std::size_t>(n), wholeText("%5lld", needleSums[static_cast<std::size_t>(n - 1)]));
  totals.Put(totalColumn, wholeText("%5lld", all));
  pages.Rules(300, tableEnd(type), 7 + heads);
}

// The error history's table is set in 6 points, like the detailed history's, to hold the log's
// two columns of time stamps of all bytes 255 beside the five columns of counts up to 65535.
constexpr int ErrorPoints = 6;
constexpr std::array<Column, 14> ErrorColumns{{{300, "Error"},
                                               {490, "Date"},
                                               {1290, "Error"},
                                               {1480, "Date"},
                                               {2300, "Error"},
                                               {2490, "Count"},
                                               {2780, "Error"},
                                               {2970, "Count"},
                                               {3260, "Error"},
                                               {3450, "Count"},
                                               {3740, "Error"},
                                               {3930, "Count"},
                                               {4220, "Error"},
                                               {4410, "Count"}}};
constexpr std::size_t FirstCountColumn = 4;

void printErrors(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  pages.Header();
  canvas.SetFontSize(ErrorPoints);
  constexpr std::size_t SecondLogColumn = 60;
  TableLine headings(canvas, ErrorColumns, pages.HeadingY());
  for (std::size_t i = 0; i < ErrorColumns.size(); ++i)
    if (data.errorCodes[SecondLogColumn] != 0 || i < 2 || i >= FirstCountColumn) headings.Put(i, ErrorColumns[i].heading);
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i) {
    if (data.errorCodes[i] == 0) continue;
    const bool second = i >= SecondLogColumn;
    TableLine line(canvas, ErrorColumns, pages.RowY(static_cast<int>(second ? i - SecondLogColumn : i)));
    line.Put(second ? 2 : 0, wholeText("E-%03lld", data.errorCodes[i]));
    line.Put(second ? 3 : 1, FormatTimestamp(data.errorTimes[i]));
  }
  for (int code = 0; code < static_cast<int>(ProductionHistoryData::ErrorSlots); ++code) {
    const std::size_t k = static_cast<std::size_t>(code / 60);
    TableLine line(canvas, ErrorColumns, pages.RowY(code % 60));
    line.Put(FirstCountColumn + 2 * k, wholeText("E-%03lld", code));
    line.Put(FirstCountColumn + 2 * k + 1, wholeText("%8lld", data.errorCounts[static_cast<std::size_t>(code)]));
  }
  pages.Rules(300, 4700, 66);
}

}  // namespace

void PrintReport(ReportCanvas& canvas, const ProductionHistoryData& data, ReportKind kind, std::string_view clockText,
                 int a) {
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
