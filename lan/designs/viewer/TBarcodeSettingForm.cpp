/*
 * Builds the barcode setting dialog from twelve radio buttons in one button group and an extension
 * check box, then moves the choice between the dialog and the open viewer. The constructor builds
 * the controls and then calls FormCreate, which copies the viewer's barcode type and extension
 * flag into them. done runs FormCloseQuery before closing, which copies both back. Each step reads
 * TViewForm::ViewForm at that moment and does nothing when it is null.
 */
#include "lan/designs/viewer/TBarcodeSettingForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/widgets/Messages.h"
#include "lan/designs/viewer/TViewForm.h"

// Starts null; nothing in this file assigns it.
TBarcodeSettingForm* TBarcodeSettingForm::BarcodeSettingForm = nullptr;

namespace {
// In the order of the barcode types.
constexpr const char* TypeItems[] = {"JAN", "UPC",  "CODE-39",  "NW-7",     "ITF",     "CTF",
                                     "IATA", "MATRIX", "NEC", "CUSTOMER", "CODE-128", "CODE-93"};
}  // namespace

TBarcodeSettingForm::TBarcodeSettingForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("BarcodeSettingForm"));
  //% "Barcode setting"
  setWindowTitle(translatedText(QT_TRID_NOOP("TBarcodeSettingForm.Caption"), "Barcode setting"));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPixelSize(11);
  setFont(tahoma);

  auto* layout = new QVBoxLayout(this);
  //% "Barcode type"
  BarcodeType = new QGroupBox(translatedText(QT_TRID_NOOP("TBarcodeSettingForm.BarcodeType"), "Barcode type"), this);
  BarcodeType->setObjectName(QStringLiteral("BarcodeType"));
  BarcodeTypeItems = new QButtonGroup(this);
  auto* items = new QGridLayout(BarcodeType);
  int id = 0;
  // A button's id is its index in TypeItems, so checkedId() gives the barcode type number
  // directly.
  for (const char* item : TypeItems) {
    auto* button = new QRadioButton(QString::fromLatin1(item), BarcodeType);
    BarcodeTypeItems->addButton(button, id);
    // Six rows per column: ids 0..5 fill column 0 and ids 6..11 fill column 1. For example, id 8
    // (MATRIX) lands at row 2, column 1.
    items->addWidget(button, id % 6, id / 6);
    ++id;
  }
  // CODE-39 (id 2) is the default and stays checked when no viewer is open.
  BarcodeTypeItems->button(2)->setChecked(true);
  layout->addWidget(BarcodeType);
  //% "including extension"
  AddExt_ChkBox = new QCheckBox(
      translatedText(QT_TRID_NOOP("TBarcodeSettingForm.AddExt_ChkBox"), "including extension"), this);
  AddExt_ChkBox->setObjectName(QStringLiteral("AddExt_ChkBox"));
  layout->addWidget(AddExt_ChkBox);
  // The dialog takes exactly the size its contents need and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Must run after the buttons and check box exist, since it sets both.
  FormCreate();
}

// checkedId gives -1 when no button is checked; the constructor checks one.
int TBarcodeSettingForm::ItemIndex() const { return BarcodeTypeItems->checkedId(); }

void TBarcodeSettingForm::FormCreate() {
  TViewForm* viewer = TViewForm::ViewForm;
  if (!viewer) return;
  // A type outside 0..11 has no button, so the null test keeps the current choice instead of
  // dereferencing null.
  if (QAbstractButton* item = BarcodeTypeItems->button(viewer->BarcodeType())) item->setChecked(true);
  AddExt_ChkBox->setChecked(viewer->BarcodeWithExtension());
}

void TBarcodeSettingForm::FormCloseQuery() {
  TViewForm* viewer = TViewForm::ViewForm;
  if (!viewer) return;
  viewer->SetBarcodeType(ItemIndex());
  viewer->SetBarcodeWithExtension(AddExt_ChkBox->isChecked());
}

// Every way of closing (the window's close button, Escape) stores the choice.
void TBarcodeSettingForm::done(int result) {
  // The choice is stored before closing whatever the result code, so every way out saves alike.
  FormCloseQuery();
  QDialog::done(result);
}
