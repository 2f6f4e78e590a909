/*
 * Builds the FRMOUT dialog. A FrameOutDistances widget supplies the X/Y edits, the
 * Left/Front/Right presets and Reset, and this class forwards to it. A list backed by a
 * NeedleBlockModel shows the rows of a FrameOutMarks, which holds a work copy of the frame-out
 * marks made from the design's colour blocks, stitches and record. Choosing a row sets the mark
 * box from that row, and clicking the box changes the row's mark and redraws the list. OK either
 * takes the serial path or, under the LAN commit rules, writes the distances into the record and
 * decides from the save outcome and the volume kind whether the marks reach the record and the
 * design's lists.
 */
#include "common/widgets/params/TfrmFrmout.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "common/widgets/FormSupport.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/params/ParameterWidgets.h"

TfrmFrmout::TfrmFrmout(QWidget* owner, FrameOutDialogData& data, ParameterDialogPolicy policy)
    : QDialog(owner), data_(data), policy_(std::move(policy)) {
  setObjectName(QStringLiteral("frmFrmout"));
  //% "FRMOUT"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmFrmout.Caption"), "FRMOUT"));

  // The public pointers alias widgets owned by the distances widget, so the handlers below and
  // callers reach them through the dialog's names.
  distances = new FrameOutDistances(this);
  edFrmoutX = distances->edFrmoutX;
  edFrmoutY = distances->edFrmoutY;
  // The distances widget's Reset button, exposed under the name btnSendFrmout and given that
  // object name too.
  btnSendFrmout = distances->btnReset;
  btnSendFrmout->setObjectName(QStringLiteral("btnSendFrmout"));
  rbLeft = distances->rbLeft;
  rbFront = distances->rbFront;
  rbRight = distances->rbRight;
  imgLeft = distances->imgLeft;
  imgFront = distances->imgFront;
  imgRight = distances->imgRight;

  blockModel = new NeedleBlockModel(this);
  lbFrmout = makeNeedleBlockList(this, "lbFrmout", blockModel, NeedleRowLayout::FrameOut());
  //% "Input Frame out"
  lbFrmout->setToolTip(translatedText(QT_TRID_NOOP("TfrmFrmout.lbFrmout.Hint"), "Input Frame out"));
  //% "Frame out"
  cbFrmoutSet = new QCheckBox(translatedText(QT_TRID_NOOP("TfrmFrmout.cbFrmoutSet"), "Frame out"), this);
  cbFrmoutSet->setObjectName(QStringLiteral("cbFrmoutSet"));
  //% "Frame out set"
  cbFrmoutSet->setToolTip(translatedText(QT_TRID_NOOP("TfrmFrmout.cbFrmoutSet.Hint"), "Frame out set"));
  // Off until a row is chosen; lbFrmoutClick enables it only for rows whose mark may be changed.
  cbFrmoutSet->setEnabled(false);
  //% "Ok"
  btnFrmoutOk = new QPushButton(translatedText(QT_TRID_NOOP("TfrmFrmout.btnFrmoutOk"), "Ok"), this);
  btnFrmoutOk->setObjectName(QStringLiteral("btnFrmoutOk"));
  //% "Cancel"
  btnFrmoutCancel = new QPushButton(translatedText(QT_TRID_NOOP("TfrmFrmout.btnFrmoutCancel"), "Cancel"), this);
  btnFrmoutCancel->setObjectName(QStringLiteral("btnFrmoutCancel"));
  // Without auto-default, Return pressed in a distance edit does not click OK or Cancel.
  for (QPushButton* button : {btnFrmoutOk, btnFrmoutCancel}) button->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbFrmoutSet);
  buttons->addStretch();
  buttons->addWidget(btnFrmoutOk);
  buttons->addWidget(btnFrmoutCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(distances);
  layout->addWidget(lbFrmout, 1);
  layout->addLayout(buttons);
  resize(420, 460);

  // clicked, not toggled: only the operator's click changes a mark, not the setChecked calls in
  // lbFrmoutClick.
  connect(cbFrmoutSet, &QCheckBox::clicked, this, &TfrmFrmout::cbFrmoutSetClick);
  connect(btnFrmoutOk, &QPushButton::clicked, this, &TfrmFrmout::btnFrmoutOkClick);
  connect(btnFrmoutCancel, &QPushButton::clicked, this, &TfrmFrmout::btnFrmoutCancelClick);

  // The marks work copy must exist before the list gets its rows and before the selection handler
  // below can call lbFrmoutClick.
  marks_ = std::make_unique<FrameOutMarks>(data_.colorBlocks, data_.stitches, data_.header);
  blockModel->SetRows(marks_->Rows());
  // The mark box follows the chosen row; drawing rows never touches it.
  connect(lbFrmout->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) lbFrmoutClick(current.row());
          });
  // The record's distances, through the edits' rule (a damaged record shows them clamped).
  distances->ShowValues(data_.header.FrameOutX(), data_.header.FrameOutY());
}

