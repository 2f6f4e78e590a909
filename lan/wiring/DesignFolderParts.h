#pragma once
// Plugs the folder service and the environment options into the LAN program's windows: every
// machine window gets a DesignFolderService for its machine, to which it hands the N "CDI",
// "CDF", "CDR", "CDS", "CDH", "CDL" and M "SFR" frames; the main window's
// "Environment options(&O)" opens TfrmEnvironment. Called once at start, before the main
// window is made.
#include "lan/link/folders/EnvironmentHost.h"

class TMainForm;

void installDesignFolderParts();

// The main window's values and actions; the settings file and the data folder's machine and
// search lists.
EnvironmentHost environmentHostFor(TMainForm* mainForm);
