#include "common/widgets/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/support/FormTestSupport.h"
#include "tests/support/TranslationSource.h"

TEST(Messages, EveryNameHasItsBuiltInText) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < MessageCount; ++i) {
    const auto id = static_cast<MessageId>(i);
    EXPECT_STRNE(builtInText(id), "") << messageName(id);
    EXPECT_TRUE(names.insert(messageName(id)).second) << "twice: " << messageName(id);
    MessageId found{};
    ASSERT_TRUE(findMessage(messageName(id), &found));
    EXPECT_EQ(found, id);
  }
  EXPECT_EQ(MessageCount, 86u + 11u);  // the link texts and the design layout texts
}

TEST(Messages, TextsAreTheProgramsOwn) {
  struct Case {
    MessageId id;
    const char* text;
  };
  const Case cases[] = {
      {MessageId::STitleInformation, "INFORMATION"},
      {MessageId::STitleError, "ERROR"},
      {MessageId::SMachineIsMenu, "Machine is \"MENU\"."},
      {MessageId::SNotGetDataTryAgain, "It could not get data.Please try again."},
      {MessageId::SOverRange, " over range!"},
      {MessageId::SSaveChangePattern1, "Do you save "},
      {MessageId::SDriveFull, "distination drive is full."},
      {MessageId::SWidh, "Widh"},
      {MessageId::SLogOut, "Log-out"},
      {MessageId::SAbortedMachine, "aborted by EMB.machine"},
      {MessageId::SProgramReset, "Please restart this program."},
      {MessageId::SFileNotSaved, "This file could not be saved."},
      {MessageId::SFilterInportFiles,
       "Zorvo Embroidery(*.tap)|*.tap|Tajima DST Files(*.dst)|*.dst|DOS Expanded Files(*.exp)|*.exp|"
       "Zorvo Home(*.epl)|*.epl"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message(c.id), QString::fromUtf8(c.text)) << messageName(c.id);
    EXPECT_EQ(message(messageName(c.id)), QString::fromUtf8(c.text));
  }
}

TEST(Messages, AnUnknownNameShowsItself) {
  EXPECT_EQ(message("SNoSuchText"), QStringLiteral("SNoSuchText"));
  EXPECT_FALSE(findMessage("SNoSuchText", nullptr));
  EXPECT_EQ(translatedText("Form.NoSuchId", "Built in"), QStringLiteral("Built in"));
}

TEST(Messages, ATranslationReplacesATextByName) {
  QTemporaryDir folder;
  const QString module = folder.filePath(QStringLiteral("zorvolan.deu"));
  ASSERT_TRUE(formtest::makeModule(
      formtest::translationSource({{"SNotGetData", "It could not get data.", "Keine Daten erhalten."},
                                   {"Form.Caption", "Caption", "Titel"}}),
      folder.filePath(QStringLiteral("zorvolan.deu.ts")), module));
  QTranslator translator;
  ASSERT_TRUE(translator.load(module));
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  EXPECT_EQ(message(MessageId::SNotGetData), QStringLiteral("Keine Daten erhalten."));
  EXPECT_EQ(translatedText("Form.Caption", "Caption"), QStringLiteral("Titel"));
  // A name the module does not translate keeps its built-in text.
  EXPECT_EQ(message(MessageId::SNotOpen), QStringLiteral("Pattern is not open!"));
  QCoreApplication::removeTranslator(&translator);
  EXPECT_EQ(message(MessageId::SNotGetData), QStringLiteral("It could not get data."));
}

TEST(Messages, TheTranslationSourceHoldsEveryTextWithItsEnglish) {
  const auto kept = readTranslationSource(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/zorvolan.ts"));
  ASSERT_FALSE(kept.empty());
  for (std::size_t i = 0; i < MessageCount; ++i) {
    const auto id = static_cast<MessageId>(i);
    const auto found = kept.find(messageName(id));
    ASSERT_NE(found, kept.end()) << messageName(id) << " is missing: run translations/update.sh";
    EXPECT_EQ(found->second, builtInText(id)) << messageName(id);
  }
}

// Every text added anywhere must reach the translation source, or language modules
// cannot replace it.
TEST(Messages, TheTranslationSourceIsCurrent) {
  std::string error;
  const auto current = regenerateTranslationSource(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/update.sh"),
                                                   QStringLiteral(ZV_LUPDATE), error);
  ASSERT_FALSE(current.empty()) << error;
  const auto kept = readTranslationSource(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/zorvolan.ts"));
  EXPECT_EQ(kept, current) << "translations/zorvolan.ts is out of date: run translations/update.sh";
}

TEST(Messages, FileDialogFiltersInQtForm) {
  EXPECT_EQ(fileDialogFilter(message(MessageId::SFilterExportFiles)),
            QStringLiteral("Zorvo Embroidery(*.tap);;Tajima DST Files(*.dst)"));
  EXPECT_EQ(fileDialogFilter(QStringLiteral("All|*.tap;*.dst")), QStringLiteral("All (*.tap *.dst)"));
  EXPECT_EQ(fileDialogFilter(QStringLiteral("Lonely")), QStringLiteral("Lonely"));
}

TEST(Messages, AProgramsOwnTextReplacesTheTablesForItsNames) {
  static const ProgramText own[] = {{"SWidh", "Width"}};
  useProgramTexts(own);
  EXPECT_EQ(message(MessageId::SWidh), QStringLiteral("Width"));
  EXPECT_STREQ(builtInText(MessageId::SWidh), "Width");
  EXPECT_EQ(message(MessageId::SHeight), QStringLiteral("Height"));  // a name it does not give
  useProgramTexts({});
  EXPECT_EQ(message(MessageId::SWidh), QStringLiteral("Widh"));
}
