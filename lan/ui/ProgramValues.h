#pragma once
// Values of the LAN program that many windows read, set by the main window when it starts
// (from the settings) and changed by the windows that own them.

#include <QString>

// The main window's caption, which the program's own boxes also carry.
inline constexpr const char* ProgramCaption = "ZORVO LAN";

struct ProgramValues {
  // The program's own folder for its files (machine logs, caches, temporary folders).
  QString startFolder;
  // Display mode of the machine windows: 0 "Normal", 1 "LAN monitor".
  int childMode = 0;
  // Root of the folders that machines browse.
  QString accessFolder;
  // Folder of the production files.
  QString productionFolder;
  // The design being viewed; whoever opens a design in the viewer sets it first.
  QString CurrentDesignPath;
  // Set whenever a machine connection closes; never cleared while the program runs.
  bool ConnectionClosedLatch = false;
  // Language code of the texts in use (1033 English, 0 the system's own module).
  int language = 1033;
};

// The one set of values of the running program.
ProgramValues& programValues();
