// The viewer's simple editor: its panel, the searches, the record edits through the record
// editor, Each, Revert and End. The edits themselves are the EditSession's; this file binds
// them to the panel and shows their results.

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "common/widgets/DesignView.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/SimpleEditPanel.h"
#include "common/widgets/TdlgFunctionEdit2.h"
#include "lan/designs/viewer/TViewForm.h"

// Builds the simple-edit panel and routes its buttons to the form, which hands each search and
// record edit to session_ and then refreshes the labels, the paint box and the dirty marks from
// the session's state. SimpleEditClick has to run first, because every search and edit handler
// returns at once unless editing_ is set, and every edit also needs session_.CanEdit(). After each
// cursor move the form copies session_.Number() into data_.cells.stitchCursor, which keeps the
// cell and the session in step. Every edit result goes through EditDone, which either shows the
// refusal or marks the design edited. btnEditReturnClick asks whether to save or revert, and keeps
// the editor open when the save does not happen.
void TViewForm::CreateEditPanel() {
  SimpleEditPanelTexts texts;
  texts.width = EditPanelWidth;
  //% "Data search"
  texts.dataSearch = translatedText(QT_TRID_NOOP("TViewForm.DataSearch"), "Data search");
  //% "Bofore"
  texts.before = translatedText(QT_TRID_NOOP("TViewForm.tbtnSearchLeft"), "Bofore");
  //% "Next"
  texts.next = translatedText(QT_TRID_NOOP("TViewForm.tbtnSearchNext"), "Next");
  //% "Stitch :"
  texts.stitch = translatedText(QT_TRID_NOOP("TViewForm.lblStitch"), "Stitch :");
  //% "Function :"
  texts.function = translatedText(QT_TRID_NOOP("TViewForm.lblFunction"), "Function :");
  //% "X point :"
  texts.x = translatedText(QT_TRID_NOOP("TViewForm.lblXPoint"), "X point :");
  //% "Y point :"
  texts.y = translatedText(QT_TRID_NOOP("TViewForm.lblYPoint"), "Y point :");
  texts.functionValueName = "lb_SthFunction";
  //% "Method"
  texts.method = translatedText(QT_TRID_NOOP("TViewForm.rgpSearchData"), "Method");
  texts.kindItems = {
      //% "Change"
      translatedText(QT_TRID_NOOP("TViewForm.rgpSearchData.Change"), "Change"),
      //% "Jump"
      translatedText(QT_TRID_NOOP("TViewForm.rgpSearchData.Jump"), "Jump"),
      //% "Start /End"
      translatedText(QT_TRID_NOOP("TViewForm.rgpSearchData.StartEnd"), "Start /End")};
  //% "Function edit"
  texts.functionTitle = translatedText(QT_TRID_NOOP("TViewForm.lblFunctionEdit"), "Function edit");
  //% "Change"
  texts.change = translatedText(QT_TRID_NOOP("TViewForm.spbChange"), "Change");
  //% "Insert"
  texts.insert = translatedText(QT_TRID_NOOP("TViewForm.spbInsert"), "Insert");
  //% "Delete"
  texts.erase = translatedText(QT_TRID_NOOP("TViewForm.spbDelete"), "Delete");
  //% "Null"
  texts.null = translatedText(QT_TRID_NOOP("TViewForm.spbNull"), "Null");
  //% "End"
  texts.close = translatedText(QT_TRID_NOOP("TViewForm.btnEditReturn"), "End");

  auto* panel = new SimpleEditPanel(texts, this);
  editMainPanel = panel;
  // The form's member pointers are aliases of the panel's widgets, so the handlers below reach the
  // panel's controls by the form's own names.
  tbtnSearchLeft = panel->tbtnSearchLeft;
  tbtnSearchNext = panel->tbtnSearchNext;
  lbCurrentNumber = panel->lbCurrentNumber;
  lb_SthFunction = panel->lbFunction;
  lbThreadX = panel->lbThreadX;
  lbThreadY = panel->lbThreadY;
  rgpSearchData = panel->rgpSearchData;
  rgpSearchDataItems = panel->rgpSearchDataItems;
  spbChange = panel->spbChange;
  spbInsert = panel->spbInsert;
  spbDelete = panel->spbDelete;
  spbNull = panel->spbNull;
  btnEditReturn = panel->btnEditReturn;
  // The cell starts with the method the panel's radio group already shows, so a search made before
  // any click uses the checked button's method.
  data_.cells.searchMethod = panel->SelectedMethod();
  // The panel stays hidden until SimpleEditClick shows it.
  editMainPanel->hide();

  connect(rgpSearchDataItems, &QButtonGroup::idClicked, this, &TViewForm::rgpSearchDataClick);
  connect(tbtnSearchLeft, &QToolButton::clicked, this, &TViewForm::tbtnSearchLeftClick);
  connect(tbtnSearchNext, &QToolButton::clicked, this, &TViewForm::tbtnSearchNextClick);
  connect(spbChange, &QToolButton::clicked, this, &TViewForm::spbChangeClick);
  connect(spbInsert, &QToolButton::clicked, this, &TViewForm::spbInsertClick);
  connect(spbDelete, &QToolButton::clicked, this, &TViewForm::spbDeleteClick);
  connect(spbNull, &QToolButton::clicked, this, &TViewForm::spbNullClick);
  // A lambda is needed because btnEditReturnClick returns whether the editor closed; the click
  // discards that result.
  connect(btnEditReturn, &QPushButton::clicked, this, [this] { btnEditReturnClick(); });
}

