// Every printout of both programs, printed to PDF on a printer at its default resolution
// (QPrinter::HighResolution) and at 600 dots an inch, each with the widest values it can be
// given, and read back as an operator reads the paper: no text runs into another, no text
// stands below its page's closing rule, and no text reaches past the paper's edge (the texts
// that must be there are looked up, since a text wholly off the paper is not in the PDF's words);
// and every text stands in the same place at both resolutions.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QStandardPaths>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/core/Settings.h"
#include "common/formats/StitchList.h"
#include "common/widgets/DesignPrint.h"
#include "common/widgets/PagePrinting.h"
#include "lan/link/folders/TfrmEnvironment.h"
#include "lan/production/ReportPrinting.h"
#include "lan/production/model/ProductionDetail.h"
#include "serial/app/TfrmProduct.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"

namespace {

using pdfpages::PdfPage;
using pdfpages::PdfWord;

const QString ZorvolinkClock = QStringLiteral("15/12/2026  PM11:59:59");
const std::string LanClock = "12/15/2026  PM11:59:59";

// Which rule closes a page's texts.
enum class Closing {
  None,       // rules only in the header
  LastRule,   // every text above the page's last rule (the tables)
  FirstRule,  // every text above the page's first rule (the design page: its drawing below)
};

struct Printout {
  const char* name;
  // Prints on `printer` (its output file set); false when the job failed.
  std::function<bool(QPrinter& printer, const TempFolder& scratch)> print;
  // Texts that must stand whole on the paper: each within the words of the pages read in order
  // and joined without their spaces (a text broken over lines is found too).
  QStringList expected;
  Closing closing;
  // Every text in the same place at both resolutions.
  bool samePlaces = true;
};

// ---- zorvolink ----------------------------------------------------------------------------

// The production window with a machine of 32 heads answering 65535 in every count and time.
bool zorvolinkProduction(QPrinter& printer, const TempFolder& scratch) {
  linktest::FakeTimers timers;
  formtest::AnsweringPrinterDialogs dialogs;
  ProductWindowSetup setup;
  setup.send = [](ByteView) { return srOk; };
  setup.dataFolder = QString::fromStdString(scratch.path().string());
  setup.timers = timers.factory();
  setup.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)); };
  setup.printer = &printer;
  setup.printerDialogs = &dialogs;
  TfrmProduct window(std::move(setup));
  MachineFrames::ProductionData data;
  data.headCount = 32;
  data.production.assign(32, 65535);
  data.threadBreaks.assign(32, 65535);
  data.stillMinutes = 65535;
  data.totalMinutes = 65535;
  const Bytes reply = MachineFrames::productionReply(data);
  window.ReceiveProductionReply(FrameView(reply));
  timers[0].fire();  // the reply check
  timers[1].fire();  // the clock
  window.spbProductPrint->click();
  window.reject();
  return dialogs.prints == 1;
}

// A design page with the widest texts a design gives it: a file name of 255 bytes, eight-figure
// counts and sizes, 80 colour blocks (every swatch column the page has) whose first stitches
// have eight figures.
bool designPage(QPrinter& printer, const DesignPagePolicy& policy) {
  PatternInfo info;
  info.stitches = 99999999;
  info.colorChanges = 79;
  info.width = info.height = 99999;
  info.maxX = info.maxY = 99999;
  std::vector<ColorBlock> blocks;
  for (int i = 0; i < 80; ++i) blocks.push_back(ColorBlock{i % 64, 99999999 - i, 1, i + 1, 0});
  StitchList stitches;
  stitches.Append(StitchRecord::ColourChange(0));
  stitches.Append(StitchRecord::End());
  const QString name = QString(251, QLatin1Char('W')) + QStringLiteral(".dst");
  return printDesignPage(printer, name, info, blocks, stitches.Records(), true, true, policy).completed;
}

// ---- the LAN program ----------------------------------------------------------------------

ProductionDetailTexts lanDetailTexts() {
  ProductionDetailTexts t;
  t.title = "Production Data";
  t.stillTime = "Still-time";
  t.runningTime = "Running time";
  t.operatingRate = "Operating rate";
  t.printHeadings = {"Head", "Production", "Thread-break", "Product./hr", "Product./8hrs", "Product/16hrs"};
  return t;
}

bool lanProduction(QPrinter& printer, const TempFolder&) {
  ProductionSummary summary;
  summary.stillMinutes = 65535;
  summary.totalMinutes = 65535;
  for (int i = 1; i <= 32; ++i)
    summary.heads.push_back(ProductionHead{i, 65535, 65535, productionRate(65535, 60, 65535, 65535),
                                           productionRate(65535, 480, 65535, 65535),
                                           productionRate(65535, 960, 65535, 65535)});
  formtest::AnsweringPrinterDialogs dialogs;
  return printReport(nullptr, dialogs, printer, [&](ReportCanvas& canvas, int a) {
           printProductionDetail(canvas, lanDetailTexts(), summary, LanClock, a);
         }).job.completed;
}

