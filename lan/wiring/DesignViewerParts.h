#pragma once
// Plugs the design viewer into the LAN program: a design named on the command line or handed
// over by another program at start opens in the viewer (for a machine of 15 needles, as the
// machine would report), and the viewer's "Send pattern" offers the design to the connected
// machines. Called once at start, before the main window is made.

#include "lan/designs/viewer/TViewForm.h"

class QWidget;

void installDesignViewerParts();

// What every viewer of the program is given, opened from `owner` (the main window or
// another of the program's windows): the machine selection for "Send pattern", the main
// window's production control, the cloth colour and needle-count option dialogs.
ViewerHost designViewerHost(QWidget* owner);

// Dialogs that other parts of the program give every viewer (the registration of a design for
// production behind "Entry Color List"); set once at start.
ViewerDialogs& pluggedViewerDialogs();
