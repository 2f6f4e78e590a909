// The main window's simple edit mode: the edit panel docked at the right edge, the popup menu
// over the editable pattern windows, the searches and record edits on the active window, the
// revert, and the way out that asks about every edited window.

#include <QAction>
#include <QButtonGroup>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/SimpleEditPanel.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/PatternEditTexts.h"
#include "serial/patterns/TViewForm.h"

namespace {

using C = MainControl;

// Builds the panel's texts. Each one is looked up by its name and falls back to the English given
// beside it. The width of 130 also sets the scroller's minimum width in applySimpleEditTexts.
SimpleEditPanelTexts serialPanelTexts() {
  SimpleEditPanelTexts texts;
  texts.width = 130;
  //% "Data search"
  texts.dataSearch = translatedText(QT_TRID_NOOP("TMainForm.gbxSearch"), "Data search");
  //% "Before"
  texts.before = translatedText(QT_TRID_NOOP("TMainForm.tbtnSearchLeft.Hint"), "Before");
  //% "Next"
  texts.next = translatedText(QT_TRID_NOOP("TMainForm.tbtnSearchNext.Hint"), "Next");
  //% "Stitch :"
  texts.stitch = translatedText(QT_TRID_NOOP("TMainForm.lblStitch"), "Stitch :");
  //% "F :"
  texts.function = translatedText(QT_TRID_NOOP("TMainForm.lblFunction"), "F :");
  //% "X :"
  texts.x = translatedText(QT_TRID_NOOP("TMainForm.lblThreadX"), "X :");
  //% "Y :"
  texts.y = translatedText(QT_TRID_NOOP("TMainForm.lblThreadY"), "Y :");
  // A name, not a translated text: it is stored as it stands.
  texts.functionValueName = "lbFunction";
  //% "Method"
  texts.method = translatedText(QT_TRID_NOOP("TMainForm.rgpSearchData"), "Method");
  //% "Search method"
  texts.methodHint = translatedText(QT_TRID_NOOP("TMainForm.rgpSearchData.Hint"), "Search method");
  // Three items in this order. rgpSearchDataClick turns the id of a clicked item into a search
  // method through SearchMethodOfItem.
  texts.kindItems = {
      //% "Change"
      translatedText(QT_TRID_NOOP("TMainForm.rgpSearchData.Change"), "Change"),
      //% "Jump"
      translatedText(QT_TRID_NOOP("TMainForm.rgpSearchData.Jump"), "Jump"),
      //% "Start /End"
      translatedText(QT_TRID_NOOP("TMainForm.rgpSearchData.StartEnd"), "Start /End")};
  //% "Function"
  texts.functionTitle = translatedText(QT_TRID_NOOP("TMainForm.lblEditFunction"), "Function");
  //% "Change"
  texts.change = translatedText(QT_TRID_NOOP("TMainForm.spbChange"), "Change");
  //% "Function change"
  texts.changeHint = translatedText(QT_TRID_NOOP("TMainForm.spbChange.Hint"), "Function change");
  //% "Insert"
  texts.insert = translatedText(QT_TRID_NOOP("TMainForm.spbInsert"), "Insert");
  //% "Function insert"
  texts.insertHint = translatedText(QT_TRID_NOOP("TMainForm.spbInsert.Hint"), "Function insert");
  //% "Delete"
  texts.erase = translatedText(QT_TRID_NOOP("TMainForm.spbDelete"), "Delete");
  //% "Function delete"
  texts.eraseHint = translatedText(QT_TRID_NOOP("TMainForm.spbDelete.Hint"), "Function delete");
  //% "Null"
  texts.null = translatedText(QT_TRID_NOOP("TMainForm.spbNull"), "Null");
  //% "Insert null stitch"
  texts.nullHint = translatedText(QT_TRID_NOOP("TMainForm.spbNull.Hint"), "Insert null stitch");
  //% "Close"
  texts.close = translatedText(QT_TRID_NOOP("TMainForm.btnEditReturn"), "Close");
  //% "Close simple edit"
  texts.closeHint = translatedText(QT_TRID_NOOP("TMainForm.btnEditReturn.Hint"), "Close simple edit");
  return texts;
}

// Adds a popup item and gives it an object name, so the item can be found by that name later.
QAction* popupItem(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// Only the dock and its scroller are made here, and the dock starts hidden. The panel itself is
// built in applySimpleEditTexts, and the popup items are added there too. Save as is reached from
// both the tool button and the menu item.
void TMainForm::buildSimpleEditPanel() {
  cberEasyEdit = new QDockWidget(this);
  cberEasyEdit->setObjectName(QStringLiteral("cberEasyEdit"));
  cberEasyEdit->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  EasyEditScroller = new QScrollArea(cberEasyEdit);
  EasyEditScroller->setObjectName(QStringLiteral("EasyEditScroller"));
  // With no horizontal bar and a resizable widget, the panel keeps the scroller's width and
  // scrolls only up and down.
  EasyEditScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  EasyEditScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  EasyEditScroller->setWidgetResizable(true);
  EasyEditScroller->setFrameShape(QFrame::NoFrame);
  cberEasyEdit->setWidget(EasyEditScroller);
  addDockWidget(Qt::RightDockWidgetArea, cberEasyEdit);
  cberEasyEdit->hide();

  popEdit = new QMenu(this);
  popEdit->setObjectName(QStringLiteral("popEdit"));

  connect(control(C::tbtnEdit), &QAction::triggered, this, &TMainForm::tbtnEditClick);
  connect(control(C::EasyEdit1), &QAction::triggered, this, &TMainForm::EasyEdit1Click);
  connect(control(C::Easyedit2), &QAction::triggered, this, &TMainForm::Easyedit2Click);
  connect(control(C::Revert1), &QAction::triggered, this, &TMainForm::Revert1Click);
  connect(control(C::tbtnSaveAs), &QAction::triggered, this, [this] { tbtnSaveAsClick(); });
  connect(control(C::Saveas1), &QAction::triggered, this, [this] { tbtnSaveAsClick(); });
}

// Runs its work once: when a panel already exists it returns at once. So the texts are fixed by
// the first call, and the popup items and connections are never added twice. EasyEdit1Click calls
// EnableAll on editMainPanel, so this must have run before simple edit is entered.
void TMainForm::applySimpleEditTexts() {
  if (editMainPanel) return;
  const SimpleEditPanelTexts texts = serialPanelTexts();
  // The menu text carries an '&' mnemonic that a title must not show: "Simple&Edit" becomes
  // "SimpleEdit".
  cberEasyEdit->setWindowTitle(serialText("TMainForm.EasyEdit1").remove(QLatin1Char('&')));
  editMainPanel = new SimpleEditPanel(texts, EasyEditScroller);
  EasyEditScroller->setWidget(editMainPanel);
  // Leaves 4 pixels beyond the panel width: 130 + 4 = 134.
  EasyEditScroller->setMinimumWidth(texts.width + 4);
  // The height is capped at 530. A panel hint of 610 gives a minimum of 530, with the rest
  // scrolled; a hint of 400 gives 400.
  EasyEditScroller->setMinimumHeight(std::min(530, editMainPanel->sizeHint().height()));
  connect(editMainPanel->rgpSearchDataItems, &QButtonGroup::idClicked, this, &TMainForm::rgpSearchDataClick);
  connect(editMainPanel->tbtnSearchLeft, &QToolButton::clicked, this, &TMainForm::tbtnSearchLeftClick);
  connect(editMainPanel->tbtnSearchNext, &QToolButton::clicked, this, &TMainForm::tbtnSearchNextClick);
  connect(editMainPanel->spbChange, &QToolButton::clicked, this, &TMainForm::spbChangeClick);
  connect(editMainPanel->spbInsert, &QToolButton::clicked, this, &TMainForm::spbInsertClick);
  connect(editMainPanel->spbDelete, &QToolButton::clicked, this, &TMainForm::spbDeleteClick);
  connect(editMainPanel->spbNull, &QToolButton::clicked, this, &TMainForm::spbNullClick);
  connect(editMainPanel->btnEditReturn, &QPushButton::clicked, this, [this] { btnEditReturnClick(); });

  //% "Change(&C)"
  connect(popupItem(popEdit, "Change1", translatedText(QT_TRID_NOOP("TMainForm.Change1"), "Change(&C)")),
          &QAction::triggered, this, &TMainForm::spbChangeClick);
  //% "Insert(&I)"
  connect(popupItem(popEdit, "Insert1", translatedText(QT_TRID_NOOP("TMainForm.Insert1"), "Insert(&I)")),
          &QAction::triggered, this, &TMainForm::spbInsertClick);
  //% "Delete(&D)"
  connect(popupItem(popEdit, "Delete1", translatedText(QT_TRID_NOOP("TMainForm.Delete1"), "Delete(&D)")),
          &QAction::triggered, this, &TMainForm::spbDeleteClick);
  //% "Null(&N)"
  connect(popupItem(popEdit, "Null1", translatedText(QT_TRID_NOOP("TMainForm.Null1"), "Null(&N)")),
          &QAction::triggered, this, &TMainForm::spbNullClick);
}

// Toggles the mode. Either branch may leave the mode unchanged: entering is refused in some cases,
// and leaving stops when a save fails.
void TMainForm::tbtnEditClick() {
  if (state_.simpleEdit) {
    btnEditReturnClick();
  } else {
    EasyEdit1Click();
  }
  // The button shows the mode, whichever way the click went.
  refreshControls();
}

// Refuses while the mode is already on, while remote mode is on, or when no pattern window is
// open. refreshControls still runs so the button shows the unchanged mode. SetSimpleEdit runs
// before the windows get their menus and the dock is shown.
void TMainForm::EasyEdit1Click() {
  if (state_.simpleEdit || state_.remoteMode || mdiArea->subWindowList().isEmpty()) {
    refreshControls();
    return;
  }
  // The undo copies and the rewound cursors are taken as each window's edit view starts.
  SetSimpleEdit(true);
  enterSimpleEditWindows();
  cberEasyEdit->show();
  editMainPanel->EnableAll(true);
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->FormActivate();
}

// A read-only window gets a null menu, so right-clicking it shows no edit popup.
void TMainForm::enterSimpleEditWindows() {
  // The popup menu goes to the windows whose stitches may be edited.
  for (QMdiSubWindow* sub : mdiArea->subWindowList())
    if (auto* window = qobject_cast<zorvolink::TViewForm*>(sub))
      window->SetEditMenu(window->Data().cells.readOnly ? nullptr : popEdit);
}

// The menu follows the window's own read-only mark. The function buttons follow the readOnly
// argument passed in.
void TMainForm::SimpleEditWindowActivated(zorvolink::TViewForm* window, bool readOnly) {
  if (!window || !editMainPanel) return;
  window->SetEditMenu(window->Data().cells.readOnly ? nullptr : popEdit);
  editMainPanel->EnableFunctions(!readOnly);
  editMainPanel->ShowMethod(window->Data().cells.searchMethod);
  showCurrentStitch(window);
}

// The record number is compared before and after the stitch text is read. Only when reading moved
// the cursor does the window redraw.
void TMainForm::showCurrentStitch(zorvolink::TViewForm* window) {
  if (!window || !editMainPanel) return;
  const std::size_t before = window->CurrentRecord();
  const StitchCursorText text = window->Document().CurrentStitch(serialStitchWords());
  editMainPanel->ShowValues(QString::fromStdString(text.number), QString::fromStdString(text.function),
                            QString::fromStdString(text.x), QString::fromStdString(text.y));
  // Showing the record takes the cursor off the leading colour change: the cross follows.
  if (window->CurrentRecord() != before) window->DataChanged();
}

// Focus goes back to the pattern window, so its keys work again after the click on the panel.
void TMainForm::rgpSearchDataClick(int item) {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  window->SetSearchMethod(SearchMethodOfItem(item));
  window->setFocus();
}

void TMainForm::ShowSearchMethod() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window || !editMainPanel) return;
  editMainPanel->ShowMethod(window->Data().cells.searchMethod);
}

