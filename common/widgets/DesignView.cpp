/*
 * Draws a borrowed stitch list into a back buffer that is larger than the view, then paints the
 * middle of that buffer with the cross over it. Setters that change what is drawn call
 * invalidatePicture, which only marks the buffer stale and schedules a paint. The next paintEvent
 * or zoom call runs ensurePicture, so several settings in a row cost one drawing pass. The zoom
 * state lives in state_, and its cross comes from the last pass, so zoom and re-centre calls first
 * bring the buffer up to date. A drag only shifts which part of the buffer is shown; the wheel
 * either zooms at once behind a timed gate, or shows a stretched preview and zooms once the
 * notches stop.
 */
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

// One detent of a standard mouse wheel in angleDelta units; smaller deltas from high-resolution
// wheels are summed in wheelRemainder_ until they reach it.
constexpr int WheelNotch = 120;
// Half length in pixels of each arm of the cross.
constexpr int CrossReach = 20;
// The cross is left out when it lies this far outside the view (the painter's own limits).
constexpr double CrossLimit = 1.0e6;

QColor colourOf(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

}  // namespace

DesignView::DesignView(QWidget* parent, ZoomPolicy policy, DesignViewBehaviour behaviour)
    : QWidget(parent), behaviour_(behaviour), state_(policy) {
  // paintEvent covers every pixel of the widget with the preview, the buffer, or the cloth fill
  // where the buffer does not reach, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::WheelFocus);
  const int milliseconds = behaviour_.wheelMilliseconds;
  // The default gate timer. The widget is the timer's context, so a pending callback is dropped if
  // the view is destroyed first; SetWheelGateScheduler replaces it.
  gateScheduler_ = [this, milliseconds](std::function<void()> reopen) {
    QTimer::singleShot(milliseconds, this, std::move(reopen));
  };
}

QImage DesignView::PointerMarkImage() {
  QImage mark(PointerMarkSize, PointerMarkSize, QImage::Format_ARGB32);
  mark.fill(Qt::transparent);
  const QRgb dark = qRgb(0x80, 0x00, 0x00);
  const QRgb edge = qRgb(0xFF, 0xFF, 0xFF);
  // A shaft down the middle and a head that narrows to the tip at the bottom centre.
  for (int y = 2; y < 18; ++y)
    for (int x = PointerMarkTipX - 2; x <= PointerMarkTipX + 2; ++x)
      mark.setPixel(x, y, (x == PointerMarkTipX - 2 || x == PointerMarkTipX + 2) ? edge : dark);
  // The shaft fills rows 2 to 17, five pixels wide, with its outer columns in the edge colour. The
  // head starts at row 18 with half width (32 - 18) * 10 / 14 = 10 and narrows to half 0 at row
  // 32, where only the tip pixel is set and it keeps the inner colour.
  for (int y = 18; y < PointerMarkSize; ++y) {
    const int half = (PointerMarkSize - 1 - y) * 10 / 14;
    for (int x = PointerMarkTipX - half; x <= PointerMarkTipX + half; ++x)
      mark.setPixel(x, y, (x == PointerMarkTipX - half || x == PointerMarkTipX + half) && half > 0 ? edge : dark);
  }
  return mark;
}

DesignView::~DesignView() = default;

// Only stores the pointers, so the caller must keep both objects alive while the view may paint;
// the drawing happens on the next paint.
void DesignView::SetDesign(const StitchList* records, const SidecarHeader* header) {
  records_ = records;
  header_ = header;
  Redraw();
}

// Fits to the widget's size at the time of the call.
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

// drawPicture reads the cursor only in edit mode, so outside it the buffer is kept.
void DesignView::SetEditCursor(std::size_t recordIndex) {
  if (editCursor_ == recordIndex) return;
  editCursor_ = recordIndex;
  if (editMode_) invalidatePicture();
}

