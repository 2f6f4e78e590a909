// The production main window in the running program's shape: a real main window with the
// production parts installed, simulated machines over loopback TCP that report their model and
// production block, real files in the production folder, and the window's commands driven
// through its controls offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/services/QtSettingsStore.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/ProductionControl.h"
#include "lan/production/TPRD_EditOrderForm.h"
#include "lan/production/TPRD_Form.h"
#include "lan/wiring/DesignTransferParts.h"
#include "lan/wiring/ProductionControlParts.h"
#include "lan/wiring/ProductionMainParts.h"
#include "lan/wiring/ProductionServiceParts.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SimulatedDesignReceiver.h"
#include "tools/simulator/SimulatedMachine.h"
#include "tools/simulator/SimulatedProduction.h"

namespace fs = std::filesystem;

namespace {

// Writes the low byte first, so a value of 0x1234 at offset 10 gives byte 10 = 0x34 and byte 11 =
// 0x12; the caller's string must already hold at+2 bytes.
void put16(std::string& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
// Writes four bytes least significant first, the layout get32 reads back; 0x000080 gives 0x80,
// 0x00, 0x00, 0x00.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
// Copies the text without its terminator into a string that is already zero-filled, so a field
// shorter than its width stays NUL-ended; the text must fit inside the string.
void putText(std::string& bytes, std::size_t at, const std::string& text) {
  std::memcpy(&bytes[at], text.data(), text.size());
}
// Reassembles the little-endian pair put16 writes; each byte goes through unsigned char first so a
// byte such as 0xFF doesn't sign-extend.
unsigned get16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}
// Starts from the highest byte and shifts each lower one in behind it, so bytes 0x1E 0x00 0x00
// 0x00 read back as 30.
std::uint32_t get32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}
// Reads a fixed-width text field up to its first NUL; a field with no NUL comes back whole,
// because find's npos keeps all of substr's width.
std::string textAt(const std::string& bytes, std::size_t at, std::size_t width) {
  const std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

// Reads the whole file as raw bytes; a file that is missing or empty gives an empty string, which
// the tests use for an emptied master list.
std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Creates any missing parent folders first, so a setup can write straight into Orders, CommonList
// or DesignData.
void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}
// Splits on '\n' and drops the line ends, so the log checks compare whole lines; a last line with
// no newline gets a visible marker so a missing line end fails the comparison, and an empty file
// gives no lines.
std::vector<std::string> fileLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::string all = fileBytes(path);
  std::size_t start = 0;
  for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(all.substr(start, end - start));
  if (start < all.size()) lines.push_back(all.substr(start) + "<no line end>");
  return lines;
}

// The machine's 'p' "CC" block (MachineInfoRecord, 128 bytes), written out field by field.
QByteArray productionBlock(const std::string& name, unsigned needles, unsigned heads, int status,
                           const std::vector<unsigned>& threads) {
  // The block starts zero-filled, so every field not written here reads as zero or empty text.
  std::string block(128, '\0');
  putText(block, 0, name);
  // Thread numbers go into consecutive 16-bit slots from offset 16, one per needle, in the order
  // given.
  for (std::size_t k = 0; k < threads.size(); ++k) put16(block, 16 + 2 * k, threads[k]);
  put16(block, 46, needles);
  put16(block, 48, heads);
  put16(block, 50, 1000);  // max speed
  put16(block, 52, 850);   // cap speed
  // Status is the value the window turns into its status text; the tests use 1 where they expect
  // "Running" and 0 elsewhere.
  put16(block, 62, static_cast<unsigned>(status));
  putText(block, 64, "TUBULAR");
  return QByteArray(block.data(), static_cast<qsizetype>(block.size()));
}

// One simulated machine and the two behaviours attached to it; receiver and production hold the
// pointers returned by new and are reached through this record by the tests.
struct SimMachine {
  std::unique_ptr<SimulatedMachine> simulator;
  SimulatedDesignReceiver* receiver = nullptr;
  SimulatedProduction* production = nullptr;
};