void TMainForm::tbtnSearchLeftClick() {
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->SearchStitchBack();
}

void TMainForm::tbtnSearchNextClick() {
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->SearchStitchNext();
}

// ShowEditedState runs even without an active window; it then does nothing.
void TMainForm::spbChangeClick() {
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->ChangeStitch();
  ShowEditedState();
}

void TMainForm::spbInsertClick() {
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->InsertStitch();
  ShowEditedState();
}

void TMainForm::spbDeleteClick() {
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->DeleteStitch();
  ShowEditedState();
}

void TMainForm::spbNullClick() {
  // The window asks "Are you sure insert null stitch ?" first.
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->InsertNullStitch();
  ShowEditedState();
}

void TMainForm::ShowEditedState() {
  // The edited indicator and Revert follow the active window's edited mark.
  if (zorvolink::TViewForm* window = ActivePatternWindow()) window->FormActivate();
}

// Only this path asks before reverting. RevertActivePattern itself never asks, which is why
// btnEditReturnClick can call it directly after a "No".
void TMainForm::Revert1Click() {
  if (!ActivePatternWindow()) return;
  if (AskYesNo(this, message(MessageId::STitleInformation), message(MessageId::SRevert1Click)) != mrYes) return;
  RevertActivePattern();
}

void TMainForm::RevertActivePattern() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  window->RevertEdits();
  window->FormActivate();
  UpdatePatternIndicators();
}

