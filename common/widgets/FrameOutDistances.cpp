/*
 * Builds an input panel for two frame-out distances with three presets (left, front and right),
 * each a radio button under a picture of a frame with an arrow. Text changes flow through
 * edFrmoutChange, which parses each edit into x_ or y_ and may rewrite the edit's text. Typing
 * clears the presets, while a preset click or Reset writes fixed texts into the edits. Pictures
 * are dimmed by an opacity effect, and only the chosen preset's picture is made fully opaque.
 */
#include "common/widgets/FrameOutDistances.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

#include "common/formats/MillimetreEdit.h"
#include "common/widgets/Messages.h"

namespace {

// Opacity of each unchosen preset's picture.
constexpr qreal TransparentOpacity = 0.25;

// A frame with an arrow leaving it: dx/dy give the arrow's direction (front is down).
QPixmap framePicture(int dx, int dy) {
  QPixmap picture(48, 40);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawRect(14, 10, 20, 16);
  const QPointF centre(24, 18);
  // The arrow runs from the centre (24, 18) by 20 pixels horizontally or 18 vertically, so
  // framePicture(1, 0) ends at (44, 18).
  const QPointF tip = centre + QPointF(dx * 20, dy * 18);
  painter.setPen(QPen(Qt::red, 2));
  painter.drawLine(centre, tip);
  const QPointF back(-dx * 5, -dy * 5);
  // The head lines go 5 pixels back and 4 to each side; for (1, 0) they end at (39, 22) and (39,
  // 14).
  const QPointF side(dy * 4, dx * 4);
  painter.drawLine(tip, tip + back + side);
  painter.drawLine(tip, tip + back - side);
  return picture;
}

QLabel* pictureLabel(const char* name, QPixmap picture, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setPixmap(picture);
  // The effect is parented to the label, and setGraphicsEffect gives the label ownership of it.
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

FrameOutDistances::FrameOutDistances(QWidget* parent) : QWidget(parent) {
  const auto distanceEdit = [this](const char* name, const char* hintId, const char* hint) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // Six characters at most per distance.
    edit->setMaxLength(6);
    edit->setToolTip(translatedText(hintId, hint));
    return edit;
  };
  //% "Input X distance"
  edFrmoutX = distanceEdit("edFrmoutX", QT_TRID_NOOP("TfrmFrmout.edFrmoutX.Hint"), "Input X distance");
  //% "Input Y distance"
  edFrmoutY = distanceEdit("edFrmoutY", QT_TRID_NOOP("TfrmFrmout.edFrmoutY.Hint"), "Input Y distance");
  //% "Reset"
  btnReset = new QPushButton(translatedText(QT_TRID_NOOP("TfrmFrmout.btnSendFrmout"), "Reset"), this);
  btnReset->setObjectName(QStringLiteral("btnFrmoutValueReset"));
  btnReset->setAutoDefault(false);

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
  // A screen reader cannot see the pictures: each preset and its picture say where the frame goes.
  //% "Left"
  const QString left = translatedText(QT_TRID_NOOP("TfrmFrmout.rbLeft"), "Left");
  //% "Front"
  const QString front = translatedText(QT_TRID_NOOP("TfrmFrmout.rbFront"), "Front");
  //% "Right"
  const QString right = translatedText(QT_TRID_NOOP("TfrmFrmout.rbRight"), "Right");
  for (auto [radio, picture, name] : {std::tuple{rbLeft, imgLeft, left}, std::tuple{rbFront, imgFront, front},
                                      std::tuple{rbRight, imgRight, right}}) {
    // The same translated name goes on the radio button and on its picture, since neither shows a
    // text.
    radio->setAccessibleName(name);
    picture->setAccessibleName(name);
  }

  auto* distances = new QGridLayout;
  auto* xCaption = new QLabel(QStringLiteral("X:"), this);
  // Ties each caption to the edit it labels.
  xCaption->setBuddy(edFrmoutX);
  auto* yCaption = new QLabel(QStringLiteral("Y:"), this);
  yCaption->setBuddy(edFrmoutY);
  distances->addWidget(xCaption, 0, 0);
  distances->addWidget(edFrmoutX, 0, 1);
  distances->addWidget(yCaption, 1, 0);
  distances->addWidget(edFrmoutY, 1, 1);
  distances->addWidget(btnReset, 2, 1);
  auto* presets = new QGridLayout;
  presets->addWidget(imgLeft, 0, 0);
  presets->addWidget(imgFront, 0, 1);
  presets->addWidget(imgRight, 0, 2);
  presets->addWidget(rbLeft, 1, 0, Qt::AlignHCenter);
  presets->addWidget(rbFront, 1, 1, Qt::AlignHCenter);
  presets->addWidget(rbRight, 1, 2, Qt::AlignHCenter);
  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  top->addLayout(distances);
  top->addLayout(presets);

  // textChanged fires both for typing and for setText, so the preset and Reset texts also reach x_
  // and y_.
  connect(edFrmoutX, &QLineEdit::textChanged, this, [this] { edFrmoutChange(edFrmoutX, x_); });
  connect(edFrmoutY, &QLineEdit::textChanged, this, [this] { edFrmoutChange(edFrmoutY, y_); });
  // Typing (not the presets' texts) clears the presets.
  connect(edFrmoutX, &QLineEdit::textEdited, this, &FrameOutDistances::clearPresets);
  connect(edFrmoutY, &QLineEdit::textEdited, this, &FrameOutDistances::clearPresets);
  connect(rbLeft, &QRadioButton::clicked, this, &FrameOutDistances::rbLeftClick);
  connect(rbFront, &QRadioButton::clicked, this, &FrameOutDistances::rbFrontClick);
  connect(rbRight, &QRadioButton::clicked, this, &FrameOutDistances::rbRightClick);
  connect(btnReset, &QPushButton::clicked, this, &FrameOutDistances::btnResetClick);
}

void FrameOutDistances::ShowValues(std::int32_t x, std::int32_t y) {
  // setText fires textChanged, so x_ and y_ take the parsed values too; textEdited does not fire,
  // so the presets stay as they are.
  edFrmoutX->setText(QString::fromStdString(tenthsText(x)));
  edFrmoutY->setText(QString::fromStdString(tenthsText(y)));
}

bool FrameOutDistances::PictureOpaque(const QLabel* picture) const {
  const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(picture->graphicsEffect());
  // Only a fully opaque effect counts, and a label without an effect is not opaque.
  return effect && effect->opacity() >= 1.0;
}

void FrameOutDistances::edFrmoutChange(QLineEdit* edit, std::int32_t& value) {
  // Set while the text is rewritten below, so the textChanged from that setText neither parses nor
  // rewrites again.
  if (settingText_) return;
  // The parse receives the current value. A result without a value leaves the stored value, and a
  // result with text replaces what the edit shows.
  const MillimetreEditChange change = millimetreEditChange(edit->text().toStdString(), value);
  if (change.value) value = *change.value;
  if (change.text) {
    settingText_ = true;
    edit->setText(QString::fromStdString(*change.text));
    settingText_ = false;
  }
}

void FrameOutDistances::clearPresets() {
  for (QRadioButton* radio : {rbLeft, rbFront, rbRight}) radio->setChecked(false);
  for (QLabel* picture : {imgLeft, imgFront, imgRight}) setOpaque(picture, false);
}

void FrameOutDistances::ShowPresetOf(std::int32_t x, std::int32_t y) {
  clearPresets();
  const auto is = [x, y](const char* presetX, const char* presetY) {
    // Each preset's texts are parsed the same way as the edits, and both coordinates must match.
    return millimetreEditChange(presetX).value == x && millimetreEditChange(presetY).value == y;
  };
  // The first match, in the order left, front, right, wins; a pair that matches none leaves all
  // presets cleared and dimmed.
  QRadioButton* chosen = is(LeftX, LeftY) ? rbLeft : is(FrontX, FrontY) ? rbFront : is(RightX, RightY) ? rbRight : nullptr;
  if (!chosen) return;
  chosen->setChecked(true);
  setOpaque(chosen == rbLeft ? imgLeft : chosen == rbFront ? imgFront : imgRight, true);
}

void FrameOutDistances::choosePreset(QRadioButton* chosen, const char* x, const char* y) {
  clearPresets();
  chosen->setChecked(true);
  setOpaque(chosen == rbLeft ? imgLeft : chosen == rbFront ? imgFront : imgRight, true);
  // Writing the texts runs edFrmoutChange for each edit, which stores the parsed preset values.
  edFrmoutX->setText(QString::fromLatin1(x));
  edFrmoutY->setText(QString::fromLatin1(y));
}

void FrameOutDistances::rbLeftClick() { choosePreset(rbLeft, LeftX, LeftY); }
void FrameOutDistances::rbFrontClick() { choosePreset(rbFront, FrontX, FrontY); }
void FrameOutDistances::rbRightClick() { choosePreset(rbRight, RightX, RightY); }

void FrameOutDistances::btnResetClick() {
  clearPresets();
  edFrmoutX->setText(QStringLiteral("0"));
  edFrmoutY->setText(QStringLiteral("0"));
  // Also stored directly, besides the values edFrmoutChange takes from the new texts.
  x_ = 0;
  y_ = 0;
}
