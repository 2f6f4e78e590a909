#include "lan/lettering/TfrmArranger.h"

// Stub bodies until the mouse editing is built.
void TfrmArranger::pbxViewMouseDown(int, int) {}
void TfrmArranger::pbxViewMouseMove(int, int, bool) {}
void TfrmArranger::pbxViewMouseUp(int, int) {}
void TfrmArranger::UpdateHoverCursor(int, int) {}
void TfrmArranger::DragArchPoint(int, int) {}
void TfrmArranger::SelectByBand() {}
void TfrmArranger::ShowLineSize() {}
void TfrmArranger::drawOutline(LayoutPoint, LayoutPoint) {}
void TfrmArranger::DrawBand() {}
void TfrmArranger::DrawFrame(const LayoutRect&) {}