// A log of short machine messages and the long lines of a log edited by hand: a message of 300
// characters in words, one word of 150 characters, and a line without a TAB of 200.
std::vector<std::string> longLogLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 70; ++i) lines.push_back("12/15/23:" + std::to_string(10 + i % 50) + "\tE-" + std::to_string(i));
  std::string words;
  for (int i = 0; i < 30; ++i) words += "message" + std::to_string(100 + i) + " ";
  words += "WORDSEND";
  lines.insert(lines.begin() + 3, "12/15/23:59\t" + words);
  lines.insert(lines.begin() + 5, "12/15/23:58\t" + std::string(149, 'W') + "X");
  lines.insert(lines.begin() + 7, std::string(199, 'M') + "Z");
  return lines;
}

bool lanLog(QPrinter& printer, const TempFolder&) {
  const std::vector<std::string> lines = longLogLines();
  formtest::AnsweringPrinterDialogs dialogs;
  return printReport(nullptr, dialogs, printer, [&](ReportCanvas& canvas, int a) {
           printMachineLog(canvas, {"Log message", "Date Time", "Message"}, lines, LanClock, a, printer.height());
         }).job.completed;
}

HistoryTimestamp allBytes255() {
  HistoryTimestamp t;
  t.century = t.month = t.day = t.yearInCentury = t.weekday = t.hour = t.minute = t.second = 255;
  return t;
}

// Every history with the widest values its records hold.
ProductionHistoryData widestHistory() {
  constexpr std::int16_t Lowest = std::numeric_limits<std::int16_t>::min();
  ProductionHistoryData data;
  data.setReportedMachineName(Bytes(16, 'W'));
  for (std::size_t i = 0; i < 2; ++i) {
    ProductionHistoryRecord& r = data.record(i);
    r.number = r.userId = r.designId = r.output = r.threadBreaks = r.errors = Lowest;
    r.userName.fill('W');
    r.designName.fill('W');
    r.stitches = std::numeric_limits<std::uint32_t>::max();
    r.end = allBytes255();
    r.pauseSeconds = std::numeric_limits<std::uint32_t>::max();
  }
  data.setRecordCount(2);
  for (std::size_t e = 0; e < ProductionHistoryData::PowerEntries; ++e)
    data.power[e] = PowerHistoryEntry{allBytes255(), allBytes255(), std::numeric_limits<std::int32_t>::min()};
  data.setBreakShape(64, 16);
  for (auto& count : data.breakCounts) count = 65535;
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i) {
    data.errorCodes[i] = 255;
    data.errorTimes[i] = allBytes255();
  }
  for (auto& count : data.errorCounts) count = 65535;
  return data;
}

std::function<bool(QPrinter&, const TempFolder&)> lanHistory(ReportKind kind) {
  return [kind](QPrinter& printer, const TempFolder&) {
    formtest::AnsweringPrinterDialogs dialogs;
    return printProductionHistory(nullptr, dialogs, printer, widestHistory(), kind, QString::fromStdString(LanClock))
        .job.completed;
  };
}

// The environment options' machine list: the program's own lines with the longest names the
// dialog takes, and a comment line of a list edited by hand.
bool lanMachineList(QPrinter& printer, const TempFolder& scratch) {
  std::string list = "# " + std::string(40, 'c') + " hall two " + std::string(40, 'c') + " COMMENTEND\n";
  for (int i = 0; i < 60; ++i) list += "192.168.100." + std::to_string(100 + i) + "         " + std::string(16, 'W') + "\n";
  writeBytes(scratch / "machines.hosts", list);
  MemorySettingsStore settings;
  EnvironmentHost host;
  host.settings = &settings;
  host.machineListPath = QString::fromStdString((scratch / "machines.hosts").string());
  host.searchListPath = QString::fromStdString((scratch / "Design_DB.txt").string());
  host.startFolder = QString::fromStdString(scratch.path().string());
  host.IsServerActive = [] { return false; };
  host.AccessFolder = [] { return QString(); };
  host.ProductionControl = [] { return false; };
  host.ProductionFolder = [] { return QString(); };
  TfrmEnvironment dialog(host);
  dialog.PrintHostsList(printer);
  return true;
}

