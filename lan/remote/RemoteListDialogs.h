#pragma once
// The remote panel's pattern list: opened by the panel's "Pattern" opener once the busy
// check has passed, and found again by the machine window's dispatcher, which hands it the
// machine's M "PPN" and collected M "PPM" replies while it is open.

#include <functional>
#include <memory>

class MachineSession;
class QAction;
class TPatternList;
class TfrmRemoteMain;
class WaitTimer;

// Runs the dialog that `opener` stands for, modally, when it is the pattern list's opener:
// asks the machine for its list (R "RD" 0xFF) and shows the list. False for other openers.
bool openPatternListDialog(TfrmRemoteMain* panel, MachineSession* session, QAction* opener);

// The panel's open pattern list, or null.
TPatternList* openPatternList(const TfrmRemoteMain* panel);

// Tests: the close timer of the pattern lists that open next (null: the real one).
void setPatternListTimerFactory(std::function<std::unique_ptr<WaitTimer>()> factory);
