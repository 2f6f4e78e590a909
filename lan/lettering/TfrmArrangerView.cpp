// The layout window's view: the full drawing of the layout through the back bitmaps, the marks of
// the current line, the rulers and the mouse-position read-out, the cross pointer, zoom and the
// reaction to a new view size, and the small read-outs in millimetres or inches.
#include "lan/lettering/TfrmArranger.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "common/core/NumberText.h"
#include "common/widgets/Messages.h"
#include "lan/lettering/ImageLayoutCanvas.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/model/LayoutCaret.h"
#include "lan/lettering/model/LayoutRuler.h"
#include "lan/lettering/model/LayoutZoom.h"

namespace {

constexpr ColorRef Black = 0x00000000;
constexpr ColorRef Red = 0x000000FF;
constexpr ColorRef Yellow = 0x0000FFFF;
constexpr int MarkerSize = 64;

QString numberText(double value) { return QString::fromStdString(generalNumberText(value)); }

// The unit's text at the rulers' far end.
QString rulerUnitText(int unit) {
  //% "( In )"
  if (unit == RulerInches) return translatedText(QT_TRID_NOOP("TfrmArranger.RulerUnitText.In"), "( In )");
  //% "(mm)"
  return translatedText(QT_TRID_NOOP("TfrmArranger.RulerUnitText.mm"), "(mm)");
}

// The rulers' numbers: the platform's sans-serif at 7 points (9 pixels).
QFont rulerFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(9);
  return font;
}


void setPen(LayoutCanvas& canvas, ColorRef colour, int width, LayoutPenMode mode) {
  canvas.SetPenColor(colour);
  canvas.SetPenWidth(width);
  canvas.SetPenMode(mode);
}

void outline(LayoutCanvas& canvas, const LayoutRect& frame) {
  canvas.MoveTo(frame.left, frame.top);
  canvas.LineTo(frame.right, frame.top);
  canvas.LineTo(frame.right, frame.bottom);
  canvas.LineTo(frame.left, frame.bottom);
  canvas.LineTo(frame.left, frame.top);
}

// One ruler along a strip `length` pixels long and `depth` deep: the panel colour, the black
// edge line from `edgeFrom`, the ticks growing from the bottom edge at the x `tickX` gives, their
// numbers and the unit's text.
template <typename TickX>
void drawRulerStrip(QImage& strip, const QColor& panel, int edgeFrom, const std::vector<RulerTick>& ticks,
                    TickX tickX, QPoint unitAt, const QString& unitText) {
  strip.fill(panel);
  const int depth = strip.height();
  ImageLayoutCanvas canvas(&strip);
  setPen(canvas, Black, 1, LayoutPenMode::Copy);
  canvas.MoveTo(edgeFrom, depth - 1);
  canvas.LineTo(strip.width(), depth - 1);
  QPainter painter(&strip);
  const QFont font = rulerFont();
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font);
  const int ascent = metrics.ascent();
  // A number that would run into the unit's text is left out (its tick stays): the unit is
  // read at the ruler's end, never over a number.
  const QRect unitBox(unitAt.x() - 1, unitAt.y(), metrics.horizontalAdvance(unitText) + 2, metrics.height());
  for (const RulerTick& tick : ticks) {
    const int x = tickX(tick.pos);
    if (x < -50 || x > strip.width() + 50) continue;  // neither the tick nor its number shows
    const QString label = QString::fromStdString(tick.label);
    const QRect labelBox(x - 5, depth - 18, metrics.horizontalAdvance(label), metrics.height());
    if (!label.isEmpty() && !labelBox.intersects(unitBox))
      painter.drawText(QPoint(x - 5, depth - 18 + ascent), label);
    canvas.MoveTo(x, depth - 2);
    canvas.LineTo(x, depth - tick.length);
  }
  painter.drawText(QPoint(unitAt.x(), unitAt.y() + ascent), unitText);
}

}  // namespace

// ---- the full drawing

