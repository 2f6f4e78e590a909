// The dialogs of the production main window offscreen: "Edit order" (its choices and refusals)
// and the log window (its pick list over real log files, "Save" as text).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "lan/production/TPRD_EditOrderForm.h"
#include "lan/production/TPRD_LogForm.h"
#include "lan/production/model/OrderEntryChoices.h"
#include "lan/production/model/ProductionPlan.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& bytes) {
  // Creates missing parent folders first so fixtures can be placed in nested folders. Binary mode
  // keeps the bytes exact.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}
std::string fileBytes(const fs::path& path) {
  // Reads the whole file unchanged so the saved text can be compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A design record: its number and sewing minutes (s32 at 84), the rest zero.
std::string designRecord(const std::string& number, int minutes, std::size_t size = 1536) {
  std::string bytes(size, '\0');
  bytes.replace(0, number.size(), number);
  // Only the low byte of the minutes is written, which is enough for the small values these tests
  // use.
  bytes[84] = static_cast<char>(minutes);
  return bytes;
}

TEST(ProductionMainDialogs, OrderEntryOffersTheRegisteredDesignsWithTheirTime) {
  TempFolder folder;
  const fs::path designs = folder.path() / "DesignData";
  writeFile(designs / "TULIP.dat", designRecord("TULIP", 12));
  writeFile(designs / "ROSE.dat", designRecord("ROSE", 30));
  // One byte too many, and the file is skipped; as the expected count of 2 shows, neither it, the
  // unnumbered record nor the .txt file is listed.
  writeFile(designs / "BIG.dat", designRecord("BIG", 5, 1537));       // larger than a record
  writeFile(designs / "SIXTEEN-CHARSXYZ.dat", designRecord("X", 5));  // no design number
  writeFile(designs / "notes.txt", "x");
  writeFile(folder.path() / "DesignBMP" / "rose.BMP", "BM");
  const ProductionFolder production(folder.path());
  const auto choices = listDesignChoices(production);
  // The choices come back sorted by design number, ROSE before TULIP, whatever order the files
  // were written in.
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].designNo, "ROSE");
  EXPECT_EQ(choices[0].sewingMinutes, 30);
  EXPECT_EQ(choices[1].designNo, "TULIP");
  // "rose.BMP" is found for "ROSE", so the lookup tolerates the difference in case. TULIP has no
  // picture, and a missing production folder gives none either.
  EXPECT_EQ(findDesignPicture(production, "ROSE"), folder.path() / "DesignBMP" / "rose.BMP");
  EXPECT_EQ(findDesignPicture(production, "TULIP"), std::nullopt);
  EXPECT_EQ(findDesignPicture(ProductionFolder(folder.path() / "none"), "ROSE"), std::nullopt);

  TPRD_EditOrderForm::Host host;
  host.designs = choices;
  host.today = QDate(2026, 12, 14);
  TPRD_EditOrderForm dialog(host);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit order"));
  ASSERT_EQ(dialog.cbQuantity->count(), 50);
  EXPECT_EQ(dialog.cbQuantity->itemText(0), QStringLiteral("1"));
  EXPECT_EQ(dialog.cbQuantity->itemText(49), QStringLiteral("50"));
  EXPECT_EQ(dialog.cbQuantity->currentText(), QStringLiteral("1"));
  EXPECT_EQ(dialog.edOrderNo->maxLength(), 16);
  EXPECT_TRUE(dialog.edJobTime->isReadOnly());
  // The job time follows the selected design: ROSE comes first and shows 30 until TULIP is picked.
  EXPECT_EQ(dialog.edJobTime->text(), QStringLiteral("30"));
  dialog.cbDesignNo->setCurrentIndex(1);
  EXPECT_EQ(dialog.edJobTime->text(), QStringLiteral("12"));

  // 2026-12-14 is day 46370 of the date type (days since 1899-12-30).
  dialog.edOrderNo->setText(QStringLiteral("Ä-1"));
  dialog.cbQuantity->setCurrentIndex(4);
  const OrderInformation order = dialog.OrderFromControls();
  // The non-ASCII "Ä" comes back as an underscore in the stored order number.
  EXPECT_EQ(order.orderNo, "_-1");
  EXPECT_EQ(order.designNo, "TULIP");
  // Index 4 of the 1 to 50 list is quantity 5.
  EXPECT_EQ(order.quantity, 5);
  EXPECT_EQ(order.jobMinutes, 12);
  EXPECT_EQ(order.deliveryDate, 46370);
  EXPECT_EQ(order.machineName, "");
  EXPECT_EQ(order.sequenceNo, 0u);
}

