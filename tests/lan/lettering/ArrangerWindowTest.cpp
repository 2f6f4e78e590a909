// The layout window as the operator meets it: its controls, New and closing with the save
// question, the bottom panel's settings recorded and undone, the view-move step and the unit
// switch. A real window, offscreen; lines of objects of chosen sizes; the questions recorded.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QByteArray>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "common/widgets/FormSupport.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TfrmArranger.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/lettering/model/LineTestSupport.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using P = ArrangerProbe;

// The window's picture for the review, when ZV_SCREENSHOT_DIR names a folder.
void saveScreenshot(QWidget& window, const char* name) {
  const QByteArray folder = qgetenv("ZV_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/arranger_window.") +
                     QString::fromLatin1(name) + QStringLiteral(".png"));
}

const QString SaveQuestion = QStringLiteral("This file changed. Do you want to save this file?");
const QString SaveCaption = QStringLiteral("File Save As");

// A line of `count` objects 100 x 100 (layout units) laid from (x, y), appended to the window's
// lines and made current.
TEmbLines& addLine(TfrmArranger& window, LayoutPoint at, int count = 3, int direction = 0) {
  auto& lines = P::lineList(window);
  if (!lines) lines = std::make_unique<LayoutLines>();
  auto line = std::make_unique<TEmbLines>(P::plugins_(window), direction, 0, at.x, at.y, 0, TDrawParameter{});
  for (int n = 0; n < count; ++n) line->InsertLoaded(makeStub(StubSizes{}));
  lines->push_back(std::move(line));
  P::currentLine(window) = lines->back().get();
  return *lines->back();
}

// Records an attributes change as the window's callers do: made, then pushed.
void PushAttributes(TfrmArranger& window, const FontCharacterSpec& attributes) {
  window.PushEditAction(window.CreateEditAction(eaChangeDrawParameter, &attributes));
}

class ArrangerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TfrmArranger>();
    // A Save that a question leads to is cancelled in its file dialog.
    P::dialogs_(*window).saveFile = [](QWidget*, const QString&, const QStringList&, int&) { return QString(); };
    window->show();
  }
  void TearDown() override {
    // Closing asks nothing once nothing is modified.
    P::modified(*window) = false;
    window.reset();
  }

  // The operator selects the step's text and types over it (an empty `keys`: deletes it).
  void typeStep(const QString& keys) {
    QLineEdit* edit = P::edViewMoveValue(*window);
    edit->setFocus();
    edit->selectAll();
    if (keys.isEmpty())
      QTest::keyClick(edit, Qt::Key_Delete);
    else
      QTest::keyClicks(edit, keys);
  }

  formtest::RecordingBoxes boxes;
  std::unique_ptr<TfrmArranger> window;
};

// ---- the form

