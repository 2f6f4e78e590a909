/*
 * Edits a design's frame-out: an X and a Y distance and a mark for each needle block. The distance
 * edits are parsed by millimetreEditChange into x_ and y_; three presets fill both edits at once,
 * and typing clears the presets. The list shows the rows of marks_, a FrameOutMarks built from the
 * caller's colour blocks, stitches and header, and the check box sets the mark of the row chosen
 * there. OK writes the distances into the header and saves the marks through saveDialogParameters.
 * Depending on the outcome and the drive kind, the marks also reach the header and the caller's
 * lists. Cancel writes nothing back.
 */
#include "lan/designs/params/TfrmFrmout.h"

#include <QCheckBox>
#include <QFont>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/formats/MillimetreEdit.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/NeedleBlockModel.h"
#include "lan/designs/params/ParameterSave.h"

namespace {

// Opacity of a preset picture that is not chosen; a chosen one is fully opaque.
constexpr qreal TransparentOpacity = 0.25;

// A frame with an arrow leaving it: dx/dy give the arrow's direction (front is down).
QPixmap framePicture(int dx, int dy) {
  // Worked for (-1, 0): the rectangle's centre is (24, 18), the tip is (4, 18), back is (5, 0) and
  // side is (0, -4), so the arrowhead lines end at (9, 14) and (9, 22).
  QPixmap picture(48, 40);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawRect(14, 10, 20, 16);
  const QPointF centre(24, 18);
  const QPointF tip = centre + QPointF(dx * 20, dy * 18);
  painter.setPen(QPen(Qt::red, 2));
  painter.drawLine(centre, tip);
  const QPointF back(-dx * 5, -dy * 5);
  const QPointF side(dy * 4, dx * 4);
  painter.drawLine(tip, tip + back + side);
  painter.drawLine(tip, tip + back - side);
  return picture;
}

QLabel* pictureLabel(const char* name, QPixmap picture, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setPixmap(picture);
  // Every picture starts translucent; setOpaque and PictureOpaque rely on this effect being an
  // opacity effect.
  auto* effect = new QGraphicsOpacityEffect(label);
  effect->setOpacity(TransparentOpacity);
  label->setGraphicsEffect(effect);
  return label;
}

void setOpaque(QLabel* picture, bool opaque) {
  // A label without an opacity effect is left as it is.
  if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(picture->graphicsEffect()))
    effect->setOpacity(opaque ? 1.0 : TransparentOpacity);
}

}  // namespace

