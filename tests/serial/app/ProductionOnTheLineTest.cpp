// The "Production" command of the running main window: its link on a socat pair, the simulated
// machine answering (or not) the production request on the other end, the window's timers
// injected; its page printed on the program's own printer to PDF and read back.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/services/DataFolder.h"
#include "common/widgets/PagePrinting.h"
#include "serial/app/ProductionWindowHost.h"
#include "serial/app/TMainForm.h"
#include "serial/app/TfrmProduct.h"
#include "serial/link/SerialLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/AnsweringPrinterDialogs.h"
#include "tests/support/PdfPages.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"

namespace {

enum ProductTimer : std::size_t { ReplyCheck = 0, Clock = 1 };

class ProductionOnTheLine : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    ASSERT_TRUE(DataFolder::set(QString::fromStdString(data.path().string())));
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    options.productionWindow = RunProductionWindow;
    options.printerDialogs = &printDialogs;
    store(QStringLiteral("PORTMAP/COM2"), QString::fromStdString((lines / "pc").string()));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(QString::fromStdString((lines / "machine").string()), 38400).has_value());
    machine.setStateReply("DSN", 0);
    form = makeForm();
    form->tmComWatchTimer();
    ASSERT_TRUE(form->IsPortOpen());
  }
  void TearDown() override {
    setProductionWindowParts({});
    form.reset();
  }

  // Runs the command with `body` in place of the window's modal loop.
  void runProduction(std::function<void(TfrmProduct&)> body) {
    ProductionWindowParts parts;
    parts.timers = timers.factory();
    parts.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)); };
    parts.run = [&](TfrmProduct& window) {
      window.show();
      body(window);
    };
    setProductionWindowParts(std::move(parts));
    form->PRoduct1Click();
  }
  int received(const QByteArray& letters) const {
    int count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame.mid(6, letters.size()) == letters) ++count;
    return count;
  }

  TempFolder lines;
  TempFolder data;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  std::unique_ptr<TMainForm> form;
  linktest::FakeTimers timers;
  formtest::RecordingBoxes boxes;
  formtest::AnsweringPrinterDialogs printDialogs;
};

// The program's printer prints to `pdf` while this lives, and is given back as it was.
class PrinterToPdf {
 public:
  PrinterToPdf(QPrinter& printer, const std::filesystem::path& pdf)
      : printer_(printer), format_(printer.outputFormat()), file_(printer.outputFileName()) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(pdf.string()));
  }
  ~PrinterToPdf() {
    printer_.setOutputFileName(file_);
    printer_.setOutputFormat(format_);
  }
  PrinterToPdf(const PrinterToPdf&) = delete;
  PrinterToPdf& operator=(const PrinterToPdf&) = delete;

 private:
  QPrinter& printer_;
  QPrinter::OutputFormat format_;
  QString file_;
};

}  // namespace

TEST_F(ProductionOnTheLine, MachineAnswersTheDataShowsAndResetReachesIt) {
  MachineFrames::ProductionData production;
  production.headCount = 2;
  production.production = {240, 384};
  production.threadBreaks = {5, 1};
  production.stillMinutes = 120;
  production.totalMinutes = 600;
  machine.setProductionReply(MachineFrames::productionReply(production));
  bool ran = false;
  runProduction([&](TfrmProduct& window) {
    ran = true;
    ASSERT_TRUE(linktest::waitFor([&] { return window.replyStored(); }));
    EXPECT_EQ(received(QByteArray("RS\xFF", 3)), 1);
    timers[ReplyCheck].fire();
    EXPECT_TRUE(boxes.boxes.empty());
    const QAbstractItemModel* model = window.DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("384"));
    EXPECT_EQ(window.edRunningTime->text(), QStringLiteral("480"));
    EXPECT_EQ(window.edOperatingRate->text(), QStringLiteral("80.00"));
    EXPECT_TRUE(std::filesystem::exists(data / "$edc.zvo"));

    window.spbProductReset->click();  // the machine's ready check, then the reset frame
    ASSERT_TRUE(linktest::waitFor([&] { return machine.productionResets() == 1; }));
    // The whole 19 bytes as they came down the line.
    EXPECT_EQ(machine.bytesReceived().right(19), QByteArray::fromHex("000000000000" "553C55490700" "2552530FFF0D00"));
    EXPECT_TRUE(timers[ReplyCheck].armed);
    timers[ReplyCheck].fire();
    EXPECT_TRUE(window.isVisible());
    window.reject();
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProductionOnTheLine, SilentMachineGetsTheMessageAndTheWindowCloses) {
  bool visibleAfter = true;
  runProduction([&](TfrmProduct& window) {
    ASSERT_TRUE(linktest::waitFor([&] { return received(QByteArray("RS\xFF", 3)) == 1; }));
    EXPECT_FALSE(window.replyStored());
    timers[ReplyCheck].fire();
    visibleAfter = window.isVisible();
  });
  EXPECT_FALSE(visibleAfter);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("ERROR"));
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It could not get data.Please try again."));
  EXPECT_EQ(machine.productionResets(), 0);
}

