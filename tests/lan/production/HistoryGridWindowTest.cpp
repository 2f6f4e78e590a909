// The detail windows with what a machine really sends: histories whose values are wider than
// their report columns (an erased clock memory gives time bytes of 255), shown through the real
// window offscreen from a machine window on a simulated machine over loopback TCP; a schema that
// cannot show such a line, and the window's own word about it; the clock filled the moment a
// window opens, so that a print or CSV file made at once carries its date. Files are real, in
// temporary folders; the CSV and print dialogs are answered by the test.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/services/DataFolder.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/Tdetail2.h"
#include "lan/production/Tdetail3.h"
#include "lan/production/model/ReportTable.h"
#include "lan/production/model/ReportTemplates.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/ProductionDetailParts.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/production/ManualTimers.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/ReportFiles.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SimulatedHistories.h"
#include "tools/simulator/SimulatedProductionDetail.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using reportfiles::readAll;
using reportfiles::crlfLines;
using reportfiles::commaFields;

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

QString pdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The time text of a time stamp whose bytes are all 255, by the report's form
// (yyyy/mm/dd hh:mm:ss, each part two digits at least): 26 characters in a column of 20.
const std::string ErasedTime = "255255/255/255 255:255:255";

// A machine time stamp: century, month, day, year in century, weekday, hour, minute, second.
QByteArray timeAt(int hour, int minute) {
  const char bytes[] = {20, 12, 14, 26, 1, static_cast<char>(hour), static_cast<char>(minute), 0};
  return QByteArray(bytes, 8);
}
const QByteArray Erased(8, static_cast<char>(0xFF));

