/*
 * Builds the send-port dialog: a list of COM ports and a list of baud rates, plus a hidden grid
 * for editing port names. The constructor reads the stored baud rate, zero-based port number and
 * link method into members. FillPortList fills the port list from PresentComNumbers and the names
 * file, and runs again whenever the grid commits. OKClick stores all three values and applies them
 * to the link only after its checks pass. Cancel stores nothing.
 */
#include "serial/app/TCom_Setting.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>

#include <set>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "serial/app/PortNamesGrid.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"

namespace S = SerialSettings;

namespace {

// COM numbers looked at: the two digits the port names of the machines' adapters carry.
constexpr int HighestComNumber = 99;
// Height in pixels added when the name grid is shown and removed when it is hidden, so the dialog
// returns to its starting height.
constexpr int GridGrowth = 220;

// Passes both the pointer and the length, so the conversion takes exactly text.size() code units.
QString fromUtf16(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::vector<int> PresentComNumbers(const SettingsStore& store, int method) {
  // The set drops a COM number that both scans find and yields the numbers in ascending order.
  std::set<int> present;
  for (int n = 1; n <= HighestComNumber; ++n) {
    const auto mapped = store.readText(S::PortMapSection, "COM" + std::to_string(n));
    // A mapped entry counts only when its text is non-empty and names a path that exists now; for
    // example, COM5 mapped to a device that is unplugged is left out.
    if (mapped && !mapped->empty() && QFileInfo::exists(QString::fromStdString(*mapped))) present.insert(n);
  }
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
    const std::string location = port.systemLocation().toStdString();
    // Each system port is credited to the lowest COM number whose device, for this method, equals
    // its location. A port that matches no number up to 99 is not listed.
    for (int n = 1; n <= HighestComNumber; ++n) {
      if (S::portDevice(store, n, method) != location) continue;
      present.insert(n);
      break;
    }
  }
  return {present.begin(), present.end()};
}

QString PortItemText(int comNumber, const ComPortNames::Table& names) {
  QString text = QStringLiteral("COM%1 : ").arg(comNumber);
  // The table is indexed by the COM number itself, so a number outside 1..HighestPort gets only
  // the prefix, for example "COM45 : ".
  if (comNumber >= 1 && comNumber <= ComPortNames::HighestPort)
    text += fromUtf16(names[static_cast<std::size_t>(comNumber)]);
  return text;
}

TCom_Setting::TCom_Setting(TMainForm& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("Com_Setting"));
  setWindowTitle(serialText("TCom_Setting.Caption"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QGridLayout(this);
  auto* portLabel = new QLabel(serialText("TCom_Setting.PortLabel"), this);
  ComboBox_Port = new QComboBox(this);
  ComboBox_Port->setObjectName(QStringLiteral("ComboBox_Port"));
  portLabel->setBuddy(ComboBox_Port);
  auto* baudLabel = new QLabel(serialText("TCom_Setting.BaudLabel"), this);
  ComboBox_Baudrate = new QComboBox(this);
  ComboBox_Baudrate->setObjectName(QStringLiteral("ComboBox_Baudrate"));
  baudLabel->setBuddy(ComboBox_Baudrate);
  for (int rate : BaudRates) ComboBox_Baudrate->addItem(QStringLiteral("%1 bps").arg(rate));
  OK = new QPushButton(serialText("TCom_Setting.OK"), this);
  OK->setObjectName(QStringLiteral("OK"));
  OK->setDefault(true);
  Cancel = new QPushButton(serialText("TCom_Setting.Cancel"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  ListEdit = new QPushButton(serialText("TCom_Setting.ListEdit"), this);
  ListEdit->setObjectName(QStringLiteral("ListEdit"));
  ListEdit->hide();
  machine_name = new QLineEdit(this);
  machine_name->setObjectName(QStringLiteral("machine_name"));
  machine_name->setAccessibleName(serialText("TCom_Setting.machine_name"));
  machine_name->setEnabled(false);
  machine_name->hide();
  StringGrid_ComList = new PortNamesGrid(form_.portNamesFile(), 50, 248, this);
  StringGrid_ComList->hide();
  layout->addWidget(portLabel, 0, 0);
  layout->addWidget(ComboBox_Port, 0, 1);
  layout->addWidget(OK, 0, 2);
  layout->addWidget(baudLabel, 1, 0);
  layout->addWidget(ComboBox_Baudrate, 1, 1);
  layout->addWidget(Cancel, 1, 2);
  layout->addWidget(ListEdit, 2, 2);
  layout->addWidget(StringGrid_ComList, 3, 0, 1, 3);

  // The stored choice; the dialog writes nothing before Send.
  QtSettingsStore& store = form_.linkSettings();
  baud_ = readInt(store, S::SpeedBaud, S::DefaultSpeedBaud);
  usbComNumber_ = readInt(store, S::UsbComNumber, S::DefaultUsbComNumber);
  method_ = S::readCommMethod(store);
  const bool usbCom = form_.CommMethod() == S::cmUsbCom;
  // The port list matters only for the USB-COM method; under any other method it stays disabled
  // and OKClick keeps the stored port number.
  ComboBox_Port->setEnabled(usbCom);
  ListEdit->setEnabled(usbCom);
  // A stored rate that is not in BaudRates leaves the index at -1, so no rate is selected and
  // OKClick falls back to baud_.
  int baudIndex = -1;
  for (int i = 0; i < static_cast<int>(std::size(BaudRates)); ++i)
    if (BaudRates[i] == baud_) baudIndex = i;
  ComboBox_Baudrate->setCurrentIndex(baudIndex);
  FillPortList();
  StringGrid_ComList->load();

  connect(OK, &QPushButton::clicked, this, &TCom_Setting::OKClick);
  connect(Cancel, &QPushButton::clicked, this, &TCom_Setting::CancelClick);
  connect(ListEdit, &QPushButton::clicked, this, &TCom_Setting::ListEditClick);
  // Each commit of the name grid refills the port list, so edited names show at once.
  connect(StringGrid_ComList, &PortNamesGrid::committed, this, &TCom_Setting::FillPortList);
  adjustSize();
  centreOnMainWindow(this, &form_);
}

TCom_Setting::~TCom_Setting() = default;

void TCom_Setting::FillPortList() {
  const ComPortNames::ReadResult read = ComPortNames::read(form_.portNamesFile().toStdString());
  names_ = read.table;
  ComboBox_Port->clear();
  int selected = -1;
  for (const int n : PresentComNumbers(form_.linkSettings(), method_)) {
    ComboBox_Port->addItem(PortItemText(n, names_), n);
    // The stored number is zero-based while items carry the COM number, so a stored 2 selects
    // COM3. If that port is absent, the index stays -1 and nothing is selected.
    if (n == usbComNumber_ + 1) selected = ComboBox_Port->count() - 1;
  }
  ComboBox_Port->setCurrentIndex(selected);
}

void TCom_Setting::OKClick() {
  const int baudIndex = ComboBox_Baudrate->currentIndex();
  const int baud = baudIndex >= 0 ? BaudRates[baudIndex] : baud_;
  int usbComNumber = usbComNumber_;
  if (form_.CommMethod() == S::cmUsbCom) {
    // No port chosen: nothing is stored and the dialog stays open.
    if (ComboBox_Port->currentIndex() < 0) return;
    // Item data holds the COM number; one is taken off for the zero-based stored form, so COM3 is
    // stored as 2.
    usbComNumber = ComboBox_Port->currentData().toInt() - 1;
  }
  // USB is taken only when its link starts; nothing is stored otherwise.
  if (method_ == S::cmUsb && form_.CommMethod() != S::cmUsb && !form_.StartUsbLink()) return;
  // Members change only after every check has passed, so a refused Send leaves the dialog and the
  // store as they were.
  baud_ = baud;
  usbComNumber_ = usbComNumber;
  QtSettingsStore& store = form_.linkSettings();
  writeInt(store, S::SpeedBaud, baud_);
  writeInt(store, S::UsbComNumber, usbComNumber_);
  writeInt(store, S::CommMethod, method_);
  store.sync();
  const bool usbTakenDown = form_.ApplyLinkSettings();
  confirmed_ = true;
  accept();
  // The cable notice comes after accept(), so it appears once the dialog has closed.
  if (usbTakenDown) ShowInformation(&form_, serialText("SUSBcablePull"));
}

void TCom_Setting::CancelClick() {
  confirmed_ = false;
  reject();
}

void TCom_Setting::ListEditClick() {
  // Each click toggles the grid, and hiding it commits the edits first.
  const bool showing = !StringGrid_ComList->isVisible();
  if (!showing) StringGrid_ComList->commit();
  // While the grid is showing, Send, Cancel and both lists are disabled.
  for (QWidget* control : std::initializer_list<QWidget*>{OK, Cancel, ComboBox_Port, ComboBox_Baudrate})
    control->setEnabled(!showing);
  // Re-enabling applies the constructor's rule again, so the port list stays locked under any
  // method other than USB-COM.
  if (!showing) ComboBox_Port->setEnabled(form_.CommMethod() == S::cmUsbCom);
  StringGrid_ComList->setVisible(showing);
  resize(width(), showing ? height() + GridGrowth : height() - GridGrowth);
}
