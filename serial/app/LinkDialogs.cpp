#include "serial/app/LinkDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"

namespace S = SerialSettings;

TcommSettingForm::TcommSettingForm(TMainForm& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("commSettingForm"));
  setWindowTitle(serialText("TcommSettingForm.Caption"));
  auto* layout = new QVBoxLayout(this);
  auto* labels = new QHBoxLayout();
  labels->addWidget(new QLabel(serialText("TcommSettingForm.SerialPort"), this));
  labels->addWidget(new QLabel(serialText("TcommSettingForm.Speed"), this));
  layout->addLayout(labels);
  auto* groups = new QHBoxLayout();
  portRadioGroup = new QGroupBox(serialText("TcommSettingForm.portRadioGroup"), this);
  portRadioGroup->setObjectName(QStringLiteral("portRadioGroup"));
  auto* portLayout = new QVBoxLayout(portRadioGroup);
  ports = new QButtonGroup(this);
  for (int port : {1, 2}) {
    auto* button = new QRadioButton(serialText(port == 1 ? "TcommSettingForm.Port1" : "TcommSettingForm.Port2"),
                                    portRadioGroup);
    portLayout->addWidget(button);
    ports->addButton(button, port);
  }
  baudRadioGroup = new QGroupBox(serialText("TcommSettingForm.baudRadioGroup"), this);
  baudRadioGroup->setObjectName(QStringLiteral("baudRadioGroup"));
  auto* baudLayout = new QVBoxLayout(baudRadioGroup);
  bauds = new QButtonGroup(this);
  for (int rate : BaudRates) {
    auto* button = new QRadioButton(QString::number(rate).rightJustified(5, QLatin1Char(' ')), baudRadioGroup);
    baudLayout->addWidget(button);
    bauds->addButton(button, rate);
  }
  groups->addWidget(portRadioGroup);
  groups->addWidget(baudRadioGroup);
  layout->addLayout(groups);
  auto* buttons = new QHBoxLayout();
  btnCommSetOk = new QPushButton(serialText("TcommSettingForm.btnCommSetOk"), this);
  btnCommSetOk->setObjectName(QStringLiteral("btnCommSetOk"));
  btnCommSetOk->setDefault(true);
  btnCommSetCancel = new QPushButton(serialText("TcommSettingForm.btnCommSetCancel"), this);
  btnCommSetCancel->setObjectName(QStringLiteral("btnCommSetCancel"));
  buttons->addStretch();
  buttons->addWidget(btnCommSetOk);
  buttons->addWidget(btnCommSetCancel);
  layout->addLayout(buttons);

  // A stored value outside the choices shows none and is stored again as it is.
  QtSettingsStore& store = form_.linkSettings();
  port_ = readInt(store, S::PortNumber, S::DefaultPortNumber);
  baud_ = readInt(store, S::SpeedBaud, S::DefaultSpeedBaud);
  if (QAbstractButton* button = ports->button(port_)) button->setChecked(true);
  if (QAbstractButton* button = bauds->button(baud_)) button->setChecked(true);
  connect(ports, &QButtonGroup::idClicked, this, [this](int id) { port_ = id; });
  connect(bauds, &QButtonGroup::idClicked, this, [this](int id) { baud_ = id; });
  connect(btnCommSetOk, &QPushButton::clicked, this, &TcommSettingForm::btnCommSetOkClick);
  connect(btnCommSetCancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  centreOnMainWindow(this, &form_);
}

void TcommSettingForm::btnCommSetOkClick() {
  QtSettingsStore& store = form_.linkSettings();
  writeInt(store, S::PortNumber, port_);
  writeInt(store, S::SpeedBaud, baud_);
  store.sync();
  form_.ApplyLinkSettings();
  accept();
}

