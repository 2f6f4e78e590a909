// The printed reports on a real printer: a detailed history of three records printed to a PDF
// and read back with pdftotext, the fixed 600 dots per inch, every table's columns apart with the
// widest values their records can hold, and the print and printer setup dialogs (Cancel prints
// nothing; the job always ends).
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "lan/production/ReportPrinting.h"
#include "common/reports/ReportCanvas.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string Clock = "2026/12/14  PM01:05:09";

HistoryTimestamp stamp(int day, int hour, int minute) {
  HistoryTimestamp t;
  t.century = 20;
  t.yearInCentury = 16;
  t.month = 3;
  t.day = static_cast<std::uint8_t>(day);
  t.hour = static_cast<std::uint8_t>(hour);
  t.minute = static_cast<std::uint8_t>(minute);
  return t;
}

ProductionHistoryData threeRecords() {
  ProductionHistoryData data;
  data.setReportedMachineName(Bytes{'V', 'X', 'A', '2'});
  for (std::size_t i = 0; i < 3; ++i) {
    ProductionHistoryRecord& r = data.record(i);
    r.number = static_cast<std::int16_t>(i + 1);
    r.userId = 7;
    r.userName = {'A', 'N', 'N', 'A'};
    r.start = stamp(15, 9 + static_cast<int>(i), 30);
    r.end = stamp(15, 10 + static_cast<int>(i), 0);
  }
  data.setRecordCount(3);
  return data;
}

QPrinter& pdfPrinter(QPrinter& printer, const std::filesystem::path& file) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file.string()));
  return printer;
}

struct PdfWord {
  QString text;
  double left = 0;  // points
  double right = 0;
  double top = 0;
};

// The words of one page of a PDF, in reading order, with their left, right and top edges.
std::vector<PdfWord> wordsOnPage(const std::filesystem::path& pdf, int page) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  process.waitForFinished(60000);
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  std::vector<PdfWord> words;
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto found = match.next();
    words.push_back(PdfWord{found.captured(4), found.captured(1).toDouble(), found.captured(3).toDouble(),
                            found.captured(2).toDouble()});
  }
  return words;
}

const PdfWord* find(const std::vector<PdfWord>& words, const QString& text) {
  for (const PdfWord& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

// The next word right of `word` on its line.
const PdfWord* rightOf(const std::vector<PdfWord>& words, const PdfWord& word) {
  const PdfWord* next = nullptr;
  for (const PdfWord& w : words)
    if (std::abs(w.top - word.top) < 0.5 && w.left > word.left && (!next || w.left < next->left)) next = &w;
  return next;
}

// The word right of the first `text` on its line.
const PdfWord* after(const std::vector<PdfWord>& words, const QString& text) {
  const PdfWord* first = find(words, text);
  return first ? rightOf(words, *first) : nullptr;
}



// A time stamp of all bytes 255, the widest time text: "255255/255/255 255:255:255".
HistoryTimestamp allBytes255() {
  HistoryTimestamp t;
  t.century = t.month = t.day = t.yearInCentury = t.weekday = t.hour = t.minute = t.second = 255;
  return t;
}
const QString Widest255 = QStringLiteral("255255/255/255 255:255:255");

// A duration as the reports compute it: the seconds in single precision times 1/60.
float minutesOf(std::uint32_t seconds) { return static_cast<float>(seconds) * (1.0f / 60.0f); }
QString twoDecimals(double value, const char* unit) { return QString::asprintf("%.2f%s", value, unit); }

// One text of a printed table line: the column it stands in (numbered left to right) and the
// text without the blanks that pad it.
struct Cell {
  int column;
  QString text;
};
using TableLine = std::vector<Cell>;

// The words of a page in lines of the same top, top to bottom, each line left to right.
std::vector<std::vector<PdfWord>> wordLines(std::vector<PdfWord> words) {
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.top < b.top; });
  std::vector<std::vector<PdfWord>> lines;
  for (const PdfWord& w : words) {
    if (lines.empty() || w.top - lines.back().front().top > 0.5) lines.emplace_back();
    lines.back().push_back(w);
  }
  for (auto& line : lines)
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
  return lines;
}