void TViewForm::EnableEditPanel(bool on) {
  editMainPanel->EnableAll(on);
}

void TViewForm::SimpleEditClick() {
  // Without an open design, or while already editing, a click does nothing, so a second click
  // cannot restart the session.
  if (!data_.designOpen || editing_) return;
  editMainPanel->show();
  SetEditing(true);
  EnableEditPanel(true);
  tbtnEach->setEnabled(true);
  eachMode_ = false;  // the cell keeps the last choice
  // The policy is given to the session before Start, so the session starts under it; read-only
  // cells forbid edits.
  EditPolicy policy;
  policy.editsAllowed = !data_.cells.readOnly;
  session_.SetPolicy(policy);
  session_.Start();
  data_.cells.stitchCursor = session_.Number();
  tbtnSaveAs->setEnabled(true);
  SaveAsA1->setEnabled(true);
  // A read-only design can still be searched, but its function buttons stay disabled.
  if (data_.cells.readOnly) editMainPanel->EnableFunctions(false);
  ShowCurrentStitch();
  RepaintEditView();
}

void TViewForm::rgpSearchDataClick(int item) {
  // An id outside the panel's items is ignored, and the last valid method stays.
  if (item < 0 || item >= SearchMethodItemCount) return;
  data_.cells.searchMethod = SearchMethodOfItem(item);
}

void TViewForm::tbtnSearchNextClick() {
  if (!editing_) return;
  session_.SearchNext(data_.cells.searchMethod);
  // The session moves its own cursor; the cell's copy follows it.
  data_.cells.stitchCursor = session_.Number();
  RepaintEditView();
  ShowCurrentStitch();
}

void TViewForm::tbtnSearchLeftClick() {
  if (!editing_) return;
  session_.SearchBack(data_.cells.searchMethod);
  data_.cells.stitchCursor = session_.Number();
  RepaintEditView();
  ShowCurrentStitch();
}

void TViewForm::RepaintEditView() {
  PaintBox1->SetEditMode(editing_);
  // Outside editing the paint box gets cursor 0 and no each block, so no edit marks are left on
  // the drawing.
  PaintBox1->SetEditCursor(editing_ ? session_.CursorIndex() : 0);
  PaintBox1->SetEachBlock(editing_ && eachMode_ ? session_.CurrentEachBlock() : std::nullopt);
  PaintBox1->Redraw();
}

