// The production detail window of the other machine types and the machine log window, opened from
// real machine windows on links to simulated machines over loopback, offscreen. The detail
// window's timers are the test's: the reply check is fired by the test when it chooses. Files are
// real, in a temporary data folder; prints go to a PDF file read back with pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>

#include "common/services/DataFolder.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/Tdetail2.h"
#include "lan/production/TfrmLogMessage.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/ProductionDetailParts.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/lan/production/ManualTimers.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SimulatedProductionDetail.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The program's boxes recorded; OK/Cancel questions answered from a queue (OK when empty).
struct AnsweringBoxes final : MessageBoxKind {
  // A caption and text pair. The defaulted == lets whole vectors of boxes be compared in one
  // expectation.
  struct Box {
    QString caption;
    QString text;
    bool operator==(const Box&) const = default;
  };
  // Installs itself as the program's message-box handler for its lifetime. The destructor hands
  // back nullptr, so no later test sees a box recorder whose fixture is gone.
  AnsweringBoxes() { useMessageBoxKind(this); }
  ~AnsweringBoxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString& caption, const QString& text) override {
    boxes.push_back({caption, text});
  }
  QDialog* openOk(QWidget*, Icon, const QString& caption, const QString& text) override {
    boxes.push_back({caption, text});
    // Returns a real dialog already queued with deleteLater, so Qt deletes it when the event loop
    // next runs deferred deletions.
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  // Answers from the front of the shared queue, or OK once the queue is empty. A queue of
  // {mrCancel, mrOk} therefore answers Cancel and then OK.
  int askOkCancel(QWidget*, const QString& text) override {
    questions.push_back(text);
    if (answers.empty()) return mrOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int askYesNo(QWidget*, const QString&, const QString&) override { return mrNo; }
  // Uses the same answer queue as askOkCancel but records into standardQuestions, so a test can
  // tell which kind of box the program asked in.
  int askInformationOkCancel(QWidget*, const QString& caption, const QString& text) override {
    standardQuestions.push_back({caption, text});
    if (answers.empty()) return mrOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<Box> boxes;
  std::vector<QString> questions;
  std::vector<Box> standardQuestions;  // asked in the platform's box
  std::deque<int> answers;
};

// Runs pdftotext with -layout and "-" so the text comes back on standard output. Waits up to 60
// seconds; if the tool does not run, the text is empty.
QString pdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The detail window's clock comes from settings.now, so the clock text is the same in each test:
// "12/14/2026  PM01:05:09".
const QDateTime Now(QDate(2026, 12, 14), QTime(13, 5, 9));

class ProductionDetailWindows : public Loopback {
 protected:
  // The data folder must be set before the parts are installed and before the window opens, since
  // files such as HEAD_A.zvo are read and written there.
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    data = fs::path(DataFolder::path().toStdString());
    programValues().childMode = 0;
    installProductionDetailParts();
    ProductionDetailSettings& settings = productionDetailSettings();
    // Each timer the detail window makes is a ManualTimers timer, so the 200 ms reply check and
    // the 1000 ms clock run only when the test fires them.
    settings.timers = [this] { return timers.make(); };
    settings.now = [] { return Now; };
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString((out / "print.pdf").string()));
    settings.printer = printer.get();
    settings.printerDialogs = &printerDialogs;
    // Records each name the program proposes and answers with saveAs, which a test sets to a path
    // before saving.
    settings.chooseSaveFile = [this](QWidget*, const QString& proposed) {
      proposedNames.push_back(proposed);
      return saveAs;
    };
    simulated = &machine();
    simulated->setAnswerStatusRequests(false);
    simulated->setStateReply("DSN", 0);
    // The simulated detail peer answers the summary request with two heads, 120 and 45 pieces, 3
    // and 0 breaks, 30 still minutes of 120.
    peer = new SimulatedProductionDetail(simulated);
    MachineFrames::ProductionData reply;
    reply.headCount = 2;
    reply.production = {120, 45};
    reply.threadBreaks = {3, 0};
    reply.stillMinutes = 30;
    reply.totalMinutes = 120;
    peer->setProductionData(reply);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    window = std::make_unique<TMDIChild>(link);
    // The machine window's own clock, 25 April 13:07, stamps the log lines, which is why they read
    // "04/25/13:07".
    window->setClock([] { return QDateTime(QDate(2026, 4, 25), QTime(13, 7)); });
    showModel(4);  // "VXA": outside the detail group
  }

  // Resets the settings to their defaults so no hook keeps pointing at this fixture's timers,
  // printer or dialogs. The window is dropped before Loopback tears the links down.
  void TearDown() override {
    productionDetailSettings() = {};
    window.reset();
    Loopback::TearDown();
  }

  // A new machine window on the same link (the closed one gives up the link's frames).
  void openAgain() {
    window = std::make_unique<TMDIChild>(link);
    // A new window has no machine type until a status frame arrives, so model 4 is shown again.
    showModel(4);
  }

  // Builds a status frame that carries only the type code and hands it to the window as if the
  // machine had sent it.
  void showModel(int typeCode) {
    StatusFields status;
    status.typeCode = typeCode;
    const Bytes frame = statusFrame(status);
    window->DispatchFrame(FrameView(ByteView(frame)));
  }

  // Opens Detail and runs `act` on the open window; false when no Tdetail2 opened.
  bool withDetail(const std::function<void(Tdetail2&)>& act) {
    bool opened = false;
    // Runs when the modal Tdetail2 shows, then rejects it if it is still open, so the modal call
    // inside sbDetailClick can return.
    auto ran = formtest::whenModalShows<Tdetail2>([&](Tdetail2* detail) {
      opened = true;
      act(*detail);
      if (detail->isVisible()) detail->reject();
    });
    window->sbDetailClick();
    // *ran shows the callback ran at all. `opened` shows it ran for a Tdetail2.
    return *ran && opened;
  }

  // Waits for the reply, then fires the reply check.
  void replyAndCheck(Tdetail2& detail) {
    // The reply is only taken on the 200 ms check, so after it arrives the check timer must be
    // armed and the test fires it.
    ASSERT_TRUE(formtest::waitFor([&] { return detail.replyReceived(); }));
    ASSERT_TRUE(timers.armed(200ms));
    ASSERT_TRUE(timers.fire(200ms));
  }

  // Counts a match either as the whole frame or as the frame without its first six bytes.
  int framesReceived(const QByteArray& frame) const {
    int count = 0;
    for (const QByteArray& received : simulated->received())
      if (received == frame || received == frame.mid(6)) ++count;
    return count;
  }

  TempFolder out;
  fs::path data;
  ManualTimers timers;
  AnsweringBoxes boxes;
  formtest::AnsweringPrinterDialogs printerDialogs;
  std::unique_ptr<QPrinter> printer;
  QString saveAs;
  QStringList proposedNames;
  SimulatedMachine* simulated = nullptr;
  SimulatedProductionDetail* peer = nullptr;
  MachineLink* link = nullptr;
  std::unique_ptr<TMDIChild> window;
};

}  // namespace

