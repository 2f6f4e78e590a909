// Placing designs and letters in the layout window, as the operator does it: letters typed into
// the window from a letters folder the test writes (real TAP records, loaded through the real
// zvTap.so by the real binder), Backspace and its undo, Import, drops, the file list, and the
// file pane following the stored folders. A real window, offscreen; keys go to the window's
// platform window as the keyboard's do; the message boxes recorded.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/services/QtSettingsStore.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/ui/LanMessageBoxes.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TreeNameInView.h"

namespace {

using P = ArrangerProbe;
namespace fs = std::filesystem;

const QString NoFileText = QStringLiteral("This file no exists.");
const QString WarningCaption = QStringLiteral("Warning");

// A letter of TAP records: `across` stitches of +10 in x (x+9 x+1: 05 00 03), one of +10 in y
// (y+9 y+1: A0 00 03) and the end (00 00 F3). Its design is across x 10 wide and 10 high.
std::string letterBytes(int across) {
  std::string bytes;
  for (int n = 0; n < across; ++n) bytes += std::string("\x05\x00\x03", 3);
  bytes += std::string("\xA0\x00\x03", 3);
  bytes += std::string("\x00\x00\xF3", 3);
  return bytes;
}

// The window's picture for the review, when ZV_SCREENSHOT_DIR names a folder.
void saveScreenshot(QWidget& window) {
  const QByteArray folder = qgetenv("ZV_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/arranger_place.") +
                     QString::fromLatin1(test->name()) + QStringLiteral(".png"));
}

void store(SettingKey key, const std::string& value) {
  const auto settings = openLanSettings();
  writeString(*settings, key, value);
}

std::string stored(SettingKey key) {
  const auto settings = openLanSettings();
  return readString(*settings, key, "(absent)");
}

// Makes `folder` the current folder until the end of the scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path previous_;
};

std::string withSlash(const fs::path& folder) { return folder.string() + "/"; }

// The file names (without folders) of a line's objects, in order.
std::vector<std::string> namesOf(const TEmbLines& line) {
  std::vector<std::string> names;
  for (const auto& object : line.Objects())
    names.push_back(fs::path(object->GetFileName()).filename().string());
  return names;
}

class ArrangerPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto settings = openLanSettings();
    settings->remove(LanSettings::DesignFolder.section, LanSettings::DesignFolder.name);
    settings->remove(LanSettings::LetterFolder.section, LanSettings::LetterFolder.name);
    fs::create_directory(letters);
    writeBytes(letters / "Upper_A.tap", letterBytes(2));
    writeBytes(letters / "Upper_B.tap", letterBytes(3));
    writeBytes(letters / "Upper_C.tap", letterBytes(4));
    writeBytes(letters / "Upper_D.tap", letterBytes(5));
    writeBytes(letters / "Number_5.tap", letterBytes(6));
    writeBytes(letters / "Space.tap", letterBytes(1));
    writeBytes(letters / "SpaceV.tap", letterBytes(7));
  }
  void TearDown() override {
    if (window) P::modified(*window) = false;
    window.reset();
  }

  TfrmArranger& open() {
    window = std::make_unique<TfrmArranger>();
    P::plugins_(*window) = PluginBinder(ZV_PLUGIN_DIR);
    window->show();
    return *window;
  }

  // Keys as the keyboard gives them: to the window's platform window.
  void type(const std::string& text) {
    for (const char c : text) QTest::keyClick(window->windowHandle(), c);
  }
  void press(Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

  const TEmbLines* line() { return P::currentLine(*window); }
  std::size_t lineCount() { return P::lineList(*window) ? P::lineList(*window)->size() : 0; }

  TempFolder temp;
  fs::path letters = temp / "letters";
  formtest::RecordingBoxes boxes;
  std::unique_ptr<TfrmArranger> window;
};

// ---- typing letters

