#pragma once
// Plugs the remote operation panel into every machine window's "Operate mode": the panel
// works through a session with the window's machine, fed by the window's dispatcher with the
// replies of that machine only. Called once at start-up, before the first machine window.

#include <functional>
#include <memory>

class TMDIChild;
class TfrmRemoteMain;
class WaitTimer;

void installRemotePanel();

// Tests: the panel's start-up check timer and the session's state-wait parts for the next
// panels that open (null: the real ones).
struct RemotePanelTestParts {
  std::function<std::unique_ptr<WaitTimer>()> checkTimer;
  std::function<void(TfrmRemoteMain& panel)> opened;
};
void setRemotePanelTestParts(RemotePanelTestParts parts);