TfrmFrmout::~TfrmFrmout() = default;

void TfrmFrmout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
}

bool TfrmFrmout::PictureOpaque(const QLabel* picture) const { return distances->PictureOpaque(picture); }
std::int32_t TfrmFrmout::FrameOutX() const { return distances->X(); }
std::int32_t TfrmFrmout::FrameOutY() const { return distances->Y(); }
void TfrmFrmout::rbLeftClick() { distances->rbLeftClick(); }
void TfrmFrmout::rbFrontClick() { distances->rbFrontClick(); }
void TfrmFrmout::rbRightClick() { distances->rbRightClick(); }
void TfrmFrmout::btnSendFrmoutClick() { distances->btnResetClick(); }

void TfrmFrmout::lbFrmoutClick(int row) {
  // Out-of-range rows are ignored and row_ keeps the last valid choice.
  if (row < 0 || row >= marks_->BlockCount()) return;
  row_ = row;
  // A row that may not be changed still shows its mark, but the box is greyed out.
  cbFrmoutSet->setEnabled(marks_->Editable(row));
  cbFrmoutSet->setChecked(marks_->Marked(row));
}

void TfrmFrmout::cbFrmoutSetClick(bool checked) {
  // Through the box, row_ is always a valid row here, because the box starts disabled and only
  // lbFrmoutClick enables it after setting row_.
  marks_->SetMark(row_, checked);
  // The list is redrawn from the marks so the changed row shows its new mark at once.
  blockModel->SetRows(marks_->Rows());
}

void TfrmFrmout::btnFrmoutOkClick() {
  // An empty distance edit has no value to store; the policy's message is shown and the dialog
  // stays open.
  if (editHoldsNoValue(edFrmoutX) || editHoldsNoValue(edFrmoutY)) {
    ShowInformation(this, message(policy_.EmptyMessage(SidecarDialog::FrameOut)));
    return;
  }
  // Without the LAN commit rules, OK takes the serial path instead and none of the steps below
  // run.
  if (!policy_.lanCommitRules) {
    serialOk();
    return;
  }
  // The distances go into the record before the save and stay there whatever it gives.
  data_.settingsChanged = true;
  // The record keeps each distance as a 16-bit value, so the widget's 32-bit value is narrowed
  // here.
  data_.header.SetFrameOutX(static_cast<std::int16_t>(distances->X()));
  data_.header.SetFrameOutY(static_cast<std::int16_t>(distances->Y()));
  // The colour-change count is read once, so the Store callback and the later PutEntries and
  // frameOutInUse calls all use the same count.
  const int count = data_.colorChangeCount;
  const FrameOutMarks& marks = *marks_;
  // Store gets a callback that writes the marks for `count` colour changes into the record; the
  // returned result also tells how far the save got.
  const SidecarSaveResult saved = policy_.Store(this, SidecarDialog::FrameOut, data_.header,
                                                [&marks, count](SidecarHeader& record) { marks.PutEntries(record, count); });
  // Past the volume checks the marks reach the record on every volume but a removable one,
  // written or not.
  const bool reachedWrite = saved.outcome == SidecarSaveOutcome::WriteProtected ||
                            saved.outcome == SidecarSaveOutcome::ProbeFailed ||
                            saved.outcome == SidecarSaveOutcome::WriteFailed;
  // The volume kind of the design's path decides below whether a failed write still counts.
  const DriveKind kind = data_.volumes.DriveKindOf(data_.designPath);
  // Example: WriteFailed on a fixed volume puts the marks into data_.header here and commits them
  // below; WriteFailed on a removable volume does neither; a failure before the write stage does
  // neither on any volume.
  if (!saved && reachedWrite && kind != DriveKind::Removable) marks_->PutEntries(data_.header, count);
  // The design's colour blocks and stitches take the marks only in the same cases in which the
  // record holds them: after a successful save, or after a failed write on a volume that is not
  // removable.
  if (saved || (reachedWrite && kind != DriveKind::Removable)) marks_->CommitLists(data_.colorBlocks, data_.stitches);
  // The indicator is taken from the record, so it shows the marks only where they reached
  // data_.header.
  data_.frameOutUse = frameOutInUse(data_.header, count);
  // OK closes the dialog whatever the save gave; a failed save has already shown its box.
  done(mrOk);
}

void TfrmFrmout::btnFrmoutCancelClick() { done(mrCancel); }

// A stack dialog run modally; closing the window any other way than OK gives false.
bool showFrameOut(QWidget* owner, FrameOutDialogData& data, const ParameterDialogPolicy& policy) {
  TfrmFrmout dialog(owner, data, policy);
  return dialog.exec() == mrOk;
}
