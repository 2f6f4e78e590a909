// The production design list offscreen, opened from the main window's design list button over
// real record files in the data folder's production folder, a real thread list and real design
// files.
#include "lan/production/TDesignListForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

#include "lan/link/forms/TMainForm.h"
#include "lan/wiring/DesignListParts.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/lan/production/DesignRecordBytes.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A 10 x 10 square in the DST file form: a 512-byte header, then three-byte records
// (byte 0 bit 0 x+1, bit 1 x-1, bit 2 x+9, bit 3 x-9, bit 4 y-9, bit 5 y+9, bit 6 y-1,
// bit 7 y+1; byte 2 with bits 0 and 1 set) and the end record 00 00 F3.
std::string squareDst() {
  // The header is 512 spaces so the first stitch record starts at byte 512. Each of the four
  // records moves 10 units along one axis, and together they return to the start, closing the
  // square before the end record.
  std::string file(512, ' ');
  file += std::string("\x05\x00\x03", 3);  // x + 10
  file += std::string("\xA0\x00\x03", 3);  // y + 10
  file += std::string("\x0A\x00\x03", 3);  // x - 10
  file += std::string("\x50\x00\x03", 3);  // y - 10
  file += std::string("\x00\x00\xF3", 3);
  return file;
}

// The same red as thread 5 in the thread list written in SetUp. In this QRgb form alpha is the top
// byte, so this value is opaque red, while the thread colour keeps red in its low byte.
constexpr QRgb Red = 0xFFFF0000u;  // thread colour 0x000000FF (0x00BBGGRR)

class DesignListForm : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    // The static flag survives across fixture instances, so the design list parts are installed
    // once per test process and not again for each test.
    static bool installed = false;
    if (!installed) installDesignListParts();
    installed = true;
    production = fs::path(data.filePath(QStringLiteral("data/Production")).toStdString());
    fs::create_directories(production / "DesignData");
    fs::create_directories(production / "CommonList");
    // Two threads: number 5 is red (0x0000FF) and number 1000 is green (0x00FF00). The tests find
    // these by thread number in the records and in the colour grid.
    writeBytes(production / "CommonList" / "UserThreadList.dat",
               designrecord::threadList({{5, 0x0000FF}, {1000, 0x00FF00}}));
    form = makeForm();
    form->SetProductionControl(true);
  }

  // Destroys the main window at the end of each test so the next test starts from a fresh one.
  void TearDown() override { form.reset(); }

  void writeRecord(const std::string& file, const std::string& no, const std::string& name,
                   const std::string& path, std::vector<std::uint16_t> threads = {}) {
    writeBytes(production / "DesignData" / file, designrecord::bytes(no, name, path, std::move(threads)));
  }

  // Opens the list with the main window's button, runs `act` on it and closes it with "Close".
  // False when no list showed.
  bool withList(const std::function<void(TDesignListForm&)>& act) {
    // `shown` stays false if no modal TDesignListForm appears. That is the case when the button
    // shows only a message box, as in the test with no records.
    bool shown = false;
    // The callback runs inside the list's modal loop. Clicking Close ends that loop, so
    // `trigger()` below returns once `act` has run.
    formtest::whenModalShows<TDesignListForm>([&](TDesignListForm* list) {
      shown = true;
      act(*list);
      list->Close->click();
    });
    form->PRD_DesignList->trigger();
    return shown;
  }

  // The first column of each top node, one node per design file, in tree order.
  static QStringList topTexts(const TDesignListForm& list) {
    QStringList texts;
    for (int i = 0; i < list.DL_TreeView->topLevelItemCount(); ++i)
      texts << list.DL_TreeView->topLevelItem(i)->text(0);
    return texts;
  }
  static QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
    return texts;
  }
  // Searches only the second level, where the design numbers sit. It returns the first match, or
  // nullptr when no node has that number, which the deletion tests rely on.
  static QTreeWidgetItem* numberNode(const TDesignListForm& list, const QString& designNo) {
    for (int i = 0; i < list.DL_TreeView->topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = list.DL_TreeView->topLevelItem(i);
      for (int j = 0; j < top->childCount(); ++j)
        if (top->child(j)->text(0) == designNo) return top->child(j);
    }
    return nullptr;
  }
  static int pictureOf(const QTreeWidgetItem* node) {
    return node->data(0, TDesignListForm::PictureRole).toInt();
  }
  // A cell with no item reads as an empty string, not a crash.
  static QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
  }
  // Compares whole ARGB values, so only exact colour matches are counted.
  static int count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
  }
  // Selects a design number and lets the draw timer run out (run at once: no waiting).
  static void select(TDesignListForm& list, QTreeWidgetItem* node) {
    list.DL_TreeView->setCurrentItem(node);
    // Calls the timer's handler directly while it is pending, so the preview is drawn before the
    // next check without running the event loop.
    if (list.DrawTimer->isActive()) list.DrawTimerTimer();
  }

  fs::path production;
  std::unique_ptr<TMainForm> form;
};

