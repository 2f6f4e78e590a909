// Printing to a file (the print dialog's "print to file"): the file appears whole or not at
// all, and an older file of that name stays until the new one is complete, even when the
// printing process is killed at any step.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include <string>
#include <vector>

#include "common/widgets/PagePrinting.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TempFolder.h"

namespace {

bool wholePdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0) != std::string::npos;
}

PagePrintResult printPage(QPrinter& printer) {
  return printOnePage(printer, [](QPainter& painter, const PageMetrics& page) {
    painter.drawText(page.width / 4, page.height / 4, QStringLiteral("ZORVO"));
  });
}

}  // namespace

TEST(PrintToFile, APrintKilledAtEachStepLeavesTheOldFileOrTheWholeNewOne) {
  TempFolder dir;
  const auto file = dir / "page.pdf";
  const QString name = QString::fromStdString(file.string());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(name);
  const std::string old = "an older file";
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    writeBytes(file, old);
    const killtest::KillOutcome outcome = killtest::runKilledAtStep(step, [&] { (void)printPage(printer); });
    ASSERT_NE(outcome, killtest::KillOutcome::Failed);
    const std::string left = readBytes(file);
    EXPECT_TRUE(left == old || wholePdf(left)) << left.size() << " bytes";

    ASSERT_TRUE(printPage(printer));
    EXPECT_TRUE(wholePdf(readBytes(file)));
    EXPECT_EQ(printer.outputFileName(), name);
    EXPECT_EQ(killtest::temporaryNames(dir.path()), std::vector<std::string>{});
    if (outcome == killtest::KillOutcome::Finished) break;
  }
  EXPECT_GT(step, 2);
}
