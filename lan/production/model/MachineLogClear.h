#pragma once
// Clearing a machine's message log, the one way every window that offers it does it: the
// operator confirms ("Sure? Delete"), the window's log box is emptied, the machine is told to
// clear its own log when the window speaks for it (the production detail windows do, the log
// window does not), the log file <host>.lgh becomes the backup <host>.BAK unless a backup is
// there already (the first backup is kept; the log is then simply emptied), a new empty
// <host>.lgh is made, and the machine window's own log lines are cleared.

#include <filesystem>
#include <functional>
#include <string>

#include "common/core/Bytes.h"

// The log clear to the machine, 50 bytes: 6 zero bytes, 'U' '<' 'U' 'I' 0x26 0x00, 'G' 0xFF
// 0xFF 0xFF 0x20, 31 zero bytes, 0x0D 0x00.
inline constexpr std::size_t MachineLogClearFrameSize = 50;
Bytes machineLogClearFrame();

struct MachineLogFilesCleared {
  bool backupMade = false;    // the old log is now the backup
  bool emptyLogMade = false;  // a new empty log file stands in its place
  std::string error;          // why the empty log could not be made; empty otherwise
};

// The file steps alone: what the program's writer still holds is written first, then
// <logFile> is renamed to <backupFile> only when no file of that name exists (a rename that
// would replace it is never made), then <logFile> is made anew, empty.
MachineLogFilesCleared clearMachineLogFiles(const std::filesystem::path& logFile,
                                            const std::filesystem::path& backupFile);

struct MachineLogClear {
  // Asks "Sure? Delete" (caption "INFORMATION", OK and Cancel); true on OK.
  std::function<bool()> confirm;
  // Empties the window's own log box.
  std::function<void()> clearShownLog;
  // Sends a frame to the window's machine; empty: nothing is sent.
  std::function<void(ByteView frame)> send;
  // <data folder>/<host>.lgh and <data folder>/<host>.BAK.
  std::filesystem::path logFile;
  std::filesystem::path backupFile;
  // Clears the machine window's own log lines (MachineWindow::ClearLog).
  std::function<void()> clearOwnerLog;
};

// The whole operation. Nothing happens without the operator's OK (false then); with it every
// step runs, a file step that fails included (the result's error says why).
bool clearMachineLog(const MachineLogClear& steps, MachineLogFilesCleared* files = nullptr);