void TfrmArranger::RefreshView() {
  if (rgpDirection != nullptr && rgpDirection->isEnabled() && isVisible() && isEnabled() &&
      edViewMoveValue != nullptr && edViewMoveValue->hasFocus()) {
    // Typed digits belong to the step edit only while the operator is in it; after a drawing
    // the keys go back to the layout.
    QAbstractButton* checked = rgpDirectionItems != nullptr ? rgpDirectionItems->checkedButton() : nullptr;
    if (checked != nullptr) {
      checked->setFocus();
    } else {
      rgpDirection->setFocus();
    }
  }
  if (selectedObject == nullptr && !view.measureFrameShown) {
    if (lbFontWidth != nullptr) lbFontWidth->setText(QStringLiteral("0"));
    if (lbFontHeight != nullptr) lbFontHeight->setText(QStringLiteral("0"));
  }
  if (currentLine != nullptr) {
    selectedObject = currentLine->GetSelected();
    if (selectedObject != nullptr) currentLine->SetSelected(selectedObject);
  }
  if (lineList || baseLineList) {
    DrawLayout();
    // The view was drawn afresh: the cross pointer goes back on it.
    DrawCrossPointer();
  }
}

void TfrmArranger::DrawLayout() {
  QImage& screen = pbxView->Image();
  if (view.redrawOnScreen || screen.size() != backBitmap.size()) {
    view.redrawOnScreen = false;
    if (screen.size() != backBitmap.size()) screen = QImage(backBitmap.size(), QImage::Format_RGB32);
    drawLayoutOn(*viewCanvas, screen);
    backBitmap = screen;
  } else {
    drawLayoutOn(*backCanvas, backBitmap);
    screen = backBitmap;
  }
  savedBackBitmap = backBitmap;
  // The marks go on the view only, so that RestoreView takes them away.
  if (lineList && currentLine != nullptr) {
    view.selectionCorners = currentLine->GetCorners();
    viewCanvas->SetPenMode(LayoutPenMode::Copy);
    DrawSelectionMarks();
  }
  if (lineList) viewCanvas->SetPenMode(LayoutPenMode::Copy);
  pbxView->update();
}

void TfrmArranger::drawLayoutOn(ImageLayoutCanvas& canvas, QImage& image) {
  image.fill(Qt::white);
  setPen(canvas, Black, 1, LayoutPenMode::Copy);
  canvas.SetBrushColor(0x00FFFFFF);
  canvas.SetBrushStyle(LayoutBrushStyle::Solid);
  if (lineList) {
    for (const auto& line : *lineList) line->Draw(canvas, view.zoomFactor, view.viewWindow);
  }
  if (baseLineList) {
    for (const auto& baseLine : *baseLineList) {
      if (!baseLine->IsAttached()) baseLine->Draw(canvas, view.zoomFactor, view.viewWindow, false);
    }
  }
  canvas.SetPenMode(LayoutPenMode::Copy);
}

void TfrmArranger::RestoreView() {
  backBitmap = savedBackBitmap;
  pbxView->Image() = backBitmap;
  pbxView->update();
}

void TfrmArranger::RestoreViewAndMarks() {
  RestoreView();
  if (currentLine == nullptr) return;
  view.selectionCorners = currentLine->GetCorners();
  DrawSelectionMarks();
}

void TfrmArranger::makeBackBitmaps() {
  const QSize size = pbxView != nullptr ? pbxView->size() : QSize();
  backBitmap = QImage(size, QImage::Format_RGB32);
  backBitmap.fill(Qt::white);
  savedBackBitmap = backBitmap;
  view.viewClientRect = {0, 0, size.width(), size.height()};
  followRulerSizes();
  if (pbxView != nullptr) {
    pbxView->Image() = backBitmap;
    pbxView->update();
  }
}

// ---- the marks of the current line