TEST_F(ArrangerPlace, AWordTypedMakesOneLineWithItsLettersInTypingOrder) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  type("ABC");
  ASSERT_EQ(lineCount(), 1u);
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap", "Upper_C.tap"}));
  // Each letter loaded whole through the tape plug-in: 2, 3 and 4 stitches of 10 across.
  EXPECT_EQ(line()->Objects()[0]->GetWidth(), 20);
  EXPECT_EQ(line()->Objects()[1]->GetWidth(), 30);
  EXPECT_EQ(line()->Objects()[2]->GetWidth(), 40);
  EXPECT_EQ(line()->Objects()[0]->GetFileName(), (letters / "Upper_A.tap").string());
  EXPECT_TRUE(P::modified(w));
  EXPECT_FALSE(P::exported(w));
  EXPECT_EQ(P::selectedObject(w), nullptr);
  // One addition recorded for each letter; the Import dialog would propose the last one.
  ASSERT_NE(P::undoHistory(w), nullptr);
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 3);
  ASSERT_NE(P::placedName(w), nullptr);
  EXPECT_EQ(P::placedName(w)->MakePath(), (letters / "Upper_C.tap").string());
  EXPECT_TRUE(boxes.boxes.empty());
  if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR")) {
    // The picture shows the word filling the view and the letters folder in the pane.
    QSignalSpy listed(P::fileModel(w), &QFileSystemModel::directoryLoaded);
    QSignalSpy sorted(P::fileModel(w), &QAbstractItemModel::layoutChanged);
    P::rgbSelectFolderItems(w)->button(1)->click();
    listed.wait(2000);
    sorted.wait(2000);
    w.tbtnZoomAllClick();
    saveScreenshot(w);
  }

  // Undo takes the letters back one by one, the line with the last of them.
  w.tbtnUndoClick();
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap"}));
  w.tbtnUndoClick();
  w.tbtnUndoClick();
  EXPECT_EQ(lineCount(), 0u);
}

TEST_F(ArrangerPlace, ANewLineStartsAtThePlacePointInLayoutUnits) {
  store(LanSettings::LetterFolder, withSlash(letters));
  // The place point times the zoom, each coordinate truncated, plus the view's top-left corner.
  struct Case {
    LayoutPoint placePoint;
    double zoom;
    LayoutPoint topLeft;
    LayoutPoint expected;
  };
  const Case cases[] = {
      // (30 x 2.5 + 100, 40 x 2.5 + 200).
      {{30, 40}, 2.5, {100, 200}, {175, 300}},
      // trunc(77.5) - 100 and trunc(82.5) - 300: truncated before the corner is added.
      {{31, 33}, 2.5, {-100, -300}, {-23, -218}},
  };
  for (const Case& c : cases) {
    TfrmArranger& w = open();
    P::mouse(w).placePoint = c.placePoint;
    P::view(w).zoomFactor = c.zoom;
    P::view(w).viewWindow = {c.topLeft.x, c.topLeft.y, c.topLeft.x + 1000, c.topLeft.y + 1000};
    type("A");
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(P::mouse(w).editPoint, c.expected);
    EXPECT_EQ(line()->GetArchPoint(), c.expected);
    P::modified(w) = false;
  }
}

TEST_F(ArrangerPlace, ALetterTypedWithTheSecondSelectedGoesBeforeItAndTheSecondStaysSelected) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  type("AB");
  TEmbLines* current = P::currentLine(w);
  ASSERT_NE(current, nullptr);
  current->SelectByIndex(2);
  const TEmbroidery* second = current->GetSelected();
  type("C");
  EXPECT_EQ(namesOf(*current), (std::vector<std::string>{"Upper_A.tap", "Upper_C.tap", "Upper_B.tap"}));
  EXPECT_EQ(current->GetSelected(), second);
  type("D");
  EXPECT_EQ(namesOf(*current),
            (std::vector<std::string>{"Upper_A.tap", "Upper_C.tap", "Upper_D.tap", "Upper_B.tap"}));
  EXPECT_EQ(current->SelectedIndex(), 4);
  EXPECT_EQ(current->GetSelected(), second);
  // Undo takes the inserted letter out of the middle.
  w.tbtnUndoClick();
  EXPECT_EQ(namesOf(*P::currentLine(w)),
            (std::vector<std::string>{"Upper_A.tap", "Upper_C.tap", "Upper_B.tap"}));
}

TEST_F(ArrangerPlace, TheLetterFileIsFoundInAnotherLetterCase) {
  const fs::path folder = temp / "shouting";
  fs::create_directory(folder);
  writeBytes(folder / "UPPER_A.TAP", letterBytes(2));
  writeBytes(folder / "lower_a.Tap", letterBytes(3));
  store(LanSettings::LetterFolder, withSlash(folder));
  open();
  type("Aa");
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"UPPER_A.TAP", "lower_a.Tap"}));
}

