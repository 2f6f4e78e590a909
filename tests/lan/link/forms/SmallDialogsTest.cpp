/*
 * Checks three small dialogs. The list-selection form is handed a raw buffer of names separated by
 * runs of NUL bytes; it must list the texts with the first row current, and it ignores Escape, so
 * OK is the way to close it. The style form lists the installed Qt styles sorted and starts with
 * Change disabled; Change writes the picked style into the settings store. The about box shows
 * fixed texts and closes on OK with mrOk.
 */
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "common/core/LanSettings.h"
#include "common/widgets/FormSupport.h"
#include "lan/link/forms/TAboutBox.h"
#include "lan/link/forms/TChangeForm.h"
#include "lan/link/forms/TListSelectForm.h"
#include "tests/support/FormTestSupport.h"

namespace {

// Collects the texts of the list in row order, so whole contents compare with one equality check.
QStringList itemsOf(const QListWidget* list) {
  QStringList items;
  for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
  return items;
}

}  // namespace

// Each case gives a buffer, its length and how many names to ask for. SetItems must stop at
// whichever ends first, the count or the buffer, and must skip empty runs of NULs.
TEST(ListSelectForm, SetItemsReadsTheTextsBetweenNulRuns) {
  struct Case {
    const char* what;
    std::string data;
    int count;
    QStringList expected;
  };
  // The last two cases pin the decoding. The byte 0xE9 must come out as é, which is Latin-1 and
  // not UTF-8. A 300-byte run with no NUL splits into a 255-byte text and a 45-byte text, because
  // 300 = 255 + 45.
  const Case cases[] = {
      {"three names in 16-byte fields", std::string("ORDER1\0\0\0\0\0\0\0\0\0\0", 16) +
                                            std::string("ORDER2\0\0\0\0\0\0\0\0\0\0", 16) +
                                            std::string("THIRD\0\0\0\0\0\0\0\0\0\0\0", 16),
       3, {"ORDER1", "ORDER2", "THIRD"}},
      {"fewer asked than there are", std::string("A\0B\0C\0", 6), 2, {"A", "B"}},
      {"more asked than the buffer holds", std::string("A\0\0B\0", 5), 10, {"A", "B"}},
      {"no terminator at the end", std::string("ONE\0TWO", 7), 2, {"ONE", "TWO"}},
      {"leading NULs", std::string("\0\0X", 3), 1, {"X"}},
      {"nothing but NULs", std::string(32, '\0'), 3, {}},
      {"8-bit text", std::string("Caf\xe9\0", 5), 1, {QString::fromUtf8("Café")}},
      {"a text longer than 255 bytes", std::string(300, 'x'), 2, {QString(255, 'x'), QString(45, 'x')}},
  };
  for (const Case& c : cases) {
    TListSelectForm form;
    form.SetItems(c.data.data(), c.data.size(), c.count);
    EXPECT_EQ(itemsOf(form.ListBox), c.expected) << c.what;
    // The first row is made current whenever anything was listed; an empty list leaves the current
    // row at -1.
    EXPECT_EQ(form.ListBox->currentRow(), c.expected.isEmpty() ? -1 : 0) << c.what;
  }
  // A null buffer with a nonzero length and count must yield an empty list.
  TListSelectForm empty;
  empty.SetItems(nullptr, 100, 5);
  EXPECT_EQ(empty.ListBox->count(), 0);
}

TEST(ListSelectForm, OkKeepsTheChosenIndexAndThereIsNoCancel) {
  TListSelectForm form;
  const std::string names("A\0B\0C\0", 6);
  form.SetItems(names.data(), names.size(), 3);
  EXPECT_EQ(form.ChosenIndex(), 0);
  form.ListBox->setCurrentRow(2);
  // The check is registered before exec, which blocks in its own event loop until the dialog
  // closes.
  formtest::whenModalShows<TListSelectForm>([](TListSelectForm* dialog) {
    QTest::keyClick(dialog, Qt::Key_Escape);  // ignored
    // Escape did not close the dialog, so the form has no cancel path.
    EXPECT_TRUE(dialog->isVisible());
    dialog->OK->click();
  });
  EXPECT_EQ(form.exec(), mrOk);
  EXPECT_EQ(form.ChosenIndex(), 2);
}

TEST(ChangeForm, ListsTheStylesSortedAndChangeIsOffAtFirst) {
  MemorySettingsStore settings;
  TChangeForm form(settings);
  QStringList styles = QStyleFactory::keys();
  styles.sort();
  EXPECT_EQ(itemsOf(form.ListBox1), styles);
  EXPECT_FALSE(form.Change->isEnabled());
  EXPECT_EQ(form.Change->text(), QStringLiteral("Change"));
  EXPECT_EQ(form.Return->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
}

TEST(ChangeForm, LeavingTheListWithoutAChoiceEnablesChangeButChangeDoesNothing) {
  MemorySettingsStore settings;
  TChangeForm form(settings);
  form.show();
  // A focus-out sent straight to the list, with no item picked, enables Change.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(form.ListBox1, &out);
  EXPECT_TRUE(form.Change->isEnabled());
  form.Change->click();
  // Change with nothing picked leaves the form open with result 0 and writes no style to the
  // store.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 0);
  EXPECT_FALSE(settings.readText("FORMSKIN", "FormSkin").has_value());
}

TEST(ChangeForm, ChangeStoresTheChosenStyle) {
  MemorySettingsStore settings;
  TChangeForm form(settings);
  ASSERT_GT(form.ListBox1->count(), 0);
  const QString chosen = form.ListBox1->item(form.ListBox1->count() - 1)->text();
  formtest::whenModalShows<TChangeForm>([](TChangeForm* dialog) {
    QListWidgetItem* item = dialog->ListBox1->item(dialog->ListBox1->count() - 1);
    // The click lands at the centre of the last item in viewport coordinates, which both picks it
    // and enables Change.
    QTest::mouseClick(dialog->ListBox1->viewport(), Qt::LeftButton, {},
                      dialog->ListBox1->visualItemRect(item).center());
    EXPECT_TRUE(dialog->Change->isEnabled());
    dialog->Change->click();
  });
  EXPECT_EQ(form.exec(), mrOk);
  EXPECT_EQ(readString(settings, LanSettings::FormSkin, ""), chosen.toStdString());

  // A second form on the same store can still be cancelled through Return, with mrCancel.
  TChangeForm again(settings);
  formtest::whenModalShows<TChangeForm>([](TChangeForm* modal) { modal->Return->click(); });
  EXPECT_EQ(again.exec(), mrCancel);
}

TEST(ChangeForm, AnUnknownStyleChangesNothing) {
  // An empty name and an unknown style name both report that no style was applied.
  EXPECT_FALSE(applyWindowStyle(QString()));
  EXPECT_FALSE(applyWindowStyle(QStringLiteral("NoSuchStyle")));
}

TEST(AboutBox, ShowsTheProductAndVersion) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(box.ProductName->text(), QStringLiteral("ZORVO LINK for LAN"));
  EXPECT_EQ(box.Version->text(), QStringLiteral("Version A2.03"));
  EXPECT_EQ(box.Comments->text(), QStringLiteral("For ZORVO embroidery machine"));
  EXPECT_TRUE(box.OKButton->isDefault());
  formtest::whenModalShows<TAboutBox>([](TAboutBox* modal) { modal->OKButton->click(); });
  EXPECT_EQ(box.exec(), mrOk);
}