TEST_F(ArrangerWindow, TheFormHasItsControlsByNameWithTheirTextsAndHiddenItems) {
  TfrmArranger& w = *window;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Design Layout"));
  EXPECT_GE(w.minimumWidth(), 760);
  EXPECT_GE(w.minimumHeight(), 590);
  EXPECT_GE(w.width(), 760);
  EXPECT_GE(w.height(), 590);
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::white));

  // Menu "File": New, hidden Open, Save, Save As, Import, then Save, hidden Send, Exit; hidden "Edit".
  struct Item {
    QAction* action;
    const char* name;
    const char* text;
    bool visible;
  };
  const Item items[] = {
      {P::mnNewFile(w), "mnNewFile", "New", true},
      {P::mnOpen(w), "mnOpen", "Open", false},
      {P::mnSave(w), "mnSave", "Save", false},
      {P::mnSaveAs(w), "mnSaveAs", "Save As", false},
      {P::mnFileImport(w), "mnFileImport", "Import", false},
      {P::mnFileExport(w), "mnFileExport", "Save", true},
      {P::mnSend(w), "mnSend", "Send", false},
      {P::Exit1(w), "Exit1", "Exit", true},
      {P::mnUndo(w), "mnUndo", "Undo", true},
      {P::mnRedo(w), "mnRedo", "Redo", true},
  };
  for (const Item& item : items) {
    EXPECT_EQ(item.action->objectName(), QString::fromLatin1(item.name));
    EXPECT_EQ(item.action->text(), QString::fromLatin1(item.text)) << item.name;
    EXPECT_EQ(item.action->isVisible(), item.visible) << item.name;
  }
  EXPECT_EQ(P::mnFile(w)->title(), QStringLiteral("File"));
  EXPECT_EQ(P::mnFile(w)->actions().size(), 8);
  EXPECT_EQ(P::mnEdit(w)->title(), QStringLiteral("Edit"));
  EXPECT_FALSE(P::mnEdit(w)->menuAction()->isVisible());

  // The picture-only buttons are named and explained.
  struct Button {
    QToolButton* button;
    const char* name;
    const char* hint;
  };
  const Button buttons[] = {
      {P::tbtnNewFile(w), "tbtnNewFile", "New"},
      {P::tbtnExport(w), "tbtnExport", "Save"},
      {P::tbtnSend(w), "tbtnSend", "Send"},
      {P::tbtnUndo(w), "tbtnUndo", "Undo"},
      {P::tbtnRedo(w), "tbtnRedo", "Redo"},
      {P::tbtnZoomIn(w), "tbtnZoomIn", "Zoom In"},
      {P::tbtnZoomOut(w), "tbtnZoomOut", "Zoom Out"},
      {P::tbtnZoomAll(w), "tbtnZoomAll", "Zoom All"},
      {P::tbtnCrossPointa(w), "tbtnCrossPointa", "Cross Pointer"},
      {P::tbtnPitch(w), "tbtnPitch", "Space"},
      {P::spBtnViewLeft(w), "spBtnViewLeft", "Move View Left"},
      {P::spBtnViewTop(w), "spBtnViewTop", "Move View Up"},
      {P::spBtnViewBottom(w), "spBtnViewBottom", "Move View Down"},
      {P::spBtnViewRight(w), "spBtnViewRight", "Move View Right"},
  };
  for (const Button& b : buttons) {
    EXPECT_EQ(b.button->objectName(), QString::fromLatin1(b.name));
    EXPECT_EQ(b.button->accessibleName(), QString::fromLatin1(b.hint)) << b.name;
    EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.hint)) << b.name;
    EXPECT_FALSE(b.button->icon().isNull()) << b.name;
    EXPECT_TRUE(b.button->isVisible()) << b.name;
  }
  EXPECT_TRUE(P::tbtnCrossPointa(w)->isCheckable());
  EXPECT_FALSE(P::tbtnZoomIn(w)->isCheckable());
  EXPECT_EQ(P::tbMenu(w)->height(), 38);
  EXPECT_EQ(P::tbtnNewFile(w)->size(), QSize(39, 38));

  // The step: "10", its up-down 0..500 by 10 at 10, "(mm)".
  EXPECT_EQ(P::edViewMoveValue(w)->text(), QStringLiteral("10"));
  EXPECT_EQ(P::udBtnViewMoveValue(w)->minimum(), 0);
  EXPECT_EQ(P::udBtnViewMoveValue(w)->maximum(), 500);
  EXPECT_EQ(P::udBtnViewMoveValue(w)->singleStep(), 10);
  EXPECT_EQ(P::udBtnViewMoveValue(w)->value(), 10);
  EXPECT_EQ(P::lbViewChangeValueUnit(w)->text(), QStringLiteral("(mm)"));

  // The bottom panel.
  const auto itemTexts = [](QButtonGroup* group) {
    QStringList texts;
    for (int id = 0; group->button(id); ++id) texts << group->button(id)->text();
    return texts;
  };
  EXPECT_EQ(P::rgpDirection(w)->title(), QStringLiteral("Direction"));
  EXPECT_EQ(
      itemTexts(P::rgpDirectionItems(w)),
      (QStringList{"Horizontal by center base", "Vertical by center base", "Horizontal by start-end base"}));
  EXPECT_EQ(P::rgpDirectionItems(w)->checkedId(), 0);
  EXPECT_EQ(P::rgpInclination(w)->title(), QStringLiteral("Arch Style"));
  EXPECT_EQ(itemTexts(P::rgpInclinationItems(w)), (QStringList{"Arch by center base", "Arch by edge base"}));
  EXPECT_EQ(P::rgpInclinationItems(w)->checkedId(), 0);
  EXPECT_EQ(P::rgpRulerUnit(w)->title(), QStringLiteral("RulerUnit"));
  EXPECT_EQ(itemTexts(P::rgpRulerUnitItems(w)), (QStringList{"mm", "In"}));
  EXPECT_EQ(P::rgpRulerUnitItems(w)->checkedId(), 0);
  EXPECT_FALSE(P::rgpRulerUnit(w)->isVisible());
  EXPECT_TRUE(P::rgpDirection(w)->isVisible());
  EXPECT_EQ(P::gbPitch(w)->title(), QStringLiteral("Space"));
  EXPECT_EQ(P::gbxSetStartEndCenter(w)->title(), QStringLiteral("Start/End Position"));
  EXPECT_EQ(P::chbxSetStartEndToCenter(w)->text(), QStringLiteral("Set Start/End to Center"));
  EXPECT_TRUE(P::chbxSetStartEndToCenter(w)->isChecked());
  EXPECT_EQ(P::lbFontUnitWidth(w)->text(), QStringLiteral("mm"));
  EXPECT_EQ(P::lbFontUnitHeight(w)->text(), QStringLiteral("mm"));
  EXPECT_NE(w.findChild<QLabel*>(QStringLiteral("lbFontWidthCaption")), nullptr);
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbFontWidthCaption"))->text(), QStringLiteral("Width:"));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbFontHeightCaption"))->text(), QStringLiteral("Height:"));

  // The view, its rulers, the mouse position and the file pane.
  EXPECT_EQ(P::imgXaxisRuler(w)->height(), 19);
  EXPECT_EQ(P::imgYaxisRuler(w)->width(), 19);
  EXPECT_EQ(P::pnlFileSelect(w)->width(), 198);
  EXPECT_TRUE(P::pbxView(w)->hasMouseTracking());
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbMousePosition"))->text(),
            QStringLiteral("Mouse Position"));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbMousePositionOpen"))->text(),
            QStringLiteral("( x , y ) = ("));
  EXPECT_EQ(P::lbRulerUnit(w)->text(), QStringLiteral(") mm"));
  EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("pnlInformation"))->height(), 100);
  saveScreenshot(w, "TheForm");
}