TEST_F(ArrangerPlace, LettersComeFromTheLettersFolderElseFromTheDesignsFolder) {
  const fs::path designs = temp / "designs";
  fs::create_directory(designs);
  writeBytes(designs / "Upper_A.tap", letterBytes(9));
  struct Case {
    const char* label;
    std::string letterFolder;  // empty: not stored
    std::string designFolder;
    const char* placed;  // the folder the letter came from, or nullptr for nothing placed
  };
  const Case cases[] = {
      {"letters folder", withSlash(letters), withSlash(designs), "letters"},
      {"letters folder stored without '/'", letters.string(), withSlash(designs), "letters"},
      {"letters folder unset", "", withSlash(designs), "designs"},
      {"letters folder \"0\"", "0", withSlash(designs), "designs"},
      {"neither registered", "", "", nullptr},
      {"both \"0\"", "0", "0", nullptr},
      // A registered letters folder that has gone is not replaced by the designs folder.
      {"letters folder gone", (temp / "gone/").string(), withSlash(designs), nullptr},
      {"designs folder gone", "0", (temp / "gone/").string(), nullptr},
  };
  for (const Case& c : cases) {
    const auto settings = openLanSettings();
    settings->remove(LanSettings::DesignFolder.section, LanSettings::DesignFolder.name);
    settings->remove(LanSettings::LetterFolder.section, LanSettings::LetterFolder.name);
    if (!c.letterFolder.empty()) store(LanSettings::LetterFolder, c.letterFolder);
    if (!c.designFolder.empty()) store(LanSettings::DesignFolder, c.designFolder);
    open();
    type("A");
    if (c.placed) {
      ASSERT_NE(line(), nullptr) << c.label;
      ASSERT_EQ(line()->GetObjectCount(), 1) << c.label;
      EXPECT_EQ(fs::path(line()->Objects()[0]->GetFileName()).parent_path().filename(), c.placed) << c.label;
    } else {
      EXPECT_EQ(lineCount(), 0u) << c.label;
      EXPECT_EQ(P::undoHistory(*window), nullptr) << c.label;
      EXPECT_FALSE(P::modified(*window)) << c.label;
    }
    EXPECT_TRUE(boxes.boxes.empty()) << c.label;
    window.reset();
  }
}

TEST_F(ArrangerPlace, AStoredFolderIsNeverTakenRelativeToTheCurrentFolder) {
  // "letters" names the letters folder only when read from the temporary folder.
  const CurrentFolder inTemp(temp.path());
  for (const SettingKey key : {LanSettings::LetterFolder, LanSettings::DesignFolder}) {
    store(key, "letters/");
    open();
    type("A");
    EXPECT_EQ(lineCount(), 0u) << key.section;
    window.reset();
    store(key, "0");
  }
}

TEST_F(ArrangerPlace, SpaceTakesTheSpaceOfTheLinesDirectionAndOtherCharactersAreSilent) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  // Unmapped characters, and a mapped one whose file is missing ("Z", "7", "-"), do nothing.
  type("@_*Z7-");
  EXPECT_EQ(lineCount(), 0u);
  EXPECT_FALSE(P::modified(w));
  type(" ");
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Space.tap"}));
  window.reset();

  // A line running down takes the vertical space.
  TfrmArranger& down = open();
  P::rgpDirectionItems(down)->button(1)->click();
  ASSERT_EQ(P::direction(down), 1);
  type(" 5");
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"SpaceV.tap", "Number_5.tap"}));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArrangerPlace, KeysBelongToTheStepEditFilterBoxAndFolderTreeWhileTheyHaveTheFocus) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  type("A");
  ASSERT_EQ(line()->GetObjectCount(), 1);

  // The step edit gets the digit and the Backspace; the layout gets neither.
  QLineEdit* step = P::edViewMoveValue(w);
  step->setFocus();
  ASSERT_EQ(w.focusWidget(), step);
  step->selectAll();
  type("5");
  EXPECT_EQ(step->text(), QStringLiteral("5"));
  press(Qt::Key_Backspace);
  EXPECT_EQ(line()->GetObjectCount(), 1);
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1);

  for (QWidget* control :
       {static_cast<QWidget*>(P::FilterComboBox1(w)), static_cast<QWidget*>(P::DirectoryListBox1(w))}) {
    control->setFocus();
    ASSERT_EQ(w.focusWidget(), control);
    // Each key on its own: a letter placed and then taken away by the Backspace would look the same.
    type("B");
    EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap"}))
        << control->objectName().toStdString();
    press(Qt::Key_Backspace);
    EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap"}))
        << control->objectName().toStdString();
    EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1) << control->objectName().toStdString();
  }
}

TEST_F(ArrangerPlace, ATypedKeyStillReachesTheControlWithTheFocus) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  // A space on the check box places the space letter, once, and toggles the box.
  QCheckBox* box = P::chbxSetStartEndToCenter(w);
  box->setFocus();
  ASSERT_EQ(w.focusWidget(), box);
  ASSERT_TRUE(box->isChecked());
  type(" ");
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Space.tap"}));
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(P::centreStartEnd(w));
}

TEST_F(ArrangerPlace, AWindowShownAgainTakesEachKeyOnce) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  // The program hides the window and shows it again many times.
  for (int showing = 0; showing < 3; ++showing) {
    w.hide();
    w.show();
  }
  type("A");
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap"}));
}

