// The production window on its own: the request on opening, the 900 ms check with its timer
// injected, the data in the table and the three boxes, the production text and the CSV in a
// temporary folder, printing to PDF, the clock, and Reset with its ready check.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "common/widgets/PagePrinting.h"
#include "common/widgets/ProductionTableModel.h"
#include "serial/app/TfrmProduct.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"

namespace {

using namespace std::chrono_literals;

// These are indexes into the fake timers in the order the window makes them: the reply check
// first, then the clock.
enum ProductTimer : std::size_t { ReplyCheck = 0, Clock = 1 };

// The 17-byte production request and the 19-byte reset, byte for byte.
const Bytes RequestBytes{0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 0x52, 0x05, 0x00, 0x52, 0x53, 0xFF, 0x0D, 0x00};
const Bytes ResetBytes{0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 0x49, 0x07, 0x00, 0x25, 0x52, 0x53, 0x0F, 0xFF, 0x0D, 0x00};

// Right-aligns text in a field of width blanks, and longer text is left whole rather than cut. For
// example, right("240", 16) gives 13 blanks then "240".
std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Three heads, still 120 and total 600 minutes: running 480, operating rate 80.00.
Bytes threeHeads() {
  MachineFrames::ProductionData data;
  data.headCount = 3;
  data.production = {240, 200, 0};
  data.threadBreaks = {5, 3, 12};
  data.stillMinutes = 120;
  data.totalMinutes = 600;
  return MachineFrames::productionReply(data);
}

// Each row has the head in 6 columns, production in 16, thread breaks in 18 and three four-decimal
// rates in 20 each, ending in CR LF. Head 1 made 240 in 480 running minutes, which is 8 hours.
// That gives 30.0000 per hour, 240.0000 per 8 hours and 480.0000 per 16 hours.
const std::string GoldenText =
    right("1", 6) + right("240", 16) + right("5", 18) + right("30.0000", 20) + right("240.0000", 20) +
    right("480.0000", 20) + "\r\n" + right("2", 6) + right("200", 16) + right("3", 18) + right("25.0000", 20) +
    right("200.0000", 20) + right("400.0000", 20) + "\r\n" + right("3", 6) + right("0", 16) + right("12", 18) +
    right("0.0000", 20) + right("0.0000", 20) + right("0.0000", 20) + "\r\n";

// The summary lines come first, then a blank line, the header and the same rows without padding.
// The operating rate is 480 / 600 = 80.00.
const std::string GoldenCsv =
    "Still-time,120\r\n"
    "Running time,480\r\n"
    "Operating rate,80.00\r\n"
    "\r\n"
    "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs\r\n"
    "1,240,5,30.0000,240.0000,480.0000\r\n"
    "2,200,3,25.0000,200.0000,400.0000\r\n"
    "3,0,12,0.0000,0.0000,0.0000\r\n";

// The page's text with every run of blanks and line ends as one blank.
QString pdfText(const QString& pdf) {
  // The -layout option keeps each table row on one line; the wait is capped at 60000 ms, and a
  // failed run gives empty text.
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

class ProductWindow : public ::testing::Test {
 protected:
  // Every dependency of the window is injected. Sends are recorded and report success, and ready
  // checks are counted and return refusal. Timers come from the fake factory, so nothing ticks
  // until a test calls fire(). The clock reads now, and the CSV chooser returns csvPath, where
  // empty means cancel.
  std::unique_ptr<TfrmProduct> open() {
    ProductWindowSetup setup;
    setup.send = [this](ByteView frame) {
      sent.emplace_back(frame.begin(), frame.end());
      return srOk;
    };
    setup.checkMachineReady = [this] {
      ++readyChecks;
      return refusal;
    };
    setup.resetReceiveState = [this] { ++receiveResets; };
    setup.dataFolder = QString::fromStdString(data.path().string());
    setup.timers = timers.factory();
    setup.now = [this] { return now; };
    setup.printer = &printer;
    setup.printerDialogs = &dialogs;
    setup.chooseCsvFile = [this](QWidget*) { return csvPath; };
    auto window = std::make_unique<TfrmProduct>(std::move(setup));
    // The window is shown so that the tests can see it hide when it closes.
    window->show();
    return window;
  }
  // Feeds a frame to the window as if it had arrived from the machine.
  void deliver(TfrmProduct& window, const Bytes& frame) { window.ReceiveProductionReply(FrameView(frame)); }

  TempFolder data;
  TempFolder out;
  linktest::FakeTimers timers;
  formtest::RecordingBoxes boxes;
  formtest::AnsweringPrinterDialogs dialogs;
  QPrinter printer{QPrinter::HighResolution};
  std::vector<Bytes> sent;
  ReadyRefusal refusal = ReadyRefusal::None;
  int readyChecks = 0;
  int receiveResets = 0;
  QDateTime now{QDate(2026, 12, 14), QTime(13, 7, 0)};
  QString csvPath;
};

}  // namespace

// Opening sends exactly one request and arms the 900 ms check and the 1000 ms clock. Every button,
// Close included, stays off until a reply has been checked.
TEST_F(ProductWindow, OpeningAsksOnceAndHoldsEveryButton) {
  auto window = open();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], RequestBytes);
  ASSERT_EQ(timers.made.size(), 2u);
  EXPECT_TRUE(timers[ReplyCheck].armed);
  EXPECT_EQ(timers[ReplyCheck].interval, 900ms);
  EXPECT_TRUE(timers[Clock].armed);
  EXPECT_EQ(timers[Clock].interval, 1000ms);
  for (QWidget* control : std::vector<QWidget*>{window->spbCsvSave, window->spbProductPrint,
                                                window->spbProductPrinterSetup, window->spbProductReset,
                                                window->btnProductClose})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Production"));
}