TEST_F(DesignListForm, RecordsOfOneDesignFileAreNumbersUnderOneNodeAndAnOversizeFileIsLeftOut) {
  writeRecord("A100.dat", "A100", "Rose", "/designs/rose.tap");
  // One byte more than a record makes B100 oversize, so it must not appear anywhere in the tree.
  writeBytes(production / "DesignData" / "B100.dat",
             designrecord::bytes("B100", "Big", "/designs/big.tap") + "X");
  writeRecord("C100.dat", "C100", "Tulip", "/designs/tulip.dst");
  // D100 shares A100's design path, so it becomes a second number under A100's node. The node
  // keeps the first record's name, "Rose", not "Rose again".
  writeRecord("D100.dat", "D100", "Rose again", "/designs/rose.tap");
  // An empty path still gets a node of its own.
  writeRecord("E100.dat", "E100", "Nowhere", "");
  writeRecord("F100.dat", "F100", "Lily", "/designs/lily.tap");
  const bool shown = withList([&](TDesignListForm& list) {
    EXPECT_EQ(list.windowTitle(), "Design data list");
    // B100 is missing from these top nodes, and the rest follow the record files in order: A, C,
    // E, F.
    EXPECT_EQ(topTexts(list), (QStringList{"Rose", "Tulip", "Nowhere", "Lily"}));
    EXPECT_EQ(childTexts(list.DL_TreeView->topLevelItem(0)), (QStringList{"A100", "D100"}));
    EXPECT_EQ(childTexts(list.DL_TreeView->topLevelItem(1)), (QStringList{"C100"}));
    EXPECT_EQ(childTexts(list.DL_TreeView->topLevelItem(2)), (QStringList{"E100"}));
    EXPECT_EQ(childTexts(list.DL_TreeView->topLevelItem(3)), (QStringList{"F100"}));
    EXPECT_EQ(pictureOf(list.DL_TreeView->topLevelItem(0)), TDesignListForm::DesignFilePicture);
    EXPECT_EQ(pictureOf(numberNode(list, "A100")), TDesignListForm::DesignNumberPicture);
    // With nothing selected, both panels stay hidden and neither Delete nor Send can be used.
    EXPECT_FALSE(list.DrawFrame->isVisible());
    EXPECT_FALSE(list.DP_StringGrid->isVisible());
    EXPECT_FALSE(list.DeleteBtn->isEnabled());
    EXPECT_FALSE(list.SendBtn->isEnabled());
  });
  EXPECT_TRUE(shown);
}