void TfrmArranger::DrawSelectionMarks() {
  if (currentLine == nullptr) return;
  ImageLayoutCanvas& canvas = *viewCanvas;
  const int width = canvas.PenWidth();
  const LayoutPenMode mode = canvas.PenMode();
  setPen(canvas, Black, 6, LayoutPenMode::NotXor);
  const auto& corners = view.selectionCorners.points;
  if (mouse.editMode == 0) {
    const bool onBaseLine = currentLine->IsOnBaseLine();
    if (!onBaseLine) {
      for (int i = 0; i < 4; ++i) DrawDot(corners[i].x, corners[i].y);
    }
    DrawCaret();
    if (!onBaseLine) {
      setPen(canvas, Red, 6, LayoutPenMode::NotXor);
      DrawDot(corners[4].x, corners[4].y);
    }
  } else if (mouse.editMode == 1) {
    DrawRotationHandles();
    canvas.SetPenMode(LayoutPenMode::Copy);
    canvas.SetPenColor(Black);
    for (int i = 0; i < 4; ++i) DrawMarkDot(corners[i].x, corners[i].y);
    canvas.SetPenColor(Red);
    canvas.SetBrushColor(Red);
    const LayoutPoint centre = currentLine->GetCentre();
    DrawMarkDot(centre.x, centre.y);
    canvas.SetBrushColor(0x00FFFFFF);
  }
  canvas.SetPenWidth(width);
  canvas.SetPenMode(mode);
  pbxView->update();
}

void TfrmArranger::DrawDot(std::int32_t x, std::int32_t y) {
  const LayoutPoint p = LayoutToScreen({x, y}, view);
  viewCanvas->MoveTo(p.x, p.y);
  viewCanvas->LineTo(p.x, p.y);
}

void TfrmArranger::DrawMarkDot(std::int32_t x, std::int32_t y) {
  ImageLayoutCanvas& canvas = *viewCanvas;
  const int width = canvas.PenWidth();
  const LayoutPenMode mode = canvas.PenMode();
  canvas.SetPenWidth(6);
  canvas.SetPenMode(LayoutPenMode::NotXor);
  DrawDot(x, y);
  canvas.SetPenWidth(width);
  canvas.SetPenMode(mode);
}

void TfrmArranger::DrawCaret() {
  if (currentLine == nullptr) return;
  const TDrawParameter* attributes = currentLine->GetDrawParameter();
  const std::int32_t degrees =
      attributes != nullptr ? TruncateToInt(attributes->rotation * 180.0 / std::numbers::pi) : 0;
  CaretSegment edge;
  if (selectedObject != nullptr) {
    edge = CaretEdge(selectedObject->GetCorners(), true, direction);
  } else {
    const TSglList<TCornertPoints>& objects = currentLine->BuildCornerList();
    if (objects.IsEmpty()) return;
    const TCornertPoints* last = nullptr;
    objects.ForEach([&last](const TCornertPoints& corners) { last = &corners; });
    edge = CaretEdge(*last, false, direction);
  }
  const bool alongEdge = degrees != 0 || currentLine->GetCentre() != currentLine->GetArchPoint() ||
                         currentLine->IsOnBaseLine();
  const CaretSegment edgeOnView{LayoutToScreen(edge[0], view), LayoutToScreen(edge[1], view)};
  TCornertPoints box;
  for (int i = 0; i < 4; ++i) box.points[i] = LayoutToScreen(view.selectionCorners.points[i], view);
  const std::optional<CaretSegment> caret = CaretOnView(edgeOnView, box, direction, alongEdge);
  ImageLayoutCanvas& canvas = *viewCanvas;
  const int width = canvas.PenWidth();
  if (caret) {
    setPen(canvas, Black, 3, LayoutPenMode::NotXor);
    canvas.MoveTo((*caret)[0].x, (*caret)[0].y);
    canvas.LineTo((*caret)[1].x, (*caret)[1].y);
  }
  canvas.SetPenWidth(width);
  canvas.SetPenMode(LayoutPenMode::Copy);
}

QImage TfrmArranger::LoadRotationMarker() {
  const QImage marker(QStringLiteral(":/lettering/RotationMarker.pbm"));
  if (marker.isNull() || marker.width() != MarkerSize || marker.height() != MarkerSize) return {};
  return marker.convertToFormat(QImage::Format_RGB32);
}

