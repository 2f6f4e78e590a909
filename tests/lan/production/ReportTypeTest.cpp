// The type and the columns of the printed production data and histories, read back from real
// PDF files: pdftotext -bbox gives every word's box, pdftoppm the page as pixels, from which the
// rules are found. The production data of 1, 24, 32 and 64 heads: its columns a word space
// apart or more, every row above the closing rule of its page, every head once. The histories:
// ordinary values in 8 points or more, the widest values in 6 or more, the columns two word
// spaces apart or more on every page.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "lan/production/ReportPrinting.h"
#include "lan/production/model/ProductionDetail.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/TempFolder.h"

// Named, so that its helpers stand apart from those of the other files built with it.
namespace report_type {
namespace {

const QString Clock = QStringLiteral("2026/12/14  PM01:05:09");

struct PdfWord {
  QString text;
  double left = 0;  // points from the page's left edge
  double right = 0;
  double top = 0;  // points from the page's top edge
  double bottom = 0;
  double height() const { return bottom - top; }
};

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const std::filesystem::path& pdf) {
  const QString info = run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
  static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
  return pages.match(info).captured(1).toInt();
}

std::vector<PdfWord> wordsOnPage(const std::filesystem::path& pdf, int page) {
  const QString html = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                            QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  std::vector<PdfWord> words;
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto found = match.next();
    words.push_back(PdfWord{found.captured(5), found.captured(1).toDouble(), found.captured(3).toDouble(),
                            found.captured(2).toDouble(), found.captured(4).toDouble()});
  }
  return words;
}

// The horizontal rules of a page, top to bottom, in points from its top edge: the page drawn at
// 144 pixels per inch in grey, and every row of pixels with a dark run across more than a third
// of the page (no line of text has one).
std::vector<double> rulesOnPage(const std::filesystem::path& pdf, int page) {
  constexpr int Resolution = 144;
  const std::filesystem::path image = pdf.parent_path() / ("page" + std::to_string(page));
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                   QString::number(page), QStringLiteral("-r"), QString::number(Resolution),
                                   QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                   QString::fromStdString(pdf.string()), QString::fromStdString(image.string())});
  QFile file(QString::fromStdString(image.string() + ".pgm"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // "P5" width height 255, one blank, then the pixels.
  static const QRegularExpression header(QStringLiteral("^P5\\s+(\\d+)\\s+(\\d+)\\s+255\\s"));
  const auto found = header.match(QString::fromLatin1(bytes.left(40)));
  if (!found.hasMatch()) return {};
  const int width = found.captured(1).toInt();
  const int height = found.captured(2).toInt();
  const qsizetype start = found.capturedLength(0);
  std::vector<double> rules;
  int previous = -2;
  for (int y = 0; y < height; ++y) {
    int longest = 0;
    int current = 0;
    for (int x = 0; x < width; ++x) {
      const auto pixel = static_cast<unsigned char>(bytes[start + static_cast<qsizetype>(y) * width + x]);
      current = pixel < 235 ? current + 1 : 0;
      longest = std::max(longest, current);
    }
    if (longest * 3 < width) continue;
    if (y != previous + 1) rules.push_back(y * 72.0 / Resolution);
    previous = y;
  }
  return rules;
}

// The columns of a table: the words' extents from left to right, merged where two stand less
// than `apart` points apart.
std::vector<std::pair<double, double>> columnsOf(std::vector<PdfWord> words, double apart) {
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
  std::vector<std::pair<double, double>> columns;
  for (const PdfWord& w : words) {
    if (!columns.empty() && w.left - columns.back().second < apart)
      columns.back().second = std::max(columns.back().second, w.right);
    else
      columns.emplace_back(w.left, w.right);
  }
  return columns;
}

// The words of a page from the line of `heading` down, below the header (the title's line and
// the clock's, a line pitch of 93 dots or 11.16 points apart).
std::vector<PdfWord> tableWords(const std::vector<PdfWord>& words, const QString& heading) {
  if (words.empty()) return {};
  const double below = words.front().top + 2 * 11.16;
  const auto first = std::find_if(words.begin(), words.end(),
                                  [&](const PdfWord& w) { return w.text == heading && w.top > below; });
  if (first == words.end()) return {};
  std::vector<PdfWord> table;
  for (const PdfWord& w : words)
    if (w.top > first->top - 1) table.push_back(w);
  return table;
}

// The space between `first` and the word after it on the page.
double wordSpace(const std::vector<PdfWord>& words, const QString& first, const QString& second) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i].text == first && words[i + 1].text == second) return words[i + 1].left - words[i].right;
  ADD_FAILURE() << "no \"" << first.toStdString() << " " << second.toStdString() << "\" on the page";
  return 0;
}