TEST_F(ArrangerWindow, ANewWindowShowsNoPitchTheFirstStepAndAnEmptySize) {
  TfrmArranger& w = *window;
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("0 mm"));
  EXPECT_EQ(P::edViewMoveValue(w)->text(), QStringLiteral("10"));
  EXPECT_EQ(P::view(w).viewMoveStep, 100);
  EXPECT_EQ(P::lbFontWidth(w)->text(), QStringLiteral("0"));
  EXPECT_EQ(P::lbFontHeight(w)->text(), QStringLiteral("0"));
  EXPECT_TRUE(P::gbxFont(w)->title().isEmpty());

  // The members' first values.
  EXPECT_EQ(P::lineList(w), nullptr);
  EXPECT_EQ(P::undoHistory(w), nullptr);
  EXPECT_EQ(P::undoCapacity(w), 20);
  EXPECT_EQ(P::direction(w), 0);
  EXPECT_EQ(P::archStyle(w), 0);
  EXPECT_TRUE(P::centreStartEnd(w));
  EXPECT_FALSE(P::modified(w));
  EXPECT_FALSE(P::exported(w));
  EXPECT_EQ(P::drawParameterTemplate(w), TDrawParameter{});
  EXPECT_DOUBLE_EQ(P::drawParameterTemplate(w).scale, 3.0 / 28.0);
  EXPECT_EQ(P::view(w).zoomFactor, 4.0);
  EXPECT_EQ(P::view(w).crossPointerPos, (LayoutPoint{-1, -1}));
  EXPECT_EQ(P::mouse(w).dragKind, 10);
  EXPECT_EQ(P::mouse(w).editMode, 0);
}

TEST_F(ArrangerWindow, TheViewStartsAtTheLayoutsOriginWithTheFirstZoomAndTheNextObjectAtItsCentre) {
  // Made before it is shown: the view has its size already.
  TfrmArranger hidden;
  const QSize size = P::pbxView(hidden)->size();
  ASSERT_GT(size.width(), 100);
  ASSERT_GT(size.height(), 100);
  EXPECT_EQ(P::view(hidden).viewWindow, (LayoutRect{0, 0, size.width() * 4, size.height() * 4}));
  EXPECT_EQ(P::mouse(hidden).placePoint, (LayoutPoint{size.width() / 2, size.height() / 2}));
  EXPECT_EQ(P::backBitmap(hidden).size(), size);
}

// ---- New

TEST_F(ArrangerWindow, NewOnAModifiedButEmptyLayoutClearsWithoutAsking) {
  TfrmArranger& w = *window;
  for (const bool withEmptyList : {false, true}) {
    if (withEmptyList) P::lineList(w) = std::make_unique<LayoutLines>();
    P::modified(w) = true;
    P::tbtnNewFile(w)->click();
    EXPECT_TRUE(boxes.questions.empty());
    EXPECT_FALSE(P::modified(w));
    EXPECT_EQ(P::lineList(w), nullptr);
  }
}

TEST_F(ArrangerWindow, NewAsksUnderAWarningAndCancelKeepsLayoutHistoryAndModified) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(1)->click();
  ASSERT_NE(P::undoHistory(w), nullptr);
  P::modified(w) = true;
  const LayoutLines* lines = P::lineList(w).get();

  boxes.yesNoAnswers = {mrCancel};
  P::tbtnNewFile(w)->click();
  ASSERT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(boxes.questions[0],
            (formtest::RecordedBox{MessageBoxKind::Icon::Warning, SaveCaption, SaveQuestion}));
  EXPECT_EQ(boxes.cancelOffered, std::vector<bool>{true});
  ASSERT_EQ(P::lineList(w).get(), lines);
  EXPECT_EQ(P::lineList(w)->front().get(), &line);
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1);
  EXPECT_TRUE(P::modified(w));
}

TEST_F(ArrangerWindow, NewWithYesKeepsTheLayoutWhileTheSaveDidNotComplete) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  P::modified(w) = true;
  boxes.yesNoAnswers = {mrYes};
  P::mnNewFile(w)->trigger();
  EXPECT_EQ(boxes.questions.size(), 1u);
  ASSERT_NE(P::lineList(w), nullptr);
  EXPECT_EQ(P::lineList(w)->size(), 1u);
  EXPECT_TRUE(P::modified(w));
}

