/*
 * Edits the repeat settings of a design: piece counts and spacing on each of the X and Y axes, and
 * a priority. All of them live in values_, a RepeatValues built from the record's header. Every
 * control writes into values_ and then calls showValues, which pushes values_ back into all
 * controls, so values_ is the only state the sliders, edits and arrows share. OK refuses empty
 * edits, saves values_ into the sidecar through saveDialogParameters and refreshes the caller's
 * repeat indicator. Cancel saves nothing. showRepeatDialog runs the dialog modally.
 */
#include "lan/designs/params/TRepeatForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/designs/params/ParameterSave.h"
#include "lan/designs/params/ParameterWidgets.h"

// values_ starts from the caller's header, and the save on OK is the only step here that writes it
// back.
TRepeatForm::TRepeatForm(QWidget* owner, RepeatDialogData& data)
    : QDialog(owner), data_(data), values_(data.header) {
  setObjectName(QStringLiteral("RepeatForm"));
  //% "Repeat"
  setWindowTitle(translatedText(QT_TRID_NOOP("TRepeatForm.Caption"), "Repeat"));
  // All three groups must exist before showValues below, which touches controls of every group.
  createPieces();
  createSpacing();
  createPriority();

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
  showValues();
}

void TRepeatForm::createPieces() {
  //% "Piece"
  gbPiece = new QGroupBox(translatedText(QT_TRID_NOOP("TRepeatForm.gbPiece"), "Piece"), this);
  gbPiece->setObjectName(QStringLiteral("gbPiece"));
  // Pieces run from RepeatValues::MinPieces to MaxPieces on the bars and the arrows alike.
  tbPieceX = makeTrackBar(gbPiece, "tbPieceX", RepeatValues::MinPieces, RepeatValues::MaxPieces, 5);
  tbPieceY = makeTrackBar(gbPiece, "tbPieceY", RepeatValues::MinPieces, RepeatValues::MaxPieces, 5);
  edPieceX = makeEdit(gbPiece, "edPieceX", 2, 48);
  edPieceY = makeEdit(gbPiece, "edPieceY", 2, 48);
  udPieceX = makeArrows(gbPiece, "udPieceX", RepeatValues::MinPieces, RepeatValues::MaxPieces);
  udPieceY = makeArrows(gbPiece, "udPieceY", RepeatValues::MinPieces, RepeatValues::MaxPieces);
  //% "Default"
  btnPieceReset = makeButton(gbPiece, "btnPieceReset", translatedText(QT_TRID_NOOP("TRepeatForm.btnPieceReset"), "Default"));

  for (const Axis axis : {Axis::X, Axis::Y}) {
    QSlider* bar = axis == Axis::X ? tbPieceX : tbPieceY;
    QLineEdit* edit = axis == Axis::X ? edPieceX : edPieceY;
    UpDownButtons* arrows = axis == Axis::X ? udPieceX : udPieceY;
    // Moving the bar stores its position. showValues sets the bars with their signals blocked, so
    // this does not fire again.
    connect(bar, &QSlider::valueChanged, this, [this, axis](int position) {
      values_.SetPieces(axis, position);
      showValues();
    });
    // Typed text goes to values_, which may return a replacement text. showValues is then told to
    // leave this edit alone, so the operator's typing is not overwritten.
    connect(edit, &QLineEdit::textChanged, this, [this, axis, edit](const QString& text) {
      const EditTextChange change = values_.EditPieces(axis, text.toStdString());
      if (change.text) showEditText(edit, *change.text);
      showValues(edit, true);
    });
    // Leaving an edit redraws every edit from values_, including the one just left.
    connect(edit, &QLineEdit::editingFinished, this, [this] { showValues(nullptr, true); });
    // For pieces, the arrows' new position is taken as the count.
    connect(arrows, &UpDownButtons::stepped, this, [this, axis](int, int position) {
      values_.SetPieces(axis, position);
      showValues();
    });
  }
  connect(btnPieceReset, &QPushButton::clicked, this, &TRepeatForm::btnPieceResetClick);

  auto* grid = new QGridLayout(gbPiece);
  //% "1 - 30piece"
  grid->addWidget(new QLabel(translatedText(QT_TRID_NOOP("TRepeatForm.lbPieceRange"), "1 - 30piece"), gbPiece), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("X"), gbPiece), 1, 0);
  grid->addWidget(tbPieceX, 1, 1);
  grid->addWidget(edPieceX, 1, 2);
  grid->addWidget(udPieceX, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Y"), gbPiece), 2, 0);
  grid->addWidget(tbPieceY, 2, 1);
  grid->addWidget(edPieceY, 2, 2);
  grid->addWidget(udPieceY, 2, 3);
  grid->addWidget(btnPieceReset, 3, 2, 1, 2);
}

