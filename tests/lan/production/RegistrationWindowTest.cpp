// The registration window, offscreen, over a real design opened in the program's viewer, a
// real user thread list and real record files in the production folder of a real main window.
// Threads are assigned by double-clicks in the grid, the number typed into its box.
#include "lan/production/TEntryThreadToPattern.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/formats/DriveKind.h"
#include "lan/designs/viewer/TViewForm.h"
#include "lan/link/forms/TListSelectForm.h"
#include "lan/link/forms/TMainForm.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/DesignRegistrationParts.h"
#include "lan/wiring/DesignViewerParts.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// One entry of the user thread list, written out by hand: entryNo, colour 0x00BBGGRR, code[2],
// threadNum, name[20], reserved[2].
std::string threadEntry(std::uint16_t entryNo, std::uint32_t colour, const std::string& code, std::uint16_t number,
                        const std::string& name) {
  std::string bytes(32, '\0');
  bytes[0] = static_cast<char>(entryNo & 0xFF);
  bytes[1] = static_cast<char>(entryNo >> 8);
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>((colour >> (8 * i)) & 0xFF);
  bytes.replace(6, code.size(), code);
  bytes[8] = static_cast<char>(number & 0xFF);
  bytes[9] = static_cast<char>(number >> 8);
  bytes.replace(10, name.size(), name);
  return bytes;
}

// Tape records (Zorvo form), by hand: [10, -30], [1, 1], a colour change, the end.
const std::string Stitch10Minus30("\x05\x50\x03", 3);
const std::string Stitch1Plus1("\x81\x00\x03", 3);
const std::string ColourChange("\x00\x00\xC3", 3);
const std::string EndRecord("\x00\x00\xF3", 3);

