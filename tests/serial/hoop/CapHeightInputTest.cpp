// "Input", the cap height dialog, offscreen: the field keeps digits only, an empty OK asks for a
// size, OK writes the text into the caller's cell; the Cap item's range is asked again after
// "Out of range!".
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <memory>

#include "serial/hoop/TdlgCapSizeInput.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/RecordingBoxes.h"

namespace {

using formtest::RecordedBox;
using formtest::RecordingBoxes;
using Icon = MessageBoxKind::Icon;

// The tests expect this box when OK is pressed on an empty field; the dialog stays open and the
// caller's cell keeps its text.
const RecordedBox SizeWanted{Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Please input size of frame.")};
const QString Caption = QStringLiteral("ZORVO-Link");
// Its title is the same caption the tests pass to AskCapHeight, and one of these boxes is expected
// for each refused height.
const RecordedBox OutOfRange{Icon::Information, Caption, QStringLiteral("Out of range!")};

TEST(TdlgCapSizeInput, CaptionFieldAndButtons) {
  TdlgCapSizeInput dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input"));
  EXPECT_EQ(dialog.edSizeCap->text(), QStringLiteral("0"));
  // With a limit of two characters, at most two digits can be typed, so the field can hold no more
  // than 99.
  EXPECT_EQ(dialog.edSizeCap->maxLength(), 2);
  EXPECT_EQ(dialog.OKBtn->text(), QStringLiteral("OK"));
  // Because OK is the default button, Enter in the field accepts the dialog.
  EXPECT_TRUE(dialog.OKBtn->isDefault());
  EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(dialog.edSizeCap->accessibleName(), QStringLiteral("Size Height:"));
}

TEST(TdlgCapSizeInput, TypingZeroSevenOverSeventyLeavesSevenAndOkWritesIt) {
  RecordingBoxes boxes;
  QString cell = QStringLiteral("70");
  TdlgCapSizeInput dialog;
  dialog.SetCapSize(&cell);
  dialog.show();
  EXPECT_EQ(dialog.edSizeCap->text(), QStringLiteral("70"));
  dialog.edSizeCap->selectAll();
  // The typed text replaces the selected "70", so the field would hold "07"; the expected "7"
  // shows that the leading zero is dropped.
  QTest::keyClicks(dialog.edSizeCap, QStringLiteral("07"));
  EXPECT_EQ(dialog.edSizeCap->text(), QStringLiteral("7"));
  // A letter is taken back at once.
  QTest::keyClicks(dialog.edSizeCap, QStringLiteral("x"));
  EXPECT_EQ(dialog.edSizeCap->text(), QStringLiteral("7"));
  EXPECT_EQ(dialog.Value(), 7);
  dialog.OKBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Only OK writes the field's text back through the pointer that SetCapSize was given.
  EXPECT_EQ(cell, QStringLiteral("7"));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(TdlgCapSizeInput, AnEmptyFieldAsksForASizeAndStaysOpen) {
  RecordingBoxes boxes;
  QString cell = QStringLiteral("70");
  TdlgCapSizeInput dialog;
  dialog.SetCapSize(&cell);
  dialog.show();
  dialog.edSizeCap->clear();
  dialog.OKBtn->click();
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{SizeWanted}));
  EXPECT_TRUE(dialog.isVisible());
  // After the box, the focus is expected back in the field so the size can be typed at once.
  EXPECT_EQ(dialog.focusWidget(), dialog.edSizeCap);
  EXPECT_EQ(cell, QStringLiteral("70"));
}

TEST(TdlgCapSizeInput, ZeroIsTheCallersToRefuseAndCancelKeepsTheCell) {
  RecordingBoxes boxes;
  QString cell = QStringLiteral(" 5");  // blanks ignored
  TdlgCapSizeInput dialog;
  dialog.SetCapSize(&cell);
  // SetCapSize fills the field at once, before the dialog is shown, and the blank is not carried
  // over.
  EXPECT_EQ(dialog.edSizeCap->text(), QStringLiteral("5"));
  dialog.edSizeCap->setText(QStringLiteral("0"));
  dialog.CancelBtn->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(cell, QStringLiteral(" 5"));

  TdlgCapSizeInput again;
  again.SetCapSize(&cell);
  again.edSizeCap->setText(QStringLiteral("0"));
  again.OKBtn->click();
  // The dialog itself accepts 0 without a box; the range check is left to AskCapHeight.
  EXPECT_EQ(again.result(), QDialog::Accepted);
  EXPECT_EQ(cell, QStringLiteral("0"));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(TdlgCapSizeInput, DigitsOnly) {
  struct Case {
    const char* text;
    bool digits;
  };
  // An empty string counts as digits only, so the typing check lets a cleared field through; the
  // empty case is caught by OK instead, as the test above shows.
  for (const Case c : {Case{"12", true}, Case{"", true}, Case{"-1", false}, Case{"1a", false}, Case{" 1", false},
                       Case{"+1", false}})
    EXPECT_EQ(TdlgCapSizeInput::IsDigitsOnly(QString::fromLatin1(c.text)), c.digits) << c.text;
}

// Answers every height dialog that shows with the next text ("" cancels), until none is left.
void answerEach(std::shared_ptr<std::deque<QString>> answers, std::shared_ptr<int> shown, QWidget* notThis = nullptr) {
  // Before answering a dialog, the next watcher is armed if answers remain, and the current dialog
  // is passed as the one to skip so the new watcher waits for the following dialog instead of
  // answering this one. The queue and the count are shared so every chained watcher uses the same
  // ones.
  formtest::whenModalShows<TdlgCapSizeInput>(
      [answers, shown](TdlgCapSizeInput* dialog) {
        // With no answer left, the dialog is not touched and not counted.
        if (answers->empty()) return;
        ++*shown;
        const QString answer = answers->front();
        answers->pop_front();
        if (!answers->empty()) answerEach(answers, shown, dialog);
        if (answer.isEmpty()) return dialog->CancelBtn->click();
        dialog->edSizeCap->setText(answer);
        dialog->OKBtn->click();
      },
      10000, notThis);
}

TEST(AskCapHeight, OutOfRangeAsksAgainUntilAHeightOfTheItemsRange) {
  struct Case {
    const char* name;
    int item;
    std::deque<QString> answers;
    std::optional<int> height;
    int refusals;
  };
  // In the first case, 0 and 71 are each refused for item 0, so three dialogs show, two
  // out-of-range boxes appear, and 70 is returned. Item 1 refuses 81 but takes 80 and 9.
  const Case cases[] = {
      {"item 0: 0, 71, then 70", 0, {"0", "71", "70"}, 70, 2},
      {"item 0: 1", 0, {"1"}, 1, 0},
      {"item 1: 80", 1, {"80"}, 80, 0},
      {"item 1: 81, then 9", 1, {"81", "9"}, 9, 1},
      {"cancel", 0, {""}, std::nullopt, 0},
      {"0, then cancel", 1, {"0", ""}, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingBoxes boxes;
    auto answers = std::make_shared<std::deque<QString>>(c.answers);
    auto shown = std::make_shared<int>(0);
    answerEach(answers, shown);
    // The third argument is the starting height; a cancel, even after a refusal, gives no height.
    EXPECT_EQ(AskCapHeight(nullptr, c.item, 0, Caption), c.height);
    // One dialog per answer proves that each refusal opens the dialog again rather than ending.
    EXPECT_EQ(*shown, static_cast<int>(c.answers.size()));
    EXPECT_EQ(boxes.boxes, std::vector<RecordedBox>(static_cast<std::size_t>(c.refusals), OutOfRange));
  }
}

TEST(AskCapHeight, StartsFromTheItemsHeight) {
  RecordingBoxes boxes;
  QString seen;
  formtest::whenModalShows<TdlgCapSizeInput>([&seen](TdlgCapSizeInput* dialog) {
    seen = dialog->edSizeCap->text();
    dialog->OKBtn->click();
  });
  // The starting height is expected both in the field and as the result when OK is pressed
  // unchanged.
  EXPECT_EQ(AskCapHeight(nullptr, 0, 45, Caption), 45);
  EXPECT_EQ(seen, QStringLiteral("45"));
}

}  // namespace