void TViewForm::ShowCurrentStitch() {
  const CursorRecordView view = session_.CurrentView();
  // With no record at the cursor, all four labels read "-".
  if (view.kind == CursorRecordKind::None) {
    for (QLabel* label : {lbCurrentNumber, lb_SthFunction, lbThreadX, lbThreadY}) label->setText(QStringLiteral("-"));
    return;
  }
  lbCurrentNumber->setText(QString::number(view.number));
  switch (view.kind) {
    // A plain stitch has no function name; only jump, colour change and end get a message.
    case CursorRecordKind::Stitch: lb_SthFunction->setText(QStringLiteral("-")); break;
    case CursorRecordKind::Jump: lb_SthFunction->setText(message(MessageId::SStichjump)); break;
    case CursorRecordKind::ColourChange: lb_SthFunction->setText(message(MessageId::SStitchchg)); break;
    case CursorRecordKind::End: lb_SthFunction->setText(message(MessageId::SStichend)); break;
    case CursorRecordKind::Other:
    // None cannot get here after the early return above, and shares the "?" of Other.
    case CursorRecordKind::None: lb_SthFunction->setText(QStringLiteral("?")); break;
  }
  lbThreadX->setText(fixedTenthsText(view.x));
  lbThreadY->setText(fixedTenthsText(view.y));
}

// Opens the record dialog on record and jumpFlag (1 means jump) and returns true only on confirm,
// which is the only case where the caller applies the edit. The cell's jumpFlag holds the value
// before the dialog and, after a confirm, the value the dialog left.
bool TViewForm::EditRecord(const QString& caption, StitchRecord& record, int& jumpFlag) {
  data_.cells.jumpFlag = jumpFlag == 1;
  // A record editor supplied by the host is used when set; otherwise the built-in dialog opens.
  const bool confirmed = host_.dialogs.recordEditor ? host_.dialogs.recordEditor(this, caption, record, jumpFlag)
                                                    : editStitchRecord(this, caption, record, jumpFlag);
  if (!confirmed) {
    // On cancel only the paint box is redrawn, and the cell keeps the jump flag it had before the
    // dialog.
    PaintBox1->Redraw();
    return false;
  }
  data_.cells.jumpFlag = jumpFlag == 1;
  return true;
}

void TViewForm::spbChangeClick() {
  if (!editing_ || !session_.CanEdit()) return;
  const std::optional<EditTarget> target = session_.ChangeTarget();
  // With no record to change, the refusal goes through EditDone so the user gets its no-stitch
  // message.
  if (!target) return EditDone(EditResult{EditRefusal::NoRecord});
  // The dialog works on a copy, so a cancel leaves the session's record as it was; the bool jump
  // becomes the 1/0 flag the dialog takes.
  StitchRecord record = target->record;
  int jumpFlag = target->jump ? 1 : 0;
  //% "Change"
  if (EditRecord(translatedText(QT_TRID_NOOP("TViewForm.dlgChange"), "Change"), record, jumpFlag))
    EditDone(session_.Change(record, jumpFlag == 1));
}

void TViewForm::spbInsertClick() {
  if (!editing_ || !session_.CanEdit()) return;
  // A new record starts as StitchRecord::Move(0, 0) with the jump flag clear.
  StitchRecord record = StitchRecord::Move(0, 0);
  int jumpFlag = 0;
  //% "Insert"
  if (EditRecord(translatedText(QT_TRID_NOOP("TViewForm.dlgInsert"), "Insert"), record, jumpFlag))
    EditDone(session_.Insert(record, jumpFlag == 1));
}

void TViewForm::spbDeleteClick() {
  if (!editing_ || !session_.CanEdit()) return;
  // The target is checked before the question, so nothing is asked when there is no record to
  // delete.
  if (!session_.ChangeTarget()) return EditDone(EditResult{EditRefusal::NoRecord});
  if (AskYesNo(this, message(MessageId::SStitchEdit), message(MessageId::SFuncDeleteOK)) != mrYes) return;
  EditDone(session_.Delete());
}

void TViewForm::spbNullClick() {
  if (!editing_ || !session_.CanEdit()) return;
  // A null record needs no dialog, only a yes to the question.
  if (AskYesNo(this, message(MessageId::STitleZero), message(MessageId::S0Insert)) != mrYes) return;
  EditDone(session_.InsertNull());
}

