/*
 * Drives the design viewer's simple-edit mode from start to finish. Each test writes a small tape
 * design with its needle sidecar into the fixture's folder, opens it, and starts editing. It then
 * steps the cursor with the search buttons and applies Change, Insert, Delete, Null, Revert or
 * End, checking the stitch list, needle table, labels and enabled actions afterwards. EditViewer
 * feeds the host's dialog hooks: the record editor logs each call and answers from editorAnswer,
 * Save As returns saveAnswer, and ScriptedBoxes answers yes/no questions from a queue. Two tests
 * clear a hook so the program's own modal dialog opens, and a zero-interval timer acts inside it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>

#include "common/formats/DesignOpen.h"
#include "common/formats/TapeEncoder.h"
#include "common/widgets/DesignView.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/TdlgFunctionEdit2.h"
#include "lan/designs/viewer/TViewForm.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/lan/designs/viewer/ViewerTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

// The program's boxes answered from a script: each question takes the next answer (No when
// the script has run out) and every box is taken down as "caption|text".
class ScriptedBoxes final : public MessageBoxKind {
 public:
  // Registration lasts exactly as long as the object: construction installs it as the box kind and
  // the destructor installs nullptr in its place.
  ScriptedBoxes() { useMessageBoxKind(this); }
  ~ScriptedBoxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString& caption, const QString& text) override { shown << caption + "|" + text; }
  QDialog* openOk(QWidget*, Icon, const QString& caption, const QString& text) override {
    shown << caption + "|" + text;
    return nullptr;
  }
  // Ok/Cancel questions are always answered Cancel and are not logged, so they never show up in
  // shown.
  int askOkCancel(QWidget*, const QString&) override { return mrCancel; }
  int askYesNo(QWidget*, const QString& caption, const QString& text) override {
    shown << caption + "|" + text;
    // An empty queue answers No, so a test that queues nothing still gets a definite answer if a
    // question comes up unexpectedly.
    if (answers.empty()) return mrNo;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<int> answers;
  QStringList shown;
};

// The expected entries of shown, in the same caption|text form that showOk and askYesNo build.
const QString DeleteQuestion = QStringLiteral("Stitch delete|Are you sure delete stitch ?");
const QString NullQuestion = QStringLiteral("Insert null stitch|Are you sure insert null stitch ?");
const QString RevertQuestion = QStringLiteral("INFORMATION|Lose all changes since your save ?");
const QString EndQuestion = QStringLiteral("Warning|This pattern is edited. Do you overwrite this pattern?");
const QString Finished = QStringLiteral("INFORMATION|Editing is finished.");

// What the record editor was handed, and what it answers.
struct EditorCall {
  // Filled in only for calls the viewer makes; answers leave it empty.
  QString caption;
  StitchRecord record;
  // In these tests 1 marks a jump: the jump code's move is offered with 1, and an answer of
  // Move(7,7) with 1 comes back as "J (7,7)".
  int jumpFlag = 0;
};

struct EditViewer : ViewerFixture {
  ScriptedBoxes boxes;
  std::vector<EditorCall> editorCalls;
  // Without an answer the hook returns false and leaves the record and flag as they were handed
  // in.
  std::optional<EditorCall> editorAnswer;  // nullopt: Cancel
  QString saveAnswer;                       // empty: Cancel

  ViewerHost host() {
    ViewerHost h = baseHost();
    // The call is logged before the answer overwrites record and jumpFlag through the references,
    // so editorCalls shows what the viewer offered rather than what it got back.
    h.dialogs.recordEditor = [this](QWidget*, const QString& caption, StitchRecord& record, int& jumpFlag) {
      editorCalls.push_back({caption, record, jumpFlag});
      if (!editorAnswer) return false;
      record = editorAnswer->record;
      jumpFlag = editorAnswer->jumpFlag;
      return true;
    };
    // The suggested folder and name are ignored; the dialog always answers saveAnswer.
    h.dialogs.saveAs = [this](QWidget*, const QString&, const QString&) { return saveAnswer; };
    return h;
  }

  // A TAP with its sidecar holding needles 3, 5, 7 for blocks 1..3.
  std::filesystem::path putDesign(const std::string& name, const char* records) {
    const std::filesystem::path path = dir / name;
    // Written in the Zorvo dialect; the reader then hands the records back with a leading colour
    // change, as SampleRead shows.
    writeBytes(path, asString(encodeTape(listFrom(records), TapeDialect::Zorvo)));
    SidecarHeader header = SidecarHeader::Default(name);
    header.SetEntry(1, {3, 0});
    header.SetEntry(2, {5, 0});
    header.SetEntry(3, {7, 0});
    // The stem ends at the first dot, so "rose.tap" gives "rose.zv1". A name without a dot makes
    // find return npos, and substr then keeps the whole name.
    const std::string stem = name.substr(0, name.find('.'));
    writeBytes(dir / (stem + ".zv1"), std::string(header.Data().begin(), header.Data().end()));
    return path;
  }
};

// Blocks 1..3 as the reader gives them back: 0 C1, 1 (10,-5), 2 J, 3 (-121,3), 4 (2,0), 5 C2,
// 6 (3,0), 7 C3, 8 (4,0), 9 E.
const char* const Sample = "(10,-5) J (-121,3) (2,0) C2 (3,0) C3 (4,0) E";
// The reader's leading colour change is block 1, and C2 and C3 come back as colour changes that
// shape() prints as plain "C".
const char* const SampleRead = "C (10,-5) J (-121,3) (2,0) C (3,0) C (4,0) E";

// The list as listText writes it, with the colour of each colour change left out: the reader
// gives them the palette entries of the needles. Only the 0 the editor gives a new one shows.
std::string shape(const StitchList& list) {
  std::string out;
  for (const StitchRecord& r : list.Records()) {
    if (!out.empty()) out += ' ';
    // A colour change with a non-zero colour collapses to "C", because its colour comes from the
    // needle palette. A colour of 0, the one the editor answers with, goes through recordText and
    // prints as "C0".
    out += r.IsColourChange() && r.Colour() != 0 ? std::string("C") : recordText(r);
  }
  return out;
}

QStringList labels(const TViewForm& v) {
  // Order is record number, function, X, Y. X and Y show tenths, so the stitch (10,-5) reads "1.0"
  // and "-0.5".
  return {v.lbCurrentNumber->text(), v.lb_SthFunction->text(), v.lbThreadX->text(), v.lbThreadY->text()};
}

std::vector<int> needles(const TViewForm& v, int count) {
  std::vector<int> out;
  // Entries are numbered from 1. An entry past the last block reads 0 in these tests, as in the
  // trailing 0 of {3, 5, 7, 0}.
  for (int k = 1; k <= count; ++k) out.push_back(v.Data().header.Entry(k).b0);
  return out;
}

// Button ids follow the order checked in the first test: 0 Change, 1 Jump, 2 Start/End, then 3 to
// 6 for steps of 1, 10, 100 and 1000.
void chooseMethod(TViewForm& v, int item) { v.rgpSearchDataItems->button(item)->click(); }

}  // namespace

TEST(ViewerSimpleEdit, ThePanelAndWhatStartingTheEditorChanges) {
  EditViewer e;
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  EXPECT_TRUE(viewer.editMainPanel->isHidden());
  EXPECT_EQ(viewer.editMainPanel->width(), TViewForm::EditPanelWidth);
  EXPECT_EQ(viewer.tbtnSearchLeft->toolTip(), "Bofore");
  EXPECT_EQ(viewer.tbtnSearchNext->toolTip(), "Next");
  EXPECT_EQ(viewer.rgpSearchData->title(), "Method");
  QStringList items;
  for (QAbstractButton* b : viewer.rgpSearchDataItems->buttons()) items << b->text();
  EXPECT_EQ(items, (QStringList{"Change", "Jump", "Start /End", "1", "10", "100", "1000"}));
  // Id 3, a step of one record, is the default method.
  EXPECT_EQ(viewer.rgpSearchDataItems->checkedId(), 3);
  EXPECT_EQ((QStringList{viewer.spbChange->text(), viewer.spbInsert->text(), viewer.spbDelete->text(),
                         viewer.spbNull->text(), viewer.btnEditReturn->text()}),
            (QStringList{"Change", "Insert", "Delete", "Null", "End"}));
  EXPECT_EQ(viewer.SimpleEditE1->text(), "Simple edit(&E)");
  EXPECT_FALSE(viewer.tbtnEach->isEnabled());

  // Triggering the Edit action starts editing, the same as the SimpleEditClick used by the other
  // tests.
  viewer.tbtnEdit->trigger();
  ASSERT_TRUE(viewer.Editing());
  EXPECT_FALSE(viewer.editMainPanel->isHidden());
  // The cursor starts on record 0, the reader's leading colour change, hence "chg" with no move.
  EXPECT_EQ(labels(viewer), (QStringList{"0", "chg", "0.0", "0.0"}));
  for (QAction* a : {viewer.tbtnNeedle, viewer.tbtnScale, viewer.tbtnRepeat, viewer.tbtnFrmout, viewer.tbtnOffset,
                     viewer.NeedleSelectionN1, viewer.ParameterM1, viewer.tbtnEdit, viewer.SimpleEditE1,
                     viewer.tbtnSend})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_FALSE(viewer.rgpDataFormat->isEnabled());
  EXPECT_TRUE(viewer.tbtnEach->isEnabled());
  EXPECT_TRUE(viewer.tbtnSaveAs->isEnabled());
  EXPECT_TRUE(viewer.SaveAsA1->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{viewer.spbChange, viewer.spbInsert, viewer.spbDelete,
                                                    viewer.spbNull, viewer.btnEditReturn, viewer.tbtnSearchNext})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(viewer.PaintBox()->EditMode());
}

TEST(ViewerSimpleEdit, SteppingShowsEachRecord) {
  EditViewer e;
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  ASSERT_EQ(shape(viewer.Data().stitches), SampleRead);
  viewer.SimpleEditClick();
  // With the default step of 1 each click moves one record.
  viewer.tbtnSearchNext->click();
  EXPECT_EQ(labels(viewer), (QStringList{"1", "-", "1.0", "-0.5"}));
  viewer.tbtnSearchNext->click();
  EXPECT_EQ(labels(viewer), (QStringList{"2", "jump", "-12.1", "0.3"}));
  viewer.tbtnSearchNext->click();
  EXPECT_EQ(labels(viewer), (QStringList{"3", "-", "0.2", "0.0"}));
  chooseMethod(viewer, 0);  // colour change
  viewer.tbtnSearchNext->click();
  EXPECT_EQ(labels(viewer), (QStringList{"4", "chg", "0.0", "0.0"}));
  chooseMethod(viewer, 2);  // start/end
  viewer.tbtnSearchNext->click();
  // Shown numbers count a jump code and its move as one record: 0 C, 1 (10,-5), 2 J(-121,3), 3
  // (2,0), 4 C, 5 (3,0), 6 C, 7 (4,0), 8 E. So the end record, tenth in the list, shows as 8.
  EXPECT_EQ(labels(viewer), (QStringList{"8", "end", "0.0", "0.0"}));
  chooseMethod(viewer, 1);  // jump, back: the jump counts once
  viewer.tbtnSearchLeft->click();
  EXPECT_EQ(labels(viewer), (QStringList{"2", "jump", "-12.1", "0.3"}));
  // The cursor field holds the shown number, not the list index, here 2 rather than the jump's
  // move at index 3.
  EXPECT_EQ(viewer.Data().cells.stitchCursor, 2);
  // A step of 1000 from 2 stops at the last record instead of running past it.
  chooseMethod(viewer, 6);  // 1000 from there ends on the end record
  viewer.tbtnSearchNext->click();
  EXPECT_EQ(labels(viewer), (QStringList{"8", "end", "0.0", "0.0"}));
}

TEST(ViewerSimpleEdit, EditsGoThroughTheRecordEditorAndTheQuestions) {
  EditViewer e;
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  viewer.SimpleEditClick();
  viewer.tbtnSearchNext->click();
  viewer.tbtnSearchNext->click();  // on the jump code

  // Change on a jump: the editor gets the move and the flag; Cancel changes nothing.
  viewer.spbChange->click();
  ASSERT_EQ(e.editorCalls.size(), 1u);
  EXPECT_EQ(e.editorCalls[0].caption, "Change");
  // On a jump code, Change offers the move that follows the code, with the flag set, rather than
  // the code itself.
  EXPECT_EQ(e.editorCalls[0].record, StitchRecord::Move(-121, 3));
  EXPECT_EQ(e.editorCalls[0].jumpFlag, 1);
  EXPECT_EQ(shape(viewer.Data().stitches), SampleRead);
  EXPECT_FALSE(viewer.Data().cells.edited);
  EXPECT_TRUE(viewer.ImageDirtyIndi->isHidden());

  // The jump made a colour change: block 2 of four, needles 3, 0, 5, 7.
  e.editorAnswer = EditorCall{{}, StitchRecord::ColourChange(0), 0};
  viewer.spbChange->click();
  EXPECT_EQ(shape(viewer.Data().stitches), "C (10,-5) C0 (2,0) C (3,0) C (4,0) E");
  EXPECT_EQ(needles(viewer, 5), (std::vector<int>{3, 0, 5, 7, 0}));
  EXPECT_EQ(labels(viewer), (QStringList{"2", "chg", "0.0", "0.0"}));
  EXPECT_TRUE(viewer.Data().cells.edited);
  EXPECT_FALSE(viewer.ImageDirtyIndi->isHidden());
  EXPECT_TRUE(viewer.EditRevertR1->isEnabled());
  EXPECT_EQ(viewer.Data().patternInfo.colorChanges, 4);
  EXPECT_TRUE(viewer.StatusText().contains("Changes:4")) << viewer.StatusText().toStdString();

  // Insert with "Jump": code, new, old, the cursor on the code.
  e.editorAnswer = EditorCall{{}, StitchRecord::Move(7, 7), 1};
  viewer.spbInsert->click();
  EXPECT_EQ(e.editorCalls.back().caption, "Insert");
  // Insert always offers an empty stitch with the flag clear, whatever record the cursor is on.
  EXPECT_EQ(e.editorCalls.back().record, StitchRecord::Move(0, 0));
  EXPECT_EQ(e.editorCalls.back().jumpFlag, 0);
  EXPECT_EQ(shape(viewer.Data().stitches), "C (10,-5) J (7,7) C0 (2,0) C (3,0) C (4,0) E");
  // The new jump goes in before the cursor record, and the cursor is left on its code, still shown
  // as number 2.
  EXPECT_EQ(labels(viewer), (QStringList{"2", "jump", "0.7", "0.7"}));

  // Delete asks; No keeps the record, Yes removes the jump with its move.
  e.boxes.answers = {mrNo};
  viewer.spbDelete->click();
  EXPECT_EQ(e.boxes.shown, QStringList{DeleteQuestion});
  EXPECT_EQ(shape(viewer.Data().stitches), "C (10,-5) J (7,7) C0 (2,0) C (3,0) C (4,0) E");
  e.boxes.answers = {mrYes};
  viewer.spbDelete->click();
  // Yes removes the jump code and its move together.
  EXPECT_EQ(shape(viewer.Data().stitches), "C (10,-5) C0 (2,0) C (3,0) C (4,0) E");

  // Null asks too.
  e.boxes.shown.clear();
  e.boxes.answers = {mrYes};
  viewer.spbNull->click();
  EXPECT_EQ(e.boxes.shown, QStringList{NullQuestion});
  // Null puts a (0,0) stitch before the cursor record and leaves the cursor on it.
  EXPECT_EQ(shape(viewer.Data().stitches), "C (10,-5) (0,0) C0 (2,0) C (3,0) C (4,0) E");
  EXPECT_EQ(labels(viewer), (QStringList{"2", "-", "0.0", "0.0"}));
}

TEST(ViewerSimpleEdit, ANeedleTableWithoutRoomRefusesTheColourChange) {
  EditViewer e;
  std::string records;
  // 249 pairs plus the reader's leading change give 250 blocks, a table the viewer refuses to
  // grow.
  for (int i = 0; i < 249; ++i) records += "(1,0) C2 ";
  records += "(1,0) E";  // 250 colour changes with the reader's first
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("full.tap", records.c_str()))));
  viewer.SimpleEditClick();
  // The cursor goes to record 1, the first (1,0) stitch, which the editor then tries to turn into
  // a colour change.
  viewer.tbtnSearchNext->click();
  const SidecarHeader before = viewer.Data().header;
  e.editorAnswer = EditorCall{{}, StitchRecord::ColourChange(0), 0};
  viewer.spbChange->click();
  // Only the information box appears; no yes/no question is asked before the refusal.
  ASSERT_EQ(e.boxes.shown.size(), 1);
  EXPECT_TRUE(e.boxes.shown[0].startsWith("INFORMATION|")) << e.boxes.shown[0].toStdString();
  EXPECT_EQ(viewer.Data().header, before);
  EXPECT_EQ(viewer.Data().stitches[1], StitchRecord::Move(1, 0));
  EXPECT_FALSE(viewer.Data().cells.edited);
}

TEST(ViewerSimpleEdit, ADsbIsSteppedNotEdited) {
  EditViewer e;
  Bytes file = tajimaHeader();
  // The DSB body follows a Tajima header in the Brd dialect; the viewer offers stepping and Save
  // As for it but no edits.
  const Bytes body = encodeTape(listFrom("(10,0) (5,5) C2 (1,1) E"), TapeDialect::Brd);
  file.insert(file.end(), body.begin(), body.end());
  writeBytes(e.dir / "rose.dsb", asString(file));
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.dir / "rose.dsb")));
  viewer.SimpleEditClick();
  for (QWidget* w : std::initializer_list<QWidget*>{viewer.spbChange, viewer.spbInsert, viewer.spbDelete, viewer.spbNull})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(viewer.tbtnSaveAs->isEnabled());
  EXPECT_TRUE(viewer.tbtnSearchNext->isEnabled());
  viewer.tbtnSearchNext->click();
  // The first stitch (10,0) reads 1.0 and 0.0.
  EXPECT_EQ(labels(viewer), (QStringList{"1", "-", "1.0", "0.0"}));
  // Even called directly the commands change nothing.
  const std::string list = shape(viewer.Data().stitches);
  e.editorAnswer = EditorCall{{}, StitchRecord::Move(1, 1), 0};
  // Answers and an editor reply are queued so that Delete and Null would go ahead if they got as
  // far as asking. An unchanged list therefore shows that the slots themselves refuse.
  e.boxes.answers = {mrYes, mrYes};
  viewer.spbChangeClick();
  viewer.spbInsertClick();
  viewer.spbDeleteClick();
  viewer.spbNullClick();
  EXPECT_EQ(shape(viewer.Data().stitches), list);
  EXPECT_TRUE(e.editorCalls.empty());
  EXPECT_FALSE(viewer.Data().cells.edited);
}

TEST(ViewerSimpleEdit, RevertAndEndWithNoBringBackTheStartOfEditing) {
  EditViewer e;
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  viewer.SimpleEditClick();
  viewer.tbtnSearchNext->click();
  e.editorAnswer = EditorCall{{}, StitchRecord::ColourChange(0), 0};
  viewer.spbChange->click();
  // Block 2 was inserted with needle 0, as in the previous test.
  ASSERT_EQ(needles(viewer, 4), (std::vector<int>{3, 0, 5, 7}));

  e.boxes.answers = {mrYes};
  viewer.EditRevertR1->trigger();
  EXPECT_EQ(e.boxes.shown, QStringList{RevertQuestion});
  EXPECT_EQ(shape(viewer.Data().stitches), SampleRead);
  // Revert restores both the list and the needle table copied when editing started.
  EXPECT_EQ(needles(viewer, 4), (std::vector<int>{3, 5, 7, 0}));
  EXPECT_EQ(labels(viewer), (QStringList{"1", "chg", "0.0", "0.0"}));
  EXPECT_FALSE(viewer.Data().cells.edited);
  EXPECT_TRUE(viewer.ImageDirtyIndi->isHidden());
  EXPECT_FALSE(viewer.EditRevertR1->isEnabled());

  // Delete the second colour change, then End and No.
  viewer.SimpleEditClick();  // still on: nothing happens
  chooseMethod(viewer, 0);
  // Method Change moves from record 1 to the next colour change, shown number 4, the start of
  // block 2.
  viewer.tbtnSearchNext->click();
  e.boxes.answers = {mrYes};
  viewer.spbDelete->click();
  // Deleting block 2's colour change drops its entry, so needle 7 moves up to block 2.
  ASSERT_EQ(needles(viewer, 3), (std::vector<int>{3, 7, 0}));
  e.boxes.shown.clear();
  e.boxes.answers = {mrNo};
  // True means editing ended. With No the list and needles go back to the copy taken at the start.
  EXPECT_TRUE(viewer.btnEditReturnClick());
  EXPECT_EQ(e.boxes.shown, QStringList{EndQuestion});
  EXPECT_EQ(shape(viewer.Data().stitches), SampleRead);
  EXPECT_EQ(needles(viewer, 4), (std::vector<int>{3, 5, 7, 0}));
  EXPECT_FALSE(viewer.Editing());
  EXPECT_TRUE(viewer.editMainPanel->isHidden());
  EXPECT_FALSE(viewer.tbtnEach->isEnabled());
  EXPECT_TRUE(viewer.tbtnNeedle->isEnabled());
  EXPECT_TRUE(viewer.tbtnEdit->isEnabled());
  EXPECT_TRUE(viewer.ParameterM1->isEnabled());
  EXPECT_EQ(viewer.lbCurrentNumber->text(), "0");
  EXPECT_FALSE(viewer.PaintBox()->EditMode());

  // Starting again shows number 0.
  viewer.SimpleEditClick();
  EXPECT_EQ(viewer.lbCurrentNumber->text(), "0");
}

TEST(ViewerSimpleEdit, EachAcrossEndAndRestart) {
  EditViewer e;
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  viewer.SimpleEditClick();
  // Each mode sets both the viewer's mode and the cells flag.
  viewer.tbtnEach->trigger();
  EXPECT_TRUE(viewer.EachMode());
  EXPECT_TRUE(viewer.Data().cells.each);
  // Ending clears the mode but, as the next lines show, not the cells flag.
  ASSERT_TRUE(viewer.btnEditReturnClick());
  EXPECT_FALSE(viewer.EachMode());
  viewer.tbtnEach->trigger();  // disabled outside the editor
  EXPECT_TRUE(viewer.Data().cells.each);

  viewer.SimpleEditClick();
  EXPECT_FALSE(viewer.EachMode());  // the whole design is drawn
  viewer.tbtnEach->trigger();       // the first click only clears the cell
  EXPECT_FALSE(viewer.EachMode());
  EXPECT_FALSE(viewer.Data().cells.each);
  viewer.tbtnEach->trigger();
  EXPECT_TRUE(viewer.EachMode());
}

TEST(ViewerSimpleEdit, YesThenCancelKeepsTheWindowAndTheEdits) {
  EditViewer e;
  TViewForm viewer(nullptr, QString(), e.host());
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  viewer.show();
  viewer.SimpleEditClick();
  viewer.tbtnSearchNext->click();
  // Answering Move(30,40) with the flag set turns the stitch (10,-5) into a jump code followed by
  // its move.
  e.editorAnswer = EditorCall{{}, StitchRecord::Move(30, 40), 1};
  viewer.spbChange->click();
  const std::string edited = "C J (30,40) J (-121,3) (2,0) C (3,0) C (4,0) E";
  ASSERT_EQ(shape(viewer.Data().stitches), edited);

  // End, Yes, Cancel in the save dialog.
  e.boxes.answers = {mrYes};
  // saveAnswer is still empty here, so Yes leads to a cancelled save. End then returns false and
  // leaves everything as it was.
  EXPECT_FALSE(viewer.btnEditReturnClick());
  EXPECT_TRUE(viewer.Editing());
  EXPECT_FALSE(viewer.editMainPanel->isHidden());
  EXPECT_TRUE(viewer.spbChange->isEnabled());
  EXPECT_FALSE(viewer.tbtnEdit->isEnabled());
  EXPECT_TRUE(viewer.Data().cells.edited);
  EXPECT_FALSE(viewer.ImageDirtyIndi->isHidden());
  EXPECT_TRUE(viewer.EditRevertR1->isEnabled());
  EXPECT_EQ(shape(viewer.Data().stitches), edited);

  // Closing the window: the same question after "Editing is finished."; Cancel again keeps it open.
  e.boxes.shown.clear();
  e.boxes.answers = {mrYes};
  // close() answers false and the window stays. shown records the finished notice from showOk
  // first, then the End question.
  EXPECT_FALSE(viewer.close());
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(e.boxes.shown, (QStringList{Finished, EndQuestion}));
  EXPECT_EQ(shape(viewer.Data().stitches), edited);
  EXPECT_TRUE(viewer.Data().cells.edited);

  // Escape goes the same way.
  e.boxes.answers = {mrYes};
  // Yes is followed again by an empty save answer, so reject also leaves the window open.
  viewer.reject();
  EXPECT_TRUE(viewer.isVisible());

  // The revert copy is still the one taken at the start.
  e.boxes.answers = {mrYes};
  // The failed End attempts did not take a new revert copy; Yes restores the list as it was
  // opened.
  viewer.Revert1Click();
  EXPECT_EQ(shape(viewer.Data().stitches), SampleRead);

  // With No the window closes and the edits are gone.
  e.boxes.answers = {mrNo};
  // Change asks no question, so the queued No is left for the End question that close raises.
  viewer.spbChange->click();
  EXPECT_TRUE(viewer.close());
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(shape(viewer.Data().stitches), SampleRead);
}

TEST(ViewerSimpleEdit, AJumpMadeSavedAndReopened) {
  EditViewer e;
  bool rescanned = false;
  ViewerHost host = e.host();
  // The host's hook only sets a flag, so the test can tell when the viewer reports the new file.
  host.rescanAfterView = [&rescanned] { rescanned = true; };
  const std::filesystem::path saved = e.dir / "EDITED.tap";
  {
    TViewForm viewer(nullptr, QString(), host);
    ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
    viewer.SimpleEditClick();
    chooseMethod(viewer, 0);
    viewer.tbtnSearchNext->click();  // block 2
    viewer.tbtnSearchNext->click();  // block 3
    // Back to a step of 1 after two colour-change moves.
    chooseMethod(viewer, 3);
    // The cursor lands on (4,0), shown number 7.
    viewer.tbtnSearchNext->click();  // its stitch (4,0)
    e.editorAnswer = EditorCall{{}, StitchRecord::Move(-50, 60), 1};
    viewer.spbChange->click();
    // Yes at End saves to this path through the Save As hook.
    e.saveAnswer = qPath(saved);
    e.boxes.answers = {mrYes};
    ASSERT_TRUE(viewer.btnEditReturnClick());
    // A successful save clears the edited flag, hides the dirty mark and disables Revert.
    EXPECT_FALSE(viewer.Data().cells.edited);
    EXPECT_TRUE(viewer.ImageDirtyIndi->isHidden());
    EXPECT_FALSE(viewer.EditRevertR1->isEnabled());
    EXPECT_FALSE(rescanned);  // told when the viewer closes
  }
  EXPECT_TRUE(rescanned);
  DesignViewData reopened;
  ASSERT_TRUE(OpenDesign(saved, DesignReadContext{}, reopened));
  // Only the last stitch changed: (4,0) became a jump to (-50,60).
  EXPECT_EQ(shape(reopened.stitches), "C (10,-5) J (-121,3) (2,0) C (3,0) C J (-50,60) E");
  // The sidecar went with it, needles as they were.
  EXPECT_EQ(ReadBlockNeedles(saved)[0], 3);
  EXPECT_EQ(ReadBlockNeedles(saved)[2], 7);
}

TEST(ViewerSimpleEdit, EverythingDeletedLeavesAnEmptyDesignThatStillDraws) {
  EditViewer e;
  TViewForm viewer(nullptr, QString(), e.host());
  // Read back as "C (1,0) E", three records that three deletions remove.
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", "(1,0) E"))));
  viewer.resize(900, 700);
  viewer.show();
  viewer.SimpleEditClick();
  viewer.tbtnEach->trigger();
  // Each deletion is followed by a grab, so every intermediate state, down to the empty one, is
  // actually painted.
  for (int i = 0; i < 3; ++i) {
    e.boxes.answers = {mrYes};
    viewer.spbDelete->click();
    (void)viewer.PaintBox()->grab();  // draws the state reached
  }
  EXPECT_TRUE(viewer.Data().stitches.IsEmpty());
  EXPECT_TRUE(viewer.Data().colorBlocks.empty());
  // With no records every label shows "-".
  EXPECT_EQ(labels(viewer), (QStringList{"-", "-", "-", "-"}));
  EXPECT_TRUE(viewer.StatusText().contains("Stitches:0")) << viewer.StatusText().toStdString();

  // Nothing left to change or delete: told, nothing asked.
  e.boxes.shown.clear();
  viewer.spbChange->click();
  viewer.spbDelete->click();
  // Each command gives its own notice, and no Delete question is asked.
  EXPECT_EQ(e.boxes.shown, (QStringList{"INFORMATION|There is no stitch to edit.",
                                        "INFORMATION|There is no stitch to edit."}));
  EXPECT_TRUE(e.editorCalls.empty());
  // An insertion starts the design again.
  e.editorAnswer = EditorCall{{}, StitchRecord::Move(3, 4), 0};
  viewer.spbInsert->click();
  EXPECT_EQ(shape(viewer.Data().stitches), "(3,4)");
  (void)viewer.PaintBox()->grab();
  e.boxes.answers = {mrNo};
  EXPECT_TRUE(viewer.btnEditReturnClick());
  // End with No brings back the design as it was opened, even from the empty state.
  EXPECT_EQ(shape(viewer.Data().stitches), "C (1,0) E");
}

TEST(ViewerSimpleEdit, WithoutAnEditorOfItsOwnTheProgramsRecordEditorOpens) {
  EditViewer e;
  ViewerHost host = e.host();
  // With no hook the viewer opens its own TdlgFunctionEdit2 as a modal dialog.
  host.dialogs.recordEditor = nullptr;
  TViewForm viewer(nullptr, QString(), host);
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  viewer.show();
  viewer.SimpleEditClick();
  viewer.tbtnSearchNext->click();  // the stitch (10,-5)

  // The operator's part, once the editor is up: "Jump", X 3.5, Y -4, OK.
  QString caption;
  int preselected = -1;
  QTimer operatorHand;
  // A zero-interval timer fires inside the dialog's modal loop. It keeps polling until the editor
  // is the active modal widget, then stops itself so it acts only once.
  operatorHand.setInterval(0);
  QObject::connect(&operatorHand, &QTimer::timeout, [&] {
    auto* editor = qobject_cast<TdlgFunctionEdit2*>(QApplication::activeModalWidget());
    if (!editor) return;
    operatorHand.stop();
    caption = editor->windowTitle();
    preselected = editor->rgpFunctionItems->checkedId();
    editor->rgpFunctionItems->button(TdlgFunctionEdit2::Jump)->click();
    editor->edXData->selectAll();
    // Values are typed in display units, so X 3.5 and Y -4 are stored as 35 and -40, as the shape
    // below shows.
    QTest::keyClicks(editor->edXData, "3.5");
    editor->edYData->selectAll();
    QTest::keyClicks(editor->edYData, "-4");
    editor->btnFuncEditOk->click();
  });
  operatorHand.start();
  viewer.spbChange->click();
  EXPECT_EQ(caption, "Change");
  // The record offered is a stitch, so the editor opens with Stitch selected.
  EXPECT_EQ(preselected, TdlgFunctionEdit2::Stitch);
  EXPECT_EQ(shape(viewer.Data().stitches), "C J (35,-40) J (-121,3) (2,0) C (3,0) C (4,0) E");
  EXPECT_EQ(labels(viewer), (QStringList{"1", "jump", "3.5", "-4.0"}));
  e.boxes.answers = {mrNo};
  // No ends editing and discards the change before the viewer is destroyed.
  viewer.btnEditReturnClick();
}

TEST(ViewerSimpleEdit, CancelInTheProgramsOwnSaveDialogKeepsTheEditor) {
  EditViewer e;
  ViewerHost host = e.host();
  // Clearing the hook makes the viewer open its own QFileDialog.
  host.dialogs.saveAs = nullptr;  // the viewer's own file dialog
  TViewForm viewer(nullptr, QString(), host);
  ASSERT_TRUE(viewer.OpenDesignFile(qPath(e.putDesign("rose.tap", Sample))));
  viewer.show();
  viewer.SimpleEditClick();
  viewer.tbtnSearchNext->click();
  e.editorAnswer = EditorCall{{}, StitchRecord::Move(30, 40), 1};
  viewer.spbChange->click();
  const std::string edited = shape(viewer.Data().stitches);

  // The operator's part: Cancel once the file dialog is up.
  bool dialogSeen = false;
  QTimer operatorHand;
  operatorHand.setInterval(0);
  QObject::connect(&operatorHand, &QTimer::timeout, [&] {
    // Rejecting the file dialog is the operator's Cancel; the timer stops at the first poll that
    // finds it.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    operatorHand.stop();
    dialogSeen = true;
    dialog->reject();
  });
  operatorHand.start();
  e.boxes.answers = {mrYes};
  // Only the End question is logged; the cancelled file dialog adds no box, and editing stays on.
  EXPECT_FALSE(viewer.btnEditReturnClick());
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(e.boxes.shown, QStringList{EndQuestion});
  EXPECT_TRUE(viewer.Editing());
  EXPECT_FALSE(viewer.editMainPanel->isHidden());
  EXPECT_FALSE(viewer.ParameterM1->isEnabled());
  EXPECT_TRUE(viewer.Data().cells.edited);
  EXPECT_FALSE(viewer.ImageDirtyIndi->isHidden());
  EXPECT_EQ(shape(viewer.Data().stitches), edited);
  // No file was written and the opened design is still on disk.
  EXPECT_TRUE(std::filesystem::exists(e.dir / "rose.tap"));
  e.boxes.answers = {mrNo};
  // A final No ends editing and discards the change.
  EXPECT_TRUE(viewer.btnEditReturnClick());
}
