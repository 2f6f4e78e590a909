#pragma once
// TfrmOffset, "Offset": where the machine starts the design, X and Y in -999.9..999.9 mm (kept
// in tenths). OK saves both into the design's sidecar at once, marks the design's settings
// changed when the file was written, and shows the viewer's offset indicator as the record then
// says; Cancel leaves the record and the file alone.

#include <QDialog>

#include "common/formats/DesignDialogData.h"
#include "common/formats/ParameterModels.h"

class QLineEdit;
class QPushButton;

class TfrmOffset : public QDialog {
  Q_OBJECT

 public:
  // `data` must outlive the dialog; the dialog opens with the values of data.header.
  TfrmOffset(QWidget* owner, OffsetDialogData& data);

  const OffsetValues& Values() const { return values_; }

  void btnOffsetResetClick();
  void btnOffsetOkClick();
  void btnOffsetCancelClick();
  // Shows the viewer's offset cell as the record says.
  void UpdateOffsetIndicator();

  QLineEdit* edOfsX = nullptr;
  QLineEdit* edOfsY = nullptr;
  QPushButton* btnOffsetReset = nullptr;
  QPushButton* btnOffsetOk = nullptr;
  QPushButton* btnOffsetCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Every control shows its value, except the edit being typed into; with `keepEmptied` (while
  // the operator types or leaves an edit) an emptied edit stays empty.
  void showValues(QLineEdit* typing = nullptr, bool keepEmptied = false);

  OffsetDialogData& data_;
  OffsetValues values_;
};

// Shows the dialog modally over the viewer; true when OK closed it.
bool showOffsetDialog(QWidget* viewer, OffsetDialogData& data);