// No reply, or one too short to hold the times: the message 900 ms after opening, and the
// window closes.
TEST_F(ProductWindow, NoReplyOrAShortOneTellsAndCloses) {
  // Size 0 delivers nothing, while 149 delivers a reply cut short of its times.
  for (const std::size_t size : {std::size_t{0}, std::size_t{149}}) {
    SCOPED_TRACE(size);
    boxes.boxes.clear();
    // Clearing the timers makes ReplyCheck and Clock index the new window's timers again.
    timers.made.clear();
    auto window = open();
    if (size > 0) {
      Bytes shortReply = threeHeads();
      shortReply.resize(size);
      deliver(*window, shortReply);
    }
    EXPECT_FALSE(window->replyStored());
    timers[ReplyCheck].fire();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
    EXPECT_EQ(boxes.boxes[0].icon, MessageBoxKind::Icon::Information);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->btnProductClose->isEnabled());
    EXPECT_FALSE(timers[Clock].armed) << "the clock stops with the window";
    // No production text file is written when no full reply arrived.
    EXPECT_FALSE(std::filesystem::exists(data / "$edc.zvo"));
  }
  // The receive state is reset once for each of the two windows.
  EXPECT_EQ(receiveResets, 2);
}

// The reply as the table, the three boxes and the production text, also where the process and
// Qt write a decimal comma.
TEST_F(ProductWindow, ReplyShowsInTheTableAndIsWrittenByteForByte) {
  // The same checks run first in the C locale and then under German process and Qt locales, and
  // the output must keep its decimal points.
  auto check = [this] {
    auto window = open();
    deliver(*window, threeHeads());
    EXPECT_TRUE(window->replyStored());
    // The production text is already written when the reply arrives, before the check tick.
    EXPECT_EQ(readBytes(data / "$edc.zvo"), GoldenText);
    timers[ReplyCheck].fire();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(window->isVisible());
    for (QWidget* control : std::vector<QWidget*>{window->spbCsvSave, window->spbProductPrint,
                                                  window->spbProductPrinterSetup, window->spbProductReset,
                                                  window->btnProductClose})
      EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    const QAbstractItemModel* model = window->DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Head"));
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Product/16hrs"));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("200"));
    EXPECT_EQ(model->data(model->index(0, 3)).toString(), QStringLiteral("30.0000"));
    EXPECT_EQ(window->edStillTime->text(), QStringLiteral("120"));
    EXPECT_EQ(window->edRunningTime->text(), QStringLiteral("480"));
    EXPECT_EQ(window->edOperatingRate->text(), QStringLiteral("80.00"));
    EXPECT_TRUE(window->DBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers);

    csvPath = QString::fromStdString((out / "day.csv").string());
    window->spbCsvSave->click();
    EXPECT_EQ(readBytes(out / "day.csv"), GoldenCsv);
    EXPECT_TRUE(boxes.boxes.empty());
    // Clearing the timers lets the second run's timers start again at index 0.
    timers.made.clear();
  };
  check();
  // The C library locale is saved here and restored after the German run.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  check();
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_ALL, before.c_str());
}

// An empty path stands for a cancelled chooser, so nothing is written and no box appears.
TEST_F(ProductWindow, CsvThatCannotBeWrittenIsReportedAndCancelWritesNothing) {
  auto window = open();
  deliver(*window, threeHeads());
  timers[ReplyCheck].fire();
  csvPath.clear();
  window->spbCsvSave->click();
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));

  // A path in a folder that does not exist gives the file error, and the folder is not created.
  csvPath = QString::fromStdString((out / "missing" / "day.csv").string());
  window->spbCsvSave->click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Read only or Cannot create file"));
  EXPECT_FALSE(std::filesystem::exists(out / "missing"));
}

