#pragma once
// The remote panel over the main window's link: a session bound to the program's one machine,
// the dispatcher handing it the panel's replies while the panel shows.
//
//   RunRemotePanel(mainWindow);   builds the panel, shows it modally, returns when it has closed

#include <functional>

#include "common/services/StateWait.h"

class TMainForm;
class TfrmRemoteMain;

// What tests put in place of the panel's real parts.
struct RemotePanelParts {
  // The panel's timers (the show pause, tmRemoteMain, tmDisplay); none: real ones.
  StateWait::TimerFactory timers;
  // The ready check with its refusal; none: the main window's.
  std::function<bool()> checkMachineReady;
  // Called with the panel built, before it shows (a test gives it its stand-in windows).
  std::function<void(TfrmRemoteMain&)> built;
  // Shows the panel; none: modally (exec()).
  std::function<void(TfrmRemoteMain&)> run;
};
void setRemotePanelParts(RemotePanelParts parts);

// The panel with main as its owner, shown until it closes. The dispatcher gives the
// panel's replies to its session only meanwhile; remote mode itself is the caller's.
void RunRemotePanel(TMainForm& main);
