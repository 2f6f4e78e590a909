/*
 * Checks the serial program's captions, texts and questions, and how its record editor shows and
 * reads values in tenths: 12 is shown as "1.2", and typed text is read back as tenths within
 * ±12.1. Message boxes are caught either by RecordingBoxes or by AnsweringBoxes, which makes
 * itself the message box kind for its lifetime so that questions are recorded and answered without
 * a window. Modal runs use whenModalShows to act inside the dialog before it closes. The cloth
 * colour tests map grid pixels to ThreadPalette cells and check that Cancel restores the starting
 * colour.
 */
#include "serial/patterns/PatternEditTexts.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/formats/ThreadPalette.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/PaletteGrid.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"

// The serial program's record editor and cloth colour dialog, offscreen, typed into and clicked
// as an operator would.

namespace {

// The one out-of-range text, expected both in the editor's texts and in every box it shows.
const QString RangeMessage = QStringLiteral("Data are to input from -12.1 to 12.1.");

// Selects the whole field first so the keys replace its contents; an empty string sends Backspace
// instead, because clicking no keys would leave the old text in place.
void typeInto(QLineEdit* field, const QString& keys) {
  field->setFocus();
  field->selectAll();
  if (keys.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Backspace);
    return;
  }
  QTest::keyClicks(field, keys);
}

// Yes/No questions recorded (caption, text) and answered with `answer`.
class AnsweringBoxes final : public MessageBoxKind {
 public:
  // Installed on construction and removed on destruction, so answering lasts exactly as long as
  // the object's scope.
  AnsweringBoxes() { useMessageBoxKind(this); }
  ~AnsweringBoxes() override { useMessageBoxKind(nullptr); }
  void showOk(QWidget*, Icon, const QString&, const QString&) override {}
  QDialog* openOk(QWidget*, Icon, const QString&, const QString&) override { return nullptr; }
  // Any OK/Cancel question is answered Cancel and is not recorded.
  int askOkCancel(QWidget*, const QString&) override { return mrCancel; }
  int askYesNo(QWidget*, const QString& caption, const QString& text) override {
    questions.emplace_back(caption, text);
    return answer;
  }
  int answer = mrNo;
  std::vector<std::pair<QString, QString>> questions;
};

// record and jumpFlag are declared before dialog, so they are initialised before the dialog is
// built and handed to SetStitchRecord.
struct SerialEditor {
  SerialEditor(StitchRecord start, int flag, const QString& caption)
      : record(start), jumpFlag(flag), dialog(nullptr, serialFunctionEditTexts(caption)) {
    dialog.SetStitchRecord(record, jumpFlag);
    dialog.show();
  }
  StitchRecord record;
  int jumpFlag;
  TdlgFunctionEdit2 dialog;
};

}  // namespace

TEST(SerialRecordEditor, CaptionsAndTexts) {
  for (const QString& caption : {serialChangeCaption(), serialInsertCaption()}) {
    SerialEditor editor(StitchRecord::Move(1, 1), 0, caption);
    EXPECT_EQ(editor.dialog.windowTitle(), caption);
  }
  EXPECT_EQ(serialChangeCaption(), "Change");
  EXPECT_EQ(serialInsertCaption(), "Insert");
  const FunctionEditTexts texts = serialFunctionEditTexts("Change");
  EXPECT_EQ(texts.rangeMessage, RangeMessage);
  EXPECT_EQ(texts.colourChange, "Color Change");
  EXPECT_EQ(texts.jump, "Jump");
  EXPECT_EQ(texts.end, "End");
  EXPECT_EQ(texts.stitch, "Stitch");
}