QImage TfrmArranger::RotateMarkBitmap(double angle) const {
  QImage turned(MarkerSize, MarkerSize, QImage::Format_RGB32);
  turned.fill(Qt::white);
  if (rotationMarker.isNull()) return turned;
  const LayoutPoint middle{MarkerSize / 2, MarkerSize / 2};
  for (int j = 0; j < MarkerSize; ++j) {
    auto* const row = reinterpret_cast<QRgb*>(turned.scanLine(j));
    for (int i = 0; i < MarkerSize; ++i) {
      const LayoutPoint q = RotatePoint(angle, {i, j}, middle);
      if (q.x < 0 || q.y < 0 || q.x >= rotationMarker.width() || q.y >= rotationMarker.height()) continue;
      if (qGray(rotationMarker.pixel(q.x, q.y)) < 128) row[i] = qRgb(0, 0, 0);
    }
  }
  return turned;
}

void TfrmArranger::DrawRotationHandles() {
  // Without the handle's picture the handles are left out; the rest of the marks still show.
  if (currentLine == nullptr || rotationMarker.isNull()) return;
  const double a = currentLine->RotationAngle();
  struct Handle {
    int corner;  // TCornertPoints: 0 left-top, 1 left-bottom, 2 right-top, 3 right-bottom
    double angle;
  };
  const Handle handles[] = {{3, a}, {0, a + 3.14}, {2, a + 1.57}, {1, a + 4.71}};
  QImage& screen = pbxView->Image();
  if (screen.isNull()) return;
  for (const Handle& handle : handles) {
    const QImage turned = RotateMarkBitmap(handle.angle);
    // HandleRect: the picture's box (0, 0, 63, 63) moved onto the corner's view pixel.
    const LayoutPoint p = view.selectionCorners.points[handle.corner];
    const int left = TruncateToInt(0 + double(p.x - view.viewWindow.left) / view.zoomFactor - 32);
    const int top = TruncateToInt(0 + double(p.y - view.viewWindow.top) / view.zoomFactor - 32);
    if (left <= -MarkerSize || top <= -MarkerSize || left >= screen.width() || top >= screen.height()) continue;
    // Black pixels of the picture darken the view, white ones leave it as it was.
    for (int j = std::max(0, -top); j < MarkerSize && top + j < screen.height(); ++j) {
      const auto* const from = reinterpret_cast<const QRgb*>(turned.constScanLine(j));
      auto* const to = reinterpret_cast<QRgb*>(screen.scanLine(top + j));
      for (int i = std::max(0, -left); i < MarkerSize && left + i < screen.width(); ++i)
        to[left + i] &= from[i] | 0xFF000000u;
    }
  }
  pbxView->update();
}

// ---- the view window and zoom

void TfrmArranger::RecentreViewWindow() {
  view.viewWindow = RecentredViewWindow(view.viewWindow, pbxView->width(), pbxView->height(), view.zoomFactor);
}

bool TfrmArranger::hasLayoutLines() const { return lineList && !lineList->empty(); }

void TfrmArranger::zoomTo(double factor) {
  view.zoomFactor = factor;
  RecentreViewWindow();
  view.measureFrameShown = false;
  view.redrawOnScreen = true;
  RefreshView();
  UpdateRulers();
}

void TfrmArranger::tbtnZoomInClick() {
  if (!hasLayoutLines()) return;
  zoomTo(ZoomInFactor(view.zoomFactor));
}

void TfrmArranger::tbtnZoomOutClick() {
  if (!hasLayoutLines()) return;
  zoomTo(ZoomOutFactor(view.zoomFactor));
}

