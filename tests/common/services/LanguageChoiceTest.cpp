/*
 * Tests LanguageChoice, which picks the interface language at start-up. It weighs the first-start
 * flag (FSTON bfston) and the stored language (LOCALELANG langlocale) from the settings, the
 * system locale, and which module files lie in a folder. ChooseAtStart hands the chosen module's
 * path to a loader callback, stores the language and resets the first-start flag. It returns an
 * Outcome that tells how the English and "other" language menu items are shown. ChooseOther and
 * ChooseEnglish store a language for the next start. LanguageModules maps locales to numeric
 * codes, codes to module file names and locales to abbreviations.
 */
#include "common/services/LanguageChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/core/LanSettings.h"

namespace {

// One start-up situation: the settings as stored before, the system locale, and the module files
// present, followed by the language, stored value, loaded module and menu state expected after
// ChooseAtStart.
struct Case {
  const char* what;
  std::optional<std::string> firstStart;  // FSTON bfston as stored, or none
  std::optional<std::string> stored;      // LOCALELANG langlocale as stored, or none
  const char* locale;                     // the system's
  QStringList modules;                    // module files beside the program
  // expected
  int language;
  // What langlocale holds after the start; none means it was never written.
  std::optional<std::string> storedAfter;
  QString loaded;  // module file loaded, empty for none
  // english and other are the checked states of the two language menu items. otherEnabled tells
  // whether the other item can be chosen. otherCaption is the language name shown on it, empty
  // when there is none.
  bool english;
  bool other;
  bool otherEnabled;
  QString otherCaption;
};

}  // namespace

TEST(LanguageChoice, StartUpTable) {
  // For example, in "later start in English on a German system with its module" bfston is "0",
  // 1033 is stored, the locale is de_DE and zorvolan.deu exists. English stays, nothing is loaded,
  // and the other item is enabled with the caption "German". Without the module that item is
  // disabled and has no caption.
  const Case cases[] = {
      {"first start, English system, no module", std::nullopt, std::nullopt, "en_US", {},
       1033, "1033", "", false, false, true, ""},
      {"first start, English system with its module", std::nullopt, std::nullopt, "en_US", {"zorvolan.enu"},
       1033, "1033", "zorvolan.enu", true, false, true, ""},
      {"first start, Japanese system with its module", std::nullopt, std::nullopt, "ja_JP",
       {"zorvolan.jpn", "zorvolan.deu"}, 1041, "1041", "zorvolan.jpn", false, true, true, ""},
      {"first start, Japanese system without module", std::nullopt, std::nullopt, "ja_JP", {"zorvolan.deu"},
       0, std::nullopt, "", false, false, true, ""},
      {"first start, a locale module of the system's own", "1", std::nullopt, "en_GB", {"zorvolan.eng"},
       0, std::nullopt, "zorvolan.eng", false, false, true, ""},
      {"first start, British system, English module found by language", std::nullopt, std::nullopt, "en_GB",
       {"zorvolan.enu"}, 1033, "1033", "zorvolan.enu", false, true, true, ""},
      {"first start, a language without module name", std::nullopt, "1041", "pt_BR", {"zorvolan.jpn"},
       0, "1041", "", false, false, true, ""},
      {"bfston 5 counts as a first start", "5", std::nullopt, "de_DE", {"zorvolan.deu"},
       1031, "1031", "zorvolan.deu", false, true, true, ""},
      {"later start, stored Japanese without its module", "0", "1041", "ja_JP", {},
       1033, "1033", "", true, false, false, ""},
      {"later start, stored Japanese with its module", "0", "1041", "ja_JP", {"zorvolan.jpn"},
       1041, "1041", "zorvolan.jpn", false, true, true, ""},
      {"later start in English on a German system with its module", "0", "1033", "de_DE", {"zorvolan.deu"},
       1033, "1033", "", true, false, true, "German"},
      {"later start in English on a German system without module", "0", "1033", "de_DE", {},
       1033, "1033", "", true, false, false, ""},
      {"later start in English with an English module", "0", "1033", "en_US", {"zorvolan.enu"},
       1033, "1033", "zorvolan.enu", true, false, false, ""},
      {"later start, nothing stored", "0", std::nullopt, "fr_FR", {"zorvolan.fra"},
       1033, std::nullopt, "", true, false, true, "French"},
      {"later start, stored language is not the system's", "0", "1031", "ja_JP", {"zorvolan.jpn", "zorvolan.deu"},
       1033, "1033", "", true, false, true, "Japanese"},
      {"later start, stored value is not a number", "0", "abc", "ko_KR", {"zorvolan.kor"},
       1033, "abc", "", true, false, true, "Korea"},
  };

  for (const Case& c : cases) {
    // Each case gets a fresh folder and settings store, so modules and stored values do not carry
    // over between rows.
    QTemporaryDir folder;
    for (const QString& module : c.modules) {
      QFile file(folder.filePath(module));
      // The module files are left empty, because the loader below never reads them.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MemorySettingsStore settings;
    if (c.firstStart) settings.writeText("FSTON", "bfston", *c.firstStart);
    if (c.stored) settings.writeText("LOCALELANG", "langlocale", *c.stored);

    QString loaded;
    LanguageChoice choice(settings, QLocale(QString::fromLatin1(c.locale)), folder.path());
    // The loader reports success and keeps only the file name, so the expectations compare names
    // rather than full paths.
    const LanguageChoice::Outcome outcome = choice.ChooseAtStart([&loaded](const QString& path) {
      loaded = QFileInfo(path).fileName();
      return true;
    });

    EXPECT_EQ(outcome.language, c.language) << c.what;
    EXPECT_EQ(settings.readText("LOCALELANG", "langlocale"), c.storedAfter) << c.what;
    EXPECT_EQ(loaded, c.loaded) << c.what;
    EXPECT_EQ(outcome.moduleLoaded, !c.loaded.isEmpty()) << c.what;
    EXPECT_EQ(outcome.englishChecked, c.english) << c.what;
    EXPECT_EQ(outcome.otherChecked, c.other) << c.what;
    EXPECT_EQ(outcome.otherEnabled, c.otherEnabled) << c.what;
    EXPECT_EQ(outcome.otherCaption, c.otherCaption) << c.what;
    // Whatever the case, the first-start flag reads "0" once the start is done.
    EXPECT_EQ(settings.readText("FSTON", "bfston"), std::optional<std::string>("0")) << c.what;
  }
}

TEST(LanguageChoice, AModuleThatCannotBeLoadedLeavesEnglish) {
  QTemporaryDir folder;
  QFile(folder.filePath(QStringLiteral("zorvolan.jpn"))).open(QIODevice::WriteOnly);
  MemorySettingsStore settings;
  settings.writeText("FSTON", "bfston", "0");
  settings.writeText("LOCALELANG", "langlocale", "1041");
  LanguageChoice choice(settings, QLocale(QStringLiteral("ja_JP")), folder.path());
  // A loader that fails turns the stored Japanese back into English.
  const auto outcome = choice.ChooseAtStart([](const QString&) { return false; });
  EXPECT_EQ(outcome.language, 1033);
  EXPECT_FALSE(outcome.moduleLoaded);
  EXPECT_TRUE(outcome.englishChecked);
  EXPECT_FALSE(outcome.otherChecked);
  // English is what the texts are in, and what is stored.
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1033);
}