// Each row: what the operator types over X of a stitch whose X is 5.0.
TEST(SerialRecordEditor, TypedMoves) {
  // Typed over an X of 50 tenths: "1.25" keeps "1.2" and gives 12, so the second decimal is
  // refused; "007" shows "7" and gives 70; "." and "-." keep the old 50 while incomplete; "13" is
  // out of range, shows one message and puts back "5"; "x" is refused without a message.
  struct Case {
    const char* typed;
    const char* shown;
    int x;
    int messages;
  } cases[] = {
      {"1.25", "1.2", 12, 0}, {"007", "7", 70, 0},    {".", ".", 50, 0},    {"-.", "-.", 50, 0},
      {"13", "5", 50, 1},     {"-12.1", "-12.1", -121, 0}, {"x", "5", 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    formtest::RecordingBoxes boxes;
    SerialEditor editor(StitchRecord::Move(50, 0), 0, "Change");
    // The serial program shows the shortest form, and 0 as "0.0".
    ASSERT_EQ(editor.dialog.edXData->text(), "5");
    ASSERT_EQ(editor.dialog.edYData->text(), "0.0");
    typeInto(editor.dialog.edXData, QString::fromLatin1(c.typed));
    EXPECT_EQ(editor.dialog.edXData->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(editor.dialog.XValue(), c.x);
    // Only the out-of-range row may show a box, and that box must carry the range text.
    ASSERT_EQ(static_cast<int>(boxes.boxes.size()), c.messages);
    for (const auto& box : boxes.boxes) {
      EXPECT_EQ(box.caption, "INFORMATION");
      EXPECT_EQ(box.text, RangeMessage);
    }
  }
}

TEST(SerialRecordEditor, ShownForms) {
  // The shortest form drops a zero tenth, so 120 shows "12", while zero shows "0.0"; a colour
  // change and an end have no move and also show "0.0".
  const std::pair<StitchRecord, const char*> cases[] = {
      {StitchRecord::Move(12, 0), "1.2"}, {StitchRecord::Move(-121, 0), "-12.1"}, {StitchRecord::Move(120, 0), "12"},
      {StitchRecord::Move(0, 0), "0.0"},  {StitchRecord::ColourChange(3), "0.0"}, {StitchRecord::End(), "0.0"},
  };
  for (const auto& [record, text] : cases) {
    SerialEditor editor(record, 0, "Change");
    EXPECT_EQ(editor.dialog.edXData->text(), QString::fromLatin1(text));
  }
}

// A jump's move comes preselected as "Jump", and OK without another choice keeps it a jump.
TEST(SerialRecordEditor, AJumpIsPreselectedAsJump) {
  SerialEditor editor(StitchRecord::Move(30, -40), 1, "Change");
  // jumpFlag 1 marks the move as a jump, so the dialog opens with Jump chosen; 30 and -40 tenths
  // show as "3" and "-4".
  EXPECT_EQ(editor.dialog.ChosenFunction(), TdlgFunctionEdit2::Jump);
  EXPECT_EQ(editor.dialog.edXData->text(), "3");
  EXPECT_EQ(editor.dialog.edYData->text(), "-4");
  editor.dialog.btnFuncEditOk->click();
  EXPECT_EQ(editor.dialog.result(), mrOk);
  EXPECT_EQ(editor.record, StitchRecord::Move(30, -40));
  EXPECT_EQ(editor.jumpFlag, 1);

  SerialEditor stitch(StitchRecord::Move(30, -40), 0, "Change");
  EXPECT_EQ(stitch.dialog.ChosenFunction(), TdlgFunctionEdit2::Stitch);
}

TEST(SerialRecordEditor, ModalRunWritesOnOkOnly) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    StitchRecord record = StitchRecord::Move(10, 10);
    int jumpFlag = 0;
    auto ran = formtest::whenModalShows<TdlgFunctionEdit2>([&](TdlgFunctionEdit2* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Insert");
      typeInto(dialog->edXData, "2.5");
      (ok ? dialog->btnFuncEditOk : dialog->btnFuncEditCancel)->click();
    });
    // The record is written only on OK: the typed 2.5 becomes 25 tenths in X, with Y left at 10;
    // Cancel leaves the record untouched.
    EXPECT_EQ(editSerialStitchRecord(nullptr, serialInsertCaption(), record, jumpFlag), ok);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(record, ok ? StitchRecord::Move(25, 10) : StitchRecord::Move(10, 10));
  }
}