TEST_F(ArrangerPlace, EscDoesNothing) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  type("AB");
  press(Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(boxes.questions.empty());
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap"}));
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 2);
}

// ---- Backspace

TEST_F(ArrangerPlace, BackspaceWithNothingSelectedRemovesTheLastObjectAndUndoBringsItBack) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  type("ABC");
  P::modified(w) = false;
  press(Qt::Key_Backspace);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap"}));
  EXPECT_TRUE(P::modified(w));
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 4);
  w.tbtnUndoClick();
  EXPECT_EQ(namesOf(*P::currentLine(w)),
            (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap", "Upper_C.tap"}));
}

TEST_F(ArrangerPlace, BackspaceOnTheOnlyObjectRemovesTheLineAndUndoBringsBothBack) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  type("A");
  // A turn was under way: it ends with the line.
  P::mouse(w).dragKind = 1;
  P::mouse(w).editMode = 1;
  P::pbxView(w)->setCursor(Qt::CrossCursor);
  press(Qt::Key_Backspace);
  EXPECT_EQ(lineCount(), 0u);
  EXPECT_NE(P::lineList(w), nullptr);
  EXPECT_EQ(P::currentLine(w), nullptr);
  EXPECT_EQ(P::selectedObject(w), nullptr);
  EXPECT_EQ(P::mouse(w).dragKind, 10);
  EXPECT_EQ(P::mouse(w).editMode, 0);
  EXPECT_EQ(P::pbxView(w)->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(P::modified(w));

  w.tbtnUndoClick();
  ASSERT_EQ(lineCount(), 1u);
  ASSERT_NE(P::currentLine(w), nullptr);
  EXPECT_EQ(namesOf(*P::currentLine(w)), (std::vector<std::string>{"Upper_A.tap"}));

  // With no line left, Backspace does nothing at all.
  w.tbtnUndoClick();
  ASSERT_EQ(lineCount(), 0u);
  P::modified(w) = false;
  const int recorded = P::undoHistory(w)->UndoCount();
  press(Qt::Key_Backspace);
  EXPECT_FALSE(P::modified(w));
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), recorded);
}

