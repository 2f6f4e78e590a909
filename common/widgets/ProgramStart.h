#pragma once
// The start-up steps both programs take before their main window: the data folder from the
// command line and a look at the settings file, with every fault told to the operator.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QtSettingsStore;

namespace ProgramStart {

// How a program tells a fault met at start: in a box titled with the program's title, and on
// the terminal (prefixed with the program's name) where there is one.
struct FaultTeller {
  QString programName;
  QString boxTitle;
  void operator()(const QString& message) const;
};

inline constexpr int UsageError = 2;

// The file a command line names: its first argument that is not "--data-dir DIR" or
// "--data-dir=DIR", read from the raw command line (a second start makes no application);
// empty when there is none.
QString fileArgument(int argc, char** argv);

// Whether a start can show the operator a box: a platform with a screen the operator looks
// at. The offscreen and minimal platforms show nothing to anyone; the X11 and Wayland
// platforms need their display (a start without one would end in a fatal error, not with its
// own exit code). `variable` gives the environment's value of a name (empty: not set).
bool operatorSeesBoxes(const std::function<QString(const char* name)>& variable);

// What a second start says of a file it was given and could not pass on: `text` (why first,
// then the file's path) on the standard error (a terminal, the session's journal) after the
// program's name, and, when `box`, in a box titled with the program's title, waiting for the
// operator: the OK box that shows a text whole (showWholeOk), wrapped to the screen however
// long the path.
void tellSecondStart(const FaultTeller& program, const QString& text, bool box);
// The same, with the box wherever the operator has a screen (operatorSeesBoxes of this
// process's environment): started from a file manager, the box is all the operator sees. The
// application the box needs is made from the program's `argc` and `argv`; an ending signal
// closes the box.
void tellSecondStart(const FaultTeller& program, const QString& text, int& argc, char** argv);

// Takes "--data-dir DIR" out of the arguments and makes the folder, then reads the settings
// file once: a file that cannot be read is told (the program runs on its defaults). Gives the
// exit code when the program cannot start: a usage error for "--data-dir" without a folder
// (`usage` names the program's command line), 1 for a folder that cannot be made.
std::optional<int> prepareDataFolderAndSettings(QStringList& arguments, const QString& usage,
                                                const QtSettingsStore& settings, const FaultTeller& tell);

}  // namespace ProgramStart