TEST_F(ArrangerWindow, NewWithNoClearsTheLayoutAndRestoresTheDefaults) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(2)->click();
  P::rgpInclinationItems(w)->button(1)->click();
  P::modified(w) = true;
  P::exported(w) = true;
  P::view(w).zoomFactor = 0.5;
  P::view(w).currentPitch = 15;
  P::view(w).measureFrameShown = true;
  P::drawParameterTemplate(w).origin = {7, 9};
  P::drawParameterTemplate(w).scale = 1.0;
  P::chbxSetStartEndToCenter(w)->click();
  EXPECT_FALSE(P::centreStartEnd(w));
  P::udBtnViewMoveValue(w)->setValue(200);
  P::gbxFont(w)->setTitle(QStringLiteral("Rect"));
  P::lbFontWidth(w)->setText(QStringLiteral("12"));
  P::mouse(w).editPoint = {11, 12};
  P::mouse(w).editOffset = {13, 14};
  P::mouse(w).dragKind = 2;
  P::mouse(w).editMode = 1;
  P::mouse(w).bandActive = true;
  P::exportName(w) = std::make_unique<TuFileName>();
  P::exportName(w)->SetPath("/tmp/layout.tap");
  P::placedName(w) = std::make_unique<TuFileName>();
  P::placedName(w)->SetPath("/tmp/letter.tap");
  auto baseLine = std::make_shared<TBaseLine>(btLine);
  P::baseLineList(w) = std::make_unique<BaseLines>(BaseLines{baseLine});
  P::currentBaseLine(w) = baseLine;
  // A bend of a start-end line waiting for its release, held by the history.
  P::mouse(w).editOffset = {500, 300};
  w.RecordEditAction(eaBendLine);
  P::liveBendAction(w) = P::undoHistory(w)->NewestUndoable();
  P::mouse(w).editOffset = {13, 14};

  boxes.yesNoAnswers = {mrNo};
  P::tbtnNewFile(w)->click();
  EXPECT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(P::lineList(w), nullptr);
  EXPECT_EQ(P::currentLine(w), nullptr);
  EXPECT_EQ(P::selectedObject(w), nullptr);
  EXPECT_EQ(P::undoHistory(w), nullptr);
  EXPECT_EQ(P::exportName(w), nullptr);
  EXPECT_EQ(P::baseLineList(w), nullptr);
  EXPECT_EQ(P::currentBaseLine(w), nullptr);
  EXPECT_EQ(P::liveBendAction(w), nullptr);
  EXPECT_FALSE(P::modified(w));
  EXPECT_FALSE(P::exported(w));
  EXPECT_EQ(P::view(w).zoomFactor, 4.0);
  EXPECT_EQ(P::view(w).currentPitch, 0);
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("0 mm"));
  EXPECT_FALSE(P::view(w).measureFrameShown);
  TDrawParameter expected;
  expected.origin = {7, 9};  // kept
  EXPECT_EQ(P::drawParameterTemplate(w), expected);
  EXPECT_TRUE(P::centreStartEnd(w));
  EXPECT_TRUE(P::chbxSetStartEndToCenter(w)->isChecked());
  EXPECT_EQ(P::view(w).viewMoveStep, 100);
  EXPECT_EQ(P::edViewMoveValue(w)->text(), QStringLiteral("10"));
  EXPECT_EQ(P::udBtnViewMoveValue(w)->value(), 10);
  EXPECT_TRUE(P::gbxFont(w)->title().isEmpty());
  EXPECT_EQ(P::lbFontWidth(w)->text(), QStringLiteral("0"));
  const QSize size = P::pbxView(w)->size();
  EXPECT_EQ(P::view(w).viewWindow, (LayoutRect{0, 0, size.width() * 4, size.height() * 4}));
  EXPECT_EQ(P::mouse(w).placePoint, (LayoutPoint{size.width() / 2, size.height() / 2}));
  EXPECT_EQ(P::mouse(w).dragKind, 10);
  EXPECT_EQ(P::mouse(w).editMode, 0);
  EXPECT_FALSE(P::mouse(w).bandActive);
  // What a new layout keeps.
  EXPECT_EQ(P::direction(w), 2);
  EXPECT_EQ(P::archStyle(w), 1);
  EXPECT_EQ(P::rgpDirectionItems(w)->checkedId(), 2);
  EXPECT_EQ(P::rgpInclinationItems(w)->checkedId(), 1);
  EXPECT_EQ(P::mouse(w).editPoint, (LayoutPoint{11, 12}));
  EXPECT_EQ(P::mouse(w).editOffset, (LayoutPoint{13, 14}));
  ASSERT_NE(P::placedName(w), nullptr);
  EXPECT_EQ(P::placedName(w)->MakePath(), "/tmp/letter.tap");
}

TEST_F(ArrangerWindow, NewEmptiesTheScreenToo) {
  TfrmArranger& w = *window;
  QImage& screen = P::pbxView(w)->Image();
  ASSERT_FALSE(screen.isNull());
  screen.fill(Qt::black);
  P::tbtnNewFile(w)->click();
  QImage white(screen.size(), screen.format());
  white.fill(Qt::white);
  EXPECT_EQ(screen, white);
}

TEST_F(ArrangerWindow, ACrossPointerThatStoodOnTheOldDrawingIsNotErasedAgainAfterNew) {
  TfrmArranger& w = *window;
  P::tbtnCrossPointa(w)->click();
  w.MoveCrossPointer(50, 60);
  const QImage& screen = P::pbxView(w)->Image();
  ASSERT_NE(screen.pixel(50, 10), QColor(Qt::white).rgb());
  P::tbtnNewFile(w)->click();
  w.MoveCrossPointer(70, 80);
  // Only the new cross: the old one went with the old drawing.
  EXPECT_EQ(screen.pixel(50, 10), QColor(Qt::white).rgb());
  EXPECT_EQ(screen.pixel(10, 60), QColor(Qt::white).rgb());
  EXPECT_NE(screen.pixel(70, 10), QColor(Qt::white).rgb());
}

// ---- closing

TEST_F(ArrangerWindow, ClosingWithYesAndACancelledSaveStaysOpenWithTheLayoutAndItsHistory) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(1)->click();
  P::modified(w) = true;
  const LayoutLines* lines = P::lineList(w).get();

  // Esc does nothing: no question, the window and its layout stay.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(boxes.questions.empty());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(P::lineList(w).get(), lines);

  // The close box and Exit both ask.
  for (const auto& closeIt :
       std::vector<std::function<void()>>{[&] { w.close(); }, [&] { P::Exit1(w)->trigger(); }}) {
    boxes.questions.clear();
    boxes.yesNoAnswers = {mrYes};
    closeIt();
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(boxes.questions[0],
              (formtest::RecordedBox{MessageBoxKind::Icon::Warning, SaveCaption, SaveQuestion}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(P::lineList(w).get(), lines);
    ASSERT_NE(P::undoHistory(w), nullptr);
    EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1);
    EXPECT_TRUE(P::modified(w));
  }
  EXPECT_EQ(boxes.cancelOffered, (std::vector<bool>{false, false}));

  // The question closed without an answer keeps the window as it is too.
  boxes.yesNoAnswers = {mrCancel};
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(P::lineList(w).get(), lines);
  EXPECT_TRUE(P::modified(w));
}

