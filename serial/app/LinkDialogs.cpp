/*
 * Builds the two link dialogs and the shared method choice in code and ties them to the stored
 * link settings. addMethodChoice lays out the three method buttons and the COM list in a group and
 * gives each button its method id in an exclusive button group; MethodChoice::show then mirrors a
 * method onto those widgets. The port dialog keeps the operator's clicks in port_ and baud_ and
 * only on OK writes them, syncs the store and has the main window apply them. The communication
 * select dialog corrects bad stored values while it is constructed, tracks method_ from clicks,
 * and on OK writes the method, the COM index and the tick box.
 */
#include "serial/app/LinkDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

MethodChoice addMethodChoice(QGroupBox* group, const char* comListName) {
  MethodChoice choice;
  auto* grid = new QGridLayout(group);
  choice.rs232c = new QRadioButton(QStringLiteral("RS232C"), group);
  choice.usb = new QRadioButton(QStringLiteral("USB"), group);
  choice.usbCom = new QRadioButton(QStringLiteral("USB-COM"), group);
  choice.rs232c->setObjectName(QStringLiteral("CommRs232c"));
  choice.usb->setObjectName(QStringLiteral("CommUsb"));
  choice.usbCom->setObjectName(QStringLiteral("CommUsbCom"));
  choice.comList = new QComboBox(group);
  choice.comList->setObjectName(QLatin1String(comListName));
  choice.comList->setAccessibleName(QStringLiteral("USB-COM"));
  // The list has HighestUsbComNumber + 1 entries starting at COM1, so an entry's index is its COM
  // number minus one. For example, index 0 is COM1 and index 2 is COM3, and the stored USB-COM
  // number is that index.
  for (int n = 1; n <= S::HighestUsbComNumber + 1; ++n) choice.comList->addItem(QStringLiteral("COM%1").arg(n));
  grid->addWidget(choice.rs232c, 0, 0);
  grid->addWidget(choice.usb, 0, 1);
  grid->addWidget(choice.usbCom, 1, 0);
  grid->addWidget(choice.comList, 1, 1);
  // The button group is parented to the box so it lives as long as the box; it keeps the three
  // buttons exclusive, but the returned struct holds only the widgets.
  auto* buttons = new QButtonGroup(group);
  buttons->addButton(choice.rs232c, S::cmRs232c);
  buttons->addButton(choice.usb, S::cmUsb);
  buttons->addButton(choice.usbCom, S::cmUsbCom);
  return choice;
}

void MethodChoice::show(int method) const {
  rs232c->setChecked(method == S::cmRs232c);
  usb->setChecked(method == S::cmUsb);
  usbCom->setChecked(method == S::cmUsbCom);
  comList->setEnabled(method == S::cmUsbCom);
}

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
  // The button ids are the stored port numbers themselves, so ports->button(port_) finds the
  // stored port directly.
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
    // The rates are padded to five characters. 4800 becomes " 4800", while 115200 is longer than
    // five characters and stays whole, because rightJustified does not truncate by default.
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
  // button() gives null for an id outside the group. A stored rate of 2400, for example, checks no
  // button and is written back as 2400 on OK unless the operator clicks one.
  if (QAbstractButton* button = ports->button(port_)) button->setChecked(true);
  if (QAbstractButton* button = bauds->button(baud_)) button->setChecked(true);
  // idClicked follows operator clicks, so port_ and baud_ change only when a button is clicked; OK
  // stores whatever they hold.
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
  // The values are synced before ApplyLinkSettings, which reads the stored line back to retarget
  // the link.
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
  const MethodChoice choice = addMethodChoice(rgCommuniSel, "UsbComBox2");
  CommRs232c = choice.rs232c;
  CommUsb = choice.usb;
  CommUsbCom = choice.usbCom;
  UsbComBox2 = choice.comList;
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

  // A stored COM number outside 0..HighestUsbComNumber selects index 0 (COM1) and 0 is written
  // back. For example, -1 or 40 both end as COM1.
  const int usbCom = readInt(settings_, S::UsbComNumber, S::DefaultUsbComNumber);
  if (usbCom >= 0 && usbCom <= S::HighestUsbComNumber) {
    UsbComBox2->setCurrentIndex(usbCom);
  } else {
    UsbComBox2->setCurrentIndex(0);
    writeInt(settings_, S::UsbComNumber, 0);
  }
  const int method = readInt(settings_, S::CommMethod, S::DefaultCommMethod);
  // A method outside cmRs232c..cmUsbCom shows RS232C, and RS232C is written back before the dialog
  // is even shown.
  if (method >= S::cmRs232c && method <= S::cmUsbCom) {
    chooseMethod(method);
  } else {
    chooseMethod(S::cmRs232c);
    writeInt(settings_, S::CommMethod, S::cmRs232c);
  }
  // The sync stores these corrections even if the operator never presses OK.
  settings_.sync();
  // Each click works out the method from whichever button is now checked, not from the button
  // clicked. If neither RS232C nor USB is checked, the result falls through to USB-COM.
  for (QRadioButton* button : {CommRs232c, CommUsb, CommUsbCom})
    connect(button, &QRadioButton::clicked, this, [this, choice] {
      chooseMethod(choice.rs232c->isChecked() ? S::cmRs232c : choice.usb->isChecked() ? S::cmUsb : S::cmUsbCom);
    });
  connect(btnOk, &QPushButton::clicked, this, &TfrmFromNowOn::btnOkClick);
  adjustSize();
  if (owner) centreOnMainWindow(this, owner);
}

void TfrmFromNowOn::chooseMethod(int method) {
  method_ = method;
  // A temporary MethodChoice over the member widgets reuses show(), so the COM list is enabled
  // only while USB-COM is chosen.
  MethodChoice{CommRs232c, CommUsb, CommUsbCom, UsbComBox2}.show(method);
}

void TfrmFromNowOn::btnOkClick() {
  writeInt(settings_, S::CommMethod, method_);
  // The COM number is stored as the list index, the same zero-based range the constructor checks.
  writeInt(settings_, S::UsbComNumber, UsbComBox2->currentIndex());
  writeBool(settings_, S::FromNowOn, cbFronOnNow->isChecked());
  settings_.sync();
  accept();
}

void TfrmFromNowOn::closeEvent(QCloseEvent* event) {
  // Only spontaneous closes, from the window system, are refused. A close() issued by the program
  // is not spontaneous and passes on to QDialog.
  if (event->spontaneous())
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void TfrmFromNowOn::keyPressEvent(QKeyEvent* event) {
  // Esc is accepted and dropped here so that it never reaches QDialog's handling, which would
  // reject the dialog.
  if (event->key() == Qt::Key_Escape) return event->accept();
  QDialog::keyPressEvent(event);
}

void ShowCommunicationSelect(TMainForm& form) {
  TfrmFromNowOn dialog(form.linkSettings(), &form);
  // The dialog stores its own choice on OK, so the result of exec() is not needed.
  dialog.exec();
}
