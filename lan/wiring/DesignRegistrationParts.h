#pragma once
// Plugs the registration of designs for production into the design viewer. Called once at
// start, before the main window is made.

void installDesignRegistrationParts();
