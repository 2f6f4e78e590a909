/*
 * Checks how the serial program picks its language at start-up and through Other. The inputs are
 * the first-start record, the stored language, the system locale and which module files sit in a
 * folder. Each case builds its own empty files in a temporary folder and its own in-memory
 * settings. It hands LanguageChoice a loader that only notes the module's file name. It then
 * compares the outcome, the stored language and the menu state with the case.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/core/Settings.h"
#include "common/services/LanguageChoice.h"
#include "serial/app/SerialTexts.h"

// The serial program's language choice: modules "zorvolink.<ext>" beside the program.

namespace {

// One start-up case: an optional left empty is not written before the run, or is expected absent
// after it; loaded stays empty when the loader must not be called.
struct Case {
  const char* what;
  std::optional<std::string> firstStart;
  std::optional<std::string> stored;
  const char* locale;
  // Files only have to exist, matched by name: 'zorvolan.jpn' in the second case counts as no
  // module, so the language comes out 0 and nothing is stored.
  QStringList modules;
  int language;
  std::optional<std::string> storedAfter;
  QString loaded;
  bool english;
  bool other;
  bool otherEnabled;
  QString otherCaption;
};

}  // namespace

TEST(SerialLanguageChoice, StartUpTable) {
  const Case cases[] = {
      {"first start, Japanese system with its module", std::nullopt, std::nullopt, "ja_JP", {"zorvolink.jpn"}, 1041,
       "1041", "zorvolink.jpn", false, true, true, ""},
      {"first start, Japanese system without module", std::nullopt, std::nullopt, "ja_JP", {"zorvolan.jpn"}, 0,
       std::nullopt, "", false, false, true, ""},
      {"next start after that: English, Other disabled", "0", std::nullopt, "ja_JP", {}, 1033, std::nullopt, "",
       true, false, false, ""},
      {"British system looks for the enu module", std::nullopt, std::nullopt, "en_GB", {"zorvolink.enu"}, 1033,
       "1033", "zorvolink.enu", false, true, true, ""},
      {"stored Japanese with its module gone", "0", "1041", "ja_JP", {}, 1033, "1033", "", true, false, false, ""},
      {"stored Japanese with its module", "0", "1041", "ja_JP", {"zorvolink.jpn"}, 1041, "1041", "zorvolink.jpn",
       false, true, true, ""},
      {"English on a Korean system offers Korean", "0", "1033", "ko_KR", {"zorvolink.kor"}, 1033, "1033", "", true,
       false, true, "Korean"},
  };
  for (const Case& c : cases) {
    // A fresh folder and store for each case keep one case's modules and settings from reaching
    // the next.
    QTemporaryDir folder;
    for (const QString& module : c.modules) {
      QFile file(folder.filePath(module));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MemorySettingsStore settings;
    if (c.firstStart) settings.writeText("FSTON", "bfston", *c.firstStart);
    if (c.stored) settings.writeText("LOCALELANG", "langlocale", *c.stored);
    QString loaded;
    LanguageChoice choice(settings, QLocale(QString::fromLatin1(c.locale)), folder.path(),
                          QLatin1String(LanguageModules::SerialModuleName), &serialLanguageName);
    // The loader reports success every time, so the outcome depends only on which files are
    // present and what is stored.
    const LanguageChoice::Outcome outcome = choice.ChooseAtStart([&loaded](const QString& path) {
      loaded = QFileInfo(path).fileName();
      return true;
    });
    EXPECT_EQ(outcome.language, c.language) << c.what;
    EXPECT_EQ(settings.readText("LOCALELANG", "langlocale"), c.storedAfter) << c.what;
    EXPECT_EQ(loaded, c.loaded) << c.what;
    EXPECT_EQ(outcome.englishChecked, c.english) << c.what;
    EXPECT_EQ(outcome.otherChecked, c.other) << c.what;
    EXPECT_EQ(outcome.otherEnabled, c.otherEnabled) << c.what;
    EXPECT_EQ(outcome.otherCaption, c.otherCaption) << c.what;
  }
}

TEST(SerialLanguageChoice, OtherWithoutAModuleStoresEnglish) {
  QTemporaryDir folder;
  MemorySettingsStore settings;
  LanguageChoice choice(settings, QLocale(QStringLiteral("ja_JP")), folder.path(),
                        QLatin1String(LanguageModules::SerialModuleName), &serialLanguageName);
  EXPECT_EQ(choice.ChooseOther(), 1033);
  EXPECT_EQ(settings.readText("LOCALELANG", "langlocale"), std::optional<std::string>("1033"));
  // Once the module exists, the same choice object finds it on the next ChooseOther, so the folder
  // is looked at on each call and not only when the object is built.
  QFile module(folder.filePath(QStringLiteral("zorvolink.jpn")));
  ASSERT_TRUE(module.open(QIODevice::WriteOnly));
  EXPECT_EQ(choice.ChooseOther(), 1041);
  EXPECT_EQ(settings.readText("LOCALELANG", "langlocale"), std::optional<std::string>("1041"));
  EXPECT_EQ(LanguageModules::moduleFileName(1041, QLatin1String(LanguageModules::SerialModuleName)),
            QStringLiteral("zorvolink.jpn"));
}