struct ColumnGaps {
  double wordSpace = 0;                                    // points
  double smallest = std::numeric_limits<double>::max();  // points, between neighbouring columns
};

// The table under a page's header (the title line and the clock line) is `expected`, line by line,
// and every column's words end at least two word spaces before the next column's first word
// begins, over all lines. The word space is that of the table's own font: the widest space
// between the words of one text.
ColumnGaps expectColumnsApart(const std::filesystem::path& pdf, int page, const std::vector<TableLine>& expected) {
  ColumnGaps gaps;
  const auto lines = wordLines(wordsOnPage(pdf, page));
  EXPECT_EQ(lines.size(), 2 + expected.size()) << "page " << page;
  std::map<int, std::pair<double, double>> extent;  // column: leftmost left, rightmost right
  for (std::size_t i = 0; i < expected.size() && 2 + i < lines.size(); ++i) {
    const std::vector<PdfWord>& words = lines[2 + i];
    std::size_t next = 0;
    bool whole = true;
    for (const Cell& cell : expected[i]) {
      PdfWord joined = next < words.size() ? words[next++] : PdfWord{};
      while (joined.text != cell.text && next < words.size() && joined.text.size() < cell.text.size()) {
        gaps.wordSpace = std::max(gaps.wordSpace, words[next].left - joined.right);
        joined.text += QLatin1Char(' ') + words[next].text;
        joined.right = words[next++].right;
      }
      if (joined.text != cell.text) {
        ADD_FAILURE() << "page " << page << " line " << i << ": \"" << joined.text.toStdString()
                      << "\" where \"" << cell.text.toStdString() << "\" should stand alone";
        whole = false;
        break;
      }
      auto [found, added] = extent.try_emplace(cell.column, joined.left, joined.right);
      if (!added) {
        found->second.first = std::min(found->second.first, joined.left);
        found->second.second = std::max(found->second.second, joined.right);
      }
    }
    if (whole) {
      EXPECT_EQ(next, words.size()) << "page " << page << " line " << i << ": more words than texts";
    }
  }
  EXPECT_GT(gaps.wordSpace, 0.0) << "page " << page << ": no text of two words to measure a space by";
  for (auto column = extent.begin(); column != extent.end() && std::next(column) != extent.end(); ++column) {
    const auto following = std::next(column);
    const double gap = following->second.first - column->second.second;
    gaps.smallest = std::min(gaps.smallest, gap);
    EXPECT_GE(gap, 2 * gaps.wordSpace) << "page " << page << ": columns " << column->first << " and "
                                       << following->first << " stand " << gap << " pt apart, the word space is "
                                       << gaps.wordSpace << " pt";
  }
  return gaps;
}

ReportPrintResult printHistory(const std::filesystem::path& pdf, const ProductionHistoryData& data, ReportKind kind) {
  QPrinter printer(QPrinter::HighResolution);
  pdfPrinter(printer, pdf);
  formtest::AnsweringPrinterDialogs dialogs;
  return printProductionHistory(nullptr, dialogs, printer, data, kind, QString::fromStdString(Clock));
}

}  // namespace

TEST(ReportPrinting, LinePitchOfTheFixedFontAndResolution) {
  // trunc(1.4 x round(8 x 600 / 72)) = trunc(1.4 x 67)
  EXPECT_EQ(reportLinePitch(), 93);
}