// Before the check, the CSV save and Close are disabled. After the check, the title carries the
// machine's name and the grid, the times and the data files are filled from the reply.
TEST_F(ProductionDetailWindows, DetailOnAVxaMachineShowsItsHeadsAfterTheReplyCheck) {
  const bool opened = withDetail([&](Tdetail2& detail) {
    EXPECT_EQ(detail.windowTitle(), QStringLiteral("Detail"));
    EXPECT_FALSE(detail.spbCsvSave->isEnabled());
    EXPECT_FALSE(detail.btnProductClose->isEnabled());
    EXPECT_TRUE(detail.spdGraph->isEnabled());
    replyAndCheck(detail);
    EXPECT_EQ(detail.windowTitle(), QStringLiteral("HEAD_A detail"));
    EXPECT_TRUE(detail.spbCsvSave->isEnabled());
    EXPECT_TRUE(detail.spbProductReset->isEnabled());
    EXPECT_TRUE(detail.btnProductClose->isEnabled());
    const ProductionTableModel& grid = detail.tableModel();
    ASSERT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(grid.columnCount(), 6);
    EXPECT_EQ(grid.data(grid.index(0, 1)).toString().trimmed(), QStringLiteral("120"));
    EXPECT_EQ(grid.data(grid.index(0, 2)).toString().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(grid.data(grid.index(1, 1)).toString().trimmed(), QStringLiteral("45"));
    EXPECT_EQ(detail.edStillTime->text(), QStringLiteral("30"));
    EXPECT_EQ(detail.edRunningTime->text(), QStringLiteral("90"));
    EXPECT_EQ(detail.edOperatingRate->text(), QStringLiteral("75.00"));
    // The production text as the machine's file: head 1 with 120 pieces in 90 minutes.
    const std::string text = readBytes(data / "HEAD_A.zvo");
    // The first 102 bytes are head 1's line: 100 right-aligned characters plus CR LF.
    EXPECT_EQ(text.substr(0, 102), right("1", 6) + right("120", 16) + right("3", 18) + right("80.0000", 20) +
                                       right("640.0000", 20) + right("1280.0000", 20) + "\r\n");
    EXPECT_TRUE(readBytes(data / "HEAD_A.sch").starts_with("[HEAD_A]"));
    // The clock, each second.
    ASSERT_TRUE(timers.fire(1000ms));
    EXPECT_EQ(detail.edProductClock->text(), QStringLiteral("12/14/2026  PM01:05:09"));
    // The clock timer is armed again after each tick.
    EXPECT_TRUE(timers.armed(1000ms));
  });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(boxes.boxes.empty());
  // Exactly one summary request was sent. Once the window is closed the machine window holds no
  // detail window and is enabled again.
  EXPECT_EQ(framesReceived(asBytes(toBytes(CommandTemplate::ProductionSummaryRequest))), 1);
  EXPECT_EQ(window->productionDetail(), nullptr);
  EXPECT_TRUE(window->isEnabled());
}

// At the window's own size every head of a four-head machine is in view without scrolling.
TEST_F(ProductionDetailWindows, EveryHeadOfAFourHeadMachineIsInView) {
  MachineFrames::ProductionData reply;
  reply.headCount = 4;
  reply.production = {120, 45, 60, 75};
  reply.threadBreaks = {3, 0, 1, 2};
  reply.stillMinutes = 30;
  reply.totalMinutes = 120;
  peer->setProductionData(reply);
  const bool opened = withDetail([&](Tdetail2& detail) {
    replyAndCheck(detail);
    ASSERT_EQ(detail.tableModel().rowCount(), 4);
    // With the log alone and with the bar charts beside it.
    for (const bool charts : {false, true}) {
      SCOPED_TRACE(charts ? "charts" : "log");
      if (charts) detail.spdGraph->click();
      // Lets the layout settle after the charts are shown, before the cells are measured.
      QApplication::processEvents();
      ASSERT_EQ(detail.Chart1->isVisible(), charts);
      const QRect viewport = detail.DBGrid1->viewport()->rect();
      for (int row = 0; row < 4; ++row) {
        const QRect cell = detail.DBGrid1->visualRect(detail.tableModel().index(row, 0));
        EXPECT_TRUE(viewport.contains(cell)) << "head " << row + 1;
      }
      // A maximum of 0 means the grid has nothing to scroll.
      EXPECT_EQ(detail.DBGrid1->verticalScrollBar()->maximum(), 0);
      formtest::saveScreenshot(detail, charts ? QStringLiteral("detail2_four_heads_charts")
                                              : QStringLiteral("detail2_four_heads"));
    }
  });
  EXPECT_TRUE(opened);
}

TEST_F(ProductionDetailWindows, WithoutAReplyTheCheckSaysSoAndCloses) {
  // The peer stays silent. drain makes sure the machine has read what was sent before the check
  // fires, so the check finds no reply, shows the ERROR box, closes the window and writes no
  // production file.
  peer->setAnswerSummaryRequests(false);
  bool closed = false;
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    ASSERT_TRUE(formtest::waitFor([&] { return peer->summaryRequests() == 1; }));
    ASSERT_TRUE(drain(link, *simulated));
    ASSERT_TRUE(timers.fire(200ms));
    closed = !detail.isVisible();
  }));
  EXPECT_TRUE(closed);
  EXPECT_EQ(boxes.boxes,
            (std::vector<AnsweringBoxes::Box>{
                {QStringLiteral("ERROR"), QStringLiteral("It could not get data.Please try again.")}}));
  EXPECT_FALSE(fs::exists(data / "HEAD_A.zvo"));
}

