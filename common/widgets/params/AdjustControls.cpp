/*
 * Builds the four groups of an adjust dialog and keeps them showing one AdjustValues model. Every
 * slider, edit, arrow pair, radio button and reset button writes its change into values_. After
 * that, showValues pushes the whole model back to every control, so they all show the same values.
 * Sliders are set with their signals blocked, so this push does not write back into the model. The
 * edit being typed into is skipped, so the operator's text is left as typed. Typed text goes
 * through the model's Edit methods, which may hand back a text to show in place of what was typed.
 */
#include "common/widgets/params/AdjustControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/ParameterWidgets.h"

AdjustControls::AdjustControls(QWidget* form, const AdjustValues& values) : QObject(form), form_(form), values_(values) {
  createScale();
  createAngle();
  createWidth();
  createConversion();
  showValues();
}

bool AdjustControls::anyEditEmpty() const {
  for (const QLineEdit* edit : {edXScale, edYScale, edAngle, edWidth})
    if (editHoldsNoValue(edit)) return true;
  return false;
}

// The whole model is replaced and shown with the default arguments, so no edit is treated as being
// typed into.
void AdjustControls::setValues(const AdjustValues& values) {
  values_ = values;
  showValues();
}

void AdjustControls::createScale() {
  //% "Scale"
  gbScale = new QGroupBox(translatedText(QT_TRID_NOOP("TScaleForm.gbScale"), "Scale"), form_);
  gbScale->setObjectName(QStringLiteral("gbScale"));
  tbXScale = makeTrackBar(gbScale, "tbXScale", AdjustValues::MinScale, AdjustValues::MaxScale, 10);
  tbYScale = makeTrackBar(gbScale, "tbYScale", AdjustValues::MinScale, AdjustValues::MaxScale, 10);
  edXScale = makeEdit(gbScale, "edXScale", 3, 48);
  edYScale = makeEdit(gbScale, "edYScale", 3, 48);
  UpDown1 = makeArrows(gbScale, "UpDown1", AdjustValues::MinScale, AdjustValues::MaxScale);
  UpDown2 = makeArrows(gbScale, "UpDown2", AdjustValues::MinScale, AdjustValues::MaxScale);
  //% "Default"
  btnScaleReset = makeButton(gbScale, "btnScaleReset", translatedText(QT_TRID_NOOP("TScaleForm.btnScaleReset"), "Default"));
  // One loop wires both axes, picking the X or Y controls on each pass, so each lambda captures
  // its own axis and edit.
  for (const Axis axis : {Axis::X, Axis::Y}) {
    QSlider* bar = axis == Axis::X ? tbXScale : tbYScale;
    QLineEdit* edit = axis == Axis::X ? edXScale : edYScale;
    UpDownButtons* arrows = axis == Axis::X ? UpDown1 : UpDown2;
    // Redisplaying sets this slider again, but with its signals blocked, so this handler does not
    // run a second time.
    connect(bar, &QSlider::valueChanged, this, [this, axis](int position) {
      values_.SetScale(axis, position);
      showValues();
    });
    connect(edit, &QLineEdit::textChanged, this, [this, axis, edit](const QString& text) {
      // The value before the text is read is kept because, when the model returns no text to show,
      // showRangeEnd is given both the old and the new value.
      const std::int32_t before = values_.Scale(axis);
      const EditTextChange change = values_.EditScale(axis, text.toStdString());
      if (change.text)
        showEditText(edit, *change.text);
      else  // 300 ends at 200; a first digit below 50 stays while the operator types
        showRangeEnd(edit, before, values_.Scale(axis));
      // Passing this edit as the one being typed into leaves its text alone while the other
      // controls follow the new value; keepEmptied keeps the other emptied edits empty.
      showValues(edit, true);
    });
    // On leaving an edit, all edits are redisplayed, including the one just left, with no edit
    // treated as being typed into.
    connect(edit, &QLineEdit::editingFinished, this, [this] { showValues(nullptr, true); });
    // Only the second argument, the new position, is used.
    connect(arrows, &UpDownButtons::stepped, this, [this, axis](int, int position) {
      values_.SetScale(axis, position);
      showValues();
    });
  }
  connect(btnScaleReset, &QPushButton::clicked, this, &AdjustControls::btnScaleResetClick);
  auto* grid = new QGridLayout(gbScale);
  //% "50 - 200%"
  grid->addWidget(new QLabel(translatedText(QT_TRID_NOOP("TScaleForm.lbScaleRange"), "50 - 200%"), gbScale), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("X"), gbScale), 1, 0);
  grid->addWidget(tbXScale, 1, 1);
  grid->addWidget(edXScale, 1, 2);
  grid->addWidget(UpDown1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Y"), gbScale), 2, 0);
  grid->addWidget(tbYScale, 2, 1);
  grid->addWidget(edYScale, 2, 2);
  grid->addWidget(UpDown2, 2, 3);
  // The reset button spans columns 2 and 3, under the edits and the arrows.
  grid->addWidget(btnScaleReset, 3, 2, 1, 2);
}

