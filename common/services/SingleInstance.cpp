/*
 * Holds one lock file per user in the runtime folder and reports whether this process got it, a
 * live process already holds it, or the file could not be made at all.
 */
#include "common/services/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

QString SingleInstance::runtimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // Without a runtime location from the platform, the temporary folder is used, so the lock always
  // has a path.
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder;
}

SingleInstance::SingleInstance(const QString& lockName)
    : folder_(runtimeFolder()), lock_(QDir(folder_).filePath(lockName)) {
  // Never stale by age: a live instance keeps its lock however long it runs.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Result SingleInstance::tryLock() {
  if (lock_.tryLock(0)) return Result::First;
  // Only LockFailedError means a live holder; any other error counts as CannotLock, and problem()
  // gives its text.
  return lock_.error() == QLockFile::LockFailedError ? Result::AnotherRuns : Result::CannotLock;
}

void SingleInstance::unlock() { lock_.unlock(); }

QString SingleInstance::problem() const {
  return QStringLiteral("The program cannot start: its lock file cannot be made in the folder %1%2.")
      .arg(QDir::toNativeSeparators(folder_),
           lock_.error() == QLockFile::PermissionError ? QStringLiteral(" (permission denied)") : QString());
}