TfrmFrmout::TfrmFrmout(QWidget* owner, FrameOutDialogData& data) : QDialog(owner), data_(data) {
  setObjectName(QStringLiteral("frmFrmout"));
  //% "FRMOUT"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmFrmout.Caption"), "FRMOUT"));

  const auto distanceEdit = [this](const char* name, const char* hintId, const char* hint) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // Each distance takes at most six characters.
    edit->setMaxLength(6);
    edit->setToolTip(translatedText(hintId, hint));
    return edit;
  };
  //% "Input X distance"
  edFrmoutX = distanceEdit("edFrmoutX", QT_TRID_NOOP("TfrmFrmout.edFrmoutX.Hint"), "Input X distance");
  //% "Input Y distance"
  edFrmoutY = distanceEdit("edFrmoutY", QT_TRID_NOOP("TfrmFrmout.edFrmoutY.Hint"), "Input Y distance");
  //% "Reset"
  btnSendFrmout = new QPushButton(translatedText(QT_TRID_NOOP("TfrmFrmout.btnSendFrmout"), "Reset"), this);
  btnSendFrmout->setObjectName(QStringLiteral("btnSendFrmout"));

  imgLeft = pictureLabel("imgLeft", framePicture(-1, 0), this);
  imgFront = pictureLabel("imgFront", framePicture(0, 1), this);
  imgRight = pictureLabel("imgRight", framePicture(1, 0), this);
  // The pictures above them name the presets.
  const auto preset = [this](const char* name) {
    auto* radio = new QRadioButton(this);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setAutoExclusive(false);  // typing clears all three
    return radio;
  };
  rbLeft = preset("rbLeft");
  rbFront = preset("rbFront");
  rbRight = preset("rbRight");

  // The list shows the model's rows, drawn by the delegate in the frame-out row layout.
  blockModel = new NeedleBlockModel(this);
  lbFrmout = new QListView(this);
  lbFrmout->setObjectName(QStringLiteral("lbFrmout"));
  lbFrmout->setModel(blockModel);
  lbFrmout->setItemDelegate(new NeedleBlockDelegate(NeedleRowLayout::FrameOut(), lbFrmout));
  lbFrmout->setUniformItemSizes(true);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(16);
  lbFrmout->setFont(font);
  lbFrmout->setSelectionMode(QAbstractItemView::SingleSelection);
  //% "Input Frame out"
  lbFrmout->setToolTip(translatedText(QT_TRID_NOOP("TfrmFrmout.lbFrmout.Hint"), "Input Frame out"));
  //% "Frame out"
  cbFrmoutSet = new QCheckBox(translatedText(QT_TRID_NOOP("TfrmFrmout.cbFrmoutSet"), "Frame out"), this);
  cbFrmoutSet->setObjectName(QStringLiteral("cbFrmoutSet"));
  //% "Frame out set"
  cbFrmoutSet->setToolTip(translatedText(QT_TRID_NOOP("TfrmFrmout.cbFrmoutSet.Hint"), "Frame out set"));
  // Disabled until a row is chosen; lbFrmoutClick then enables it only for editable rows.
  cbFrmoutSet->setEnabled(false);
  //% "Ok"
  btnFrmoutOk = new QPushButton(translatedText(QT_TRID_NOOP("TfrmFrmout.btnFrmoutOk"), "Ok"), this);
  btnFrmoutOk->setObjectName(QStringLiteral("btnFrmoutOk"));
  //% "Cancel"
  btnFrmoutCancel = new QPushButton(translatedText(QT_TRID_NOOP("TfrmFrmout.btnFrmoutCancel"), "Cancel"), this);
  btnFrmoutCancel->setObjectName(QStringLiteral("btnFrmoutCancel"));
  // None of these buttons is auto-default, so Enter in an edit presses none of them.
  for (QPushButton* button : {btnSendFrmout, btnFrmoutOk, btnFrmoutCancel}) button->setAutoDefault(false);

  auto* distances = new QGridLayout;
  distances->addWidget(new QLabel(QStringLiteral("X:"), this), 0, 0);
  distances->addWidget(edFrmoutX, 0, 1);
  distances->addWidget(new QLabel(QStringLiteral("Y:"), this), 1, 0);
  distances->addWidget(edFrmoutY, 1, 1);
  distances->addWidget(btnSendFrmout, 2, 1);
  auto* presets = new QGridLayout;
  presets->addWidget(imgLeft, 0, 0);
  presets->addWidget(imgFront, 0, 1);
  presets->addWidget(imgRight, 0, 2);
  presets->addWidget(rbLeft, 1, 0, Qt::AlignHCenter);
  presets->addWidget(rbFront, 1, 1, Qt::AlignHCenter);
  presets->addWidget(rbRight, 1, 2, Qt::AlignHCenter);
  auto* top = new QHBoxLayout;
  top->addLayout(distances);
  top->addLayout(presets);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbFrmoutSet);
  buttons->addStretch();
  buttons->addWidget(btnFrmoutOk);
  buttons->addWidget(btnFrmoutCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lbFrmout, 1);
  layout->addLayout(buttons);
  resize(420, 460);

  // Every text change, typed or set, is parsed into x_ or y_.
  connect(edFrmoutX, &QLineEdit::textChanged, this, [this] { edFrmoutChange(edFrmoutX, x_); });
  connect(edFrmoutY, &QLineEdit::textChanged, this, [this] { edFrmoutChange(edFrmoutY, y_); });
  // Typing (not the presets' texts) clears the presets.
  connect(edFrmoutX, &QLineEdit::textEdited, this, &TfrmFrmout::clearPresets);
  connect(edFrmoutY, &QLineEdit::textEdited, this, &TfrmFrmout::clearPresets);
  connect(rbLeft, &QRadioButton::clicked, this, &TfrmFrmout::rbLeftClick);
  connect(rbFront, &QRadioButton::clicked, this, &TfrmFrmout::rbFrontClick);
  connect(rbRight, &QRadioButton::clicked, this, &TfrmFrmout::rbRightClick);
  connect(btnSendFrmout, &QPushButton::clicked, this, &TfrmFrmout::btnSendFrmoutClick);
  connect(cbFrmoutSet, &QCheckBox::clicked, this, &TfrmFrmout::cbFrmoutSetClick);
  connect(btnFrmoutOk, &QPushButton::clicked, this, &TfrmFrmout::btnFrmoutOkClick);
  connect(btnFrmoutCancel, &QPushButton::clicked, this, &TfrmFrmout::btnFrmoutCancelClick);

  // marks_ is built from the caller's blocks, stitches and header; CommitLists on OK is the step
  // that writes its marks to the lists.
  marks_ = std::make_unique<FrameOutMarks>(data_.colorBlocks, data_.stitches, data_.header);
  blockModel->SetRows(marks_->Rows());
  // The mark box follows the chosen row; drawing rows never touches it.
  connect(lbFrmout->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) lbFrmoutClick(current.row());
          });
  // The record's distances, through the edits' rule (a damaged record shows them clamped).
  edFrmoutX->setText(QString::fromStdString(tenthsText(data_.header.FrameOutX())));
  edFrmoutY->setText(QString::fromStdString(tenthsText(data_.header.FrameOutY())));
}

TfrmFrmout::~TfrmFrmout() = default;

void TfrmFrmout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
}

bool TfrmFrmout::PictureOpaque(const QLabel* picture) const {
  // Opaque means the opacity effect is at the full 1.0; a label without one is not opaque.
  const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(picture->graphicsEffect());
  return effect && effect->opacity() >= 1.0;
}

