/*
 * Builds the Offset dialog: X and Y edits over an OffsetValues work copy read from data.header, a
 * range label, Reset, OK and Cancel. connectOffsetEdits ties both edits to values_ and calls
 * showValues back with keepEmptied set, so what the operator types updates the work values while
 * an edit they empty stays empty. OK refuses while an edit is empty. Otherwise it redraws both
 * edits and hands a copy of the values to the policy's Store, then sets the settings flag and the
 * offset indicator and closes with mrOk. Cancel closes with mrCancel and touches neither data_ nor
 * the record.
 */
#include "common/widgets/params/TfrmOffset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"

TfrmOffset::TfrmOffset(QWidget* owner, OffsetDialogData& data, ParameterDialogPolicy policy)
    : QDialog(owner), data_(data), policy_(std::move(policy)), values_(data.header) {
  setObjectName(QStringLiteral("frmOffset"));
  //% "Offset"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmOffset.Caption"), "Offset"));
  edOfsX = makeEdit(this, "edOfsX", 6, 64);
  edOfsY = makeEdit(this, "edOfsY", 6, 64);
  // The callback redraws the edits with keepEmptied on, so an edit the operator emptied is not
  // refilled while they are still working in it.
  connectOffsetEdits(this, edOfsX, edOfsY, values_, [this] { showValues(nullptr, true); });
  //% "Reset"
  btnOffsetReset = makeButton(this, "btnOffsetReset", translatedText(QT_TRID_NOOP("TfrmOffset.btnOffsetReset"), "Reset"));
  //% "Ok"
  btnOffsetOk = makeButton(this, "btnOffsetOk", translatedText(QT_TRID_NOOP("TfrmOffset.btnOffsetOk"), "Ok"));
  // As the default button, OK is clicked by Return in either edit.
  btnOffsetOk->setDefault(true);
  //% "Cancel"
  btnOffsetCancel =
      makeButton(this, "btnOffsetCancel", translatedText(QT_TRID_NOOP("TfrmOffset.btnOffsetCancel"), "Cancel"));
  connect(btnOffsetReset, &QPushButton::clicked, this, &TfrmOffset::btnOffsetResetClick);
  connect(btnOffsetOk, &QPushButton::clicked, this, &TfrmOffset::btnOffsetOkClick);
  connect(btnOffsetCancel, &QPushButton::clicked, this, &TfrmOffset::btnOffsetCancelClick);

  auto* grid = new QGridLayout;
  //% "-999.9 - +999.9mm"
  grid->addWidget(new QLabel(translatedText(QT_TRID_NOOP("TfrmOffset.lbOffsetRange"), "-999.9 - +999.9mm"), this), 0, 1);
  lbOfsX = new QLabel(QStringLiteral("X"), this);
  lbOfsY = new QLabel(QStringLiteral("Y"), this);
  lbOfsX->setBuddy(edOfsX);
  lbOfsY->setBuddy(edOfsY);
  grid->addWidget(lbOfsX, 1, 0);
  grid->addWidget(edOfsX, 1, 1);
  grid->addWidget(lbOfsY, 2, 0);
  grid->addWidget(edOfsY, 2, 1);
  grid->addWidget(btnOffsetReset, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOffsetOk);
  buttons->addWidget(btnOffsetCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // Fills both edits from the values read from the record, so the dialog opens showing them.
  showValues();
}

void TfrmOffset::showValues(QLineEdit* typing, bool keepEmptied) {
  // The edit being typed into is skipped, so its text and cursor are not replaced under the
  // operator.
  if (edOfsX != typing) showEditValue(edOfsX, values_.OffsetText(Axis::X), keepEmptied, true);
  if (edOfsY != typing) showEditValue(edOfsY, values_.OffsetText(Axis::Y), keepEmptied, true);
}

void TfrmOffset::btnOffsetResetClick() {
  // Reset changes only the work values; the record is untouched until OK.
  values_.Reset();
  showValues();
}

void TfrmOffset::btnOffsetOkClick() {
  // An empty edit has no value to store; the policy's message is shown and the dialog stays open.
  if (editHoldsNoValue(edOfsX) || editHoldsNoValue(edOfsY)) {
    ShowInformation(this, message(policy_.EmptyMessage(SidecarDialog::Offset)));
    return;
  }
  // The redraw without keepEmptied makes both edits show the values that are about to be stored.
  showValues();
  // A local copy, so the callback captures one fixed set of values for the whole Store call.
  const OffsetValues values = values_;
  // settingsChanged is set when Store reports success, or whenever markChangedAlways is on; a
  // failed store with that flag off leaves it as it was.
  if (policy_.Store(this, SidecarDialog::Offset, data_.header, [&values](SidecarHeader& record) { values.PutInto(record); }) ||
      policy_.markChangedAlways)
    data_.settingsChanged = true;
  // Saved or not, the indicator tells what the record holds.
  UpdateOffsetIndicator();
  done(mrOk);
}

void TfrmOffset::btnOffsetCancelClick() { done(mrCancel); }

// Taken from the record, not from values_, so offsets that did not reach data_.header do not turn
// the cell on.
void TfrmOffset::UpdateOffsetIndicator() { data_.offsetUse = OffsetValues::InUse(data_.header); }

void TfrmOffset::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
}

// A stack dialog run modally; anything but OK gives false.
bool showOffsetDialog(QWidget* viewer, OffsetDialogData& data, const ParameterDialogPolicy& policy) {
  TfrmOffset dialog(viewer, data, policy);
  return dialog.exec() == mrOk;
}
