#pragma once
// Plugs the production main window into the main window. Called once at start, before the main
// window is made.

void installProductionMainParts();