TEST_F(ArrangerPlace, BackspaceWithAnObjectSelectedRemovesTheOneBeforeIt) {
  store(LanSettings::LetterFolder, withSlash(letters));
  TfrmArranger& w = open();
  type("ABC");
  TEmbLines* current = P::currentLine(w);

  // The first selected: nothing before it, nothing removed or recorded; still modified.
  current->SelectByIndex(1);
  P::selectedObject(w) = current->GetSelected();
  P::modified(w) = false;
  press(Qt::Key_Backspace);
  EXPECT_EQ(namesOf(*current), (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap", "Upper_C.tap"}));
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 3);
  EXPECT_TRUE(P::modified(w));

  // The third selected: the second goes, the third stays selected.
  current->SelectByIndex(3);
  TEmbroidery* third = current->GetSelected();
  P::selectedObject(w) = third;
  press(Qt::Key_Backspace);
  EXPECT_EQ(namesOf(*current), (std::vector<std::string>{"Upper_A.tap", "Upper_C.tap"}));
  EXPECT_EQ(current->GetSelected(), third);
  EXPECT_EQ(P::selectedObject(w), third);
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 4);

  w.tbtnUndoClick();
  EXPECT_EQ(namesOf(*P::currentLine(w)),
            (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap", "Upper_C.tap"}));
}

// ---- placing files

TEST_F(ArrangerPlace, APathWithDoubledSeparatorsIsPlacedUnderItsSinglePath) {
  TfrmArranger& w = open();
  w.PlaceDesignFile(letters.string() + "//Upper_B.tap");
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(line()->Objects()[0]->GetFileName(), (letters / "Upper_B.tap").string());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArrangerPlace, AMissingFileShowsTheMessageAndPlacesNothing) {
  TfrmArranger& w = open();
  w.PlaceDesignFile((letters / "Upper_Q.tap").string());
  // A folder is no design file either.
  w.PlaceDesignFile(letters.string());
  const formtest::RecordedBox expected{MessageBoxKind::Icon::Warning, WarningCaption, NoFileText};
  EXPECT_EQ(boxes.boxes, (std::vector<formtest::RecordedBox>{expected, expected}));
  EXPECT_EQ(lineCount(), 0u);
  EXPECT_FALSE(P::modified(w));
  EXPECT_EQ(P::placedName(w), nullptr);
  EXPECT_EQ(P::undoHistory(w), nullptr);
}

// The layout tells in the platform's standard box, as it asks its questions: in the program as
// it runs (with its own boxes, whose button says "Ok") a file that is not there and one that
// is not placed each show a "Warning" box whose one button is "OK".
TEST_F(ArrangerPlace, ItsNoticesAreTheStandardBoxWithItsOK) {
  useLanMessageBoxes();
  writeBytes(letters / "logo.xyz", letterBytes(2));
  TfrmArranger& w = open();
  for (const fs::path& file : {letters / "Upper_Q.tap", letters / "logo.xyz"}) {
    SCOPED_TRACE(file.string());
    QString caption;
    QStringList buttons;
    const auto shown = formtest::whenModalShows([&](QWidget* box) {
      caption = box->windowTitle();
      for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->isVisible()) buttons << button->text();
      box->close();
    });
    w.PlaceDesignFile(file.string());
    EXPECT_TRUE(*shown);
    EXPECT_EQ(caption.toStdString(), WarningCaption.toStdString());
    EXPECT_EQ(buttons.join(u'|').toStdString(), "OK");
  }
}

// A file that exists but is no design the layout reads places nothing and says why: its kind,
// or that the reader of its kind is not there.
TEST_F(ArrangerPlace, AFileThatDoesNotLoadPlacesNothingAndSaysWhy) {
  writeBytes(letters / "logo.xyz", letterBytes(2));
  // DST designs are read by a plug-in that the program does not ship.
  writeBytes(letters / "broken.dst", std::string(512, ' '));
  const QString kindText = QStringLiteral(
      "Files of this kind cannot be placed: only Zorvo Embroidery (.tap), Tajima DST (.dst), DOS Expanded (.exp) "
      "and Zorvo Home (.epl) files can.");
  const QString readerText =
      QStringLiteral("Tajima DST (.dst) files cannot be read: their reader tajimaDst.so is not installed.");
  const auto told = [](const fs::path& file, const QString& why) {
    return formtest::RecordedBox{MessageBoxKind::Icon::Warning, WarningCaption,
                                 QString::fromStdString(file.string()) + QLatin1Char('\n') + why};
  };
  TfrmArranger& w = open();
  // In an empty layout the line made for it goes again.
  P::exported(w) = true;
  w.PlaceDesignFile((letters / "logo.xyz").string());
  EXPECT_EQ(boxes.boxes, (std::vector<formtest::RecordedBox>{told(letters / "logo.xyz", kindText)}));
  EXPECT_EQ(P::currentLine(w), nullptr);
  EXPECT_EQ(lineCount(), 0u);
  EXPECT_EQ(P::undoHistory(w), nullptr);
  EXPECT_TRUE(P::modified(w));
  EXPECT_FALSE(P::exported(w));

  // In a line it leaves the line, its selection and the history as they were.
  boxes.boxes.clear();
  w.PlaceDesignFile((letters / "Upper_A.tap").string());
  w.PlaceDesignFile((letters / "Upper_B.tap").string());
  TEmbLines* current = P::currentLine(w);
  current->SelectByIndex(1);
  w.PlaceDesignFile((letters / "logo.xyz").string());
  w.PlaceDesignFile((letters / "broken.dst").string());
  EXPECT_EQ(P::currentLine(w), current);
  EXPECT_EQ(namesOf(*current), (std::vector<std::string>{"Upper_A.tap", "Upper_B.tap"}));
  EXPECT_EQ(current->SelectedIndex(), 1);
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 2);
  EXPECT_EQ(boxes.boxes, (std::vector<formtest::RecordedBox>{told(letters / "logo.xyz", kindText),
                                                             told(letters / "broken.dst", readerText)}));
}

