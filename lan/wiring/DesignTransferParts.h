#pragma once
// Plugs the design transfer into the LAN program's windows: every machine window hands its
// machine's block answers, error stops, design confirmations and design lists to the
// machine's transfer and the design-list cache.
// Called once at start, before the main window is made.
void installDesignTransferParts();
