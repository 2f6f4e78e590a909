/*
 * Lays out the piece, spacing and priority groups of a repeat dialog and keeps them in step with
 * one RepeatValues copy. Each handler writes the operator's change into values_ through the model,
 * then showValues pushes the model back out to every control with bar signals blocked and edit
 * text set by showEditText, so one change never sets off a chain of handlers. The edit being typed
 * into is passed as `typing` and skipped, and keepEmptied lets emptied edits stay empty until OK
 * reports them. keepUnfinished_ is read on every showValues, so the owner sets it before the
 * operator types.
 */
#include "common/widgets/params/RepeatControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"

// values_ is copied before the groups are built, and showValues runs last because it touches every
// control the create calls make.
RepeatControls::RepeatControls(QWidget* form, const RepeatValues& values) : QObject(form), form_(form), values_(values) {
  createPieces();
  createSpacing();
  createPriority();
  showValues();
}

bool RepeatControls::anyEditEmpty() const {
  for (const QLineEdit* edit : {edPieceX, edPieceY, edSpaceX, edSpaceY})
    if (editHoldsNoValue(edit)) return true;
  return false;
}

void RepeatControls::setValues(const RepeatValues& values) {
  values_ = values;
  showValues();
}

void RepeatControls::createPieces() {
  //% "Piece"
  gbPiece = new QGroupBox(translatedText(QT_TRID_NOOP("TRepeatForm.gbPiece"), "Piece"), form_);
  gbPiece->setObjectName(QStringLiteral("gbPiece"));
  // Paging moves five pieces at a time.
  tbPieceX = makeTrackBar(gbPiece, "tbPieceX", RepeatValues::MinPieces, RepeatValues::MaxPieces, 5);
  tbPieceY = makeTrackBar(gbPiece, "tbPieceY", RepeatValues::MinPieces, RepeatValues::MaxPieces, 5);
  // Two characters are enough for any count from 1 to 30.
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
    connect(bar, &QSlider::valueChanged, this, [this, axis](int position) {
      values_.SetPieces(axis, position);
      showValues();
    });
    connect(edit, &QLineEdit::textChanged, this, [this, axis, edit](const QString& text) {
      // The value before the edit lets showRangeEnd tell whether the typed number moved the kept
      // value to an end.
      const std::int32_t before = values_.Pieces(axis);
      const EditTextChange change = values_.EditPieces(axis, text.toStdString());
      if (change.text)
        showEditText(edit, *change.text);
      else  // 0 ends at 1, 45 at 30, when the bar moves there
        showRangeEnd(edit, before, values_.Pieces(axis), true);
      // The edit being typed into is skipped so its text is not rewritten under the cursor, while
      // the other edits keep any emptying.
      showValues(edit, true);
    });
    // With no typing edit, the edit just left also shows the kept value, unless it was emptied or
    // (with keepUnfinished_) left unfinished.
    connect(edit, &QLineEdit::editingFinished, this, [this] { showValues(nullptr, true); });
    // The arrows' position is already clamped to 1..30, so it is set as it comes.
    connect(arrows, &UpDownButtons::stepped, this, [this, axis](int, int position) {
      values_.SetPieces(axis, position);
      showValues();
    });
  }
  connect(btnPieceReset, &QPushButton::clicked, this, &RepeatControls::btnPieceResetClick);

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

void RepeatControls::createSpacing() {
  //% "Space"
  gbSpace = new QGroupBox(translatedText(QT_TRID_NOOP("TRepeatForm.gbSpace"), "Space"), form_);
  gbSpace->setObjectName(QStringLiteral("gbSpace"));
  const int limit = RepeatValues::SpaceLimit;
  // The bars run in tenths of a millimetre, so a page step of 100 moves 10.0 mm.
  tbSpaceX = makeTrackBar(gbSpace, "tbSpaceX", -limit, limit, 100);
  tbSpaceX->setSingleStep(100);
  tbSpaceY = makeTrackBar(gbSpace, "tbSpaceY", -limit, limit, 100);
  // Six characters hold the widest value, such as "-999.9".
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
      // The arrows' own clamped position is not used; the model steps from the spacing it keeps.
      values_.StepSpace(axis, direction);
      showValues();
    });
  }
  connect(Button3, &QPushButton::clicked, this, &RepeatControls::Button3Click);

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