TEST_F(ArrangerWindow, ClosingWithNoEmptiesTheLayoutAndHidesTheWindow) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(1)->click();
  P::modified(w) = true;
  boxes.yesNoAnswers = {mrNo};
  EXPECT_TRUE(w.close());
  EXPECT_EQ(boxes.questions.size(), 1u);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(P::lineList(w), nullptr);
  EXPECT_EQ(P::undoHistory(w), nullptr);
  EXPECT_FALSE(P::modified(w));
}

TEST_F(ArrangerWindow, ClosingAModifiedButEmptyLayoutAsksNothing) {
  TfrmArranger& w = *window;
  // No list of lines yet, then a list whose last line went.
  for (const bool withEmptyList : {false, true}) {
    w.show();
    if (withEmptyList) P::lineList(w) = std::make_unique<LayoutLines>();
    P::modified(w) = true;
    EXPECT_TRUE(w.close()) << withEmptyList;
    EXPECT_TRUE(boxes.questions.empty()) << withEmptyList;
    EXPECT_FALSE(w.isVisible()) << withEmptyList;
    EXPECT_FALSE(P::modified(w)) << withEmptyList;
  }
}

TEST_F(ArrangerWindow, EveryClosingEmptiesTheWindowSoTheNextShowingStartsEmpty) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(1)->click();
  P::modified(w) = false;  // saved since: nothing to ask
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(boxes.questions.empty());
  EXPECT_EQ(P::lineList(w), nullptr);
  EXPECT_EQ(P::undoHistory(w), nullptr);
  w.show();
  EXPECT_EQ(P::lineList(w), nullptr);
}

// ---- direction and arch style

TEST_F(ArrangerWindow, ADirectionChangeIsRecordedAndItsUndoRestoresLineAndRadioGroup) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(1)->click();
  EXPECT_EQ(P::direction(w), 1);
  EXPECT_EQ(line.GetDirection(), 1);
  ASSERT_NE(P::undoHistory(w), nullptr);
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1);
  EXPECT_EQ(P::undoHistory(w)->Capacity(), 20);

  P::tbtnUndo(w)->click();
  ASSERT_EQ(P::currentLine(w), &line);
  EXPECT_EQ(line.GetDirection(), 0);
  EXPECT_EQ(P::direction(w), 0);
  EXPECT_EQ(P::rgpDirectionItems(w)->checkedId(), 0);

  P::tbtnRedo(w)->click();
  EXPECT_EQ(line.GetDirection(), 1);
  EXPECT_EQ(P::direction(w), 1);
  EXPECT_EQ(P::rgpDirectionItems(w)->checkedId(), 1);

  // The same item again changes nothing and records nothing.
  P::rgpDirectionItems(w)->button(1)->click();
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1);
}

TEST_F(ArrangerWindow, AnArchStyleChangeWithALineIsRecordedAndUndone) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  P::rgpInclinationItems(w)->button(1)->click();
  EXPECT_EQ(P::archStyle(w), 1);
  EXPECT_EQ(line.GetArchStyle(), 1);
  P::tbtnUndo(w)->click();
  EXPECT_EQ(line.GetArchStyle(), 0);
  EXPECT_EQ(P::archStyle(w), 0);
  EXPECT_EQ(P::rgpInclinationItems(w)->checkedId(), 0);
}

TEST_F(ArrangerWindow, DirectionAndArchStyleWithoutALineOnlyChangeTheDefaults) {
  TfrmArranger& w = *window;
  P::rgpInclinationItems(w)->button(1)->click();
  P::rgpDirectionItems(w)->button(2)->click();
  EXPECT_EQ(P::archStyle(w), 1);
  EXPECT_EQ(P::direction(w), 2);
  EXPECT_EQ(P::undoHistory(w), nullptr);
  EXPECT_EQ(P::lineList(w), nullptr);
}

// After a save (modified clear) each change of the layout from the panels, and each Undo and
// Redo, leaves work that New and closing ask about; the defaults alone do not.
TEST_F(ArrangerWindow, PanelChangesAndUndoRedoOfALineLeaveTheLayoutModified) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  struct Case {
    const char* name;
    std::function<void()> change;
    bool modifies;
  };
  const Case cases[] = {
      {"direction", [&] { P::rgpDirectionItems(w)->button(1)->click(); }, true},
      {"arch style", [&] { P::rgpInclinationItems(w)->button(1)->click(); }, true},
      {"undo", [&] { P::tbtnUndo(w)->click(); }, true},
      {"redo", [&] { P::tbtnRedo(w)->click(); }, true},
      {"same direction", [&] { P::rgpDirectionItems(w)->button(1)->click(); }, false},
      {"start/end box", [&] { P::chbxSetStartEndToCenter(w)->click(); }, false},
  };
  for (const Case& c : cases) {
    P::modified(w) = false;
    c.change();
    EXPECT_EQ(P::modified(w), c.modifies) << c.name;
  }

  // Without a line only the defaults change.
  P::currentLine(w) = nullptr;
  P::modified(w) = false;
  P::rgpDirectionItems(w)->button(2)->click();
  P::rgpInclinationItems(w)->button(0)->click();
  EXPECT_FALSE(P::modified(w));

  // A direction change after a save is asked about before New discards it.
  P::currentLine(w) = P::lineList(w)->front().get();
  P::modified(w) = false;
  P::rgpDirectionItems(w)->button(0)->click();
  boxes.yesNoAnswers = {mrCancel};
  P::tbtnNewFile(w)->click();
  EXPECT_EQ(boxes.questions.size(), 1u);
  EXPECT_NE(P::lineList(w), nullptr);
}

// ---- Undo and Redo