void TfrmFrmout::edFrmoutChange(QLineEdit* edit, std::int32_t& value) {
  // Set while this method writes the text back, so the textChanged that the write fires is
  // ignored.
  if (settingText_) return;
  const MillimetreEditChange change = millimetreEditChange(edit->text().toStdString());
  // Text that gives no value leaves the last value in place.
  if (change.value) value = *change.value;
  if (change.text) {
    settingText_ = true;
    edit->setText(QString::fromStdString(*change.text));
    settingText_ = false;
  }
}

void TfrmFrmout::clearPresets() {
  // setChecked(false) works here because the presets are not auto-exclusive.
  for (QRadioButton* radio : {rbLeft, rbFront, rbRight}) radio->setChecked(false);
  for (QLabel* picture : {imgLeft, imgFront, imgRight}) setOpaque(picture, false);
}

void TfrmFrmout::choosePreset(QRadioButton* chosen, const char* x, const char* y) {
  clearPresets();
  chosen->setChecked(true);
  // Maps the chosen radio button to the picture above it.
  setOpaque(chosen == rbLeft ? imgLeft : chosen == rbFront ? imgFront : imgRight, true);
  // The preset's texts go through setText, which fires textChanged but not textEdited, so x_ and
  // y_ follow them and the presets are not cleared again.
  edFrmoutX->setText(QString::fromLatin1(x));
  edFrmoutY->setText(QString::fromLatin1(y));
}

void TfrmFrmout::rbLeftClick() { choosePreset(rbLeft, LeftX, LeftY); }
void TfrmFrmout::rbFrontClick() { choosePreset(rbFront, FrontX, FrontY); }
void TfrmFrmout::rbRightClick() { choosePreset(rbRight, RightX, RightY); }

void TfrmFrmout::btnSendFrmoutClick() {
  clearPresets();
  edFrmoutX->setText(QStringLiteral("0"));
  edFrmoutY->setText(QStringLiteral("0"));
  // The values are zeroed directly as well, not only through the edits' parse.
  x_ = 0;
  y_ = 0;
}

void TfrmFrmout::lbFrmoutClick(int row) {
  // Rows outside marks_' blocks are ignored; row_ keeps the chosen row for the check box.
  if (row < 0 || row >= marks_->BlockCount()) return;
  row_ = row;
  cbFrmoutSet->setEnabled(marks_->Editable(row));
  cbFrmoutSet->setChecked(marks_->Marked(row));
}

void TfrmFrmout::cbFrmoutSetClick(bool checked) {
  marks_->SetMark(row_, checked);
  // The model takes the rows afresh so the list shows the new mark.
  blockModel->SetRows(marks_->Rows());
}

void TfrmFrmout::btnFrmoutOkClick() {
  // An empty distance stops OK with the data-input message, and the dialog stays open.
  if (edFrmoutX->text().isEmpty() || edFrmoutY->text().isEmpty()) {
    ShowInformation(this, message(MessageId::SDataInput));
    return;
  }
  // The distances go into the record before the save and stay there whatever it gives.
  data_.settingsChanged = true;
  data_.header.SetFrameOutX(static_cast<std::int16_t>(x_));
  data_.header.SetFrameOutY(static_cast<std::int16_t>(y_));
  // The put callback writes the marks' entries for this colour-change count into the record.
  const int count = data_.colorChangeCount;
  const FrameOutMarks& marks = *marks_;
  const SidecarSaveResult saved = saveDialogParameters(
      this, SidecarDialog::FrameOut, data_.designPath, data_.header,
      [&marks, count](SidecarHeader& record) { marks.PutEntries(record, count); }, data_.volumes);
  // Past the volume checks the marks reach the record on every volume but a removable one,
  // written or not.
  const bool reachedWrite = saved.outcome == SidecarSaveOutcome::WriteProtected ||
                            saved.outcome == SidecarSaveOutcome::ProbeFailed ||
                            saved.outcome == SidecarSaveOutcome::WriteFailed;
  const DriveKind kind = data_.volumes.DriveKindOf(data_.designPath);
  // Worked cases: WriteFailed on a drive that is not Removable puts the entries into the header
  // here and commits the lists below. The same outcome on a Removable drive does neither, and
  // neither does a failure before the write. A success commits the lists, the save having already
  // filled the header.
  if (!saved && reachedWrite && kind != DriveKind::Removable) marks_->PutEntries(data_.header, count);
  if (saved || (reachedWrite && kind != DriveKind::Removable)) marks_->CommitLists(data_.colorBlocks, data_.stitches);
  // frameOutUse is derived from the header as it stands after all of the above.
  data_.frameOutUse = frameOutInUse(data_.header, count);
  // Closes with OK even when the save failed; the failure box has been shown already.
  done(mrOk);
}

void TfrmFrmout::btnFrmoutCancelClick() { done(mrCancel); }

bool showFrameOut(QWidget* owner, FrameOutDialogData& data) {
  TfrmFrmout dialog(owner, data);
  // True for OK, also after a failed save.
  return dialog.exec() == mrOk;
}
