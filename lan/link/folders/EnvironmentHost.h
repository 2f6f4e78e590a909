#pragma once
// What the environment options need of the program around them. The main window gives its
// own (environmentHostFor, where the options are plugged in); tests give theirs.

#include <QString>

#include <functional>

class QWidget;
class SettingsStore;

struct EnvironmentHost {
  // The settings the dialog reads and writes; null: the LAN program's settings file.
  SettingsStore* settings = nullptr;
  // The machine list the program names machines by (hosts format).
  QString machineListPath;
  // The search list machines' name searches use.
  QString searchListPath;
  // The program's own folder: the production application's configuration lies below it.
  QString startFolder;

  std::function<bool()> IsServerActive;
  // The port the server opens on next.
  std::function<void(int port)> SetServerPort;
  // The machine windows' display mode (0 "Normal", 1 "LAN monitor"), then their repaint.
  std::function<void(int mode)> SetMachineWindowMode;
  std::function<void()> RepaintMachineWindows;
  // The folder machines browse, as the main window keeps it.
  std::function<QString()> AccessFolder;
  std::function<void(const QString& folder)> SetAccessFolder;
  std::function<bool()> ProductionControl;
  // Switches production control on or off at once (the main window's tool buttons, timers, pages).
  std::function<void(bool on)> SetProductionControl;
  std::function<QString()> ProductionFolder;
  // The production folder chosen on the production page becomes the one in use.
  std::function<void(const QString& folder)> SetProductionFolder;
  std::function<void()> ResetProductionData;
  // The folder chooser; empty: the standard one. Returns the chosen folder or nothing.
  std::function<QString(QWidget* owner, const QString& start)> ChooseFolder;
};
