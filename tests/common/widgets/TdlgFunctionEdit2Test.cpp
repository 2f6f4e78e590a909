#include "common/widgets/TdlgFunctionEdit2.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "common/widgets/FormSupport.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"

// The record editor shown offscreen, typed into key by key like an operator would.

namespace {

const QString RangeMessage = QStringLiteral("Data are to input from -12.1 to 12.1.");

// Replaces the field's text by typing `keys` over it.
void typeInto(QLineEdit* field, const QString& keys) {
  field->setFocus();
  field->selectAll();
  if (keys.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Backspace);
    return;
  }
  QTest::keyClicks(field, keys);
}

struct OpenEditor {
  explicit OpenEditor(StitchRecord start, int flag = 0) : record(start), jumpFlag(flag) {
    dialog.SetStitchRecord(record, jumpFlag);
    dialog.show();
  }
  void choose(TdlgFunctionEdit2::Function function) { dialog.rgpFunctionItems->button(function)->click(); }
  StitchRecord record;
  int jumpFlag;
  TdlgFunctionEdit2 dialog;
};

}  // namespace

// Typing into X of a stitch whose X is 5.0: each row is what the operator types over the field.
TEST(TdlgFunctionEdit2, TypedMovesAreFilteredAndHeldToTheRange) {
  struct Case {
    const char* typed;
    const char* shown;  // the field's text afterwards
    int x;              // the accepted X in tenths
    int messages;       // range messages shown
  } cases[] = {
      {"1.25", "1.2", 12, 0},
      {"12.2", "5", 50, 1},  // back to the value shown when "Stitch" was chosen, shortest form
      {"-12.2", "5", 50, 1},
      {"007", "7", 70, 0},
      {"-12.1", "-12.1", -121, 0},
      {"12.1", "12.1", 121, 0},
      {"0.5", "0.5", 5, 0},
      {"3.", "3.", 30, 0},
      {"abc", "5", 50, 0},  // every key put back at once
      {"1,5", "5", 50, 1},  // "," puts back 5, then "55" is out of range
      {".", ".", 50, 0},  // incomplete: the last accepted value stays
      {"-.", "-.", 50, 0},
      {"-", "-", 50, 0},
      {"", "", 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    formtest::RecordingBoxes boxes;
    OpenEditor editor(StitchRecord::Move(50, -20));
    ASSERT_EQ(editor.dialog.edXData->text(), "5.0");
    typeInto(editor.dialog.edXData, QString::fromLatin1(c.typed));
    EXPECT_EQ(editor.dialog.edXData->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(editor.dialog.XValue(), c.x);
    EXPECT_EQ(editor.dialog.YValue(), -20);
    ASSERT_EQ(static_cast<int>(boxes.boxes.size()), c.messages);
    for (const auto& box : boxes.boxes) {
      EXPECT_EQ(box.caption, "INFORMATION");
      EXPECT_EQ(box.text, RangeMessage);
      EXPECT_EQ(box.icon, MessageBoxKind::Icon::Information);
    }
  }
}

// A field holds at most five characters, and text set by the dialog itself is not filtered.
TEST(TdlgFunctionEdit2, FieldsTakeFiveCharacters) {
  formtest::RecordingBoxes boxes;
  OpenEditor editor(StitchRecord::Move(0, 0));
  typeInto(editor.dialog.edYData, "-1.2345");
  EXPECT_EQ(editor.dialog.edYData->text(), "-1.2");
  EXPECT_EQ(editor.dialog.YValue(), -12);
  EXPECT_TRUE(boxes.boxes.empty());
}

// OK with a field that shows no number refuses with the range message, stays open and puts the
// focus into the field (into Y when both are empty).
TEST(TdlgFunctionEdit2, OkWithAFieldWithoutANumberStaysOpen) {
  struct Case {
    const char* x;
    const char* y;
    const char* focus;
  } cases[] = {{"", "1", "edXData"},  {"-", "1", "edXData"}, {".", "1", "edXData"},
               {"-.", "1", "edXData"}, {"1", "", "edYData"},  {"1", "-", "edYData"},
               {"", "", "edYData"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    formtest::RecordingBoxes boxes;
    OpenEditor editor(StitchRecord::Move(7, 8));
    typeInto(editor.dialog.edXData, QString::fromLatin1(c.x));
    typeInto(editor.dialog.edYData, QString::fromLatin1(c.y));
    editor.dialog.btnFuncEditCancel->setFocus();
    editor.dialog.btnFuncEditOk->click();
    EXPECT_TRUE(editor.dialog.isVisible());
    EXPECT_EQ(editor.dialog.result(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, RangeMessage);
    ASSERT_NE(editor.dialog.focusWidget(), nullptr);
    EXPECT_EQ(editor.dialog.focusWidget()->objectName(), c.focus);
    EXPECT_EQ(editor.record, StitchRecord::Move(7, 8));  // nothing written
  }
}

// What each record preselects, and what OK writes after the operator's choice.
TEST(TdlgFunctionEdit2, PreselectionAndResult) {
  using F = TdlgFunctionEdit2::Function;
  struct Case {
    const char* name;
    StitchRecord start;
    int flag;
    F preselected;
    const char* x;
    const char* y;
    bool fieldsEnabled;
    F chosen;
    StitchRecord written;
    int flagWritten;
  } cases[] = {
      {"colour change", StitchRecord::ColourChange(4), 0, F::ColourChange, "0.0", "0.0", false, F::ColourChange,
       StitchRecord::ColourChange(0), 0},
      {"end", StitchRecord::End(), 0, F::End, "0.0", "0.0", false, F::End, StitchRecord::End(), 0},
      {"stitch", StitchRecord::Move(12, -35), 0, F::Stitch, "1.2", "-3.5", true, F::Stitch,
       StitchRecord::Move(12, -35), 0},
      // The move of a jump stays a jump unless the operator chooses otherwise.
      {"jump move", StitchRecord::Move(121, -121), 1, F::Jump, "12.1", "-12.1", true, F::Jump,
       StitchRecord::Move(121, -121), 1},
      {"jump made a stitch", StitchRecord::Move(-3, 4), 1, F::Jump, "-0.3", "0.4", true, F::Stitch,
       StitchRecord::Move(-3, 4), 0},
      {"stitch made a jump", StitchRecord::Move(-3, 4), 0, F::Stitch, "-0.3", "0.4", true, F::Jump,
       StitchRecord::Move(-3, 4), 1},
      {"stitch made a colour change", StitchRecord::Move(9, 9), 0, F::Stitch, "0.9", "0.9", true, F::ColourChange,
       StitchRecord::ColourChange(0), 0},
      {"stitch made the end", StitchRecord::Move(9, 9), 0, F::Stitch, "0.9", "0.9", true, F::End,
       StitchRecord::End(), 0},
      {"a new record", StitchRecord::Move(0, 0), 0, F::Stitch, "0.0", "0.0", true, F::Stitch,
       StitchRecord::Move(0, 0), 0},
      // A jump marker handed over itself is a jump (never the end).
      {"jump marker", StitchRecord::JumpMarker(), 0, F::Jump, "0.0", "0.0", true, F::Jump, StitchRecord::Move(0, 0),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    formtest::RecordingBoxes boxes;
    OpenEditor editor(c.start, c.flag);
    EXPECT_EQ(editor.dialog.ChosenFunction(), c.preselected);
    EXPECT_EQ(editor.dialog.edXData->text(), c.x);
    EXPECT_EQ(editor.dialog.edYData->text(), c.y);
    EXPECT_EQ(editor.dialog.edXData->isEnabled(), c.fieldsEnabled);
    EXPECT_EQ(editor.dialog.edYData->isEnabled(), c.fieldsEnabled);
    if (c.chosen != c.preselected) editor.choose(c.chosen);
    if (c.chosen == F::ColourChange || c.chosen == F::End) {
      EXPECT_FALSE(editor.dialog.edXData->isEnabled());
      EXPECT_EQ(editor.dialog.edXData->text(), "0.0");
      EXPECT_EQ(editor.dialog.edYData->text(), "0.0");
    }
    editor.dialog.btnFuncEditOk->click();
    EXPECT_EQ(editor.dialog.result(), mrOk);
    EXPECT_EQ(editor.record, c.written);
    EXPECT_EQ(editor.jumpFlag, c.flagWritten);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

// Switching back to "Stitch" shows the move again, and a rejected entry then falls back to it.
TEST(TdlgFunctionEdit2, ChoosingAFunctionAgainKeepsTheMove) {
  formtest::RecordingBoxes boxes;
  OpenEditor editor(StitchRecord::Move(0, 0));
  typeInto(editor.dialog.edXData, "2.5");
  editor.choose(TdlgFunctionEdit2::ColourChange);
  EXPECT_EQ(editor.dialog.edXData->text(), "0.0");
  editor.choose(TdlgFunctionEdit2::Stitch);
  EXPECT_EQ(editor.dialog.edXData->text(), "2.5");
  typeInto(editor.dialog.edXData, "99");
  EXPECT_EQ(editor.dialog.edXData->text(), "2.5");
  EXPECT_EQ(boxes.boxes.size(), 1u);
  editor.dialog.btnFuncEditOk->click();
  EXPECT_EQ(editor.record, StitchRecord::Move(25, 0));
}

// Cancel writes neither the record nor the flag.
TEST(TdlgFunctionEdit2, CancelWritesNothing) {
  formtest::RecordingBoxes boxes;
  OpenEditor editor(StitchRecord::Move(5, 5), 1);
  editor.choose(TdlgFunctionEdit2::Stitch);
  typeInto(editor.dialog.edXData, "1");
  editor.dialog.btnFuncEditCancel->click();
  EXPECT_EQ(editor.dialog.result(), mrCancel);
  EXPECT_EQ(editor.record, StitchRecord::Move(5, 5));
  EXPECT_EQ(editor.jumpFlag, 1);
}

// The modal entry point: the caption is the caller's, OK writes record and flag.
TEST(TdlgFunctionEdit2, EditStitchRecordRunsModally) {
  formtest::RecordingBoxes boxes;
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    StitchRecord record = StitchRecord::Move(10, 20);
    int flag = 0;
    QString caption;
    auto ran = formtest::whenModalShows<TdlgFunctionEdit2>([&](TdlgFunctionEdit2* dialog) {
      caption = dialog->windowTitle();
      dialog->rgpFunctionItems->button(TdlgFunctionEdit2::Jump)->click();
      typeInto(dialog->edYData, "-4.4");
      (ok ? dialog->btnFuncEditOk : dialog->btnFuncEditCancel)->click();
    });
    EXPECT_EQ(editStitchRecord(nullptr, "Change", record, flag), ok);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(caption, "Change");
    EXPECT_EQ(record, ok ? StitchRecord::Move(10, -44) : StitchRecord::Move(10, 20));
    EXPECT_EQ(flag, ok ? 1 : 0);
  }
}

// Another program hands in texts of its own.
TEST(TdlgFunctionEdit2, TextsAreTheCallers) {
  FunctionEditTexts texts = FunctionEditTexts::lan();
  EXPECT_EQ(texts.caption, "Edit");
  EXPECT_EQ(texts.colourChange, "Color Change");
  EXPECT_EQ(texts.rangeMessage, RangeMessage);
  texts.jump = "Sprung";
  texts.rangeMessage = "Bereich";
  formtest::RecordingBoxes boxes;
  StitchRecord record = StitchRecord::Move(0, 0);
  int flag = 0;
  TdlgFunctionEdit2 dialog(nullptr, texts);
  dialog.SetStitchRecord(record, flag);
  dialog.show();
  EXPECT_EQ(dialog.rgpFunctionItems->button(TdlgFunctionEdit2::Jump)->text(), "Sprung");
  typeInto(dialog.edXData, "13");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Bereich");
}

// Text that reaches a field without keys (set by a program, or through the accessibility
// interface) is what OK saves, under the same rule as typed text.
TEST(TdlgFunctionEdit2, OkSavesTheFieldsTextHoweverItGotThere) {
  const auto setThroughAccessibility = [](QLineEdit* field, const QString& text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    accessible->setText(QAccessible::Value, text);
  };
  const auto setDirectly = [](QLineEdit* field, const QString& text) { field->setText(text); };
  for (const auto& set : {std::function<void(QLineEdit*, const QString&)>(setThroughAccessibility),
                          std::function<void(QLineEdit*, const QString&)>(setDirectly)}) {
    formtest::RecordingBoxes boxes;
    OpenEditor editor(StitchRecord::Move(50, -20));
    set(editor.dialog.edXData, QStringLiteral("-3.5"));
    set(editor.dialog.edYData, QStringLiteral("12.1"));
    ASSERT_EQ(editor.dialog.edXData->text(), QStringLiteral("-3.5"));
    editor.dialog.btnFuncEditOk->click();
    EXPECT_EQ(editor.dialog.result(), mrOk);
    EXPECT_EQ(editor.record, StitchRecord::Move(-35, 121));
    EXPECT_TRUE(boxes.boxes.empty());
  }
  // Out of range or no number: refused as when typed, and nothing saved.
  for (const char* text : {"50", "abc", "-12.2"}) {
    SCOPED_TRACE(text);
    formtest::RecordingBoxes boxes;
    OpenEditor editor(StitchRecord::Move(50, -20));
    setThroughAccessibility(editor.dialog.edXData, QString::fromLatin1(text));
    editor.dialog.btnFuncEditOk->click();
    EXPECT_NE(editor.dialog.result(), mrOk);
    EXPECT_EQ(editor.record, StitchRecord::Move(50, -20));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, RangeMessage);
  }
}