void TViewForm::EditDone(const EditResult& result) {
  // Each refusal shows its message and returns before the edited mark is set, so a refused edit
  // leaves the form's state as it was.
  switch (result.refusal) {
    case EditRefusal::None: break;
    case EditRefusal::NotAllowed:
      //% "This design cannot be edited."
      ShowInformation(this, translatedText(QT_TRID_NOOP("TViewForm.SEditNotAllowed"), "This design cannot be edited."));
      return;
    case EditRefusal::NoRecord:
      //% "There is no stitch to edit."
      ShowInformation(this, translatedText(QT_TRID_NOOP("TViewForm.SEditNoRecord"), "There is no stitch to edit."));
      return;
    case EditRefusal::InvalidRecord: ShowInformation(this, message(MessageId::SCorrectPatternData)); return;
    case EditRefusal::NeedleTableFull:
      //% "The needle table holds 250 color changes. No color change can be added."
      ShowInformation(this, translatedText(QT_TRID_NOOP("TViewForm.SEditNeedleTableFull"),
                                           "The needle table holds 250 color changes. No color change can be added."));
      return;
  }
  // Only a successful edit gets here: it marks the design edited, re-reads the cursor, then
  // refreshes the labels, the status, the view and the dirty marks.
  data_.cells.edited = true;
  data_.cells.stitchCursor = session_.Number();
  ShowCurrentStitch();
  ShowDesignStatus();
  RepaintEditView();
  ShowDirtyState();
}

void TViewForm::ShowDirtyState() {
  ImageDirtyIndi->setVisible(data_.cells.edited);
  EditRevertR1->setEnabled(data_.cells.edited);
}

void TViewForm::tbtnEachClick() {
  if (!editing_) return;
  // Each toggles the cell's flag, and eachMode_ follows it; only the paint box changes.
  data_.cells.each = !data_.cells.each;
  eachMode_ = data_.cells.each;
  RepaintEditView();
}

void TViewForm::Revert1Click() {
  // Without a revert copy the menu item does nothing, and no question is asked.
  if (!session_.HasRevertCopy()) return;
  if (AskYesNo(this, message(MessageId::STitleInformation), message(MessageId::SRevert1Click)) != mrYes) return;
  RevertEdits();
}

void TViewForm::RevertEdits() {
  session_.Revert();
  // Both edited and settingsChanged are cleared, and the marks are hidden directly, so the form
  // shows an unchanged design again.
  data_.cells.edited = false;
  data_.cells.settingsChanged = false;
  EditRevertR1->setEnabled(false);
  ImageDirtyIndi->hide();
  ShowDesignStatus();
  // The cursor is read back from the session after the revert.
  data_.cells.stitchCursor = session_.Number();
  ShowCurrentStitch();
  RepaintEditView();
}

// Returns false only when the user chose to save and Saveas1Click failed; then editing resumes
// with the edits still pending. When not editing it returns true at once.
bool TViewForm::btnEditReturnClick() {
  if (!editing_) return true;
  // The panel and editing are switched off before the question and switched back on if the save
  // fails.
  EnableEditPanel(false);
  SetEditing(false);
  if (data_.cells.edited) {
    // Yes saves the edits; No reverts them.
    if (AskYesNo(this, message(MessageId::STitleWarning), message(MessageId::SNoEditCloseOk)) == mrYes) {
      if (!Saveas1Click()) {
        // Nothing was saved: the edits, their marks and the revert copy stay, and so does the
        // editor.
        SetEditing(true);
        EnableEditPanel(true);
        // As in SimpleEditClick, the function buttons stay disabled when the session may not edit.
        if (!session_.CanEdit()) editMainPanel->EnableFunctions(false);
        ShowDirtyState();
        RepaintEditView();
        return false;
      }
      // Set only after a successful save.
      rescanOnClose_ = true;
    } else {
      RevertEdits();
    }
  }
  editMainPanel->hide();
  editing_ = false;
  tbtnEach->setEnabled(false);
  // The revert item follows whatever edited holds after the save or the revert.
  EditRevertR1->setEnabled(data_.cells.edited);
  // Session and cell both go back to record 0, and the number and coordinate labels read "0".
  session_.SetNumber(0);
  data_.cells.stitchCursor = 0;
  for (QLabel* label : {lbCurrentNumber, lbThreadX, lbThreadY}) label->setText(QStringLiteral("0"));
  eachMode_ = false;
  // With editing_ now false, this repaint clears the cursor and each block from the drawing.
  RepaintEditView();
  return true;
}