QPrinter& pdfPrinter(QPrinter& printer, const std::filesystem::path& file) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file.string()));
  return printer;
}

// ---- the production data ----------------------------------------------------------------------

ProductionDetailTexts detailTexts() {
  ProductionDetailTexts t;
  t.title = "Production Data";
  t.stillTime = "Still-time";
  t.runningTime = "Running time";
  t.operatingRate = "Operating rate";
  t.csvHeading = "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs";
  t.printHeadings = {"Head", "Production", "Thread-break", "Product./hr", "Product./8hrs", "Product/16hrs"};
  return t;
}

// `heads` heads of five-figure counts, one minute running: rates of seven figures before the
// point, the widest the production text holds.
ProductionSummary summaryOfHeads(int heads) {
  ProductionSummary summary;
  summary.stillMinutes = 0;
  summary.totalMinutes = 1;
  for (int i = 1; i <= heads; ++i) {
    ProductionHead head;
    head.number = i;
    head.production = static_cast<std::uint16_t>(65535 - i);
    head.threadBreaks = static_cast<std::uint16_t>(60000 + i);
    head.perHour = productionRate(head.production, 60, 0, 1);
    head.per8Hours = productionRate(head.production, 480, 0, 1);
    head.per16Hours = productionRate(head.production, 960, 0, 1);
    summary.heads.push_back(head);
  }
  return summary;
}

}  // namespace

// The production data as the detail window prints it: the headings and every value of a column
// end a word space or more before the next column begins (the word space of the table's type,
// taken no smaller than the header's scaled to the table's height); every row stands above the
// closing rule of its page; heads that do not fit one page go on on the next, under the headings;
// every head is printed once, in order.
TEST(ReportType, ProductionDataColumnsApartAndRowsAboveTheClosingRule) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) << "poppler-utils is needed";
  TempFolder folder;
  const ProductionDetailTexts texts = detailTexts();
  for (const int heads : {1, 24, 32, 64}) {
    SCOPED_TRACE(testing::Message() << heads << " heads");
    const std::filesystem::path pdf = folder / ("production" + std::to_string(heads) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    formtest::AnsweringPrinterDialogs dialogs;
    const ProductionSummary summary = summaryOfHeads(heads);
    const std::string clock = Clock.toStdString();
    const ReportPrintResult printed =
        printReport(nullptr, dialogs, pdfPrinter(printer, pdf),
                    [&](ReportCanvas& canvas, int a) { printProductionDetail(canvas, texts, summary, clock, a); });
    ASSERT_TRUE(printed.job.completed) << printed.job.error.toStdString();
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 1);
    EXPECT_EQ(pages > 1, heads > 60) << "an A4 page holds 60 heads";
    std::vector<int> printedHeads;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(testing::Message() << "page " << page);
      const std::vector<PdfWord> words = wordsOnPage(pdf, page);
      ASSERT_FALSE(words.empty());
      EXPECT_EQ(words[0].text, QStringLiteral("Production"));
      const std::vector<PdfWord> table = tableWords(words, QStringLiteral("Head"));
      ASSERT_FALSE(table.empty()) << "the headings on every page";
      // The header's word space, in 8 points, scaled to the table's type.
      const double headerSpace = page == 1 ? wordSpace(words, QStringLiteral("Operating"), QStringLiteral("rate"))
                                           : wordSpace(words, QStringLiteral("Production"), QStringLiteral("Data"));
      const double space = headerSpace * table.front().height() / words[0].height();
      const auto columns = columnsOf(table, space);
      ASSERT_EQ(columns.size(), 6u) << "texts less than a word space apart run into the next column";
      // Every head once: the first column's numbers under "Head".
      for (const PdfWord& w : table)
        if (w.right <= columns[0].second && w.text != QStringLiteral("Head")) printedHeads.push_back(w.text.toInt());
      // The rules: under the header, and the closing one under every row.
      const std::vector<double> rules = rulesOnPage(pdf, page);
      ASSERT_EQ(rules.size(), 2u);
      for (const PdfWord& w : table)
        EXPECT_LT(w.bottom, rules.back()) << w.text.toStdString() << " below the closing rule";
      EXPECT_LT(rules.front(), table.front().top);
    }
    std::vector<int> expected(static_cast<std::size_t>(heads));
    for (int i = 0; i < heads; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(printedHeads, expected);
  }
}

