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

// Takes "--data-dir DIR" out of the arguments and makes the folder, then reads the settings
// file once: a file that cannot be read is told (the program runs on its defaults). Gives the
// exit code when the program cannot start: a usage error for "--data-dir" without a folder
// (`usage` names the program's command line), 1 for a folder that cannot be made.
std::optional<int> prepareDataFolderAndSettings(QStringList& arguments, const QString& usage,
                                                const QtSettingsStore& settings, const FaultTeller& tell);

}  // namespace ProgramStart
