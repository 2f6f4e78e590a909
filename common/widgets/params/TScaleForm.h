#pragma once
// TScaleForm, "Adjust": the design's scale in X and Y (50..200 %), its angle (-359..359
// degrees), the width change of its satin stitches (-1.0..1.0 mm, kept in tenths) and its
// conversion (one of eight turned or mirrored forms, shown as the letter P). OK hands the
// values to the program's store (see ParameterDialogPolicy), marks the design's settings
// changed as the policy says, and shows the adjust indicator as the record then says; Cancel
// leaves the record and the file alone.

#include <QDialog>

#include <array>

#include "common/formats/DesignDialogData.h"
#include "common/formats/ParameterModels.h"
#include "common/widgets/params/ParameterDialogPolicy.h"

class AdjustControls;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class UpDownButtons;

class TScaleForm : public QDialog {
  Q_OBJECT

 public:
  // `data` must outlive the dialog; the dialog opens with the values of data.header.
  TScaleForm(QWidget* owner, AdjustDialogData& data, ParameterDialogPolicy policy);

  const AdjustValues& Values() const;

  void btnScaleResetClick();
  void btnAngleResetClick();
  void btnWidthResetClick();
  void btnConvertResetClick();
  void btnAdjustOKClick();
  void btnAdjustCancelClick();
  // Shows the viewer's adjust cell as the record says.
  void UpdateScaleIndicator();

  QGroupBox* gbScale = nullptr;
  QSlider* tbXScale = nullptr;
  QSlider* tbYScale = nullptr;
  QLineEdit* edXScale = nullptr;
  QLineEdit* edYScale = nullptr;
  UpDownButtons* UpDown1 = nullptr;
  UpDownButtons* UpDown2 = nullptr;
  QPushButton* btnScaleReset = nullptr;
  QGroupBox* gbAngle = nullptr;
  QSlider* tbAngle = nullptr;
  QLineEdit* edAngle = nullptr;
  UpDownButtons* UpDown3 = nullptr;
  QPushButton* btnAngleReset = nullptr;
  QGroupBox* gbWidth = nullptr;
  QSlider* tbWidth = nullptr;
  QLineEdit* edWidth = nullptr;
  UpDownButtons* UpDown4 = nullptr;
  QPushButton* btnWidthReset = nullptr;
  QGroupBox* gbConvert = nullptr;
  std::array<QRadioButton*, AdjustValues::Conversions> rbConv{};
  std::array<QLabel*, AdjustValues::Conversions> imgConv{};
  QPushButton* btnConvertReset = nullptr;
  QPushButton* btnAdjustOK = nullptr;
  QPushButton* btnAdjustCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  AdjustDialogData& data_;
  ParameterDialogPolicy policy_;
  AdjustControls* controls_;
};

// Shows the dialog modally over the viewer; true when OK closed it.
bool showAdjustDialog(QWidget* viewer, AdjustDialogData& data, const ParameterDialogPolicy& policy);