void AdjustControls::createAngle() {
  //% "Angle"
  gbAngle = new QGroupBox(translatedText(QT_TRID_NOOP("TScaleForm.gbAngle"), "Angle"), form_);
  gbAngle->setObjectName(QStringLiteral("gbAngle"));
  const int limit = AdjustValues::AngleLimit;
  tbAngle = makeTrackBar(gbAngle, "tbAngle", -limit, limit, 10);
  edAngle = makeEdit(gbAngle, "edAngle", 4, 48);
  UpDown3 = makeArrows(gbAngle, "UpDown3", -limit, limit);
  //% "Default"
  btnAngleReset = makeButton(gbAngle, "btnAngleReset", translatedText(QT_TRID_NOOP("TScaleForm.btnAngleReset"), "Default"));
  connect(tbAngle, &QSlider::valueChanged, this, [this](int position) {
    values_.SetAngle(position);
    showValues();
  });
  connect(edAngle, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::int32_t before = values_.Angle();
    const EditTextChange change = values_.EditAngle(text.toStdString());
    if (change.text)
      showEditText(edAngle, *change.text);
    else
      showRangeEnd(edAngle, before, values_.Angle());
    showValues(edAngle, true);
  });
  connect(edAngle, &QLineEdit::editingFinished, this, [this] { showValues(nullptr, true); });
  connect(UpDown3, &UpDownButtons::stepped, this, [this](int, int position) {
    values_.SetAngle(position);
    showValues();
  });
  connect(btnAngleReset, &QPushButton::clicked, this, &AdjustControls::btnAngleResetClick);
  auto* grid = new QGridLayout(gbAngle);
  //% "-359 - +359degree"
  grid->addWidget(new QLabel(translatedText(QT_TRID_NOOP("TScaleForm.lbAngleRange"), "-359 - +359degree"), gbAngle), 0, 0);
  grid->addWidget(tbAngle, 1, 0);
  grid->addWidget(edAngle, 1, 1);
  grid->addWidget(UpDown3, 1, 2);
  grid->addWidget(btnAngleReset, 2, 1, 1, 2);
}

void AdjustControls::createWidth() {
  //% "Width"
  gbWidth = new QGroupBox(translatedText(QT_TRID_NOOP("TScaleForm.gbWidth"), "Width"), form_);
  gbWidth->setObjectName(QStringLiteral("gbWidth"));
  const int limit = AdjustValues::WidthLimit;
  // The width slider uses a step of 1, where scale and angle use 10.
  tbWidth = makeTrackBar(gbWidth, "tbWidth", -limit, limit, 1);
  edWidth = makeEdit(gbWidth, "edWidth", 4, 48);
  UpDown4 = makeArrows(gbWidth, "UpDown4", -limit, limit);
  //% "Default"
  btnWidthReset = makeButton(gbWidth, "btnWidthReset", translatedText(QT_TRID_NOOP("TScaleForm.btnWidthReset"), "Default"));
  connect(tbWidth, &QSlider::valueChanged, this, [this](int position) {
    values_.SetWidth(position);
    showValues();
  });
  connect(edWidth, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Unlike scale and angle, the width edit calls no showRangeEnd: when the model returns no
    // text, the typed text stays as it is.
    const EditTextChange change = values_.EditWidth(text.toStdString());
    if (change.text) showEditText(edWidth, *change.text);
    showValues(edWidth, true);
  });
  connect(edWidth, &QLineEdit::editingFinished, this, [this] { showValues(nullptr, true); });
  connect(UpDown4, &UpDownButtons::stepped, this, [this](int, int position) {
    values_.SetWidth(position);
    showValues();
  });
  connect(btnWidthReset, &QPushButton::clicked, this, &AdjustControls::btnWidthResetClick);
  auto* grid = new QGridLayout(gbWidth);
  //% "-1.0 - +1.0mm"
  grid->addWidget(new QLabel(translatedText(QT_TRID_NOOP("TScaleForm.lbWidthRange"), "-1.0 - +1.0mm"), gbWidth), 0, 0);
  grid->addWidget(tbWidth, 1, 0);
  grid->addWidget(edWidth, 1, 1);
  grid->addWidget(UpDown4, 1, 2);
  grid->addWidget(btnWidthReset, 2, 1, 1, 2);
}

