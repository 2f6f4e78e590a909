#include "common/services/QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include "common/core/LanSettings.h"

namespace {
// Files whose previous form has been kept in this run.
QMutex keptMutex;
// A function-local static, shared by every store in the process and touched only under keptMutex.
QSet<QString>& keptFiles() {
  static QSet<QString> files;
  return files;
}
}  // namespace

QtSettingsStore::QtSettingsStore(const QString& application)
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromUtf8(LanSettings::Organisation.data(),
                                                              LanSettings::Organisation.size()),
                                            application)) {}

QtSettingsStore::QtSettingsStore(FromFile, const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

std::unique_ptr<QtSettingsStore> QtSettingsStore::forFile(const QString& iniPath) {
  // The constructor taking FromFile is private, so make_unique cannot reach it and new is used
  // here.
  return std::unique_ptr<QtSettingsStore>(new QtSettingsStore(FromFile{}, iniPath));
}

QString QtSettingsStore::keyOf(std::string_view section, std::string_view name) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + u'/' +
         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::optional<std::string> QtSettingsStore::readText(std::string_view section,
                                                     std::string_view name) const {
  const QString key = keyOf(section, name);
  // An absent key gives nothing, which keeps it apart from a key stored with an empty value.
  if (!settings_->contains(key)) return std::nullopt;
  const QVariant value = settings_->value(key);
  // A value written as a list by hand ("a, b") comes back as a string list: join it again.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u", ").toStdString();
  return value.toString().toStdString();
}

void QtSettingsStore::keepPreviousOnce() {
  // The absolute path is the key, so two stores on one file keep a single backup.
  const QString file = QFileInfo(fileName()).absoluteFilePath();
  {
    QMutexLocker lock(&keptMutex);
    if (keptFiles().contains(file)) return;
    // The file is marked before the copy is tried, so a failed copy is not tried again in this
    // run.
    keptFiles().insert(file);
  }
  QFile previous(file);
  // A file that does not exist yet leaves no backup, though it stays marked.
  if (!QFileInfo(file).isFile() || !previous.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = previous.readAll();
  QSaveFile backup(file + QStringLiteral(".bak"));
  if (backup.open(QIODevice::WriteOnly)) {
    backup.write(bytes);
    backup.commit();
  }
}

void QtSettingsStore::writeText(std::string_view section, std::string_view name,
                                std::string_view value) {
  // Runs before setValue, so the copy is taken before this change can reach the file.
  keepPreviousOnce();
  settings_->setValue(keyOf(section, name),
                      QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void QtSettingsStore::remove(std::string_view section, std::string_view name) {
  keepPreviousOnce();
  settings_->remove(keyOf(section, name));
}

bool QtSettingsStore::sync() {
  settings_->sync();
  // A line the settings cannot parse is a format error met on reading, not a failed write.
  return settings_->status() != QSettings::AccessError;
}

QString QtSettingsStore::readProblem() const {
  const QFileInfo info(fileName());
  // A missing file is no problem to report; a folder in its place is.
  if (!info.exists()) return QString();
  if (info.isDir()) return QStringLiteral("it is a folder");
  QFile file(fileName());
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  return QString();
}

QString QtSettingsStore::writeProblem() const {
  const QFileInfo info(fileName());
  if (info.isDir()) return QStringLiteral("it is a folder");
  if (info.exists()) {
    QFile file(fileName());
    // Opened for appending so the probe leaves the content as it is.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return file.errorString();
  }
  // The file is written to a new file beside it, then renamed over it.
  QTemporaryFile beside(info.absolutePath() + QStringLiteral("/XXXXXX.tmp"));
  // The probe creates a temporary file in the same folder; QTemporaryFile removes it when beside
  // goes out of scope.
  if (!beside.open()) return beside.errorString();
  // When every probe passes, the cause is not known and only this general text is given.
  return QStringLiteral("it cannot be written");
}

QString QtSettingsStore::fileName() const { return settings_->fileName(); }

std::unique_ptr<QtSettingsStore> openLanSettings() {
  // Each call opens a new store on the named application's file.
  return std::make_unique<QtSettingsStore>(QString::fromUtf8(
      LanSettings::LanApplication.data(), static_cast<qsizetype>(LanSettings::LanApplication.size())));
}

std::unique_ptr<QtSettingsStore> openSerialSettings() {
  return std::make_unique<QtSettingsStore>(
      QString::fromUtf8(LanSettings::SerialApplication.data(),
                        static_cast<qsizetype>(LanSettings::SerialApplication.size())));
}