void TfrmArranger::tbtnZoomAllClick() {
  if (!hasLayoutLines()) return;
  std::optional<LayoutRect> bounds;
  for (const auto& line : *lineList) {
    for (const auto& object : line->Objects()) {
      const TCornertPoints corners = object->GetCorners();
      for (int i = 0; i < 4; ++i) {
        const LayoutPoint p = corners.points[i];
        if (!bounds) {
          bounds = LayoutRect{p.x, p.y, p.x, p.y};
          continue;
        }
        bounds->left = std::min(bounds->left, p.x);
        bounds->top = std::min(bounds->top, p.y);
        bounds->right = std::max(bounds->right, p.x);
        bounds->bottom = std::max(bounds->bottom, p.y);
      }
    }
  }
  if (!bounds) return;
  const std::optional<double> factor =
      ZoomAllFactor(*bounds, view.viewClientRect.right - view.viewClientRect.left,
                    view.viewClientRect.bottom - view.viewClientRect.top);
  if (!factor) return;  // a view too small to fit anything in
  view.zoomFactor = *factor;
  RecentreViewWindow();
  view.viewWindow = CentredOn(view.viewWindow, *bounds);
  view.measureFrameShown = false;
  view.redrawOnScreen = true;
  RefreshView();
  view.zoomFactor = RoundZoomFactor(view.zoomFactor);
  UpdateRulers();
}

void TfrmArranger::FormResize() {
  if (pbxView == nullptr) return;
  const double zoom = view.zoomFactor;
  LayoutRect& frame = view.measureFrame;
  if (view.measureFrameShown) {
    const LayoutRect& w = view.viewWindow;
    frame = {TruncateToInt(frame.left * zoom) + w.left, TruncateToInt(frame.top * zoom) + w.top,
             TruncateToInt(frame.right * zoom) + w.left, TruncateToInt(frame.bottom * zoom) + w.top};
  }
  RecentreViewWindow();
  if (view.measureFrameShown) {
    const LayoutRect& w = view.viewWindow;
    frame = {TruncateToInt((frame.left - w.left) / zoom), TruncateToInt((frame.top - w.top) / zoom),
             TruncateToInt((frame.right - w.left) / zoom), TruncateToInt((frame.bottom - w.top) / zoom)};
  }
  makeBackBitmaps();
  mouse.placePoint = {pbxView->width() / 2, pbxView->height() / 2};
  // What the view's painting did: the layout drawn again at the new size.
  RefreshView();
  if (view.measureFrameShown) {
    // The measurement stays on the view and in the back bitmap (not in its saved copy).
    ImageLayoutCanvas back(&backBitmap);
    setPen(back, Red, 1, LayoutPenMode::Copy);
    outline(back, frame);
    SavedPen saved(*viewCanvas);
    setPen(*viewCanvas, Red, 1, LayoutPenMode::Copy);
    outline(*viewCanvas, frame);
  }
  UpdateRulers();
  remakeXRuler();
  remakeYRuler();
  followRulerSizes();
}

void TfrmArranger::remakeXRuler() {
  xRulerBitmap = imgXaxisRuler != nullptr ? QImage(imgXaxisRuler->size(), QImage::Format_RGB32) : QImage();
  DrawXRuler();
  view.rulerMarkShownX = false;
}

void TfrmArranger::remakeYRuler() {
  yRulerBitmap = imgYaxisRuler != nullptr ? QImage(imgYaxisRuler->size(), QImage::Format_RGB32) : QImage();
  DrawYRuler();
  view.rulerMarkShownY = false;
}

void TfrmArranger::followRulerSizes() {
  if (imgXaxisRuler != nullptr && !imgXaxisRuler->onResize)
    imgXaxisRuler->onResize = [this] { remakeXRuler(); };
  if (imgYaxisRuler != nullptr && !imgYaxisRuler->onResize)
    imgYaxisRuler->onResize = [this] { remakeYRuler(); };
}

// ---- rulers and the mouse position

LayoutPoint TfrmArranger::LayoutTopLeftOnScreen() const {
  if (!lineList || lineList->empty()) return {0, 0};
  const LayoutObjects& first = lineList->front()->Objects();
  LayoutPoint least = first.empty() ? LayoutPoint{0, 0} : first.front()->GetCorners().points[0];
  for (const auto& line : *lineList) {
    for (const auto& object : line->Objects()) {
      const TCornertPoints corners = object->GetCorners();
      for (int i = 0; i < 4; ++i) {
        least.x = std::min(least.x, corners.points[i].x);
        least.y = std::min(least.y, corners.points[i].y);
      }
    }
  }
  return LayoutToScreen(least, view);
}

