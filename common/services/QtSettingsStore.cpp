#include "common/services/QtSettingsStore.h"

#include "common/core/LanSettings.h"

QtSettingsStore::QtSettingsStore(const QString& application)
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromUtf8(LanSettings::Organisation.data(),
                                                              LanSettings::Organisation.size()),
                                            application)) {}

QtSettingsStore::QtSettingsStore(FromFile, const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

std::unique_ptr<QtSettingsStore> QtSettingsStore::forFile(const QString& iniPath) {
  return std::unique_ptr<QtSettingsStore>(new QtSettingsStore(FromFile{}, iniPath));
}

QString QtSettingsStore::keyOf(std::string_view section, std::string_view name) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + u'/' +
         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::optional<std::string> QtSettingsStore::readText(std::string_view section,
                                                     std::string_view name) const {
  const QString key = keyOf(section, name);
  if (!settings_->contains(key)) return std::nullopt;
  const QVariant value = settings_->value(key);
  // A value written as a list by hand ("a, b") comes back as a string list: join it again.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u", ").toStdString();
  return value.toString().toStdString();
}

void QtSettingsStore::writeText(std::string_view section, std::string_view name,
                                std::string_view value) {
  settings_->setValue(keyOf(section, name),
                      QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void QtSettingsStore::remove(std::string_view section, std::string_view name) {
  settings_->remove(keyOf(section, name));
}

void QtSettingsStore::sync() { settings_->sync(); }

QString QtSettingsStore::fileName() const { return settings_->fileName(); }

std::unique_ptr<QtSettingsStore> openLanSettings() {
  return std::make_unique<QtSettingsStore>(QString::fromUtf8(
      LanSettings::LanApplication.data(), static_cast<qsizetype>(LanSettings::LanApplication.size())));
}

std::unique_ptr<QtSettingsStore> openSerialSettings() {
  return std::make_unique<QtSettingsStore>(
      QString::fromUtf8(LanSettings::SerialApplication.data(),
                        static_cast<qsizetype>(LanSettings::SerialApplication.size())));
}