TEST(ProductionMainDialogs, OrderEntryRefusesWhatCannotBeRegistered) {
  int calls = 0;
  TPRD_EditOrderForm::Host host;
  host.designs = {{"ROSE", 30}};
  host.registerOrder = [&](const OrderInformation& order) {
    ++calls;
    // The plan refuses only "TAKEN"; any other number registers, and the returned text is shown to
    // the user.
    return order.orderNo == "TAKEN" ? QStringLiteral("This order number is already registered.") : QString();
  };
  struct Case {
    const char* what;
    QString orderNo;
    int calls;
    QString told;  // empty: accepted
  };
  // Empty or blanks-only numbers are stopped before registerOrder runs (calls 0). The dialog is
  // Accepted only when no message was shown.
  const Case cases[] = {
      {"no order number", QString(), 0, QStringLiteral("Please input data.")},
      {"blanks only", QStringLiteral("   "), 0, QStringLiteral("Please input data.")},
      {"refused by the plan", QStringLiteral("TAKEN"), 1,
       QStringLiteral("This order number is already registered.")},
      {"registered", QStringLiteral("NEW"), 1, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls = 0;
    TPRD_EditOrderForm dialog(host);
    dialog.edOrderNo->setText(c.orderNo);
    // Shared so the modal handler can keep writing to the same string after this block. It is
    // hooked only when a message is expected; in the "registered" case none should appear.
    auto told = std::make_shared<QString>();
    if (!c.told.isEmpty()) {
      formtest::whenModalShows([told](QWidget* modal) {
        if (auto* message = qobject_cast<QMessageBox*>(modal)) *told = message->text();
        modal->close();
      });
    }
    dialog.btnRegister->click();
    EXPECT_EQ(*told, c.told);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(dialog.result(), c.told.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
  }
  // Without any registered design there is nothing to order.
  TPRD_EditOrderForm::Host none;
  none.registerOrder = host.registerOrder;
  TPRD_EditOrderForm empty(none);
  empty.edOrderNo->setText(QStringLiteral("NEW"));
  calls = 0;
  // The returned value records that a modal box did appear and was closed; registerOrder must
  // still not run, because no design exists.
  auto box = formtest::whenModalShows([](QWidget* modal) { modal->close(); }, 2000);
  empty.btnRegister->click();
  EXPECT_TRUE(*box);
  EXPECT_EQ(calls, 0);
}

TEST(ProductionMainDialogs, LogWindowShowsEachLogAndSavesTheShownText) {
  TempFolder folder;
  const fs::path logs = folder.path() / "Log";
  writeFile(logs / "ALL.log", "[EMB-1]            2026/12/14 09:05  A-1 ROSE 2piece  END\n");
  writeFile(logs / "EMB-1.log", "2026/12/14 09:05  A-1 ROSE 2piece  END\n");
  writeFile(logs / "CSV.log", "EMB-1,2026/12/14 09:05,A-1,ROSE,2piece\n");
  const fs::path saved = folder.path() / "out" / "saved.txt";
  fs::create_directories(saved.parent_path());

  TPRD_LogForm::Host host;
  // Every name maps to Log/<name>.log; EMB-2.log is never written, which exercises the case of a
  // missing file.
  host.logFile = [&](const std::string& name) -> std::optional<fs::path> { return logs / (name + ".log"); };
  host.machines = {QStringLiteral("EMB-1"), QStringLiteral("EMB-2")};
  host.chooseSaveFile = [&](QWidget*) { return QString::fromStdString(saved.string()); };
  TPRD_LogForm dialog(host);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PRD_LogForm"));
  // The list is ALL, then each machine in the host's order, then CSV, and ALL is shown first.
  ASSERT_EQ(dialog.cbLogName->count(), 4);
  EXPECT_EQ(dialog.cbLogName->itemText(0), QStringLiteral("ALL"));
  EXPECT_EQ(dialog.cbLogName->itemText(1), QStringLiteral("EMB-1"));
  EXPECT_EQ(dialog.cbLogName->itemText(3), QStringLiteral("CSV"));
  EXPECT_EQ(dialog.cbLogName->currentText(), QStringLiteral("ALL"));
  EXPECT_TRUE(dialog.memoLog->isReadOnly());
  EXPECT_EQ(dialog.memoLog->toPlainText(),
            QStringLiteral("[EMB-1]            2026/12/14 09:05  A-1 ROSE 2piece  END\n"));
  dialog.cbLogName->setCurrentIndex(3);
  EXPECT_EQ(dialog.memoLog->toPlainText(), QStringLiteral("EMB-1,2026/12/14 09:05,A-1,ROSE,2piece\n"));
  dialog.cbLogName->setCurrentIndex(2);  // no log yet
  // A log file that does not exist shows an empty text instead of an error.
  EXPECT_EQ(dialog.memoLog->toPlainText(), QString());

  dialog.cbLogName->setCurrentIndex(1);
  dialog.btnSave->click();
  // Save writes exactly the text shown for the selected log, to the path returned by
  // chooseSaveFile.
  EXPECT_EQ(fileBytes(saved), "2026/12/14 09:05  A-1 ROSE 2piece  END\n");
}

}  // namespace