TEST_F(ProductionDetailWindows, AReplyTooShortCountsAsNone) {
  // At 149 bytes the total time is cut, so the parse fails as in the model test, and the check
  // behaves as if no reply came.
  peer->setReplySize(149);
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    ASSERT_TRUE(formtest::waitFor([&] { return peer->summaryRequests() == 1; }));
    ASSERT_TRUE(drain(link, *simulated));
    EXPECT_FALSE(detail.replyReceived());
    ASSERT_TRUE(timers.fire(200ms));
  }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
}

TEST_F(ProductionDetailWindows, TheCsvFileAndThePrintedPageHoldTheHeads) {
  saveAs = QString::fromStdString((out / "detail.csv").string());
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    replyAndCheck(detail);
    // The clock is ticked first so the CSV and the page carry its text.
    ASSERT_TRUE(timers.fire(1000ms));
    detail.spbCsvSave->click();
    detail.spbProductPrint->click();
  }));
  // The chooser is offered "Emb-Detail". The file holds exactly the bytes productionDetailCsv
  // makes for this reply.
  EXPECT_EQ(proposedNames, QStringList{QStringLiteral("Emb-Detail")});
  EXPECT_EQ(readBytes(out / "detail.csv"),
            "Production Data,12/14/2026  PM01:05:09\r\n\r\n"
            "Still-time,30\r\nRunning time,90\r\nOperating rate,75.00\r\n\r\n"
            "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs\r\n"
            "1,120,3,80.0000,640.0000,1280.0000\r\n"
            "2,45,0,30.0000,240.0000,480.0000\r\n");
  EXPECT_EQ(printerDialogs.prints, 1);
  // pdftotext must be installed for this check. simplified() collapses the clock's double space,
  // which is why the expected strings have one.
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
  const QString printed = pdfText(QString::fromStdString((out / "print.pdf").string()));
  for (const char* expected : {"Production Data", "12/14/2026 PM01:05:09", "Still-time 30", "Running time 90",
                               "Operating rate 75.00", "Thread-break", "1280.0000", "480.0000"})
    EXPECT_TRUE(printed.simplified().contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                              << printed.toStdString();
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProductionDetailWindows, ACsvFileThatCannotBeWrittenIsReported) {
  // The folder does not exist, so writing fails. The ERROR box reports it, and no folder is
  // created on the way.
  saveAs = QString::fromStdString((out / "no-such-folder" / "detail.csv").string());
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    replyAndCheck(detail);
    detail.spbCsvSave->click();
  }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  // Writing does not create missing folders.
  EXPECT_FALSE(fs::exists(out / "no-such-folder"));
}