TEST_F(ArrangerWindow, UndoAndRedoRightAfterShowingDoNothing) {
  TfrmArranger& w = *window;
  P::tbtnUndo(w)->click();
  P::tbtnRedo(w)->click();
  EXPECT_EQ(P::undoHistory(w), nullptr);
  EXPECT_EQ(P::lineList(w), nullptr);
  EXPECT_EQ(P::currentLine(w), nullptr);
}

TEST_F(ArrangerWindow, UndoAndRedoWithoutLinesLeaveTheActionWhereItIs) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(1)->click();
  P::rgpDirectionItems(w)->button(0)->click();
  P::tbtnUndo(w)->click();
  ASSERT_EQ(P::undoHistory(w)->UndoCount(), 1);
  ASSERT_EQ(P::undoHistory(w)->RedoCount(), 1);

  // The last object went with its line: nothing for the history's actions to act on.
  P::currentLine(w) = nullptr;
  P::lineList(w).reset();
  for (QToolButton* button : {P::tbtnUndo(w), P::tbtnRedo(w)}) {
    button->click();
    EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1) << button->objectName().toStdString();
    EXPECT_EQ(P::undoHistory(w)->RedoCount(), 1) << button->objectName().toStdString();
  }
}

TEST_F(ArrangerWindow, UndoClearsTheSizeReadOutAndBringsThePitchIntoLine) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  P::rgpDirectionItems(w)->button(1)->click();
  line.SetPitch(15);
  P::gbxFont(w)->setTitle(QStringLiteral("Rect"));
  P::lbFontWidth(w)->setText(QStringLiteral("12.5"));
  P::lbFontHeight(w)->setText(QStringLiteral("3"));
  P::view(w).measureFrameShown = true;

  P::tbtnUndo(w)->click();
  EXPECT_TRUE(P::gbxFont(w)->title().isEmpty());
  EXPECT_EQ(P::lbFontWidth(w)->text(), QStringLiteral("0"));
  EXPECT_EQ(P::lbFontHeight(w)->text(), QStringLiteral("0"));
  EXPECT_FALSE(P::view(w).measureFrameShown);
  EXPECT_EQ(P::view(w).currentPitch, 15);
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("1.5 mm"));
}

// ---- recording by kind

TEST_F(ArrangerWindow, AMoveIsRecordedWithTheOffsetAndUndoneByItsOpposite) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  const LayoutPoint centre = line.GetCentre();
  P::mouse(w).editOffset = {10, -5};
  w.RecordEditAction(eaMoveLine);
  line.Move(10, -5);
  P::tbtnUndo(w)->click();
  EXPECT_EQ(line.GetCentre(), centre);
  P::tbtnRedo(w)->click();
  EXPECT_EQ(line.GetCentre(), (LayoutPoint{centre.x + 10, centre.y - 5}));
}

TEST_F(ArrangerWindow, ATurnIsRecordedFromThePressPixelInLayoutUnitsToTheEndPoint) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  const LayoutPoint c = line.GetCentre();
  P::view(w).zoomFactor = 0.5;
  P::view(w).viewWindow = {100, -400, 700, 0};
  // The press pixel (x, y) is the layout point (trunc(x x 0.5) + 100, trunc(y x 0.5) - 400):
  // pixel (2 (c.x - 100) + 1, 2 (c.y - 100 + 400)) lies 100 units above the centre, while the
  // pixel's own numbers, taken as a layout point, lie elsewhere.
  P::mouse(w).editPoint = {2 * (c.x - 100) + 1, 2 * (c.y - 100 + 400)};
  const LayoutPoint start{c.x, c.y - 100};
  const LayoutPoint end{c.x + 100, c.y};
  P::mouse(w).editOffset = end;
  w.RecordEditAction(eaRotateLine);
  line.RotateByDrag(start, end);
  const double turned = line.RotationAngle();
  ASSERT_NEAR(std::fabs(turned), std::numbers::pi / 2, 1e-9);

  P::tbtnUndo(w)->click();
  EXPECT_NEAR(line.RotationAngle(), 0.0, 1e-9);
  P::tbtnRedo(w)->click();
  EXPECT_NEAR(line.RotationAngle(), turned, 1e-9);
}

TEST_F(ArrangerWindow, ABendIsRecordedWithTheEditOffsetAsTheNewArchPoint) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  const LayoutPoint straight = line.GetArchPoint();
  const LayoutPoint pointed{line.GetCentre().x, line.GetCentre().y - 200};
  P::mouse(w).editOffset = pointed;
  w.RecordEditAction(eaBendLine);
  line.SetArchPoint(pointed.x, pointed.y, true);
  const LayoutPoint bent = line.GetArchPoint();
  ASSERT_NE(bent, straight);
  P::tbtnUndo(w)->click();
  EXPECT_EQ(line.GetArchPoint(), straight);
  P::tbtnRedo(w)->click();
  EXPECT_EQ(line.GetArchPoint(), bent);
}

TEST_F(ArrangerWindow, APitchChangeIsRecordedWithTheWindowsPitchAndUndoShowsTheLinesPitch) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  P::view(w).currentPitch = 30;  // the new pitch, already the window's
  w.RecordEditAction(eaChangePitch);
  line.SetPitch(30);
  P::tbtnUndo(w)->click();
  EXPECT_EQ(line.GetPitch(), 0);
  EXPECT_EQ(P::view(w).currentPitch, 0);
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("0 mm"));
  P::tbtnRedo(w)->click();
  EXPECT_EQ(line.GetPitch(), 30);
  EXPECT_EQ(P::view(w).currentPitch, 30);
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("3 mm"));

  // In inches the pitch is shown in inches: 3 mm = 0.1181 in.
  P::rgpRulerUnitItems(w)->button(1)->click();
  P::tbtnUndo(w)->click();
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("0 In"));
  P::tbtnRedo(w)->click();
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("0.118 In"));
}

