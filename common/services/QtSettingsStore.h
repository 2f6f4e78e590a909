#pragma once
// SettingsStore over QSettings in INI format: a section is an INI group, a value a key,
// every value stored as text. The file is ~/.config/Zorvo/<application>.ini (follows
// XDG_CONFIG_HOME), so one program can read the other's values.

#include <QSettings>
#include <QString>

#include <memory>

#include "common/core/Settings.h"

class QtSettingsStore final : public SettingsStore {
 public:
  // The program's own settings file ("ZorvoEth" or "ZorvoLink").
  explicit QtSettingsStore(const QString& application);
  // An explicit file, for tools and tests.
  static std::unique_ptr<QtSettingsStore> forFile(const QString& iniPath);

  std::optional<std::string> readText(std::string_view section, std::string_view name) const override;
  void writeText(std::string_view section, std::string_view name, std::string_view value) override;
  void remove(std::string_view section, std::string_view name) override;

  // Writes pending changes to the file now.
  void sync();
  QString fileName() const;

 private:
  struct FromFile {};
  QtSettingsStore(FromFile, const QString& iniPath);
  static QString keyOf(std::string_view section, std::string_view name);

  std::unique_ptr<QSettings> settings_;
};

// The LAN program's settings, opened for one use.
std::unique_ptr<QtSettingsStore> openLanSettings();
// The serial program's settings.
std::unique_ptr<QtSettingsStore> openSerialSettings();
