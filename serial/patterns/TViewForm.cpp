/*
 * Implements the pattern window. It owns the PatternDocument, shows it in a DesignView, and after
 * every change pushes the display flags from the document's cells to the view through
 * applyDisplayOptions. The setters write one cell and then re-apply all options; edits and reverts
 * go through DataChanged, which also redraws. Activation gathers the flags, indicators and figures
 * the main window shows, and FormActivate hands them to the host whenever the window becomes
 * active. Closing runs the close query first, which may ask through AskSave and save through
 * saver_, then emits closed and tells the host.
 */
#include "serial/patterns/TViewForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>

#include "common/widgets/DesignView.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/TerminationSignal.h"
#include "serial/patterns/PatternEditTexts.h"

namespace zorvolink {

ZoomPolicy PatternZoomPolicy() {
  ZoomPolicy policy;
  policy.inFactor = 1.1;
  // The out factor is the inverse of the in factor, so one step in and one step out return to the
  // same zoom, up to rounding.
  policy.outFactor = 1.0 / 1.1;
  policy.highestStep = 31;
  // At 1.1 per step, step 31 is about 19.2 times the zoom of step 0 and step -11 about 0.35 times.
  policy.lowestStep = -11;
  return policy;
}

TViewForm::TViewForm(PatternHost& host, std::unique_ptr<PatternDocument> document, QWidget* parent)
    : QMdiSubWindow(parent), host_(host), document_(std::move(document)) {
  setObjectName(QStringLiteral("ViewForm"));
  // The window deletes itself on close, so its destroyed signal follows the closed one.
  setAttribute(Qt::WA_DeleteOnClose);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(12);
  setFont(arial);
  view_ = new DesignView(this, PatternZoomPolicy(), DesignViewBehaviour::Pattern());
  view_->setObjectName(QStringLiteral("Image1"));
  view_->setAccessibleName(QStringLiteral("Pattern"));
  setWidget(view_);
  // The wheel's rest ends as the zoom buttons' zoom does.
  view_->SetZoomApplier([this](double zoom, int step) { ApplyZoom(zoom, step); });
  // The caption is the file name only; the full path is kept as the window file path.
  setWindowTitle(QFileInfo(QString::fromStdString(Data().designPath.string())).fileName());
  setWindowFilePath(QString::fromStdString(Data().designPath.string()));
  view_->SetClothColour(Data().cells.backColor);
  // The view gets pointers into the document's data, which live as long as document_ does.
  view_->SetDesign(&Data().stitches, &Data().header);
  applyDisplayOptions();
  // The simple edit panel's popup menu, while the main window gives one.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Without an edit menu a right click does nothing; with one, the window is made active first
    // so that the menu's commands act on it.
    if (!editMenu_) return;
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    editMenu_->exec(view_->mapToGlobal(at));
  });
  // FormActivate: the main window follows the window that becomes the active one.
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    // Only the change into the active state counts, so further state changes while the window
    // stays active do not call FormActivate again.
    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) FormActivate();
  });
}

TViewForm::~TViewForm() = default;

void TViewForm::applyDisplayOptions() {
  view_->SetJumpLines(Data().cells.jumpLine);
  view_->SetNeedlePoints(Data().cells.needleDown);
  view_->SetDotSize(Data().cells.dotSize);
  // The edit cursor and the Each block are refreshed together with the flags, so every setter and
  // every cursor move keeps them in step.
  view_->SetEditMode(simpleEdit_);
  view_->SetEditCursor(CurrentRecord());
  view_->SetEachBlock(eachBlock());
}

std::optional<EachBlock> TViewForm::eachBlock() const {
  // Outside simple edit view, or with the Each display off, the view gets nullopt and shows no
  // block.
  if (!simpleEdit_ || !Data().cells.each) return std::nullopt;
  return document_->Session().CurrentEachBlock();
}

std::size_t TViewForm::CurrentRecord() const { return Data().stitches.CursorIndex(); }