class ProductionMainWindowTest : public MainFormFixture {
 protected:
  // The production parts are installed once for the whole test program and stay installed for
  // later tests; the per-test settings below are refilled on every SetUp and cleared in TearDown.
  void SetUp() override {
    MainFormFixture::SetUp();
    static bool installed = false;
    if (!installed) {
      installDesignTransferParts();
      installProductionControlParts();
      installProductionServiceParts();
      installProductionMainParts();
    }
    installed = true;
    // The window's refresh timer comes from the fake, so tests arm and fire it themselves instead
    // of waiting ten seconds.
    productionMainSettings().timers = updateTimer.factory();
    // Every notice the window would show is recorded as "title | text" so a test can compare the
    // exact list.
    productionMainSettings().notify = [this](const QString& title, const QString& text) {
      notices.push_back(title + QStringLiteral(" | ") + text);
    };
    // A fixed clock, so the notices and log lines carry "2026/12/14 09:05" in every run.
    productionMainSettings().localTime = [] { return PlanTime{2026, 12, 14, 9, 5}; };
    // The production folder sits inside the fixture's data folder, where the window looks for
    // Orders, DesignData, DesignBMP, CommonList and Log.
    production = fs::path(data.filePath(QStringLiteral("data/Production")).toStdString());
    fs::create_directories(production / "Orders");
    // The thread list: entry 1 white, entry 2 dark red (0x00BBGGRR values).
    std::string threads(32000, '\0');
    // Each thread entry is 32 bytes: a 16-bit number and then a 32-bit colour, so entry 2 starts
    // at byte 32 and its colour at byte 34.
    put16(threads, 0, 1);
    put32(threads, 2, 0xFFFFFF);
    put16(threads, 32, 2);
    put32(threads, 34, 0x000080);
    writeFile(production / "CommonList" / "UserThreadList.dat", threads);
    // A design registered for production: 30 minutes a piece.
    writeFile(folder.path() / "designs" / "rose.tap", std::string(3 * 3072 + 7, '\x11'));
    // The design record: name "ROSE" at 0, "rose" at 16, 30 minutes a piece at 84 and the stitch
    // file's path at 256; the orders' job times all come from the 30 here.
    std::string design(1536, '\0');
    putText(design, 0, "ROSE");
    putText(design, 16, "rose");
    put32(design, 84, 30);
    put16(design, 92, 1);
    putText(design, 256, (folder.path() / "designs" / "rose.tap").string());
    put16(design, 512, 1);
    writeFile(production / "DesignData" / "ROSE.dat", design);
    // A plain red preview saved under the upper-case ".BMP" name, which the order details must
    // still find.
    QImage preview(40, 30, QImage::Format_RGB32);
    preview.fill(Qt::red);
    fs::create_directories(production / "DesignBMP");
    ASSERT_TRUE(
        preview.save(QString::fromStdString((production / "DesignBMP" / "ROSE.BMP").string()), "BMP"));
    // Production control is on by default for every test; a test that needs it off overwrites this
    // before makeForm.
    settings.writeText("PRODUCTCONTROL", "Enabled", "1");
  }

  // The simulated machines are destroyed before the main window, and the shared production
  // settings are emptied so no timer factory or callback refers to this fixture after it ends.
  void TearDown() override {
    machines.clear();
    form.reset();
    productionMainSettings() = {};
  }

  // A machine of `typeCode` connecting from `address`, its window waiting for its status.
  SimMachine& connect(const char* address, std::uint8_t typeCode) {
    // The type code decides how the program identifies the machine; the tests use 8 as a listed
    // "VXA2", 5 as "VXM" and 4 as an unlisted "VXA".
    SimMachine machine;
    machine.simulator = std::make_unique<SimulatedMachine>();
    machine.simulator->profile().typeCode = typeCode;
    machine.receiver = new SimulatedDesignReceiver(machine.simulator.get());
    machine.production = new SimulatedProduction(machine.simulator.get());
    // Connections are counted before connecting, so the wait passes only once the main window has
    // accepted this one machine.
    const int before = form->ConnectionCount();
    // Connects over loopback to the main window's own server port while presenting `address` as
    // the machine's address, so several simulators can appear as different machines.
    machine.simulator->connectToServer(QHostAddress::LocalHost, form->server()->port(),
                                       QHostAddress(QString::fromLatin1(address)));
    EXPECT_TRUE(formtest::waitFor([&] { return form->ConnectionCount() == before + 1; }));
    // A deque is used because push_back keeps references to existing elements valid, so the
    // reference returned here stays usable after later connects.
    machines.push_back(std::move(machine));
    return machines.back();
  }

  // Finds a machine's child window by its caption; returns nullptr when no connected machine has
  // that caption.
  TMDIChild* windowOf(const QString& caption) {
    for (MachineWindow* window : form->MachineWindows())
      if (auto* child = dynamic_cast<TMDIChild*>(window->widget()); child && child->Caption() == caption)
        return child;
    return nullptr;
  }

  // Opens the window the way the planner does, through the main window's command; the result is
  // nullptr if the main window holds no production window.
  TPRD_Form* openProductionMain() {
    form->PRD_Management->trigger();
    return qobject_cast<TPRD_Form*>(form->ProductionMainWindow());
  }

  // Missing cells read as empty text, so checks on empty schedule places need no null test.
  static QString cell(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
  }

  // The order list's row of an order number; -1 when none.
  static int orderRow(TPRD_Form* window, const QString& orderNo) {
    // Row 0 is the header row and the order number is in column 1, so the search starts at row 1.
    for (int row = 1; row < window->StringGrid2->rowCount(); ++row)
      if (cell(window->StringGrid2, row, 1) == orderNo) return row;
    return -1;
  }

