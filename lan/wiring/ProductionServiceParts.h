#pragma once
// Plugs the production-control service into the LAN program's windows: every machine window
// gets a ProductionService for its machine, to which it hands the machine's 'p' frames (only
// while production control is on), and the main window's ThreadColor opens the editor of the
// user thread list, TEntryThreadForm. Called once at start, before the main window is made.

#include <functional>

#include "common/core/BoundedRetry.h"
#include "common/services/StateWait.h"
#include "lan/production/TEntryThreadForm.h"

class TMainForm;

void installProductionServiceParts();

struct ProductionServiceSettings {
  // Run after a machine reports its production block or an order's progress: the production
  // main window shows the news (nothing while there is none).
  std::function<void()> refreshProductionMain;
  // The clock of the thread list's retries and the timers of the pauses between them (the
  // event loop runs meanwhile); the steady clock and QtWaitTimer when empty (tests drive them).
  RetryClock clock;
  StateWait::TimerFactory timers;
};
ProductionServiceSettings& productionServiceSettings();

// What the thread-list editor opened from `mainForm` works with: the list in the production
// folder, the main window's connected machines (each asked for its state on its own link).
TEntryThreadForm::Host threadListEditorHost(TMainForm* mainForm);