void TViewForm::SetJumpLineShown(bool on) {
  Data().cells.jumpLine = on;
  applyDisplayOptions();
}

void TViewForm::SetColorBlockShown(bool on) {
  Data().cells.each = on;
  applyDisplayOptions();
}

void TViewForm::SetNeedleDownShown(bool on) {
  Data().cells.needleDown = on;
  applyDisplayOptions();
}

void TViewForm::SetDotSizeShown(bool on) {
  Data().cells.dotSize = on;
  applyDisplayOptions();
}

void TViewForm::SetClothColor(ColorRef colour) {
  // Only the low 24 bits are kept; e.g. 0x01FF0000 is stored as 0x00FF0000. Only the view's cloth
  // colour changes, so the other options are not re-applied.
  Data().cells.backColor = colour & 0x00FFFFFFu;
  view_->SetClothColour(Data().cells.backColor);
}

void TViewForm::SetSimpleEditView(bool on) {
  // Setting the same mode again returns at once, so the undo copy is not taken twice and the
  // cursor stays.
  if (simpleEdit_ == on) return;
  simpleEdit_ = on;
  if (on) {
    // Entering takes the undo copy that RevertEdits later goes back to.
    document_->TakeUndoCopy();
  } else {
    // Back to the pattern as it is stitched: the Each display ends and the stitch cursor
    // returns to the start (the drawing itself changes no state).
    Data().cells.each = false;
    Data().cells.searchMethod = 0;
  }
  // Both entering and leaving reset the stitch cursor before the view is updated.
  document_->ResetCursor();
  applyDisplayOptions();
}

void TViewForm::SavedAs(const std::filesystem::path& path, TapeDialect dialect) {
  Data().designPath = path;
  // Any save as makes the window's kind Tap, whatever kind the file was read as.
  Data().kind = DesignFileKind::Tap;
  Data().tapeDialect = dialect;
  const QString file = QString::fromStdString(path.string());
  setWindowTitle(QFileInfo(file).fileName());
  setWindowFilePath(file);
}

void TViewForm::MarkSaved() {
  document_->TakeUndoCopy();
  DesignViewCells& cells = Data().cells;
  cells.edited = false;
  cells.settingsChanged = false;
  cells.scalePercentX = 100;
  cells.scalePercentY = 100;
  cells.adjust = 0;
}

bool TViewForm::RevertEdits() {
  // A failed revert leaves the view as it is and returns false; only a successful one redraws.
  if (!document_->Revert()) return false;
  DataChanged();
  return true;
}

void TViewForm::SetEditMenu(QMenu* menu) { editMenu_ = menu; }

void TViewForm::FitWindowToPattern(QSize client) {
  const PatternInfo& info = Data().patternInfo;
  const WindowClientSize fitted = ::FitWindowToPattern(client.width(), client.height(), info.width, info.height);
  // The layout is activated before measuring, so that the frame (window size less view size) is
  // current. An invalid frame with a negative part adds nothing. E.g. a fitted 400x300 view with a
  // 10x30 frame gives a 410x330 window.
  if (layout()) layout()->activate();
  const QSize frame = size() - view_->size();
  resize(QSize(fitted.width, fitted.height) + (frame.isValid() ? frame : QSize()));
  if (layout()) layout()->activate();
  // The layout may leave the view a pixel off; the view takes the fitted size.
  view_->resize(fitted.width, fitted.height);
}

void TViewForm::FitZoomAndCenter() {
  const PatternInfo& info = Data().patternInfo;
  view_->FitToDesign({info.width, info.height, info.maxX, info.maxY, info.minX, info.minY});
}

double TViewForm::GetZoom() const { return view_->State().Zoom(); }

int TViewForm::GetZoomStep() const { return view_->State().ZoomStep(); }

