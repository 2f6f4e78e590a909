#pragma once
// The hoop check window over the main window: its host (the link, the ready check, the
// dispatcher's machine type, the pattern send) and the routes of its replies while it shows.
//
//   options.frameCheckWindow = ShowFrameCheckWindow;   the running program's hook

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "common/services/StateWait.h"

class QWidget;
class TFrameCheck;
class TMainForm;
class TfrmCustom;
struct FrameCheckSetup;

// What tests put in place of the window's real parts.
struct FrameCheckWindowParts {
  // The window's check and arrow timers; none: real ones.
  StateWait::TimerFactory timers;
  // The pause after a position reply; none: an event loop that takes no user input.
  std::function<void(std::chrono::milliseconds)> inputFreePause;
  // The cap height and user hoop dialogs; none: the real ones, modally.
  std::function<std::optional<int>(QWidget& owner, int item, int height)> askCapHeight;
  std::function<int(TfrmCustom&)> runUserDialog;
  // Shows the window; none: modally (exec()).
  std::function<void(TFrameCheck&)> run;
};

// The window with main as its owner for the active pattern of `setup`, shown until it closes.
void ShowFrameCheckWindow(TMainForm& main, const FrameCheckSetup& setup, const FrameCheckWindowParts& parts);
// The same with the real parts (the hook of the running program).
void ShowFrameCheckWindow(TMainForm& main, const FrameCheckSetup& setup);
