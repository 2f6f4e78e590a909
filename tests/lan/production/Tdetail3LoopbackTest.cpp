// The detail window of the listed machine types in the running program's shape: a machine
// window on a simulated "VXA2" machine over loopback TCP, its Detail button, the window's
// exchange with the machine (operating times, then the histories), the grid, the CSV files and a
// printed PDF. Boxes are recorded, the CSV and print dialogs answered by the test.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/services/DataFolder.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/Tdetail3.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/ProductionDetailParts.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/ReportFiles.h"
#include "tools/simulator/SimulatedHistories.h"
#include "tools/simulator/SimulatedProductionDetail.h"

namespace {

using reportfiles::readAll;
using reportfiles::crlfLines;
// Picks a CSV line apart at its commas so a test can check one field by its position, as in
// fields(standard[3]).at(1).
constexpr auto fields = reportfiles::commaFields;

// Runs pdftotext with -layout, writing to "-" (its standard output), and waits at most 60 s. If
// the tool cannot start or prints nothing, the result is empty, so the contains() checks fail and
// do not crash.
QString pdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// An entry of the simple history: power on at 08:mm, off at 17:mm on 14 Dec 2026.
QByteArray powerEntry(int minute, std::int32_t stitches) {
  // Twenty zero bytes to begin with: the on stamp goes in 0..7, the off stamp in 8..15 and the
  // stitch count in 16..19.
  QByteArray entry(20, '\0');
  const char on[] = {20, 12, 14, 26, 1, 8, static_cast<char>(minute), 0};
  const char off[] = {20, 12, 14, 26, 1, 17, static_cast<char>(minute), 0};
  entry.replace(0, 8, QByteArray(on, 8));
  entry.replace(8, 8, QByteArray(off, 8));
  // The stitch count goes in least significant byte first: 1200 = 0x04B0 is stored as B0 04 00 00.
  for (int i = 0; i < 4; ++i) entry[16 + i] = static_cast<char>((stitches >> (8 * i)) & 0xFF);
  return entry;
}

// Each test starts with a machine window on a simulated machine of type code 8. That window has
// already shown "VXA2", so its Detail button opens Tdetail3. The simulated summary and histories
// answer the window's requests.
class Tdetail3Loopback : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    // The data folder is set before any window is built, because the log, CSV and PDF paths below
    // are all taken from it.
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 1;
    // The machine window parts are kept before installProductionDetailParts runs, and TearDown
    // assigns them back, so whatever the install changes does not last past this test.
    saved = machineWindowParts();
    installProductionDetailParts();
    simulated = &machine();
    simulated->profile().typeCode = 8;  // "VXA2"
    simulated->setStateReply("DSN", 0);
    summary = new SimulatedProductionDetail(simulated);
    histories = new SimulatedHistories(simulated);
    QByteArray power;
    power += powerEntry(5, 1200);
    power += powerEntry(6, 3400);
    histories->setPowerHistory(power);
    // Three generated records give three rows in the detailed history and three "U" requests plus
    // the closing one.
    histories->setGeneratedRecords(3);
    link = connect(*simulated, "127.0.0.2");
    ASSERT_TRUE(link);
    // The status request is sent and the wait holds until the type label reads "VXA2". Until the
    // window knows the type, it cannot choose which detail window to open.
    window = std::make_unique<TMDIChild>(link);
    link->send(ByteView(CommandTemplate::MachineStatusRequest));
    ASSERT_TRUE(formtest::waitFor([&] { return window->lblMacType->text() == QStringLiteral("VXA2"); }));
  }
  void TearDown() override {
    // The window is destroyed first, while the link it was built on and the loopback still exist.
    window.reset();
    machineWindowParts() = saved;
    Loopback::TearDown();
  }
  // Returns the path of a name inside the current data folder, as used for the csv folder,
  // detail.pdf and the HEAD_A log files.
  std::filesystem::path dataFile(const char* name) const {
    return std::filesystem::path(DataFolder::filePath(QString::fromLatin1(name)).toStdString());
  }

  MachineWindowParts saved;
  SimulatedMachine* simulated = nullptr;
  SimulatedProductionDetail* summary = nullptr;
  SimulatedHistories* histories = nullptr;
  MachineLink* link = nullptr;
  std::unique_ptr<TMDIChild> window;
  // Keeps each message box the code shows (caption and text) in place of showing it, so tests can
  // read boxes.boxes afterwards.
  formtest::RecordingBoxes boxes;
};