std::string u16le(std::uint16_t value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// The lent values of a design the test opened itself (as the viewer lends its own).
struct LentDesign {
  DesignViewData view;
  FixedDrives volumes;
  std::vector<ColorBlock> blocks;
  StitchList copy;
  std::unique_ptr<ThreadEntryDialogData> lent;

  void lend() {
    DesignViewData& d = view;
    lent = std::make_unique<ThreadEntryDialogData>(ThreadEntryDialogData{
        NeedleDialogData{d.stitches, d.colorBlocks, d.needleColors, d.header, d.needleEntry, d.colorChangeCount,
                         d.colorChangeList, d.colorChangeWorkList, d.designInfo, d.patternInfo, d.cells.needleUse,
                         d.cells.edited, d.cells.settingsChanged, d.cells.needleUseWord, 15, false, d.designPath,
                         volumes},
        blocks, copy});
  }
};

class RegistrationWindow : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    static bool installed = false;
    if (!installed) installDesignRegistrationParts();
    installed = true;
    form = makeForm();
    form->SetProductionControl(true);
    production = dir.path() / "Production";
    fs::create_directories(production / "CommonList");
    programValues().productionFolder = QString::fromStdString(production.string());
    std::string list(32000, '\0');
    list.replace(32 * 1, 32, threadEntry(2, 0x000000FF, "R1", 12, "Red"));
    list.replace(32 * 6, 32, threadEntry(7, 0x0000FF00, "G7", 0, "Green"));
    writeBytes(production / "CommonList" / "UserThreadList.dat", list);
    design = dir.path() / "flower.tap";
    writeBytes(design, Stitch10Minus30 + Stitch1Plus1 + ColourChange + Stitch1Plus1 + Stitch1Plus1 + ColourChange +
                           Stitch10Minus30 + EndRecord);
  }

  void TearDown() override {
    window.reset();
    viewer.reset();
    form.reset();
  }

  // The program's viewer with the design open.
  TViewForm& openViewer() {
    viewer = std::make_unique<TViewForm>(form.get(), QString::fromStdString(design.string()),
                                         designViewerHost(form.get()));
    EXPECT_TRUE(viewer->OpenDesign(QString::fromStdString(design.string())));
    viewer->show();
    return *viewer;
  }

  // The window over the viewer's design, lent as the viewer lends it.
  TEntryThreadToPattern& openWindow() {
    TViewForm& v = viewer ? *viewer : openViewer();
    lentDesign = std::make_unique<LentDesign>();
    lentDesign->view = v.Data();
    lentDesign->lend();
    window = std::make_unique<TEntryThreadToPattern>(designRegistrationHost(), viewer.get());
    window->SetDesign(*lentDesign->lent);
    window->show();
    return *window;
  }

  // A double-click on the thread grid's row of thread n, with block k selected.
  void assign(int block, int thread) {
    QTableWidget* threads = window->ThreadListStringGrid;
    window->PatternList->setCurrentCell(TEntryThreadToPattern::blockRow(block), 0);
    QTableWidgetItem* item = threads->item(TEntryThreadToPattern::threadRow(thread), 0);
    threads->scrollToItem(item);
    const QPoint at = threads->visualItemRect(item).center();
    QTest::mouseClick(threads->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(threads->viewport(), Qt::LeftButton, {}, at);
  }

  QString block(int k, int column) const {
    return window->PatternList->item(TEntryThreadToPattern::blockRow(k), column)->text();
  }

  void typeNumber(const QString& keys) {
    window->edDesignNumber->clear();
    QTest::keyClicks(window->edDesignNumber, keys);
  }

  struct Shown {
    QString caption;
    QString text;
  };
  // "Design Entry", each box answered with the next button of `answers` (then OK).
  std::vector<Shown> enter(std::vector<QMessageBox::StandardButton> answers = {}) {
    std::vector<Shown> shown;
    // Answers every box shown while the click runs (the boxes' own loops run this timer).
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      shown.push_back({box->windowTitle(), box->text()});
      QMessageBox::StandardButton answer = QMessageBox::Ok;
      if (!answers.empty()) {
        answer = answers.front();
        answers.erase(answers.begin());
      }
      box->button(answer)->click();
    });
    watch.start();
    window->SendButton->click();
    watch.stop();
    return shown;
  }

  fs::path dataFile(const std::string& number) const { return production / "DesignData" / (number + ".dat"); }
  fs::path bmpFile(const std::string& number) const { return production / "DesignBMP" / (number + ".bmp"); }

  // Blocks 1 and 3 red (thread 2), block 2 green (thread 7), number FL-001, entered.
  void registerFlower(const QString& number = QStringLiteral("FL-001")) {
    assign(1, 2);
    assign(2, 7);
    assign(3, 2);
    typeNumber(number);
    const auto shown = enter();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Complete Design Entry "));
  }

  TempFolder dir;
  fs::path production;
  fs::path design;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TViewForm> viewer;
  std::unique_ptr<LentDesign> lentDesign;
  std::unique_ptr<TEntryThreadToPattern> window;
};

}  // namespace

// The viewer's "Entry Color List" shows only with production control; it opens the window over
// the viewer's design and the viewer's colour-block list and stitch copy are rebuilt.
TEST_F(RegistrationWindow, TheViewersButtonOpensItWithProductionControl) {
  form->SetProductionControl(false);
  {
    TViewForm off(form.get(), QString(), designViewerHost(form.get()));
    off.show();
    EXPECT_FALSE(off.ThreadColor->isVisible());
  }
  form->SetProductionControl(true);
  TViewForm& v = openViewer();
  EXPECT_TRUE(v.ThreadColor->isVisible());
  EXPECT_TRUE(v.RegistrationBlocks().empty());

  QString caption;
  int rows = -1;
  auto ran = formtest::whenModalShows<TEntryThreadToPattern>(
      [&](TEntryThreadToPattern* opened) {
        caption = opened->windowTitle();
        rows = opened->PatternList->rowCount();
        opened->close();
      },
      10000, &v);
  v.ThreadColor->trigger();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(caption, QStringLiteral("Entry thread to pattern"));
  EXPECT_EQ(rows, 3);
  // One entry per block: its four values, then the block's two sidecar bytes (a default
  // sidecar: zero).
  const DesignViewData& d = v.Data();
  ASSERT_EQ(v.RegistrationBlocks().size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const ColorBlock& entry = v.RegistrationBlocks()[k];
    EXPECT_EQ(entry.color, d.colorBlocks[k].color);
    EXPECT_EQ(entry.firstStitch, d.colorBlocks[k].firstStitch);
    EXPECT_EQ(entry.recordCount, d.colorBlocks[k].recordCount);
    EXPECT_EQ(entry.number, static_cast<int>(k + 1));
    EXPECT_EQ(entry.needle, 0);
    EXPECT_EQ(entry.unused, 0);
  }
  EXPECT_TRUE(v.RegistrationStitchCopy() == d.stitches);
}

