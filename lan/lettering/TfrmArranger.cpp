// The layout window: its making, the commands of the tool bar, the menu and the bottom panel,
// New and closing, the recording of edit actions, Undo and Redo, and the view-move step.

#include "lan/lettering/TfrmArranger.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>
#include <utility>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/lettering/ImageLayoutCanvas.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/model/LayoutMoveStep.h"

TfrmArranger* frmArranger = nullptr;

namespace {

constexpr int UnitMm = 0;
constexpr int UnitInch = 1;
// The step the window starts with and returns to: 10 mm, the up-down's position 10.
constexpr std::int32_t FirstMoveStep = 100;
constexpr int FirstMoveStepPosition = 10;

QString sizeUnitText(int unit) {
  //% "mm"
  if (unit == UnitMm) return translatedText(QT_TRID_NOOP("TfrmArranger.lbFontUnit.mm"), "mm");
  //% "In"
  return translatedText(QT_TRID_NOOP("TfrmArranger.lbFontUnit.In"), "In");
}

QString qText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmArranger::TfrmArranger(QWidget* owner)
    : QDialog(owner), plugins_(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) {
  // 1. The controls, at the form's size, laid out now so that the view has its size.
  buildForm();
  resize(783, 596);
  // A hidden window lays out only its own layout; the panels' layouts follow one by one, each
  // after the panel holding it.
  layout()->activate();
  for (QWidget* panel : findChildren<QWidget*>())
    if (panel->layout()) panel->layout()->activate();

  // 2. The members' first values (the rest are the members' own initial values).
  drawParameterTemplate = TDrawParameter{};
  undoCapacity = 20;
  view.zoomFactor = 4.0;
  mouse.placePoint = {pbxView->width() / 2, pbxView->height() / 2};

  // 3. No pitch yet; the view moves by 10 mm.
  view.currentPitch = 0;
  ShowPitchMm();
  view.viewMoveStep = FirstMoveStep;
  ShowMoveStepMm();

  // 4. The plug-in folder is the program's own, taken above.

  // 5. The back bitmaps and the part of the layout the view shows.
  viewCanvas = std::make_unique<ImageLayoutCanvas>(&pbxView->Image());
  backCanvas = std::make_unique<ImageLayoutCanvas>(&backBitmap);
  makeBackBitmaps();
  view.viewWindow = {0, 0, static_cast<std::int32_t>(std::trunc(pbxView->width() * view.zoomFactor)),
                     static_cast<std::int32_t>(std::trunc(pbxView->height() * view.zoomFactor))};

  // 6. The size read-out is empty.
  gbxFont->setTitle(QString());
  lbFontWidth->setText(QStringLiteral("0"));
  lbFontHeight->setText(QStringLiteral("0"));

  // 7. The flags: nothing drawn, nothing to drag.
  view.crossPointerPos = {-1, -1};
  mouse.dragKind = 10;
  mouse.editMode = 0;

  // 8. The rulers at the size of their images.
  xRulerBitmap = QImage(imgXaxisRuler->size(), QImage::Format_RGB32);
  yRulerBitmap = QImage(imgYaxisRuler->size(), QImage::Format_RGB32);
  DrawXRuler();
  DrawYRuler();

  // 9. The view's panel is double-buffered already: every widget paints off screen.

  pbxView->setMouseTracking(true);
  pbxView->onPress = [this](int x, int y) { pbxViewMouseDown(x, y); };
  pbxView->onMove = [this](int x, int y, bool buttonDown) { pbxViewMouseMove(x, y, buttonDown); };
  pbxView->onRelease = [this](int x, int y) { pbxViewMouseUp(x, y); };
  pbxView->onResize = [this] { FormResize(); };
}

// The layout, its history, the file names and the bitmaps are the window's own members.
TfrmArranger::~TfrmArranger() = default;

// ---- New and closing

void TfrmArranger::tbtnNewFileClick() {
  const bool layoutEmpty = !lineList || lineList->empty();
  if (modified) {
    int answer = mrNo;
    if (!layoutEmpty)
      answer = AskYesNoCancelWarning(this, message(MessageId::STitleFileSaveAs),
                                     message(MessageId::SWarnigFileChange));
    if (answer == mrYes) {
      if (SaveLayout() == LayoutSaveResult::Saved) {
        ClearLayout();
        UpdateRulers();
      }
    } else if (answer == mrNo) {
      modified = false;
      ClearLayout();
      UpdateRulers();
    }
  } else {
    ClearLayout();
    UpdateRulers();
  }
  if (lineList || baseLineList) view.redrawOnScreen = true;
  DrawXRuler();
  DrawYRuler();
  view.rulerMarkShownX = false;
  view.rulerMarkShownY = false;
  RefreshView();
  pbxView->update();
}

// Every closing asks first when there is work to lose. "Yes" closes only once the layout was
// saved: a cancelled or failed save keeps the window open with its layout and history, and so
// does a question closed without an answer. Each closing empties the window, so the next
// showing starts with an empty layout.
bool TfrmArranger::FormCloseQuery() {
  if (modified && lineList && !lineList->empty()) {
    const int answer =
        AskYesNoWarning(this, message(MessageId::STitleFileSaveAs), message(MessageId::SWarnigFileChange));
    if (answer == mrYes) {
      exported = false;
      if (SaveLayout() != LayoutSaveResult::Saved) return false;
    } else if (answer != mrNo) {
      return false;
    }
  }
  ClearLayout();
  UpdateRulers();
  return true;
}

void TfrmArranger::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  // Ends the modal showing; hiding sends no second close.
  QDialog::reject();
}