TEST_F(Tdetail3Loopback, DetailOpensTheWindowThatFetchesAndShowsTheHistories) {
  bool checked = false;
  // The lambda runs once the Tdetail3 dialog is shown modally by sbDetailClick, and *acted reports
  // whether it ran. An ASSERT failing inside only returns from the lambda.
  auto acted = formtest::whenModalShows<Tdetail3>([&](Tdetail3* detail) {
    // "%C" (still 30, total 120), then the simple history without a button.
    ASSERT_TRUE(formtest::waitFor([&] { return detail->grid().rowCount() == 11; }));
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("HEAD_A detail"));
    EXPECT_EQ(detail->findChild<QLineEdit*>(QStringLiteral("edStillTime"))->text(), QStringLiteral("30"));
    // Running time is total minus still: 120 - 30 = 90. The rate is 90 / 120 = 75.00 per cent.
    EXPECT_EQ(detail->findChild<QLineEdit*>(QStringLiteral("edRunningTime"))->text(), QStringLiteral("90"));
    EXPECT_EQ(detail->findChild<QLineEdit*>(QStringLiteral("edOperatingRate"))->text(), QStringLiteral("75.00"));
    EXPECT_EQ(detail->session().data().reportedMachineNameBytes(), "ZVSIM");
    // The simple history is requested as soon as the window opens, before any button is pressed.
    EXPECT_EQ(histories->requests().front(), QByteArray("X\xFF"));
    EXPECT_TRUE(detail->findChild<QToolButton*>(QStringLiteral("spdPowerReport"))->isChecked());

    // The detailed history: one request per record, then "END".
    detail->findChild<QToolButton*>(QStringLiteral("spdDetailReport"))->click();
    ASSERT_TRUE(formtest::waitFor([&] { return detail->grid().rowCount() == 3; }));
    // Three records and the end give 3 + 1 = 4 identical requests.
    EXPECT_EQ(histories->requests().count(QByteArray("U\xFF")), 4);
    EXPECT_EQ(detail->replyWatchdog().interval(), 15000);
    // The 15000 ms interval stays set, but the watchdog is stopped once the last reply is in.
    EXPECT_FALSE(detail->replyWatchdog().isActive());
    EXPECT_EQ(detail->grid().data(detail->grid().index(2, 0)).toString().trimmed(), QStringLiteral("3"));

    // Both CSV files under the names proposed.
    std::vector<QString> proposed;
    const std::filesystem::path csvFolder = dataFile("csv");
    std::filesystem::create_directories(csvFolder);
    // Stands in for the save dialog. It records each name proposed and returns that name inside
    // csvFolder, so no dialog appears.
    detail->setCsvDialog([&](QWidget*, const QString& name) {
      proposed.push_back(name);
      return QString::fromStdString((csvFolder / name.toStdString()).string());
    });
    detail->findChild<QToolButton*>(QStringLiteral("spbCsvSave"))->click();
    ASSERT_EQ(proposed.size(), 2u);
    // The clock's date without its '/': "2026/12/14  PM01:29:13" gives "20261214".
    const QString clock = detail->findChild<QLineEdit*>(QStringLiteral("edProductClock"))->text();
    // Both the proposed names and the slice below depend on this fixed 22-character form, so the
    // test stops here and prints the clock if the form differs.
    ASSERT_EQ(clock.size(), 22) << clock.toStdString();
    const QString date = clock.left(10).remove(QLatin1Char('/'));
    EXPECT_EQ(proposed[0], QStringLiteral("ProductionReport-Standard_ZVSIM_") + date);
    EXPECT_EQ(proposed[1], QStringLiteral("ProductionReport-Arranged_ZVSIM_") + date);
    const auto standard = crlfLines(readAll(csvFolder / proposed[0].toStdString()));
    ASSERT_EQ(standard.size(), 4u);  // the heading and the three jobs
    EXPECT_EQ(fields(standard[0]).front(), "No.");
    EXPECT_EQ(fields(standard[3]).at(0), "3");
    // The operator and job fields keep their single quotes in the file.
    EXPECT_EQ(fields(standard[3]).at(1), "'001'");
    EXPECT_EQ(fields(standard[3]).at(2), "'OPERATOR'");
    EXPECT_EQ(fields(standard[3]).at(3), "ZVSIM");
    const auto arranged = crlfLines(readAll(csvFolder / proposed[1].toStdString()));
    ASSERT_EQ(arranged.size(), 2u);  // the three records of one job are one line
    EXPECT_EQ(fields(arranged[1]).at(7), "3");  // their output summed

    // Printed to a PDF.
    formtest::AnsweringPrinterDialogs dialogs;
    // The answering dialogs take the place of the print dialogs and count each print in
    // dialogs.prints.
    detail->setPrinterDialogs(&dialogs);
    const QString pdf = QString::fromStdString(dataFile("detail.pdf").string());
    // PDF output to a file in the data folder, so the printed text can be read back with
    // pdftotext.
    detail->printer().setOutputFormat(QPrinter::PdfFormat);
    detail->printer().setOutputFileName(pdf);
    detail->findChild<QToolButton*>(QStringLiteral("spbProductPrint"))->click();
    EXPECT_EQ(dialogs.prints, 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("OPERATOR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DESIGN01"))) << text.toStdString();

    // A machine that answers part 1 of the error history only: the window gives up after
    // 3000 ms (fired here) and closes.
    histories->setLeftOutErrorPart(2);
    detail->findChild<QToolButton*>(QStringLiteral("spdErrorLog"))->click();
    // Waits for the request of part 2 before looking at the watchdog, because its 3000 ms interval
    // is set while the answer is awaited.
    ASSERT_TRUE(formtest::waitFor([&] { return histories->requests().contains(QByteArray("ZA")); }));
    EXPECT_EQ(detail->replyWatchdog().interval(), 3000);
    EXPECT_TRUE(detail->replyWatchdog().isActive());
    // Set only after every ASSERT above has passed, so the outer test can tell that the lambda ran
    // to its end.
    checked = true;
    // An interval of 0 fires the timeout on the next pass of the event loop instead of after 3000
    // ms.
    detail->replyWatchdog().start(0);
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  EXPECT_TRUE(checked);
  // The error box may come after the dialog has closed, so the test waits for it to be recorded.
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes.back().caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("It could not get data.Please try again."));
  // Once the detail window has closed, the machine window holds no production detail and is
  // enabled again.
  EXPECT_EQ(window->productionDetail(), nullptr);
  EXPECT_TRUE(window->isEnabled());
}

