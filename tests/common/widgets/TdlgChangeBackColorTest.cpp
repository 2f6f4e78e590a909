#include "common/widgets/TdlgChangeBackColor.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>

#include "common/formats/ThreadPalette.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/PaletteGrid.h"
#include "tests/support/FormTestSupport.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t DarkRed = 0x00007F;  // palette cell 16

// The colour a swatch shows, as 0x00BBGGRR.
std::uint32_t shown(const QFrame* swatch) {
  const QColor c = swatch->palette().color(QPalette::Window);
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

// Clicks palette cell `index` of the dialog's grid with the mouse.
void clickCell(TdlgChangeBackColor& dialog, int index) {
  PaletteGrid* grid = dialog.pbxColorPalette;
  const PaletteGridGeometry g = paletteGridGeometry(grid->width(), grid->height());
  ASSERT_TRUE(g.HasCells());
  const QPoint centre(g.left + (index % 16) * g.cellWidth + g.cellWidth / 2,
                      g.top + (index / 16) * g.cellHeight + g.cellHeight / 2);
  QTest::mouseClick(grid, Qt::LeftButton, {}, centre);
}

}  // namespace

// Both swatches start with the cell's colour; a click writes the palette value (not the index)
// into the cell at once and shows it as "After".
TEST(TdlgChangeBackColor, AClickWritesThePaletteValue) {
  std::uint32_t cell = White;
  TdlgChangeBackColor dialog;
  EXPECT_EQ(dialog.windowTitle(), "ChangeClothColor");
  dialog.SetColorCell(cell);
  dialog.show();
  EXPECT_EQ(shown(dialog.shpBefore), White);
  EXPECT_EQ(shown(dialog.shpAfter), White);
  clickCell(dialog, 16);
  EXPECT_EQ(cell, DarkRed);
  EXPECT_EQ(shown(dialog.shpAfter), DarkRed);
  EXPECT_EQ(shown(dialog.shpBefore), White);
  clickCell(dialog, 21);
  EXPECT_EQ(cell, 0x0000E0u);  // 21: red 0xE0
}

// The modal entry point returns OK or Cancel; the cell keeps the last click either way.
TEST(TdlgChangeBackColor, ChangeClothColourAnswersOkOrCancel) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    std::uint32_t cell = White;
    auto ran = formtest::whenModalShows<TdlgChangeBackColor>([&](TdlgChangeBackColor* dialog) {
      clickCell(*dialog, 16);
      (ok ? dialog->btnOk : dialog->btnCancel)->click();
    });
    EXPECT_EQ(changeClothColour(nullptr, cell), ok);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(cell, DarkRed);
  }
}

// Another program hands in texts of its own.
TEST(TdlgChangeBackColor, TextsAreTheCallers) {
  ClothColourTexts texts = ClothColourTexts::lan();
  texts.caption = "Stofffarbe";
  texts.ok = "Gut";
  TdlgChangeBackColor dialog(nullptr, texts);
  EXPECT_EQ(dialog.windowTitle(), "Stofffarbe");
  EXPECT_EQ(dialog.btnOk->text(), "Gut");
  EXPECT_EQ(dialog.btnCancel->text(), "Cancel");
}