const Printout Printouts[] = {
    {"zorvolink production data", zorvolinkProduction, {"15/12/2026", "PM11:59:59", "Product/16hrs"}, Closing::LastRule},
    {"zorvolink pattern",
     [](QPrinter& printer, const TempFolder&) { return designPage(printer, SerialPatternPage); },
     {"99999999", "9999.9"},
     Closing::FirstRule},
    {"LAN production data", lanProduction, {"12/15/2026", "PM11:59:59", "Product/16hrs"}, Closing::LastRule},
    {"LAN machine log", lanLog, {"12/15/2026", "PM11:59:59", "message129WORDSEND", QString(149, QLatin1Char('W')) + "X",
      QString(199, QLatin1Char('M')) + "Z", "E-69"}, Closing::None},
    {"LAN detailed history", lanHistory(ReportKind::Detailed), {"PM11:59:59", "Interval(min.)"}, Closing::LastRule},
    {"LAN simple history", lanHistory(ReportKind::Simple), {"PM11:59:59", "-2147483648"}, Closing::LastRule},
    {"LAN thread-break history", lanHistory(ReportKind::ThreadBreaks), {"PM11:59:59", "Ndl"}, Closing::LastRule},
    {"LAN error history", lanHistory(ReportKind::Errors), {"PM11:59:59", "E-255"}, Closing::LastRule},
    {"LAN design", [](QPrinter& printer, const TempFolder&) { return designPage(printer, ViewerDesignPage); },
     {"99999999", "9999.9"},
     Closing::FirstRule},
    // Its texts are measured in the font at the printer's own resolution, so a word's width (and
    // what follows it on a line) differs by a fraction of a point between resolutions.
    {"LAN machine list", lanMachineList, {"COMMENTEND", "192.168.100.159"}, Closing::None, false},
};

// Two words' boxes share more than a sliver of the page.
bool overlap(const PdfWord& a, const PdfWord& b) {
  constexpr double Sliver = 0.05;
  return std::min(a.right, b.right) - std::max(a.left, b.left) > Sliver &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > Sliver;
}

}  // namespace

TEST(Printouts, EveryPrintoutWholeAndApartAtAnyResolution) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) << "poppler-utils is needed";
  const struct {
    const char* name;
    int resolution;  // 0: the printer's default
  } resolutions[] = {{"default resolution", 0}, {"600 dpi", 600}};
  // Half a point: what rounding a place to the dots of either resolution can move it.
  constexpr double SamePlace = 0.5;
  for (const Printout& printout : Printouts) {
    std::vector<std::vector<PdfPage>> printed;
    for (const auto& resolution : resolutions) {
      SCOPED_TRACE(testing::Message() << printout.name << ", " << resolution.name);
      TempFolder scratch;
      const std::filesystem::path pdf = scratch / "printout.pdf";
      QPrinter printer(QPrinter::HighResolution);
      if (resolution.resolution > 0) printer.setResolution(resolution.resolution);
      printer.setPageSize(QPageSize(QPageSize::A4));
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      ASSERT_TRUE(printout.print(printer, scratch));
      const std::vector<PdfPage>& pages = printed.emplace_back(pdfpages::readPages(pdf));
      ASSERT_FALSE(pages.empty());
      QString allText;
      for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        const PdfPage& page = pages[p];
        for (const PdfWord& w : page.words) {
          allText += w.text;
          EXPECT_TRUE(w.left >= 0 && w.top >= 0 && w.right <= page.width && w.bottom <= page.height)
              << "\"" << w.text.toStdString() << "\" reaches past the paper's edge (" << w.left << ".." << w.right
              << " of " << page.width << " pt)";
        }
        for (std::size_t i = 0; i < page.words.size(); ++i)
          for (std::size_t j = i + 1; j < page.words.size(); ++j)
            EXPECT_FALSE(overlap(page.words[i], page.words[j]))
                << "\"" << page.words[i].text.toStdString() << "\" and \"" << page.words[j].text.toStdString()
                << "\" run into each other";
        if (printout.closing == Closing::None || page.words.empty()) continue;
        // A text squeezed across the page (the design's longest name) may look like a rule.
        std::vector<double> rules;
        for (const double y : pdfpages::rulesOnPage(pdf, static_cast<int>(p) + 1, scratch.path()))
          if (std::none_of(page.words.begin(), page.words.end(), [&](const PdfWord& w) {
                return 3 * (w.right - w.left) > page.width && w.top <= y && y <= w.bottom;
              }))
            rules.push_back(y);
        ASSERT_FALSE(rules.empty()) << "no rule on the page";
        const double closing = printout.closing == Closing::LastRule ? rules.back() : rules.front();
        // The text above the rule; a descender may touch it (the histories' rules stand 18 dots
        // above each line).
        for (const PdfWord& w : page.words)
          EXPECT_LT(w.baseline(), closing) << "\"" << w.text.toStdString() << "\" below the closing rule";
      }
      for (const QString& text : printout.expected)
        EXPECT_TRUE(allText.contains(text)) << "\"" << text.toStdString() << "\" is not whole on the paper";
    }
    if (printout.samePlaces) {
      EXPECT_EQ(pdfpages::firstDifference(printed[0], printed[1], SamePlace).toStdString(), "")
          << printout.name << ": the page at the printer's default resolution differs from the one at 600 dpi";
    }
  }
}