TEST(ReportPrinting, DetailedHistoryOfThreeRecordsToPdf) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      << "pdftotext (poppler-utils, scripts/deps.sh) is needed";
  TempFolder folder;
  QPrinter printer(QPrinter::HighResolution);
  pdfPrinter(printer, folder / "detail.pdf");
  const int resolution = printer.resolution();
  formtest::AnsweringPrinterDialogs dialogs;
  const ProductionHistoryData data = threeRecords();
  const ReportPrintResult printed = printProductionHistory(nullptr, dialogs, printer, data, ReportKind::Detailed,
                                                          QString::fromStdString(Clock));
  EXPECT_EQ(dialogs.prints, 1);
  ASSERT_TRUE(printed.confirmed);
  EXPECT_TRUE(printed.job.completed) << printed.job.error.toStdString();
  EXPECT_EQ(printer.resolution(), resolution);

  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::vector<PdfWord> words = wordsOnPage(folder / "detail.pdf", page);
    ASSERT_FALSE(words.empty());
    // "Production information detailed data", "Page  <n>", the clock, the headings.
    EXPECT_EQ(words[0].text, QStringLiteral("Production"));
    const PdfWord* label = find(words, QStringLiteral("Page"));
    const PdfWord* number = after(words, QStringLiteral("Page"));
    ASSERT_TRUE(label && number);
    EXPECT_EQ(number->text, QString::number(page));
    EXPECT_LT(label->left, number->left);
    EXPECT_TRUE(find(words, QStringLiteral("PM01:05:09")));
    EXPECT_TRUE(find(words, QStringLiteral("Machine")));
    // Positions are dots of 1/600 inch: "Page" stands 400 dots (48 points) right of the clock.
    const PdfWord* clock = find(words, QStringLiteral("2026/12/14"));
    ASSERT_TRUE(clock);
    EXPECT_NEAR(label->left - clock->left, 48.0, 1.5);
  }
  const std::vector<PdfWord> times = wordsOnPage(folder / "detail.pdf", 2);
  EXPECT_TRUE(find(times, QStringLiteral("09:30:00")));
  EXPECT_TRUE(find(times, QStringLiteral("2016/03/15")));
  EXPECT_TRUE(wordsOnPage(folder / "detail.pdf", 4).empty()) << "three pages only";
}

// Names of the full 16 characters in the widest letters stay in their columns: the user name
// ends before the machine name begins, the design name before the stitches.
TEST(ReportPrinting, LongNamesAreFittedToTheirColumns) {
  TempFolder folder;
  QPrinter printer(QPrinter::HighResolution);
  pdfPrinter(printer, folder / "names.pdf");
  formtest::AnsweringPrinterDialogs dialogs;
  ProductionHistoryData data = threeRecords();
  const std::string wide(16, 'W');
  for (std::size_t i = 0; i < 3; ++i) {
    data.record(i).userName.fill('W');
    data.record(i).designName.fill('W');
    data.record(i).designId = 1;
    data.record(i).stitches = 12345678;
  }
  data.setReportedMachineName(Bytes(16, 'W'));
  const ReportPrintResult printed = printProductionHistory(nullptr, dialogs, printer, data, ReportKind::Detailed,
                                                          QString::fromStdString(Clock));
  ASSERT_TRUE(printed.job.completed) << printed.job.error.toStdString();
  const std::vector<PdfWord> words = wordsOnPage(folder / "names.pdf", 1);
  // Row by row: "1", the user ID, the user name, the machine name, the design ID, the design name.
  const PdfWord* user = after(words, QStringLiteral("007"));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->text, QString::fromStdString(wide));
  const PdfWord* machine = rightOf(words, *user);
  ASSERT_TRUE(machine);
  EXPECT_EQ(machine->text, QString::fromStdString(wide));
  EXPECT_LT(user->right, machine->left);
  const PdfWord* designName = find(words, QString(8, QLatin1Char('W')));
  const PdfWord* stitches = after(words, QString(8, QLatin1Char('W')));
  ASSERT_TRUE(designName && stitches);
  EXPECT_EQ(stitches->text, QStringLiteral("12345678"));
  EXPECT_LT(designName->right, stitches->left);
  EXPECT_LT(machine->right, find(words, QStringLiteral("001"))->left);
}

