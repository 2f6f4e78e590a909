// The hoop check window's view: the lists, the reload of the pattern, the pattern layer, the
// outline of a pick, the arrow moves and the centring. The arithmetic is the formats layer's
// (HoopGeometry, HoopOutlines, HoopMoves); here it becomes pixels of the QImage layers.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <span>

#include "common/formats/DesignReader.h"
#include "common/formats/SidecarHeader.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MillimetresText.h"
#include "serial/hoop/TFrameCheck.h"
#include "serial/hoop/TdlgCapSizeInput.h"
#include "serial/hoop/TfrmCustom.h"
#include "serial/patterns/TViewForm.h"

namespace {

// Wraps the image's own pixel buffer for the drawing code; the row stride is counted in 32-bit
// words, so the image must hold 32 bits per pixel, and the surface points into it only while the
// image keeps that buffer.
PixelSurface surfaceOf(QImage& image) {
  return PixelSurface{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                      image.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t))};
}

// The casts cut fractions toward zero.
QPoint pointOf(PixelPoint point) { return {static_cast<int>(point.x), static_cast<int>(point.y)}; }

// `target` becomes `pattern` AND `outline`, pixel by pixel: black outline pixels stay black,
// white ones let the pattern through.
void combine(QImage& target, const QImage& pattern, const QImage& outline) {
  target = pattern;
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  painter.drawImage(0, 0, outline);
}

HoopItem itemOf(const QListWidgetItem* item) { return HoopItem::Unpack(item->data(Qt::UserRole).toUInt()); }

// Rebuilds the list; each row keeps its HoopItem packed under Qt::UserRole, which itemOf reads
// back when an outline is drawn or a cap height is stored.
void fill(QListWidget* list, const std::vector<HoopListItem>& items) {
  list->clear();
  for (const HoopListItem& entry : items) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.text), list);
    item->setData(Qt::UserRole, entry.item.Pack());
  }
}

}  // namespace

// Fills every tab's list with the second argument false; SetupHoopLists later refills the T-square
// and cap lists with it true.
void TFrameCheck::fillFormLists() {
  for (Family family : HoopTabFamilies)
    fill(listOf(family), HoopListItems(family, false, parts_.wideCap, parts_.userFrames));
}

void TFrameCheck::SetupHoopLists() {
  // Kept so UserShow refills the user list the same way after an edit.
  listsSetUp_ = true;
  for (Family family : HoopTabFamilies) listOf(family)->setEnabled(true);
  fill(lbxTsquare, HoopListItems(Family::TSquare, true, parts_.wideCap, parts_.userFrames));
  fill(lbxCap, HoopListItems(Family::Cap, true, parts_.wideCap, parts_.userFrames));
  // Their tabs stay, empty.
  lbxRsquare->hide();
  lbxRround->hide();
}

void TFrameCheck::UserShow() { fill(lbxUser, HoopListItems(Family::User, listsSetUp_, parts_.wideCap, parts_.userFrames)); }

void TFrameCheck::FormShow() {
  // Busy cursor for the whole reload; the check timer is armed before the reload, so its interval
  // counts from here.
  WaitCursor busy;
  armCheckTimer(ShowCheck);
  LoadPattern();
  DrawPatternLayer();
}

void TFrameCheck::LoadPattern() {
  // Cleared up front so a window without a pattern draws no stitches; a failed read below clears
  // again, dropping whatever it left.
  stitches_.Clear();
  if (!parts_.pattern) return;
  // The pattern window's own kind and tape form; its record is not touched (a scratch record
  // takes what the sidecar holds).
  const DesignViewData& data = parts_.pattern->Data();
  SidecarHeader scratch;
  const DesignReadResult read = readDesignAs(data.kind, data.designPath, scratch, stitches_, data.tapeDialect,
                                             SidecarPlacement::ByDriveKind, host_.PatternReadContext());
  if (read) {
    state_.view.PatternRead();
  } else {
    stitches_.Clear();
  }
}

void TFrameCheck::DrawPatternLayer() {
  imgFrmChk_.fill(Qt::white);
  const HoopPatternParameters parameters =
      parts_.pattern ? HoopPatternParameters::FromHeader(parts_.pattern->Data().header, state_.CapConversion())
                     : HoopPatternParameters{};
  // The pen paints straight into imgFrmChk_'s pixels.
  HoopSurfacePen pen(surfaceOf(imgFrmChk_));
  const HoopPatternDrawing drawing = DrawHoopPattern(stitches_.Records(), state_.view, parameters, pen);
  state_.box = drawing.box;
  // The stitch pointer is a separate widget, placed at the drawing's marker and raised above the
  // image.
  StitchPointer->move(pointOf(drawing.marker));
  StitchPointer->raise();
  // patternLayer_ keeps the pattern alone, because imgFrmChk_ is later overwritten with the moved
  // outline before each combine.
  patternLayer_ = imgFrmChk_;
  display_ = imgFrmChk_;
  showDisplay();
}