void AdjustControls::createConversion() {
  //% "Convert"
  gbConvert = new QGroupBox(translatedText(QT_TRID_NOOP("TScaleForm.gbConvert"), "Convert"), form_);
  gbConvert->setObjectName(QStringLiteral("gbConvert"));
  auto* grid = new QGridLayout(gbConvert);
  // Each code gets one column: its radio button in row 0 and its picture in row 1.
  for (int code = 0; code < AdjustValues::Conversions; ++code) {
    const auto at = static_cast<std::size_t>(code);
    rbConv[at] = new QRadioButton(gbConvert);
    rbConv[at]->setObjectName(QStringLiteral("rbConv%1").arg(code));
    imgConv[at] = new QLabel(gbConvert);
    imgConv[at]->setObjectName(QStringLiteral("imgConv%1").arg(code));
    imgConv[at]->setPixmap(conversionPicture(code, ConversionPictureSize));
    grid->addWidget(rbConv[at], 0, code, Qt::AlignHCenter);
    grid->addWidget(imgConv[at], 1, code, Qt::AlignHCenter);
    // Clicked is used rather than toggled because setChecked does not emit it, so the checks set
    // by showValues do not write into the model.
    connect(rbConv[at], &QRadioButton::clicked, this, [this, code] {
      values_.SetConversion(static_cast<std::uint16_t>(code));
      showValues();
    });
  }
  //% "Default"
  btnConvertReset =
      makeButton(gbConvert, "btnConvertReset", translatedText(QT_TRID_NOOP("TScaleForm.btnConvertReset"), "Default"));
  connect(btnConvertReset, &QPushButton::clicked, this, &AdjustControls::btnConvertResetClick);
  // The reset button spans the last two columns of row 2.
  grid->addWidget(btnConvertReset, 2, AdjustValues::Conversions - 2, 1, 2);
}

void AdjustControls::showValues(QLineEdit* typing, bool keepEmptied) {
  // Signals are blocked while the slider is set, so valueChanged does not fire and write the shown
  // value back into values_.
  const auto place = [](QSlider* bar, int position) {
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
  };
  place(tbXScale, values_.Scale(Axis::X));
  place(tbYScale, values_.Scale(Axis::Y));
  place(tbAngle, values_.Angle());
  place(tbWidth, values_.Width());
  UpDown1->SetPosition(values_.Scale(Axis::X));
  UpDown2->SetPosition(values_.Scale(Axis::Y));
  UpDown3->SetPosition(values_.Angle());
  UpDown4->SetPosition(values_.Width());
  if (edXScale != typing) showEditValue(edXScale, values_.ScaleText(Axis::X), keepEmptied, keepUnfinished_);
  if (edYScale != typing) showEditValue(edYScale, values_.ScaleText(Axis::Y), keepEmptied, keepUnfinished_);
  if (edAngle != typing) showEditValue(edAngle, values_.AngleText(), keepEmptied, keepUnfinished_);
  if (edWidth != typing) showEditValue(edWidth, values_.WidthText(), keepEmptied, keepUnfinished_);
  // A code beyond 7 read from a record chooses no picture.
  for (int code = 0; code < AdjustValues::Conversions; ++code) {
    QRadioButton* button = rbConv[static_cast<std::size_t>(code)];
    // Auto-exclusive is turned off around setChecked because an exclusive button that is checked
    // cannot be unchecked this way; with it off, a code outside the range leaves every button
    // unchecked.
    button->setAutoExclusive(false);
    button->setChecked(values_.Conversion() == code);
    button->setAutoExclusive(true);
  }
}

// Each reset changes only its own group in the model, then redisplays every control with
// keepEmptied false.
void AdjustControls::btnScaleResetClick() {
  values_.ResetScale();
  showValues();
}

void AdjustControls::btnAngleResetClick() {
  values_.ResetAngle();
  showValues();
}

void AdjustControls::btnWidthResetClick() {
  values_.ResetWidth();
  showValues();
}

void AdjustControls::btnConvertResetClick() {
  values_.ResetConversion();
  showValues();
}

