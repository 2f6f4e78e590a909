// The printed reports on a real printer: a detailed history of three records printed to a PDF
// and read back with pdftotext, the fixed 600 dots per inch, and the print and printer setup
// dialogs (Cancel prints nothing; the job always ends).
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "lan/production/ReportPrinting.h"
#include "lan/production/model/ReportCanvas.h"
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

// The word after the first `text`.
const PdfWord* after(const std::vector<PdfWord>& words, const QString& text) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i].text == text) return &words[i + 1];
  return nullptr;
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
  const PdfWord* machine = user + 1;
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
// between them (a fitted name leaves 20 dots, 2.4 points, before the next column).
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