// The dialog's own closing goes through the closing question (Esc does nothing: keyPressEvent).
void TfrmArranger::reject() { close(); }

void TfrmArranger::Exit1Click() { close(); }

void TfrmArranger::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
  OpenSelectedFolder();
}

void TfrmArranger::ClearLayout() {
  // 1. The layout, its history and the back bitmaps go.
  selectedObject = nullptr;
  currentLine = nullptr;
  lineList.reset();
  // A bend waiting for its release goes with the history that holds it.
  liveBendAction = nullptr;
  undoHistory.reset();
  baseLineList.reset();

  // 2. The first zoom and the attributes new lines get (their origin stays).
  view.zoomFactor = 4.0;
  const LayoutPoint origin = drawParameterTemplate.origin;
  drawParameterTemplate = TDrawParameter{};
  drawParameterTemplate.origin = origin;

  // 3. The next object goes to the view's centre; no pitch; the mouse holds nothing.
  const LayoutPoint editPoint = mouse.editPoint;
  const LayoutPoint editOffset = mouse.editOffset;
  mouse = LayoutMouseState{};
  mouse.editPoint = editPoint;
  mouse.editOffset = editOffset;
  mouse.placePoint = {pbxView->width() / 2, pbxView->height() / 2};
  view.currentPitch = 0;
  ShowPitchMm();

  // 4. Empty back bitmaps, and the view back at the layout's origin. The screen shows the empty
  // drawing too: it holds the last one until something is drawn over it.
  makeBackBitmaps();
  view.viewWindow = {0, 0, static_cast<std::int32_t>(std::trunc(pbxView->width() * view.zoomFactor)),
                     static_cast<std::int32_t>(std::trunc(pbxView->height() * view.zoomFactor))};
  if (!backBitmap.isNull()) pbxView->Image() = backBitmap.copy();
  view.crossPointerDrawn = false;
  pbxView->update();

  // 5. The size read-out is empty.
  gbxFont->setTitle(QString());
  lbFontWidth->setText(QStringLiteral("0"));
  lbFontHeight->setText(QStringLiteral("0"));

  // 6. Flags and settings of a new layout.
  exported = false;
  view.measureFrameShown = false;
  centreStartEnd = true;
  chbxSetStartEndToCenter->setChecked(true);
  resetMoveStep();
  currentBaseLine.reset();
  modified = false;

  // 7. No file saved yet.
  exportName.reset();
}

