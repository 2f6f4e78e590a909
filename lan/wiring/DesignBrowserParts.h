#pragma once
// Plugs the design browser into the LAN program: "Pattern(&P)" and the "Pattern select" tool
// button open it; its Pattern setting opens the viewer, Send the machine selection and Property
// the file information dialog. A design handed over at start is held by a browser that is never
// shown and opened in the viewer, whose "Send pattern" sends that design. Called once at start,
// before the main window is made.

#include <QString>

#include "lan/designs/browser/TfrmPattern.h"
#include "lan/designs/viewer/TViewForm.h"

class QWidget;

void installDesignBrowserParts();

// What a browser opened from `owner` (the main window) is given.
PatternBrowserHost designBrowserHost(QWidget* owner);

// The start-up hand-over: a hidden browser holds `designPath` (its folder, the design selected)
// and the viewer opened with `viewerHost` shows it; the viewer's Send offers the browser's
// selection. Returns when the viewer closes.
void viewHandedOverDesign(QWidget* owner, const QString& designPath, ViewerHost viewerHost);