TEST_F(DesignListForm, ADesignNumberShowsItsDataThreadColoursAndAnUpperCaseDstDrawing) {
  TempFolder designs;
  writeBytes(designs / "SQUARE.DST", squareDst());
  const std::string path = (designs / "SQUARE.DST").string();
  designrecord::Fields fields;
  fields.designNo = "SQ-1";
  fields.designName = "Square";
  fields.designPath = path;
  fields.stitchCount = 4;
  fields.sewingMinutes = 2;
  fields.height = 10;
  fields.width = 12;
  fields.threads = {5, 1000};
  // The record is built field by field so each grid value below can be traced to one field.
  writeBytes(production / "DesignData" / "SQ-1.dat", designrecord::bytes(fields));
  const bool shown = withList([&](TDesignListForm& list) {
    select(list, numberNode(list, "SQ-1"));
    EXPECT_TRUE(list.DrawFrame->isVisible());
    EXPECT_TRUE(list.DP_StringGrid->isVisible());
    EXPECT_TRUE(list.DeleteBtn->isEnabled());
    ASSERT_EQ(list.DP_StringGrid->rowCount(), 8);
    const QStringList headings{"Design code", "Design name", "Total stitch", "Estimated time(m)",
                               "Size Y",      "Size X",      "Color change", "Design path"};
    // "Color change" is 2 because the record lists two threads.
    const QStringList values{"SQ-1", "Square", "4", "2", "10", "12", "2", QString::fromStdString(path)};
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(cell(list.DP_StringGrid, row, 0), headings[row]);
      EXPECT_EQ(cell(list.DP_StringGrid, row, 1), values[row]) << row;
    }
    ASSERT_EQ(list.DC_StringGrid->rowCount(), 2);
    EXPECT_EQ(cell(list.DC_StringGrid, 0, 0), "1");
    EXPECT_EQ(cell(list.DC_StringGrid, 0, 1), "0x00FF");
    EXPECT_EQ(cell(list.DC_StringGrid, 1, 0), "2");
    EXPECT_EQ(cell(list.DC_StringGrid, 1, 1), "0xFF00");

    // The square, 10 x 10 units, magnified by the largest whole factor keeping it inside the
    // box, centred, its top at the top margin; drawn in thread 5's red.
    const QImage& image = list.PreviewImage();
    const int w = image.width(), h = image.height();
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 20);
    // Finds the largest whole scale at which the 10-unit square stays strictly inside both sides.
    // For example, with w=200 and h=150 the loop stops at s=14, because 10*15 is not less than
    // 150.
    int s = 1;
    while (10 * (s + 1) < w && 10 * (s + 1) < h) ++s;
    // The centring offset is rounded down to a multiple of s. With w=200 and s=14: (200-140)/2 =
    // 30, then 30/14*14 = 28. With h=150: (150-140)/2 = 5, which rounds down to 0, so the top sits
    // at 0.
    const int left = ((w - 10 * s) / 2) / s * s;
    const int top = ((h - 10 * s) / 2) / s * s;
    // The first record, x+10, runs along the bottom edge at top+10s, since the image's y grows
    // downward while the design's y+ goes up.
    EXPECT_EQ(image.pixel(left + 5 * s, top + 10 * s), Red);  // the first stitch, along the bottom
    EXPECT_EQ(image.pixel(left + 10 * s, top + 5 * s), Red);  // up the right side
    // The centre of the square is never stitched, so it stays background white.
    EXPECT_EQ(image.pixel(left + 5 * s, top + 5 * s), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));  // the frame
    EXPECT_EQ(image.pixel(w - 1, h - 1), qRgb(0, 0, 0));
  });
  EXPECT_TRUE(shown);
}

TEST_F(DesignListForm, ThreadNumberZeroOrPastTheListIsANoThreadSwatch) {
  TempFolder designs;
  writeBytes(designs / "sq.dst", squareDst());
  // Thread 0 and thread 1001 are not in the list, which holds numbers 5 and 1000. Only the third
  // entry, 5, resolves to a colour.
  writeRecord("N1.dat", "N1", "None", (designs / "sq.dst").string(), {0, 1001, 5});
  const bool shown = withList([&](TDesignListForm& list) {
    select(list, numberNode(list, "N1"));
    ASSERT_EQ(list.DC_StringGrid->rowCount(), 3);
    for (int row : {0, 1}) {
      // Both unknown threads are marked with NoThreadRole and left without text, rather than
      // showing a colour code.
      EXPECT_TRUE(list.DC_StringGrid->item(row, 1)->data(TDesignListForm::NoThreadRole).toBool()) << row;
      EXPECT_EQ(cell(list.DC_StringGrid, row, 1), "") << row;
    }
    EXPECT_FALSE(list.DC_StringGrid->item(2, 1)->data(TDesignListForm::NoThreadRole).toBool());
    EXPECT_EQ(cell(list.DC_StringGrid, 2, 1), "0x00FF");
    // The square's block has no thread: drawn, but not in any thread's colour.
    EXPECT_EQ(count(list.PreviewImage(), Red), 0);
    // The stitches are still drawn, but in qRgb(6, 0, 0) instead of red.
    EXPECT_GT(count(list.PreviewImage(), qRgb(6, 0, 0)), 0);
  });
  EXPECT_TRUE(shown);
}