void TRepeatForm::createSpacing() {
  //% "Space"
  gbSpace = new QGroupBox(translatedText(QT_TRID_NOOP("TRepeatForm.gbSpace"), "Space"), this);
  gbSpace->setObjectName(QStringLiteral("gbSpace"));
  // The spacing bars and arrows cover -SpaceLimit to +SpaceLimit, so negative spacing is included.
  const int limit = RepeatValues::SpaceLimit;
  tbSpaceX = makeTrackBar(gbSpace, "tbSpaceX", -limit, limit, 100);
  tbSpaceX->setSingleStep(100);
  tbSpaceY = makeTrackBar(gbSpace, "tbSpaceY", -limit, limit, 100);
  edSpaceX = makeEdit(gbSpace, "edSpaceX", 6, 64);
  edSpaceY = makeEdit(gbSpace, "edSpaceY", 6, 64);
  udSpaceX = makeArrows(gbSpace, "udSpaceX", -limit, limit);
  udSpaceY = makeArrows(gbSpace, "udSpaceY", -limit, limit);
  //% "Default"
  Button3 = makeButton(gbSpace, "Button3", translatedText(QT_TRID_NOOP("TRepeatForm.Button3"), "Default"));

  for (const Axis axis : {Axis::X, Axis::Y}) {
    QSlider* bar = axis == Axis::X ? tbSpaceX : tbSpaceY;
    QLineEdit* edit = axis == Axis::X ? edSpaceX : edSpaceY;
    UpDownButtons* arrows = axis == Axis::X ? udSpaceX : udSpaceY;
    connect(bar, &QSlider::valueChanged, this, [this, axis](int position) {
      values_.SetSpace(axis, position);
      showValues();
    });
    connect(edit, &QLineEdit::textChanged, this, [this, axis, edit](const QString& text) {
      const EditTextChange change = values_.EditSpace(axis, text.toStdString());
      if (change.text) showEditText(edit, *change.text);
      showValues(edit, true);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this] { showValues(nullptr, true); });
    // The arrows step the spacing by one tenth.
    connect(arrows, &UpDownButtons::stepped, this, [this, axis](int direction, int) {
      // Only the arrow's direction is used; the position argument is ignored.
      values_.StepSpace(axis, direction);
      showValues();
    });
  }
  connect(Button3, &QPushButton::clicked, this, &TRepeatForm::Button3Click);

  auto* grid = new QGridLayout(gbSpace);
  //% "-999.9 - +999.9mm"
  grid->addWidget(new QLabel(translatedText(QT_TRID_NOOP("TRepeatForm.lbSpaceRange"), "-999.9 - +999.9mm"), gbSpace),
                  0, 1);
  grid->addWidget(new QLabel(QStringLiteral("X"), gbSpace), 1, 0);
  grid->addWidget(tbSpaceX, 1, 1);
  grid->addWidget(edSpaceX, 1, 2);
  grid->addWidget(udSpaceX, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Y"), gbSpace), 2, 0);
  grid->addWidget(tbSpaceY, 2, 1);
  grid->addWidget(edSpaceY, 2, 2);
  grid->addWidget(udSpaceY, 2, 3);
  grid->addWidget(Button3, 3, 2, 1, 2);
}

void TRepeatForm::createPriority() {
  //% "Priority"
  gbPriority = new QGroupBox(translatedText(QT_TRID_NOOP("TRepeatForm.gbPriority"), "Priority"), this);
  gbPriority->setObjectName(QStringLiteral("gbPriority"));
  rbPriorityX = new QRadioButton(QStringLiteral("X"), gbPriority);
  rbPriorityX->setObjectName(QStringLiteral("rbPriorityX"));
  rbPriorityY = new QRadioButton(QStringLiteral("Y"), gbPriority);
  rbPriorityY->setObjectName(QStringLiteral("rbPriorityY"));
  //% "Default"
  Button1 = makeButton(gbPriority, "Button1", translatedText(QT_TRID_NOOP("TRepeatForm.Button1"), "Default"));
  // The radio buttons set priority 0 for X and 1 for Y.
  connect(rbPriorityX, &QRadioButton::clicked, this, [this] {
    values_.SetPriority(0);
    showValues();
  });
  connect(rbPriorityY, &QRadioButton::clicked, this, [this] {
    values_.SetPriority(1);
    showValues();
  });
  connect(Button1, &QPushButton::clicked, this, &TRepeatForm::Button1Click);
  auto* row = new QHBoxLayout(gbPriority);
  row->addWidget(rbPriorityX);
  row->addWidget(rbPriorityY);
  row->addStretch();
  row->addWidget(Button1);
}

// Copies values_ into every control of both axes: the bars under signal blockers, the arrows, and
// every edit other than `typing`; `keepEmptied` is passed on to showEditValue. The spacing
// controls of an axis are enabled only when SpaceEnabled says so.
void TRepeatForm::showValues(QLineEdit* typing, bool keepEmptied) {
  for (const Axis axis : {Axis::X, Axis::Y}) {
    const bool x = axis == Axis::X;
    QSlider* pieceBar = x ? tbPieceX : tbPieceY;
    QSlider* spaceBar = x ? tbSpaceX : tbSpaceY;
    QLineEdit* pieceEdit = x ? edPieceX : edPieceY;
    QLineEdit* spaceEdit = x ? edSpaceX : edSpaceY;
    UpDownButtons* pieceArrows = x ? udPieceX : udPieceY;
    UpDownButtons* spaceArrows = x ? udSpaceX : udSpaceY;
    {
      // Blocked so that setting the bars does not call SetPieces or SetSpace back; the braces end
      // the blocking before anything else is set.
      const QSignalBlocker quietPiece(pieceBar);
      const QSignalBlocker quietSpace(spaceBar);
      pieceBar->setValue(values_.Pieces(axis));
      spaceBar->setValue(values_.Space(axis));
    }
    pieceArrows->SetPosition(values_.Pieces(axis));
    spaceArrows->SetPosition(values_.Space(axis));
    const bool spacing = values_.SpaceEnabled(axis);
    if (pieceEdit != typing) showEditValue(pieceEdit, values_.PiecesText(axis), keepEmptied);
    // A spacing that one piece forces to 0 is shown, emptied or not.
    if (spaceEdit != typing) showEditValue(spaceEdit, values_.SpaceText(axis), keepEmptied && spacing);
    // An axis whose spacing is not in use keeps its edit, bar and arrows disabled.
    setValueEditEnabled(spaceEdit, spacing);
    spaceBar->setEnabled(spacing);
    spaceArrows->setEnabled(spacing);
  }
  // Priorities other than 0 and 1 (read from a record) choose neither button.
  rbPriorityX->setAutoExclusive(false);
  rbPriorityY->setAutoExclusive(false);
  // Exclusivity is off around these two calls because an auto-exclusive checked button refuses
  // setChecked(false); without this step, both buttons could not end up unchecked. It is switched
  // back on for the operator's clicks.
  rbPriorityX->setChecked(values_.Priority() == 0);
  rbPriorityY->setChecked(values_.Priority() == 1);
  rbPriorityX->setAutoExclusive(true);
  rbPriorityY->setAutoExclusive(true);
}

void TRepeatForm::btnPieceResetClick() {
  // Each Default button resets one part of values_ and redraws all controls.
  values_.ResetPieces();
  showValues();
}

void TRepeatForm::Button3Click() {
  values_.ResetSpace();
  showValues();
}

void TRepeatForm::Button1Click() {
  values_.ResetPriority();
  showValues();
}

void TRepeatForm::btnRepeatOkClick() {
  // Any empty edit among the four stops OK with the no-data message, and the dialog stays open.
  for (const QLineEdit* edit : {edPieceX, edPieceY, edSpaceX, edSpaceY}) {
    if (edit->text().isEmpty()) {
      ShowInformation(this, message(MessageId::SNoData));
      return;
    }
  }
  // Redraws every edit from values_ before the values are copied for the save.
  showValues();
  const RepeatValues values = values_;
  // The put callback writes the copy into the record; saveDialogParameters has shown its box for
  // any failure by the time it returns.
  saveDialogParameters(this, SidecarDialog::Repeat, data_.designPath, data_.header,
                       [&values](SidecarHeader& record) { values.PutInto(record); }, data_.volumes);
  // Saved or not, the indicator tells what the record holds.
  UpdateRepeatIndicator();
  // The dialog closes with OK whether the save succeeded or not.
  done(mrOk);
}

void TRepeatForm::btnRepeatCancelClick() { done(mrCancel); }

void TRepeatForm::UpdateRepeatIndicator() {
  // The indicator comes from the header alone: repeatUse and repeatUseWord (1 or 0) say the same
  // thing.
  const bool inUse = RepeatValues::InUse(data_.header);
  data_.repeatUse = inUse;
  data_.repeatUseWord = inUse ? 1 : 0;
}

void TRepeatForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
}

bool showRepeatDialog(QWidget* viewer, RepeatDialogData& data) {
  TRepeatForm dialog(viewer, data);
  // True for OK, also when the save failed.
  return dialog.exec() == mrOk;
}
