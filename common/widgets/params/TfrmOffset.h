#pragma once
// TfrmOffset, "Offset": where the machine starts the design, X and Y in -999.9..999.9 mm (kept
// in tenths). OK hands both to the program's store (see ParameterDialogPolicy; while sidecars
// are not in use the record stays as it is), marks the design's settings changed as the policy
// says, and shows the offset indicator as the record then says; Cancel leaves the record and
// the file alone.

#include <QDialog>

#include "common/formats/DesignDialogData.h"
#include "common/formats/ParameterModels.h"
#include "common/widgets/params/ParameterDialogPolicy.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmOffset : public QDialog {
  Q_OBJECT

 public:
  // `data` must outlive the dialog; the dialog opens with the values of data.header.
  TfrmOffset(QWidget* owner, OffsetDialogData& data, ParameterDialogPolicy policy);

  const OffsetValues& Values() const { return values_; }

  void btnOffsetResetClick();
  void btnOffsetOkClick();
  void btnOffsetCancelClick();
  // Shows the viewer's offset cell as the record says.
  void UpdateOffsetIndicator();

  QLabel* lbOfsX = nullptr;
  QLabel* lbOfsY = nullptr;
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
  ParameterDialogPolicy policy_;
  OffsetValues values_;
};

// Shows the dialog modally over the viewer; true when OK closed it.
bool showOffsetDialog(QWidget* viewer, OffsetDialogData& data, const ParameterDialogPolicy& policy);
