#pragma once
// TBarcodeSettingForm, the barcode setting dialog: the kind of the viewer's file-name barcode
// and whether the name keeps its extension. The choice lives in the open viewer
// (TViewForm::ViewForm): the dialog shows it when it opens and stores it back whenever it
// closes (it has no Cancel); with no viewer open it stores nothing.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;

class TBarcodeSettingForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBarcodeSettingForm(QWidget* owner = nullptr);

  // The dialog while the viewer shows it.
  static TBarcodeSettingForm* BarcodeSettingForm;

  QGroupBox* BarcodeType = nullptr;
  QButtonGroup* BarcodeTypeItems = nullptr;  // ids 0..11 are the barcode types
  QCheckBox* AddExt_ChkBox = nullptr;

  int ItemIndex() const;

  void done(int result) override;

 private:
  void FormCreate();
  void FormCloseQuery();
};