// A design whose name has dots of its own is read by the kind after its last dot: a double
// click in the file list places it.
TEST_F(ArrangerPlace, ADottedDesignNameIsPlacedByTheKindAfterItsLastDot) {
  writeBytes(letters / "my.logo.tap", letterBytes(4));
  TfrmArranger& w = open();
  w.PlaceDesignFile((letters / "my.logo.tap").string());
  ASSERT_NE(line(), nullptr);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"my.logo.tap"}));
  EXPECT_EQ(line()->Objects()[0]->GetWidth(), 40);
  EXPECT_EQ(line()->Objects()[0]->GetHeight(), 10);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArrangerPlace, ImportLooksForThePickedFileUnderTheChosenFiltersExtension) {
  writeBytes(letters / "logo.tap", letterBytes(8));
  TfrmArranger& w = open();
  struct Offer {
    QString proposed;
    QStringList filters;
    int filterIndex;
  };
  std::vector<Offer> offers;
  QString answer;
  int chosenIndex = 1;
  P::dialogs_(w).openFile = [&](QWidget*, const QString& proposed, const QStringList& filters,
                                int& filterIndex) {
    offers.push_back({proposed, filters, filterIndex});
    filterIndex = chosenIndex;
    return answer;
  };
  const QString logo = QString::fromStdString((letters / "logo.tap").string());

  // logo.tap picked under "Tajima DST Files": logo.dst is looked for, and is not there.
  answer = logo;
  chosenIndex = 2;
  w.mnFileImportClick();
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].proposed, QStringLiteral("*.tap"));
  EXPECT_EQ(offers[0].filters,
            (QStringList{QStringLiteral("Zorvo Embroidery(*.tap)"), QStringLiteral("Tajima DST Files(*.dst)"),
                         QStringLiteral("DOS Expanded Files(*.exp)"), QStringLiteral("Zorvo Home(*.epl)")}));
  EXPECT_EQ(offers[0].filterIndex, 1);
  EXPECT_EQ(
      boxes.boxes,
      (std::vector<formtest::RecordedBox>{{MessageBoxKind::Icon::Warning, WarningCaption, NoFileText}}));
  EXPECT_EQ(lineCount(), 0u);

  // The next Import proposes that name under the filter chosen last; Cancel places nothing.
  answer.clear();
  w.mnFileImportClick();
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[1].proposed, QString::fromStdString((letters / "logo.dst").string()));
  EXPECT_EQ(offers[1].filterIndex, 2);
  EXPECT_EQ(lineCount(), 0u);

  // Under "Zorvo Embroidery" it is placed, before a selected object, which is left unselected.
  w.PlaceDesignFile((letters / "Upper_A.tap").string());
  w.PlaceDesignFile((letters / "Upper_B.tap").string());
  P::currentLine(w)->SelectByIndex(2);
  answer = logo;
  chosenIndex = 1;
  w.mnFileImportClick();
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap", "logo.tap", "Upper_B.tap"}));
  EXPECT_EQ(line()->SelectedIndex(), 0);
  EXPECT_EQ(P::placedName(w)->MakePath(), logo.toStdString());
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(ArrangerPlace, ADropOfSeveralFilesPlacesTheLastLocalOne) {
  TfrmArranger& w = open();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString((letters / "Upper_A.tap").string())),
                QUrl::fromLocalFile(QString::fromStdString((letters / "Upper_B.tap").string())),
                QUrl::fromLocalFile(QString::fromStdString((letters / "Upper_C.tap").string())),
                QUrl(QStringLiteral("https://example.org/Upper_D.tap"))});
  const QPoint at = P::pbxView(w)->mapTo(&w, QPoint(20, 20));
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &drop);
  ASSERT_EQ(lineCount(), 1u);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_C.tap"}));

  // A drag of web addresses alone is refused.
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.org/Upper_D.tap"))});
  QDragEnterEvent refused(at, Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
  refused.setAccepted(false);
  QCoreApplication::sendEvent(&w, &refused);
  EXPECT_FALSE(refused.isAccepted());
  EXPECT_TRUE(w.acceptDrops());
}

// ---- the file pane

