#pragma once
// What the main window needs of the window of one connected machine. The main window makes
// one per link through CreateMachineWindow (MachineWindowFactory.cpp), shows it as an MDI
// child captioned with the link's display name, and:
//   - sends the status request "RIR" to the new machine, then calls StartReceiveWait();
//   - writes "aborted by EMB.machine" through AddLogLine when the link reports an abort;
//   - posts the error box "It could not get data." when the link drops an unfinished frame;
//   - when the link goes, calls MachineLeft(), writes "Log-out" through AddLogLine and closes
//     the window a few turns later.
// Everything else (frames, state, log file) is the machine window's own business.

#include <QStringList>

class MachineLink;
class QWidget;
class TMainForm;

class MachineWindow {
 public:
  virtual ~MachineWindow() = default;
  // The window itself (an MDI child's inner widget); owned by its MDI sub-window.
  virtual QWidget* widget() = 0;
  virtual MachineLink* link() const = 0;
  // A line in the machine's log, as the window writes its own events.
  virtual void AddLogLine(const QString& text) = 0;
  // The log lines shown, newest first; and clearing them (the log file stays).
  virtual QStringList LogLines() const = 0;
  virtual void ClearLog() = 0;
  // Starts waiting for the machine's first status answer.
  virtual void StartReceiveWait() = 0;
  // Sizes the window for the program's machine-window mode ("Normal" or "LAN monitor").
  virtual void ApplyWindowMode() = 0;
  // While the data-creation dialog of this machine is open, its M "RCR" replies go to it.
  virtual void SetCreateDialogOpen(bool open) = 0;
  // The machine's link is gone and the window waits to be closed: its open dialogs end, and
  // from here on it sends nothing, no timer of it asks the machine (or a machine that has
  // connected again under its name) anything, and the lines it still writes go to its log
  // file only.
  virtual void MachineLeft() = 0;
};

// The one place where a machine window is made.
MachineWindow* CreateMachineWindow(MachineLink* link, TMainForm* mainForm);