TEST(SerialEditTexts, PanelWordsAndQuestions) {
  const StitchWords words = serialStitchWords();
  EXPECT_EQ(words.jump, "jump");
  EXPECT_EQ(words.colourChange, "chg");
  EXPECT_EQ(words.end, "end");
  EXPECT_EQ(editingFinishedText(), "Editing is finished.");

  // Installed here, so the two questions below are recorded and answered rather than shown.
  AnsweringBoxes boxes;
  boxes.answer = mrYes;
  EXPECT_TRUE(askDeleteStitch(nullptr));
  ASSERT_EQ(boxes.questions.size(), 1u);
  EXPECT_EQ(boxes.questions[0].first, "Stitch delete");
  EXPECT_EQ(boxes.questions[0].second, "Are you sure delete stitch ?");
  boxes.answer = mrNo;
  EXPECT_FALSE(askInsertNullStitch(nullptr));
  ASSERT_EQ(boxes.questions.size(), 2u);
  EXPECT_EQ(boxes.questions[1].first, "Insert null stitch");
  EXPECT_EQ(boxes.questions[1].second, "Are you sure insert null stitch ?");
  boxes.answer = mrYes;
  EXPECT_TRUE(askInsertNullStitch(nullptr));

  // None has no text; every real refusal has one to show.
  EXPECT_TRUE(serialEditRefusalText(EditRefusal::None).isEmpty());
  for (const EditRefusal refusal : {EditRefusal::NotAllowed, EditRefusal::NoRecord, EditRefusal::InvalidRecord,
                                    EditRefusal::NeedleTableFull})
    EXPECT_FALSE(serialEditRefusalText(refusal).isEmpty());
}

namespace {

// Clicks the palette at a point of the grid's own coordinates.
void clickAt(TdlgChangeBackColor& dialog, int x, int y) {
  QTest::mouseClick(dialog.pbxColorPalette, Qt::LeftButton, {}, QPoint(x, y));
}

}  // namespace

// Sixteen columns and sixteen rows of 20 by 16 pixel cells, numbered row × 16 + column: (0, 16) is
// row 1, column 0, cell 16, and (319, 255) is row 15, column 15, cell 255.
TEST(SerialClothColour, TheGridIs320By256InCellsOf20By16) {
  TdlgChangeBackColor dialog(nullptr, serialClothColourTexts());
  EXPECT_EQ(dialog.windowTitle(), "ChangeClothColor");
  const auto groups = dialog.findChildren<QGroupBox*>();
  QStringList titles;
  for (const QGroupBox* group : groups) titles << group->title();
  EXPECT_TRUE(titles.contains("Before"));
  EXPECT_TRUE(titles.contains("After"));
  std::uint32_t cell = 0x123456;
  // cell is handed to the dialog, and each click is expected to write the clicked colour into it.
  dialog.SetColorCell(cell);
  dialog.show();
  EXPECT_EQ(dialog.pbxColorPalette->size(), QSize(320, 256));
  // Row i, column j: left 20 j, top 16 i, inclusive right 20 j + 19, bottom 16 i + 15.
  const struct {
    int x, y;
    std::uint32_t colour;
  } clicks[] = {
      {1, 1, 0x000000},       // the top-left cell: black (QTest reads (0, 0) as the centre)
      {19, 15, 0x000000},     // its bottom-right pixel
      {300, 0, 0xFFFFFF},     // cell 15: white
      {319, 15, 0xFFFFFF},
      {20, 0, ThreadPalette[1]},
      {0, 16, ThreadPalette[16]},
      {319, 255, ThreadPalette[255]},
  };
  for (const auto& c : clicks) {
    clickAt(dialog, c.x, c.y);
    EXPECT_EQ(cell, c.colour) << c.x << "," << c.y;
  }
}

TEST(SerialClothColour, CancelAfterClicksRestoresOkKeeps) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    std::uint32_t colour = 0x123456;
    std::uint32_t seenAfterClicks = 0;
    auto ran = formtest::whenModalShows<TdlgChangeBackColor>([&](TdlgChangeBackColor* dialog) {
      clickAt(*dialog, 1, 1);
      clickAt(*dialog, 305, 5);
      seenAfterClicks = colour;  // each click changes the caller's colour at once
      (ok ? dialog->btnOk : dialog->btnCancel)->click();
    });
    EXPECT_EQ(changeSerialClothColour(nullptr, colour), ok);
    EXPECT_TRUE(*ran);
    // The last click, (305, 5), lies in column 15 of the top row, which is white, so it overwrites
    // the black of the first click.
    EXPECT_EQ(seenAfterClicks, 0xFFFFFFu);
    // OK keeps the last clicked colour; Cancel puts back the 0x123456 the caller started with.
    EXPECT_EQ(colour, ok ? 0xFFFFFFu : 0x123456u);
  }
}