TEST_F(DesignListForm, AnUnreadableDesignSaysErrorFormatOnACleanBoxAndKeepsTheRecordsData) {
  TempFolder designs;
  writeBytes(designs / "sq.dst", squareDst());
  writeBytes(designs / "notes.txt", "plain text, no stitches");
  writeRecord("A.dat", "A", "Good", (designs / "sq.dst").string(), {5});
  writeRecord("B.dat", "B", "Text", (designs / "notes.txt").string(), {1000});
  writeRecord("C.dat", "C", "Empty", "", {5});
  const bool shown = withList([&](TDesignListForm& list) {
    select(list, numberNode(list, "A"));
    // A drawing must be on view first, so that the checks below show it was replaced.
    ASSERT_GT(count(list.PreviewImage(), Red), 0);
    // B points to a text file with no stitches, and C has no path at all. Each still shows its own
    // thread colour from the record.
    for (const auto& [no, colour] : {std::pair{"B", "0xFF00"}, std::pair{"C", "0x00FF"}}) {
      select(list, numberNode(list, no));
      // The record's colours are shown all the same.
      EXPECT_EQ(cell(list.DC_StringGrid, 0, 1), colour) << no;
      EXPECT_TRUE(list.DrawFrame->isVisible()) << no;
      EXPECT_EQ(cell(list.DP_StringGrid, 0, 1), no);
      EXPECT_EQ(count(list.PreviewImage(), Red), 0) << no << ": the design shown before is gone";
      const int white = count(list.PreviewImage(), qRgb(255, 255, 255));
      // The one-pixel frame's pixel count, counting each corner once. For a 200 x 150 image that
      // is 2*(350)-4 = 696.
      const int frame = 2 * (list.PreviewImage().width() + list.PreviewImage().height()) - 4;
      // Fewer white pixels than the space inside the frame means something is drawn on the cleared
      // box, which is the error text.
      EXPECT_LT(white, list.PreviewImage().width() * list.PreviewImage().height() - frame)
          << no << ": no text";
    }
  });
  EXPECT_TRUE(shown);
}

TEST_F(DesignListForm, ADesignFileNodeHidesThePanelsAndARecordGoneBadCanOnlyBeDeleted) {
  TempFolder designs;
  writeBytes(designs / "sq.dst", squareDst());
  const std::string path = (designs / "sq.dst").string();
  writeRecord("A.dat", "A", "Square", path, {5});
  writeRecord("B.dat", "B", "Square", path, {5});
  const bool shown = withList([&](TDesignListForm& list) {
    select(list, numberNode(list, "A"));
    EXPECT_TRUE(list.DP_StringGrid->isVisible());
    EXPECT_GT(count(list.PreviewImage(), Red), 0);
    // Selecting a design file node hides all three panels and disables Delete. It also leaves the
    // data grid at a single row.
    list.DL_TreeView->setCurrentItem(list.DL_TreeView->topLevelItem(0));
    EXPECT_FALSE(list.DrawFrame->isVisible());
    EXPECT_FALSE(list.DP_StringGrid->isVisible());
    EXPECT_FALSE(list.DC_StringGrid->isVisible());
    EXPECT_FALSE(list.DeleteBtn->isEnabled());
    EXPECT_EQ(list.DP_StringGrid->rowCount(), 1);

    // B grows past a record while the window is open.
    select(list, numberNode(list, "A"));
    // B is rewritten one byte over a record while the list is open. Selecting it rereads the file
    // and finds it unreadable.
    writeBytes(production / "DesignData" / "B.dat", designrecord::bytes("B", "Square", path, {5}) + "X");
    QTreeWidgetItem* b = numberNode(list, "B");
    select(list, b);
    EXPECT_EQ(pictureOf(b), TDesignListForm::UnreadablePicture);
    EXPECT_EQ(count(list.PreviewImage(), Red), 0) << "another record's design stays on view";
    EXPECT_TRUE(list.DeleteBtn->isEnabled());
    EXPECT_FALSE(list.DP_StringGrid->isVisible());
    // Moving away and back must not lose the unreadable state: Delete stays enabled for B.
    list.DL_TreeView->setCurrentItem(list.DL_TreeView->topLevelItem(0));
    list.DL_TreeView->setCurrentItem(b);
    EXPECT_TRUE(list.DeleteBtn->isEnabled()) << "an unreadable record can be deleted";
  });
  EXPECT_TRUE(shown);
}

TEST_F(DesignListForm, DeletingAsksFirstAndTheLastNumberOfADesignFileLeavesItsNode) {
  writeRecord("A.dat", "A", "Rose", "/designs/rose.tap");
  writeRecord("B.dat", "B", "Tulip", "/designs/tulip.tap");
  const bool shown = withList([&](TDesignListForm& list) {
    select(list, numberNode(list, "A"));
    QString caption, text;
    formtest::whenModalShows<QMessageBox>(
        [&](QMessageBox* box) {
          caption = box->windowTitle();
          text = box->text();
          box->button(QMessageBox::Cancel)->click();
        },
        10000, &list);
    list.DeleteBtn->click();
    EXPECT_EQ(caption, "Order design data delete");
    EXPECT_EQ(text, "Sure?");
    // Cancel leaves both the file and its tree node in place.
    EXPECT_TRUE(fs::exists(production / "DesignData" / "A.dat")) << "Cancel deletes nothing";
    ASSERT_NE(numberNode(list, "A"), nullptr);

    formtest::whenModalShows<QMessageBox>(
        [](QMessageBox* modal) { modal->button(QMessageBox::Ok)->click(); }, 10000,
        &list);
    list.DeleteBtn->click();
    EXPECT_FALSE(fs::exists(production / "DesignData" / "A.dat"));
    EXPECT_TRUE(fs::exists(production / "DesignData" / "B.dat"));
    EXPECT_EQ(numberNode(list, "A"), nullptr);
    // The "Rose" node stays even though it now has no numbers. Only A's number node is removed.
    EXPECT_EQ(topTexts(list), (QStringList{"Rose", "Tulip"}));
    EXPECT_EQ(list.DL_TreeView->topLevelItem(0)->childCount(), 0);
  });
  EXPECT_TRUE(shown);
}

