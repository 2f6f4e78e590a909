#include "common/widgets/DesignView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"

namespace {

constexpr int WheelNotch = 120;
constexpr int CrossReach = 20;
// The cross is left out when it lies this far outside the view (the painter's own limits).
constexpr double CrossLimit = 1.0e6;

QColor colourOf(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

}  // namespace

DesignView::DesignView(QWidget* parent, ZoomPolicy policy) : QWidget(parent), state_(policy) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::WheelFocus);
  gateScheduler_ = [this](std::function<void()> reopen) {
    QTimer::singleShot(WheelGateMilliseconds, this, std::move(reopen));
  };
}

DesignView::~DesignView() = default;

void DesignView::SetDesign(const StitchList* records, const SidecarHeader* header) {
  records_ = records;
  header_ = header;
  Redraw();
}

void DesignView::FitToDesign(const DesignExtent& extent) {
  state_.Fit(width(), height(), extent);
  invalidatePicture();
  changed();
}

void DesignView::SetEditMode(bool editing) {
  if (editMode_ == editing) return;
  editMode_ = editing;
  invalidatePicture();
}

void DesignView::SetEditCursor(std::size_t recordIndex) {
  if (editCursor_ == recordIndex) return;
  editCursor_ = recordIndex;
  if (editMode_) invalidatePicture();
}

void DesignView::SetEachBlock(std::optional<EachBlock> block) {
  const bool same = eachBlock_.has_value() == block.has_value() &&
                    (!block || (eachBlock_->firstStitch == block->firstStitch && eachBlock_->colour == block->colour));
  if (same) return;
  eachBlock_ = block;
  if (editMode_) invalidatePicture();
}

void DesignView::SetJumpLines(bool on) {
  if (jumpLines_ == on) return;
  jumpLines_ = on;
  invalidatePicture();
}

void DesignView::SetNeedlePoints(bool on) {
  if (needlePoints_ == on) return;
  needlePoints_ = on;
  invalidatePicture();
}

void DesignView::SetDotSize(bool on) {
  if (dotSize_ == on) return;
  dotSize_ = on;
  if (needlePoints_) invalidatePicture();
}

void DesignView::SetClothColour(ColorRef colour) {
  if (clothColour_ == colour) return;
  clothColour_ = colour;
  invalidatePicture();
}

bool DesignView::ZoomIn() {
  // The cross must be the one the last pass put down before the zoom moves the view about it.
  ensurePicture();
  if (!state_.ZoomIn(width(), height())) return false;
  invalidatePicture();
  changed();
  return true;
}

bool DesignView::ZoomOut() {
  ensurePicture();
  if (!state_.ZoomOut(width(), height())) return false;
  invalidatePicture();
  changed();
  return true;
}

void DesignView::Recentre() {
  ensurePicture();
  state_.Recentre(width(), height());
  invalidatePicture();
  changed();
}

void DesignView::SetState(const DesignViewState& state) {
  state_ = state;
  invalidatePicture();
  changed();
}

void DesignView::Redraw() { invalidatePicture(); }

void DesignView::SetWheelGateScheduler(GateScheduler scheduler) { gateScheduler_ = std::move(scheduler); }

void DesignView::invalidatePicture() {
  pictureValid_ = false;
  update();
}

void DesignView::changed() { emit viewChanged(); }

void DesignView::ensurePicture() {
  if (!pictureValid_ || size() != pictureSize_) drawPicture();
}