void RepeatControls::createPriority() {
  //% "Priority"
  gbPriority = new QGroupBox(translatedText(QT_TRID_NOOP("TRepeatForm.gbPriority"), "Priority"), form_);
  gbPriority->setObjectName(QStringLiteral("gbPriority"));
  // Both buttons share the group box as parent, so Qt makes them exclusive by default.
  rbPriorityX = new QRadioButton(QStringLiteral("X"), gbPriority);
  rbPriorityX->setObjectName(QStringLiteral("rbPriorityX"));
  rbPriorityY = new QRadioButton(QStringLiteral("Y"), gbPriority);
  rbPriorityY->setObjectName(QStringLiteral("rbPriorityY"));
  //% "Default"
  Button1 = makeButton(gbPriority, "Button1", translatedText(QT_TRID_NOOP("TRepeatForm.Button1"), "Default"));
  connect(rbPriorityX, &QRadioButton::clicked, this, [this] {
    // Priority 0 stands for X and 1 for Y, the same codes showValues checks.
    values_.SetPriority(0);
    showValues();
  });
  connect(rbPriorityY, &QRadioButton::clicked, this, [this] {
    values_.SetPriority(1);
    showValues();
  });
  connect(Button1, &QPushButton::clicked, this, &RepeatControls::Button1Click);
  auto* row = new QHBoxLayout(gbPriority);
  row->addWidget(rbPriorityX);
  row->addWidget(rbPriorityY);
  row->addStretch();
  row->addWidget(Button1);
}

void RepeatControls::showValues(QLineEdit* typing, bool keepEmptied) {
  for (const Axis axis : {Axis::X, Axis::Y}) {
    const bool x = axis == Axis::X;
    QSlider* pieceBar = x ? tbPieceX : tbPieceY;
    QSlider* spaceBar = x ? tbSpaceX : tbSpaceY;
    QLineEdit* pieceEdit = x ? edPieceX : edPieceY;
    QLineEdit* spaceEdit = x ? edSpaceX : edSpaceY;
    UpDownButtons* pieceArrows = x ? udPieceX : udPieceY;
    UpDownButtons* spaceArrows = x ? udSpaceX : udSpaceY;
    {
      // The blockers stop setValue from re-running the bar handlers, and they end with this block.
      const QSignalBlocker quietPiece(pieceBar);
      const QSignalBlocker quietSpace(spaceBar);
      pieceBar->setValue(values_.Pieces(axis));
      spaceBar->setValue(values_.Space(axis));
    }
    // SetPosition emits nothing, so the arrows need no blocker.
    pieceArrows->SetPosition(values_.Pieces(axis));
    spaceArrows->SetPosition(values_.Space(axis));
    // The spacing edit, bar and arrows are enabled or disabled together by the model's rule for
    // this axis.
    const bool spacing = values_.SpaceEnabled(axis);
    if (pieceEdit != typing) showEditValue(pieceEdit, values_.PiecesText(axis), keepEmptied, keepUnfinished_);
    // A spacing that one piece forces to 0 is shown, emptied or not.
    if (spaceEdit != typing) showEditValue(spaceEdit, values_.SpaceText(axis), keepEmptied && spacing, keepUnfinished_);
    setValueEditEnabled(spaceEdit, spacing);
    spaceBar->setEnabled(spacing);
    spaceArrows->setEnabled(spacing);
  }
  // Priorities other than 0 and 1 (read from a record) choose neither button.
  rbPriorityX->setAutoExclusive(false);
  rbPriorityY->setAutoExclusive(false);
  // A checked auto-exclusive button ignores setChecked(false), so exclusivity is lifted while both
  // states are set and restored afterwards.
  rbPriorityX->setChecked(values_.Priority() == 0);
  rbPriorityY->setChecked(values_.Priority() == 1);
  rbPriorityX->setAutoExclusive(true);
  rbPriorityY->setAutoExclusive(true);
}

void RepeatControls::btnPieceResetClick() {
  // Showing without keepEmptied fills every edit again, emptied ones too.
  values_.ResetPieces();
  showValues();
}

void RepeatControls::Button3Click() {
  values_.ResetSpace();
  showValues();
}

void RepeatControls::Button1Click() {
  values_.ResetPriority();
  showValues();
}

