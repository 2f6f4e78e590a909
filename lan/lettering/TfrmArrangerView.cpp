#include "lan/lettering/TfrmArranger.h"

#include "lan/lettering/ImageLayoutCanvas.h"
#include "lan/lettering/LayoutImageBox.h"

// Stub bodies until the view's drawing is built.
void TfrmArranger::RefreshView() {}
void TfrmArranger::Redraw() {
  view.redrawOnScreen = true;
  RefreshView();
}
void TfrmArranger::DrawLayout() {}
void TfrmArranger::DrawSelectionMarks() {}
void TfrmArranger::RestoreView() {}
void TfrmArranger::RestoreViewAndMarks() {}
void TfrmArranger::RecentreViewWindow() {}
void TfrmArranger::UpdateRulers() {}
LayoutPoint TfrmArranger::LayoutTopLeftOnScreen() const { return {}; }
void TfrmArranger::DrawXRuler() {}
void TfrmArranger::DrawYRuler() {}
void TfrmArranger::ShowRulerMarks(int, int) {}
void TfrmArranger::ShowMousePosition(int, int) {}
void TfrmArranger::MoveCrossPointer(int, int) {}
void TfrmArranger::DrawCrossPointer() {}
void TfrmArranger::FormResize() {}
void TfrmArranger::ShowPitchMm() {}
void TfrmArranger::ShowPitchInch() {}
void TfrmArranger::ShowMeasureSize() {}
void TfrmArranger::tbtnZoomInClick() {}
void TfrmArranger::tbtnZoomOutClick() {}
void TfrmArranger::tbtnZoomAllClick() {}
void TfrmArranger::tbtnCrossPointaClick() {}
void TfrmArranger::drawLayoutOn(ImageLayoutCanvas&, QImage&) {}
void TfrmArranger::DrawDot(std::int32_t, std::int32_t) {}
void TfrmArranger::DrawMarkDot(std::int32_t, std::int32_t) {}
void TfrmArranger::DrawCaret() {}
void TfrmArranger::DrawRotationHandles() {}
QImage TfrmArranger::RotateMarkBitmap(double) const { return {}; }
void TfrmArranger::drawRulerMarks() {}
void TfrmArranger::makeBackBitmaps() {}