  // "Order registration" with the dialog filled as the planner does.
  void registerOrder(TPRD_Form* window, const QString& orderNo, int quantity) {
    // The dialog is modal, so its handler has to be registered before the click that opens it; the
    // handler fills the fields and registers, which closes the dialog.
    auto ran = formtest::whenModalShows<TPRD_EditOrderForm>([&](TPRD_EditOrderForm* dialog) {
      dialog->edOrderNo->setText(orderNo);
      dialog->cbDesignNo->setCurrentText(QStringLiteral("ROSE"));
      dialog->cbQuantity->setCurrentText(QString::number(quantity));
      dialog->cbProduct->setCurrentText(QStringLiteral("T-SHIRT"));
      dialog->edEmbPosition->setText(QStringLiteral("BACK"));
      dialog->dtDelivery->setDate(QDate(2027, 1, 15));
      dialog->btnRegister->click();
    });
    // The click returns only after the modal dialog has closed; `ran` then tells whether the
    // handler actually ran.
    window->btnOrderRegistration->click();
    EXPECT_TRUE(*ran);
  }

  // The pop-up menu of `grid` over its current cell: "move(&M)" to the machine.
  static void moveTo(TPRD_Form* window, QTableWidget* grid, const QString& machine) {
    // Each grid has its own pop-up menu: StringGrid1 is the schedule and StringGrid2 the order
    // list.
    QMenu* popup = grid == window->StringGrid1 ? window->PopupSchedule : window->PopupOrders;
    // aboutToShow is emitted by hand so the menu fills and enables its items for the current cell
    // as it would before it is drawn, without showing it.
    emit popup->aboutToShow();
    auto* move = popup->findChild<QMenu*>(QStringLiteral("mnMove"));
    ASSERT_TRUE(move);
    ASSERT_TRUE(move->menuAction()->isEnabled());
    // Takes the first item whose text is the machine's name; trigger returns void, so the function
    // ends there.
    for (QAction* item : move->actions())
      if (item->text() == machine) return item->trigger();
    FAIL() << "no machine " << machine.toStdString() << " to move to";
  }

  // The question names the order it deletes.
  static void deleteFrom(TPRD_Form* window, QTableWidget* grid, const QString& orderNo) {
    // The delete item is found by its object name in the menu's own actions, not in a submenu as
    // the move item is.
    QMenu* popup = grid == window->StringGrid1 ? window->PopupSchedule : window->PopupOrders;
    emit popup->aboutToShow();
    QAction* remove = nullptr;
    for (QAction* item : popup->actions())
      if (item->objectName() == QLatin1String("mnDelete")) remove = item;
    ASSERT_TRUE(remove && remove->isEnabled());
    // Checks the question before answering it with OK; a text other than "<order>\nSure?" fails
    // the test even though the deletion goes ahead.
    auto answered = formtest::whenModalShows<QMessageBox>([orderNo](QMessageBox* message) {
      EXPECT_EQ(message->text(), orderNo + QStringLiteral("\nSure?"));
      message->button(QMessageBox::Ok)->click();
    });
    remove->trigger();
    EXPECT_TRUE(*answered);
  }

  // Lists only ".dat" files, so the master list "PRD_Master.db" in the same folder is left out;
  // sorting makes the result independent of the directory's order.
  std::vector<std::string> orderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(production / "Orders"))
      if (entry.path().extension() == ".dat") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Temporary folder holding the design's stitch file.
  TempFolder folder;
  // The production folder path filled in by SetUp.
  fs::path production;
  // Fake timer for the window's refresh; tests read its armed state, interval and start history
  // and fire it by hand.
  FakeTimers updateTimer;
  // Notices recorded by the notify callback, in the order shown.
  std::vector<QString> notices;
  // The main window under test, made by each test with makeForm.
  std::unique_ptr<TMainForm> form;
  // Simulated machines, kept in connection order; front() is the first connected.
  std::deque<SimMachine> machines;
};

TEST_F(ProductionMainWindowTest, ToolButtonAndWindowFollowTheSwitch) {
  // With production control off, the command is hidden and triggering it anyway makes no window.
  settings.writeText("PRODUCTCONTROL", "Enabled", "0");
  form = makeForm();
  EXPECT_FALSE(form->PRD_Management->isVisible());
  EXPECT_EQ(form->PRD_Management->text(), QStringLiteral("Production management system"));
  form->PRD_Management->trigger();
  EXPECT_EQ(form->ProductionMainWindow(), nullptr);

  // Switching on makes the production window straight away, before anyone opens it.
  form->SetProductionControl(true);
  EXPECT_TRUE(form->PRD_Management->isVisible());
  // Made at once, hidden until the button shows it.
  QPointer<TPRD_Form> made = qobject_cast<TPRD_Form*>(form->ProductionMainWindow());
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->isVisible());
  QPointer<TPRD_Form> window = openProductionMain();
  EXPECT_EQ(window, made);
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("PRD_Form"));
  // The window refreshes every 10 s.
  EXPECT_TRUE(updateTimer.armed());
  // The interval the refresh timer is armed with: 10000 ms.
  EXPECT_EQ(updateTimer.state->interval, std::chrono::milliseconds(10000));
  // Closing only hides it; the button shows the same window again.
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(openProductionMain(), window.data());
  EXPECT_TRUE(window->isVisible());

  // Production control off: the window is gone and the main window's reference empty.
  form->SetProductionControl(false);
  EXPECT_FALSE(form->PRD_Management->isVisible());
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(form->ProductionMainWindow(), nullptr);
}