class PaneFolders : public ArrangerPlace {
 protected:
  // Waits until `model` has read `folder` (its directoryLoaded), unless it already has rows there.
  static void waitListed(QFileSystemModel* model, const fs::path& folder) {
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    const QString path = QString::fromStdString(folder.string());
    for (int round = 0; round < 10 && model->rowCount(model->index(path)) == 0; ++round) loaded.wait(2000);
  }
  using Names = std::vector<std::string>;
  // The names the file list shows, in order.
  static Names listed(TfrmArranger& w) {
    Names names;
    const QAbstractItemModel* model = P::FileListBox1(w)->model();
    const QModelIndex root = P::FileListBox1(w)->rootIndex();
    if (!model) return names;
    for (int row = 0; row < model->rowCount(root); ++row)
      names.push_back(model->index(row, 0, root).data().toString().toStdString());
    return names;
  }
  static Names inAnyOrder(Names names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  // The list once the model has filtered and sorted its rows again (it does so after a new mask
  // or new files, from the event loop), or as it stands when it never comes to `expected`.
  static Names listedOnceRefiltered(TfrmArranger& w, const Names& expected) {
    QSignalSpy refiltered(P::fileModel(w), &QAbstractItemModel::layoutChanged);
    for (int round = 0; round < 5 && listed(w) != expected; ++round) refiltered.wait(1000);
    return listed(w);
  }
};

TEST_F(PaneFolders, TheStoredDesignsFolderIsListedUnderTheFiltersMaskInAnyLetterCase) {
  const fs::path designs = temp / "designs";
  fs::create_directories(designs / "sub");
  writeBytes(designs / "b.tap", letterBytes(1));
  writeBytes(designs / "A.TAP", letterBytes(1));
  writeBytes(designs / "c.Dst", "x");
  writeBytes(designs / "d.txt", "x");
  // Stored without a trailing '/': the same folder, stored back with one.
  store(LanSettings::DesignFolder, designs.string());
  TfrmArranger& w = open();
  waitListed(P::fileModel(w), designs);
  // By name, once the model has sorted what it read.
  EXPECT_EQ(listedOnceRefiltered(w, {"A.TAP", "b.tap"}), (Names{"A.TAP", "b.tap"}));
  EXPECT_EQ(stored(LanSettings::DesignFolder), withSlash(designs));
  EXPECT_EQ(P::DirectoryListBox1(w)->currentIndex(),
            P::folderModel(w)->index(QString::fromStdString(designs.string())));
  EXPECT_EQ(stored(LanSettings::LetterFolder), "(absent)");

  // The filter box's second mask lists the DST files.
  ASSERT_EQ(P::FilterComboBox1(w)->count(), 2);
  EXPECT_EQ(P::FilterComboBox1(w)->itemText(0), QStringLiteral("Zorvo Embroidery(*.tap)"));
  EXPECT_EQ(P::FilterComboBox1(w)->itemText(1), QStringLiteral("Tajima DST Files(*.dst)"));
  P::FilterComboBox1(w)->setCurrentIndex(1);
  EXPECT_EQ(listedOnceRefiltered(w, {"c.Dst"}), (Names{"c.Dst"}));
  saveScreenshot(w);
}

TEST_F(PaneFolders, AFolderChosenInTheTreeIsListedAndStoredForTheSelectedKind) {
  const fs::path designs = temp / "designs";
  fs::create_directories(designs / "sub");
  writeBytes(designs / "sub" / "in-sub.tap", letterBytes(1));
  store(LanSettings::DesignFolder, withSlash(designs));
  TfrmArranger& w = open();
  QTreeView* tree = P::DirectoryListBox1(w);
  const QModelIndex sub = P::folderModel(w)->index(QString::fromStdString((designs / "sub").string()));
  ASSERT_TRUE(sub.isValid());
  // Shown, the folder's parents are opened and read.
  tree->scrollTo(sub);
  waitListed(P::folderModel(w), designs);
  tree->scrollTo(sub);
  const QRect item = tree->visualRect(sub);
  ASSERT_FALSE(item.isEmpty());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(stored(LanSettings::DesignFolder), withSlash(designs / "sub"));
  EXPECT_EQ(stored(LanSettings::LetterFolder), "(absent)");
  waitListed(P::fileModel(w), designs / "sub");
  EXPECT_EQ(listed(w), (Names{"in-sub.tap"}));
  // The focus goes on to the direction group, so typed letters reach the layout.
  EXPECT_EQ(w.focusWidget(), P::rgpDirectionItems(w)->checkedButton());
}

// The pane is narrower than a deep folder's path: the tree shows every name whole and scrolls
// sideways, opens with the stored folder's name in view, and brings into view the name of each
// folder the selection moves to.
TEST_F(PaneFolders, TheTreeShowsNamesWholeWithTheChosenFolderInView) {
  const fs::path customers = temp / "designs" / "embroidery" / "customers";
  const fs::path spring = customers / "spring";
  const fs::path wide = customers / "Customer orders of the spring collection 2026";
  fs::create_directories(spring);
  fs::create_directories(wide);
  store(LanSettings::DesignFolder, withSlash(spring));
  TfrmArranger& w = open();
  QTreeView* tree = P::DirectoryListBox1(w);
  QFileSystemModel* folders = P::folderModel(w);
  waitListed(folders, customers);
  QApplication::processEvents();
  saveScreenshot(w);
  ASSERT_EQ(tree->currentIndex(), folders->index(QString::fromStdString(spring.string())));
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0) << "the path is wider than the pane";
  EXPECT_EQ(treetest::nameOutOfView(*tree).toStdString(), "");
  // No name is cut: the column is as wide as the widest name shown.
  const QModelIndex wideIndex = folders->index(QString::fromStdString(wide.string()));
  EXPECT_GE(tree->columnViewportPosition(0) + tree->columnWidth(0),
            tree->visualRect(wideIndex).left() + tree->sizeHintForIndex(wideIndex).width());
  for (const fs::path& folder : {customers, wide}) {
    SCOPED_TRACE(folder.filename().string());
    tree->setCurrentIndex(folders->index(QString::fromStdString(folder.string())));
    QApplication::processEvents();
    EXPECT_EQ(treetest::nameOutOfView(*tree).toStdString(), "");
  }
}

