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

  // Writes pending changes to the file now; false when the file could not be written.
  bool sync();
  QString fileName() const;

  // Why the file cannot be read: empty when it is readable or does not exist (then every
  // value reads as its default anyway).
  QString readProblem() const;
  // Why the last write failed, in the system's words where it gives them.
  QString writeProblem() const;
  // The copy of the file kept before the first write of a run: "<file>.bak".
  QString backupFileName() const { return fileName() + QStringLiteral(".bak"); }

 private:
  struct FromFile {};
  QtSettingsStore(FromFile, const QString& iniPath);
  static QString keyOf(std::string_view section, std::string_view name);
  // Before the first change to the file in this run, its present form is kept as the backup:
  // the file is rewritten whole, so comments, key order and lines the settings cannot read
  // would otherwise be gone.
  void keepPreviousOnce();

  std::unique_ptr<QSettings> settings_;
};

// The LAN program's settings, opened for one use.
std::unique_ptr<QtSettingsStore> openLanSettings();
// The serial program's settings.
std::unique_ptr<QtSettingsStore> openSerialSettings();