TEST_F(ProductionMainWindowTest, WindowSettingsOutliveTheMainWindowsOwnStore) {
  // The main window with the program's own settings file (in the tests' configuration folder).
  options.settings = nullptr;
  {
    // The store is opened in its own scope so it is closed before the main window opens the same
    // settings file.
    auto store = openLanSettings();
    // "finish" is absent from the file, yet the window's finish notification is on: on is the
    // default.
    EXPECT_EQ(store->readText("ZorvoPRD/NOTICE", "finish"), std::nullopt);  // on by default
    store->writeText("ZorvoPRD/VIEW", "MacPanel", "1");
  }
  form = makeForm();
  form->SetProductionControl(true);
  TPRD_Form* window = openProductionMain();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->plan().finishNotification());
  EXPECT_TRUE(window->pnlMachine->isVisible());
  // Unchecking the view button hides the machine panel at once; the value is written to the file
  // only when the main window is destroyed.
  window->btnViewMacPanel->setChecked(false);
  EXPECT_FALSE(window->pnlMachine->isVisible());
  // The window stores its values as the main window goes, before the main window's store does.
  form.reset();
  auto store = openLanSettings();
  EXPECT_EQ(store->readText("ZorvoPRD/VIEW", "MacPanel"), std::optional<std::string>("0"));
  EXPECT_EQ(store->readText("ZorvoPRD/NOTICE", "finish"), std::optional<std::string>("1"));
  // The keys are removed again because the file outlives this test.
  store->remove("ZorvoPRD/VIEW", "MacPanel");
  store->remove("ZorvoPRD/NOTICE", "finish");
}