// ---- edit actions

void TfrmArranger::RecordEditAction(int kind) { PushEditAction(CreateEditAction(kind)); }

std::unique_ptr<TEditActionEmb> TfrmArranger::CreateEditAction(int kind, const FontCharacterSpec* attributes,
                                                               const std::string& fileName, ColorRef colour) {
  static const LayoutLines noLines;
  // Every kind but direction and arch style keeps something of its line; the base-line kinds
  // need the base line and its list. Without them there is nothing to record.
  const bool lineKind = kind != eaChangeDirection && kind != eaChangeArchStyle;
  const bool baseLineKind = kind == eaAttachBaseLine || kind == eaDetachBaseLine || kind == eaRemoveBaseLine;
  if (kind < eaMoveLine || kind > eaRemoveBaseLine) return nullptr;
  if (baseLineKind && (!currentBaseLine || !baseLineList)) return nullptr;
  if (!baseLineKind && lineKind && !currentLine) return nullptr;
  if (kind == eaChangeDrawParameter && !attributes) return nullptr;

  auto action = std::make_unique<TEditActionEmb>(currentLine, lineList ? *lineList : noLines);
  switch (kind) {
    case eaMoveLine:
      action->SetMove(mouse.editOffset.x, mouse.editOffset.y);
      break;
    case eaBendLine:
      action->SetBend(*currentLine, mouse.editOffset);
      break;
    case eaRotateLine:
      // The press point is in view pixels; the end point is in layout units already.
      action->SetRotate(ScreenToLayout(mouse.editPoint, view), mouse.editOffset);
      break;
    case eaChangeDrawParameter:
      action->SetDrawParameter(*currentLine, *attributes, mouse.editOffset, view.currentPitch);
      break;
    case eaAddObject:
      action->SetAdd(*currentLine, fileName, mouse.editPoint, 2, 0, DesignObject, 0);
      break;
    case eaRemoveObject:
      action->SetRemove(*currentLine);
      break;
    case eaChangeFontFile:
      action->SetFontFile(*currentLine, fileName);
      break;
    case eaChangeColor:
      action->SetColor(*currentLine, colour);
      break;
    case eaChangeDirection:
      action->SetDirection(direction);
      break;
    case eaChangeArchStyle:
      action->SetArchStyle(archStyle);
      break;
    case eaChangePitch:
      action->SetPitch(*currentLine, view.currentPitch);
      break;
    case eaAttachBaseLine:
      action->SetAttachBaseLine(*currentBaseLine, *baseLineList);
      break;
    case eaDetachBaseLine:
      action->SetDetachBaseLine(*currentBaseLine, *baseLineList);
      break;
    case eaRemoveBaseLine:
      action->SetRemoveBaseLine(*currentBaseLine, *baseLineList);
      break;
    default:
      return nullptr;
  }
  return action;
}

void TfrmArranger::PushEditAction(std::unique_ptr<TEditActionEmb> action) {
  if (!action) return;
  if (!undoHistory) undoHistory = std::make_unique<TUdoRdo>(undoCapacity);
  undoHistory->Push(std::move(action));
}

// ---- Undo and Redo

void TfrmArranger::tbtnUndoClick() { undoOrRedo(true); }
void TfrmArranger::tbtnRedoClick() { undoOrRedo(false); }

