// The pitch dialog: its form, the check of every change of the pitch text, and OK.
#include "lan/lettering/TdlgPitch.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "lan/lettering/model/LayoutPitch.h"

TdlgPitch::TdlgPitch(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgPitch"));
  //% "Change Pitch"
  setWindowTitle(translatedText(QT_TRID_NOOP("TdlgPitch.Caption"), "Change Pitch"));
  QFont formFont = font();
  formFont.setPixelSize(12);
  setFont(formFont);
  setFixedSize(285, 83);

  //% "Pitch"
  gbPitch = new QGroupBox(translatedText(QT_TRID_NOOP("TdlgPitch.gbPitch"), "Pitch"), this);
  gbPitch->setObjectName(QStringLiteral("gbPitch"));
  edPitch = new QLineEdit(gbPitch);
  edPitch->setObjectName(QStringLiteral("edPitch"));
  edPitch->setAttribute(Qt::WA_InputMethodEnabled, false);
  //% "(mm)"
  lbDlgPitch = new QLabel(translatedText(QT_TRID_NOOP("TdlgPitch.lbDlgPitch"), "(mm)"), gbPitch);
  lbDlgPitch->setObjectName(QStringLiteral("lbDlgPitch"));
  lbDlgPitch->setBuddy(edPitch);
  edPitch->setAccessibleName(gbPitch->title());
  auto* fields = new QHBoxLayout(gbPitch);
  fields->setContentsMargins(8, 4, 8, 6);
  fields->addWidget(edPitch, 1);
  fields->addWidget(lbDlgPitch);

  //% "OK"
  OKBtn = new QPushButton(translatedText(QT_TRID_NOOP("TdlgPitch.OKBtn"), "OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  //% "Cancel"
  CancelBtn = new QPushButton(translatedText(QT_TRID_NOOP("TdlgPitch.CancelBtn"), "Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 6);
  layout->setSpacing(10);
  layout->addWidget(gbPitch, 1);
  layout->addLayout(buttons);

  connect(edPitch, &QLineEdit::textChanged, this, &TdlgPitch::edPitchChange);
  connect(OKBtn, &QPushButton::clicked, this, &TdlgPitch::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgPitch::Setup(std::int32_t* target, int unit, QLabel* pitchLabel) {
  target_ = target;
  unit_ = unit == LayoutPitch::UnitInch ? LayoutPitch::UnitInch : LayoutPitch::UnitMm;
  pitchLabel_ = pitchLabel;
  value_ = target ? *target : 0;
  if (unit_ == LayoutPitch::UnitInch) {
    //% "In"
    lbDlgPitch->setText(translatedText(QT_TRID_NOOP("TdlgPitch.lbDlgPitch.In"), "In"));
  } else {
    //% "mm"
    lbDlgPitch->setText(translatedText(QT_TRID_NOOP("TdlgPitch.lbDlgPitch.mm"), "mm"));
  }
  // The change handler runs on this text too and takes the shown number again.
  edPitch->setText(QString::fromStdString(LayoutPitch::PitchText(value_, unit_)));
}

void TdlgPitch::showEvent(QShowEvent* event) {
  centreOnMainWindow(this, parentWidget());
  QDialog::showEvent(event);
}

void TdlgPitch::edPitchChange(const QString& text) {
  const LayoutPitch::PitchEditStep step = LayoutPitch::PitchTextChanged(text.toStdString(), value_, unit_);
  if (step.value) value_ = *step.value;
  // A text put back comes through here once more and is taken again as it stands.
  if (step.show) edPitch->setText(QString::fromStdString(*step.show));
}

void TdlgPitch::OKBtnClick() {
  if (!edPitch->text().isEmpty() && target_ != nullptr) *target_ = value_;
  accept();
}