TEST_F(ProductionDetailWindows, AReplyOfAnotherMachineLeavesTheOpenWindowAsItWas) {
  // A second machine on its own link with different data. Its reply must go to its own window and
  // must not touch the open detail window or HEAD_A's file.
  SimulatedMachine& second = machine();
  second.setAnswerStatusRequests(false);
  auto* secondPeer = new SimulatedProductionDetail(&second);
  MachineFrames::ProductionData other;
  other.headCount = 3;
  other.production = {999, 999, 999};
  other.threadBreaks = {9, 9, 9};
  other.stillMinutes = 1;
  other.totalMinutes = 2;
  secondPeer->setProductionData(other);
  MachineLink* secondLink = connect(second, "127.0.0.3");
  ASSERT_TRUE(secondLink);
  TMDIChild secondWindow(secondLink);
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    replyAndCheck(detail);
    const std::string text = readBytes(data / "HEAD_A.zvo");
    secondPeer->sendProductionReply();
    ASSERT_TRUE(drain(secondLink, second));  // the machine has read everything the PC sent
    // The status frame follows the reply on the same link. Once the second window has a type code,
    // the reply sent before it has been handled.
    second.sendNamed(QStringLiteral("status"));
    QTest::qWait(0);
    // The reply reached the second machine's window, which has no detail window open.
    ASSERT_TRUE(formtest::waitFor([&] { return secondWindow.machineTypeCode() != 0; }));
    // The open window's summary is still the first machine's two heads and 30 still minutes, and
    // no file was written for HEAD_B.
    ASSERT_TRUE(detail.summary());
    EXPECT_EQ(detail.summary()->heads.size(), 2u);
    EXPECT_EQ(detail.summary()->stillMinutes, 30u);
    EXPECT_EQ(readBytes(data / "HEAD_A.zvo"), text);
    EXPECT_EQ(detail.tableModel().rowCount(), 2);
    EXPECT_FALSE(fs::exists(data / "HEAD_B.zvo"));
  }));
}