void TfrmArranger::undoOrRedo(bool undo) {
  // 1. Only an action the layout can take leaves its side of the history: without lines only a
  // removed base line can come back or go again, and every other action stays where it is.
  if (!undoHistory || !(undo ? undoHistory->CanUndo() : undoHistory->CanRedo())) return;
  const TEditActionEmb* next = undo ? undoHistory->NextUndo() : undoHistory->NextRedo();
  if (!lineList && next->GetKind() != eaRemoveBaseLine) return;
  TEditActionEmb* action = undo ? undoHistory->Undo() : undoHistory->Redo();
  // The layout now differs from what was saved: New and closing ask before it goes.
  modified = true;

  // 2. The read-outs of a measure or a selection go.
  gbxFont->setTitle(QString());
  lbFontWidth->setText(QStringLiteral("0"));
  lbFontHeight->setText(QStringLiteral("0"));
  view.measureFrameShown = false;
  selectedObject = nullptr;

  // 3, 4. The action's line is current afterwards; a removed base line may bring its list back
  // or take the last one away.
  LayoutLines noLines;
  BaseLines noBaseLines;
  LayoutLines& lines = lineList ? *lineList : noLines;
  BaseLines& baseLines = baseLineList ? *baseLineList : noBaseLines;
  currentLine = undo ? action->Undo(plugins_, lines, baseLines) : action->Redo(plugins_, lines, baseLines);
  if (action->GetKind() == eaRemoveBaseLine) {
    if (!baseLineList && !noBaseLines.empty())
      baseLineList = std::make_unique<BaseLines>(std::move(noBaseLines));
    if (baseLineList && baseLineList->empty()) baseLineList.reset();
  }

  // 5. Redraw.
  Redraw();

  // 6. The panels show the current line's direction and arch style.
  if (currentLine) {
    direction = currentLine->GetDirection();
    ShowLineDirection();
    archStyle = currentLine->GetArchStyle();
    ShowArchStyle();
  }

  // 7. Rulers and pitch.
  UpdateRulers();
  ShowLinePitch();
}

// ---- the bottom panel

void TfrmArranger::rgpDirectionClick(int itemIndex) {
  const int chosen = itemIndex == 0 ? 0 : itemIndex == 1 ? 1 : 2;
  if (chosen != direction) {
    if (currentLine) {
      RecordEditAction(eaChangeDirection);
      direction = chosen;
      currentLine->SetDirection(chosen);
      modified = true;
      Redraw();
    } else {
      direction = chosen;
    }
  }
  UpdateRulers();
}

void TfrmArranger::rgpInclinationClick(int itemIndex) {
  const int chosen = itemIndex == 0 ? 0 : itemIndex == 1 ? 1 : 2;
  if (chosen == archStyle) return;
  archStyle = chosen;
  if (currentLine) {
    RecordEditAction(eaChangeArchStyle);
    currentLine->SetArchStyle(chosen);
    modified = true;
    Redraw();
  }
}

void TfrmArranger::rgpRulerUnitClick(int itemIndex) {
  if (itemIndex == 0) SetUnitMm();
  if (itemIndex == 1) SetUnitInch();
}

void TfrmArranger::chbxSetStartEndToCenterClick() { centreStartEnd = chbxSetStartEndToCenter->isChecked(); }

void TfrmArranger::ShowLineDirection() {
  QAbstractButton* item = rgpDirectionItems->button(direction);
  if (!item) return;
  item->setChecked(true);
  if (rgpDirection->isEnabled()) item->setFocus();
}

void TfrmArranger::ShowArchStyle() {
  QAbstractButton* item = rgpInclinationItems->button(archStyle);
  if (!item) return;
  item->setChecked(true);
  if (rgpInclination->isEnabled()) item->setFocus();
}

void TfrmArranger::ShowLinePitch() {
  if (!currentLine || currentLine->GetPitch() == view.currentPitch) return;
  view.currentPitch = currentLine->GetPitch();
  if (rgpRulerUnitItems->checkedId() == UnitInch)
    ShowPitchInch();
  else
    ShowPitchMm();
}

// ---- units

void TfrmArranger::showUnitLabels() {
  //% ") mm"
  const QString mm = translatedText(QT_TRID_NOOP("TfrmArranger.lbRulerUnit.mm"), ") mm");
  //% ") In"
  const QString inches = translatedText(QT_TRID_NOOP("TfrmArranger.lbRulerUnit.In"), ") In");
  lbRulerUnit->setText(view.rulerUnit == UnitInch ? inches : mm);
  lbFontUnitWidth->setText(sizeUnitText(view.rulerUnit));
  lbFontUnitHeight->setText(sizeUnitText(view.rulerUnit));
}