// Every column heading of the three passes stands apart from the next one: at least 2 points
// between them.
TEST(ReportPrinting, DetailedHeadingsStandApart) {
  TempFolder folder;
  QPrinter printer(QPrinter::HighResolution);
  pdfPrinter(printer, folder / "headings.pdf");
  formtest::AnsweringPrinterDialogs dialogs;
  const ReportPrintResult printed = printProductionHistory(nullptr, dialogs, printer, threeRecords(),
                                                          ReportKind::Detailed, QString::fromStdString(Clock));
  ASSERT_TRUE(printed.job.completed) << printed.job.error.toStdString();
  const QStringList first{QStringLiteral("No."), QStringLiteral("User ID"), QStringLiteral("User Name"),
                          QStringLiteral("Machine Name")};
  const QStringList passes[] = {
      {QStringLiteral("Design ID"), QStringLiteral("Design Name"), QStringLiteral("Stitches"), QStringLiteral("Output")},
      {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Total(min.)"), QStringLiteral("Run(min.)"),
       QStringLiteral("Pause(min.)")},
      {QStringLiteral("Run(%)"), QStringLiteral("Pause(%)"), QStringLiteral("Productivity/h"),
       QStringLiteral("Tread break"), QStringLiteral("Error"), QStringLiteral("Interval(min.)")}};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::vector<PdfWord> words = wordsOnPage(folder / "headings.pdf", page);
    // Headings that touch are read as one word ("No.User").
    const auto number = std::find_if(words.begin(), words.end(),
                                     [](const PdfWord& w) { return w.text.startsWith(QStringLiteral("No.")); });
    ASSERT_NE(number, words.end());
    std::vector<PdfWord> line;
    for (const PdfWord& w : words)
      if (std::abs(w.top - number->top) < 1.0) line.push_back(w);
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
    // The words joined into the headings, each with its left and right edge.
    const QStringList expected = first + passes[page - 1];
    std::vector<PdfWord> headings;
    std::size_t next = 0;
    for (const QString& heading : expected) {
      ASSERT_LT(next, line.size()) << heading.toStdString();
      PdfWord joined = line[next++];
      while (joined.text != heading && next < line.size() && joined.text.size() < heading.size()) {
        joined.text += QLatin1Char(' ') + line[next].text;
        joined.right = line[next++].right;
      }
      ASSERT_EQ(joined.text.toStdString(), heading.toStdString()) << "run together with its neighbour";
      headings.push_back(joined);
    }
    EXPECT_EQ(next, line.size()) << "nothing else on the heading line";
    for (std::size_t i = 0; i + 1 < headings.size(); ++i)
      EXPECT_GE(headings[i + 1].left - headings[i].right, 2.0)
          << headings[i].text.toStdString() << " | " << headings[i + 1].text.toStdString();
  }
}