// A reply after the window closed reaches nobody.
TEST_F(ProductionOnTheLine, ReplyAfterTheWindowClosedIsDropped) {
  runProduction([&](TfrmProduct& window) { window.reject(); });
  machine.sendFrame(MachineFrames::productionReply({1, {5}, {0}, 0, 10}));
  // Frames are handled in order: once the state frame sent after it is in, so is the reply.
  form->SetMachineState(255);
  machine.sendFrame(MachineFrames::state("DSM"));
  ASSERT_TRUE(linktest::waitFor([&] { return form->GetMachineState() == 68; }));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(data / "$edc.zvo"));
}

// The production data as the operator prints it: a machine of 1, 8 and 32 heads answering the
// widest values its reply holds (65535 in every count and in both times, so that every rate is
// as long as it gets), printed through the program's print dialog on the program's own printer
// at its default resolution. On every page each heading and value ends a word space of the
// table's type or more before the next begins (six texts a line), every head stands above the
// page's closing rule and is printed once, in order, and the clock's date and time stand whole
// on the paper.
TEST_F(ProductionOnTheLine, PrintedPageReadsAsColumnsOnTheProgramsPrinter) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) << "poppler-utils is needed";
  using pdfpages::PdfWord;
  QPrinter& printer = programPrinter();
  ASSERT_EQ(printer.resolution(), QPrinter(QPrinter::HighResolution).resolution());
  for (const int heads : {1, 8, 32}) {
    SCOPED_TRACE(testing::Message() << heads << " heads");
    MachineFrames::ProductionData production;
    production.headCount = heads;
    production.production.assign(static_cast<std::size_t>(heads), 65535);
    production.threadBreaks.assign(static_cast<std::size_t>(heads), 65535);
    production.stillMinutes = 65535;
    production.totalMinutes = 65535;
    machine.setProductionReply(MachineFrames::productionReply(production));
    const std::filesystem::path pdf = data / ("production" + std::to_string(heads) + ".pdf");
    const std::size_t firstTimer = timers.made.size();
    {
      PrinterToPdf toPdf(printer, pdf);
      runProduction([&](TfrmProduct& window) {
        ASSERT_TRUE(linktest::waitFor([&] { return window.replyStored(); }));
        timers[firstTimer + ReplyCheck].fire();
        timers[firstTimer + Clock].fire();
        window.spbProductPrint->click();
        window.reject();
      });
    }
    EXPECT_TRUE(boxes.boxes.empty());
    const std::vector<pdfpages::PdfPage> pages = pdfpages::readPages(pdf);
    ASSERT_FALSE(pages.empty()) << "nothing printed";
    std::vector<int> printedHeads;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "page " << p + 1);
      const pdfpages::PdfPage& page = pages[p];
      for (const PdfWord& w : page.words)
        EXPECT_TRUE(w.left >= 0 && w.top >= 0 && w.right <= page.width && w.bottom <= page.height)
            << "\"" << w.text.toStdString() << "\" reaches past the paper's edge";
      // The clock, whole: its date and its time.
      for (const QString& part : {QStringLiteral("15/12/2026"), QStringLiteral("PM11:59:59")}) {
        const PdfWord* found = pdfpages::findWord(page, part);
        EXPECT_TRUE(found && found->right <= page.width) << part.toStdString() << " is not whole on the paper";
      }
      // The word space of the header's type (the title, and on the first page the times).
      const auto lines = pdfpages::wordLines(page.words);
      const PdfWord* titleEnd = pdfpages::findWord(page, QStringLiteral("Data"));
      ASSERT_TRUE(titleEnd);
      const auto title = std::find_if(page.words.begin(), page.words.end(), [&](const PdfWord& w) {
        return w.text == QStringLiteral("Production") && std::abs(w.top - titleEnd->top) < 0.5;
      });
      ASSERT_NE(title, page.words.end());
      const double headerSpace = titleEnd->left - title->right;
      ASSERT_GT(headerSpace, 0);
      // The table: the headings' line and every line under it.
      const auto headings = std::find_if(lines.begin(), lines.end(), [](const std::vector<PdfWord>& line) {
        return line.front().text == QStringLiteral("Head");
      });
      ASSERT_NE(headings, lines.end()) << "the headings on every page";
      const double space = headerSpace * headings->front().height() / title->height();
      for (auto line = headings; line != lines.end(); ++line) {
        const QString first = line->front().text;
        EXPECT_EQ(line->size(), 6u) << "six texts on the line of \"" << first.toStdString() << "\"";
        for (std::size_t w = 0; w + 1 < line->size(); ++w) {
          const double gap = (*line)[w + 1].left - (*line)[w].right;
          EXPECT_GE(gap, space - 0.05) << "\"" << (*line)[w].text.toStdString() << "\" ends " << gap
                                       << " pt before \"" << (*line)[w + 1].text.toStdString()
                                       << "\" (a word space is " << space << " pt)";
        }
        if (line != headings) printedHeads.push_back(first.toInt());
      }
      // The closing rule under the last head; the header's rule above the headings.
      const std::vector<double> rules = pdfpages::rulesOnPage(pdf, static_cast<int>(p) + 1, data.path());
      ASSERT_EQ(rules.size(), 2u);
      EXPECT_LT(rules.front(), headings->front().top);
      for (auto line = headings; line != lines.end(); ++line)
        EXPECT_LT(line->front().bottom, rules.back())
            << "head " << line->front().text.toStdString() << " below the closing rule";
    }
    std::vector<int> expected(static_cast<std::size_t>(heads));
    for (int i = 0; i < heads; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(printedHeads, expected) << "every head once, in order";
  }
}