TEST_F(ProductionMainWindowTest, ListedMachinesGetColumnsAndTheirDetailsShow) {
  form = makeForm();
  TPRD_Form* window = openProductionMain();
  ASSERT_TRUE(window);
  // Nobody connected: no schedule.
  EXPECT_FALSE(window->StringGrid1->isVisible());

  SimMachine& vxa2 = connect("127.0.0.2", 8);  // "VXA2", listed
  connect("127.0.0.3", 4);                     // "VXA", not listed
  // Two columns: column 0 holds the row titles and column 1 the one listed machine; the unlisted
  // "VXA" gets no column.
  ASSERT_TRUE(formtest::waitFor([&] { return window->StringGrid1->columnCount() == 2; }));
  EXPECT_TRUE(window->StringGrid1->isVisible());
  EXPECT_EQ(cell(window->StringGrid1, 0, 0), QStringLiteral("Machine list"));
  EXPECT_EQ(cell(window->StringGrid1, 1, 0), QStringLiteral("END Time"));
  EXPECT_EQ(cell(window->StringGrid1, 0, 1), QStringLiteral("MACHINE-A"));

  // The machine's production block: its details, needles in their threads' colours.
  vxa2.production->sendProductionBlock(productionBlock("MACHINE-A", 2, 2, 1, {1, 2}));
  // Selecting the machine's column shows its details; the wait covers the production block
  // arriving over TCP.
  window->StringGrid1->setCurrentCell(0, 1);
  ASSERT_TRUE(formtest::waitFor([&] { return window->lblMacStatus->text() == QStringLiteral("Running"); }));
  EXPECT_EQ(window->lblMacName->text(), QStringLiteral("MACHINE-A"));
  EXPECT_EQ(window->lblMacNeedles->text(), QStringLiteral("2"));
  EXPECT_EQ(window->lblMacHeads->text(), QStringLiteral("2"));
  EXPECT_EQ(window->lblMacFrameType->text(), QStringLiteral("TUBULAR"));
  // Needle 1 uses thread 1, white, with black text; needle 2 uses thread 2, colour 0x000080 read
  // as red 0x80, with white text for contrast.
  EXPECT_EQ(window->MacNdlColor[0]->text(), QStringLiteral("0001"));
  EXPECT_EQ(window->MacNdlColor[0]->palette().color(QPalette::Window), QColor(255, 255, 255));
  EXPECT_EQ(window->MacNdlColor[0]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_EQ(window->MacNdlColor[1]->text(), QStringLiteral("0002"));
  EXPECT_EQ(window->MacNdlColor[1]->palette().color(QPalette::Window), QColor(0x80, 0, 0));
  EXPECT_EQ(window->MacNdlColor[1]->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  // The machine has two needles, so the third colour label stays empty.
  EXPECT_EQ(window->MacNdlColor[2]->text(), QString());

  // The machine goes: its column goes with its window.
  machines.front().simulator->disconnectFromServer();
  ASSERT_TRUE(formtest::waitFor([&] { return !window->StringGrid1->isVisible(); }));
}

TEST_F(ProductionMainWindowTest, RegisteredOrderMovesToTheMachineIsFedAndLeavesWhenFinished) {
  form = makeForm();
  TPRD_Form* window = openProductionMain();
  ASSERT_TRUE(window);
  SimMachine& machine = connect("127.0.0.2", 8);  // "VXA2"
  // The state reply, production block and done reports let the machine take an order and report it
  // finished later in the test.
  machine.simulator->setStateReply("DSN", 0);
  machine.production->sendProductionBlock(productionBlock("MACHINE-A", 2, 2, 0, {1, 2}));
  machine.production->reportOrdersDone(machine.receiver);
  ASSERT_TRUE(formtest::waitFor([&] { return window->StringGrid1->columnCount() == 2; }));

  // "Order registration": an order not allocated, in the master list and the order list.
  registerOrder(window, QStringLiteral("A-100"), 5);
  // A registered order is one 512-byte record in the master list, with no machine name and
  // sequence number 0 until it is moved.
  const fs::path master = production / "Orders" / "PRD_Master.db";
  std::string record = fileBytes(master);
  ASSERT_EQ(record.size(), 512u);
  EXPECT_EQ(textAt(record, 0, 16), "");        // machineName
  EXPECT_EQ(get32(record, 16), 0u);            // sequenceNo
  EXPECT_EQ(textAt(record, 20, 16), "A-100");  // orderNo
  EXPECT_EQ(textAt(record, 36, 16), "ROSE");   // designNo
  EXPECT_EQ(get16(record, 52), 5u);            // quantity
  EXPECT_EQ(get32(record, 60), 30u);           // jobMinutes of one piece
  EXPECT_EQ(textAt(record, 64, 16) + "/" + textAt(record, 80, 16), "BACK/T-SHIRT");
  // 46402 is the existing comment's count of days since 1899-12-30 for the delivery date set in
  // the dialog.
  EXPECT_EQ(get32(record, 56), 46402u);  // 2027-01-15, days since 1899-12-30
  const int row = orderRow(window, QStringLiteral("A-100"));
  ASSERT_EQ(row, 1);
  EXPECT_EQ(cell(window->StringGrid2, row, 2), QStringLiteral("5"));
  // Its details, with the design's picture (written with an upper-case extension).
  window->StringGrid2->setCurrentCell(row, 1);
  EXPECT_EQ(window->lblOrdOrderNo->text(), QStringLiteral("A-100"));
  EXPECT_EQ(window->lblOrdDesignNo->text(), QStringLiteral("ROSE"));
  EXPECT_EQ(window->lblOrdQuantity->text(), QStringLiteral("5"));
  EXPECT_EQ(window->lblOrdDelivery->text(), QLocale().toString(QDate(2027, 1, 15), QLocale::ShortFormat));
  EXPECT_EQ(window->lblOrdProduct->text(), QStringLiteral("T-SHIRT"));
  EXPECT_EQ(window->lblOrdEmbPosition->text(), QStringLiteral("BACK"));
  // Job time is the whole order: 30 minutes a piece times 5 pieces gives 150.
  EXPECT_EQ(window->lblOrdJobTime->text(), QStringLiteral("150 min."));
  EXPECT_TRUE(window->ImgPrev->isVisibleTo(window));
  EXPECT_FALSE(window->ImgPrev->pixmap().isNull());
  // An order on no machine has no order file yet.
  EXPECT_TRUE(orderFiles().empty());

  // "move(&M)" to the machine: place 1 of its schedule, its order file written.
  window->StringGrid2->setCurrentCell(row, 1);
  // Moving gives the order place 1 on the machine and writes "<machine>_<6-digit place>.dat", a
  // copy of the record with the machine name and sequence number filled in; the master record is
  // updated to match.
  moveTo(window, window->StringGrid2, QStringLiteral("MACHINE-A"));
  ASSERT_EQ(orderFiles(), std::vector<std::string>{"MACHINE-A_000001.dat"});
  const std::string orderFile = fileBytes(production / "Orders" / "MACHINE-A_000001.dat");
  ASSERT_EQ(orderFile.size(), 512u);
  EXPECT_EQ(textAt(orderFile, 0, 16), "MACHINE-A");
  EXPECT_EQ(get32(orderFile, 16), 1u);
  EXPECT_EQ(textAt(orderFile, 20, 16), "A-100");
  record = fileBytes(master);
  EXPECT_EQ(textAt(record, 0, 16), "MACHINE-A");
  EXPECT_EQ(get32(record, 16), 1u);
  // A moved order leaves the order list and appears in the schedule instead.
  EXPECT_EQ(orderRow(window, QStringLiteral("A-100")), -1);
  // 30 min x 3 rounds (5 pieces on 2 heads).
  EXPECT_EQ(cell(window->StringGrid1, 2, 1), QStringLiteral("A-100\n( 5 )\n01:30"));
  TMDIChild* machineWindow = windowOf(QStringLiteral("MACHINE-A"));
  ASSERT_TRUE(machineWindow);
  // Moving an order to a machine starts that machine window's feed timer.
  EXPECT_TRUE(machineWindow->tmPRD_ORDER->isActive());

  // The machine's feed (its tmPRD_ORDER) sends the order; the machine sews it and reports it
  // finished; the window takes it out of production.
  machineWindow->tmPRD_ORDER->stop();
  ProductionControl::instance()->WindowOrderTimer(QStringLiteral("MACHINE-A"));
  ASSERT_TRUE(formtest::waitFor([&] { return machine.receiver->designsCompleted() == 1; }));
  ASSERT_EQ(machine.production->ordersReceived().size(), 1);
  EXPECT_EQ(machine.production->ordersReceived().front().mid(20, 5), QByteArray("A-100"));
  // Completion ends in one notice, the master record and order file being removed, the schedule
  // place emptied, and one line in each of the three logs, all stamped with the fixed clock.
  ASSERT_TRUE(formtest::waitFor([&] { return !notices.empty(); }));
  EXPECT_EQ(notices,
            std::vector<QString>{QStringLiteral("MACHINE-A | 2026/12/14 09:05  A-100 ROSE 5piece  END")});
  EXPECT_TRUE(fileBytes(master).empty());
  EXPECT_TRUE(orderFiles().empty());
  EXPECT_EQ(cell(window->StringGrid1, 2, 1), QString());
  EXPECT_EQ(fileLines(production / "Log" / "ALL.log"),
            std::vector<std::string>{"[MACHINE-A]        2026/12/14 09:05  A-100 ROSE 5piece  END"});
  EXPECT_EQ(fileLines(production / "Log" / "MACHINE-A.log"),
            std::vector<std::string>{"2026/12/14 09:05  A-100 ROSE 5piece  END"});
  EXPECT_EQ(fileLines(production / "Log" / "CSV.log"),
            std::vector<std::string>{"MACHINE-A,2026/12/14 09:05,A-100,ROSE,5piece"});
  // Stopped again because handling the finished order leaves the feed timer running.
  machineWindow->tmPRD_ORDER->stop();
}

TEST_F(ProductionMainWindowTest, AnOrderFinishedBeforeTheWindowIsOpenedStillLeavesTheSchedule) {
  // An order already on the machine's schedule: master list and order file, written out.
  std::string order(512, '\0');
  putText(order, 0, "MACHINE-A");
  put32(order, 16, 1);
  putText(order, 20, "B-9");
  putText(order, 36, "ROSE");
  put16(order, 52, 2);
  put32(order, 60, 30);
  writeFile(production / "Orders" / "PRD_Master.db", order);
  writeFile(production / "Orders" / "MACHINE-A_000001.dat", order);

  form = makeForm();
  SimMachine& machine = connect("127.0.0.2", 8);  // "VXA2"
  machine.simulator->setStateReply("DSN", 0);
  machine.production->sendProductionBlock(productionBlock("MACHINE-A", 2, 2, 0, {1, 2}));
  machine.production->reportOrdersDone(machine.receiver);
  TMDIChild* machineWindow = nullptr;
  // The assignment inside the wait keeps the window once it appears; the production window is
  // never opened in this part.
  ASSERT_TRUE(formtest::waitFor([&] { return (machineWindow = windowOf(QStringLiteral("MACHINE-A"))); }));
  // The machine's feed sends it, the machine reports it finished, and at the next tick the feed
  // clears the finished order file; nobody has opened the production window yet.
  ProductionControl::instance()->WindowOrderTimer(QStringLiteral("MACHINE-A"));
  ASSERT_TRUE(formtest::waitFor([&] { return machine.production->ordersReceived().size() == 1; }));
  ASSERT_TRUE(formtest::waitFor([&] { return machineWindow->tmPRD_ORDER->isActive(); }));
  machineWindow->tmPRD_ORDER->stop();
  ProductionControl::instance()->WindowOrderTimer(QStringLiteral("MACHINE-A"));
  machineWindow->tmPRD_ORDER->stop();
  EXPECT_TRUE(orderFiles().empty());

  // Opening the window afterwards must still remove the finished order from the master list and
  // the schedule, with one notice and one CSV line.
  TPRD_Form* window = openProductionMain();
  ASSERT_TRUE(window);
  EXPECT_TRUE(fileBytes(production / "Orders" / "PRD_Master.db").empty());
  EXPECT_EQ(cell(window->StringGrid1, 2, 1), QString());
  EXPECT_EQ(notices,
            std::vector<QString>{QStringLiteral("MACHINE-A | 2026/12/14 09:05  B-9 ROSE 2piece  END")});
  EXPECT_EQ(fileLines(production / "Log" / "CSV.log"),
            std::vector<std::string>{"MACHINE-A,2026/12/14 09:05,B-9,ROSE,2piece"});
}

TEST_F(ProductionMainWindowTest, DeleteTakesTheOrderAndItsFileAndTheNextMovesUp) {
  form = makeForm();
  TPRD_Form* window = openProductionMain();
  ASSERT_TRUE(window);
  // A "VXM" machine with one needle and one head, so every piece is its own round.
  SimMachine& machine = connect("127.0.0.2", 5);  // "VXM"
  machine.production->sendProductionBlock(productionBlock("MACHINE-A", 1, 1, 1, {1}));
  ASSERT_TRUE(formtest::waitFor([&] { return window->StringGrid1->columnCount() == 2; }));
  registerOrder(window, QStringLiteral("A-1"), 2);
  registerOrder(window, QStringLiteral("A-2"), 5);
  registerOrder(window, QStringLiteral("A-3"), 1);
  for (const char* order : {"A-1", "A-2"}) {
    window->StringGrid2->setCurrentCell(orderRow(window, QString::fromLatin1(order)), 1);
    moveTo(window, window->StringGrid2, QStringLiteral("MACHINE-A"));
  }
  ASSERT_EQ(orderFiles(), (std::vector<std::string>{"MACHINE-A_000001.dat", "MACHINE-A_000002.dat"}));
  // 30 min x 5 pieces on a "VXM".
  EXPECT_EQ(cell(window->StringGrid1, 3, 1), QStringLiteral("A-2\n( 5 )\n02:30"));

  // The order at place 1 goes from the schedule with its order file: A-2 moves up to place 1
  // (its order file keeps its name; the feed takes a machine's files in their order).
  window->StringGrid1->setCurrentCell(2, 1);
  deleteFrom(window, window->StringGrid1, QStringLiteral("A-1"));
  EXPECT_EQ(orderFiles(), std::vector<std::string>{"MACHINE-A_000002.dat"});
  EXPECT_EQ(textAt(fileBytes(production / "Orders" / "MACHINE-A_000002.dat"), 20, 16), "A-2");
  EXPECT_EQ(cell(window->StringGrid1, 2, 1), QStringLiteral("A-2\n( 5 )\n02:30"));
  EXPECT_EQ(cell(window->StringGrid1, 3, 1), QString());
  // The unallocated order goes from the order list; the master list keeps A-2 alone.
  window->StringGrid2->setCurrentCell(orderRow(window, QStringLiteral("A-3")), 1);
  deleteFrom(window, window->StringGrid2, QStringLiteral("A-3"));
  EXPECT_EQ(orderRow(window, QStringLiteral("A-3")), -1);
  const std::string master = fileBytes(production / "Orders" / "PRD_Master.db");
  ASSERT_EQ(master.size(), 512u);
  EXPECT_EQ(textAt(master, 20, 16), "A-2");
  EXPECT_EQ(get32(master, 16), 1u);
  // The feed timer is stopped so it does not fire while the test ends.
  if (TMDIChild* machineWindow = windowOf(QStringLiteral("MACHINE-A"))) machineWindow->tmPRD_ORDER->stop();
}

TEST_F(ProductionMainWindowTest, UpdateTimerMergesTheMachinesProgressEveryTenSeconds) {
  form = makeForm();
  TPRD_Form* window = openProductionMain();
  ASSERT_TRUE(window);
  SimMachine& machine = connect("127.0.0.2", 8);  // "VXA2"
  machine.production->sendProductionBlock(productionBlock("MACHINE-A", 2, 2, 1, {1, 2}));
  ASSERT_TRUE(formtest::waitFor([&] { return window->StringGrid1->columnCount() == 2; }));
  // 10 pieces on two heads: 5 rounds of 30 minutes, 150 minutes shown as 02:30.
  registerOrder(window, QStringLiteral("A-7"), 10);
  window->StringGrid2->setCurrentCell(1, 1);
  moveTo(window, window->StringGrid2, QStringLiteral("MACHINE-A"));
  if (TMDIChild* machineWindow = windowOf(QStringLiteral("MACHINE-A"))) machineWindow->tmPRD_ORDER->stop();
  ASSERT_EQ(cell(window->StringGrid1, 2, 1), QStringLiteral("A-7\n( 10 )\n02:30"));

  // The order file says: handed to the machine, 3 pieces done.
  const fs::path file = production / "Orders" / "MACHINE-A_000001.dat";
  std::string order = fileBytes(file);
  // Offset 54 gets 3 pieces done and offset 96 the value 1 that marks the order as handed to the
  // machine, the state the refresh then reads from the file.
  put16(order, 54, 3);
  put16(order, 96, 1);
  writeFile(file, order);
  // Start count taken before firing, to prove the handler re-arms the timer exactly once.
  const auto starts = updateTimer.state->starts.size();
  updateTimer.fire();
  // After a refresh the cell shows "done / quantity" in place of "( quantity )", read from the
  // order file.
  EXPECT_EQ(cell(window->StringGrid1, 2, 1), QStringLiteral("A-7\n3 / 10\n02:30"));
  ASSERT_TRUE(updateTimer.armed());
  EXPECT_EQ(updateTimer.state->starts.size(), starts + 1);
  // The timer is re-armed with 10000 ms after each refresh.
  EXPECT_EQ(updateTimer.state->starts.back(), 10000);

  // An order its machine has taken stays where it is: the planner is told why.
  window->StringGrid1->setCurrentCell(2, 1);
  QString told;
  // This handler accepts any modal widget, records a message box's text and closes the widget, so
  // no dialog blocks the test.
  auto box = formtest::whenModalShows([&](QWidget* modal) {
    if (auto* message = qobject_cast<QMessageBox*>(modal)) told = message->text();
    modal->close();
  });
  // Moving an order its machine has taken is refused with a message; its file and cell stay
  // unchanged.
  moveTo(window, window->StringGrid1, QStringLiteral("MACHINE-A"));
  EXPECT_TRUE(*box);
  EXPECT_EQ(told, QStringLiteral("The order is in production on its machine."));
  EXPECT_EQ(orderFiles(), std::vector<std::string>{"MACHINE-A_000001.dat"});
  EXPECT_EQ(cell(window->StringGrid1, 2, 1), QStringLiteral("A-7\n3 / 10\n02:30"));
}

}  // namespace

// "Delete(D)" after a click on a schedule cell that is current already: the clicked order is the
// one asked about and deleted, not the order list's row that was clicked before.
TEST_F(ProductionMainWindowTest, DeleteActsOnTheGridLastClicked) {
  // One needle and one head; two orders are moved to MACHINE-A and a third, registered afterwards,
  // stays in the order list.
  form = makeForm();
  TPRD_Form* window = openProductionMain();
  ASSERT_TRUE(window);
  SimMachine& machine = connect("127.0.0.2", 5);  // "VXM"
  machine.production->sendProductionBlock(productionBlock("MACHINE-A", 1, 1, 1, {1}));
  ASSERT_TRUE(formtest::waitFor([&] { return window->StringGrid1->columnCount() == 2; }));
  registerOrder(window, QStringLiteral("ORD-0001"), 2);
  registerOrder(window, QStringLiteral("ORD-0002"), 3);
  for (const char* order : {"ORD-0001", "ORD-0002"}) {
    window->StringGrid2->setCurrentCell(orderRow(window, QString::fromLatin1(order)), 1);
    moveTo(window, window->StringGrid2, QStringLiteral("MACHINE-A"));
  }
  registerOrder(window, QStringLiteral("ORD-0003"), 1);  // just registered, on no machine
  ASSERT_EQ(cell(window->StringGrid1, 3, 1).section(u'\n', 0, 0), QStringLiteral("ORD-0002"));

  // ORD-0002's cell is current; the order list is clicked, then that schedule cell again.
  window->StringGrid1->setCurrentCell(3, 1);
  // A real mouse click on the cell's centre, so the window sees it as the user's click on that
  // grid and not only a change of current cell.
  const auto click = [](QTableWidget* grid, int row, int column) {
    const QRect cellArea = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellArea.center());
  };
  // (The order list's click moves its current cell, from the order number to the quantity.)
  ASSERT_EQ(window->StringGrid2->currentColumn(), 1);
  click(window->StringGrid2, orderRow(window, QStringLiteral("ORD-0003")), 2);
  ASSERT_EQ(window->StringGrid2->currentColumn(), 2);
  // The schedule cell is current already, so this click changes no current cell; the delete must
  // still act on the schedule.
  click(window->StringGrid1, 3, 1);
  ASSERT_EQ(window->StringGrid1->currentRow(), 3);

  auto answered = formtest::whenModalShows<QMessageBox>([](QMessageBox* message) {
    EXPECT_EQ(message->text(), QStringLiteral("ORD-0002\nSure?"));
    message->button(QMessageBox::Ok)->click();
  });
  // The toolbar command, not a grid's pop-up menu, so the window itself has to pick the grid
  // clicked last.
  window->btnDelete->trigger();
  EXPECT_TRUE(*answered);
  EXPECT_EQ(orderFiles(), std::vector<std::string>{"MACHINE-A_000001.dat"});
  EXPECT_NE(orderRow(window, QStringLiteral("ORD-0003")), -1);
  const std::string master = fileBytes(production / "Orders" / "PRD_Master.db");
  // Two 512-byte records stay, ORD-0001 at 0 and ORD-0003 at 512; ORD-0002 is gone together with
  // its MACHINE-A_000002.dat.
  ASSERT_EQ(master.size(), 1024u);
  EXPECT_EQ(textAt(master, 20, 16) + " " + textAt(master, 512 + 20, 16), "ORD-0001 ORD-0003");
  if (TMDIChild* machineWindow = windowOf(QStringLiteral("MACHINE-A"))) machineWindow->tmPRD_ORDER->stop();
}
