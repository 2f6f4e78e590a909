#include "lan/production/model/PrintedReports.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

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

struct Column {
  int x;
  const char* heading;
};

// The columns of the detailed history's passes; the first four are the same in each.
constexpr std::array<Column, 4> FirstColumns{
    {{330, "No."}, {440, "User ID"}, {720, "User Name"}, {1315, "Machine Name"}}};
constexpr std::array<Column, 4> DesignColumns{
    {{2000, "Design ID"}, {2380, "Design Name"}, {2850, "Stitches"}, {3130, "Output"}}};
constexpr std::array<Column, 5> TimeColumns{
    {{2000, "Start"}, {2735, "End"}, {3470, "Total(min.)"}, {3890, "Run(min.)"}, {4240, "Pause(min.)"}}};
constexpr std::array<Column, 6> RatioColumns{{{2000, "Run(%)"},
                                              {2415, "Pause(%)"},
                                              {2830, "Productivity/h"},
                                              {3455, "Tread break"},
                                              {3940, "Error"},
                                              {4250, "Interval(min.)"}}};
constexpr std::array<int, 3> PassRuleEnds{3375, 4640, 4670};
// The room left between a fitted text and the next column, in dots.
constexpr int ColumnGap = 20;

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

void detailedRow(ReportCanvas& canvas, const ProductionHistoryData& data, std::size_t index, int pass, int y) {
  const ProductionHistoryRecord& record = data.record(index);
  const bool powerOff = record.isPowerOff();
  canvas.TextOut(FirstColumns[0].x, y, wholeText("%lld", record.number));
  if (!powerOff) canvas.TextOut(FirstColumns[1].x, y, wholeText("  %03lld", record.userId));
  // Names of up to 16 characters are fitted to their columns: in a wide font they would run
  // into the next column.
  canvas.TextOutInWidth(FirstColumns[2].x, y, record.userNameText(), FirstColumns[3].x - FirstColumns[2].x - ColumnGap);
  canvas.TextOutInWidth(FirstColumns[3].x, y, data.reportedMachineNameText(), DesignColumns[0].x - FirstColumns[3].x - ColumnGap);
  const JobFigures figures = jobFigures(record);
  switch (pass) {
    case 0:
      if (powerOff) break;
      canvas.TextOut(DesignColumns[0].x, y, wholeText("   %03lld", record.designId));
      canvas.TextOutInWidth(DesignColumns[1].x, y, record.designNameText(), DesignColumns[2].x - DesignColumns[1].x - ColumnGap);
      canvas.TextOut(DesignColumns[2].x, y, wholeText("%8lld", record.stitches));
      canvas.TextOut(DesignColumns[3].x, y, wholeText("%8lld", record.output));
      break;
    case 1:
      canvas.TextOut(TimeColumns[0].x, y, FormatTimestamp(record.start));
      canvas.TextOut(TimeColumns[1].x, y, FormatTimestamp(record.end));
      canvas.TextOut(TimeColumns[2].x, y, fixedText(figures.total, 7) + "/min");
      if (powerOff) break;
      canvas.TextOut(TimeColumns[3].x, y, fixedText(figures.run, 7) + "/min");
      canvas.TextOut(TimeColumns[4].x, y, fixedText(figures.pause, 7) + "/min");
      break;
    default: {
      if (powerOff) break;
      canvas.TextOut(RatioColumns[0].x, y, fixedText(figures.runRatio, 7) + "%");
      canvas.TextOut(RatioColumns[1].x, y, fixedText(100 - figures.runRatio, 7) + "%");
      canvas.TextOut(RatioColumns[2].x, y, fixedText(figures.productivity, 9) + "/h");
      canvas.TextOut(RatioColumns[3].x, y, wholeText("%10lld", record.threadBreaks));
      canvas.TextOut(RatioColumns[4].x, y, wholeText("%3lld", record.errors));
      const bool last = index + 1 >= data.recordCount();
      const float interval = last ? 0 : minutesFromSeconds(SecondsBetween(record.end, data.record(index + 1).start));
      canvas.TextOut(RatioColumns[5].x, y, fixedText(interval, 7) + "/min");
      break;
    }
  }
}

// Headings are fitted to the room before the next column as the names are: at 8 points "No."
// is wider than its column. `followingX` is where the next group of columns starts; 0 for the
// last group, whose last heading has nothing after it.
template <std::size_t N>
void headings(ReportCanvas& canvas, const std::array<Column, N>& columns, int y, int followingX) {
  for (std::size_t i = 0; i < N; ++i) {
    const int next = i + 1 < N ? columns[i + 1].x : followingX;
    if (next > 0)
      canvas.TextOutInWidth(columns[i].x, y, columns[i].heading, next - columns[i].x - ColumnGap);
    else
      canvas.TextOut(columns[i].x, y, columns[i].heading);
  }
}

