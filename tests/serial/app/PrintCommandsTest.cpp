// "&Print", the Print button and "Printer set&up" of the main window with a real pattern window:
// the page printed to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/widgets/PagePrinting.h"
#include "tests/serial/app/PatternDialogFixture.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/PdfPages.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using patterndialogtest::PatternDialogFixture;

struct Word {
  QString text;
  double x;  // left edge, points
  double y;  // top edge, points
};

std::vector<Word> wordsOf(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  std::vector<Word> words;
  for (auto match = word.globalMatch(html); match.hasNext();) {
    const auto found = match.next();
    words.push_back({found.captured(3), found.captured(1).toDouble(), found.captured(2).toDouble()});
  }
  return words;
}

bool hasWord(const std::vector<Word>& words, const QString& text) {
  for (const Word& w : words)
    if (w.text == text) return true;
  return false;
}

class PrintCommands : public PatternDialogFixture {
 protected:
  void SetUp() override {
    PatternDialogFixture::SetUp();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf());
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    options.printer = &printer;
    options.printerDialogs = &dialogs;
  }
  QString pdf() const { return QString::fromStdString((out / "page.pdf").string()); }

  TempFolder out;
  QPrinter printer{QPrinter::HighResolution};
  formtest::AnsweringPrinterDialogs dialogs;
  formtest::RecordingBoxes boxes;
};

// 25 colour blocks; 10 moves of 121 and one of 24 make the width 1234 (123.4 mm), 24 moves of
// 1 up the height 24 (2.4 mm).
StitchList twentyFiveBlocks() {
  StitchList list;
  list.Append(StitchRecord::ColourChange(1));
  for (int i = 0; i < 10; ++i) list.Append(StitchRecord::Move(121, 0));
  list.Append(StitchRecord::Move(24, 0));
  for (int block = 1; block < 25; ++block) {
    list.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(block + 1)));
    list.Append(StitchRecord::Move(0, 1));
  }
  list.Append(StitchRecord::End());
  return list;
}

}  // namespace

TEST_F(PrintCommands, PagePrintsTheHeaderAndTheColourTableInColumnsOfTen) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  openWith(twentyFiveBlocks(), SidecarHeader());
  const PageMetrics page = pageMetricsOf(printer);
  form->control(MainControl::Print2)->trigger();
  EXPECT_EQ(dialogs.prints, 1);
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_TRUE(std::filesystem::exists(out / "page.pdf"));
  const std::vector<Word> words = wordsOf(pdf());
  // "Pattern name:" is this program's text, one blank, then the caption.
  for (const char* text : {"Pattern", "name:", "p.tap", "Stitches", "Color", "Width", "123.4", "Height", "2.4"})
    EXPECT_TRUE(hasWord(words, QString::fromLatin1(text))) << text;
  EXPECT_FALSE(hasWord(words, QStringLiteral("name"))) << "no blank before the colon";

  // The first stitches of the blocks stand right of their swatches, a column (page width / 10)
  // apart from 2 columns + 100 pixels on: 10, 10 and 5.
  const double pointsPerPixel = 72.0 / page.dpiY;
  const double column = (page.width / 10) * pointsPerPixel;
  const double first = (2 * (page.width / 10) + 100) * pointsPerPixel;
  std::map<int, int> perColumn;
  for (const Word& w : words) {
    bool number = false;
    w.text.toInt(&number);
    if (!number || w.x < first) continue;
    ++perColumn[static_cast<int>((w.x - first) / column)];
  }
  EXPECT_EQ(perColumn, (std::map<int, int>{{0, 10}, {1, 10}, {2, 5}}));
}

// The page is the same on a printer of 1200 dots an inch (a PDF printer's default) as on one of
// 600, and the printer keeps the resolution it was set to.
TEST_F(PrintCommands, PageIsTheSameAtEveryResolution) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  openWith(twentyFiveBlocks(), SidecarHeader());
  std::vector<std::vector<pdfpages::PdfPage>> printed;
  for (const int dotsPerInch : {1200, 600}) {
    SCOPED_TRACE(dotsPerInch);
    const std::filesystem::path file = out / ("page" + std::to_string(dotsPerInch) + ".pdf");
    printer.setResolution(dotsPerInch);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    form->control(MainControl::Print2)->trigger();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(printer.resolution(), dotsPerInch);
    printed.push_back(pdfpages::readPages(file));
    ASSERT_FALSE(printed.back().empty());
  }
  EXPECT_EQ(pdfpages::firstDifference(printed[0], printed[1], 0.5).toStdString(), "");
}

TEST_F(PrintCommands, CancelPrintsNothingAndSetupShowsTheSetupDialog) {
  openWith(twentyFiveBlocks(), SidecarHeader());
  dialogs.answer = false;
  form->control(MainControl::tbtnPrint)->trigger();
  EXPECT_EQ(dialogs.prints, 1);
  EXPECT_FALSE(std::filesystem::exists(out / "page.pdf"));
  EXPECT_TRUE(boxes.boxes.empty());
  form->control(MainControl::Printersetup2)->trigger();
  EXPECT_EQ(dialogs.setups, 1);
}

// Patterns without width or without height (a vertical line, a horizontal line, one point)
// print without dividing by zero.
TEST_F(PrintCommands, ZeroWidthOrHeightPrints) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  const std::array<std::pair<const char*, std::vector<StitchRecord>>, 3> patterns{{
      {"vertical", {StitchRecord::Move(0, 50), StitchRecord::Move(0, 50)}},
      {"horizontal", {StitchRecord::Move(100, 0)}},
      {"point", {StitchRecord::Move(0, 0)}},
  }};
  for (const auto& [name, moves] : patterns) {
    SCOPED_TRACE(name);
    form.reset();
    std::filesystem::remove(out / "page.pdf");
    StitchList list;
    list.Append(StitchRecord::ColourChange(3));
    for (const StitchRecord& move : moves) list.Append(move);
    list.Append(StitchRecord::End());
    openWith(list, SidecarHeader());
    form->control(MainControl::Print2)->trigger();
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_TRUE(std::filesystem::exists(out / "page.pdf"));
    EXPECT_TRUE(hasWord(wordsOf(pdf()), QStringLiteral("p.tap")));
  }
}
