#pragma once
// TRepeatForm, "Repeat": how often the design is sewn side by side (pieces in X and Y, 1..30),
// the spacing between the pieces (-999.9..999.9 mm, kept in tenths) and which axis comes
// first. OK hands the values to the program's store (see ParameterDialogPolicy) and shows the
// repeat indicator as the record then says; Cancel leaves the record and the file alone.
//
// An axis with one piece has no spacing: it is 0 and its edit, track bar and arrows are off.

#include <QDialog>

#include "common/formats/DesignDialogData.h"
#include "common/formats/ParameterModels.h"
#include "common/widgets/params/ParameterDialogPolicy.h"

class QGroupBox;
class RepeatControls;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class UpDownButtons;

class TRepeatForm : public QDialog {
  Q_OBJECT

 public:
  // `data` must outlive the dialog; the dialog opens with the values of data.header.
  TRepeatForm(QWidget* owner, RepeatDialogData& data, ParameterDialogPolicy policy);

  const RepeatValues& Values() const;

  void btnPieceResetClick();
  void Button3Click();  // spacing "Default"
  void Button1Click();  // priority "Default"
  void btnRepeatOkClick();
  void btnRepeatCancelClick();
  // Shows the viewer's repeat cells as the record says.
  void UpdateRepeatIndicator();

  QGroupBox* gbPiece = nullptr;
  QSlider* tbPieceX = nullptr;
  QSlider* tbPieceY = nullptr;
  QLineEdit* edPieceX = nullptr;
  QLineEdit* edPieceY = nullptr;
  UpDownButtons* udPieceX = nullptr;
  UpDownButtons* udPieceY = nullptr;
  QPushButton* btnPieceReset = nullptr;
  QGroupBox* gbSpace = nullptr;
  QSlider* tbSpaceX = nullptr;
  QSlider* tbSpaceY = nullptr;
  QLineEdit* edSpaceX = nullptr;
  QLineEdit* edSpaceY = nullptr;
  UpDownButtons* udSpaceX = nullptr;
  UpDownButtons* udSpaceY = nullptr;
  QPushButton* Button3 = nullptr;
  QGroupBox* gbPriority = nullptr;
  QRadioButton* rbPriorityX = nullptr;
  QRadioButton* rbPriorityY = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btnRepeatOk = nullptr;
  QPushButton* btnRepeatCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  RepeatDialogData& data_;
  ParameterDialogPolicy policy_;
  RepeatControls* controls_;
};

// Shows the dialog modally over the viewer; true when OK closed it.
bool showRepeatDialog(QWidget* viewer, RepeatDialogData& data, const ParameterDialogPolicy& policy);