// The widest values a detailed record can hold, through the three passes: numbers of -32768,
// 2^32 - 1 stitches, names of 16 W, time stamps of all bytes 255, 2^32 - 1 seconds (the longest
// time between two stamps) as a total, a pause and an interval, and a job of one second paused
// that long (the widest ratios and productivity); beside them a job of 22 hours and a power-off
// period of the longest time.
TEST(ReportPrinting, DetailedColumnsStandApartWithTheirWidestValues) {
  constexpr std::uint32_t Longest = std::numeric_limits<std::uint32_t>::max();
  constexpr std::int16_t Lowest = std::numeric_limits<std::int16_t>::min();
  HistoryTimestamp year2000;
  year2000.century = 20;
  year2000.month = 1;
  year2000.day = 1;
  HistoryTimestamp oneSecondLater = year2000;
  oneSecondLater.second = 1;
  const HistoryTimestamp widestTime = allBytes255();
  ProductionHistoryData data;
  data.setReportedMachineName(Bytes(16, 'W'));
  const auto widest = [&](std::size_t i, const HistoryTimestamp& start, const HistoryTimestamp& end,
                          std::uint32_t pause) {
    ProductionHistoryRecord& r = data.record(i);
    r.number = r.userId = r.designId = r.output = r.threadBreaks = r.errors = Lowest;
    r.userName.fill('W');
    r.designName.fill('W');
    r.stitches = Longest;
    r.start = start;
    r.end = end;
    r.pauseSeconds = pause;
  };
  widest(0, year2000, widestTime, 0);
  widest(1, year2000, oneSecondLater, Longest);  // and the longest interval, to record 2's start
  widest(2, widestTime, widestTime, 0);
  ProductionHistoryRecord& job = data.record(3);
  job.number = 4;
  job.userId = 7;
  job.userName = {'A', 'N', 'N', 'A'};
  job.designId = 42;
  job.output = 12;
  job.designName = {'R', 'O', 'S', 'E'};
  job.stitches = 12345;
  job.start = stamp(15, 0, 0);
  job.end = stamp(15, 22, 0);
  job.pauseSeconds = 30;
  job.threadBreaks = 3;
  job.errors = 1;
  ProductionHistoryRecord& off = data.record(4);
  off.number = 32767;
  off.userId = ProductionHistoryRecord::PowerOffUserId;
  off.userName.fill('W');
  off.start = year2000;
  off.end = widestTime;
  data.setRecordCount(5);
  TempFolder folder;
  const ReportPrintResult printed = printHistory(folder / "widest.pdf", data, ReportKind::Detailed);
  ASSERT_TRUE(printed.job.completed) << printed.job.error.toStdString();

  const QString w16(16, QLatin1Char('W'));
  const QString lowest = QString::number(Lowest);
  const TableLine widestFirst{{0, lowest}, {1, lowest}, {2, w16}, {3, w16}};
  const TableLine jobFirst{{0, QStringLiteral("4")}, {1, QStringLiteral("007")}, {2, QStringLiteral("ANNA")}, {3, w16}};
  const TableLine offFirst{{0, QStringLiteral("32767")}, {2, w16}, {3, w16}};
  const auto line = [](TableLine first, const QStringList& texts) {
    for (const QString& text : texts) first.push_back({first.back().column + 1, text});
    return first;
  };
  const QStringList headings{QStringLiteral("No."), QStringLiteral("User ID"), QStringLiteral("User Name"),
                             QStringLiteral("Machine Name")};
  const auto headingLine = [&](const QStringList& pass) {
    TableLine cells;
    for (const QString& text : headings + pass) cells.push_back({static_cast<int>(cells.size()), text});
    return cells;
  };

  const float longest = minutesOf(Longest);
  const float second = minutesOf(1);
  const QString year2000Text = QStringLiteral("2000/01/01 00:00:00");
  const QString zero = QStringLiteral("0.00/min");
  const float secondRatio = (second - longest) / second * 100;
  const float jobTotal = minutesOf(22 * 3600);
  const float jobRatio = (jobTotal - minutesOf(30)) / jobTotal * 100;
  const std::vector<TableLine> pages[] = {
      {headingLine({QStringLiteral("Design ID"), QStringLiteral("Design Name"), QStringLiteral("Stitches"),
                    QStringLiteral("Output")}),
       line(widestFirst, {lowest, QString(8, QLatin1Char('W')), QStringLiteral("4294967295"), lowest}),
       line(widestFirst, {lowest, QString(8, QLatin1Char('W')), QStringLiteral("4294967295"), lowest}),
       line(widestFirst, {lowest, QString(8, QLatin1Char('W')), QStringLiteral("4294967295"), lowest}),
       line(jobFirst, {QStringLiteral("042"), QStringLiteral("ROSE"), QStringLiteral("12345"), QStringLiteral("12")}),
       offFirst},
      {headingLine({QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Total(min.)"),
                    QStringLiteral("Run(min.)"), QStringLiteral("Pause(min.)")}),
       line(widestFirst, {year2000Text, Widest255, twoDecimals(longest, "/min"), twoDecimals(longest, "/min"), zero}),
       line(widestFirst, {year2000Text, QStringLiteral("2000/01/01 00:00:01"), twoDecimals(second, "/min"),
                          twoDecimals(second - longest, "/min"), twoDecimals(longest, "/min")}),
       line(widestFirst, {Widest255, Widest255, zero, zero, zero}),
       // The job of 22 hours: 1320 minutes, 30 seconds of them paused.
       line(jobFirst, {QStringLiteral("2016/03/15 00:00:00"), QStringLiteral("2016/03/15 22:00:00"),
                       QStringLiteral("1320.00/min"), QStringLiteral("1319.50/min"), QStringLiteral("0.50/min")}),
       line(offFirst, {year2000Text, Widest255, twoDecimals(longest, "/min")})},
      {headingLine({QStringLiteral("Run(%)"), QStringLiteral("Pause(%)"), QStringLiteral("Productivity/h"),
                    QStringLiteral("Tread break"), QStringLiteral("Error"), QStringLiteral("Interval(min.)")}),
       line(widestFirst, {QStringLiteral("100.00%"), QStringLiteral("0.00%"),
                          twoDecimals(static_cast<float>(Lowest) * 60 / longest, "/h"), lowest, lowest, zero}),
       line(widestFirst, {twoDecimals(secondRatio, "%"), twoDecimals(100 - secondRatio, "%"),
                          twoDecimals(static_cast<float>(Lowest) * 60 / second, "/h"), lowest, lowest,
                          twoDecimals(longest, "/min")}),
       line(widestFirst, {QStringLiteral("0.00%"), QStringLiteral("100.00%"), QStringLiteral("0.00/h"), lowest, lowest,
                          zero}),
       line(jobFirst, {twoDecimals(jobRatio, "%"), twoDecimals(100 - jobRatio, "%"),
                       twoDecimals(12.0f * 60 / jobTotal, "/h"), QStringLiteral("3"), QStringLiteral("1"), zero}),
       offFirst}};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    expectColumnsApart(folder / "widest.pdf", page, pages[page - 1]);
  }
  EXPECT_TRUE(wordsOnPage(folder / "widest.pdf", 4).empty()) << "three pages only";
}