TfrmFromNowOn::TfrmFromNowOn(QtSettingsStore& settings, QWidget* owner) : QDialog(owner), settings_(settings) {
  setObjectName(QStringLiteral("frmFromNowOn"));
  setWindowTitle(serialText("TfrmFromNowOn.Caption"));
  // No close box: the choice is made with OK.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  rgCommuniSel = new QGroupBox(serialText("TfrmFromNowOn.rgCommuniSel"), this);
  rgCommuniSel->setObjectName(QStringLiteral("rgCommuniSel"));
  auto* grid = new QGridLayout(rgCommuniSel);
  CommRs232c = new QRadioButton(QStringLiteral("RS232C"), rgCommuniSel);
  CommUsb = new QRadioButton(QStringLiteral("USB"), rgCommuniSel);
  CommUsbCom = new QRadioButton(QStringLiteral("USB-COM"), rgCommuniSel);
  UsbComBox2 = new QComboBox(rgCommuniSel);
  UsbComBox2->setObjectName(QStringLiteral("UsbComBox2"));
  UsbComBox2->setAccessibleName(QStringLiteral("USB-COM"));
  for (int n = 1; n <= S::HighestUsbComNumber + 1; ++n) UsbComBox2->addItem(QStringLiteral("COM%1").arg(n));
  grid->addWidget(CommRs232c, 0, 0);
  grid->addWidget(CommUsb, 0, 1);
  grid->addWidget(CommUsbCom, 1, 0);
  grid->addWidget(UsbComBox2, 1, 1);
  layout->addWidget(rgCommuniSel);
  auto* row = new QHBoxLayout();
  cbFronOnNow = new QCheckBox(serialText("TfrmFromNowOn.cbFronOnNow"), this);
  cbFronOnNow->setObjectName(QStringLiteral("cbFronOnNow"));
  cbFronOnNow->setChecked(true);
  btnOk = new QPushButton(serialText("TfrmFromNowOn.btnOk"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  row->addWidget(cbFronOnNow, 1);
  row->addWidget(btnOk);
  layout->addLayout(row);
  Label1 = new QLabel(serialText("TfrmFromNowOn.Label1"), this);
  layout->addWidget(Label1);
  auto* methods = new QButtonGroup(this);
  methods->addButton(CommRs232c, S::cmRs232c);
  methods->addButton(CommUsb, S::cmUsb);
  methods->addButton(CommUsbCom, S::cmUsbCom);

  const int usbCom = readInt(settings_, S::UsbComNumber, S::DefaultUsbComNumber);
  if (usbCom >= 0 && usbCom <= S::HighestUsbComNumber) {
    UsbComBox2->setCurrentIndex(usbCom);
  } else {
    UsbComBox2->setCurrentIndex(0);
    writeInt(settings_, S::UsbComNumber, 0);
  }
  const int method = readInt(settings_, S::CommMethod, S::DefaultCommMethod);
  if (method >= S::cmRs232c && method <= S::cmUsbCom) {
    chooseMethod(method);
  } else {
    chooseMethod(S::cmRs232c);
    writeInt(settings_, S::CommMethod, S::cmRs232c);
  }
  settings_.sync();
  connect(methods, &QButtonGroup::idClicked, this, [this](int id) { chooseMethod(id); });
  connect(btnOk, &QPushButton::clicked, this, &TfrmFromNowOn::btnOkClick);
  adjustSize();
  if (owner) centreOnMainWindow(this, owner);
}

void TfrmFromNowOn::chooseMethod(int method) {
  method_ = method;
  CommRs232c->setChecked(method == S::cmRs232c);
  CommUsb->setChecked(method == S::cmUsb);
  CommUsbCom->setChecked(method == S::cmUsbCom);
  UsbComBox2->setEnabled(method == S::cmUsbCom);
}

void TfrmFromNowOn::btnOkClick() {
  writeInt(settings_, S::CommMethod, method_);
  writeInt(settings_, S::UsbComNumber, UsbComBox2->currentIndex());
  writeBool(settings_, S::FromNowOn, cbFronOnNow->isChecked());
  settings_.sync();
  accept();
}

void TfrmFromNowOn::closeEvent(QCloseEvent* event) { event->ignore(); }

// Esc does not close it either.
void TfrmFromNowOn::reject() {}

void ShowCommunicationSelect(TMainForm& form) {
  TfrmFromNowOn dialog(form.linkSettings(), &form);
  dialog.exec();
}
