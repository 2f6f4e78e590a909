// The layout window's mouse editing in the view: a press selects a line (the topmost one under
// the pointer) or one of its objects, grabs a corner to turn the line or its arch point to bend
// it, or starts a rubber band that measures the lines wholly inside it. While the button is
// down only XOR figures follow the pointer; the release records the edit for undo, applies it
// and draws the layout again. Without a button the cursor shows what a press would grab.
//
// Two layout points are taken of a view pixel: the hit tests take the sum truncated
// (MouseToLayout), the edits the product truncated before the view origin is added
// (ScreenToLayout).

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>

#include "common/widgets/Messages.h"
#include "lan/lettering/ImageLayoutCanvas.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/lettering/model/LayoutMouse.h"

namespace {

constexpr ColorRef Red = 0x000000FF;
constexpr ColorRef Yellow = 0x0000FFFF;


Qt::CursorShape shapeOf(SizingCursor cursor) {
  switch (cursor) {
    case SizingCursor::WestEast: return Qt::SizeHorCursor;
    case SizingCursor::NorthWestSouthEast: return Qt::SizeFDiagCursor;
    case SizingCursor::NorthEastSouthWest: return Qt::SizeBDiagCursor;
    case SizingCursor::NorthSouth: return Qt::SizeVerCursor;
  }
  return Qt::ArrowCursor;
}

bool isCorner(int hitCode) { return hitCode >= 2 && hitCode <= 5; }

}  // namespace

void TfrmArranger::pbxViewMouseDown(int x, int y) {
  if (rgpDirection->isEnabled() && isVisible() && isEnabled()) {
    // The keys go to the layout's panel, not to the step edit the operator may have left.
    if (QAbstractButton* checked = rgpDirectionItems->checkedButton()) {
      checked->setFocus();
    } else {
      rgpDirection->setFocus();
    }
  }
  gbxFont->setTitle(QString());
  lbFontWidth->setText(QStringLiteral("0"));
  lbFontHeight->setText(QStringLiteral("0"));
  view.measureFrameShown = false;
  mouse.editOffset = {x, y};
  const LayoutPoint p = MouseToLayout({x, y}, view);

  // A press without lines hits nothing, so it starts a band like a press on empty view.
  mouse.hitCode = 0;
  if (lineList) {
    selectedObject = nullptr;
    TEmbLines* hit = nullptr;
    // The last line is drawn last, on top of the others: it is asked first.
    for (auto line = lineList->rbegin(); line != lineList->rend(); ++line) {
      const int code = (*line)->HitTest(p.x, p.y);
      if (code != 0) {
        hit = line->get();
        mouse.hitCode = code;
        break;
      }
    }
    if (hit) {
      selectedObject = hit->GetSelected();
      if (hit != currentLine) {
        // The first press on a line only selects it: a drag from anywhere on it moves it.
        selectedObject = nullptr;
        mouse.editMode = 0;
        mouse.dragKind = 0;
        if (currentLine) {
          currentLine = hit;
          RestoreView();
          DrawCrossPointer();
        } else {
          currentLine = hit;
          view.selectionCorners = hit->GetCorners();
        }
        if (hit->GetDirection() != direction) {
          direction = hit->GetDirection();
          ShowLineDirection();
        }
        if (mouse.hitCode == 6 && hit->IsOnBaseLine()) mouse.hitCode = 0;
      } else if (mouse.hitCode == 1) {
        if (mouse.editMode != 1) {
          mouse.dragKind = 0;
          mouse.editMode = 0;
        }
      } else if (isCorner(mouse.hitCode)) {
        selectedObject = nullptr;
        mouse.editMode = 1;
        mouse.dragKind = 1;
        UpdateHoverCursor(x, y);
        RestoreView();
        view.selectionCorners = currentLine->GetCorners();
        DrawSelectionMarks();  // now the rotation handles
        view.crossPointerDrawn = false;
      } else if (mouse.hitCode == 6) {
        if (mouse.editMode == 1) {
          mouse.editMode = 0;
          mouse.dragKind = 10;
        } else if (!currentLine->IsOnBaseLine() && currentLine->GetObjectCount() != 1) {
          mouse.dragKind = 2;
          selectedObject = nullptr;
          mouse.editPoint = {x, y};
        } else {
          mouse.editMode = 0;
          mouse.dragKind = 10;
        }
      }
      // The outline stands where the objects are until the pointer moves.
      drawOutline(mouse.editPoint, mouse.editPoint);
    }
    if (mouse.hitCode != 0) {
      mouse.editPoint = {x, y};
    } else {
      selectedObject = nullptr;
      currentLine = nullptr;
      RestoreView();
      mouse.editMode = 0;
      mouse.dragKind = 10;
      mouse.placePoint = {x, y};
      mouse.bandCorner = {x, y};
    }
  } else {
    mouse.placePoint = {x, y};
  }
  if (mouse.hitCode == 0) {
    mouse.editPoint = {x, y};
    mouse.bandActive = true;
    mouse.editMode = 0;
    mouse.dragKind = 10;
  }
  mouse.bendRecorded = false;
  liveBendAction = nullptr;
  mouse.mouseDown = true;
}

