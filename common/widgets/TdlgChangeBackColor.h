#pragma once
// TdlgChangeBackColor, the cloth colour dialog: the thread palette to pick from, with the
// colour before and after the change. A click on a palette cell writes the cell's colour value
// (0x00BBGGRR, not its index) into the caller's colour cell at once and shows it as "After";
// storing it, or putting the old colour back after Cancel, is the caller's.
//
// The texts are parameters, so that each program shows its own; the LAN program's are the
// default.

#include <QDialog>
#include <QString>

#include <cstdint>

class PaletteGrid;
class QFrame;
class QPushButton;

struct ClothColourTexts {
  QString caption;  // "ChangeClothColor"
  QString before;
  QString after;
  QString ok;
  QString cancel;

  // The LAN program's texts, through its translation.
  static ClothColourTexts lan();
};

class TdlgChangeBackColor : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgChangeBackColor(QWidget* owner = nullptr, ClothColourTexts texts = ClothColourTexts::lan());

  // Keeps the cell (it must outlive the dialog's run) and shows its colour as before and after.
  void SetColorCell(std::uint32_t& cell);

  PaletteGrid* pbxColorPalette = nullptr;
  QFrame* shpBefore = nullptr;
  QFrame* shpAfter = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void pbxColorPaletteMouseDown(int index);

  std::uint32_t* cell_ = nullptr;
};

// Picks the cloth colour into `colour` with the LAN program's texts, modally and centred over
// `owner`.
// True on OK. The cell holds the last colour clicked whatever the answer.
bool changeClothColour(QWidget* owner, std::uint32_t& colour);
// The same with a program's own texts.
bool changeClothColour(QWidget* owner, std::uint32_t& colour, const ClothColourTexts& texts);