TEST_F(ProductionDetailWindows, ResetAsksThenSendsTheResetAndChecksAgain) {
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    replyAndCheck(detail);
    // The first click gets Cancel and the second gets OK. Either answer re-arms the 200 ms check.
    boxes.answers = {mrCancel, mrOk};
    detail.spbProductReset->click();
    EXPECT_TRUE(timers.armed(200ms));  // Cancel too checks again
    ASSERT_TRUE(timers.fire(200ms));
    detail.spbProductReset->click();
    EXPECT_TRUE(timers.armed(200ms));
    ASSERT_TRUE(drain(link, *simulated));
    ASSERT_TRUE(timers.fire(200ms));
    EXPECT_EQ(detail.tableModel().rowCount(), 2);
  }));
  // Asked in the standard box captioned "INFORMATION", as the log window asks it.
  const AnsweringBoxes::Box sure{QStringLiteral("INFORMATION"), QStringLiteral("Sure? Delete")};
  EXPECT_EQ(boxes.standardQuestions, (std::vector<AnsweringBoxes::Box>{sure, sure}));
  EXPECT_TRUE(boxes.questions.empty());
  // Only the confirmed click sent a reset, kind 'S'.
  EXPECT_EQ(peer->resetsReceived(), QList<char>{'S'});
  // These 19 bytes are productionResetFrame('S').
  EXPECT_EQ(framesReceived(QByteArray("\0\0\0\0\0\0U<UI\x07\0%RS\x0F\xFF\x0D\0", 19)), 1);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProductionDetailWindows, TheBatchSizeIsCheckedKeptInItsFileAndHandedToTheLink) {
  const fs::path prd = data / "HEAD_A.prd";
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    replyAndCheck(detail);
    EXPECT_FALSE(detail.edLotSize->isEnabled());
    detail.spdLotSize->click();
    EXPECT_TRUE(detail.edLotSize->isEnabled());
    // Only digits stay.
    detail.edLotSize->setText(QStringLiteral("12a"));
    EXPECT_EQ(detail.edLotSize->text(), QString());
    detail.btnLotSizeOk->click();
    // With nothing changed, OK does nothing and stays enabled.
    EXPECT_TRUE(detail.btnLotSizeOk->isEnabled());  // nothing changed
    // One above the largest batch size: refused, nothing stored.
    detail.edLotSize->setText(QStringLiteral("2147483648"));
    detail.btnLotSizeOk->click();
    EXPECT_FALSE(fs::exists(prd));
    EXPECT_EQ(link->batchSize(), 0);
    // Without an earlier text it is taken at once.
    detail.spdLotSize->click();
    detail.edLotSize->setText(QStringLiteral("1500"));
    detail.btnLotSizeOk->click();
    EXPECT_FALSE(detail.edLotSize->isEnabled());
    // The accepted size is written to HEAD_A.prd and handed to the link at once.
    EXPECT_EQ(link->batchSize(), 1500);
    // With one, only after "Sure? Data Change"; Cancel gives the earlier text back.
    boxes.answers = {mrCancel};
    detail.spdLotSize->click();
    detail.edLotSize->setText(QStringLiteral("200"));
    detail.btnLotSizeOk->click();
    EXPECT_EQ(detail.edLotSize->text(), QStringLiteral("1500"));
    EXPECT_EQ(link->batchSize(), 1500);
    // The charts: the batch size is above the machine total (165), the largest head is 120.
    detail.spdGraph->click();
    EXPECT_TRUE(detail.Chart1->isVisible());
    EXPECT_TRUE(detail.Chart2->isVisible());
    // The total axis takes the larger of 1500 and the machine total 165. The largest head is 120,
    // so its axis is 120 + 10 = 130.
    EXPECT_EQ(detail.totalAxisMaximum(), 1500.0);
    EXPECT_EQ(detail.headAxisMaximum(), 130.0);
  }));
  // Two boxes: the INFORMATION box first, then the ERROR box for the refused number.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0],
            (AnsweringBoxes::Box{QStringLiteral("INFORMATION"), QStringLiteral("Data do not exist.")}));
  EXPECT_EQ(boxes.boxes[1].caption, QStringLiteral("ERROR"));
  EXPECT_TRUE(boxes.boxes[1].text.startsWith(QStringLiteral("2147483648")));
  EXPECT_EQ(boxes.standardQuestions, (std::vector<AnsweringBoxes::Box>{
                                         {QStringLiteral("INFORMATION"), QStringLiteral("Sure? Data Change")}}));
  EXPECT_TRUE(boxes.questions.empty());
  // 1500 is 0x05DC, written little-endian as DC 05 00 00 and followed by the fixed 73 bytes of the
  // batch-size file.
  std::string expected("\xDC\x05\x00\x00", 4);  // 1500
  expected += "A       IA                    IA               IA               I";
  expected += std::string("\x00\x00\x01\x00\x00\x00\x01\x00", 8);
  EXPECT_EQ(readBytes(prd), expected);

  // The next window shows the kept batch size.
  EXPECT_TRUE(
      withDetail([&](Tdetail2& detail) { EXPECT_EQ(detail.edLotSize->text(), QStringLiteral("1500")); }));
}

