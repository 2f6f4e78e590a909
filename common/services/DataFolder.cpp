/*
 * Keeps one process-wide folder path in a function-local static, which set() fills only once the
 * folder exists or has been made. initialise() picks the folder from "--data-dir" in the
 * arguments, or else the standard application-data location, and then calls set(). path() runs
 * that default choice on first use when nothing has been set, so callers need not call
 * initialise() first.
 */
#include "common/services/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {
QString& folder() {
  static QString value;
  return value;
}
}  // namespace

namespace DataFolder {

// An existing file at the path is refused before anything is created. A missing folder is made
// with all its parents and then checked again as a folder, and only then is its cleaned absolute
// form stored, so a failure leaves the previous folder in place.
bool set(const QString& path, QString* reason) {
  const QFileInfo info(path);
  if (info.exists() && !info.isDir()) {
    if (reason) *reason = QStringLiteral("it is a file, not a folder");
    return false;
  }
  if (!info.exists()) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.toStdString()), error);
    if (error || !QFileInfo(path).isDir()) {
      if (reason)
        *reason = error ? QString::fromLocal8Bit(error.message().c_str()) : QStringLiteral("it cannot be made");
      return false;
    }
  }
  folder() = QDir::cleanPath(QDir(path).absolutePath());
  return true;
}

Choice initialise(QStringList& arguments) {
  Choice choice;
  bool given = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    // Only the first occurrence is taken, because of the break. When the option is the last
    // argument it is removed alone and no folder is set.
    if (argument == u"--data-dir") {
      if (i + 1 >= arguments.size()) {
        arguments.remove(i);
        choice.status = Choice::MissingValue;
        return choice;
      }
      choice.folder = arguments.at(i + 1);
      arguments.remove(i, 2);
      given = true;
      break;
    }
    if (argument.startsWith(u"--data-dir=")) {
      // mid(11) skips the 11 characters of "--data-dir=", so "--data-dir=/x" gives "/x". A bare
      // "--data-dir=" gives an empty folder, which the check below turns into MissingValue.
      choice.folder = argument.mid(11);
      arguments.remove(i);
      given = true;
      break;
    }
  }
  if (given && choice.folder.isEmpty()) {
    choice.status = Choice::MissingValue;
    return choice;
  }
  if (!given) choice.folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!set(choice.folder, &choice.reason)) choice.status = Choice::CannotMake;
  return choice;
}

QString path() {
  // When the default folder cannot be made either, the empty path is returned and the attempt is
  // repeated on the next call.
  if (folder().isEmpty()) {
    QStringList none;
    initialise(none);
  }
  return folder();
}

QString filePath(const QString& name) { return path() + u'/' + name; }

}  // namespace DataFolder