void DesignView::drawPicture() {
  pictureValid_ = true;
  pictureSize_ = size();
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) {
    back_ = QImage();
    marginX_ = marginY_ = 0;
    state_.SetCross(state_.OriginX(), state_.OriginY());
    return;
  }
  marginX_ = std::min(w, MaxBackMargin);
  marginY_ = std::min(h, MaxBackMargin);
  const QSize wanted(w + 2 * marginX_, h + 2 * marginY_);
  if (back_.size() != wanted || back_.format() != QImage::Format_RGB32) back_ = QImage(wanted, QImage::Format_RGB32);
  if (back_.isNull()) {
    // No memory for the margins: the view alone, and a drag shows cloth beside it.
    marginX_ = marginY_ = 0;
    back_ = QImage(w, h, QImage::Format_RGB32);
  }
  if (back_.isNull()) {
    state_.SetCross(state_.OriginX(), state_.OriginY());
    return;
  }
  back_.fill(surfacePixelOf(clothColour_));

  if (records_ == nullptr || records_->IsEmpty()) {
    state_.SetCross(state_.OriginX(), state_.OriginY());
    return;
  }
  PixelSurface surface;
  surface.pixels = reinterpret_cast<std::uint32_t*>(back_.bits());
  surface.width = back_.width();
  surface.height = back_.height();
  surface.pixelsPerLine = back_.bytesPerLine() / 4;

  DesignWalk walk;
  walk.originX = state_.OriginX();
  walk.originY = state_.OriginY();
  walk.mapping.offsetX = marginX_;
  walk.mapping.offsetY = marginY_;
  walk.mapping.multiply = state_.Zoom();
  walk.jumpLines = jumpLines_;
  walk.stopAtEnd = false;
  walk.keepPenAtTrailingColourChange = true;
  if (editMode_) {
    walk.crossRecord = editCursor_;
    walk.eachBlock = eachBlock_;
  } else if (header_ != nullptr) {
    walk.adjustment = DrawAdjustment::FromHeader(*header_);
  }

  ++walkCount_;
  SurfaceRasteriser rasteriser(surface, dotSize_);
  const WalkResult result = WalkDesignLines(records_->Records(), walk, rasteriser);
  if (needlePoints_) WalkNeedlePoints(records_->Records(), walk, rasteriser);
  state_.SetCross(truncateToInt64(result.crossX), truncateToInt64(result.crossY));
}

void DesignView::paintEvent(QPaintEvent*) {
  ensurePicture();
  QPainter painter(this);
  const QRect view = rect();
  const QRect source(marginX_ + dragShift_.x(), marginY_ + dragShift_.y(), view.width(), view.height());
  const QRect shown = source.intersected(back_.rect());
  if (shown != source) painter.fillRect(view, colourOf(clothColour_));
  if (!back_.isNull() && !shown.isEmpty())
    painter.drawImage(shown.topLeft() - source.topLeft(), back_, shown);

  // The cross, over the picture, moving with it during a drag.
  const double cx = static_cast<double>(state_.CrossX()) * state_.Zoom() - dragShift_.x();
  const double cy = static_cast<double>(state_.CrossY()) * state_.Zoom() - dragShift_.y();
  if (std::abs(cx) < CrossLimit && std::abs(cy) < CrossLimit) {
    const int x = static_cast<int>(cx), y = static_cast<int>(cy);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 2));
    painter.drawLine(x - CrossReach, y, x + CrossReach, y);
    painter.drawLine(x, y - CrossReach, x, y + CrossReach);
  }
}

void DesignView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Offscreen rendering repeats resize events of an unchanged size; only a new size draws anew.
  if (size() != pictureSize_) invalidatePicture();
}

void DesignView::wheelEvent(QWheelEvent* event) {
  wheelRemainder_ += event->angleDelta().y();
  while (wheelRemainder_ >= WheelNotch) {
    wheelRemainder_ -= WheelNotch;
    wheelNotch(true);
  }
  while (wheelRemainder_ <= -WheelNotch) {
    wheelRemainder_ += WheelNotch;
    wheelNotch(false);
  }
  event->accept();
}

void DesignView::wheelNotch(bool up) {
  if (!wheelGateOpen_) return;
  if (up) {
    ZoomIn();
  } else {
    ZoomOut();
  }
  wheelGateOpen_ = false;
  if (gateScheduler_) {
    gateScheduler_([this] { wheelGateOpen_ = true; });
  } else {
    wheelGateOpen_ = true;
  }
}

void DesignView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    dragShift_ = QPoint();
  } else {
    Recentre();
  }
  event->accept();
}

void DesignView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  if (at.x() < 0 || at.x() > width() || at.y() < 0 || at.y() > height()) return;
  // A shifted copy of the back buffer; nothing is drawn anew.
  dragShift_ = dragStart_ - at;
  update();
}

void DesignView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  const QPoint at = event->position().toPoint();
  const int x = std::clamp(at.x(), 0, std::max(0, width()));
  const int y = std::clamp(at.y(), 0, std::max(0, height()));
  dragShift_ = QPoint();
  state_.MoveByPixels(x - dragStart_.x(), y - dragStart_.y());
  invalidatePicture();
  changed();
  event->accept();
}