// ---- the histories ----------------------------------------------------------------------------

namespace {

HistoryTimestamp at(int day, int hour, int minute) {
  HistoryTimestamp t;
  t.century = 20;
  t.yearInCentury = 26;
  t.month = 3;
  t.day = static_cast<std::uint8_t>(day);
  t.hour = static_cast<std::uint8_t>(hour);
  t.minute = static_cast<std::uint8_t>(minute);
  return t;
}

HistoryTimestamp allBytes255() {
  HistoryTimestamp t;
  t.century = t.month = t.day = t.yearInCentury = t.weekday = t.hour = t.minute = t.second = 255;
  return t;
}

template <std::size_t N>
void setName(std::array<std::uint8_t, N>& field, const std::string& text) {
  field.fill(0);
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

// Ordinary jobs of a long shift: numbers of four figures, names of 16 letters, jobs of 10
// minutes to 100 hours, a pause of 99 hours, counts under 1,000,000, an interval of 100 hours;
// and a power-off period.
ProductionHistoryData ordinaryDetailed() {
  ProductionHistoryData data;
  const std::string machine = "VXASEWINGHALLTWO";
  data.setReportedMachineName(Bytes(machine.begin(), machine.end()));
  const struct {
    HistoryTimestamp start, end;
    std::uint32_t pause;
    std::int16_t output;
  } jobs[] = {{at(1, 0, 0), at(5, 4, 0), 99 * 3600, 30000},
              {at(9, 8, 0), at(9, 8, 10), 60, 50},
              {at(9, 9, 0), at(9, 17, 30), 1800, 2400}};
  std::size_t i = 0;
  for (const auto& job : jobs) {
    ProductionHistoryRecord& r = data.record(i);
    r.number = static_cast<std::int16_t>(4090 + i);
    r.userId = 123;
    setName(r.userName, "ALEXANDRAHOFFMAN");
    r.designId = 999;
    setName(r.designName, "ROSEGARD");
    r.stitches = 999999;
    r.output = job.output;
    r.start = job.start;
    r.end = job.end;
    r.pauseSeconds = job.pause;
    r.threadBreaks = 999;
    r.errors = 99;
    ++i;
  }
  ProductionHistoryRecord& off = data.record(i);
  off.number = static_cast<std::int16_t>(4090 + i);
  off.userId = ProductionHistoryRecord::PowerOffUserId;
  setName(off.userName, "ALEXANDRAHOFFMAN");
  off.start = at(9, 18, 0);
  off.end = at(13, 22, 0);
  data.setRecordCount(i + 1);
  return data;
}

// The widest values a detailed record can hold: numbers of -32768, 2^32 - 1 stitches, names of
// 16 W, time stamps of all bytes 255, 2^32 - 1 seconds of pause after a job of one second.
ProductionHistoryData widestDetailed() {
  constexpr std::int16_t Lowest = std::numeric_limits<std::int16_t>::min();
  ProductionHistoryData data;
  data.setReportedMachineName(Bytes(16, 'W'));
  HistoryTimestamp second = at(1, 0, 0);
  second.second = 1;
  const HistoryTimestamp ends[] = {allBytes255(), second};
  for (std::size_t i = 0; i < 2; ++i) {
    ProductionHistoryRecord& r = data.record(i);
    r.number = r.userId = r.designId = r.output = r.threadBreaks = r.errors = Lowest;
    r.userName.fill('W');
    r.designName.fill('W');
    r.stitches = std::numeric_limits<std::uint32_t>::max();
    r.start = at(1, 0, 0);
    r.end = ends[i];
    r.pauseSeconds = std::numeric_limits<std::uint32_t>::max();
  }
  data.setRecordCount(2);
  return data;
}

ProductionHistoryData simpleHistory(bool widest) {
  ProductionHistoryData data;
  for (std::size_t e = 0; e < ProductionHistoryData::PowerEntries; ++e)
    data.power[e] = widest ? PowerHistoryEntry{allBytes255(), allBytes255(), std::numeric_limits<std::int32_t>::min()}
                           : PowerHistoryEntry{at(static_cast<int>(e + 1), 7, 0), at(static_cast<int>(e + 1), 17, 0),
                                               90000 + static_cast<std::int32_t>(e)};
  return data;
}

// 64 heads of 16 needles: ordinary counts (the sum of all under 1,000,000), or 65535 everywhere.
ProductionHistoryData threadBreaks(bool widest) {
  ProductionHistoryData data;
  data.setBreakShape(64, 16);
  for (std::size_t i = 0; i < data.breakCounts.size(); ++i)
    data.breakCounts[i] = widest ? 65535 : static_cast<std::uint16_t>((i * 37) % 900);
  return data;
}

// A full error log and the counts of every code: ordinary times and counts, or codes of 255 at
// time stamps of all bytes 255 and counts of 65535.
ProductionHistoryData errorHistory(bool widest) {
  ProductionHistoryData data;
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i) {
    data.errorCodes[i] = widest ? 255 : static_cast<std::uint8_t>(i % 40 + 1);
    data.errorTimes[i] = widest ? allBytes255() : at(static_cast<int>(i % 28 + 1), 8, static_cast<int>(i % 60));
  }
  for (std::size_t c = 0; c < data.errorCounts.size(); ++c)
    data.errorCounts[c] = widest ? 65535 : static_cast<std::uint16_t>(c * 3);
  return data;
}

// A page of a printed history: the heading its table begins with, two words of the table one
// word space apart, and the number of columns.
struct TablePage {
  QString heading;
  QString spaced[2];
  std::size_t columns;
};

}  // namespace

