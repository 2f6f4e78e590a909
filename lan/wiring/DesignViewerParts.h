#pragma once
// Plugs the design viewer into the LAN program: a design named on the command line or handed
// over by another program at start opens in the viewer (for a machine of 15 needles, as the
// machine would report), and the viewer's "Send pattern" offers the design to the connected
// machines. Called once at start, before the main window is made.
void installDesignViewerParts();
