/*
 * Tests the needle-count options dialog against an in-memory settings store. Each case seeds the
 * NdlNumber entry or leaves it missing, builds a TfrmOptions over that store, and drives its
 * slider, number box and two buttons. It then reads the entry back. Button1 acts as OK and Button2
 * as Cancel, as the mrOk and mrCancel results show. The modal entry point is tested through a
 * callback scheduled to run once the dialog shows.
 */
#include "lan/designs/dialogs/TfrmOptions.h"

#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/widgets/FormSupport.h"
#include "tests/support/FormTestSupport.h"

namespace {

// Reads the raw stored text, so a missing entry gives nullopt rather than a default count.
std::optional<std::string> stored(const SettingsStore& settings) {
  return settings.readText(LanSettings::NdlNumber.section, LanSettings::NdlNumber.name);
}

}  // namespace

// The dialog opens at the stored needle count held to 6..15, missing 15; opening stores nothing.
TEST(TfrmOptions, OpensAtTheStoredCountWithinItsRange) {
  struct Case {
    const char* stored;  // nullptr: missing
    int shown;
  } cases[] = {{nullptr, 15}, {"3", 6}, {"99", 15}, {"8", 8}, {"abc", 15},
               {"123456789012345678901234567890", 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    MemorySettingsStore settings;
    if (c.stored) settings.writeText(LanSettings::NdlNumber.section, LanSettings::NdlNumber.name, c.stored);
    TfrmOptions dialog(nullptr, settings);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "frmOptions");
    EXPECT_EQ(dialog.tbNeedleType->value(), c.shown);
    EXPECT_EQ(dialog.edNeedleType->value(), c.shown);
    EXPECT_EQ(dialog.tbNeedleType->minimum(), 6);
    EXPECT_EQ(dialog.tbNeedleType->maximum(), 15);
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), mrCancel);
    // After Cancel the stored text must equal what was seeded, even invalid texts such as "abc",
    // so opening neither rewrites nor normalises the entry.
    EXPECT_EQ(stored(settings), c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
  }
}

// Slider and number box move together; OK stores the count, Cancel stores nothing.
TEST(TfrmOptions, OkStoresTheCountAndCancelNothing) {
  // One store is shared by the four blocks in order, so each block starts from what the previous
  // OK stored: nothing after the first block, then "8", then "12".
  MemorySettingsStore settings;
  {
    TfrmOptions dialog(nullptr, settings);
    dialog.show();
    dialog.tbNeedleType->setFocus();
    // A missing entry opens at 15, and each Left press lowers the slider by one, so seven presses
    // give 8.
    for (int i = 0; i < 7; ++i) QTest::keyClick(dialog.tbNeedleType, Qt::Key_Left);  // 15 -> 8
    EXPECT_EQ(dialog.tbNeedleType->value(), 8);
    EXPECT_EQ(dialog.edNeedleType->value(), 8);
    dialog.Button2->click();
    EXPECT_FALSE(stored(settings).has_value());
  }
  {
    TfrmOptions dialog(nullptr, settings);
    dialog.show();
    dialog.tbNeedleType->setValue(8);
    EXPECT_EQ(dialog.edNeedleType->value(), 8);
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(stored(settings), "8");
  }
  {
    // Typed into the number box: the slider follows; beyond the range the box keeps to it.
    TfrmOptions dialog(nullptr, settings);
    dialog.show();
    // This 8 was stored by the previous block's OK.
    EXPECT_EQ(dialog.edNeedleType->value(), 8);
    dialog.edNeedleType->setFocus();
    dialog.edNeedleType->selectAll();
    QTest::keyClicks(dialog.edNeedleType, "12");
    dialog.Button1->click();
    EXPECT_EQ(dialog.tbNeedleType->value(), 12);
    EXPECT_EQ(stored(settings), "12");
  }
  {
    TfrmOptions dialog(nullptr, settings);
    dialog.show();
    dialog.edNeedleType->setFocus();
    dialog.edNeedleType->selectAll();
    QTest::keyClicks(dialog.edNeedleType, "19");
    dialog.Button1->click();
    const std::optional<std::string> value = stored(settings);
    ASSERT_TRUE(value.has_value());
    // For "19" only the 6..15 range is checked, not which end the box keeps to.
    const int count = std::stoi(*value);
    EXPECT_GE(count, 6);
    EXPECT_LE(count, 15);
  }
}

// The modal entry point: true only after OK.
TEST(TfrmOptions, ShowNeedleCountOptionsRunsModally) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    MemorySettingsStore settings;
    // The callback runs when the modal dialog appears, and ran records that it did, so a dialog
    // that never showed fails the test.
    auto ran = formtest::whenModalShows<TfrmOptions>([&](TfrmOptions* dialog) {
      dialog->tbNeedleType->setValue(10);
      (ok ? dialog->Button1 : dialog->Button2)->click();
    });
    EXPECT_EQ(showNeedleCountOptions(nullptr, settings), ok);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(stored(settings), ok ? std::optional<std::string>("10") : std::nullopt);
  }
}