void DesignView::SetEachBlock(std::optional<EachBlock> block) {
  // Two blocks count as the same when both are empty, or when their first stitch and colour match;
  // no other field is compared.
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
  // Redraws only while needle points are shown.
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
  // When the state refuses the step, the buffer stays valid and no signal goes out.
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

void DesignView::ApplyZoom(double zoom, int step) {
  ensurePicture();
  // Ends any pending wheel rest, so PendingZoom and PendingZoomStep report the state's own values
  // again.
  wheelPending_ = false;
  state_.ApplyZoom(zoom, step, width(), height());
  invalidatePicture();
  changed();
}

void DesignView::FillImage(ColorRef colour) {
  if (width() <= 0 || height() <= 0) return;
  // The fill lives in preview_, which paintEvent shows as it is, without the cross; the next
  // invalidatePicture or drawPicture drops it.
  preview_ = QImage(size(), QImage::Format_RGB32);
  if (!preview_.isNull()) preview_.fill(colourOf(colour));
  update();
}

void DesignView::SetState(const DesignViewState& state) {
  state_ = state;
  invalidatePicture();
  changed();
}

void DesignView::Redraw() { invalidatePicture(); }

void DesignView::SetWheelGateScheduler(GateScheduler scheduler) { gateScheduler_ = std::move(scheduler); }

void DesignView::invalidatePicture() {
  // A drawing is due: a preview or a fill shown until then goes.
  preview_ = QImage();
  pictureValid_ = false;
  update();
}

void DesignView::changed() { emit viewChanged(); }

void DesignView::ensurePicture() {
  // Comparing with the size the buffer was drawn for also catches a resize that did not mark the
  // picture stale.
  if (!pictureValid_ || size() != pictureSize_) drawPicture();
}

void DesignView::drawPicture() {
  // Marked valid first, so every early return below leaves a consistent state; whenever nothing is
  // drawn, the cross is put at the origin.
  pictureValid_ = true;
  preview_ = QImage();
  pointerMarkHidden_ = false;
  pictureSize_ = size();
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) {
    back_ = QImage();
    marginX_ = marginY_ = 0;
    state_.SetCross(state_.OriginX(), state_.OriginY());
    return;
  }
  // Margins equal the view size, capped at MaxBackMargin. An 800 x 600 view gets a 2400 x 1800
  // buffer, while a view 1500 pixels wide gets margins of 1024 and a buffer width of 3548.
  marginX_ = std::min(w, MaxBackMargin);
  marginY_ = std::min(h, MaxBackMargin);
  const QSize wanted(w + 2 * marginX_, h + 2 * marginY_);
  // The buffer is reused when its size and format already fit, so a redraw at the same size does
  // not reallocate.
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
  // Format_RGB32 stores each pixel as one 32-bit word, so a line holds bytesPerLine / 4 words,
  // which can exceed the width when Qt pads lines.
  surface.pixels = reinterpret_cast<std::uint32_t*>(back_.bits());
  surface.width = back_.width();
  surface.height = back_.height();
  surface.pixelsPerLine = back_.bytesPerLine() / 4;

  DesignWalk walk;
  walk.originX = state_.OriginX();
  walk.originY = state_.OriginY();
  // The mapping shifts every point by the margins, so the view's part of the buffer starts at
  // (marginX_, marginY_).
  walk.mapping.offsetX = marginX_;
  walk.mapping.offsetY = marginY_;
  walk.mapping.multiply = state_.Zoom();
  walk.jumpLines = jumpLines_;
  walk.stopAtEnd = false;
  walk.keepPenAtTrailingColourChange = true;
  // In edit mode the records are drawn as stored and the cross follows the cursor record;
  // otherwise the header's adjustment applies when there is a header.
  if (editMode_) {
    walk.crossRecord = editCursor_;
    walk.eachBlock = eachBlock_;
  } else if (header_ != nullptr) {
    walk.adjustment = DrawAdjustment::FromHeader(*header_);
  }

  // Counts passes for the WalkCount test hook.
  ++walkCount_;
  SurfaceRasteriser rasteriser(surface, dotSize_);
  const WalkResult result = WalkDesignLines(records_->Records(), walk, rasteriser);
  if (needlePoints_) {
    if (behaviour_.needlePointsInsideViewOnly) {
      // Only the view's part of the buffer: a point outside the view is left out, also when a
      // drag would bring it in.
      PixelSurface view = surface;
      // Moves the start pointer to the view's top-left inside the buffer and takes the view's
      // width and height, with the walk's offsets at zero, so points outside the view fall outside
      // this smaller surface.
      view.pixels += static_cast<std::ptrdiff_t>(marginY_) * surface.pixelsPerLine + marginX_;
      view.width = w;
      view.height = h;
      DesignWalk inView = walk;
      inView.mapping.offsetX = 0;
      inView.mapping.offsetY = 0;
      SurfaceRasteriser viewRasteriser(view, dotSize_);
      WalkNeedlePoints(records_->Records(), inView, viewRasteriser);
    } else {
      WalkNeedlePoints(records_->Records(), walk, rasteriser);
    }
  }
  // The cross the walk reports replaces the state's cross; zoom and re-centre calls rely on this
  // value, which is why they call ensurePicture first.
  state_.SetCross(truncateToInt64(result.crossX), truncateToInt64(result.crossY));
}

