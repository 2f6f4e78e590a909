// The editor of the user thread list, offscreen, over a real list file in the data folder's
// production folder and a real main window (with machines simulated over loopback TCP where
// it sends). The cells are typed into through the grid's own cell editor.
#include "lan/production/TEntryThreadForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <set>

#include "common/core/Bytes.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/ProductionServiceParts.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SimulatedMachine.h"
#include "tools/simulator/SimulatedProduction.h"

namespace fs = std::filesystem;

namespace {

// One record of the file, written out by hand: entryNo, colour 0x00BBGGRR, code[2], threadNum,
// name[20], reserved[2].
std::string record(std::uint16_t entryNo, std::uint32_t colour, const std::string& code, std::uint16_t number,
                   const std::string& name, std::string reserved = std::string(2, '\0')) {
  // Fields are little-endian and sit at fixed offsets: entryNo at 0, colour at 2, code at 6,
  // threadNum at 8, name at 10 and reserved at 30. A code or name shorter than its field leaves
  // the rest zero.
  std::string bytes(32, '\0');
  bytes[0] = static_cast<char>(entryNo & 0xFF);
  bytes[1] = static_cast<char>(entryNo >> 8);
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>((colour >> (8 * i)) & 0xFF);
  bytes.replace(6, code.size(), code);
  bytes[8] = static_cast<char>(number & 0xFF);
  bytes[9] = static_cast<char>(number >> 8);
  bytes.replace(10, name.size(), name);
  bytes.replace(30, 2, reserved);
  return bytes;
}

// An all-zero record, which the editor reads as a free row and writes back for an empty one.
const std::string FreeSlot(32, '\0');

class EntryThreadForm : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    static bool installed = false;
    // Installs the production service parts once per process, since the static flag survives
    // between tests.
    if (!installed) installProductionServiceParts();
    installed = true;
    production = fs::path(data.filePath(QStringLiteral("data/Production")).toStdString());
    fs::create_directories(production / "CommonList");
    listFile = production / "CommonList" / "UserThreadList.dat";
    form = makeForm();
    form->SetProductionControl(true);
  }

  // Releases the editor first, then the simulated machines, then the main window the editor was
  // opened with and whose server the machines connected to.
  void TearDown() override {
    editor.reset();
    machines.clear();
    form.reset();
  }

  void writeList(const std::string& bytes) { writeBytes(listFile, bytes); }
  // Entry n is 1-based, so n=7 reads the 32 bytes at offset 192.
  std::string entryInFile(int n) const { return readBytes(listFile).substr(32 * static_cast<std::size_t>(n - 1), 32); }

  TEntryThreadForm& open() {
    // Each call makes a new editor and replaces the one from an earlier `open()` in the same test.
    editor = std::make_unique<TEntryThreadForm>(threadListEditorHost(form.get()), form.get());
    editor->show();
    return *editor;
  }

  QString cell(int row, int column) const { return editor->TL_SG->item(row, column)->text(); }

  // Types into a cell through the grid's cell editor and commits it with Enter.
  void type(int row, int column, const QString& keys, bool clearFirst = false) {
    QTableWidget* grid = editor->TL_SG;
    grid->setCurrentCell(row, column);
    // The grid's own delegate opens the editor, so its input filtering applies to the keys typed.
    grid->editItem(grid->item(row, column));
    QLineEdit* line = openEditor();
    ASSERT_NE(line, nullptr) << "no cell editor in column " << column;
    if (clearFirst) line->clear();
    QTest::keyClicks(line, keys);
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();  // the commit on Enter is queued
  }

  // The grid's open cell editor (a closed one is hidden until it is deleted).
  QLineEdit* openEditor() const {
    // Hidden editors are skipped, because a closed one lingers until it is deleted. nullptr means
    // the column gave no editor.
    for (QLineEdit* line : editor->TL_SG->viewport()->findChildren<QLineEdit*>())
      if (line->isVisible()) return line;
    return nullptr;
  }

  // Answers the next message box with its button; the box's caption and text are kept.
  std::shared_ptr<std::pair<QString, QString>> answerBox(QMessageBox::StandardButton button) {
    // Shared, because the callback runs later from the modal box and must fill what the caller
    // reads after the click returns.
    auto seen = std::make_shared<std::pair<QString, QString>>();
    formtest::whenModalShows<QMessageBox>([seen, button](QMessageBox* box) {
      *seen = {box->windowTitle(), box->text()};
      box->button(button)->click();
    });
    return seen;
  }

  // "Entry", every box it shows answered with OK; the boxes' captions and texts in order, each
  // with the list file as it was while the box was shown.
  struct Shown {
    QString caption;
    QString text;
    std::string file;
  };
  std::vector<Shown> entry() {
    std::vector<Shown> shown;
    // Polling answers however many boxes appear, one after another. The timer stops when this
    // function returns and `answering` is destroyed.
    QTimer answering;
    answering.setInterval(5);
    QObject::connect(&answering, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // The file is read while the box is still up, so a test can check what was saved before that
      // box appeared.
      shown.push_back({box->windowTitle(), box->text(), readBytes(listFile)});
      box->button(QMessageBox::Ok)->click();
    });
    answering.start();
    editor->BitBtn1->click();
    return shown;
  }

  fs::path production;
  fs::path listFile;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TEntryThreadForm> editor;
  std::vector<std::unique_ptr<SimulatedMachine>> machines;
};

}  // namespace