void TfrmArranger::pbxViewMouseMove(int x, int y, bool buttonDown) {
  ShowRulerMarks(x, y);
  if (!mouse.bandActive) MoveCrossPointer(x, y);

  if (!buttonDown) {
    if (currentLine) UpdateHoverCursor(x, y);
    return;
  }
  if (mouse.bandActive) {
    if (!currentLine && lineList) {
      SavedPen pen(*viewCanvas);
      viewCanvas->SetPenColor(Yellow);
      viewCanvas->SetPenWidth(1);
      viewCanvas->SetPenMode(LayoutPenMode::Xor);
      DrawBand();
      mouse.bandCorner = {x, y};
      DrawBand();
    }
    return;
  }
  if (!currentLine) return;
  const LayoutPoint at{x, y};
  if ((mouse.dragKind == 1 && mouse.hitCode == 1) || at == mouse.editOffset) return;

  if (mouse.dragKind == 1) {
    // No outline while the pointer stands on the centre: no turn is defined there.
    const LayoutPoint centre = currentLine->GetCentre();
    if (MouseToLayout(mouse.editOffset, view) != centre) drawOutline(mouse.editOffset, mouse.editPoint);
    mouse.editOffset = at;
    if (MouseToLayout(at, view) != centre) drawOutline(mouse.editOffset, mouse.editPoint);
    return;
  }
  drawOutline(mouse.editOffset, mouse.editPoint);
  mouse.editOffset = at;
  if (mouse.dragKind == 2 && direction == 2) {
    // A chained line reshapes while the arch point moves, so its bend is recorded before the
    // first change; the release completes it.
    if (!mouse.bendRecorded) {
      mouse.editOffset = ScreenToLayout(mouse.editPoint, view);
      auto action = CreateEditAction(eaBendLine);
      liveBendAction = action.get();
      PushEditAction(std::move(action));
      mouse.bendRecorded = true;
    }
    DragArchPoint(x, y);
  }
  drawOutline(mouse.editOffset, mouse.editPoint);
}

void TfrmArranger::pbxViewMouseUp(int x, int y) {
  const LayoutPoint at{x, y};
  if (currentLine) {
    view.measureFrameShown = false;
    // A chained line already reshaped by its drag is finished like any drag, even when the
    // pointer came back to where it was pressed.
    if (at == mouse.editPoint && !mouse.bendRecorded) {
      if (mouse.hitCode == 1) {
        if (selectedObject) {
          currentLine->SetSelected(selectedObject);  // the caret goes to the object clicked
          if (mouse.dragKind == 1) {
            mouse.dragKind = 0;
            mouse.editMode = 0;
          }
          RestoreViewAndMarks();
          view.crossPointerDrawn = false;
        } else {
          // The click that selected the line: its size is shown.
          drawOutline(mouse.editOffset, mouse.editPoint);
          RestoreViewAndMarks();
          ShowLineSize();
          view.crossPointerDrawn = false;
        }
      } else if (isCorner(mouse.hitCode)) {
        // The rotation handles show only while the corner is held.
        mouse.dragKind = 0;
        mouse.editMode = 0;
        UpdateHoverCursor(x, y);
        selectedObject = nullptr;
        RestoreViewAndMarks();
        view.crossPointerDrawn = false;
      } else if (mouse.hitCode == 6) {
        drawOutline(mouse.editOffset, mouse.editPoint);
      }
    } else if (mouse.mouseDown) {
      selectedObject = nullptr;
      switch (mouse.dragKind) {
        case 0: {
          const LayoutPoint d{x - mouse.editPoint.x, y - mouse.editPoint.y};
          mouse.placePoint = {mouse.placePoint.x + d.x, mouse.placePoint.y + d.y};
          mouse.editOffset = {TruncateToInt(d.x * view.zoomFactor), TruncateToInt(d.y * view.zoomFactor)};
          // Recorded even when the distance comes to nothing in layout units.
          RecordEditAction(eaMoveLine);
          currentLine->Move(mouse.editOffset.x, mouse.editOffset.y);
          modified = true;
          break;
        }
        case 1:
          if (mouse.hitCode != 1) {
            const LayoutPoint from = ScreenToLayout(mouse.editPoint, view);
            const LayoutPoint to = ScreenToLayout(at, view);
            mouse.editOffset = to;
            const LayoutPoint centre = currentLine->GetCentre();
            // A turn from or to the centre has no angle: nothing is made or recorded.
            if (from != centre && to != centre) {
              RecordEditAction(eaRotateLine);
              currentLine->RotateByDrag(from, to);
              modified = true;
            }
          }
          mouse.dragKind = 0;
          mouse.editMode = 0;
          break;
        case 2: {
          const LayoutPoint to = ScreenToLayout(at, view);
          mouse.editOffset = to;
          if (direction != 2) {
            RecordEditAction(eaBendLine);
          } else if (liveBendAction && undoHistory && undoHistory->NewestUndoable() == liveBendAction) {
            // Redo must bend the line to where the drag ended, not to where it began.
            liveBendAction->SetBendTarget(to);
          }
          currentLine->SetArchPoint(to.x, to.y, true);
          modified = true;
          mouse.bendRecorded = false;
          break;
        }
        default:
          break;
      }
      UpdateRulers();
      Redraw();
    }
  } else if (mouse.bandActive) {
    mouse.bandActive = false;
    if (lineList) {
      RestoreView();
      view.crossPointerDrawn = false;
    }
    // The band measured is the one the release closes.
    mouse.bandCorner = at;
    if (mouse.placePoint.x != x && mouse.placePoint.y != y) SelectByBand();
  }
  mouse.bendRecorded = false;
  liveBendAction = nullptr;
  mouse.mouseDown = false;
}

