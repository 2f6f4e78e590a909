#pragma once
// Plugs the production detail windows and the machine log window into the machine windows.
// Called once at start, before the main window is made.

void installProductionDetailParts();
