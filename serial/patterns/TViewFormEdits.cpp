// The pattern window's stitch cursor and stitch record edits, as the main window's simple edit
// panel and the keys N and B use them.
#include "common/widgets/DesignView.h"
#include "common/widgets/MessageBoxes.h"
#include "serial/patterns/PatternEditTexts.h"
#include "serial/patterns/TViewForm.h"

namespace zorvolink {

void TViewForm::SetSearchMethod(std::uint8_t method) { Data().cells.searchMethod = method; }

// Every cursor move re-applies the display options so the edit cross and the Each block follow;
// the main window is refreshed only while it shows simple edit.
void TViewForm::cursorMoved() {
  applyDisplayOptions();
  if (host_.SimpleEditShown()) FormActivate();
}

bool TViewForm::SearchStitchNext() {
  // Outside simple edit view nothing happens and false is returned; otherwise the display is
  // refreshed even when the cursor did not move.
  if (!simpleEdit_) return false;
  const bool moved = document_->SearchNext();
  cursorMoved();
  return moved;
}

bool TViewForm::SearchStitchBack() {
  if (!simpleEdit_) return false;
  const bool moved = document_->SearchBack();
  cursorMoved();
  return moved;
}

// Editing needs both the window's read-only cell to be clear and the document's consent.
bool TViewForm::CanEdit() const { return !Data().cells.readOnly && document_->CanEdit(); }

void TViewForm::afterEdit(EditResult result) {
  // A refused edit shows its reason and leaves the view and the main window as they were.
  if (!result) {
    ShowInformation(this, serialEditRefusalText(result.refusal));
    return;
  }
  DataChanged();
  FormActivate();
}

void TViewForm::ChangeStitch() {
  if (!simpleEdit_ || !CanEdit()) return;
  const std::optional<EditTarget> target = document_->ChangeTarget();
  if (!target) return;
  StitchRecord record = target->record;
  // The record dialog takes the jump flag as an int of 1 or 0, and any nonzero result counts as a
  // jump.
  int jump = target->jump ? 1 : 0;
  // A cancelled dialog ends the command without a change.
  if (!editSerialStitchRecord(this, serialChangeCaption(), record, jump)) return;
  afterEdit(document_->Change(record, jump != 0));
}

void TViewForm::InsertStitch() {
  if (!simpleEdit_ || !CanEdit()) return;
  const std::optional<EditTarget> offer = document_->InsertOffer();
  if (!offer) return;
  StitchRecord record = offer->record;
  int jump = offer->jump ? 1 : 0;
  if (!editSerialStitchRecord(this, serialInsertCaption(), record, jump)) return;
  afterEdit(document_->Insert(record, jump != 0));
}

void TViewForm::DeleteStitch() {
  if (!simpleEdit_ || !CanEdit()) return;
  // Delete and null insert ask for a confirmation instead of showing a record dialog.
  if (!askDeleteStitch(this)) return;
  afterEdit(document_->Delete());
}

void TViewForm::InsertNullStitch() {
  if (!simpleEdit_ || !CanEdit()) return;
  if (!askInsertNullStitch(this)) return;
  afterEdit(document_->InsertNull());
}

}  // namespace zorvolink