void TfrmArranger::UpdateHoverCursor(int x, int y) {
  const LayoutPoint p = MouseToLayout({x, y}, view);
  mouse.hitCode = currentLine->HitTest(p.x, p.y);
  currentLine->SetSelected(selectedObject);  // the hit test moved the line's selection
  if (mouse.editMode == 1 || mouse.hitCode == 0) {
    pbxView->setCursor(Qt::ArrowCursor);
  } else if (mouse.hitCode == 1) {
    pbxView->setCursor(Qt::SizeAllCursor);
  } else if (mouse.hitCode == 6) {
    pbxView->setCursor(
        shapeOf(CursorForAngle(ArchPointDragAngle(currentLine->RotationAngle(), direction))));
  }
  // Over a corner the cursor stays as it was.
}

void TfrmArranger::DragArchPoint(int x, int y) {
  const LayoutPoint p = ScreenToLayout({x, y}, view);
  currentLine->SetArchPoint(p.x, p.y, true);
}

void TfrmArranger::SelectByBand() {
  const LayoutPoint a = ScreenToLayout(mouse.placePoint, view);
  const LayoutPoint b = ScreenToLayout(mouse.bandCorner, view);
  selectedObject = nullptr;
  BandMeasure band(LayoutRect{a.x, a.y, b.x, b.y});
  if (lineList) {
    for (const auto& line : *lineList) band.AddLine(line->BuildCornerList());
  }
  if (band.EnclosedLines() > 0) {
    const ExtentBox& box = band.Box();
    view.measureFrameShown = true;
    gbxFont->setVisible(true);
    //% "Rect"
    gbxFont->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.gbxFont.Rect"), "Rect"));
    view.measureSize = box.Size();
    ShowMeasureSize();
    const LayoutPoint topLeft = LayoutToScreen({box.minX, box.minY}, view);
    const LayoutPoint bottomRight = LayoutToScreen({box.maxX, box.maxY}, view);
    view.measureFrame = LayoutRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    SavedPen pen(*viewCanvas);
    viewCanvas->SetPenColor(Red);
    viewCanvas->SetPenWidth(1);
    viewCanvas->SetPenMode(LayoutPenMode::Copy);
    DrawFrame(view.measureFrame);
  } else {
    view.measureFrameShown = false;
    pbxView->Image() = backBitmap;
    pbxView->update();
  }
  mouse.mouseDown = false;
}

void TfrmArranger::ShowLineSize() {
  ExtentBox box;
  ExtendBoxByCorners(box, currentLine->BuildCornerList());
  view.measureSize = box.Size();
  //% "Letters"
  gbxFont->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.gbxFont.Letters"), "Letters"));
  gbxFont->setVisible(true);
  ShowMeasureSize();
}

void TfrmArranger::drawOutline(LayoutPoint current, LayoutPoint dragStart) {
  if (!currentLine) return;
  currentLine->DrawDragOutline(*viewCanvas, view.zoomFactor, 1.0, 1.0, view.viewWindow, current, dragStart,
                               mouse.dragKind);
  pbxView->update();
}

void TfrmArranger::DrawBand() {
  const LayoutPoint from = mouse.placePoint;
  const LayoutPoint to = mouse.bandCorner;
  viewCanvas->MoveTo(from.x, from.y);
  viewCanvas->LineTo(to.x, from.y);
  viewCanvas->LineTo(to.x, to.y);
  viewCanvas->LineTo(from.x, to.y);
  viewCanvas->LineTo(from.x, from.y);
  pbxView->update();
}

void TfrmArranger::DrawFrame(const LayoutRect& frame) {
  viewCanvas->MoveTo(frame.left, frame.top);
  viewCanvas->LineTo(frame.right, frame.top);
  viewCanvas->LineTo(frame.right, frame.bottom);
  viewCanvas->LineTo(frame.left, frame.bottom);
  viewCanvas->LineTo(frame.left, frame.top);
  pbxView->update();
}
