/*
 * Holds one pattern's design data and an edit session given that data's list, header, pattern
 * information and colour blocks. After each call that can move the cursor, it copies the session's
 * number into data_.cells.stitchCursor. Opening reads through OpenDesign; SetUpAfterOpen then sets
 * the edit policy, counts the pattern and starts the session through SetUpPatternSettings. Edits,
 * target queries and the cursor labels first settle the cursor, and a done edit passes through
 * done to set the edited mark. Undo and Revert differ only in the count policy used after
 * restoring.
 */
#include "common/formats/PatternDocument.h"

PatternDocument::PatternDocument()
    : session_(data_.stitches, data_.header, data_.patternInfo, data_.colorBlocks) {
  session_.SetPolicy(EditPolicy::Serial());
  data_.cells.stitchCursor = session_.Number();
}

DesignOpenResult PatternDocument::Open(const std::filesystem::path& path, const DesignReadContext& context) {
  const DesignOpenResult result = OpenDesign(path, context, data_, SerialOpenPolicy());
  if (result) SetUpAfterOpen();
  return result;
}

void PatternDocument::SetUpAfterOpen() {
  EditPolicy policy = EditPolicy::Serial();
  // A read-only pattern gets the serial policy with edits refused.
  policy.editsAllowed = !data_.cells.readOnly;
  session_.SetPolicy(policy);
  // The opening count: each block's needle from this pattern's own record.
  AnalyseDesign(data_.stitches.Records(), NeedlesOfHeader(data_.header), data_.patternInfo, data_.colorBlocks,
                SerialCountPolicy());
  SetUpPatternSettings();
}

void PatternDocument::SetUpPatternSettings() {
  data_.cells.searchMethod = 0;
  data_.cells.edited = false;
  data_.cells.settingsChanged = false;
  data_.cells.scalePercentX = 100;
  data_.cells.scalePercentY = 100;
  data_.cells.adjust = 0;
  // Start comes before Number is read, so the cursor cell reports the first record.
  session_.Start();
  data_.cells.stitchCursor = session_.Number();
}

void PatternDocument::RecountPattern() { session_.RecountWith(SerialRecountPolicy()); }

void PatternDocument::RecountAfterUndo() { session_.RecountWith(SerialCountPolicy()); }

void PatternDocument::TakeUndoCopy() { session_.TakeRevertCopy(); }

void PatternDocument::afterRestore() {
  // Runs only after a successful restore; a failed restore returns first, so the marks and cursor
  // stay.
  data_.cells.edited = false;
  data_.cells.settingsChanged = false;
  data_.cells.scalePercentX = 100;
  data_.cells.scalePercentY = 100;
  data_.cells.adjust = 0;
  session_.ResetCursor();
  data_.cells.stitchCursor = session_.Number();
}

bool PatternDocument::Undo() {
  if (!session_.RevertWith(SerialCountPolicy())) return false;
  afterRestore();
  return true;
}

bool PatternDocument::Revert() {
  if (!session_.RevertWith(SerialRecountPolicy())) return false;
  afterRestore();
  return true;
}

DesignIndicators PatternDocument::Indicators() const {
  // Uses the colour change count from the pattern information, so the indicators reflect the last
  // count or recount.
  return SerialIndicators(data_.header, data_.patternInfo.colorChanges);
}

void PatternDocument::ResetCursor() {
  session_.ResetCursor();
  data_.cells.stitchCursor = session_.Number();
}

bool PatternDocument::SearchNext() {
  // Settling takes the cursor off the leading colour change before a forward search.
  settle();
  const bool moved = session_.SearchNext(data_.cells.searchMethod);
  data_.cells.stitchCursor = session_.Number();
  return moved;
}

bool PatternDocument::SearchBack() {
  const bool moved = session_.SearchBack(data_.cells.searchMethod);
  data_.cells.stitchCursor = session_.Number();
  return moved;
}

StitchCursorText PatternDocument::CurrentStitch(const StitchWords& words) {
  settle();
  return ShowCurrentStitch(data_.stitches.Records(), data_.stitches.CursorIndex(), session_.Number(), words);
}

// Needs both the policy's permission and a record to change. Because it is const, it does not
// settle the cursor first.
bool PatternDocument::CanEdit() const { return session_.CanEdit() && session_.ChangeTarget().has_value(); }

EditResult PatternDocument::done(EditResult result) {
  // The edited mark is set only on success; the cursor cell is synced either way.
  if (result) data_.cells.edited = true;
  data_.cells.stitchCursor = session_.Number();
  return result;
}

void PatternDocument::settle() {
  session_.SettleCursor();
  data_.cells.stitchCursor = session_.Number();
}

std::optional<EditTarget> PatternDocument::ChangeTarget() {
  settle();
  return session_.ChangeTarget();
}

std::optional<EditTarget> PatternDocument::InsertOffer() {
  settle();
  return session_.InsertOffer();
}

EditResult PatternDocument::Change(StitchRecord value, bool jump) {
  settle();
  return done(session_.Change(value, jump));
}

EditResult PatternDocument::Insert(StitchRecord value, bool jump) {
  settle();
  return done(session_.Insert(value, jump));
}

EditResult PatternDocument::Delete() {
  settle();
  return done(session_.Delete());
}

EditResult PatternDocument::InsertNull() {
  settle();
  return done(session_.InsertNull());
}