void DesignView::paintEvent(QPaintEvent*) {
  // A preview or fill is shown alone, without the buffer or the cross.
  if (!preview_.isNull()) {
    QPainter painter(this);
    painter.drawImage(0, 0, preview_);
    return;
  }
  ensurePicture();
  QPainter painter(this);
  const QRect view = rect();
  // During a drag the source rectangle moves by the shift. With margins of 800 and a shift of 900
  // to the right, source x is 1700 and its right edge is 2500. That passes the 2400 pixel buffer,
  // so the last 100 pixels are the cloth filled first.
  const QRect source(marginX_ + dragShift_.x(), marginY_ + dragShift_.y(), view.width(), view.height());
  const QRect shown = source.intersected(back_.rect());
  if (shown != source) painter.fillRect(view, colourOf(clothColour_));
  if (!back_.isNull() && !shown.isEmpty())
    painter.drawImage(shown.topLeft() - source.topLeft(), back_, shown);

  paintCross(painter, dragShift_);
}

void DesignView::paintCross(QPainter& painter, QPoint shift) const {
  // The cross, over the picture, moving with it during a drag; the pointer mark over both.
  const double cx = static_cast<double>(state_.CrossX()) * state_.Zoom() - shift.x();
  const double cy = static_cast<double>(state_.CrossY()) * state_.Zoom() - shift.y();
  // Far-out positions are skipped, so the int conversion and the painter's coordinates stay in
  // range.
  if (std::abs(cx) < CrossLimit && std::abs(cy) < CrossLimit) {
    const int x = static_cast<int>(cx), y = static_cast<int>(cy);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 2));
    painter.drawLine(x - CrossReach, y, x + CrossReach, y);
    painter.drawLine(x, y - CrossReach, x, y + CrossReach);
    if (PointerMarkShown()) {
      // Built once and shared by every view.
      static const QImage mark = PointerMarkImage();
      // Puts the mark's tip pixel (PointerMarkTipX, 32) one pixel above the cross centre.
      painter.drawImage(x - PointerMarkTipX, y - PointerMarkSize, mark);
    }
  }
}

QImage DesignView::currentPicture() const {
  // Returns the preview when one is shown, so each further resting notch stretches the previous
  // stretched copy again.
  if (!preview_.isNull()) return preview_;
  QImage picture(size(), QImage::Format_RGB32);
  if (picture.isNull()) return picture;
  picture.fill(colourOf(clothColour_));
  QPainter painter(&picture);
  // Copies the view's part of the buffer, ignoring any drag shift, and paints the cross unshifted.
  if (!back_.isNull()) painter.drawImage(QPoint(0, 0), back_, QRect(marginX_, marginY_, width(), height()));
  paintCross(painter, QPoint());
  return picture;
}

void DesignView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Offscreen rendering repeats resize events of an unchanged size; only a new size draws anew.
  if (size() != pictureSize_) invalidatePicture();
}

void DesignView::wheelEvent(QWheelEvent* event) {
  // Three high-resolution deltas of 40 reach 120 and zoom one step; a single delta of -250 gives
  // two notches down and keeps -10 for the next event.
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
  // Debounce mode neither uses nor closes the gate.
  if (behaviour_.wheel == DesignViewBehaviour::Wheel::Debounce) return restingNotch(up);
  // Notches that arrive while the gate is closed are dropped, not queued.
  if (!wheelGateOpen_) return;
  if (up) {
    ZoomIn();
  } else {
    ZoomOut();
  }
  // Closed even when the zoom was refused at its limit.
  wheelGateOpen_ = false;
  if (gateScheduler_) {
    gateScheduler_([this] { wheelGateOpen_ = true; });
  } else {
    // Without a scheduler the gate never stays closed.
    wheelGateOpen_ = true;
  }
}

