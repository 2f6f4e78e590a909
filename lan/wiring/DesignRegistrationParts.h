#pragma once
// Plugs the registration of designs for production into the design viewer: its "Entry Color
// List" opens "Entry thread to pattern" over the production folder as it is set, with the
// program's pick list for a design registered more than once. Called once at start, before the
// main window is made.

#include "lan/production/TEntryThreadToPattern.h"

void installDesignRegistrationParts();

// What the registration window is given in the running program.
TEntryThreadToPattern::Host designRegistrationHost();