TEST_F(Tdetail3Loopback, DetailOnAMachineOutsideTheListOpensTheOtherWindow) {
  // Type code 4 reads "VXA", a type outside the list, so Detail should open the other detail
  // window.
  simulated->profile().typeCode = 4;  // "VXA"
  link->send(ByteView(CommandTemplate::MachineStatusRequest));
  ASSERT_TRUE(formtest::waitFor([&] { return window->lblMacType->text() == QStringLiteral("VXA"); }));
  bool other = false;
  // The untyped form catches any modal dialog. The dialog is recognised by its Qt class name and
  // then rejected so sbDetailClick returns.
  auto acted = formtest::whenModalShows([&](QWidget* modal) {
    other = qstrcmp(modal->metaObject()->className(), "Tdetail2") == 0;
    static_cast<QDialog*>(modal)->reject();
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  EXPECT_TRUE(other);
  // The other window never asks this simulator for a history.
  EXPECT_TRUE(histories->requests().isEmpty());
}

TEST_F(Tdetail3Loopback, NoOperatingTimesClosesTheWindow) {
  // Summary requests are counted but not answered, so the operating times never arrive.
  summary->setAnswerSummaryRequests(false);
  auto acted = formtest::whenModalShows<Tdetail3>([&](Tdetail3* detail) {
    ASSERT_TRUE(formtest::waitFor([&] { return summary->summaryRequests() == 1; }));
    // While the window waits for the operating times, its watchdog runs at 1000 ms. Firing it at
    // once stands in for that wait.
    EXPECT_EQ(detail->replyWatchdog().interval(), 1000);
    detail->replyWatchdog().start(0);
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  ASSERT_TRUE(formtest::waitFor([&] { return !boxes.boxes.empty(); }));
  EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("It could not get data.Please try again."));
  // The histories are asked only after the operating times, so none were requested.
  EXPECT_TRUE(histories->requests().isEmpty());
}

TEST_F(Tdetail3Loopback, RepliesOfAnotherMachineLeaveTheWindowAlone) {
  SimulatedMachine& other = machine();
  other.profile().typeCode = 8;
  // The second machine has its own summary simulator and gets a different address, 127.0.0.3.
  auto* otherSummary = new SimulatedProductionDetail(&other);
  MachineLink* otherLink = connect(other, "127.0.0.3");
  ASSERT_TRUE(otherLink);
  TMDIChild otherWindow(otherLink);
  // The other machine is of the listed types too, so its "%C" is operating times like ours.
  otherLink->send(ByteView(CommandTemplate::MachineStatusRequest));
  ASSERT_TRUE(formtest::waitFor([&] { return otherWindow.lblMacType->text() == QStringLiteral("VXA2"); }));
  MachineFrames::ProductionData data = otherSummary->productionData();
  // Values of 500 and 900 differ from this window's 30 and 120, so a reply handled by the wrong
  // window would show up in edStillTime.
  data.stillMinutes = 500;
  data.totalMinutes = 900;
  otherSummary->setProductionData(data);
  auto acted = formtest::whenModalShows<Tdetail3>([&](Tdetail3* detail) {
    ASSERT_TRUE(formtest::waitFor([&] { return detail->grid().rowCount() == 11; }));
    // Its machine window has handled the reply once the link's later listeners hear of it.
    bool otherReplied = false;
    const auto heard = QObject::connect(otherLink, &MachineLink::frameReceived, [&](const QByteArray& frame) {
      // Bytes 6 and 7 of a frame hold the two-letter command, here "%C".
      if (frame.mid(6, 2) == "%C") otherReplied = true;
    });
    otherSummary->sendProductionReply();
    ASSERT_TRUE(formtest::waitFor([&] { return otherReplied; }));
    // The connection is removed before otherReplied, a local of this lambda, goes out of scope,
    // because otherLink outlives it.
    QObject::disconnect(heard);
    // Lets any queued handling of that reply run before this window's edits are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(detail->findChild<QLineEdit*>(QStringLiteral("edStillTime"))->text(), QStringLiteral("30"));
    // Still only the one request made when the window opened, so the other machine's reply started
    // no history fetch here.
    EXPECT_EQ(histories->requests().size(), 1);
    detail->findChild<QPushButton*>(QStringLiteral("btnProductClose"))->click();
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Tdetail3Loopback, TheWindowKeepsItsSizeWithTheButtonsTexts) {
  QSize size;
  auto acted = formtest::whenModalShows<Tdetail3>([&](Tdetail3* detail) {
    ASSERT_TRUE(formtest::waitFor([&] { return detail->grid().rowCount() == 11; }));
    // The size is read after the grid has its 11 rows, once the button texts and contents are in
    // place.
    size = detail->size();
    detail->reject();
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
  EXPECT_EQ(size, QSize(738, 609));
}

// Answers the delete's "Sure? Delete" with OK after the machine window has gone meanwhile (its
// machine dropped while the box was open).
class OwnerGoneBoxes final : public MessageBoxKind {
 public:
  explicit OwnerGoneBoxes(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {
    useMessageBoxKind(this);
  }
  ~OwnerGoneBoxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString&, const QString&) override {}
  QDialog* openOk(QWidget*, Icon, const QString&, const QString&) override {
    // Gives the caller a dialog that is never shown and is deleted by the event loop.
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  // The delete is asked in the standard box.
  int askOkCancel(QWidget*, const QString& text) override {
    // The test is marked as failed if the question comes in this box. The delete still goes ahead
    // the same way, so the test runs on.
    ADD_FAILURE() << "asked in the program's own box: " << text.toStdString();
    meanwhile_();
    return mrOk;
  }
  int askInformationOkCancel(QWidget*, const QString&, const QString&) override {
    // Runs meanwhile_ while the question is open, then answers OK, so the window goes on to the
    // delete with its owner already gone.
    meanwhile_();
    return mrOk;
  }
  int askYesNo(QWidget*, const QString&, const QString&) override { return mrNo; }

 private:
  std::function<void()> meanwhile_;
};

TEST_F(Tdetail3Loopback, AMachineWindowGoneWhileTheDeleteIsAskedEndsIt) {
  for (const char* button : {"spbProductReset", "spbTimeClear"}) {
    SCOPED_TRACE(button);
    // The iteration before ended by resetting the window, so a new one is built on the same link.
    if (!window) window = std::make_unique<TMDIChild>(link);
    link->send(ByteView(CommandTemplate::MachineStatusRequest));
    ASSERT_TRUE(formtest::waitFor([&] { return window->lblMacType->text() == QStringLiteral("VXA2"); }));
    auto acted = formtest::whenModalShows<Tdetail3>([&](Tdetail3* detail) {
      ASSERT_TRUE(formtest::waitFor([&] { return detail->grid().rowCount() == 11; }));
      // Declared inside the lambda so it is the box kind only while the detail dialog is open. Its
      // meanwhile destroys the fixture's machine window.
      OwnerGoneBoxes boxes([&] { window.reset(); });
      detail->findChild<QToolButton*>(QString::fromLatin1(button))->click();
    });
    window->sbDetailClick();
    EXPECT_TRUE(*acted);
    // The question's callback has reset the window.
    EXPECT_FALSE(window);
    QCoreApplication::processEvents();
    // Once the event loop has run, the machine has had no reset from either button.
    EXPECT_TRUE(summary->resetsReceived().isEmpty());
  }
}

// Answers every OK/Cancel question with OK (the log clear's "Sure? Delete") and keeps them,
// those of the standard box with its caption.
class ConfirmingBoxes final : public MessageBoxKind {
 public:
  ConfirmingBoxes() { useMessageBoxKind(this); }
  ~ConfirmingBoxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString&, const QString&) override {}
  QDialog* openOk(QWidget*, Icon, const QString&, const QString&) override {
    auto* box = new QDialog;
    box->deleteLater();
    return box;
  }
  int askOkCancel(QWidget*, const QString& text) override {
    questions.push_back(text);
    return mrOk;
  }
  int askInformationOkCancel(QWidget*, const QString& caption, const QString& text) override {
    standardQuestions.push_back(caption + QStringLiteral(": ") + text);
    return mrOk;
  }
  int askYesNo(QWidget*, const QString&, const QString&) override { return mrNo; }
  QStringList questions;
  QStringList standardQuestions;
};

TEST_F(Tdetail3Loopback, LogClearTellsTheMachineAndKeepsTheOldLog) {
  // Writing a log line creates HEAD_A.lgh in the data folder, which is checked below.
  window->AddLogLine(QStringLiteral("needle 3 thread break"));
  const std::filesystem::path log = dataFile("HEAD_A.lgh");
  const std::filesystem::path backup = dataFile("HEAD_A.BAK");
  auto acted = formtest::whenModalShows<Tdetail3>([&](Tdetail3* detail) {
    ASSERT_TRUE(formtest::waitFor([&] { return detail->grid().rowCount() == 11; }));
    ASSERT_TRUE(std::filesystem::exists(log));
    const std::string before = readAll(log);
    ConfirmingBoxes confirming;
    // The clear is called directly, with ConfirmingBoxes installed so its question is answered OK.
    detail->spbLoginClearClick();
    EXPECT_EQ(confirming.standardQuestions, QStringList{QStringLiteral("INFORMATION: Sure? Delete")});
    EXPECT_TRUE(confirming.questions.empty());
    ASSERT_TRUE(formtest::waitFor([&] { return summary->logClearsReceived().size() == 1; }));
    QByteArray expected = QByteArray::fromHex("553C5549260047FFFFFF20");
    // 11 bytes from hex, then 31 zero bytes, then 0D 00: 44 bytes in all.
    expected += QByteArray(31, '\0');
    expected += QByteArray::fromHex("0D00");
    EXPECT_EQ(summary->logClearsReceived().front(), expected);  // from its first 'U'
    // The old log is copied to HEAD_A.BAK before the log file is emptied. The window's in-memory
    // lines are cleared too.
    EXPECT_EQ(readAll(backup), before);
    EXPECT_EQ(readAll(log), "");
    EXPECT_TRUE(window->LogLines().isEmpty());
    detail->reject();
  });
  window->sbDetailClick();
  EXPECT_TRUE(*acted);
}

}  // namespace