void printDetailed(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  const std::size_t count = data.recordCount();
  for (int pass = 0; pass < 3; ++pass) {
    std::size_t first = 0;
    while (true) {
      pages.Header();
      headings(canvas, FirstColumns, pages.HeadingY(), DesignColumns[0].x);
      if (pass == 0) headings(canvas, DesignColumns, pages.HeadingY(), 0);
      if (pass == 1) headings(canvas, TimeColumns, pages.HeadingY(), 0);
      if (pass == 2) headings(canvas, RatioColumns, pages.HeadingY(), 0);
      const std::size_t rows = std::min<std::size_t>(DetailedRowsPerPage, count - first);
      for (std::size_t r = 0; r < rows; ++r)
        detailedRow(canvas, data, first + r, pass, pages.RowY(static_cast<int>(r)));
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

void printSimple(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  pages.Header();
  const int heading = pages.HeadingY();
  canvas.TextOut(300, heading, "No.");
  canvas.TextOut(600, heading, "Power ON");
  canvas.TextOut(1600, heading, "Power OFF");
  canvas.TextOut(3000, heading, "Embroidery Stitches");
  long long drawnStitches = 0;
  for (std::size_t e = 0; e < ProductionHistoryData::PowerEntries; ++e) {
    const PowerHistoryEntry& entry = data.power[e];
    if (!entry.inUse()) continue;
    const int y = pages.RowY(static_cast<int>(e));
    const bool total = e == ProductionHistoryData::PowerTotalEntry;
    canvas.TextOut(300, y, total ? std::string("Total") : wholeText("%2lld", static_cast<long long>(e + 1)));
    canvas.TextOut(600, y, FormatTimestamp(entry.powerOn));
    canvas.TextOut(1600, y, FormatTimestamp(entry.powerOff));
    // The Total line adds the periods drawn above it to its own count, in 64 bits.
    const long long stitches = entry.stitches + (total ? drawnStitches : 0);
    canvas.TextOut(3000, y, wholeText("%15lld", stitches));
    drawnStitches += entry.stitches;
  }
  pages.Rules(300, 3700, 17);
}

void printThreadBreaks(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  pages.Header();
  const int heads = static_cast<int>(data.headCount());
  const int needles = static_cast<int>(data.needleCount());
  auto needleX = [](int n) { return 600 + 250 * (n - 1); };  // n from 1; n = N + 1: the Total column
  canvas.TextOut(300, pages.HeadingY(), "Head No.");
  for (int n = 1; n <= needles; ++n) canvas.TextOut(needleX(n), pages.HeadingY(), wholeText("Ndl %lld", n));
  canvas.TextOut(needleX(needles + 1), pages.HeadingY(), "Total");
  std::array<long long, ProductionHistoryData::MaxNeedles> needleSums{};
  long long all = 0;
  for (int h = 0; h < heads; ++h) {
    const int y = pages.RowY(h);
    canvas.TextOut(300, y, wholeText("Head %lld", h + 1));
    long long headSum = 0;
    for (int n = 1; n <= needles; ++n) {
      const std::uint16_t count = data.breakCount(static_cast<std::size_t>(h), static_cast<std::size_t>(n - 1));
      canvas.TextOut(needleX(n), y, wholeText("%5lld", count));
      headSum += count;
      needleSums[static_cast<std::size_t>(n - 1)] += count;
    }
    canvas.TextOut(needleX(needles + 1), y, wholeText("%5lld", headSum));
    all += headSum;
  }
  const int y = pages.RowY(heads);
  canvas.TextOut(300, y, "Total");
  for (int n = 1; n <= needles; ++n)
    canvas.TextOut(needleX(n), y, wholeText("%5lld", needleSums[static_cast<std::size_t>(n - 1)]));
  canvas.TextOut(needleX(needles + 1), y, wholeText("%5lld", all));
  pages.Rules(300, 850 + 250 * needles, 7 + heads);
}

void printErrors(ReportPageRun& pages, const ProductionHistoryData& data) {
  ReportCanvas& canvas = pages.canvas();
  pages.Header();
  const int heading = pages.HeadingY();
  constexpr std::size_t SecondLogColumn = 60;
  canvas.TextOut(300, heading, "Error");
  canvas.TextOut(500, heading, "Date");
  if (data.errorCodes[SecondLogColumn] != 0) {
    canvas.TextOut(1200, heading, "Error");
    canvas.TextOut(1400, heading, "Date");
  }
  for (int k = 0; k < 5; ++k) {
    canvas.TextOut(2300 + 500 * k, heading, "Error");
    canvas.TextOut(2500 + 500 * k, heading, "Count");
  }
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i) {
    if (data.errorCodes[i] == 0) continue;
    const bool second = i >= SecondLogColumn;
    const int y = pages.RowY(static_cast<int>(second ? i - SecondLogColumn : i));
    canvas.TextOut(second ? 1200 : 300, y, wholeText("E-%03lld", data.errorCodes[i]));
    canvas.TextOut(second ? 1400 : 500, y, FormatTimestamp(data.errorTimes[i]));
  }
  for (int code = 0; code < static_cast<int>(ProductionHistoryData::ErrorSlots); ++code) {
    const int k = code / 60;
    const int y = pages.RowY(code % 60);
    canvas.TextOut(2300 + 500 * k, y, wholeText("E-%03lld", code));
    canvas.TextOut(2500 + 500 * k, y, wholeText("%8lld", data.errorCounts[static_cast<std::size_t>(code)]));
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