void DesignView::ShowPointerMark() {
  pointerMarkHidden_ = false;
  update();
}

void DesignView::restingNotch(bool up) {
  // Brings the buffer and the cross up to date before the preview is taken from it.
  ensurePicture();
  const ZoomPolicy& policy = state_.Policy();
  const int step = PendingZoomStep();
  const double zoom = PendingZoom();
  // Limits are checked against the pending step, not the state's. With highestStep 10 and a
  // pending step of 10, a further notch up is refused.
  if (up ? step > policy.highestStep - 1 : step < policy.lowestStep + 1) {
    // At the limit the pointer mark only comes to the front again.
    pointerMarkHidden_ = false;
    update();
    return;
  }
  pointerMarkHidden_ = true;
  wheelPending_ = true;
  pendingStep_ = up ? step + 1 : step - 1;
  // Each further notch before the rest multiplies the pending zoom again, so two notches in give
  // the zoom times inFactor squared.
  pendingZoom_ = zoom * (up ? policy.inFactor : policy.outFactor);

  // The stretched copy of what the view shows, on the cloth colour changed so that the edge of
  // the copy shows.
  const double factor = up ? behaviour_.previewInFactor : behaviour_.previewOutFactor;
  const QImage picture = currentPicture();
  const int W = width(), H = height();
  QImage preview(size(), QImage::Format_RGB32);
  if (!preview.isNull() && !picture.isNull()) {
    preview.fill(colourOf(clothColour_ ^ 0x333u));
    // With factor 1.1 on an 800 x 600 view, the copy is 880 x 660, placed at (-40, -30) so that
    // its centre stays at the view's centre.
    const int w = static_cast<int>(W * factor), h = static_cast<int>(H * factor);
    QPainter painter(&preview);
    painter.drawImage(QRect((W - w) / 2, (H - h) / 2, w, h), picture, QRect(0, 0, W, H));
    painter.end();
    preview_ = preview;
  }
  update();

  // Each notch gets a new generation. A callback from an earlier notch sees a newer generation and
  // does nothing, so only the last notch's rest applies the zoom; wheelPending_ also stops the
  // callback once ApplyZoom has already run.
  const std::uint64_t generation = ++wheelGeneration_;
  const auto rested = [this, generation] {
    if (generation == wheelGeneration_ && wheelPending_) wheelRested();
  };
  if (gateScheduler_)
    gateScheduler_(rested);
  else
    rested();
}

void DesignView::wheelRested() {
  const double zoom = pendingZoom_;
  const int step = pendingStep_;
  // Cleared before the zoom is applied, so an applier that asks for PendingZoom gets the state's
  // values.
  wheelPending_ = false;
  if (zoomApplier_)
    zoomApplier_(zoom, step);
  else
    ApplyZoom(zoom, step);
}

void DesignView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The shift starts at zero, so the buffer's middle stays shown until the first move.
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    dragShift_ = QPoint();
    if (behaviour_.pointerMark) {
      pointerMarkHidden_ = true;
      update();
    }
  } else if (behaviour_.recentreClick) {
    Recentre();
  }
  event->accept();
}

void DesignView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Ignoring positions outside the widget keeps the shift no larger than the view's size.
  if (at.x() < 0 || at.x() > width() || at.y() < 0 || at.y() > height()) return;
  // A shifted copy of the back buffer; nothing is drawn anew.
  dragShift_ = dragStart_ - at;
  update();
}

void DesignView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  const QPoint at = event->position().toPoint();
  // The end point goes through ClampDragEnd with the view size before the state moves by its
  // distance from the start.
  const DragEnd end = ClampDragEnd(at.x(), at.y(), width(), height());
  dragShift_ = QPoint();
  // The shift is cleared first, so the paint that invalidatePicture triggers draws a new buffer
  // around the moved origin and shows it unshifted.
  state_.MoveByPixels(end.x - dragStart_.x(), end.y - dragStart_.y());
  invalidatePicture();
  changed();
  event->accept();
}