TEST_F(EntryThreadForm, AShortFileFillsTheRowsItHasAndTheRestStaysFree) {
  // The file holds 84 bytes: entry 1, a free slot, and only the first 20 bytes of entry 3, which
  // keeps ten bytes of its name.
  writeList(record(1, 0x00123456, "AB", 12, "Navy blue") + FreeSlot +
            record(3, 0, "Z", 0, "ABCDEFGHIJKLMNOPQRST").substr(0, 20));
  open();
  EXPECT_EQ(editor->windowTitle(), "Entry thread list");
  // The grid always has 1000 rows, however short the file is.
  ASSERT_EQ(editor->TL_SG->rowCount(), 1000);
  const QStringList headings{"No.", "Color", "Code", "ThreadNum", "Name"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(editor->TL_SG->horizontalHeaderItem(column)->text(), headings[column]);
  const QStringList first{"1", "0x00123456", "AB", "12", "Navy blue"};
  for (int column = 0; column < 5; ++column) EXPECT_EQ(cell(0, column), first[column]);
  for (int row : {1, 3, 999}) {
    // Free rows show only their number.
    EXPECT_EQ(cell(row, 0), QString::number(row + 1));
    for (int column = 1; column < 5; ++column) EXPECT_TRUE(cell(row, column).isEmpty()) << row << "," << column;
  }
  // Entry 3 was cut after ten bytes of its name: what is there is shown.
  EXPECT_EQ(cell(2, 2), "Z");
  EXPECT_EQ(cell(2, 4), "ABCDEFGHIJ");
}

TEST_F(EntryThreadForm, TheCellEditorsTakeOnlyWhatTheFieldsHold) {
  writeList(std::string(32000, '\0'));
  open();
  type(0, 2, "A-7x");
  type(0, 3, "12a345");
  type(0, 4, "Gold 123456789012345678");
  // Only two characters of the code are taken, and '-' is dropped. ThreadNum keeps four digits and
  // drops the letter. The name drops the space and keeps 20 characters.
  EXPECT_EQ(cell(0, 2), "A7");
  EXPECT_EQ(cell(0, 3), "1234");
  EXPECT_EQ(cell(0, 4), "Gold1234567890123456");
  editor->TL_SG->setCurrentCell(1, 0);
  // Neither the No. column nor the Color column opens an editor when asked.
  editor->TL_SG->editItem(editor->TL_SG->item(1, 0));
  editor->TL_SG->editItem(editor->TL_SG->item(1, 1));
  EXPECT_EQ(openEditor(), nullptr) << "No. and Color are not typed into";
}

TEST_F(EntryThreadForm, WithNoMachineEntrySavesTheListAndThenSaysNoMachineIsReady) {
  // The reserved bytes are not zero, to show that saving keeps them.
  writeList(record(1, 0x00FF00, "G1", 7, "Green", "\x12\x34") + std::string(31968, '\0'));
  open();
  // An empty row that is typed into takes its row number as entry number, here 5, with colour 0.
  type(4, 4, "Cyan");  // an empty row typed into becomes entry 5
  type(0, 2, "G2", true);

  const std::vector<Shown> shown = entry();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Warning");
  EXPECT_EQ(shown[0].text, "You save information file?");
  EXPECT_EQ(shown[1].caption, "ERROR");
  EXPECT_EQ(shown[1].text, "Machine is not ready!");
  // By the time "not ready" is shown, the whole list has already been written.
  const std::string& fileWhenTold = shown[1].file;
  ASSERT_EQ(fileWhenTold.size(), 32000u);
  EXPECT_EQ(fileWhenTold.substr(0, 32), record(1, 0x00FF00, "G2", 7, "Green", "\x12\x34"));
  EXPECT_EQ(fileWhenTold.substr(4 * 32, 32), record(5, 0, "", 0, "Cyan"));
  // Row 2 was never touched, so it stays a free slot.
  EXPECT_EQ(fileWhenTold.substr(32, 32), FreeSlot);
}

TEST_F(EntryThreadForm, AColourAloneKeepsARowFreeAndPureRedIsStoredAsItsBytes) {
  writeList(std::string(32000, '\0'));
  open();
  const auto chooseRed = [this](int row) {
    formtest::whenModalShows<QColorDialog>([](QColorDialog* dialog) {
      dialog->setCurrentColor(QColor(255, 0, 0));
      dialog->accept();
    });
    editor->ThreadListStringGridDblClick(row, TEntryThreadForm::ColorColumn);
  };
  chooseRed(6);
  // Pure red is shown in 0x00BBGGRR form, with red in the low byte.
  EXPECT_EQ(cell(6, 1), "0x0000FF");
  entry();
  // A colour alone does not make a row used, so entry 7 is still saved as a free slot.
  EXPECT_EQ(entryInFile(7), FreeSlot);

  type(6, 4, "Red");
  entry();
  EXPECT_EQ(entryInFile(7), record(7, 0x0000FF, "", 0, "Red"));
  // Byte 2 is the lowest byte of the colour field, which holds red.
  EXPECT_EQ(static_cast<unsigned char>(entryInFile(7)[2]), 255);
}

TEST_F(EntryThreadForm, ARowWhoseFieldsAreAllEmptiedBecomesAFreeSlot) {
  // 32 + 32 + 32 + 31904 = 32000 bytes. Entry 3 holds only the code "Q".
  writeList(FreeSlot + FreeSlot + record(3, 0, "Q", 0, "") + std::string(31904, '\0'));
  open();
  type(2, 2, "", true);
  EXPECT_TRUE(cell(2, 2).isEmpty());
  entry();
  // Clearing its only field leaves every field empty, so the row is saved as a free slot.
  EXPECT_EQ(entryInFile(3), FreeSlot);
}

TEST_F(EntryThreadForm, DeleteFreesTheSelectedRowAndMovesOnExceptOnTheLastRow) {
  std::string list(32000, '\0');
  list.replace(4 * 32, 32, record(5, 0x123456, "D5", 55, "Five"));
  list.replace(999 * 32, 32, record(1000, 0xABCDEF, "DL", 1000, "Last"));
  writeList(list);
  open();
  for (int row : {4, 999}) {
    SCOPED_TRACE(row);
    editor->TL_SG->setCurrentCell(row, 2);
    editor->DeleteList->click();
    for (int column = 1; column < 5; ++column) EXPECT_TRUE(cell(row, column).isEmpty());
    // Delete writes the file at once, without an Entry step.
    EXPECT_EQ(entryInFile(row + 1), FreeSlot);
  }
  // On the last row the selection stays where it was, because there is no next row.
  EXPECT_EQ(editor->TL_SG->currentRow(), 999);
  editor->TL_SG->setCurrentCell(4, 2);
  editor->DeleteList->click();
  // Anywhere else, Delete moves the selection to the next row.
  EXPECT_EQ(editor->TL_SG->currentRow(), 5);
}

TEST_F(EntryThreadForm, CloseAsksWhetherToSave) {
  writeList(std::string(32000, '\0'));
  open();
  type(0, 4, "Kept");
  auto cancelled = answerBox(QMessageBox::Cancel);
  editor->Close->click();
  // Cancel closes the editor as rejected and saves nothing.
  EXPECT_EQ(*cancelled, std::make_pair(QString("Caution"), QString("Do you save ")));
  EXPECT_EQ(editor->result(), QDialog::Rejected);
  EXPECT_EQ(entryInFile(1), FreeSlot);

  open();
  type(0, 4, "Kept");
  answerBox(QMessageBox::Ok);
  editor->Close->click();
  // OK saves the edits and closes the editor as accepted.
  EXPECT_EQ(editor->result(), QDialog::Accepted);
  EXPECT_EQ(entryInFile(1), record(1, 0, "", 0, "Kept"));
}

TEST_F(EntryThreadForm, WithoutAProductionFolderTheListIsEmptyAndNothingIsWritten) {
  fs::remove_all(production);
  TempFolder elsewhere;
  // The configured production folder is moved to a path that does not exist.
  programValues().productionFolder = QString::fromStdString((elsewhere / "missing").string());
  const auto before = readBytes(listFile);
  open();
  EXPECT_TRUE(cell(0, 1).isEmpty());
  type(0, 4, "Lost");
  entry();
  // Entry creates no folder and writes no file, neither at the new path nor at the old one.
  EXPECT_FALSE(fs::exists(elsewhere / "missing"));
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  EXPECT_FALSE(fs::exists(production));
}

TEST_F(EntryThreadForm, EntrySendsPageZeroToEveryReadyMachineAndTellsOfEachBusyOne) {
  std::string list(32000, '\0');
  // Entries 1 to 120 each use n as both colour and thread number, so any slice of the page can be
  // checked against `list`.
  for (std::uint16_t n = 1; n <= 120; ++n) list.replace(32 * (n - 1u), 32, record(n, n, "C", n, "T"));
  writeList(list);
  std::vector<SimulatedProduction*> peers;
  // Each simulated machine connects from its own loopback address, which makes each one a separate
  // machine window.
  for (const char* address : {"127.0.0.2", "127.0.0.3"}) {
    machines.push_back(std::make_unique<SimulatedMachine>());
    peers.push_back(new SimulatedProduction(machines.back().get()));
    machines.back()->setAnswerStatusRequests(false);
    machines.back()->connectToServer(QHostAddress::LocalHost, form->server()->port(),
                                     QHostAddress(QString::fromLatin1(address)));
  }
  ASSERT_TRUE(formtest::waitFor([this] { return form->MachineWindows().size() == 2; }));
  machines[0]->setStateReply("DSN", 0);  // ready
  machines[1]->setStateReply("DSM", 0);  // menu: not ready
  formtest::RecordingBoxes boxes;
  open();
  entry();
  // Page 0 is the first 3200 bytes of the file, which is 100 records of 32 bytes.
  ASSERT_TRUE(formtest::waitFor([&] { return peers[0]->pagesReceived().size() == 1; }));
  EXPECT_EQ(peers[0]->pagesReceived()[0].number, 0);
  EXPECT_EQ(peers[0]->pagesReceived()[0].records, QByteArray::fromStdString(list.substr(0, 3200)));
  // The machine in its menu state gets no page. Instead, one "Machine is busy" box is recorded for
  // it.
  EXPECT_TRUE(peers[1]->pagesReceived().isEmpty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Machine is busy");
}

TEST_F(EntryThreadForm, ThreadColorOpensTheEditorWhileProductionControlIsOn) {
  writeList(record(1, 0x0000FF, "R", 1, "Red") + std::string(31968, '\0'));
  auto seen = std::make_shared<QString>();
  // The editor opens as a modal dialog. The callback reads row 0's name from the file and then
  // rejects the dialog to close it.
  formtest::whenModalShows<TEntryThreadForm>([seen](TEntryThreadForm* opened) {
    *seen = opened->TL_SG->item(0, 4)->text();
    opened->reject();
  });
  form->ThreadColor->trigger();
  EXPECT_EQ(*seen, "Red");
}
