/*
 * Tests how the serial program's own texts replace the shared message table, and that switching
 * back restores the shared texts. It also checks window captions, hints and language names.
 * Finally it checks that the translation source matches what the update script regenerates and
 * holds this program's English rather than the other program's.
 */
#include "serial/app/SerialTexts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/widgets/Messages.h"
#include "tests/support/TranslationSource.h"

// useProgramTexts({}) selects the shared table with no overrides, and useSerialTexts lays this
// program's texts over it only for the names it defines.
TEST(SerialTexts, TheSameNameHasEachProgramsOwnText) {
  // The shared table holds the other program's texts.
  useProgramTexts({});
  EXPECT_EQ(message(MessageId::SWidh), QStringLiteral("Widh"));
  EXPECT_EQ(message(MessageId::SGaramei), QStringLiteral("Pattern name :"));
  useSerialTexts();
  EXPECT_EQ(message(MessageId::SWidh), QStringLiteral("Width"));
  EXPECT_EQ(message(MessageId::SGaramei), QStringLiteral("Pattern name:"));
  // Names without a text of this program's own keep the shared one.
  EXPECT_EQ(message(MessageId::SStitches), QStringLiteral("Stitches"));
  EXPECT_EQ(message(MessageId::STitleWarning), QStringLiteral("Warning"));
  // Switching back must show the shared text again, so the override is never written into the
  // shared table itself.
  useProgramTexts({});
  EXPECT_EQ(message(MessageId::SWidh), QStringLiteral("Widh"));
}

TEST(SerialTexts, MainWindowTextsAndHints) {
  EXPECT_EQ(serialText("TMainForm.Caption"), QStringLiteral("ZORVO LINK"));
  EXPECT_EQ(serialText("TMainForm.tbtnFrameCheck"), QStringLiteral("FrameCheck"));
  EXPECT_EQ(serialHint("TMainForm.tbtnBackColor"), QStringLiteral("change Cloth Color"));
  // A control with no hint gives an empty string, not a missing-entry error.
  EXPECT_EQ(serialHint("TMainForm.Close1"), QString());
  EXPECT_EQ(serialText("TMainForm.PatternNotFound"), QStringLiteral("Pattern is not found!"));
  // One spelling of the program's name in this text, whichever way a caller spelled it.
  EXPECT_EQ(serialText("SUSBnotReady"),
            QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable."));
  // The translation source must hold the same English under the same key, so the shown text and
  // what translators see agree.
  EXPECT_EQ(readTranslationSource(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/zorvolink.ts")).at("SUSBnotReady"),
            "USB is not ready. Re-turn on ZorvoLink after connect the USB cable.");
  EXPECT_EQ(serialLanguageName(1038), QStringLiteral("Hangarian"));
  EXPECT_EQ(serialLanguageName(1042), QStringLiteral("Korean"));
  EXPECT_EQ(serialLanguageName(1032), QStringLiteral("????"));
}

// Each program's translation source carries its own English for a shared name.
TEST(SerialTexts, TheTranslationSourceIsCurrentAndHoldsThisProgramsEnglish) {
  std::string error;
  // The update script is run with the lupdate tool given at build time; an empty map means it
  // failed, and the reason is left in error.
  const auto current = regenerateTranslationSource(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/update-link.sh"),
                                                   QStringLiteral(ZV_LUPDATE), error);
  ASSERT_FALSE(current.empty()) << error;
  const auto kept = readTranslationSource(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/zorvolink.ts"));
  // The two sources are compared as whole maps, so any added, removed or changed key fails the
  // test.
  EXPECT_EQ(kept, current) << "translations/zorvolink.ts is out of date: run translations/update-link.sh";
  EXPECT_EQ(kept.at("SWidh"), "Width");
  EXPECT_EQ(kept.at("SGaramei"), "Pattern name:");
  EXPECT_EQ(kept.at("TMainForm.tbtnRemoteMode"), "Remote Mode");
  EXPECT_EQ(kept.at("TexportMessageForm.Label1"), "Open pattern of monogram");
  // The other program's source keeps the shared spellings for the same names.
  const auto lan = readTranslationSource(QStringLiteral(ZV_TEST_SOURCE_DIR "/translations/zorvolan.ts"));
  EXPECT_EQ(lan.at("SWidh"), "Widh");
  EXPECT_EQ(lan.at("SGaramei"), "Pattern name :");
}