// The other three histories with the widest values they can hold: time stamps of all bytes 255,
// period stitches of -2^31 and their Total over eleven lines; 64 heads of 65535 breaks at every
// needle (each type of the thread-break table: 10, 12, 15 and 16 needles); a full error log of
// code 255 and counts of 65535.
TEST(ReportPrinting, OtherHistoriesColumnsStandApartWithTheirWidestValues) {
  TempFolder folder;
  const HistoryTimestamp widestTime = allBytes255();
  {
    SCOPED_TRACE("simple");
    ProductionHistoryData data;
    constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
    for (PowerHistoryEntry& entry : data.power) entry = PowerHistoryEntry{widestTime, widestTime, Lowest};
    ASSERT_TRUE(printHistory(folder / "simple.pdf", data, ReportKind::Simple).job.completed);
    std::vector<TableLine> lines{{{0, QStringLiteral("No.")},
                                  {1, QStringLiteral("Power ON")},
                                  {2, QStringLiteral("Power OFF")},
                                  {3, QStringLiteral("Embroidery Stitches")}}};
    for (int e = 1; e <= 11; ++e)
      lines.push_back({{0, e <= 10 ? QString::number(e) : QStringLiteral("Total")},
                       {1, Widest255},
                       {2, Widest255},
                       {3, QString::number(e <= 10 ? Lowest : 11LL * Lowest)}});
    expectColumnsApart(folder / "simple.pdf", 1, lines);
  }
  for (const int needles : {10, 12, 15, 16}) {
    SCOPED_TRACE(needles);
    ProductionHistoryData data;
    constexpr int Heads = 64;
    data.setBreakShape(Heads, static_cast<std::size_t>(needles));
    data.breakCounts.fill(65535);
    const std::filesystem::path pdf = folder / ("breaks" + std::to_string(needles) + ".pdf");
    ASSERT_TRUE(printHistory(pdf, data, ReportKind::ThreadBreaks).job.completed);
    std::vector<TableLine> lines(1, {{0, QStringLiteral("Head No.")}});
    for (int n = 1; n <= needles; ++n) lines[0].push_back({n, QStringLiteral("Ndl %1").arg(n)});
    lines[0].push_back({needles + 1, QStringLiteral("Total")});
    for (int h = 1; h <= Heads; ++h) {
      TableLine row{{0, QStringLiteral("Head %1").arg(h)}};
      for (int n = 1; n <= needles; ++n) row.push_back({n, QStringLiteral("65535")});
      row.push_back({needles + 1, QString::number(65535LL * needles)});
      lines.push_back(row);
    }
    TableLine sums{{0, QStringLiteral("Total")}};
    for (int n = 1; n <= needles; ++n) sums.push_back({n, QString::number(65535LL * Heads)});
    sums.push_back({needles + 1, QString::number(65535LL * Heads * needles)});
    lines.push_back(sums);
    expectColumnsApart(pdf, 1, lines);
  }
  {
    SCOPED_TRACE("errors");
    ProductionHistoryData data;
    for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i) {
      data.errorCodes[i] = 255;
      data.errorTimes[i] = widestTime;
    }
    data.errorCounts.fill(65535);
    ASSERT_TRUE(printHistory(folder / "errors.pdf", data, ReportKind::Errors).job.completed);
    std::vector<TableLine> lines(1);
    for (const char* heading : {"Error", "Date", "Error", "Date"})
      lines[0].push_back({static_cast<int>(lines[0].size()), QString::fromLatin1(heading)});
    for (int k = 0; k < 5; ++k) {
      lines[0].push_back({4 + 2 * k, QStringLiteral("Error")});
      lines[0].push_back({5 + 2 * k, QStringLiteral("Count")});
    }
    for (int row = 0; row < 60; ++row) {
      TableLine cells{{0, QStringLiteral("E-255")}, {1, Widest255}};
      if (row < 40) cells.insert(cells.end(), {{2, QStringLiteral("E-255")}, {3, Widest255}});
      for (int k = 0; k < 5 && 60 * k + row < 256; ++k) {
        cells.push_back({4 + 2 * k, QString::asprintf("E-%03d", 60 * k + row)});
        cells.push_back({5 + 2 * k, QStringLiteral("65535")});
      }
      lines.push_back(cells);
    }
    expectColumnsApart(folder / "errors.pdf", 1, lines);
  }
}

