#pragma once
// Whether a pattern window may close, as the operator is asked about it. Plain logic: the
// window supplies the questions, the edit panel and the save through PatternCloseHost.
//
//   in Simple Edit mode  "Editing is finished." (INFORMATION), the edit panel closes with its
//                        own questions, then the query runs again (once: a panel that stays
//                        open keeps the window open too)
//   edited               "Do you save 'NAME'" (NAME: the caption less its last 4 characters),
//                        Yes / No / Cancel, INFORMATION
//                          Yes     saved: closes; cancelled or failed save: stays, with its edits
//                          No      closes without writing anything
//                          Cancel  stays
//   otherwise            closes

#include <QString>

enum class CloseAnswer { Yes, No, Cancel };
enum class SaveOutcome { Saved, Cancelled, Failed };

class PatternSaver {
 public:
  virtual ~PatternSaver() = default;
  // Saves the pattern under a name the operator picks (Save As).
  virtual SaveOutcome SavePatternAs() = 0;
};

// Saves nothing: until the pattern save exists, Yes keeps the window open with its edits.
class NoPatternSaver final : public PatternSaver {
 public:
  SaveOutcome SavePatternAs() override { return SaveOutcome::Cancelled; }
};

class PatternCloseHost {
 public:
  virtual ~PatternCloseHost() = default;
  virtual bool InSimpleEdit() const = 0;
  virtual bool Edited() const = 0;
  // "Editing is finished.", then the edit panel closes (it asks its own questions).
  virtual void ShowEditingFinished() = 0;
  virtual void CloseSimpleEdit() = 0;
  // "Do you save 'NAME'" with Yes, No and Cancel.
  virtual CloseAnswer AskSave(const QString& question) = 0;
};

// True when the window may close.
bool PatternCloseQuery(PatternCloseHost& host, PatternSaver& saver, const QString& caption);

// "Do you save 'NAME'" for a window caption ("ABC.TAP" asks about 'ABC').
QString SaveQuestion(const QString& caption);