TEST_F(ProductionDetailWindows, TheLogPanelSavesAndClearsTheMachinesLog) {
  window->AddLogLine(QStringLiteral("first"));
  window->AddLogLine(QStringLiteral("second"));
  // Each new line goes to the top of the file, stamped with the window's clock and a TAB and ended
  // with CR LF.
  const std::string log = readBytes(data / "HEAD_A.lgh");
  ASSERT_EQ(log, "04/25/13:07\tsecond\r\n04/25/13:07\tfirst\r\n");
  saveAs = QString::fromStdString((out / "log.csv").string());
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    // The memo shows the same lines as the file, joined by plain line feeds.
    EXPECT_EQ(detail.memoLog->toPlainText(), QStringLiteral("04/25/13:07\tsecond\n04/25/13:07\tfirst"));
    EXPECT_TRUE(detail.spbLogReset->isEnabled());
    replyAndCheck(detail);
    ASSERT_TRUE(timers.fire(1000ms));
    detail.spbLogSave->click();
    detail.spbLogPrint->click();
    // The log clear asks in the standard box and, on OK, backs the file up, empties it, empties
    // the memo and the machine window's lines, and sends the clear frame to the machine.
    detail.spbLogReset->click();
    EXPECT_TRUE(detail.memoLog->toPlainText().isEmpty());
  }));
  EXPECT_EQ(boxes.standardQuestions, (std::vector<AnsweringBoxes::Box>{
                                         {QStringLiteral("INFORMATION"), QStringLiteral("Sure? Delete")}}));
  EXPECT_TRUE(boxes.questions.empty());
  // The log save proposes "Log-ON" and copies the file's bytes unchanged.
  EXPECT_EQ(proposedNames, QStringList{QStringLiteral("Log-ON")});
  const QString printed = pdfText(QString::fromStdString((out / "print.pdf").string())).simplified();
  for (const char* expected :
       {"Log message", "12/14/2026 PM01:05:09", "Date Time", "Message", "04/25/13:07 second"})
    EXPECT_TRUE(printed.contains(QString::fromLatin1(expected))) << expected << "\n" << printed.toStdString();
  EXPECT_EQ(printed.count(QStringLiteral("04/25/13:07")), 2);  // "first" comes out with a ligature
  EXPECT_EQ(readBytes(out / "log.csv"), log);
  // The log had no earlier backup, so this clear kept it.
  EXPECT_EQ(readBytes(data / "HEAD_A.BAK"), log);
  EXPECT_EQ(readBytes(data / "HEAD_A.lgh"), "");
  EXPECT_TRUE(window->LogLines().isEmpty());
  ASSERT_TRUE(drain(link, *simulated));
  ASSERT_EQ(peer->logClearsReceived().size(), 1);
  // The 50-byte frame from machineLogClearFrame in the model test.
  QByteArray clear("\0\0\0\0\0\0U<UI\x26\0G\xFF\xFF\xFF\x20", 17);
  clear += QByteArray(31, '\0') + QByteArray("\x0D\0", 2);
  EXPECT_EQ(framesReceived(clear), 1);
}