TEST_F(ArrangerWindow, AnAttributesChangeIsRecordedWithTheGivenRecordTheEditOffsetAndThePitch) {
  TfrmArranger& w = *window;
  TEmbLines& line = addLine(w, {400, 400});
  FontCharacterSpec attributes;
  attributes.parameter.scale = 0.2;
  const LayoutPoint pointed{line.GetCentre().x, line.GetCentre().y - 150};
  P::mouse(w).editOffset = pointed;
  P::view(w).currentPitch = 40;
  PushAttributes(w, attributes);
  // The change itself is made by the caller; Undo and Redo then go between the two states.
  P::tbtnUndo(w)->click();
  EXPECT_EQ(line.LineAttributes(), TDrawParameter{});
  EXPECT_EQ(line.GetPitch(), 0);
  P::tbtnRedo(w)->click();
  EXPECT_DOUBLE_EQ(line.LineAttributes().scale, 0.2);
  EXPECT_EQ(line.GetPitch(), 40);
  EXPECT_EQ(line.GetArchPoint().x, pointed.x);
  EXPECT_EQ(P::view(w).currentPitch, 40);
}

TEST_F(ArrangerWindow, ARemovedBaseLineComesBackWithItsListAndGoesAgainWithoutAnyLine) {
  TfrmArranger& w = *window;
  auto baseLine = std::make_shared<TBaseLine>(btLine);
  baseLine->AddDoublePoint(100, 100);
  baseLine->AddDoublePoint(900, 100);
  P::baseLineList(w) = std::make_unique<BaseLines>(BaseLines{baseLine});
  P::currentBaseLine(w) = baseLine;
  w.RecordEditAction(eaRemoveBaseLine);
  // The removal: the list went with its only base line.
  P::currentBaseLine(w).reset();
  P::baseLineList(w).reset();
  baseLine.reset();
  ASSERT_EQ(P::lineList(w), nullptr);

  P::tbtnUndo(w)->click();
  ASSERT_NE(P::baseLineList(w), nullptr);
  ASSERT_EQ(P::baseLineList(w)->size(), 1u);
  EXPECT_EQ(P::baseLineList(w)->front()->GetType(), btLine);
  P::tbtnRedo(w)->click();
  EXPECT_EQ(P::baseLineList(w), nullptr);
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 1);
}

TEST_F(ArrangerWindow, KindsThatNeedALineRecordNothingWithoutOne) {
  TfrmArranger& w = *window;
  for (const int kind : std::vector<int>{eaMoveLine, eaBendLine, eaRotateLine, eaAddObject, eaRemoveObject,
                                         eaChangePitch, eaAttachBaseLine, eaRemoveBaseLine, 14, -1})
    w.RecordEditAction(kind);
  EXPECT_EQ(P::undoHistory(w), nullptr);
}

TEST_F(ArrangerWindow, TheHistoryKeepsTwentyActions) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  for (int n = 0; n < 25; ++n) P::rgpDirectionItems(w)->button((n + 1) % 2)->click();
  EXPECT_EQ(P::undoHistory(w)->UndoCount(), 20);
}

// ---- moving the view

TEST_F(ArrangerWindow, TheViewMoveButtonsDoNothingOnAnEmptyLayout) {
  TfrmArranger& w = *window;
  const LayoutRect before = P::view(w).viewWindow;
  // No list of lines yet, then a list whose last line went.
  for (const bool withEmptyList : {false, true}) {
    if (withEmptyList) P::lineList(w) = std::make_unique<LayoutLines>();
    for (QToolButton* button :
         {P::spBtnViewLeft(w), P::spBtnViewTop(w), P::spBtnViewBottom(w), P::spBtnViewRight(w)}) {
      button->click();
      EXPECT_EQ(P::view(w).viewWindow, before) << button->objectName().toStdString() << withEmptyList;
    }
  }
}

TEST_F(ArrangerWindow, TheViewMoveButtonsMoveTheViewByTheStep) {
  TfrmArranger& w = *window;
  addLine(w, {400, 400});
  P::udBtnViewMoveValue(w)->setValue(30);  // 30 mm
  const LayoutRect start = P::view(w).viewWindow;
  struct Move {
    QToolButton* button;
    LayoutRect expected;
  };
  const Move moves[] = {
      {P::spBtnViewLeft(w), {start.left - 300, start.top, start.right - 300, start.bottom}},
      {P::spBtnViewTop(w), {start.left - 300, start.top - 300, start.right - 300, start.bottom - 300}},
      {P::spBtnViewRight(w), {start.left, start.top - 300, start.right, start.bottom - 300}},
      {P::spBtnViewBottom(w), start},
  };
  for (const Move& move : moves) {
    P::view(w).measureFrameShown = true;
    move.button->click();
    EXPECT_EQ(P::view(w).viewWindow, move.expected) << move.button->objectName().toStdString();
    EXPECT_FALSE(P::view(w).measureFrameShown);
  }
}

// ---- the view-move step

TEST_F(ArrangerWindow, TheUpDownSetsTheStepAndRewritesTheEdit) {
  TfrmArranger& w = *window;
  struct Case {
    int position;
    std::int32_t step;
    const char* text;
  };
  for (const Case& c : {Case{500, 5000, "500"}, Case{0, 0, "0"}, Case{120, 1200, "120"}}) {
    P::udBtnViewMoveValue(w)->setValue(c.position);
    EXPECT_EQ(P::view(w).viewMoveStep, c.step);
    EXPECT_EQ(P::edViewMoveValue(w)->text(), QString::fromLatin1(c.text));
  }
}

