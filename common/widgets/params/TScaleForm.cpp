/*
 * Builds the Adjust dialog around an AdjustControls object, which creates the scale, angle, width
 * and conversion controls and keeps the work values, starting from the values read out of
 * data.header. The dialog only lays those controls out, adds OK and Cancel and forwards the reset
 * buttons to the controls object. OK refuses to close while an edit is empty. Otherwise it hands
 * the policy's Store a callback that puts the values into the record, then sets the settings flag
 * and the adjust indicator and closes with mrOk. Cancel closes with mrCancel and touches neither
 * data_ nor the record.
 */
#include "common/widgets/params/TScaleForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/AdjustControls.h"
#include "common/widgets/params/ParameterWidgets.h"

TScaleForm::TScaleForm(QWidget* owner, AdjustDialogData& data, ParameterDialogPolicy policy)
    : QDialog(owner), data_(data), policy_(std::move(policy)), controls_(new AdjustControls(this, AdjustValues(data.header))) {
  setObjectName(QStringLiteral("ScaleForm"));
  controls_->setKeepUnfinished(true);
  //% "Adjust"
  setWindowTitle(translatedText(QT_TRID_NOOP("TScaleForm.Caption"), "Adjust"));
  // The public pointers alias the widgets the controls object made, so the dialog's names reach
  // the same widgets; the controls object keeps their behaviour.
  gbScale = controls_->gbScale;
  tbXScale = controls_->tbXScale;
  tbYScale = controls_->tbYScale;
  edXScale = controls_->edXScale;
  edYScale = controls_->edYScale;
  UpDown1 = controls_->UpDown1;
  UpDown2 = controls_->UpDown2;
  btnScaleReset = controls_->btnScaleReset;
  gbAngle = controls_->gbAngle;
  tbAngle = controls_->tbAngle;
  edAngle = controls_->edAngle;
  UpDown3 = controls_->UpDown3;
  btnAngleReset = controls_->btnAngleReset;
  gbWidth = controls_->gbWidth;
  tbWidth = controls_->tbWidth;
  edWidth = controls_->edWidth;
  UpDown4 = controls_->UpDown4;
  btnWidthReset = controls_->btnWidthReset;
  gbConvert = controls_->gbConvert;
  rbConv = controls_->rbConv;
  imgConv = controls_->imgConv;
  btnConvertReset = controls_->btnConvertReset;

  //% "OK"
  btnAdjustOK = makeButton(this, "btnAdjustOK", translatedText(QT_TRID_NOOP("TScaleForm.btnAdjustOK"), "OK"));
  //% "Cancel"
  btnAdjustCancel =
      makeButton(this, "btnAdjustCancel", translatedText(QT_TRID_NOOP("TScaleForm.btnAdjustCancel"), "Cancel"));
  connect(btnAdjustOK, &QPushButton::clicked, this, &TScaleForm::btnAdjustOKClick);
  connect(btnAdjustCancel, &QPushButton::clicked, this, &TScaleForm::btnAdjustCancelClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnAdjustOK);
  buttons->addWidget(btnAdjustCancel);

  // Top to bottom: scale, angle, width, conversion, then the OK/Cancel row.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbScale);
  layout->addWidget(gbAngle);
  layout->addWidget(gbWidth);
  layout->addWidget(gbConvert);
  layout->addLayout(buttons);
}

const AdjustValues& TScaleForm::Values() const { return controls_->values(); }

void TScaleForm::btnScaleResetClick() { controls_->btnScaleResetClick(); }

void TScaleForm::btnAngleResetClick() { controls_->btnAngleResetClick(); }

void TScaleForm::btnWidthResetClick() { controls_->btnWidthResetClick(); }

void TScaleForm::btnConvertResetClick() { controls_->btnConvertResetClick(); }

void TScaleForm::btnAdjustOKClick() {
  // An empty edit has no value to store, so the policy's message for this dialog is shown and the
  // dialog stays open for the operator to finish.
  if (controls_->anyEditEmpty()) {
    ShowInformation(this, message(policy_.EmptyMessage(SidecarDialog::Adjust)));
    return;
  }
  // The controls are redrawn from the work values before the copy is taken, so what the operator
  // sees when the dialog closes is what goes to Store.
  controls_->showValues();
  // A local copy, so the callback captures one fixed set of values for the whole Store call.
  const AdjustValues values = controls_->values();
  // settingsChanged is set when Store reports success, or whenever the policy's markChangedAlways
  // is on; a failed store with that flag off leaves it as it was.
  if (policy_.Store(this, SidecarDialog::Adjust, data_.header, [&values](SidecarHeader& record) { values.PutInto(record); }) ||
      policy_.markChangedAlways)
    data_.settingsChanged = true;
  // Saved or not, the indicator tells what the record holds.
  UpdateScaleIndicator();
  done(mrOk);
}

void TScaleForm::btnAdjustCancelClick() { done(mrCancel); }

// Reads the record, not the dialog's work values, so a change that Store did not put into
// data_.header does not turn the cell on.
void TScaleForm::UpdateScaleIndicator() { data_.adjustUseWord = AdjustValues::InUse(data_.header) ? 1 : 0; }

void TScaleForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The base showEvent runs first so the dialog has its size before it is centred.
  centreOnMainWindow(this, parentWidget());
}

// A stack dialog run modally; anything but OK, including closing the window, gives false.
bool showAdjustDialog(QWidget* viewer, AdjustDialogData& data, const ParameterDialogPolicy& policy) {
  TScaleForm dialog(viewer, data, policy);
  return dialog.exec() == mrOk;
}
