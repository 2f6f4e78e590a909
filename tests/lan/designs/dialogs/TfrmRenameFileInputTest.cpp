#include "lan/designs/dialogs/TfrmRenameFileInput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/widgets/FormSupport.h"
#include "lan/ui/ProgramValues.h"
#include "tests/support/FormTestSupport.h"

// The filter cuts the text back from its end until it is a valid name, empty or a lone "-".
TEST(TfrmRenameFileInput, FilterTable) {
  struct Case {
    const char* input;  // UTF-8
    const char* result;
  } cases[] = {{"AB_1", "AB_1"}, {"ab-cd", "ab"}, {"a-b", "a"}, {"-ab", "-"}, {"-", "-"},
               {"\xC3\xA9"
                "1",
                ""},
               {"", ""},          {"a b", "a"},   {"ab.", "ab"}, {"x\xC3\xA9", "x"}, {"--", "-"},
               {"Z9_z", "Z9_z"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(filterRenameText(QString::fromUtf8(c.input)), QString::fromUtf8(c.result));
  }
}

// OK takes 1 to 8 letters, digits and underscores only.
TEST(TfrmRenameFileInput, NamesOkAccepts) {
  for (const char* good : {"a", "AB_1", "12345678", "_"}) EXPECT_TRUE(isDesignBaseName(good)) << good;
  for (const char* bad : {"", "-", "123456789", "a-b", "a.b", "a b"}) EXPECT_FALSE(isDesignBaseName(bad)) << bad;
  EXPECT_FALSE(isDesignBaseName(QString::fromUtf8("\xC3\xA9")));
}

// Typing and pasting into the real edit box; OK follows the text.
TEST(TfrmRenameFileInput, TheEditBoxFiltersWhatTheOperatorEnters) {
  TfrmRenameFileInput dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "frmRenameFileInput");
  EXPECT_FALSE(dialog.edRename->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(dialog.btnOk->isEnabled());  // empty

  struct Case {
    const char* pasted;  // UTF-8, pasted over the whole text
    const char* shown;
    bool okEnabled;
  } cases[] = {{"AB_1", "AB_1", true}, {"ab-cd", "ab", true}, {"-ab", "-", false},
               {"-", "-", false},       {"\xC3\xA9" "1", "", false}, {"abcdefghij", "abcdefgh", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    dialog.edRename->selectAll();
    dialog.edRename->paste();
    EXPECT_EQ(dialog.edRename->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(dialog.btnOk->isEnabled(), c.okEnabled);
  }

  // Typed key by key: a wrong character goes at once, the ninth is not taken.
  dialog.edRename->clear();
  QTest::keyClicks(dialog.edRename, "ab-cd");
  EXPECT_EQ(dialog.edRename->text(), "abcd");
  QTest::keyClicks(dialog.edRename, "12345");
  EXPECT_EQ(dialog.edRename->text(), "abcd1234");
  EXPECT_TRUE(dialog.btnOk->isEnabled());
}

// Enter and Escape act as the buttons; a name OK cannot accept is never returned; a machine
// having disconnected earlier changes nothing.
TEST(TfrmRenameFileInput, AskNewDesignNameAnswers) {
  programValues().ConnectionClosedLatch = true;
  struct Case {
    const char* start;
    const char* typed;
    Qt::Key key;
    std::optional<QString> result;
  } cases[] = {{"rose", "", Qt::Key_Return, QString("rose")},
               {"rose", "2", Qt::Key_Enter, QString("rose2")},
               {"rose", "", Qt::Key_Escape, std::nullopt},
               {"", "", Qt::Key_Return, std::nullopt},
               {"", "-", Qt::Key_Return, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "+" + c.typed);
    bool stillOpenAfterEnter = false;
    auto ran = formtest::whenModalShows<TfrmRenameFileInput>([&](TfrmRenameFileInput* dialog) {
      dialog->edRename->end(false);
      QTest::keyClicks(dialog->edRename, c.typed);
      QTest::keyClick(dialog->edRename, c.key);
      // Enter does nothing while OK is disabled: the operator then cancels.
      stillOpenAfterEnter = dialog->isVisible();
      if (stillOpenAfterEnter) dialog->btnCancel->click();
    });
    EXPECT_EQ(askNewDesignName(nullptr, c.start), c.result);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(stillOpenAfterEnter, c.key != Qt::Key_Escape && !c.result.has_value());
  }
  // The buttons themselves.
  for (const bool ok : {true, false}) {
    auto ran = formtest::whenModalShows([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<TfrmRenameFileInput*>(modal))
        QTest::mouseClick(ok ? dialog->btnOk : dialog->btnCancel, Qt::LeftButton);
      else
        modal->close();
    });
    EXPECT_EQ(askNewDesignName(nullptr, "tulip_8"), ok ? std::optional<QString>("tulip_8") : std::nullopt);
    EXPECT_TRUE(*ran);
  }
  programValues().ConnectionClosedLatch = false;
}