TEST_F(ArrangerWindow, TypingIntoTheStepEditFollowsTheStepRules) {
  TfrmArranger& w = *window;
  struct Case {
    const char* typed;
    const char* shown;
    std::int32_t step;
  };
  // Each key runs the rules: "600" is refused at its last key, when the step is 60 mm; a lone
  // "-" is refused and the step's "0" comes back before the "5"; a lone "." waits for more.
  const Case cases[] = {{"010", "10", 100}, {"12.34", "12.3", 123}, {"600", "60", 600}, {"", "0", 0},
                        {"-5", "5", 50},    {".5", ".5", 5},        {"1a", "1", 10}};
  for (const Case& c : cases) {
    typeStep(QString::fromLatin1(c.typed));
    EXPECT_EQ(P::edViewMoveValue(w)->text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(P::view(w).viewMoveStep, c.step) << c.typed;
  }
}

TEST_F(ArrangerWindow, TheUpDownGoesOnFromTheTypedStep) {
  TfrmArranger& w = *window;
  struct Case {
    const char* typed;
    bool up;
    std::int32_t step;
    const char* shown;
  };
  // 250 mm typed, one step up: 260 mm; 12.3 mm typed, one step down: 2 mm.
  for (const Case& c : {Case{"250", true, 2600, "260"}, Case{"12.3", false, 20, "2"}}) {
    typeStep(QString::fromLatin1(c.typed));
    if (c.up)
      P::udBtnViewMoveValue(w)->stepUp();
    else
      P::udBtnViewMoveValue(w)->stepDown();
    EXPECT_EQ(P::view(w).viewMoveStep, c.step) << c.typed;
    EXPECT_EQ(P::edViewMoveValue(w)->text(), QString::fromLatin1(c.shown)) << c.typed;
  }
}

// ---- units

TEST_F(ArrangerWindow, TheUnitSwitchRewritesUnitsStepPitchAndTheShownSizeBothWays) {
  TfrmArranger& w = *window;
  P::udBtnViewMoveValue(w)->setValue(250);  // 250 mm = 9.8425 in
  P::view(w).currentPitch = 15;             // 1.5 mm = 0.0591 in
  P::view(w).measureSize = {254, 127};      // 1 in by 0.5 in
  P::gbxFont(w)->setTitle(QStringLiteral("Rect"));

  P::rgpRulerUnitItems(w)->button(1)->click();
  EXPECT_EQ(P::view(w).rulerUnit, 1);
  EXPECT_EQ(P::lbRulerUnit(w)->text(), QStringLiteral(") In"));
  EXPECT_EQ(P::lbFontUnitWidth(w)->text(), QStringLiteral("In"));
  EXPECT_EQ(P::lbFontUnitHeight(w)->text(), QStringLiteral("In"));
  EXPECT_EQ(P::lbViewChangeValueUnit(w)->text(), QStringLiteral("(In)"));
  EXPECT_EQ(P::edViewMoveValue(w)->text(), QStringLiteral("9.843"));
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("0.059 In"));
  EXPECT_EQ(P::lbFontWidth(w)->text(), QStringLiteral("1"));
  EXPECT_EQ(P::lbFontHeight(w)->text(), QStringLiteral("0.5"));

  // In inches: 1.2345 keeps three decimals, 1.234 in x 254 = 313.4 tenths.
  typeStep(QStringLiteral("1.2345"));
  EXPECT_EQ(P::edViewMoveValue(w)->text(), QStringLiteral("1.234"));
  EXPECT_EQ(P::view(w).viewMoveStep, 313);

  P::rgpRulerUnitItems(w)->button(0)->click();
  EXPECT_EQ(P::lbRulerUnit(w)->text(), QStringLiteral(") mm"));
  EXPECT_EQ(P::lbFontUnitWidth(w)->text(), QStringLiteral("mm"));
  EXPECT_EQ(P::lbViewChangeValueUnit(w)->text(), QStringLiteral("(mm)"));
  EXPECT_EQ(P::edViewMoveValue(w)->text(), QStringLiteral("31.3"));
  EXPECT_EQ(P::lbPitch(w)->text(), QStringLiteral("1.5 mm"));
  EXPECT_EQ(P::lbFontWidth(w)->text(), QStringLiteral("25.4"));
  EXPECT_EQ(P::lbFontHeight(w)->text(), QStringLiteral("12.7"));
}

TEST_F(ArrangerWindow, TheUnitSwitchLeavesAnEmptySizeReadOutEmpty) {
  TfrmArranger& w = *window;
  P::view(w).measureSize = {254, 127};  // an earlier measure, no longer shown
  for (const int unit : {1, 0}) {
    P::rgpRulerUnitItems(w)->button(unit)->click();
    EXPECT_EQ(P::lbFontWidth(w)->text(), QStringLiteral("0"));
    EXPECT_EQ(P::lbFontHeight(w)->text(), QStringLiteral("0"));
  }
}

TEST_F(ArrangerWindow, TheStartEndBoxSetsTheFlagOnly) {
  TfrmArranger& w = *window;
  P::chbxSetStartEndToCenter(w)->click();
  EXPECT_FALSE(P::centreStartEnd(w));
  P::chbxSetStartEndToCenter(w)->click();
  EXPECT_TRUE(P::centreStartEnd(w));
  EXPECT_EQ(P::undoHistory(w), nullptr);
}

}  // namespace
