#include "common/widgets/ProgramStart.h"

#include <QDir>
#include <QMessageBox>

#include <cstdio>

#include "common/services/DataFolder.h"
#include "common/services/QtSettingsStore.h"

namespace ProgramStart {

void FaultTeller::operator()(const QString& message) const {
  std::fprintf(stderr, "%s: %s\n", qPrintable(programName), qPrintable(message));
  QMessageBox::critical(nullptr, boxTitle, message);
}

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

}  // namespace ProgramStart
