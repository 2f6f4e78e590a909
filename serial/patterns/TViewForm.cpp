#include "serial/patterns/TViewForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>

#include "common/widgets/DesignView.h"

namespace zorvolink {

ZoomPolicy PatternZoomPolicy() {
  ZoomPolicy policy;
  policy.inFactor = 1.1;
  policy.outFactor = 1.0 / 1.1;
  policy.highestStep = 31;
  policy.lowestStep = -11;
  return policy;
}

TViewForm::TViewForm(PatternHost& host, std::unique_ptr<DesignViewData> data, QWidget* parent)
    : QMdiSubWindow(parent), host_(host), data_(std::move(data)) {
  setObjectName(QStringLiteral("ViewForm"));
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
  setWindowTitle(QFileInfo(QString::fromStdString(data_->designPath.string())).fileName());
  setWindowFilePath(QString::fromStdString(data_->designPath.string()));
  view_->SetClothColour(data_->cells.backColor);
  view_->SetDesign(&data_->stitches, &data_->header);
  applyDisplayOptions();
  // FormActivate: the main window follows the window that becomes the active one.
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) FormActivate();
  });
}

TViewForm::~TViewForm() = default;

void TViewForm::applyDisplayOptions() {
  view_->SetJumpLines(data_->cells.jumpLine);
  view_->SetNeedlePoints(data_->cells.needleDown);
  view_->SetDotSize(data_->cells.dotSize);
  view_->SetEditMode(simpleEdit_);
  view_->SetEditCursor(currentRecord_);
  view_->SetEachBlock(eachBlock());
}

std::optional<EachBlock> TViewForm::eachBlock() const {
  if (!simpleEdit_ || !data_->cells.each || data_->colorBlocks.empty()) return std::nullopt;
  // The block whose records hold the current record.
  std::size_t end = 0;
  const ColorBlock* found = &data_->colorBlocks.back();
  for (const ColorBlock& block : data_->colorBlocks) {
    end += static_cast<std::size_t>(std::max(0, block.recordCount));
    if (currentRecord_ < end) {
      found = &block;
      break;
    }
  }
  return EachBlock{static_cast<std::uint32_t>(std::max(0, found->firstStitch)),
                   static_cast<std::uint8_t>(found->color & 0xFF)};
}

void TViewForm::SetJumpLineShown(bool on) {
  data_->cells.jumpLine = on;
  applyDisplayOptions();
}

void TViewForm::SetColorBlockShown(bool on) {
  data_->cells.each = on;
  applyDisplayOptions();
}

void TViewForm::SetNeedleDownShown(bool on) {
  data_->cells.needleDown = on;
  applyDisplayOptions();
}

void TViewForm::SetDotSizeShown(bool on) {
  data_->cells.dotSize = on;
  applyDisplayOptions();
}

void TViewForm::SetClothColor(ColorRef colour) {
  data_->cells.backColor = colour & 0x00FFFFFFu;
  view_->SetClothColour(data_->cells.backColor);
}

void TViewForm::SetSimpleEditView(bool on) {
  if (simpleEdit_ == on) return;
  simpleEdit_ = on;
  if (!on) {
    // Back to the pattern as it is stitched: the Each display ends and the stitch cursor
    // returns to the start (the drawing itself changes no state).
    data_->cells.each = false;
    data_->cells.stitchCursor = 1;
    currentRecord_ = 0;
  }
  applyDisplayOptions();
}

void TViewForm::SetCurrentRecord(std::size_t index) {
  currentRecord_ = index;
  applyDisplayOptions();
}

void TViewForm::FitWindowToPattern(QSize client) {
  const PatternInfo& info = data_->patternInfo;
  const WindowClientSize fitted = ::FitWindowToPattern(client.width(), client.height(), info.width, info.height);
  if (layout()) layout()->activate();
  const QSize frame = size() - view_->size();
  resize(QSize(fitted.width, fitted.height) + (frame.isValid() ? frame : QSize()));
  if (layout()) layout()->activate();
  // The layout may leave the view a pixel off; the view takes the fitted size.
  view_->resize(fitted.width, fitted.height);
}

void TViewForm::FitZoomAndCenter() {
  const PatternInfo& info = data_->patternInfo;
  view_->FitToDesign({info.width, info.height, info.maxX, info.maxY, info.minX, info.minY});
}

double TViewForm::GetZoom() const { return view_->State().Zoom(); }

int TViewForm::GetZoomStep() const { return view_->State().ZoomStep(); }

void TViewForm::ApplyZoom(double zoom, int step) {
  // The cloth colour as stored now (the cloth colour dialog writes it) fills the view until the
  // drawing at the new zoom replaces it.
  view_->FillImage(host_.StoredClothColour().value_or(data_->cells.backColor));
  view_->ApplyZoom(zoom, step);
}

void TViewForm::DataChanged() {
  applyDisplayOptions();
  view_->Redraw();
}

PatternActivation TViewForm::Activation() const {
  const DesignViewCells& cells = data_->cells;
  PatternActivation a;
  a.jumpLine = cells.jumpLine;
  a.each = cells.each;
  a.needleDown = cells.needleDown;
  a.dotSize = cells.dotSize;
  a.indicators[static_cast<int>(PatternIndicator::Needle)] = cells.needleUseWord != 0;
  a.indicators[static_cast<int>(PatternIndicator::Adjust)] = cells.adjustUseWord != 0;
  a.indicators[static_cast<int>(PatternIndicator::Repeat)] = cells.repeatUseWord != 0;
  a.indicators[static_cast<int>(PatternIndicator::FrameOut)] = cells.frameOutUse;
  a.indicators[static_cast<int>(PatternIndicator::Offset)] = cells.offsetUse;
  a.indicators[static_cast<int>(PatternIndicator::Edited)] = cells.edited;
  a.edited = cells.edited;
  const PatternInfo& info = data_->patternInfo;
  a.figures = {info.stitches, info.colorChanges, info.width, info.height, info.maxX, info.minX, info.maxY, info.minY};
  a.readOnly = cells.readOnly;
  return a;
}

void TViewForm::FormActivate() { host_.PatternWindowActivated(Activation()); }

void TViewForm::closeEvent(QCloseEvent* event) {
  if (host_.SimpleEditShown()) {
    // The panel closes first, with its own questions.
    host_.CloseSimpleEditPanel();
    if (host_.SimpleEditShown()) {
      event->ignore();
      return;
    }
  }
  const bool othersRemain = host_.PatternWindowCount() > 1;
  QMdiSubWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  emit closed();
  host_.PatternWindowClosed(othersRemain);
}

void TViewForm::keyPressEvent(QKeyEvent* event) { QMdiSubWindow::keyPressEvent(event); }

}  // namespace zorvolink
