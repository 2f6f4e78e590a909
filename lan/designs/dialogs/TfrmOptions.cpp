/*
 * Edits the stored needle count in a modal dialog. A slider and a number box share the range
 * LanSettings::LowestNeedleCount to HighestNeedleCount and follow each other through two
 * connections. The dialog opens with LanSettings::readNeedleCount's value; OK writes the slider's
 * value under NdlNumber and Cancel writes nothing. showNeedleCountOptions builds it, runs it and
 * reports how it closed.
 */
#include "lan/designs/dialogs/TfrmOptions.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

TfrmOptions::TfrmOptions(QWidget* owner, SettingsStore& settings) : QDialog(owner), settings_(settings) {
  setObjectName(QStringLiteral("frmOptions"));
  //% "frmOptions"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmOptions.Caption"), "frmOptions"));

  //% "Number of Needle"
  gbNeedleType = new QGroupBox(translatedText(QT_TRID_NOOP("TfrmOptions.gbNeedleType"), "Number of Needle"), this);
  gbNeedleType->setObjectName(QStringLiteral("gbNeedleType"));
  tbNeedleType = new QSlider(Qt::Horizontal, gbNeedleType);
  tbNeedleType->setObjectName(QStringLiteral("tbNeedleType"));
  tbNeedleType->setRange(LanSettings::LowestNeedleCount, LanSettings::HighestNeedleCount);
  tbNeedleType->setTickPosition(QSlider::TicksBelow);
  tbNeedleType->setTickInterval(1);
  tbNeedleType->setPageStep(1);
  edNeedleType = new QSpinBox(gbNeedleType);
  edNeedleType->setObjectName(QStringLiteral("edNeedleType"));
  edNeedleType->setRange(LanSettings::LowestNeedleCount, LanSettings::HighestNeedleCount);
  // Each box follows the other, and the pair does not loop, since setValue with the value already
  // held emits no valueChanged.
  connect(tbNeedleType, &QSlider::valueChanged, edNeedleType, &QSpinBox::setValue);
  connect(edNeedleType, &QSpinBox::valueChanged, tbNeedleType, &QSlider::setValue);
  auto* needles = new QHBoxLayout(gbNeedleType);
  needles->addWidget(tbNeedleType, 1);
  needles->addWidget(edNeedleType);

  //% "OK"
  Button1 = new QPushButton(translatedText(QT_TRID_NOOP("TfrmOptions.Button1"), "OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  //% "Cancel"
  Button2 = new QPushButton(translatedText(QT_TRID_NOOP("TfrmOptions.Button2"), "Cancel"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  connect(Button1, &QPushButton::clicked, this, &TfrmOptions::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmOptions::Button2Click);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbNeedleType);
  layout->addLayout(buttons);
  setMinimumWidth(280);

  // The slider clamps a stored value outside the range, and the number box then copies the slider,
  // so both start equal even when no change signal fired.
  tbNeedleType->setValue(LanSettings::readNeedleCount(settings_));
  edNeedleType->setValue(tbNeedleType->value());
}

// The slider's value, which the two connections keep equal to the number box.
int TfrmOptions::NeedleCount() const { return tbNeedleType->value(); }

void TfrmOptions::Button1Click() {
  // A value typed but not yet taken by the number box counts as well.
  edNeedleType->interpretText();
  // interpretText above sends a typed value through the number box's valueChanged to the slider,
  // so the slider holds what is shown.
  writeInt(settings_, LanSettings::NdlNumber, tbNeedleType->value());
  done(mrOk);
}

void TfrmOptions::Button2Click() { done(mrCancel); }

void TfrmOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
}

bool showNeedleCountOptions(QWidget* owner, SettingsStore& settings) {
  TfrmOptions dialog(owner, settings);
  // Any result other than mrOk, Cancel included, gives false.
  return dialog.exec() == mrOk;
}
