/*
 * Tests PatternCloseQuery, which decides whether a pattern window may close, against a fake host
 * window and a fake saver that record what they are asked. The host fake reports its simple-edit
 * and edited flags, closes its panel on request unless told not to, and records every message and
 * save question in the order shown. The saver fake counts its save-as calls and returns a preset
 * outcome. The cases cover every answer paired with every save outcome, an unedited pattern, the
 * simple-edit panel that must close before the question, and the question text SaveQuestion builds
 * from a caption.
 */
#include <gtest/gtest.h>

#include <QString>

#include <vector>

#include "serial/patterns/PatternCloseQuery.h"

namespace {

// Records what the window was asked and answers as the operator would.
struct FakeHost final : PatternCloseHost {
  bool simpleEdit = false;
  // When false, CloseSimpleEdit leaves simpleEdit set, so the host stays in simple edit like a
  // panel that refuses to close.
  bool panelCloses = true;
  bool edited = false;
  // Cancel by default, so a question asked where none is expected keeps the window open in the
  // tests that rely on the defaults.
  CloseAnswer answer = CloseAnswer::Cancel;
  // Messages and questions in the order shown; the tests check both the count and each text.
  std::vector<QString> shown;
  int panelCloseCalls = 0;

  bool InSimpleEdit() const override { return simpleEdit; }
  bool Edited() const override { return edited; }
  void ShowEditingFinished() override { shown.push_back(QStringLiteral("Editing is finished.")); }
  // Each call is counted even when the panel stays open, so a test can tell a refused close from a
  // close that was never tried.
  void CloseSimpleEdit() override {
    ++panelCloseCalls;
    if (panelCloses) simpleEdit = false;
  }
  CloseAnswer AskSave(const QString& question) override {
    shown.push_back(question);
    return answer;
  }
};

struct FakeSaver final : PatternSaver {
  SaveOutcome outcome = SaveOutcome::Saved;
  int calls = 0;
  SaveOutcome SavePatternAs() override {
    ++calls;
    return outcome;
  }
};

// One row: the operator's answer, the saver's outcome, the expected result of the query and how
// many save-as calls it should make.
struct CloseCase {
  const char* name;
  CloseAnswer answer;
  SaveOutcome save;
  bool closes;
  int saveCalls;
};

}  // namespace

TEST(PatternCloseQuery, EditedPatternAnswersAndSaveOutcomes) {
  // Among the Yes rows only Saved lets the window close; No closes whatever the saver would
  // return, because the saver is never called; Cancel never closes and never saves.
  const CloseCase cases[] = {
      {"yes, saved", CloseAnswer::Yes, SaveOutcome::Saved, true, 1},
      {"yes, save cancelled", CloseAnswer::Yes, SaveOutcome::Cancelled, false, 1},
      {"yes, save failed", CloseAnswer::Yes, SaveOutcome::Failed, false, 1},
      {"no, saved", CloseAnswer::No, SaveOutcome::Saved, true, 0},
      {"no, cancelled", CloseAnswer::No, SaveOutcome::Cancelled, true, 0},
      {"no, failed", CloseAnswer::No, SaveOutcome::Failed, true, 0},
      {"cancel, saved", CloseAnswer::Cancel, SaveOutcome::Saved, false, 0},
      {"cancel, cancelled", CloseAnswer::Cancel, SaveOutcome::Cancelled, false, 0},
      {"cancel, failed", CloseAnswer::Cancel, SaveOutcome::Failed, false, 0},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host and saver for each row, so the call counts and the shown list start empty.
    FakeHost host;
    host.edited = true;
    host.answer = c.answer;
    FakeSaver saver;
    saver.outcome = c.save;
    EXPECT_EQ(PatternCloseQuery(host, saver, QStringLiteral("FLOWER.TAP")), c.closes);
    EXPECT_EQ(saver.calls, c.saveCalls);
    // An edited pattern is asked exactly once, whatever the answer.
    ASSERT_EQ(host.shown.size(), 1u);
    // The caption "FLOWER.TAP" loses its ".TAP" in the question.
    EXPECT_EQ(host.shown[0], QStringLiteral("Do you save 'FLOWER'"));
  }
}

// With the defaults the pattern is neither edited nor in simple edit, so the query closes at once
// without a message and without saving.
TEST(PatternCloseQuery, UneditedPatternClosesWithoutAsking) {
  FakeHost host;
  FakeSaver saver;
  EXPECT_TRUE(PatternCloseQuery(host, saver, QStringLiteral("A.TAP")));
  EXPECT_TRUE(host.shown.empty());
  EXPECT_EQ(saver.calls, 0);
}

// The panel is closed before anything else, and "Editing is finished." is shown before the save
// question; answering No then closes without a save.
TEST(PatternCloseQuery, SimpleEditClosesThePanelFirstThenAsksAgain) {
  FakeHost host;
  host.simpleEdit = true;
  host.edited = true;
  host.answer = CloseAnswer::No;
  FakeSaver saver;
  EXPECT_TRUE(PatternCloseQuery(host, saver, QStringLiteral("A.TAP")));
  EXPECT_EQ(host.panelCloseCalls, 1);
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0], QStringLiteral("Editing is finished."));
  EXPECT_EQ(host.shown[1], QStringLiteral("Do you save 'A'"));
}

TEST(PatternCloseQuery, PanelThatStaysOpenKeepsTheWindow) {
  FakeHost host;
  host.simpleEdit = true;
  host.panelCloses = false;
  FakeSaver saver;
  // The pattern is unedited, yet the window must stay because the panel did not close.
  EXPECT_FALSE(PatternCloseQuery(host, saver, QStringLiteral("A.TAP")));
  EXPECT_EQ(host.panelCloseCalls, 1);
}

TEST(PatternCloseQuery, StandInSaverKeepsTheWindowOnYes) {
  FakeHost host;
  host.edited = true;
  host.answer = CloseAnswer::Yes;
  NoPatternSaver saver;
  // The test expects a Yes with NoPatternSaver to keep the window open, which by the first test's
  // rows means its save does not end in Saved.
  EXPECT_FALSE(PatternCloseQuery(host, saver, QStringLiteral("A.TAP")));
}

TEST(PatternCloseQuery, QuestionNamesTheCaptionLessItsExtension) {
  // Upper- and lower-case extensions are both dropped, and a bare extension or an empty caption
  // both leave the quotes empty.
  const std::pair<const char*, const char*> cases[] = {
      {"FLOWER.TAP", "Do you save 'FLOWER'"},
      {"rose.dst", "Do you save 'rose'"},
      {".tap", "Do you save ''"},
      {"ab", "Do you save ''"},  // shorter than an extension: no name, no crash
      {"", "Do you save ''"},
  };
  for (const auto& [caption, question] : cases)
    EXPECT_EQ(SaveQuestion(QString::fromLatin1(caption)), QString::fromLatin1(question)) << caption;
}