// The thread grid from the list file; a double-click assigns the selected thread to the
// selected block; "Auto Increment" moves on to the next block.
TEST_F(RegistrationWindow, ThreadsAreAssignedByDoubleClick) {
  TEntryThreadToPattern& w = openWindow();
  QTableWidget* threads = w.ThreadListStringGrid;
  ASSERT_EQ(threads->rowCount(), 1000);
  EXPECT_EQ(threads->item(1, 0)->text(), QStringLiteral("2"));
  EXPECT_EQ(threads->item(1, 1)->text(), QStringLiteral("0x000000FF"));
  EXPECT_EQ(threads->item(1, 2)->text(), QStringLiteral("R1"));
  EXPECT_EQ(threads->item(1, 3)->text(), QStringLiteral("12"));
  EXPECT_EQ(threads->item(1, 4)->text(), QStringLiteral("Red"));
  EXPECT_EQ(threads->item(6, 3)->text(), QString());  // threadNum 0 is not shown
  EXPECT_EQ(threads->item(2, 1)->text(), QString());  // a free slot

  // Before any assignment: the palette colours, six digits, and no ListNo.
  EXPECT_EQ(block(1, TEntryThreadToPattern::BlockNoColumn), QStringLiteral("1"));
  EXPECT_TRUE(block(1, TEntryThreadToPattern::BlockColorColumn).startsWith(QStringLiteral("0x")));
  EXPECT_EQ(block(1, TEntryThreadToPattern::BlockColorColumn).size(), 8);
  EXPECT_EQ(block(1, TEntryThreadToPattern::ListNoColumn), QString());

  assign(2, 7);
  EXPECT_EQ(block(2, TEntryThreadToPattern::BlockColorColumn), QStringLiteral("0x0000FF00"));
  EXPECT_EQ(block(2, TEntryThreadToPattern::ListNoColumn), QStringLiteral("7"));
  EXPECT_EQ(block(2, TEntryThreadToPattern::BlockCodeColumn), QStringLiteral("G7"));
  EXPECT_EQ(block(2, TEntryThreadToPattern::BlockThreadNumColumn), QString());
  EXPECT_EQ(w.PatternList->currentRow(), 1);

  w.AutoIncrement->setChecked(true);
  assign(1, 2);
  EXPECT_EQ(block(1, TEntryThreadToPattern::ListNoColumn), QStringLiteral("2"));
  EXPECT_EQ(block(1, TEntryThreadToPattern::BlockThreadNumColumn), QStringLiteral("12"));
  EXPECT_EQ(w.PatternList->currentRow(), 1);
  // At the last block there is no next one.
  assign(3, 2);
  EXPECT_EQ(w.PatternList->currentRow(), 2);
}

// Typing into the number box: a slash or a sixteenth character is taken out again.
TEST_F(RegistrationWindow, NumberInput) {
  TEntryThreadToPattern& w = openWindow();
  typeNumber(QStringLiteral("Ab_[1](2) -/x"));
  EXPECT_EQ(w.edDesignNumber->text(), QStringLiteral("Ab_[1](2) -x"));
  typeNumber(QStringLiteral("0123456789ABCDEFG"));
  EXPECT_EQ(w.edDesignNumber->text(), QStringLiteral("0123456789ABCDE"));
  EXPECT_EQ(w.edDesignNumber->cursorPosition(), 15);
}