void TViewForm::ApplyZoom(double zoom, int step) {
  // The cloth colour as stored now (the cloth colour dialog writes it) fills the view until the
  // drawing at the new zoom replaces it.
  view_->FillImage(host_.StoredClothColour().value_or(Data().cells.backColor));
  view_->ApplyZoom(zoom, step);
}

void TViewForm::DataChanged() {
  applyDisplayOptions();
  view_->Redraw();
}

PatternActivation TViewForm::Activation() const {
  const DesignViewCells& cells = Data().cells;
  PatternActivation a;
  a.jumpLine = cells.jumpLine;
  a.each = cells.each;
  a.needleDown = cells.needleDown;
  a.dotSize = cells.dotSize;
  const DesignIndicators indicators = document_->Indicators();
  // The indicator array is indexed by the PatternIndicator values; Edited comes from the window's
  // cells, not from the document.
  a.indicators[static_cast<int>(PatternIndicator::Needle)] = indicators.needle;
  a.indicators[static_cast<int>(PatternIndicator::Adjust)] = indicators.adjust;
  a.indicators[static_cast<int>(PatternIndicator::Repeat)] = indicators.repeat;
  a.indicators[static_cast<int>(PatternIndicator::FrameOut)] = indicators.frameOut;
  a.indicators[static_cast<int>(PatternIndicator::Offset)] = indicators.offset;
  a.indicators[static_cast<int>(PatternIndicator::Edited)] = cells.edited;
  a.edited = cells.edited;
  const PatternInfo& info = Data().patternInfo;
  a.figures = {info.stitches, info.colorChanges, info.width, info.height, info.maxX, info.minX, info.maxY, info.minY};
  a.readOnly = !CanEdit();
  // The const_cast lets this const method hand the host the window it works with.
  a.window = const_cast<TViewForm*>(this);
  return a;
}

void TViewForm::FormActivate() { host_.PatternWindowActivated(Activation()); }

void TViewForm::closeEvent(QCloseEvent* event) {
  // When the close query refuses, the event is ignored, so the window stays and nothing is
  // emitted.
  if (!PatternCloseQuery(*this, *saver_, windowTitle())) {
    event->ignore();
    return;
  }
  // The count is read before the base close handling while this window still counts, so more than
  // one means other windows remain after it.
  const bool othersRemain = host_.PatternWindowCount() > 1;
  QMdiSubWindow::closeEvent(event);
  // The base handler may still refuse; closed and the host call follow only an accepted close.
  if (!event->isAccepted()) return;
  emit closed();
  host_.PatternWindowClosed(othersRemain);
}

void TViewForm::keyPressEvent(QKeyEvent* event) {
  // Every key also reaches the main window (the pattern send's key flags).
  if (host_.SimpleEditShown() && event->key() == Qt::Key_N) SearchStitchNext();
  if (host_.SimpleEditShown() && event->key() == Qt::Key_B) SearchStitchBack();
  QMdiSubWindow::keyPressEvent(event);
}

bool TViewForm::InSimpleEdit() const { return host_.SimpleEditShown(); }

bool TViewForm::Edited() const { return Data().cells.edited; }

void TViewForm::ShowEditingFinished() { ShowInformation(this, editingFinishedText()); }

void TViewForm::CloseSimpleEdit() { host_.CloseSimpleEditPanel(); }

CloseAnswer TViewForm::AskSave(const QString& question) {
  // While the program ends the answer is "No", also for a question that was open then.
  if (TerminationSignal::ending()) return CloseAnswer::No;
  QMessageBox box(QMessageBox::Information, message(MessageId::STitleInformation), question,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("SaveQuestion"));
  const int answer = box.exec();
  if (TerminationSignal::ending()) return CloseAnswer::No;
  switch (answer) {
    case QMessageBox::Yes:
      return CloseAnswer::Yes;
    case QMessageBox::No:
      return CloseAnswer::No;
    // Any result other than Yes or No, including a box closed without a button, counts as Cancel.
    default:
      return CloseAnswer::Cancel;
  }
}

}  // namespace zorvolink