TEST_F(DesignListForm, ARecordThatCannotBeDeletedStaysListedAndTheOperatorIsTold) {
  writeRecord("A.dat", "A", "Rose", "/designs/rose.tap");
  std::vector<std::pair<QString, QString>> boxes;
  const bool shown = withList([&](TDesignListForm& list) {
    select(list, numberNode(list, "A"));
    // Something that cannot be removed stands where the record was.
    fs::remove(production / "DesignData" / "A.dat");
    // A non-empty directory now has A.dat's name, so removing it as a file fails.
    fs::create_directories(production / "DesignData" / "A.dat" / "inside");
    // A polling timer is used because two boxes follow each other, the confirmation and then the
    // error. Each is answered with OK when it becomes the active modal widget.
    QTimer answering;
    answering.setInterval(5);
    QObject::connect(&answering, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      boxes.emplace_back(box->windowTitle(), box->text());
      box->button(QMessageBox::Ok)->click();
    });
    answering.start();
    list.DeleteBtn->click();
    answering.stop();
    // After the failure the record stays listed and can still be deleted.
    EXPECT_NE(numberNode(list, "A"), nullptr);
    EXPECT_TRUE(list.DeleteBtn->isEnabled());
  });
  EXPECT_TRUE(shown);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].second, "Sure?");
  EXPECT_EQ(boxes[1].first, "ERROR");
  EXPECT_EQ(boxes[1].second, "The design data could not be deleted.");
}

TEST_F(DesignListForm, ARecordDeletedByNameIsTheFileItWasReadFrom) {
  // The file name and the design number inside differ: the file listed is the one deleted.
  writeRecord("renamed.dat", "ORIG", "Rose", "/designs/rose.tap");
  writeRecord("ORIG.dat", "OTHER", "Tulip", "/designs/tulip.tap");
  const bool shown = withList([&](TDesignListForm& list) {
    select(list, numberNode(list, "ORIG"));
    formtest::whenModalShows<QMessageBox>(
        [](QMessageBox* modal) { modal->button(QMessageBox::Ok)->click(); }, 10000,
        &list);
    list.DeleteBtn->click();
  });
  EXPECT_TRUE(shown);
  // Only the file the selected record was read from is deleted, not a file named after its design
  // number.
  EXPECT_FALSE(fs::exists(production / "DesignData" / "renamed.dat"));
  EXPECT_TRUE(fs::exists(production / "DesignData" / "ORIG.dat"));
}

// SetUp creates an empty DesignData folder, so the button finds no records. It shows a message box
// and opens no list.
TEST_F(DesignListForm, WithoutRecordsTheButtonSaysSoAndOpensNothing) {
  QString caption, text;
  formtest::whenModalShows<QMessageBox>([&](QMessageBox* box) {
    caption = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  form->PRD_DesignList->trigger();
  EXPECT_EQ(caption, "Not found");
  EXPECT_EQ(text, "Design data not found.");
}

}  // namespace

namespace {

TEST(DesignListFormAlone, RecordsGoneBeforeTheWindowOpensAreSaidAndTheWindowCloses) {
  TempFolder production;
  std::filesystem::create_directories(production / "DesignData");
  // The list is built straight on a production folder with an empty DesignData, without going
  // through the main window.
  TDesignListForm list{ProductionFolder(production.path())};
  QString text;
  formtest::whenModalShows<QMessageBox>(
      [&](QMessageBox* box) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
      },
      10000, &list);
  // `exec()` shows the "not found" box and then ends the dialog as rejected with an empty tree.
  EXPECT_EQ(list.exec(), QDialog::Rejected);
  EXPECT_EQ(text, "Design data not found.");
  EXPECT_EQ(list.DL_TreeView->topLevelItemCount(), 0);
}

}  // namespace
