#pragma once
// zorvolink, the serial program: one instance at a time. A second start hands the pattern it
// was started with to the running instance through the settings and ends, showing nothing
// unless the pattern could not be handed over.
// The program ends when its main window closes, or when it is told to end (SIGTERM, SIGINT,
// SIGHUP, the session's end). Returns the program's exit code.

#include <functional>

class TMainForm;

// `whenRunning` is called once the main window shows, just before the event loop runs (the
// program's own start passes none).
int runSerialProgram(int argc, char** argv, const std::function<void(TMainForm&)>& whenRunning = {});