// Counts a running pick or edit; a position reply kept meanwhile follows it.
class TFrameCheck::PickScope {
 public:
  // While any scope lives, picking_ is above zero and takeFramePosition holds its reply; only the
  // last scope to end posts it, since takePendingPosition waits for zero.
  explicit PickScope(TFrameCheck& window) : window_(window) { ++window_.picking_; }
  ~PickScope() {
    --window_.picking_;
    window_.takePendingPosition();
  }
  PickScope(const PickScope&) = delete;
  PickScope& operator=(const PickScope&) = delete;

 private:
  TFrameCheck& window_;
};

void TFrameCheck::PickFamily(Family family) {
  if (closing_) return;
  // The scope holds back any position reply that arrives during the reload or a cap height
  // question.
  const PickScope scope(*this);
  WaitCursor busy;
  state_.family = family;
  FormShow();
  if (!state_.positionRequested) {
    // The first pick asks where the frame is; the reply picks again and draws the outline.
    state_.positionRequested = true;
    RequestFramePosition();
    return;
  }
  imageFrm_.fill(Qt::white);
  // False means the window is closing or a cap height was cancelled: the display then keeps the
  // pattern from FormShow with no outline.
  if (!DrawOutline(listOf(family))) return;
  KeepOutline();
  combine(display_, patternLayer_, imageFrm_);
  showDisplay();
}

bool TFrameCheck::DrawOutline(QListWidget* list) {
  QListWidgetItem* selected = list->currentItem();
  // No selection draws nothing but still returns true, so the caller keeps an empty outline.
  if (!selected || !selected->isSelected()) return true;
  const HoopItem item = itemOf(selected);
  HoopOutlineRequest request;
  request.family = item.family;
  request.row = item.row;
  // An unknown machine type goes as 0.
  request.machineType = host_.MachineTypeCode().value_or(0);
  request.p1 = state_.p1;
  request.p2 = state_.p2;
  if (item.family == Family::Cap) {
    const int height = item.capHeight;
    // This machine type takes FixedCapSize and asks nothing.
    if (request.machineType == FixedCapMachineType) {
      request.cap = FixedCapSize;
    } else {
      const std::optional<int> entered = parts_.askCapHeight
                                             ? parts_.askCapHeight(*this, item.index, height)
                                             : AskCapHeight(this, item.index, height, parts_.plainCaption);
      // The height dialog runs its own event loop, during which the window may have begun closing.
      if (closing_) return false;
      if (!entered) {
        // Cancelled: no outline, and the list keeps no selection.
        if (!state_.hoopChosen) DisableMoveControls();
        list->setCurrentRow(-1);
        list->clearSelection();
        return false;
      }
      request.cap = CapSizeOf(*entered);
      // The height stays in the item's text (and its data) for the next pick.
      HoopItem changed = item;
      changed.capHeight = *entered;
      selected->setText(QString::fromStdString(CapTextWithHeight(selected->text().toStdString(), *entered)));
      selected->setData(Qt::UserRole, changed.Pack());
      list->setFocus();
    }
    state_.hoopChosen = true;
    EnableMoveControls();
  } else if (item.family == Family::User) {
    request.user = UserFrameAt(parts_.userFrames, item.index);
  } else {
    state_.hoopChosen = true;
    EnableMoveControls();
  }
  const HoopOutline outline = DrawHoopOutline(state_.view, request);
  if (item.family == Family::Cap) state_.capOffset = outline.capOffset;
  if (item.family == Family::User) {
    // A user frame counts as chosen only when its outline is usable, whatever an earlier pick set.
    state_.hoopChosen = outline.usable;
    outline.usable ? EnableMoveControls() : DisableMoveControls();
  }
  drawOutlineShape(outline);
  return true;
}

void TFrameCheck::drawOutlineShape(const HoopOutline& outline) {
  QPainter painter(&imageFrm_);
  // Width 0 is Qt's cosmetic one-pixel pen.
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  const auto rectOf = [](const PixelRect& box) {
    // The box's right and bottom are exclusive, while a QRect built from two corners includes
    // both, hence the -1: left 10 and right 20 give columns 10 to 19.
    return QRect(QPoint(static_cast<int>(box.left), static_cast<int>(box.top)),
                 QPoint(static_cast<int>(box.right) - 1, static_cast<int>(box.bottom) - 1));
  };
  switch (outline.shape) {
    case HoopOutline::Shape::None:
      break;
    case HoopOutline::Shape::Polyline: {
      QPolygon polygon;
      for (const PixelPoint& point : outline.points) polygon << pointOf(point);
      painter.drawPolyline(polygon);
      break;
    }
    case HoopOutline::Shape::Ellipse:
      painter.drawEllipse(rectOf(outline.box));
      break;
    case HoopOutline::Shape::Rectangle: {
      // The corners of the box, its right and bottom edges just inside it.
      const QRect box = rectOf(outline.box);
      painter.drawPolyline(QPolygon({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(), box.topLeft()}));
      break;
    }
    case HoopOutline::Shape::Arcs:
      for (const PixelArc& arc : outline.arcs) {
        const QRect box = rectOf(arc.box);
        const QPointF centre = QRectF(box).center();
        const auto angleOf = [&centre](PixelPoint point) {
          return QLineF(centre, QPointF(static_cast<double>(point.x), static_cast<double>(point.y))).angle();
        };
        const double from = angleOf(arc.from);
        double span = angleOf(arc.to) - from;
        // Qt angles run counterclockwise in degrees and drawArc takes sixteenths; the arc always
        // goes counterclockwise from `from` to `to`, so 350 to 10 gives a span of 20, and equal
        // ends give a full circle.
        if (span <= 0) span += 360;
        painter.drawArc(box, static_cast<int>(from * 16), static_cast<int>(span * 16));
      }
      break;
  }
}