// "Design Entry" writes the record (its bytes as production control lays them out) and the
// preview picture, drawn in the threads' colours.
TEST_F(RegistrationWindow, ADesignIsRegistered) {
  openWindow();
  registerFlower();
  const std::string bytes = readBytes(dataFile("FL-001"));
  ASSERT_EQ(bytes.size(), 1536u);
  const PatternInfo& info = lentDesign->view.patternInfo;
  EXPECT_EQ(bytes.substr(0, 16), std::string("FL-001") + std::string(10, '\0'));
  EXPECT_EQ(bytes.substr(16, 8), std::string("flower") + std::string(2, '\0'));
  EXPECT_EQ(bytes.substr(80, 2), u16le(static_cast<std::uint16_t>(info.stitches)));
  EXPECT_EQ(bytes.substr(84, 4), std::string("\x01\x00\x00\x00", 4));  // under a minute: 1
  EXPECT_EQ(bytes.substr(88, 2), u16le(static_cast<std::uint16_t>(info.height)));
  EXPECT_EQ(bytes.substr(90, 2), u16le(static_cast<std::uint16_t>(info.width)));
  EXPECT_EQ(bytes.substr(92, 2), u16le(3));
  const std::string path = design.string();
  EXPECT_EQ(bytes.substr(256, path.size() + 1), path + '\0');
  EXPECT_EQ(bytes.substr(512, 8), u16le(2) + u16le(7) + u16le(2) + u16le(0));

  const std::string bmp = readBytes(bmpFile("FL-001"));
  ASSERT_GE(bmp.size(), 2u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP"));
  EXPECT_EQ(picture.size(), QSize(TEntryThreadToPattern::PreviewWidth, TEntryThreadToPattern::PreviewHeight));
  bool red = false;
  bool green = false;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
      red = red || pixel == 0xFF0000;
      green = green || pixel == 0x00FF00;
    }
  EXPECT_TRUE(red);
  EXPECT_TRUE(green);
  EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// The design comes back with its threads and number; a second registration under another
// number makes the pick list offer both, and the one chosen is shown.
TEST_F(RegistrationWindow, AnEarlierRegistrationComesBack) {
  openWindow();
  registerFlower();
  window.reset();

  TEntryThreadToPattern& again = openWindow();
  EXPECT_EQ(again.FoundResult(), DesignRecordResult::Found);
  EXPECT_EQ(again.edDesignNumber->text(), QStringLiteral("FL-001"));
  EXPECT_EQ(block(1, TEntryThreadToPattern::ListNoColumn), QStringLiteral("2"));
  EXPECT_EQ(block(2, TEntryThreadToPattern::ListNoColumn), QStringLiteral("7"));
  EXPECT_EQ(block(2, TEntryThreadToPattern::BlockColorColumn), QStringLiteral("0x0000FF00"));
  EXPECT_EQ(block(2, TEntryThreadToPattern::BlockCodeColumn), QStringLiteral("G7"));
  EXPECT_EQ(block(1, TEntryThreadToPattern::BlockThreadNumColumn), QStringLiteral("12"));
  typeNumber(QStringLiteral("FL-002"));
  assign(2, 2);
  ASSERT_EQ(enter().size(), 1u);
  window.reset();

  QStringList offered;
  auto ran = formtest::whenModalShows<TListSelectForm>([&](TListSelectForm* picker) {
    for (int i = 0; i < picker->ListBox->count(); ++i) offered << picker->ListBox->item(i)->text();
    picker->ListBox->setCurrentRow(1);
    picker->OK->click();
  });
  openWindow();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(offered, (QStringList{QStringLiteral("FL-001"), QStringLiteral("FL-002")}));
  EXPECT_EQ(window->edDesignNumber->text(), QStringLiteral("FL-002"));
  EXPECT_EQ(block(2, TEntryThreadToPattern::ListNoColumn), QStringLiteral("2"));
}

// The search follows the production folder setting: registrations in another folder are not
// found.
TEST_F(RegistrationWindow, TheSearchFollowsTheFolderSetting) {
  openWindow();
  registerFlower();
  window.reset();
  TempFolder other;
  fs::create_directories(other.path() / "DesignData");
  programValues().productionFolder = QString::fromStdString(other.path().string());
  openWindow();
  EXPECT_EQ(window->FoundResult(), DesignRecordResult::NoFiles);
  EXPECT_EQ(window->edDesignNumber->text(), QString());
  window.reset();
  programValues().productionFolder = QString::fromStdString(production.string());
  openWindow();
  EXPECT_EQ(window->FoundResult(), DesignRecordResult::Found);
}

// An existing number is replaced only when the operator says OK; Cancel leaves both the record
// and the picture as they were.
TEST_F(RegistrationWindow, OverwriteIsAsked) {
  openWindow();
  registerFlower();
  const std::string record = readBytes(dataFile("FL-001"));
  const std::string picture = readBytes(bmpFile("FL-001"));
  assign(2, 2);  // all red now: another picture, other threads

  auto shown = enter({QMessageBox::Cancel});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, QStringLiteral("There is an existing design"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Want to overwrite the existing design?"));
  EXPECT_EQ(readBytes(dataFile("FL-001")), record);
  EXPECT_EQ(readBytes(bmpFile("FL-001")), picture);

  shown = enter({QMessageBox::Ok});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, QStringLiteral("Complete Design Entry "));
  EXPECT_EQ(readBytes(dataFile("FL-001")).substr(512, 6), u16le(2) + u16le(2) + u16le(2));
  EXPECT_NE(readBytes(bmpFile("FL-001")), picture);
}

// Refusals: nothing is written after any of them.
TEST_F(RegistrationWindow, Refusals) {
  openWindow();
  // No number.
  assign(1, 2);
  assign(2, 7);
  assign(3, 2);
  auto shown = enter();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, QStringLiteral("Design name abnormal"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Please enter a normal design name"));
  // Block 2 without a thread.
  window.reset();
  openWindow();
  assign(1, 2);
  assign(3, 2);
  typeNumber(QStringLiteral("FL-001"));
  shown = enter();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, QStringLiteral("Improper data"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Please register the thread information"));
  EXPECT_FALSE(fs::exists(production / "DesignData"));
  EXPECT_FALSE(fs::exists(production / "DesignBMP"));
}

// A design of 513 colour blocks, and a path of 256 bytes, are refused with their own texts.
TEST_F(RegistrationWindow, OversizeDesignsAreRefused) {
  openViewer();
  struct Case {
    int blocks;
    std::string path;
    const char* text;
  };
  const Case cases[] = {
      {513, design.string(), "The design has more than 512 colour blocks: it cannot be registered"},
      {3, "/" + std::string(251, 'p') + ".tap", "The design's path is longer than 255 bytes: it cannot be registered"},
  };
  for (const Case& c : cases) {
    window.reset();
    openWindow();
    // The lent design grown to the case's size before the window takes it again.
    window.reset();
    DesignViewData& d = lentDesign->view;
    d.designPath = c.path;
    d.colorBlocks.resize(static_cast<std::size_t>(c.blocks), d.colorBlocks.front());
    d.patternInfo.colorChanges = c.blocks;
    window = std::make_unique<TEntryThreadToPattern>(designRegistrationHost(), viewer.get());
    window->SetDesign(*lentDesign->lent);
    window->show();
    for (int k = 1; k <= c.blocks; ++k) {
      window->PatternList->item(TEntryThreadToPattern::blockRow(k), TEntryThreadToPattern::ListNoColumn)
          ->setText(QStringLiteral("2"));
    }
    typeNumber(QStringLiteral("BIG"));
    const auto shown = enter();
    ASSERT_EQ(shown.size(), 1u) << c.blocks;
    EXPECT_EQ(shown[0].caption, QStringLiteral("Improper data"));
    EXPECT_EQ(shown[0].text, QString::fromLatin1(c.text));
    EXPECT_FALSE(fs::exists(dataFile("BIG")));
  }
}

// Without the production folder: "Design entry failure", and nothing is made anywhere.
TEST_F(RegistrationWindow, NoProductionFolderWritesNothing) {
  openWindow();
  const fs::path missing = dir.path() / "gone" / "Production";
  programValues().productionFolder = QString::fromStdString(missing.string());
  assign(1, 2);
  assign(2, 7);
  assign(3, 2);
  typeNumber(QStringLiteral("FL-001"));
  const auto shown = enter();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, QStringLiteral("Information"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Design entry failure"));
  EXPECT_FALSE(fs::exists(dir.path() / "gone"));
  EXPECT_FALSE(fs::exists(production / "DesignData"));
  programValues().productionFolder = QString::fromStdString(production.string());
}
