#pragma once
// zorvolink, the serial program: one instance at a time. A second start hands the pattern it
// was started with to the running instance through the settings and ends, showing nothing
// unless the pattern could not be handed over.
// The program ends when its main window closes, or when it is told to end (SIGTERM, SIGINT,
// SIGHUP, the session's end). Returns the program's exit code.

#include <functional>

class TMainForm;
class VolumeInfo;

// `whenRunning` is called once the main window shows, just before the event loop runs (the
// program's own start passes none). `volumes`, when given, tells what kind of volume a pattern
// lies on instead of the mount table (the drivers of tests); it outlives the program's run.
int runSerialProgram(int argc, char** argv, const std::function<void(TMainForm&)>& whenRunning = {},
                     const VolumeInfo* volumes = nullptr);