// The clock: day/month/year, two blanks, AM or PM ahead of the 12-hour time; each tick arms the
// next.
TEST_F(ProductWindow, ClockShowsTwelveHourTimeWithAmOrPmAhead) {
  // Hour 0 shows as AM12, noon as PM12 and 13 as PM01, and every tick re-arms the 1000 ms clock.
  auto window = open();
  const struct {
    QTime time;
    const char* text;
  } cases[] = {{QTime(0, 5, 9), "14/12/2026  AM12:05:09"},
               {QTime(12, 0, 0), "14/12/2026  PM12:00:00"},
               {QTime(13, 7, 0), "14/12/2026  PM01:07:00"},
               {QTime(9, 30, 0), "14/12/2026  AM09:30:00"}};
  for (const auto& c : cases) {
    now = QDateTime(QDate(2026, 12, 14), c.time);
    timers[Clock].fire();
    EXPECT_EQ(window->edProductClock->text(), QString::fromLatin1(c.text));
    EXPECT_TRUE(timers[Clock].armed);
    EXPECT_EQ(timers[Clock].interval, 1000ms);
  }
  // Qt's default locale does not change the clock.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TfrmProduct::ClockText(QDateTime(QDate(2026, 1, 2), QTime(13, 7, 0))),
            QStringLiteral("02/01/2026  PM01:07:00"));
  QLocale::setDefault(QLocale::c());
}

// The test is skipped when the external text tool is missing. The printer writes an A4 PDF at 600
// dpi into the temporary folder.
TEST_F(ProductWindow, PrintsTheTableToPdfAndCancelPrintsNothing) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  const QString pdf = QString::fromStdString((out / "product.pdf").string());
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setResolution(600);
  printer.setPageSize(QPageSize(QPageSize::A4));
  auto window = open();
  deliver(*window, threeHeads());
  timers[ReplyCheck].fire();
  timers[Clock].fire();

  // A refused print dialog is still counted but produces no file.
  dialogs.answer = false;
  window->spbProductPrint->click();
  EXPECT_EQ(dialogs.prints, 1);
  EXPECT_FALSE(std::filesystem::exists(out / "product.pdf"));

  dialogs.answer = true;
  window->spbProductPrint->click();
  ASSERT_TRUE(std::filesystem::exists(out / "product.pdf"));
  EXPECT_TRUE(boxes.boxes.empty());
  const QString text = pdfText(pdf);
  // The words are matched after whitespace is collapsed, so each label and its value must share a
  // line of the page.
  for (const char* word : {"Production Data", "14/12/2026 PM01:07:00", "Still-time 120", "Running time 480",
                           "Operating rate 80.00", "Head Production Thread-break", "Product./hr", "Product./8hrs", "Product/16hrs",
                           "1 240 5 30.0000 240.0000 480.0000", "3 0 12 0.0000 0.0000 0.0000"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word << "\n" << text.toStdString();

  window->spbProductPrinterSetup->click();
  EXPECT_EQ(dialogs.setups, 1);
}

// Each refusal shows its own text in an information box and closes the window. Only the opening
// request is ever sent, with no reset frame.
TEST_F(ProductWindow, ResetRefusedClosesTheWindowWithTheRefusal) {
  const struct {
    ReadyRefusal refusal;
    const char* text;
  } cases[] = {{ReadyRefusal::Busy, "Machine is busy"},
               {ReadyRefusal::CutOff, "A connection is cut off!"},
               {ReadyRefusal::TimeOut, "Communication has been interrupted!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    boxes.boxes.clear();
    timers.made.clear();
    sent.clear();
    auto window = open();
    deliver(*window, threeHeads());
    timers[ReplyCheck].fire();
    refusal = c.refusal;
    window->spbProductReset->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("INFORMATION"));
    EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(c.text));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(sent.size(), 1u) << "no reset frame";
  }
}

// An accepted reset checks readiness once, sends its frame second and re-arms the 900 ms check. A
// one-head all-zero reply then fills one row, with running time 0 and a rate of 0.00.
TEST_F(ProductWindow, ResetSendsItsFrameAndChecksAgain) {
  auto window = open();
  deliver(*window, threeHeads());
  timers[ReplyCheck].fire();
  window->spbProductReset->click();
  EXPECT_EQ(readyChecks, 1);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], ResetBytes);
  EXPECT_EQ(TfrmProduct::ResetFrame(), ResetBytes);
  ASSERT_TRUE(timers[ReplyCheck].armed);
  EXPECT_EQ(timers[ReplyCheck].interval, 900ms);
  MachineFrames::ProductionData zero;
  zero.headCount = 1;
  zero.production = {0};
  zero.threadBreaks = {0};
  deliver(*window, MachineFrames::productionReply(zero));
  timers[ReplyCheck].fire();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->DBGrid1->model()->rowCount(), 1);
  EXPECT_EQ(window->edRunningTime->text(), QStringLiteral("0"));
  EXPECT_EQ(window->edOperatingRate->text(), QStringLiteral("0.00"));
}
