// The language choice as the main window shows it, with real modules made by lrelease.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include "common/core/LanSettings.h"
#include "common/widgets/Messages.h"
#include "lan/ui/ProgramValues.h"
#include "lan/ui/TfrmMessage.h"
#include "tests/lan/link/forms/MainFormFixture.h"

namespace {

bool makeGermanModule(const QString& folder) {
  return formtest::makeModule(formtest::translationSource({{"TMainForm.File1", "File(&F)", "Datei(&D)"},
                                                           {"SProgramReset", "Please restart this program.",
                                                            "Bitte starten Sie das Programm neu."}}),
                              folder + QStringLiteral("/zorvolan.deu.ts"), folder + QStringLiteral("/zorvolan.deu"));
}

// Presses Ok on the next message box and keeps its text.
std::shared_ptr<QString> answerNextBox() {
  // Shared, so the handler, which runs later when the box appears, and the caller both still hold
  // the text after this returns.
  auto text = std::make_shared<QString>();
  // Registered before the form is made or an action is triggered, because the box is modal and
  // could not be answered from the test afterwards.
  formtest::whenModalShows<TfrmMessage>([text](TfrmMessage* box) {
    *text = box->lblMessage->text();
    box->btnOk->click();
  });
  return text;
}

}  // namespace

TEST_F(MainFormFixture, AStoredLanguageWithItsModuleTranslatesTheWindow) {
  ASSERT_TRUE(makeGermanModule(modules.path()));
  options.systemLocale = QLocale(QStringLiteral("de_DE"));
  settings.writeText("LOCALELANG", "langlocale", "1031");
  auto form = makeForm();
  EXPECT_EQ(form->File1->title(), QStringLiteral("Datei(&D)"));
  EXPECT_EQ(form->Connection1->title(), QStringLiteral("Connection(&C)"));  // not in the module
  // Japanese2 is the item for the language other than English, so its tick, not English2's, shows
  // that the stored German choice took effect.
  EXPECT_TRUE(form->Japanese2->isChecked());
  EXPECT_FALSE(form->English2->isChecked());
  EXPECT_EQ(programValues().language, 1031);
  // The module feeds message() as well as the widget titles.
  EXPECT_EQ(message(MessageId::SProgramReset), QStringLiteral("Bitte starten Sie das Programm neu."));
}

TEST_F(MainFormFixture, ADamagedModuleIsRefusedWithAMessageAndEnglishIsRecorded) {
  ASSERT_TRUE(makeGermanModule(modules.path()));
  const QString path = modules.filePath(QStringLiteral("zorvolan.deu"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  // messagesBlockData gives an offset into bytes, and the byte just after it is the one patched
  // below.
  const std::size_t messages = formtest::messagesBlockData(bytes);
  ASSERT_GT(messages, 16u);
  // Checking that the byte is zero first makes the test stop if the module layout differs, instead
  // of quietly changing some other byte.
  ASSERT_EQ(bytes[static_cast<qsizetype>(messages + 1)], '\0');
  bytes[static_cast<qsizetype>(messages + 1)] = 0x1d;  // the length of a text now runs far past the file
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(bytes), bytes.size());
  file.close();

  options.systemLocale = QLocale(QStringLiteral("de_DE"));
  settings.writeText("LOCALELANG", "langlocale", "1031");
  auto text = answerNextBox();
  auto form = makeForm();
  // The refusal message names the path of the damaged file.
  EXPECT_TRUE(text->contains(path)) << text->toStdString();
  EXPECT_EQ(form->File1->title(), QStringLiteral("File(&F)"));
  EXPECT_TRUE(form->English2->isChecked());
  EXPECT_FALSE(form->Japanese2->isChecked());
  EXPECT_EQ(programValues().language, 1033);
  // The fallback is not only shown but written back to the settings store as 1033.
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1033);
  EXPECT_EQ(message(MessageId::SProgramReset), QStringLiteral("Please restart this program."));
}