// The size read-out follows the unit whenever it shows a size (a measure or a line's size
// gives the box its caption).
void TfrmArranger::SetUnitMm() {
  if (view.rulerUnit == UnitInch) switchUnit(UnitMm);
}

void TfrmArranger::SetUnitInch() {
  if (view.rulerUnit == UnitMm) switchUnit(UnitInch);
}

void TfrmArranger::switchUnit(int unit) {
  view.rulerUnit = unit;
  DrawXRuler();
  DrawYRuler();
  view.rulerMarkShownX = false;
  view.rulerMarkShownY = false;
  showUnitLabels();
  if (!gbxFont->title().isEmpty()) ShowMeasureSize();
  if (unit == UnitInch) {
    ShowPitchInch();
    ShowMoveStepInch();
  } else {
    ShowPitchMm();
    ShowMoveStepMm();
  }
}

// ---- the view-move step

void TfrmArranger::ShowMoveStepMm() {
  //% "(mm)"
  lbViewChangeValueUnit->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.lbViewChangeValueUnit.mm"), "(mm)"));
  edViewMoveValue->setText(qText(MoveStepText(view.viewMoveStep, UnitMm)));
}

void TfrmArranger::ShowMoveStepInch() {
  //% "(In)"
  lbViewChangeValueUnit->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.lbViewChangeValueUnit.In"), "(In)"));
  edViewMoveValue->setText(qText(MoveStepText(view.viewMoveStep, UnitInch)));
}

void TfrmArranger::resetMoveStep() {
  view.viewMoveStep = FirstMoveStep;
  {
    const QSignalBlocker quiet(udBtnViewMoveValue);
    udBtnViewMoveValue->setValue(FirstMoveStepPosition);
  }
  if (view.rulerUnit == UnitInch)
    ShowMoveStepInch();
  else
    ShowMoveStepMm();
}

void TfrmArranger::udBtnViewMoveValueClick(int position) {
  view.viewMoveStep = position * 10;
  if (view.rulerUnit == UnitInch)
    ShowMoveStepInch();
  else
    ShowMoveStepMm();
}

void TfrmArranger::edViewMoveValueChange() {
  const MoveStepEdit edit =
      EditMoveStepText(edViewMoveValue->text().toStdString(), view.rulerUnit, view.viewMoveStep);
  if (edit.outcome == MoveStepOutcome::Refused) {
    if (view.rulerUnit == UnitInch)
      ShowMoveStepInch();
    else
      ShowMoveStepMm();
    return;
  }
  if (edViewMoveValue->text() != qText(edit.text)) edViewMoveValue->setText(qText(edit.text));
  view.viewMoveStep = edit.step;
  // The up-down is bound to the edit: its arrows go on from the typed step (whole millimetres),
  // not from where they last stood.
  const QSignalBlocker quiet(udBtnViewMoveValue);
  udBtnViewMoveValue->setValue(edit.step / 10);
}

// ---- moving the view

void TfrmArranger::spBtnViewLeftClick() { moveView(-view.viewMoveStep, 0); }
void TfrmArranger::spBtnViewRightClick() { moveView(view.viewMoveStep, 0); }
void TfrmArranger::spBtnViewTopClick() { moveView(0, -view.viewMoveStep); }
void TfrmArranger::spBtnViewBottomClick() { moveView(0, view.viewMoveStep); }

// The view-move buttons shift the view window; nothing happens while the layout is empty.
void TfrmArranger::moveView(std::int32_t dx, std::int32_t dy) {
  if (!lineList || lineList->empty()) return;
  view.viewWindow.left += dx;
  view.viewWindow.right += dx;
  view.viewWindow.top += dy;
  view.viewWindow.bottom += dy;
  view.measureFrameShown = false;
  UpdateRulers();
  Redraw();
}