TEST(ReportPrinting, CancelPrintsNothingAndTheJobAlwaysEnds) {
  TempFolder folder;
  QPrinter printer(QPrinter::HighResolution);
  formtest::AnsweringPrinterDialogs dialogs;
  dialogs.answer = false;
  int drawn = 0;
  const ReportPrintResult cancelled = printReport(nullptr, dialogs, pdfPrinter(printer, folder / "cancelled.pdf"),
                                                  [&](ReportCanvas&, int) { ++drawn; });
  EXPECT_FALSE(cancelled.confirmed);
  EXPECT_FALSE(cancelled.job.started);
  EXPECT_EQ(drawn, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "cancelled.pdf"));

  EXPECT_TRUE(setUpReportPrinter(nullptr, dialogs, printer));
  EXPECT_EQ(dialogs.setups, 1);

  // A layout that fails on its second page: the job ends and the next one runs; the half-printed
  // file never takes the chosen name.
  const PagePrintResult broken =
      printReportPages(pdfPrinter(printer, folder / "broken.pdf"), [](ReportCanvas& canvas, int) {
        canvas.TextOut(300, 200, "first");
        canvas.NewPage();
        throw std::runtime_error("out of paper");
      });
  EXPECT_TRUE(broken.started);
  EXPECT_FALSE(broken.completed);
  EXPECT_EQ(broken.error, QStringLiteral("out of paper"));
  EXPECT_FALSE(std::filesystem::exists(folder / "broken.pdf"));
  EXPECT_TRUE(printReportPages(pdfPrinter(printer, folder / "again.pdf"), [](ReportCanvas&, int) {}).completed);
}
