#pragma once
// Plugs the production design list into the main window. Called once at start, before the main
// window is made.

void installDesignListParts();