// Each history printed as the detail window prints it: every page's table in `points` or more
// (measured against the 8 points of the page header), and its columns two word spaces apart or
// more over all its lines (texts nearer than that would be read as one column).
TEST(ReportType, HistoriesInTheLargestTypeTheirValuesAllow) {
  const TablePage pass[] = {{QStringLiteral("No."), {QStringLiteral("User"), QStringLiteral("ID")}, 8},
                            {QStringLiteral("No."), {QStringLiteral("User"), QStringLiteral("ID")}, 9},
                            {QStringLiteral("No."), {QStringLiteral("User"), QStringLiteral("ID")}, 10}};
  const TablePage simple{QStringLiteral("No."), {QStringLiteral("Power"), QStringLiteral("ON")}, 4};
  const TablePage breaks{QStringLiteral("Head"), {QStringLiteral("Head"), QStringLiteral("No.")}, 18};
  const TablePage ordinaryErrors{QStringLiteral("Error"), {QStringLiteral("2026/03/01"), QStringLiteral("08:00:00")}, 14};
  const TablePage widestErrors{QStringLiteral("Error"), {QStringLiteral("255255/255/255"), QStringLiteral("255:255:255")},
                               14};
  const struct {
    const char* name;
    ProductionHistoryData data;
    ReportKind kind;
    double points;
    std::vector<TablePage> pages;
  } cases[] = {
      {"ordinary detailed", ordinaryDetailed(), ReportKind::Detailed, 8, {pass[0], pass[1], pass[2]}},
      {"widest detailed", widestDetailed(), ReportKind::Detailed, 6, {pass[0], pass[1], pass[2]}},
      {"ordinary simple", simpleHistory(false), ReportKind::Simple, 8, {simple}},
      {"widest simple", simpleHistory(true), ReportKind::Simple, 6, {simple}},
      {"ordinary thread breaks", threadBreaks(false), ReportKind::ThreadBreaks, 8, {breaks}},
      {"widest thread breaks", threadBreaks(true), ReportKind::ThreadBreaks, 6, {breaks}},
      {"ordinary errors", errorHistory(false), ReportKind::Errors, 8, {ordinaryErrors}},
      {"widest errors", errorHistory(true), ReportKind::Errors, 6, {widestErrors}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path pdf = folder / (std::string(c.name) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    formtest::AnsweringPrinterDialogs dialogs;
    ASSERT_TRUE(
        printProductionHistory(nullptr, dialogs, pdfPrinter(printer, pdf), c.data, c.kind, Clock).job.completed);
    ASSERT_EQ(pageCount(pdf), static_cast<int>(c.pages.size()));
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "page " << p + 1);
      const TablePage& page = c.pages[p];
      const std::vector<PdfWord> words = wordsOnPage(pdf, static_cast<int>(p) + 1);
      const auto header = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Page"; });
      ASSERT_NE(header, words.end());
      const std::vector<PdfWord> table = tableWords(words, page.heading);
      ASSERT_FALSE(table.empty());
      double smallest = std::numeric_limits<double>::max();
      for (const PdfWord& w : table) smallest = std::min(smallest, w.height());
      EXPECT_GE(smallest / header->height() * 8, c.points - 0.05) << "points of the table";
      const double space = wordSpace(table, page.spaced[0], page.spaced[1]);
      EXPECT_GT(space, 0);
      EXPECT_EQ(columnsOf(table, 2 * space).size(), page.columns)
          << "columns less than two word spaces apart run together";
    }
  }
}

}  // namespace report_type
