#pragma once
// ZORVOLAN, the LAN program: one instance at a time; the main window is made at start, the
// About box and the design layout window the first time each is opened; the program ends when
// the main window closes, or when it is told to end (SIGTERM, SIGINT, SIGHUP, the session's
// end). Returns the program's exit code.

#include <functional>
#include <optional>

#include "common/core/FileWriteQueue.h"

class TMainForm;

// `whenRunning` is called once the main window shows, just before the event loop runs (the
// program's own start passes none). `port`, when given, is listened on instead of the
// settings' one; 0 lets the system choose (the drivers of tests, which cannot count on a port
// staying free until the program listens). `writeFault` is handed to the program's file
// writer (the drivers of tests that make its writes slow or fail).
int runLanProgram(int argc, char** argv, const std::function<void(TMainForm&)>& whenRunning = {},
                  std::optional<int> port = std::nullopt, WriteFaultHook writeFault = {});
