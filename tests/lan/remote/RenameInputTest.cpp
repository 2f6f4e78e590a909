// The rename input of the machine's pattern list, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/widgets/remote/TfrmRenameInput.h"

TEST(RenameInput, OnlyLettersAndDigitsAndOkWhileNotEmpty) {
  struct Case {
    const char* handedIn;  // set as the list hands its name in
    const char* typed;     // then typed (or pasted) at the end
    const char* kept;
    bool ok;
  };
  const Case cases[] = {
      {"ABC     ", "", "ABC", true},  // the blanks of an 8-byte name go
      {"", "", "", false},
      {"", "AB", "AB", true},
      {"", "-", "", false},           // a lone "-" is refused like any other sign
      {"A", "-B", "A", true},  // cut back from the end: the B after the sign goes too
      {"", "ab12CD34XY", "ab12CD34", true},  // at most 8
      {"", "\xc3\xa9", "", false},           // a letter outside ASCII
  };
  for (const Case& c : cases) {
    TfrmRenameInput input;
    input.edRename->setText(QString::fromUtf8(c.handedIn));
    input.edRename->end(false);
    input.edRename->insert(QString::fromUtf8(c.typed));
    EXPECT_EQ(input.edRename->text(), QString::fromUtf8(c.kept)) << c.handedIn << "|" << c.typed;
    EXPECT_EQ(input.btnOk->isEnabled(), c.ok) << c.handedIn << "|" << c.typed;
    EXPECT_EQ(input.edRename->cursorPosition(), input.edRename->text().size());
  }
}

TEST(RenameInput, PastedTextIsCutBackFromTheEnd) {
  TfrmRenameInput input;
  input.show();
  QApplication::clipboard()->setText(QStringLiteral("AB-CD"));
  input.edRename->paste();
  EXPECT_EQ(input.edRename->text(), QStringLiteral("AB"));
  EXPECT_TRUE(input.btnOk->isEnabled());
  EXPECT_EQ(input.windowTitle(), QStringLiteral("Rename"));
}
