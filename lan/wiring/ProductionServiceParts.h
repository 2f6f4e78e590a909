#pragma once
// Plugs the production-control service into the LAN program's windows: every machine window
// gets a ProductionService for its machine, to which it hands the machine's 'p' frames (only
// while production control is on), and the main window's ThreadColor opens the editor of the
// user thread list, TEntryThreadForm. Called once at start, before the main window is made.

#include <functional>

#include "common/core/BoundedRetry.h"

void installProductionServiceParts();

struct ProductionServiceSettings {
  // Run after a machine reports its production block or an order's progress: the production
  // main window shows the news (nothing while there is none).
  std::function<void()> refreshProductionMain;
  // The clock of the thread list's retries; the steady clock when empty (tests drive it).
  RetryClock clock;
  // The wait between retries; the event loop for that long when empty (tests pass time).
  RetryWait wait;
};
ProductionServiceSettings& productionServiceSettings();
