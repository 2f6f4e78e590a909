/*
 * Runs the repeat dialog modally over a copy of the header's repeat values held by RepeatControls,
 * then on OK hands them to the policy and updates the caller's repeat-in-use flags. The dialog's
 * own members alias the controls' widgets, so outside code can reach them by the dialog's names.
 * Cancel leaves the caller's data as it was.
 */
#include "common/widgets/params/TRepeatForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"
#include "common/widgets/params/RepeatControls.h"

TRepeatForm::TRepeatForm(QWidget* owner, RepeatDialogData& data, ParameterDialogPolicy policy)
    : QDialog(owner), data_(data), policy_(std::move(policy)), controls_(new RepeatControls(this, RepeatValues(data.header))) {
  setObjectName(QStringLiteral("RepeatForm"));
  // A lone "." or "-." left in an edit then stays, so OK reports missing data instead of storing a
  // value the operator no longer sees.
  controls_->setKeepUnfinished(true);
  //% "Repeat"
  setWindowTitle(translatedText(QT_TRID_NOOP("TRepeatForm.Caption"), "Repeat"));
  gbPiece = controls_->gbPiece;
  tbPieceX = controls_->tbPieceX;
  tbPieceY = controls_->tbPieceY;
  edPieceX = controls_->edPieceX;
  edPieceY = controls_->edPieceY;
  udPieceX = controls_->udPieceX;
  udPieceY = controls_->udPieceY;
  btnPieceReset = controls_->btnPieceReset;
  gbSpace = controls_->gbSpace;
  tbSpaceX = controls_->tbSpaceX;
  tbSpaceY = controls_->tbSpaceY;
  edSpaceX = controls_->edSpaceX;
  edSpaceY = controls_->edSpaceY;
  udSpaceX = controls_->udSpaceX;
  udSpaceY = controls_->udSpaceY;
  Button3 = controls_->Button3;
  gbPriority = controls_->gbPriority;
  rbPriorityX = controls_->rbPriorityX;
  rbPriorityY = controls_->rbPriorityY;
  Button1 = controls_->Button1;

  //% "OK"
  btnRepeatOk = makeButton(this, "btnRepeatOk", translatedText(QT_TRID_NOOP("TRepeatForm.btnRepeatOk"), "OK"));
  //% "Cancel"
  btnRepeatCancel =
      makeButton(this, "btnRepeatCancel", translatedText(QT_TRID_NOOP("TRepeatForm.btnRepeatCancel"), "Cancel"));
  connect(btnRepeatOk, &QPushButton::clicked, this, &TRepeatForm::btnRepeatOkClick);
  connect(btnRepeatCancel, &QPushButton::clicked, this, &TRepeatForm::btnRepeatCancelClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnRepeatOk);
  buttons->addWidget(btnRepeatCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbPiece);
  layout->addWidget(gbSpace);
  layout->addWidget(gbPriority);
  layout->addLayout(buttons);
}

const RepeatValues& TRepeatForm::Values() const { return controls_->values(); }

void TRepeatForm::btnPieceResetClick() { controls_->btnPieceResetClick(); }

void TRepeatForm::Button3Click() { controls_->Button3Click(); }

void TRepeatForm::Button1Click() { controls_->Button1Click(); }

void TRepeatForm::btnRepeatOkClick() {
  // The dialog stays open after the box so the operator can fill the edit in.
  if (controls_->anyEditEmpty()) {
    ShowInformation(this, message(policy_.EmptyMessage(SidecarDialog::Repeat)));
    return;
  }
  // Every edit now shows exactly the value about to be stored.
  controls_->showValues();
  const RepeatValues values = controls_->values();
  // The store's result is not used here; while sidecars are off, the policy runs the lambda
  // straight on the header.
  policy_.Store(this, SidecarDialog::Repeat, data_.header, [&values](SidecarHeader& record) { values.PutInto(record); });
  if (policy_.markChangedAlways) data_.settingsChanged = true;
  // Saved or not, the indicator tells what the record holds.
  UpdateRepeatIndicator();
  done(mrOk);
}

void TRepeatForm::btnRepeatCancelClick() { done(mrCancel); }

void TRepeatForm::UpdateRepeatIndicator() {
  // The in-use state is read from the header after the store, so it reflects whatever the record
  // now holds.
  const bool inUse = RepeatValues::InUse(data_.header);
  data_.repeatUse = inUse;
  data_.repeatUseWord = inUse ? 1 : 0;
}

void TRepeatForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring comes after the base show, once the dialog has its size.
  centreOnMainWindow(this, parentWidget());
}

bool showRepeatDialog(QWidget* viewer, RepeatDialogData& data, const ParameterDialogPolicy& policy) {
  TRepeatForm dialog(viewer, data, policy);
  // True only when the dialog ended with mrOk; any other ending counts as not accepted.
  return dialog.exec() == mrOk;
}
