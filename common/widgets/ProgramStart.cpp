/*
 * Start-up helpers shared by the programs. They check the data folder option and the settings
 * file, find the file named on the command line and decide whether a message box can be seen. They
 * also tell the operator about a second start, creating a QApplication only when a box will be
 * shown. Faults go to standard error and to a box.
 */
#include "common/widgets/ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#include "common/services/DataFolder.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/TerminationSignal.h"

namespace ProgramStart {

// Standard error gets the program name before the message; the critical box gets boxTitle as its
// caption.
void FaultTeller::operator()(const QString& message) const {
  std::fprintf(stderr, "%s: %s\n", qPrintable(programName), qPrintable(message));
  QMessageBox::critical(nullptr, boxTitle, message);
}

// Answers the exit code to stop with, or nullopt to go on. An unreadable settings file is
// reported, but the program still goes on with the defaults.
std::optional<int> prepareDataFolderAndSettings(QStringList& arguments, const QString& usage,
                                                const QtSettingsStore& settings, const FaultTeller& tell) {
  const DataFolder::Choice dataFolder = DataFolder::initialise(arguments);
  if (dataFolder.status == DataFolder::Choice::MissingValue) {
    tell(QStringLiteral("--data-dir needs a folder.\nUsage: %1").arg(usage));
    return UsageError;
  }
  if (!dataFolder) {
    tell(QStringLiteral("The data folder %1 cannot be made: %2.")
             .arg(QDir::toNativeSeparators(dataFolder.folder), dataFolder.reason));
    return 1;
  }
  const QString problem = settings.readProblem();
  if (!problem.isEmpty())
    tell(QStringLiteral("The settings file %1 cannot be read (%2); the program starts with the default settings.")
             .arg(QDir::toNativeSeparators(settings.fileName()), problem));
  return std::nullopt;
}

// Skips --data-dir together with the argument after it, and --data-dir=...; the first other
// argument is returned even if it is another option. Example: "prog --data-dir /d a.dst" gives
// "a.dst"; no such argument gives an empty string.
QString fileArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    if (argument == QLatin1String("--data-dir")) {
      ++i;
      continue;
    }
    if (argument.startsWith(QLatin1String("--data-dir="))) continue;
    return argument;
  }
  return QString();
}

// The environment is read only through `variable`. Example: QT_QPA_PLATFORM "wayland;xcb" with
// DISPLAY set and no WAYLAND_DISPLAY skips wayland and answers true at xcb. A list that is all
// separators answers false.
bool operatorSeesBoxes(const std::function<QString(const char* name)>& variable) {
  const QString platforms = variable("QT_QPA_PLATFORM");
  const bool x11 = !variable("DISPLAY").isEmpty();
  const bool wayland = !variable("WAYLAND_DISPLAY").isEmpty();
  if (platforms.isEmpty()) return x11 || wayland;
  // The platforms in the order they are tried, each with its options after a colon.
  for (const QString& choice : platforms.split(u';', Qt::SkipEmptyParts)) {
    const QString name = choice.section(u':', 0, 0).trimmed();
    if (name == QLatin1String("offscreen") || name.startsWith(QLatin1String("minimal"))) return false;
    if (name == QLatin1String("xcb")) {
      if (x11) return true;
      continue;
    }
    if (name.startsWith(QLatin1String("wayland"))) {
      if (wayland) return true;
      continue;
    }
    // A platform with a screen of its own (a frame buffer, a VNC server).
    if (!name.isEmpty()) return true;
  }
  return false;
}

void tellSecondStart(const FaultTeller& program, const QString& text, bool box) {
  std::fprintf(stderr, "%s: %s\n", program.programName.toLocal8Bit().constData(), text.toLocal8Bit().constData());
  if (box) messageBoxKind().showWholeOk(nullptr, MessageBoxKind::Icon::Warning, program.boxTitle, text);
}

// A QApplication is made only when a box can be seen, since a box needs one. The two unique_ptrs
// are destroyed on return in reverse order, termination before application.
void tellSecondStart(const FaultTeller& program, const QString& text, int& argc, char** argv) {
  const bool box = operatorSeesBoxes([](const char* name) { return qEnvironmentVariable(name); });
  std::unique_ptr<QApplication> application;
  std::unique_ptr<TerminationSignal> termination;
  if (box) {
    application = std::make_unique<QApplication>(argc, argv);
    termination = std::make_unique<TerminationSignal>([] {});
  }
  tellSecondStart(program, text, box);
}

}  // namespace ProgramStart
