#include "common/services/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& folder() {
  static QString value;
  return value;
}
}  // namespace

namespace DataFolder {

bool set(const QString& path) {
  QDir dir(path);
  if (!dir.exists() && !QDir().mkpath(path)) return false;
  folder() = QDir::cleanPath(dir.absolutePath());
  return true;
}

bool initialise(QStringList& arguments) {
  QString chosen;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == u"--data-dir" && i + 1 < arguments.size()) {
      chosen = arguments.at(i + 1);
      arguments.remove(i, 2);
      break;
    }
    if (argument.startsWith(u"--data-dir=")) {
      chosen = argument.mid(11);
      arguments.remove(i);
      break;
    }
  }
  if (chosen.isEmpty()) chosen = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return set(chosen);
}

QString path() {
  if (folder().isEmpty()) {
    QStringList none;
    initialise(none);
  }
  return folder();
}

QString filePath(const QString& name) { return path() + u'/' + name; }

}  // namespace DataFolder
