/*
 * Builds the cloth colour dialog: a palette grid on the left and, on the right, the Before and
 * After swatches above OK and Cancel. SetColorCell must come before any pick, because it stores
 * the pointer that a palette click writes through; until then a click only repaints After.
 * changeClothColour chains the steps: it builds the dialog, hands it the cell, centres it over the
 * owner's window and runs it modally.
 */
#include "common/widgets/TdlgChangeBackColor.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/formats/ThreadPalette.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/PaletteGrid.h"

namespace {

constexpr int SwatchSize = 48;

// Wraps one fixed-size swatch in a titled group, adds the group to `into` and returns the swatch
// so that fillSwatch can recolour it later.
QFrame* makeSwatch(const QString& title, const char* name, QWidget* parent, QVBoxLayout* into) {
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(group);
  auto* swatch = new QFrame(group);
  swatch->setObjectName(QString::fromLatin1(name));
  swatch->setFrameShape(QFrame::Box);
  swatch->setFixedSize(SwatchSize, SwatchSize);
  // Without an auto-filled background the Window colour that fillSwatch puts in the palette would
  // never be painted.
  swatch->setAutoFillBackground(true);
  layout->addWidget(swatch, 0, Qt::AlignCenter);
  into->addWidget(group);
  return swatch;
}

// Copies the swatch's palette, changes only its Window role and sets it back, so the swatch's
// other colours stay as they were.
void fillSwatch(QFrame* swatch, std::uint32_t colour) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, toQColor(colour));
  swatch->setPalette(palette);
}

}  // namespace

ClothColourTexts ClothColourTexts::lan() {
  ClothColourTexts t;
  //% "ChangeClothColor"
  t.caption = translatedText(QT_TRID_NOOP("TdlgChangeBackColor.Caption"), "ChangeClothColor");
  //% "Before"
  t.before = translatedText(QT_TRID_NOOP("TdlgChangeBackColor.Before"), "Before");
  //% "After"
  t.after = translatedText(QT_TRID_NOOP("TdlgChangeBackColor.After"), "After");
  //% "OK"
  t.ok = translatedText(QT_TRID_NOOP("TdlgChangeBackColor.btnOk"), "OK");
  //% "Cancel"
  t.cancel = translatedText(QT_TRID_NOOP("TdlgChangeBackColor.btnCancel"), "Cancel");
  return t;
}

TdlgChangeBackColor::TdlgChangeBackColor(QWidget* owner, ClothColourTexts texts) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgChangeBackColor"));
  setWindowTitle(texts.caption);

  pbxColorPalette = new PaletteGrid(this);
  pbxColorPalette->setObjectName(QStringLiteral("pbxColorPalette"));
  // Fixing the grid at its own size hint, together with the fixed-size layout below, keeps the
  // dialog from being resized.
  pbxColorPalette->setFixedSize(pbxColorPalette->sizeHint());
  connect(pbxColorPalette, &PaletteGrid::picked, this, &TdlgChangeBackColor::pbxColorPaletteMouseDown);

  auto* side = new QVBoxLayout;
  shpBefore = makeSwatch(texts.before, "shpBefore", this, side);
  shpAfter = makeSwatch(texts.after, "shpAfter", this, side);
  side->addStretch();
  btnOk = new QPushButton(texts.ok, this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(texts.cancel, this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  side->addWidget(btnOk);
  side->addWidget(btnCancel);
  // The dialog ends with mrOk or mrCancel, and changeClothColour compares exec's result against
  // mrOk.
  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(pbxColorPalette);
  layout->addLayout(side);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Both swatches start with the cell's current colour, so Before keeps showing the old colour after
// later picks change After.
void TdlgChangeBackColor::SetColorCell(std::uint32_t& cell) {
  cell_ = &cell;
  fillSwatch(shpBefore, cell);
  fillSwatch(shpAfter, cell);
}

void TdlgChangeBackColor::pbxColorPaletteMouseDown(int index) {
  // A negative index, or one at or past the palette's end, is ignored and leaves both the cell and
  // After untouched.
  if (index < 0 || index >= static_cast<int>(ThreadPalette.size())) return;
  const ColorRef colour = ThreadPalette[static_cast<std::size_t>(index)];
  // The cell is written at once, before OK, so Cancel does not undo it; with no cell set, only
  // After changes.
  if (cell_) *cell_ = colour;
  fillSwatch(shpAfter, colour);
}

bool changeClothColour(QWidget* owner, std::uint32_t& colour) {
  return changeClothColour(owner, colour, ClothColourTexts::lan());
}

bool changeClothColour(QWidget* owner, std::uint32_t& colour, const ClothColourTexts& texts) {
  TdlgChangeBackColor dialog(owner, texts);
  dialog.SetColorCell(colour);
  // The size has to be final before frameGeometry is read, or the centring below would use the
  // size the dialog had before layout.
  dialog.adjustSize();
  if (owner) {
    QRect frame = dialog.frameGeometry();
    // Centres on the owner's top-level window rather than on the owner widget itself; with no
    // owner the dialog is left where the window system puts it.
    frame.moveCenter(owner->window()->frameGeometry().center());
    dialog.move(frame.topLeft());
  }
  return dialog.exec() == mrOk;
}
