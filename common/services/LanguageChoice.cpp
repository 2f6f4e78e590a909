/*
 * Maps language codes to module extensions and menu names, and system locales to codes and
 * abbreviations, through fixed tables searched in order; it also reads and structurally checks
 * module files. LanguageChoice combines these with a settings store and a loader callback.
 * ChooseAtStart decides which module to load from the first-start flag, the stored language and
 * which module files lie in the folder, and stores that decision. ChooseEnglish and ChooseOther
 * only store the language for the next start.
 */
#include "common/services/LanguageChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <span>

#include "common/core/LanSettings.h"
#include "common/formats/LanguageModuleCheck.h"

namespace LanguageModules {

namespace {

// Each entry gives the code, the module file's extension and the menu name; find() searches it and
// moduleFileName() appends the extension.
constexpr std::array<Language, 13> kLanguages{{
    {1029, "csy", "Czech"},
    {1030, "dan", "Danish"},
    {1031, "deu", "German"},
    {1033, "enu", "English"},
    {1034, "esp", "Spanish"},
    {1036, "fra", "French"},
    {1038, "hun", "Hangarian"},
    {1040, "ita", "Italian"},
    {1041, "jpn", "Japanese"},
    {1042, "kor", "Korea"},
    {1043, "ndl", "Dutch"},
    {1049, "rus", "Russian"},
    {1054, "tha", "Thai"},
}};

struct LocaleCode {
  QLocale::Language language;
  int primary;  // the primary language id; the code is 0x400 | primary
};

// codeOf() ORs these with 0x400: German 0x07 gives 0x407 = 1031, the code that kLanguages maps to
// "deu".
constexpr std::array<LocaleCode, 13> kPrimaryLanguages{{
    {QLocale::Czech, 0x05},
    {QLocale::Danish, 0x06},
    {QLocale::German, 0x07},
    {QLocale::English, 0x09},
    {QLocale::Spanish, 0x0A},
    {QLocale::French, 0x0C},
    {QLocale::Hungarian, 0x0E},
    {QLocale::Italian, 0x10},
    {QLocale::Japanese, 0x11},
    {QLocale::Korean, 0x12},
    {QLocale::Dutch, 0x13},
    {QLocale::Russian, 0x19},
    {QLocale::Thai, 0x1E},
}};

struct LocaleAbbreviation {
  QLocale::Language language;
  QLocale::Territory territory;
  const char* abbreviation;
};

// The abbreviations the system gives its locales, for the languages above.
constexpr LocaleAbbreviation kAbbreviations[] = {
    {QLocale::English, QLocale::UnitedStates, "ENU"},
    {QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {QLocale::English, QLocale::Australia, "ENA"},
    {QLocale::English, QLocale::Canada, "ENC"},
    {QLocale::English, QLocale::NewZealand, "ENZ"},
    {QLocale::English, QLocale::Ireland, "ENI"},
    {QLocale::Czech, QLocale::CzechRepublic, "CSY"},
    {QLocale::Danish, QLocale::Denmark, "DAN"},
    {QLocale::German, QLocale::Germany, "DEU"},
    {QLocale::German, QLocale::Austria, "DEA"},
    {QLocale::German, QLocale::Switzerland, "DES"},
    {QLocale::Spanish, QLocale::Spain, "ESN"},
    {QLocale::Spanish, QLocale::Mexico, "ESM"},
    {QLocale::French, QLocale::France, "FRA"},
    {QLocale::French, QLocale::Canada, "FRC"},
    {QLocale::French, QLocale::Belgium, "FRB"},
    {QLocale::French, QLocale::Switzerland, "FRS"},
    {QLocale::Hungarian, QLocale::Hungary, "HUN"},
    {QLocale::Italian, QLocale::Italy, "ITA"},
    {QLocale::Japanese, QLocale::Japan, "JPN"},
    {QLocale::Korean, QLocale::SouthKorea, "KOR"},
    {QLocale::Dutch, QLocale::Netherlands, "NLD"},
    {QLocale::Dutch, QLocale::Belgium, "NLB"},
    {QLocale::Russian, QLocale::Russia, "RUS"},
    {QLocale::Thai, QLocale::Thailand, "THA"},
};

}  // namespace

// The pointer refers into the static table, so it stays valid for the program's life.
const Language* find(int code) {
  for (const Language& language : kLanguages)
    if (language.code == code) return &language;
  return nullptr;
}

QString moduleFileName(int code, const QString& moduleName) {
  const Language* language = find(code);
  return language ? moduleName + u'.' + QLatin1String(language->extension) : QString();
}

QString LanguageName(int code) {
  const Language* language = find(code);
  return language ? QString::fromLatin1(language->name) : QStringLiteral("????");
}

// Only the language is compared, so every territory of a listed language gets the same code. A
// language not listed gives 0, which moduleFileName() turns into an empty name.
int codeOf(const QLocale& locale) {
  for (const LocaleCode& entry : kPrimaryLanguages)
    if (entry.language == locale.language()) return 0x400 | entry.primary;
  return 0;
}

// Both language and territory must match; a pair not in the table gives an empty text.
QString abbreviationOf(const QLocale& locale) {
  for (const LocaleAbbreviation& entry : kAbbreviations)
    if (entry.language == locale.language() && entry.territory == locale.territory())
      return QString::fromLatin1(entry.abbreviation);
  return QString();
}

// `bytes` is cleared first, so every refusal leaves it empty. The size is checked from the file's
// reported size and again from what read() returns, reading at most one byte past the limit.
QString readModule(const QString& path, QByteArray& bytes) {
  // Modules hold a few hundred texts; anything far larger is not one.
  constexpr qint64 LargestModule = 16 * 1024 * 1024;
  bytes.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
  if (file.size() > LargestModule) return QStringLiteral("it is too large for a language module");
  QByteArray read = file.read(LargestModule + 1);
  if (read.size() > LargestModule) return QStringLiteral("it is too large for a language module");
  const auto fault = checkLanguageModule(
      std::span(reinterpret_cast<const std::uint8_t*>(read.constData()), static_cast<std::size_t>(read.size())));
  if (fault)
    return QStringLiteral("it is damaged (%1 at byte %2)")
        .arg(QString::fromStdString(fault->what))
        .arg(static_cast<qulonglong>(fault->offset));
  bytes = std::move(read);
  return QString();
}

}  // namespace LanguageModules

// A null `nameOf` falls back to LanguageModules::LanguageName.
LanguageChoice::LanguageChoice(SettingsStore& settings, const QLocale& systemLocale, const QString& moduleFolder,
                               const QString& moduleName, NameOf nameOf)
    : settings_(settings),
      systemLocale_(systemLocale),
      moduleFolder_(moduleFolder),
      moduleName_(moduleName),
      nameOf_(nameOf ? nameOf : &LanguageModules::LanguageName) {}

QString LanguageChoice::modulePath(const QString& fileName) const {
  return QDir(moduleFolder_).filePath(fileName);
}

// For a de_DE system and module name "zorvolan" this looks for "zorvolan.deu" in the module folder
// and returns 1031 only if that is a regular file.
int LanguageChoice::FindLanguageModule() const {
  const int code = LanguageModules::codeOf(systemLocale_);
  const QString fileName = LanguageModules::moduleFileName(code, moduleName_);
  if (fileName.isEmpty()) return 0;
  return QFileInfo(modulePath(fileName)).isFile() ? code : 0;
}

QString LanguageChoice::SystemLanguageAbbreviation() const {
  return LanguageModules::abbreviationOf(systemLocale_);
}

// The loader is called only when the code has a module name, a loader was given and the file
// exists.
bool LanguageChoice::loadFor(int code, const ModuleLoader& loadModule) const {
  const QString fileName = LanguageModules::moduleFileName(code, moduleName_);
  if (fileName.isEmpty() || !loadModule) return false;
  const QString path = modulePath(fileName);
  return QFileInfo(path).isFile() && loadModule(path);
}

LanguageChoice::Outcome LanguageChoice::ChooseAtStart(const ModuleLoader& loadModule) {
  using namespace LanSettings;
  Outcome outcome;
  // The first-start flag is cleared before any loading, so a failed load does not repeat this
  // branch at the next start.
  if (readBool(settings_, FirstStart, DefaultFirstStart)) {
    writeBool(settings_, FirstStart, false);
    const QString abbreviation = SystemLanguageAbbreviation();
    if (abbreviation.compare(QLatin1String("ENU"), Qt::CaseInsensitive) == 0) {
      outcome.language = LanguageModules::English;
      writeInt(settings_, LanguageLocale, outcome.language);
      outcome.moduleLoaded = loadFor(outcome.language, loadModule);
      outcome.englishChecked = outcome.moduleLoaded;
      return outcome;
    }
    const int found = FindLanguageModule();
    if (found != 0) {
      outcome.language = found;
      writeInt(settings_, LanguageLocale, found);
      outcome.moduleLoaded = loadFor(found, loadModule);
      outcome.otherChecked = outcome.moduleLoaded;
      if (!outcome.moduleLoaded) {
        // A module that is there but cannot be used: the texts are English, and so is the
        // language stored.
        outcome.language = LanguageModules::English;
        writeInt(settings_, LanguageLocale, outcome.language);
      }
      return outcome;
    }
    // No module of the thirteen for the system's language: the module of the system's own
    // locale, when one lies beside the program; nothing is stored.
    outcome.language = 0;
    // For example, "ENG" looks for "zorvolan.eng". The returned language is 0 and nothing is
    // stored, so the next start takes the stored default.
    if (!abbreviation.isEmpty() && loadModule) {
      const QString path = modulePath(moduleName_ + u'.' + abbreviation.toLower());
      outcome.moduleLoaded = QFileInfo(path).isFile() && loadModule(path);
    }
    return outcome;
  }

  // At a later start the stored language is kept only if it is English or equals the module found
  // for the current system language. Otherwise, for example a stored 1031 on a system now set to
  // French, English replaces it and is stored.
  int language = readInt(settings_, LanguageLocale, DefaultLanguage);
  const int found = FindLanguageModule();
  if (language == LanguageModules::English) {
    outcome.englishChecked = true;
  } else if (language == found && found != 0) {
    outcome.otherChecked = true;
  } else {
    language = LanguageModules::English;
    outcome.englishChecked = true;
    writeInt(settings_, LanguageLocale, language);
  }
  // For English this loads its own module if present. A failure leaves the language English and
  // only moduleLoaded false.
  outcome.moduleLoaded = loadFor(language, loadModule);
  if (language != LanguageModules::English && !outcome.moduleLoaded) {
    // The stored language's module is there but cannot be used: English, as when it is missing.
    language = LanguageModules::English;
    outcome.englishChecked = true;
    outcome.otherChecked = false;
    writeInt(settings_, LanguageLocale, language);
  }
  outcome.language = language;
  // While in English, the other menu item names the system's language when a non-English module
  // exists for it, and is disabled otherwise.
  if (language == LanguageModules::English) {
    if (found != LanguageModules::English && found != 0)
      outcome.otherCaption = nameOf_(found);
    else
      outcome.otherEnabled = false;
  } else {
    outcome.otherChecked = true;
  }
  return outcome;
}

int LanguageChoice::ChooseEnglish() {
  writeInt(settings_, LanSettings::LanguageLocale, LanguageModules::English);
  return LanguageModules::English;
}

int LanguageChoice::ChooseOther() {
  const int found = FindLanguageModule();
  // With no module for the system's language, English is stored instead.
  const int language = found != 0 ? found : LanguageModules::English;
  writeInt(settings_, LanSettings::LanguageLocale, language);
  return language;
}