TEST_F(MainFormFixture, EnglishOnAGermanSystemOffersGermanAsTheOtherLanguage) {
  options.systemLocale = QLocale(QStringLiteral("de_DE"));
  {
    // This form is destroyed at the end of the block, before any module exists, so the second form
    // finds a module the first one did not.
    auto form = makeForm();
    EXPECT_TRUE(form->English2->isChecked());
    EXPECT_FALSE(form->Japanese2->isEnabled());
    // With no German module the other-language item is disabled and reads Other; once the module
    // exists it is enabled and reads German.
    EXPECT_EQ(form->Japanese2->text(), QStringLiteral("Other"));
  }
  ASSERT_TRUE(makeGermanModule(modules.path()));
  auto form = makeForm();
  EXPECT_TRUE(form->English2->isChecked());
  EXPECT_TRUE(form->Japanese2->isEnabled());
  EXPECT_EQ(form->Japanese2->text(), QStringLiteral("German"));
  EXPECT_EQ(form->File1->title(), QStringLiteral("File(&F)"));
}

TEST_F(MainFormFixture, ALaterStartWithoutTheStoredModuleFallsBackToEnglish) {
  // No Japanese module is made, so the stored 1041 has nothing to load and English is both ticked
  // and stored.
  options.systemLocale = QLocale(QStringLiteral("ja_JP"));
  settings.writeText("LOCALELANG", "langlocale", "1041");
  auto form = makeForm();
  EXPECT_TRUE(form->English2->isChecked());
  EXPECT_FALSE(form->Japanese2->isChecked());
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1033);
}

TEST_F(MainFormFixture, TheFirstStartOnAJapaneseSystemWithItsModuleTicksOther) {
  ASSERT_TRUE(formtest::makeModule(formtest::translationSource({{"TMainForm.Help1", "Help(&H)", "Herupu(&H)"}}),
                                   modules.filePath(QStringLiteral("zorvolan.jpn.ts")),
                                   modules.filePath(QStringLiteral("zorvolan.jpn"))));
  // SetUp wrote FSTON/bfston as "0"; removing it makes this a first start, which takes the system
  // language and writes the key back as "0".
  settings.remove("FSTON", "bfston");
  options.systemLocale = QLocale(QStringLiteral("ja_JP"));
  auto form = makeForm();
  EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1041);
  EXPECT_EQ(settings.readText("FSTON", "bfston"), std::optional<std::string>("0"));
  EXPECT_TRUE(form->Japanese2->isChecked());
  EXPECT_FALSE(form->English2->isChecked());
  EXPECT_EQ(form->Help1->title(), QStringLiteral("Herupu(&H)"));
}

// Each block ends with its form destroyed, and the next form is built on the same settings store,
// which stands in for a restart.
TEST_F(MainFormFixture, ChoosingALanguageAsksForARestartAndEndsTheProgram) {
  ASSERT_TRUE(makeGermanModule(modules.path()));
  options.systemLocale = QLocale(QStringLiteral("de_DE"));
  {
    auto form = makeForm();
    ASSERT_TRUE(form->Japanese2->isEnabled());
    auto text = answerNextBox();
    form->Japanese2->trigger();
    EXPECT_EQ(*text, QStringLiteral("Please restart this program."));
    // Answering the prompt hides the window, and the new choice is already in the store.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1031);
  }
  {
    // The next start is in German, and English goes back to English.
    auto form = makeForm();
    EXPECT_TRUE(form->Japanese2->isChecked());
    EXPECT_EQ(form->File1->title(), QStringLiteral("Datei(&D)"));
    auto text = answerNextBox();
    form->English2->trigger();
    // The prompt for going back to English appears in German, because the running window loaded
    // the German module.
    EXPECT_EQ(*text, QStringLiteral("Bitte starten Sie das Programm neu."));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readInt(settings, LanSettings::LanguageLocale, 0), 1033);
  }
  auto form = makeForm();
  EXPECT_TRUE(form->English2->isChecked());
  EXPECT_EQ(form->File1->title(), QStringLiteral("File(&F)"));
}