TEST_F(PaneFolders, LettersFolderWithOnlyADesignsFolderRegistersThatFolderForLetters) {
  store(LanSettings::DesignFolder, withSlash(letters));
  TfrmArranger& w = open();
  P::rgbSelectFolderItems(w)->button(1)->click();
  EXPECT_EQ(stored(LanSettings::LetterFolder), withSlash(letters));
  EXPECT_EQ(stored(LanSettings::DesignFolder), withSlash(letters));
  // From now on a folder change moves the letters folder alone.
  const fs::path other = temp / "other";
  fs::create_directory(other);
  store(LanSettings::LetterFolder, other.string());
  P::rgbSelectFolderItems(w)->button(1)->click();
  EXPECT_EQ(stored(LanSettings::LetterFolder), withSlash(other));
  EXPECT_EQ(stored(LanSettings::DesignFolder), withSlash(letters));
  // Back to "Designs Folder": the designs folder again.
  P::rgbSelectFolderItems(w)->button(0)->click();
  waitListed(P::fileModel(w), letters);
  const Names names = listed(w);
  EXPECT_NE(std::find(names.begin(), names.end(), "Upper_A.tap"), names.end());
}

TEST_F(PaneFolders, AStoredFolderThatIsNotThereChangesNeitherPaneNorSettings) {
  store(LanSettings::DesignFolder, withSlash(letters));
  TfrmArranger& w = open();
  waitListed(P::fileModel(w), letters);
  const Names before = inAnyOrder(listed(w));
  ASSERT_FALSE(before.empty());
  const std::string gone = (temp / "gone").string();
  store(LanSettings::LetterFolder, gone);
  P::rgbSelectFolderItems(w)->button(1)->click();
  EXPECT_EQ(stored(LanSettings::LetterFolder), gone);
  EXPECT_EQ(stored(LanSettings::DesignFolder), withSlash(letters));
  EXPECT_EQ(inAnyOrder(listed(w)), before);
}

TEST_F(PaneFolders, ADoubleClickPlacesTheFileAndASingleClickOnlyWhenAsked) {
  store(LanSettings::DesignFolder, withSlash(letters));
  TfrmArranger& w = open();
  waitListed(P::fileModel(w), letters);
  // Sorted, so that the rows stay where they are.
  const Names sorted{"Number_5.tap", "Space.tap",   "SpaceV.tap", "Upper_A.tap",
                     "Upper_B.tap",  "Upper_C.tap", "Upper_D.tap"};
  ASSERT_EQ(listedOnceRefiltered(w, sorted), sorted);
  QListView* list = P::FileListBox1(w);
  // The list shows the folder's rows of the file model through a flat list of its own.
  const auto* shown = qobject_cast<const QAbstractProxyModel*>(list->model());
  ASSERT_TRUE(shown);
  const QModelIndex a =
      shown->mapFromSource(P::fileModel(w)->index(QString::fromStdString((letters / "Upper_A.tap").string())));
  ASSERT_TRUE(a.isValid());
  list->scrollTo(a);
  const QPoint at = list->visualRect(a).center();

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(lineCount(), 0u);
  EXPECT_EQ(w.focusWidget(), P::rgpDirectionItems(w)->checkedButton());

  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(lineCount(), 1u);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap"}));

  P::cbBySingleClick(w)->setChecked(true);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(namesOf(*line()), (std::vector<std::string>{"Upper_A.tap", "Upper_A.tap"}));
}

TEST_F(PaneFolders, ThePaneHasItsControlsAndTexts) {
  TfrmArranger& w = open();
  EXPECT_EQ(P::pnlFileSelect(w)->width(), 198);
  EXPECT_EQ(P::cbBySingleClick(w)->text(), QStringLiteral("Select by Single Click"));
  EXPECT_FALSE(P::cbBySingleClick(w)->isChecked());
  EXPECT_EQ(P::rgbSelectFolder(w)->title(), QStringLiteral("Folder Selection"));
  EXPECT_EQ(P::rgbSelectFolderItems(w)->button(0)->text(), QStringLiteral("Designs Folder"));
  EXPECT_EQ(P::rgbSelectFolderItems(w)->button(1)->text(), QStringLiteral("Letters Folder"));
  EXPECT_EQ(P::rgbSelectFolderItems(w)->checkedId(), 0);
  EXPECT_TRUE(P::DirectoryListBox1(w)->isHeaderHidden());
  // Nothing registered: the list lists nothing and nothing is stored.
  EXPECT_TRUE(listed(w).empty());
  EXPECT_EQ(stored(LanSettings::DesignFolder), "(absent)");
  EXPECT_EQ(stored(LanSettings::LetterFolder), "(absent)");
}

}  // namespace