void TfrmArranger::UpdateRulers() {
  const LayoutPoint origin = LayoutTopLeftOnScreen();
  if (origin.x != view.rulerOrigin.x) {
    view.rulerOrigin.x = origin.x;
    DrawXRuler();
    view.rulerMarkShownX = false;
  }
  if (origin.y != view.rulerOrigin.y) {
    view.rulerOrigin.y = origin.y;
    DrawYRuler();
    view.rulerMarkShownY = false;
  }
}

void TfrmArranger::DrawXRuler() {
  if (xRulerBitmap.isNull() || imgXaxisRuler == nullptr) return;
  const int w = xRulerBitmap.width(), h = xRulerBitmap.height();
  const int along = imgYaxisRuler != nullptr ? imgYaxisRuler->width() : 0;
  const int origin = view.rulerOrigin.x;
  // Counted in 64 bits: the layout's top-left may lie any distance off the view.
  const std::vector<RulerTick> ticks =
      RulerTicks(view.zoomFactor, view.rulerUnit, clampToLayout(std::int64_t{w} - origin));
  drawRulerStrip(xRulerBitmap, palette().color(QPalette::Button), along, ticks,
                 [along, origin](int pos) { return clampToLayout(std::int64_t{pos} + along + origin); },
                 QPoint(w - 25, h - 15),
                 rulerUnitText(view.rulerUnit));
  imgXaxisRuler->Image() = xRulerBitmap;
  // The new picture carries no mouse mark: the next mark is drawn, not erased (the unit switch
  // redraws the rulers while the mouse is off the view).
  view.rulerMarkShownX = false;
  imgXaxisRuler->update();
}

void TfrmArranger::DrawYRuler() {
  if (yRulerBitmap.isNull() || imgYaxisRuler == nullptr) return;
  const int W = yRulerBitmap.width(), H = yRulerBitmap.height();
  const int origin = view.rulerOrigin.y;
  // Drawn as a horizontal strip, numbers reading left to right, then turned a quarter turn so
  // that they read from bottom to top and the ticks stand at their y.
  QImage strip(H, W, QImage::Format_RGB32);
  const std::vector<RulerTick> ticks =
      RulerTicks(view.zoomFactor, view.rulerUnit, clampToLayout(std::int64_t{H} - origin));
  drawRulerStrip(strip, palette().color(QPalette::Button), 0, ticks,
                 [H, origin](int pos) { return clampToLayout(std::int64_t{H} - pos - 1 - origin); },
                 QPoint(3, W - 15),
                 rulerUnitText(view.rulerUnit));
  for (int j = 0; j < H; ++j) {
    auto* const row = reinterpret_cast<QRgb*>(yRulerBitmap.scanLine(j));
    for (int i = 0; i < W; ++i) row[i] = reinterpret_cast<const QRgb*>(strip.constScanLine(i))[H - 1 - j];
  }
  imgYaxisRuler->Image() = yRulerBitmap;
  view.rulerMarkShownY = false;
  imgYaxisRuler->update();
}

void TfrmArranger::ShowRulerMarks(int x, int y) {
  drawRulerMarks();  // the marks that stand, drawn again, vanish
  view.rulerMarkShownX = imgXaxisRuler != nullptr && !imgXaxisRuler->Image().isNull();
  view.rulerMarkShownY = imgYaxisRuler != nullptr && !imgYaxisRuler->Image().isNull();
  view.rulerMarkPos = {x, y};
  drawRulerMarks();
  ShowMousePosition(x, y);
}