void TFrameCheck::KeepOutline() {
  // outlineBitmap_ keeps the outline at zero offset; each move redraws it shifted from there, so
  // parts pushed off the image by one move come back on the next.
  outlineBitmap_ = imageFrm_;
  ShowMovedOutline(imageFrm_);
}

void TFrameCheck::ShowMovedOutline(QImage& target) {
  target.fill(Qt::white);
  QPainter painter(&target);
  // Parts shifted past the edge are cut off, and the uncovered area stays white.
  painter.drawImage(pointOf(state_.moves.offset), outlineBitmap_);
}

void TFrameCheck::StartFrameMove(HoopMoveDirection direction) {
  // All move controls are enabled and disabled together, so moveRight stands for all of them.
  if (closing_ || !moveRight->isEnabled()) return;
  state_.direction = direction;
  // moveTick re-arms the timer after each step, so the move repeats every MoveTick until
  // StopFrameMove or closing.
  tmFrmChk_->start(MoveTick, [this] { moveTick(); });
}

void TFrameCheck::StopFrameMove() {
  tmFrmChk_->stop();
  state_.direction = HoopMoveDirection::None;
}

void TFrameCheck::moveTick() {
  // Returning here without re-arming ends the chain of ticks.
  if (closing_ || state_.direction == HoopMoveDirection::None) return;
  // At the limit of what the frame move can carry the outline stays where it is.
  TickHoopMove(state_.moves, state_.direction, state_.view);
  ShowMovedOutline(imgFrmChk_);
  combine(display_, patternLayer_, imgFrmChk_);
  showDisplay();
  showMoveValues();
  tmFrmChk_->start(MoveTick, [this] { moveTick(); });
}

void TFrameCheck::btnFrameToCeneterClick() {
  if (closing_) return;
  CentreHoop(state_);
  // The redraw follows the moves CentreHoop leaves in state_.
  ShowMovedOutline(imgFrmChk_);
  combine(display_, patternLayer_, imgFrmChk_);
  showDisplay();
  showMoveValues();
}

void TFrameCheck::showDisplay() { ImageDisp->setPixmap(QPixmap::fromImage(display_)); }

void TFrameCheck::showMoveValues() {
  edMovingXValue->setText(millimetresText(state_.moves.moveX));
  edMovingYValue->setText(millimetresText(state_.moves.moveY));
}

void TFrameCheck::EnableMoveControls() {
  for (QWidget* control : std::initializer_list<QWidget*>{moveUp, moveDown, moveLeft, moveRight, btnFrameToCeneter,
                                                          btnSendMovingData})
    control->setEnabled(true);
}

void TFrameCheck::DisableMoveControls() {
  // A running move is stopped first, so the timer does not keep moving the outline while its
  // buttons are off.
  StopFrameMove();
  for (QWidget* control : std::initializer_list<QWidget*>{moveUp, moveDown, moveLeft, moveRight, btnFrameToCeneter,
                                                          btnSendMovingData})
    control->setEnabled(false);
}

void TFrameCheck::bbtnEntryClick() {
  if (closing_) return;
  const int index = lbxUser->currentRow();
  QListWidgetItem* selected = lbxUser->currentItem();
  if (index < 0 || !selected || !selected->isSelected()) return;
  const PickScope scope(*this);
  int result = QDialog::Rejected;
  {
    // The dialog lives only in this block and is gone before the lists are refilled.
    TfrmCustom dialog(this);
    dialog.SetEntry(index, &parts_.userFrames);
    result = parts_.runUserDialog ? parts_.runUserDialog(dialog) : dialog.exec();
  }
  if (closing_) return;
  // Any result but Accepted leaves no hoop chosen.
  state_.hoopChosen = result == QDialog::Accepted;
  if (result != QDialog::Accepted) return;
  // On Accepted, the user list is rebuilt from the edited frames, and the row is reselected and
  // picked again to draw its new outline.
  UserShow();
  lbxUser->setCurrentRow(index);
  PickFamily(Family::User);
}