// On a first start the German module is found but fails to load, so 1033 is what gets stored.
TEST(LanguageChoice, AFirstStartWhoseModuleCannotBeLoadedStoresEnglish) {
  QTemporaryDir folder;
  QFile(folder.filePath(QStringLiteral("zorvolan.deu"))).open(QIODevice::WriteOnly);
  MemorySettingsStore settings;
  LanguageChoice choice(settings, QLocale(QStringLiteral("de_DE")), folder.path());
  const auto outcome = choice.ChooseAtStart([](const QString&) { return false; });
  EXPECT_EQ(outcome.language, 1033);
  EXPECT_FALSE(outcome.otherChecked);
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1033);
}

// ChooseOther gives the system's language only when its module file is there, and 1033 otherwise.
// Each call writes its answer to the settings.
TEST(LanguageChoice, MenuItemsStoreTheLanguageForTheNextStart) {
  QTemporaryDir folder;
  MemorySettingsStore settings;
  LanguageChoice withoutModule(settings, QLocale(QStringLiteral("de_DE")), folder.path());
  EXPECT_EQ(withoutModule.ChooseOther(), 1033);
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1033);

  QFile(folder.filePath(QStringLiteral("zorvolan.deu"))).open(QIODevice::WriteOnly);
  // This second LanguageChoice is made after zorvolan.deu exists. Its Austrian locale is matched
  // by language, which gives 1031.
  LanguageChoice withModule(settings, QLocale(QStringLiteral("de_AT")), folder.path());
  EXPECT_EQ(withModule.ChooseOther(), 1031);
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1031);
  EXPECT_EQ(withModule.ChooseEnglish(), 1033);
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1033);
}

TEST(LanguageChoice, TheThirteenLanguages) {
  struct Row {
    int code;
    const char* locale;
    const char* module;
    const char* name;
  };
  // Each row pairs a code with a locale, a module file and a menu name, and the loop checks that
  // the three mappings agree.
  const Row rows[] = {
      {1029, "cs_CZ", "zorvolan.csy", "Czech"},    {1030, "da_DK", "zorvolan.dan", "Danish"},
      {1031, "de_DE", "zorvolan.deu", "German"},   {1033, "en_US", "zorvolan.enu", "English"},
      {1034, "es_ES", "zorvolan.esp", "Spanish"},  {1036, "fr_FR", "zorvolan.fra", "French"},
      {1038, "hu_HU", "zorvolan.hun", "Hangarian"}, {1040, "it_IT", "zorvolan.ita", "Italian"},
      {1041, "ja_JP", "zorvolan.jpn", "Japanese"}, {1042, "ko_KR", "zorvolan.kor", "Korea"},
      {1043, "nl_NL", "zorvolan.ndl", "Dutch"},    {1049, "ru_RU", "zorvolan.rus", "Russian"},
      {1054, "th_TH", "zorvolan.tha", "Thai"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LanguageModules::codeOf(QLocale(QString::fromLatin1(row.locale))), row.code) << row.locale;
    EXPECT_EQ(LanguageModules::moduleFileName(row.code), QString::fromLatin1(row.module));
    EXPECT_EQ(LanguageChoice::LanguageName(row.code), QString::fromLatin1(row.name));
  }
  EXPECT_EQ(LanguageChoice::LanguageName(1032), QStringLiteral("????"));
  EXPECT_EQ(LanguageModules::moduleFileName(0), QString());
  EXPECT_EQ(LanguageModules::codeOf(QLocale(QStringLiteral("pt_BR"))), 0);
  EXPECT_EQ(LanguageModules::codeOf(QLocale(QStringLiteral("es_MX"))), 1034);
  EXPECT_EQ(LanguageModules::codeOf(QLocale::c()), 0);
  EXPECT_EQ(LanguageModules::abbreviationOf(QLocale(QStringLiteral("en_US"))), QStringLiteral("ENU"));
  EXPECT_EQ(LanguageModules::abbreviationOf(QLocale(QStringLiteral("de_DE"))), QStringLiteral("DEU"));
  EXPECT_EQ(LanguageModules::abbreviationOf(QLocale::c()), QString());
}