void TfrmArranger::drawRulerMarks() {
  // Yellow XOR lines on the shown ruler images (never on the ruler bitmaps): a vertical line
  // over the horizontal ruler's height at the mouse's x, a horizontal one across the vertical
  // ruler at its y.
  if (view.rulerMarkShownX && imgXaxisRuler != nullptr) {
    QImage& ruler = imgXaxisRuler->Image();
    ImageLayoutCanvas canvas(&ruler);
    setPen(canvas, Yellow, 1, LayoutPenMode::Xor);
    const int at = (imgYaxisRuler != nullptr ? imgYaxisRuler->width() : 0) + view.rulerMarkPos.x;
    canvas.MoveTo(at, 0);
    canvas.LineTo(at, ruler.height());
    imgXaxisRuler->update();
  }
  if (view.rulerMarkShownY && imgYaxisRuler != nullptr) {
    QImage& ruler = imgYaxisRuler->Image();
    ImageLayoutCanvas canvas(&ruler);
    setPen(canvas, Yellow, 1, LayoutPenMode::Xor);
    canvas.MoveTo(0, view.rulerMarkPos.y);
    canvas.LineTo(ruler.width(), view.rulerMarkPos.y);
    imgYaxisRuler->update();
  }
}

void TfrmArranger::ShowMousePosition(int x, int y) {
  double dx = view.zoomFactor * 0.1 * (x - view.rulerOrigin.x);
  double dy = view.zoomFactor * 0.1 * (y - view.rulerOrigin.y);
  if (view.rulerUnit == 1) {
    dx = std::trunc(dx * (1.0 / 25.4) * 1000.0 + 0.5) * 0.001;
    dy = std::trunc(dy * (1.0 / 25.4) * 1000.0 + 0.5) * 0.001;
  }
  if (lbRulerX != nullptr) lbRulerX->setText(numberText(dx));
  if (lbRulerY != nullptr) lbRulerY->setText(numberText(dy));
}

// ---- the cross pointer

void TfrmArranger::drawCrossLines() {
  QImage& screen = pbxView->Image();
  SavedPen saved(*viewCanvas);
  setPen(*viewCanvas, Yellow, 1, LayoutPenMode::Xor);
  const LayoutPoint at = view.crossPointerPos;
  viewCanvas->MoveTo(at.x, 0);
  viewCanvas->LineTo(at.x, screen.height());
  viewCanvas->MoveTo(0, at.y);
  viewCanvas->LineTo(screen.width(), at.y);
  pbxView->update();
}

void TfrmArranger::MoveCrossPointer(int x, int y) {
  if (!view.crossPointerOn) return;
  if (view.crossPointerDrawn) {
    drawCrossLines();
  } else {
    view.crossPointerDrawn = true;
  }
  view.crossPointerPos = {x, y};
  drawCrossLines();
}

void TfrmArranger::DrawCrossPointer() {
  if (view.crossPointerOn) drawCrossLines();
}

void TfrmArranger::tbtnCrossPointaClick() {
  const bool down = tbtnCrossPointa != nullptr ? tbtnCrossPointa->isChecked() : !view.crossPointerOn;
  if (down) {
    view.crossPointerDrawn = false;
    view.crossPointerOn = true;
    return;
  }
  DrawCrossPointer();
  view.crossPointerOn = false;
  view.crossPointerPos = {-1, -1};
}

// ---- read-outs

void TfrmArranger::ShowPitchMm() {
  if (lbPitch == nullptr) return;
  //% "%1 mm"
  const QString text = translatedText(QT_TRID_NOOP("TfrmArranger.lbPitch.mm"), "%1 mm");
  lbPitch->setText(text.arg(numberText(view.currentPitch * 0.1)));
}

void TfrmArranger::ShowPitchInch() {
  if (lbPitch == nullptr) return;
  //% "%1 In"
  const QString text = translatedText(QT_TRID_NOOP("TfrmArranger.lbPitch.In"), "%1 In");
  lbPitch->setText(text.arg(numberText(TenthMmToInch(view.currentPitch))));
}

void TfrmArranger::ShowMeasureSize() {
  const LayoutPoint size = view.measureSize;
  const bool inches = view.rulerUnit == 1;
  if (lbFontWidth != nullptr) lbFontWidth->setText(numberText(inches ? TenthMmToInch(size.x) : size.x * 0.1));
  if (lbFontHeight != nullptr) lbFontHeight->setText(numberText(inches ? TenthMmToInch(size.y) : size.y * 0.1));
}

void TfrmArranger::Redraw() {
  view.redrawOnScreen = true;
  RefreshView();
}