// Brings back the dock only if it was closed while simple edit is still on. Outside the mode it
// does nothing.
void TMainForm::Easyedit2Click() {
  if (state_.simpleEdit && cberEasyEdit->isHidden()) cberEasyEdit->show();
}

// Returns true when simple edit has been left, or was not on. Returns false when a save failed and
// the mode goes on. The windows are kept as QPointers because each question box runs an event
// loop, during which a window may close; every use after a box checks the pointer again.
bool TMainForm::btnEditReturnClick() {
  if (!state_.simpleEdit) return true;
  bool anySaveFailed = false;
  QList<QPointer<zorvolink::TViewForm>> windows;
  for (QMdiSubWindow* sub : mdiArea->subWindowList())
    if (auto* window = qobject_cast<zorvolink::TViewForm*>(sub)) windows.append(window);
  for (const QPointer<zorvolink::TViewForm>& window : windows) {
    if (!window) continue;
    if (window->Data().cells.edited) {
      // The question, the save and the revert are about this window.
      mdiArea->setActiveSubWindow(window);
      if (AskYesNo(this, message(MessageId::STitleWarning), message(MessageId::SNoEditCloseOk)) == mrYes) {
        if (!window) continue;
        // A result of 0 marks the window saved. 1 shows the read-only information. Any other value
        // shows the drive-full error. Each failure then offers Save As and keeps the mode on.
        const int result = SaveEditedPattern(*window);
        if (result == 0) {
          window->MarkSaved();
          window->FormActivate();
        } else {
          anySaveFailed = true;
          if (result == 1)
            ShowInformation(this, message(MessageId::SReadOnlyNotFound));
          else
            ShowError(this, message(MessageId::SDriveFull));
          if (window) SaveWindowAs(*window);
        }
      } else if (window) {
        RevertActivePattern();
      }
    }
    // Every window loses its popup, edited or not. When a save failed, enterSimpleEditWindows
    // gives the popups back below.
    if (window) window->SetEditMenu(nullptr);
  }
  if (anySaveFailed) {
    // Simple edit goes on: every window that may be edited gets its popup menu back.
    enterSimpleEditWindows();
    if (zorvolink::TViewForm* active = ActivePatternWindow()) active->FormActivate();
    return false;
  }
  finishLeavingSimpleEdit();
  return true;
}

// Activates the first window before the mode is switched off. It then resets the panel to stitch 1
// at X 0, Y 0, keeping the function text the panel already shows.
void TMainForm::finishLeavingSimpleEdit() {
  if (!mdiArea->subWindowList().isEmpty()) mdiArea->setActiveSubWindow(mdiArea->subWindowList().first());
  SetSimpleEdit(false);
  cberEasyEdit->hide();
  if (editMainPanel)
    editMainPanel->ShowValues(QStringLiteral("1"), editMainPanel->lbFunction->text(), QStringLiteral("0"),
                              QStringLiteral("0"));
  if (zorvolink::TViewForm* window = ActivePatternWindow()) {
    window->FormActivate();
    window->setFocus();
  }
}