void put16(QByteArray& bytes, int at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void put32(QByteArray& bytes, int at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A job of user 1 "OPERATOR" with design 3 "DESIGN01": output 1, 1000 stitches.
QByteArray jobRecord(int number, const QByteArray& start, const QByteArray& end, std::uint32_t pauseSeconds) {
  QByteArray record(SimulatedHistories::RecordSize, '\0');
  put16(record, 0, number);
  put16(record, 2, 1);
  record.replace(4, 8, "OPERATOR");
  put16(record, 20, 3);
  put16(record, 22, 1);
  record.replace(24, 8, "DESIGN01");
  put32(record, 32, 1000);
  record.replace(36, 8, start);
  record.replace(44, 8, end);
  put32(record, 56, pauseSeconds);
  return record;
}

// Five jobs numbered from `first`, the second and fourth with every time byte 255, the fourth
// also paused 0xFFFFFFFF seconds.
QList<QByteArray> fiveJobsTwoErased(int first = 1) {
  return {jobRecord(first, timeAt(8, 0), timeAt(8, 10), 60), jobRecord(first + 1, Erased, Erased, 0),
          jobRecord(first + 2, timeAt(8, 20), timeAt(8, 30), 0), jobRecord(first + 3, Erased, Erased, 0xFFFFFFFFu),
          jobRecord(first + 4, timeAt(8, 40), timeAt(8, 50), 0)};
}

// A number with two decimals as printf writes it.
std::string twoDecimals(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// The cell of a row under the column of that title; fails when there is no such column.
std::string cell(const ProductionTableModel& grid, int row, const char* title) {
  for (int c = 0; c < grid.columnCount(); ++c)
    if (grid.headerData(c, Qt::Horizontal).toString() == QLatin1String(title))
      return grid.index(row, c).data().toString().toStdString();
  ADD_FAILURE() << "no column " << title;
  return {};
}

// Runs the checks on the open modal window, then closes it whatever they found, so that a failed
// check ends the test rather than leaving the window waiting.
void closedAfter(QWidget* modal, const std::function<void()>& checks) {
  const QPointer<QWidget> window(modal);
  checks();
  if (window && window->isVisible()) static_cast<QDialog*>(window.data())->reject();
}

const QDateTime Now(QDate(2026, 12, 14), QTime(13, 5, 9));

class HistoryGridWindow : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 1;
    saved = machineWindowParts();
    installProductionDetailParts();
    productionDetailSettings().now = [] { return Now; };
    simulated = &machine();
    simulated->profile().typeCode = 8;  // "VXA2"
    simulated->setStateReply("DSN", 0);
    summary = new SimulatedProductionDetail(simulated);
    histories = new SimulatedHistories(simulated);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    window = std::make_unique<TMDIChild>(link);
    link->send(ByteView(CommandTemplate::MachineStatusRequest));
    ASSERT_TRUE(formtest::waitFor([&] { return window->lblMacType->text() == QStringLiteral("VXA2"); }));
  }
  void TearDown() override {
    window.reset();
    productionDetailSettings() = {};
    machineWindowParts() = saved;
    Loopback::TearDown();
  }
  fs::path dataFile(const std::string& name) const {
    return fs::path(DataFolder::filePath(QString::fromStdString(name)).toStdString());
  }

  MachineWindowParts saved;
  SimulatedMachine* simulated = nullptr;
  SimulatedProductionDetail* summary = nullptr;
  SimulatedHistories* histories = nullptr;
  MachineLink* link = nullptr;
  std::unique_ptr<TMDIChild> window;
  formtest::RecordingBoxes boxes;
};

// Every history whose values overflow their report columns: every line the machine sent is a row,
// the wide value whole in its cell, the values behind it in their own cells, and the window says
// nothing is left out.
TEST_F(HistoryGridWindow, EveryRecordIsARowAndAWideValueIsShownWhole) {
  histories->setDetailedRecords(fiveJobsTwoErased());
  QByteArray power(SimulatedHistories::PowerSize, '\0');
  power.replace(0, 16, Erased + Erased);  // entry 1: both times erased
  put32(power, 16, 1234);
  power.replace(20, 16, timeAt(8, 5) + timeAt(17, 5));
  put32(power, 36, 3400);
  histories->setPowerHistory(power);
  QByteArray breaks(SimulatedHistories::BreakTableSize, '\0');
  for (int i = 0; i < 64 * 16; ++i) put16(breaks, 2 * i, 65535);  // the largest counts of the most heads
  histories->setThreadBreaks(64, 16, breaks);
  QByteArray counts(SimulatedHistories::ErrorCountsSize, '\0');
  QByteArray codes(SimulatedHistories::ErrorCodesSize, '\0');
  QByteArray times(SimulatedHistories::ErrorTimesSize, '\0');
  codes[0] = 12;
  times.replace(0, 8, Erased);
  codes[1] = 60;
  times.replace(8, 8, timeAt(9, 17));
  put16(counts, 2 * 12, 65535);
  histories->setErrorHistory(counts, codes, times);

  // No. 4: no time between start and end, a pause of 0xFFFFFFFF s in minutes (single precision,
  // times 1/60), and run = total - pause, not capped below.
  const float pause = static_cast<float>(0xFFFFFFFFu) * (1.0f / 60.0f);
  const std::string run4 = twoDecimals(0.0f - pause);

  const struct Case {
    const char* name;
    const char* button;  // nullptr: the history shown when the window opens
    ReportKind kind;
    int rows;
    std::function<void(const ProductionTableModel&)> check;
  } cases[] = {
      {"simple", nullptr, ReportKind::Simple, 11,
       [](const ProductionTableModel& grid) {
         EXPECT_EQ(cell(grid, 0, "No."), "1");
         EXPECT_EQ(cell(grid, 0, "Power ON"), ErasedTime);
         EXPECT_EQ(cell(grid, 0, "Power OFF"), ErasedTime);
         EXPECT_EQ(cell(grid, 0, "Embroidery Stitches"), "1234");
         EXPECT_EQ(cell(grid, 1, "Power ON"), "2026/12/14 08:05:00");
         EXPECT_EQ(cell(grid, 1, "Embroidery Stitches"), "3400");
         // The Total line: entry 1's power off and all the stitches.
         EXPECT_EQ(cell(grid, 10, "No."), "Total");
         EXPECT_EQ(cell(grid, 10, "Power OFF"), ErasedTime);
         EXPECT_EQ(cell(grid, 10, "Embroidery Stitches"), "4634");
       }},
      {"detailed", "spdDetailReport", ReportKind::Detailed, 5,
       [&](const ProductionTableModel& grid) {
         for (int row = 0; row < 5; ++row) EXPECT_EQ(cell(grid, row, "No."), std::to_string(row + 1));
         for (const int row : {1, 3}) {
           EXPECT_EQ(cell(grid, row, "Start of Design"), ErasedTime);
           EXPECT_EQ(cell(grid, row, "End of Design"), ErasedTime);
           EXPECT_EQ(cell(grid, row, "Total time(min.)"), "0.00");
           EXPECT_EQ(cell(grid, row, "Design Name"), "DESIGN01");  // the values before it in place
           EXPECT_EQ(cell(grid, row, "Thread break"), "0");        // and those after it
         }
         EXPECT_EQ(cell(grid, 3, "Run(min.)"), run4);
         EXPECT_EQ(cell(grid, 3, "Pause(min.)"), "9999.00");
         EXPECT_EQ(cell(grid, 3, "Run ratio"), "0.00%");
         EXPECT_EQ(cell(grid, 0, "Start of Design"), "2026/12/14 08:00:00");
         EXPECT_EQ(cell(grid, 0, "Run(min.)"), "9.00");
         EXPECT_EQ(cell(grid, 0, "Run ratio"), "90.00%");
         EXPECT_EQ(cell(grid, 4, "End of Design"), "2026/12/14 08:50:00");
         EXPECT_EQ(cell(grid, 4, "Interval(min.)"), "0.00");
       }},
      {"thread breaks", "spdThreadError", ReportKind::ThreadBreaks, 65,
       [](const ProductionTableModel& grid) {
         EXPECT_EQ(grid.columnCount(), 18);
         EXPECT_EQ(cell(grid, 0, "Head No"), "Head 1");
         EXPECT_EQ(cell(grid, 63, "Head No"), "Head64");
         EXPECT_EQ(cell(grid, 63, "Needle 16"), "65535");
         EXPECT_EQ(cell(grid, 63, "Total"), "1048560");  // 16 x 65535
         EXPECT_EQ(cell(grid, 64, "Head No"), "Total");
         EXPECT_EQ(cell(grid, 64, "Needle 1"), "4194240");  // 64 x 65535
         EXPECT_EQ(cell(grid, 64, "Total"), "67107840");
       }},
      {"errors", "spdErrorLog", ReportKind::Errors, 256,
       [](const ProductionTableModel& grid) {
         EXPECT_EQ(cell(grid, 0, "No."), "001");
         EXPECT_EQ(cell(grid, 0, "Error"), "E-012");
         EXPECT_EQ(cell(grid, 0, "Date"), ErasedTime);
         EXPECT_EQ(cell(grid, 0, "Error Code"), "E-000");
         EXPECT_EQ(cell(grid, 0, "Count"), "0");
         EXPECT_EQ(cell(grid, 1, "Date"), "2026/12/14 09:17:00");
         EXPECT_EQ(cell(grid, 12, "Count"), "65535");
       }},
  };

  bool ran = false;
  auto acted = formtest::whenModalShows([&](QWidget* modal) {
    closedAfter(modal, [&] {
    auto* detail = qobject_cast<Tdetail3*>(modal);
    ASSERT_TRUE(detail);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.button) detail->findChild<QToolButton*>(QString::fromLatin1(c.button))->click();
      ASSERT_TRUE(formtest::waitFor([&] {
        const HistorySession::Controls& controls = detail->session().controls();
        return controls.pressed == c.kind && controls.output;
      }));
      const ProductionTableModel& grid = detail->grid();
      ASSERT_EQ(grid.rowCount(), c.rows);
      c.check(grid);
      EXPECT_EQ(detail->gridNotice(), QString());
      if (c.kind != ReportKind::Detailed) continue;

      // The report text keeps its layout: each line as wide as its columns where every value
      // fits (the last job, its interval 0.00), wider where one does not (the erased times of
      // No. 2 and 4, the intervals of No. 1 and 3 to them).
      const std::vector<std::string> text = crlfLines(readAll(dataFile("HEAD_A.zvo")));
      ASSERT_EQ(text.size(), 5u);
      for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(text[i].size(), 290u) << "No. " << i + 1;
      EXPECT_EQ(text[4].size(), 290u);
      EXPECT_NE(text[1].find("         1" + ErasedTime + ErasedTime), std::string::npos) << text[1];
      // The CSV file has every record too; the intervals of No. 1 and 3, wider than their column,
      // are in the grid whole, the same minutes as in the CSV file.
      const fs::path csvFolder = dataFile("csv");
      fs::create_directories(csvFolder);
      std::vector<QString> proposed;
      detail->setCsvDialog([&](QWidget*, const QString& name) {
        proposed.push_back(name);
        return QString::fromStdString((csvFolder / name.toStdString()).string());
      });
      detail->findChild<QToolButton*>(QStringLiteral("spbCsvSave"))->click();
      ASSERT_EQ(proposed.size(), 2u);
      const std::vector<std::string> csv = crlfLines(readAll(csvFolder / proposed[0].toStdString()));
      ASSERT_EQ(csv.size(), 6u);  // the heading and five records
      for (const int row : {0, 2}) {
        const std::string interval = trimmed(commaFields(csv[static_cast<std::size_t>(row) + 1]).at(21));
        EXPECT_GE(interval.size(), 10u) << interval;  // with its comma wider than the 10 of its column
        EXPECT_EQ(cell(grid, row, "Interval(min.)"), interval);
        EXPECT_NE(text[static_cast<std::size_t>(row)].find(interval + ","), std::string::npos);
      }
    }
    ran = true;
    detail->findChild<QPushButton*>(QStringLiteral("btnProductClose"))->click();
    });
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(boxes.boxes.empty());
}

// The clock shows the time the moment the window opens, and the CSV file proposed at once
// carries the date.
TEST_F(HistoryGridWindow, TheClockIsSetWhenTheWindowOpens) {
  histories->setGeneratedRecords(1);
  bool ran = false;
  auto acted = formtest::whenModalShows([&](QWidget* modal) {
    closedAfter(modal, [&] {
    auto* detail = qobject_cast<Tdetail3*>(modal);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->findChild<QLineEdit*>(QStringLiteral("edProductClock"))->text(),
              QStringLiteral("2026/12/14  PM01:05:09"));
    ASSERT_TRUE(formtest::waitFor([&] { return detail->session().controls().output; }));
    std::vector<QString> proposed;
    detail->setCsvDialog([&](QWidget*, const QString& name) {
      proposed.push_back(name);
      return QString();
    });
    detail->findChild<QToolButton*>(QStringLiteral("spbCsvSave"))->click();
    EXPECT_EQ(proposed, std::vector<QString>{QStringLiteral("StitchReport_ZVSIM_20261214")});
    ran = true;
    detail->reject();
    });
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  EXPECT_TRUE(ran);
}

// A schema that is not the program's own: a field over two columns of the text, read by its
// offsets, cannot show the lines whose values before its end overflow their columns. The window
// shows the other records and says above the grid how many and which are not shown.
TEST(HistoryGridSchema, LinesAFieldCannotShowWholeAreNamedInTheWindow) {
  TempFolder files;
  TempFolder templates;
  writeBytes(templates / "$DPI.sch",
             "[$DPI]\r\nFiletype=Fixed\r\nCharSet=ascii\r\n"
             "Field1=No.,LongInt,10,00,00\r\n"
             "Field2=Start and end,Char,40,00,100\r\n"
             "Field3=Interval,Char,10,00,280\r\n");
  const FolderReportTemplates source(templates.path());
  Tdetail3::Host host;
  host.waitForState = [] { return 0; };
  host.folder = files.path();
  host.templates = &source;
  Tdetail3 detail(std::move(host), QStringLiteral("HEAD_A"));
  detail.replyWatchdog().stop();  // no operating times are needed here
  detail.spdDetailReportClick();
  const auto reply = [&](const QByteArray& values) {
    Bytes frame(10, 0);
    const std::uint8_t head[] = {'U', '>', 'U', 'I', 0, 0, '%', 'D', 0xFF};
    std::copy(std::begin(head), std::end(head), frame.begin());
    frame.insert(frame.end(), values.begin(), values.end());
    frame[4] = static_cast<std::uint8_t>((frame.size() - 6) & 0xFF);
    frame[5] = static_cast<std::uint8_t>((frame.size() - 6) >> 8);
    detail.StoreDetailedHistory(FrameView(ByteView(frame)));
  };
  // The machine's records keep their own numbers, which are not their lines': the notice names
  // the records by theirs.
  constexpr int FirstRecord = 17;
  for (const QByteArray& record : fiveJobsTwoErased(FirstRecord)) reply(record);
  reply(QByteArray("END"));
  ASSERT_EQ(detail.session().controls().pressed, ReportKind::Detailed);
  const ProductionTableModel& grid = detail.grid();
  // No. 17 and 19 overflow only behind the two columns (their intervals): they are shown.
  ASSERT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(cell(grid, 0, "No."), "17");
  EXPECT_EQ(cell(grid, 0, "Start and end"), "2026/12/14 08:00:00 2026/12/14 08:10:00");
  EXPECT_EQ(cell(grid, 1, "No."), "19");
  EXPECT_EQ(cell(grid, 2, "No."), "21");
  EXPECT_EQ(cell(grid, 2, "Interval"), "0.00");
  EXPECT_EQ(detail.gridNotice().toStdString(), "2 of the 5 records cannot be shown in the grid: No. 18, 20.");
  EXPECT_TRUE(detail.findChild<QWidget*>(QStringLiteral("lblGridNotice"))->isVisibleTo(&detail));
  // The program's own schema shows every record; the word goes.
  writeBytes(templates / "$DPI.sch",
             "[$DPI]\r\nFiletype=Fixed\r\nCharSet=ascii\r\nField1=No.,LongInt,10,00,00\r\n");
  detail.spdDetailReportClick();
  for (const QByteArray& record : fiveJobsTwoErased(FirstRecord)) reply(record);
  reply(QByteArray("END"));
  EXPECT_EQ(grid.rowCount(), 5);
  EXPECT_EQ(detail.gridNotice(), QString());
  EXPECT_FALSE(detail.findChild<QWidget*>(QStringLiteral("lblGridNotice"))->isVisibleTo(&detail));
}

// The detail window of the other machine types: its clock too is set when it opens. The reply
// comes and is checked (200 ms); CSV and print before the clock's first second has passed carry
// the date and time.
TEST_F(HistoryGridWindow, TheOtherDetailWindowsPrintAndCsvAtOnceCarryTheDate) {
  TempFolder out;
  ManualTimers timers;
  formtest::AnsweringPrinterDialogs printerDialogs;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((out / "print.pdf").string()));
  ProductionDetailSettings& settings = productionDetailSettings();
  settings.timers = [&timers] { return timers.make(); };
  settings.printer = &printer;
  settings.printerDialogs = &printerDialogs;
  settings.chooseSaveFile = [&out](QWidget*, const QString&) {
    return QString::fromStdString((out / "detail.csv").string());
  };
  MachineFrames::ProductionData reply;
  reply.headCount = 1;
  reply.production = {120};
  reply.threadBreaks = {3};
  reply.stillMinutes = 30;
  reply.totalMinutes = 120;
  summary->setProductionData(reply);
  simulated->profile().typeCode = 4;  // "VXA": outside the listed types
  link->send(ByteView(CommandTemplate::MachineStatusRequest));
  ASSERT_TRUE(formtest::waitFor([&] { return window->lblMacType->text() == QStringLiteral("VXA"); }));
  bool ran = false;
  auto acted = formtest::whenModalShows([&](QWidget* modal) {
    closedAfter(modal, [&] {
    auto* detail = qobject_cast<Tdetail2*>(modal);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->edProductClock->text(), QStringLiteral("12/14/2026  PM01:05:09"));
    ASSERT_TRUE(formtest::waitFor([&] { return detail->replyReceived(); }));
    ASSERT_TRUE(timers.fire(200ms));
    detail->spbCsvSave->click();
    detail->spbProductPrint->click();
    ran = true;
    detail->reject();
    });
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  EXPECT_TRUE(ran);
  EXPECT_EQ(crlfLines(readAll(out / "detail.csv")).at(0), "Production Data,12/14/2026  PM01:05:09");
  EXPECT_EQ(printerDialogs.prints, 1);
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
  const QString printed = pdfText(QString::fromStdString((out / "print.pdf").string())).simplified();
  EXPECT_TRUE(printed.contains(QStringLiteral("12/14/2026 PM01:05:09"))) << printed.toStdString();
}

// The grid's rows of a report text by the shape of the schema's fields. The text: three columns
// of 4, 6 and 5 characters, the last with a comma for its mark; its lines written whole.
TEST(HistoryGridRows, EachFieldShowsItsColumnWholeOrIsReadByItsOffsets) {
  ReportText text;
  text.history = ReportKind::Simple;
  text.columns = {{4, {}}, {6, {}}, {5, ","}};
  text.lines = {{"1", "ab", "2.5"},             // every value fits: "   1    ab 2.5,"
                {"2", "abcdefgh", "3.5"},       // the middle value overflows: "   2abcdefgh 3.5,"
                {"3", "cd", "12345.75"},        // the last one overflows: "   3    cd12345.75,"
                {"", "", ""}};                  // all empty: 15 blanks
  ASSERT_EQ(text.line(1), "   2abcdefgh 3.5,");
  ASSERT_EQ(text.line(2), "   3    cd12345.75,");
  const auto field = [](const char* name, std::size_t offset, std::size_t width) {
    return FixedWidthField{name, FixedWidthField::Type::Text, offset, width};
  };
  const struct Case {
    const char* name;
    std::vector<FixedWidthField> fields;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> notShown;
  } cases[] = {
      {"every field one column: all values whole, without the mark",
       {field("A", 0, 4), field("B", 4, 6), field("C", 10, 5)},
       {{"1", "ab", "2.5"}, {"2", "abcdefgh", "3.5"}, {"3", "cd", "12345.75"}, {"", "", ""}},
       {}},
      {"columns in another order, one left out",
       {field("C", 10, 5), field("A", 0, 4)},
       {{"2.5", "1"}, {"3.5", "2"}, {"12345.75", "3"}, {"", ""}},
       {}},
      {"a field over two columns: lines overflowing before its end are not shown",
       {field("A", 0, 4), field("AB", 0, 10)},
       {{"1", "1    ab"}, {"3", "3    cd"}, {"", ""}},
       {1}},
      {"a field inside a column: read by its offsets, the mark with it",
       {field("C", 10, 5), field("C's end", 12, 3)},
       {{"2.5", ".5,"}, {"", ""}},
       {1, 2}},
      {"a field behind the text's end: empty, and not shown where a value reaches past the end",
       {field("A", 0, 4), field("Beyond", 15, 10)},
       {{"1", ""}, {"", ""}},
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedWidthSchema schema;
    schema.fields = c.fields;
    const ReportGridRows rows = reportGridRows(text, schema);
    EXPECT_EQ(rows.table.rows, c.rows);
    EXPECT_EQ(rows.notShown, c.notShown);
    EXPECT_EQ(rows.table.names.size(), c.fields.size());
  }
}

}  // namespace