// ---- the log window ----------------------------------------------------------------------------

TEST_F(ProductionDetailWindows, TheLogWindowFollowsItsMachinesLogAndClearsItWithoutTellingTheMachine) {
  window->AddLogLine(QStringLiteral("first"));
  window->AddLogLine(QStringLiteral("second"));
  bool opened = false;
  // The log window runs modally. Everything is checked from inside it while it is open.
  auto ran = formtest::whenModalShows<TfrmLogMessage>([&](TfrmLogMessage* log) {
    opened = true;
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Log message"));
    EXPECT_EQ(log->memoLog->toPlainText(), QStringLiteral("04/25/13:07\tsecond\n04/25/13:07\tfirst"));
    // A message from the machine while the window is open shows at the top.
    Bytes message = machineFrame('I', "G", 49);
    putText(message, 11, "THREAD BREAK");
    message[37] = 25;  // day
    message[38] = 4;   // month
    message[39] = 13;
    message[40] = 9;
    // The date is read from bytes 37 to 40, shown as day 25, month 4 and "13:09", and the new line
    // goes to the top.
    simulated->sendFrame(message);
    EXPECT_TRUE(formtest::waitFor([&] {
      return log->memoLog->toPlainText().startsWith(QStringLiteral("04/25/13:09\tTHREAD BREAK"));
    })) << log->memoLog->toPlainText().toStdString();
    // Cancel leaves everything; OK clears.
    boxes.answers = {mrCancel, mrOk};
    // Cancel leaves the memo and makes no backup. OK then empties the memo.
    log->spbLogClear->click();
    EXPECT_FALSE(log->memoLog->toPlainText().isEmpty());
    EXPECT_FALSE(fs::exists(data / "HEAD_A.BAK"));
    log->spbLogClear->click();
    EXPECT_TRUE(log->memoLog->toPlainText().isEmpty());
    // Both times the standard box asked, captioned "INFORMATION".
    const AnsweringBoxes::Box sure{QStringLiteral("INFORMATION"), QStringLiteral("Sure? Delete")};
    EXPECT_EQ(boxes.standardQuestions, (std::vector<AnsweringBoxes::Box>{sure, sure}));
    EXPECT_TRUE(boxes.questions.empty());
    // Any mouse button on "Close" closes it.
    QTest::mousePress(log->btnClose, Qt::RightButton);
  });
  window->spdLogScoopClick();
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(window->isEnabled());
  // The backup holds the log as it was at the OK, with the live machine message first.
  EXPECT_EQ(readBytes(data / "HEAD_A.BAK"),
            "04/25/13:09\tTHREAD BREAK\r\n04/25/13:07\tsecond\r\n04/25/13:07\tfirst\r\n");
  EXPECT_EQ(readBytes(data / "HEAD_A.lgh"), "");
  EXPECT_TRUE(window->LogLines().isEmpty());
  ASSERT_TRUE(drain(link, *simulated));
  // Unlike the detail window's log panel, this window's clear sends nothing to the machine.
  EXPECT_TRUE(peer->logClearsReceived().isEmpty());

  // A second clear keeps the first backup.
  window->AddLogLine(QStringLiteral("third"));
  // Clears and closes whatever modal shows. With a backup already there, the new clear leaves it
  // as it was and still empties the log.
  auto again = formtest::whenModalShows([&](QWidget* modal) {
    auto* log = qobject_cast<TfrmLogMessage*>(modal);
    if (log) log->spbLogClear->click();
    modal->close();
  });
  window->spdLogScoopClick();
  EXPECT_TRUE(*again);
  EXPECT_TRUE(readBytes(data / "HEAD_A.BAK").starts_with("04/25/13:09\tTHREAD BREAK"));
  EXPECT_EQ(readBytes(data / "HEAD_A.lgh"), "");
}

