#pragma once
// One open pattern of the serial program's pattern window: the design data the LAN viewer holds
// too (DesignViewData: list, sidecar record, pattern information, colour blocks, cells, path,
// kind and tape form it was read with) and its edit session with the serial program's policy.
// The session's revert copy is the window's undo copy and needle-table backup. No widgets: the
// window draws it and binds the main window's buttons to these calls.
//
// Record numbers count from 1 at the first record (the leading colour change) and are shown as
// number - 2; a jump code and its move count as one.

#include <optional>

#include "common/formats/DesignIndicators.h"
#include "common/formats/DesignOpen.h"
#include "common/formats/DesignViewData.h"
#include "common/formats/EditSession.h"
#include "common/formats/StitchCursorText.h"

class PatternDocument {
 public:
  PatternDocument();
  PatternDocument(const PatternDocument&) = delete;
  PatternDocument& operator=(const PatternDocument&) = delete;

  DesignViewData& Data() { return data_; }
  const DesignViewData& Data() const { return data_; }
  EditSession& Session() { return session_; }
  const EditSession& Session() const { return session_; }

  // Reads the pattern at `path` (the tape form in Data().tapeDialect) with the serial opening
  // rules and sets it up as after opening (below). A failed read leaves the document empty.
  DesignOpenResult Open(const std::filesystem::path& path, const DesignReadContext& context);
  // The set-up after a read: the opening count (each block's needle from the record's entry,
  // blocks 1..250), edited and changed marks cleared, scale 100/100, adjust 0, the undo copy
  // and needle-table backup taken, the cursor on the first record (number 1), the edit policy
  // (no edits for the DST family). Open() calls it; a caller that reads by itself calls it too.
  void SetUpAfterOpen();
  // The set-up part of that without the count (what the pattern settings start from): the
  // cursor on record number 1, search method 0 (one stitch), edited and changed marks cleared,
  // scale 100/100, adjust 0, the undo copy and needle-table backup taken.
  void SetUpPatternSettings();

  // The recounts: after an edit or a revert (a colour change before the end counts one stitch)
  // and after an undo (it does not). The list's cursor stays.
  void RecountPattern();
  void RecountAfterUndo();

  // The undo copy and needle-table backup become what is there now (Simple Edit starts, after
  // Save As).
  void TakeUndoCopy();
  // Undo: list and needle table back to the undo copy, RecountAfterUndo. Revert: the same with
  // RecountPattern. Both clear the edited and changed marks, set scale 100/100 and adjust 0
  // and put the cursor on the first record (number 1). False without a copy.
  bool Undo();
  bool Revert();

  // The main window's indicator column for this pattern.
  DesignIndicators Indicators() const;

  // The stitch cursor. Searches use the search method value the window keeps
  // (Data().cells.searchMethod); true when the number changed. The document's cursor cell
  // follows the session's number.
  void ResetCursor();
  bool SearchNext();
  bool SearchBack();
  // The edit panel's labels for the cursor record; the cursor first leaves the leading colour
  // change.
  StitchCursorText CurrentStitch(const StitchWords& words);

  // The edits (refused on a read-only pattern, an empty list or one holding only its leading
  // colour change, and where the needle table would need an entry past 250). A done edit sets
  // the edited mark. Each first takes the cursor off the leading colour change, as showing the
  // cursor record does: a cursor just reset never edits that record.
  bool CanEdit() const;
  std::optional<EditTarget> ChangeTarget();
  std::optional<EditTarget> InsertOffer();
  EditResult Change(StitchRecord value, bool jump);
  EditResult Insert(StitchRecord value, bool jump);
  EditResult Delete();
  EditResult InsertNull();

 private:
  void settle();
  EditResult done(EditResult result);
  void afterRestore();

  DesignViewData data_;
  EditSession session_;
};