TEST_F(ProductionDetailWindows, BothWindowsCloseWithTheirMachineWindow) {
  bool detailClosed = false;
  EXPECT_TRUE(withDetail([&](Tdetail2& detail) {
    replyAndCheck(detail);
    // Closing the machine window while the modal detail window is open also closes the detail
    // window.
    window->close();
    detailClosed = !detail.isVisible();
  }));
  EXPECT_TRUE(detailClosed);
  EXPECT_EQ(window->productionDetail(), nullptr);

  openAgain();
  bool logClosed = false;
  auto ran = formtest::whenModalShows([&](QWidget* modal) {
    // The same holds for the log window: closing the machine window takes it down with it.
    window->close();
    logClosed = !modal->isVisible();
  });
  window->spdLogScoopClick();
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(logClosed);
}

// ---- the simulated machine's side ----------------------------------------------------------------

TEST_F(ProductionDetailWindows, TheSimulatedMachineAnswersTheSummaryRequestAndRecordsResetsAndClears) {
  MachineFrames::ProductionData data;
  // The count is sent as the single byte 0x28 (40), but only head 1's values are set, so only the
  // first head's fields are nonzero.
  data.headCount = 40;  // more than the reply has room for, as a faulty machine might say
  data.production = {7};
  data.threadBreaks = {2};
  data.stillMinutes = 0x01020304;
  data.totalMinutes = 0x0A0B0C0D;
  data.name = "HALL-3";
  peer->setProductionData(data);
  QByteArray replies;
  // Keeps the last frame that has "%C" right after the six header bytes, which is the summary
  // reply.
  QObject::connect(link, &MachineLink::frameReceived, [&](const QByteArray& frame) {
    if (frame.mid(6, 2) == "%C") replies = frame;
  });
  link->send(toBytes(CommandTemplate::ProductionSummaryRequest));
  // Five reset kinds, sent after the request. The peer records them in the order received.
  for (char kind : {'D', 'H', 'I', 'J', 'S'})
    link->send(productionResetFrame(static_cast<std::uint8_t>(kind)));
  ASSERT_TRUE(formtest::waitFor([&] { return replies.size() == 166; }));
  // The tenth byte is the head count as the peer sent it, 0x28, even though the reply has room for
  // only 32 heads.
  EXPECT_EQ(replies.left(10), QByteArray("U>UI\xA0\0%C\xFF\x28", 10));
  EXPECT_EQ(replies.mid(10, 2), QByteArray("\x02\0", 2));
  EXPECT_EQ(replies.mid(74, 2), QByteArray("\x07\0", 2));
  // 0x01020304 little-endian is 04 03 02 01, and the total time 0x0A0B0C0D is 0D 0C 0B 0A. The
  // name "HALL-3" is followed by zeros to 16 bytes.
  EXPECT_EQ(replies.mid(138, 4), QByteArray("\x04\x03\x02\x01", 4));
  EXPECT_EQ(replies.mid(146, 4), QByteArray("\x0D\x0C\x0B\x0A", 4));
  EXPECT_EQ(replies.mid(150, 16), QByteArray("HALL-3\0\0\0\0\0\0\0\0\0\0", 16));
  ASSERT_TRUE(drain(link, *simulated));
  EXPECT_EQ(peer->resetsReceived(), (QList<char>{'D', 'H', 'I', 'J', 'S'}));
  EXPECT_EQ(peer->summaryRequests(), 1);
  EXPECT_TRUE(peer->logClearsReceived().isEmpty());
}
