/*
 * Runs the environment options dialog. It builds five tabs (machine list, port and PC address,
 * mode and production control, shared design folder, production folder), fills them from the
 * settings and the host, and acts when a button is pressed. The handlers that change a setting
 * write it, save the file, and only after a good save tell the running program through the host.
 * The machine list is edited on a copy of the parsed text, written out, then shown again from what
 * was written. Text fields are normalised as they change, with adjusting_ stopping the nested
 * changes. Closing copies the production configuration while production control is on.
 */
#include "lan/link/folders/TfrmEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/core/AtomicFile.h"
#include "common/core/LanSettings.h"
#include "common/protocol/folders/MachineListRules.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/link/folders/SearchListTasks.h"
#include "lan/ui/ProgramValues.h"

Q_DECLARE_LOGGING_CATEGORY(lcFolders)

TfrmEnvironment* frmEnvironment = nullptr;

namespace {

// The PC address shown until one is stored: a common LAN address.
constexpr const char* DefaultAddress[4] = {"192", "168", "1", "1"};  // first octet first
// A machine list is a few lines; anything far larger is not one.
constexpr qint64 MaximumHostsFileSize = 4 * 1024 * 1024;
// A production configuration file larger than this is not copied.
constexpr qint64 MaximumConfigurationSize = 16 * 1024 * 1024;

std::string toStd(const QString& text) { return text.toStdString(); }
QString fromStd(std::string_view text) {
  // Settings and list text pass through UTF-8 in both directions, matching toStdString.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLineEdit* octetEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // Three characters at most; digitFieldChanged normalises what is typed.
  edit->setMaxLength(3);
  edit->setFixedWidth(44);
  return edit;
}

QLabel* dot(QWidget* parent) { return new QLabel(QStringLiteral("."), parent); }

}  // namespace

TfrmEnvironment::TfrmEnvironment(EnvironmentHost host, QWidget* owner) : QDialog(owner), host_(std::move(host)) {
  frmEnvironment = this;
  // CreateControls must run first, because FormCreate fills the widgets it makes.
  CreateControls();
  FormCreate();
}

TfrmEnvironment::~TfrmEnvironment() {
  if (frmEnvironment == this) frmEnvironment = nullptr;
}

SettingsStore& TfrmEnvironment::settings() {
  // A host's store is used as given. Otherwise the LAN settings file is opened once, on first
  // need, and kept for the dialog's life.
  if (host_.settings) return *host_.settings;
  if (!ownSettings_) ownSettings_ = openLanSettings();
  return *ownSettings_;
}

void TfrmEnvironment::CreateControls() {
  setObjectName(QStringLiteral("frmEnvironment"));
  //% "Environment options"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmEnvironment.Caption"), "Environment options"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // Every tab's caption reads whole at the opening size: the bar has no scroll arrows to hide
  // tabs behind, and the dialog is never narrower than its tabs.
  PageControl1->setUsesScrollButtons(false);
  PageControl1->setElideMode(Qt::ElideNone);
  layout->addWidget(PageControl1);

  // --- Configuration
  auto* configuration = new QWidget(PageControl1);
  auto* configurationLayout = new QGridLayout(configuration);
  lbIpAndName = new QListWidget(configuration);
  lbIpAndName->setObjectName(QStringLiteral("lbIpAndName"));
  QFont courier(QStringLiteral("Courier"));
  // The TypeWriter hint picks a fixed-pitch font where Courier is missing, so the columns of the
  // list lines line up.
  courier.setStyleHint(QFont::TypeWriter);
  lbIpAndName->setFont(courier);
  lbIpAndName->setSelectionMode(QAbstractItemView::SingleSelection);
  //% "IP address and name"
  lbIpAndName->setToolTip(translatedText(QT_TRID_NOOP("TfrmEnvironment.lbIpAndName.Hint"), "IP address and name"));
  lbIpAndName->setAccessibleName(lbIpAndName->toolTip());
  configurationLayout->addWidget(lbIpAndName, 0, 0, 1, 3);
  auto* address = new QHBoxLayout;
  edIp3 = octetEdit(configuration, "edIp3");
  edIp2 = octetEdit(configuration, "edIp2");
  edIp1 = octetEdit(configuration, "edIp1");
  edIp0 = octetEdit(configuration, "edIp0");
  // Only a machine's last address part is typed. The first three come from the PC address
  // (FormCreate, and the basic-setting OK), so every machine added shares them.
  for (QLineEdit* fixed : {edIp3, edIp2, edIp1}) fixed->setEnabled(false);
  //% "IP address"
  const QString ipHint = translatedText(QT_TRID_NOOP("TfrmEnvironment.edIp0.Hint"), "IP address");
  edIp0->setToolTip(ipHint);
  for (QLineEdit* part : {edIp3, edIp2, edIp1, edIp0}) part->setAccessibleName(ipHint);
  address->addWidget(edIp3);
  address->addWidget(dot(configuration));
  address->addWidget(edIp2);
  address->addWidget(dot(configuration));
  address->addWidget(edIp1);
  address->addWidget(dot(configuration));
  address->addWidget(edIp0);
  edClientName = new QLineEdit(configuration);
  edClientName->setObjectName(QStringLiteral("edClientName"));
  // The field stops at the longest machine name the list rules allow.
  edClientName->setMaxLength(static_cast<int>(folders::MaxMachineNameLength));
  //% "Machine name"
  edClientName->setToolTip(translatedText(QT_TRID_NOOP("TfrmEnvironment.edClientName.Hint"), "Machine name"));
  edClientName->setAccessibleName(edClientName->toolTip());
  address->addWidget(edClientName, 1);
  configurationLayout->addLayout(address, 1, 0, 1, 3);
  //% "Add"
  btnAdd = new QPushButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.btnAdd"), "Add"), configuration);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  //% "Delete"
  btnDelete = new QPushButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.btnDelete"), "Delete"), configuration);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  //% "Print"
  Button1 = new QPushButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.Button1"), "Print"), configuration);
  Button1->setObjectName(QStringLiteral("Button1"));
  // No button here takes Enter. Enter in a field does only what its own returnPressed connection
  // does and never presses another button.
  for (QPushButton* button : {btnAdd, btnDelete, Button1}) button->setAutoDefault(false);
  configurationLayout->addWidget(btnAdd, 2, 0);
  configurationLayout->addWidget(btnDelete, 2, 1);
  configurationLayout->addWidget(Button1, 2, 2);
  //% "Configuration"
  PageControl1->addTab(configuration, translatedText(QT_TRID_NOOP("TfrmEnvironment.tsConfiguration"), "Configuration"));

  // --- Basic setting
  auto* basic = new QWidget(PageControl1);
  auto* basicLayout = new QGridLayout(basic);
  //% "Port number"
  lblPort = new QLabel(translatedText(QT_TRID_NOOP("TfrmEnvironment.lblPort"), "Port number"), basic);
  edPort = new QLineEdit(basic);
  edPort->setObjectName(QStringLiteral("edPort"));
  //% "Communication port number"
  edPort->setToolTip(translatedText(QT_TRID_NOOP("TfrmEnvironment.edPort.Hint"), "Communication port number"));
  lblPort->setBuddy(edPort);
  lblPortRange = new QLabel(QStringLiteral("7891...7900"), basic);
  basicLayout->addWidget(lblPort, 0, 0);
  basicLayout->addWidget(edPort, 0, 1);
  basicLayout->addWidget(lblPortRange, 0, 2);
  auto* pcAddress = new QHBoxLayout;
  edBasicSettingIp3 = octetEdit(basic, "edBasicSettingIp3");
  edBasicSettingIp2 = octetEdit(basic, "edBasicSettingIp2");
  edBasicSettingIp1 = octetEdit(basic, "edBasicSettingIp1");
  edBasicSettingIp0 = octetEdit(basic, "edBasicSettingIp0");
  for (QLineEdit* part : {edBasicSettingIp3, edBasicSettingIp2, edBasicSettingIp1, edBasicSettingIp0}) {
    part->setToolTip(ipHint);
    part->setAccessibleName(ipHint);
  }
  pcAddress->addWidget(edBasicSettingIp3);
  pcAddress->addWidget(dot(basic));
  pcAddress->addWidget(edBasicSettingIp2);
  pcAddress->addWidget(dot(basic));
  pcAddress->addWidget(edBasicSettingIp1);
  pcAddress->addWidget(dot(basic));
  pcAddress->addWidget(edBasicSettingIp0);
  pcAddress->addStretch(1);
  basicLayout->addLayout(pcAddress, 1, 0, 1, 3);
  //% "OK"
  const QString okText = translatedText(QT_TRID_NOOP("TfrmEnvironment.OK"), "OK");
  btnBasicSettingOK = new QPushButton(okText, basic);
  btnBasicSettingOK->setObjectName(QStringLiteral("btnBasicSettingOK"));
  btnBasicSettingOK->setAutoDefault(false);
  basicLayout->addWidget(btnBasicSettingOK, 2, 2);
  basicLayout->setRowStretch(3, 1);
  //% "Basic setting"
  PageControl1->addTab(basic, translatedText(QT_TRID_NOOP("TfrmEnvironment.tsBasicSetting"), "Basic setting"));

  // --- Mode
  auto* mode = new QWidget(PageControl1);
  auto* modeLayout = new QVBoxLayout(mode);
  //% "Mode select"
  rgMode = new QGroupBox(translatedText(QT_TRID_NOOP("TfrmEnvironment.rgMode"), "Mode select"), mode);
  rgMode->setObjectName(QStringLiteral("rgMode"));
  auto* modeButtons = new QVBoxLayout(rgMode);
  //% "Normal"
  rbNormal = new QRadioButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.rgMode.Normal"), "Normal"), rgMode);
  //% "LAN monitor"
  rbLanMonitor = new QRadioButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.rgMode.LanMonitor"), "LAN monitor"), rgMode);
  modeButtons->addWidget(rbNormal);
  modeButtons->addWidget(rbLanMonitor);
  modeLayout->addWidget(rgMode);
  btnMode = new QPushButton(okText, mode);
  btnMode->setObjectName(QStringLiteral("btnMode"));
  btnMode->setAutoDefault(false);
  modeLayout->addWidget(btnMode, 0, Qt::AlignRight);
  //% "Production control"
  cbProductionControl = new QCheckBox(translatedText(QT_TRID_NOOP("TfrmEnvironment.cbProductionControl"), "Production control"), mode);
  cbProductionControl->setObjectName(QStringLiteral("cbProductionControl"));
  modeLayout->addWidget(cbProductionControl);
  modeLayout->addStretch(1);
  //% "Mode"
  PageControl1->addTab(mode, translatedText(QT_TRID_NOOP("TfrmEnvironment.tsMode"), "Mode"));

  // --- Design folder
  auto* design = new QWidget(PageControl1);
  auto* designLayout = new QGridLayout(design);
  //% "Accessible design folder from embroidery machine"
  auto* folderLabel = new QLabel(translatedText(QT_TRID_NOOP("TfrmEnvironment.lblDesignFolder"),
                                                "Accessible design folder from embroidery machine"),
                                 design);
  edDesignFolder = new QLineEdit(design);
  edDesignFolder->setObjectName(QStringLiteral("edDesignFolder"));
  // The folder is chosen only through the "..." button; the field just shows it.
  edDesignFolder->setEnabled(false);
  folderLabel->setBuddy(edDesignFolder);
  Button2 = new QPushButton(QStringLiteral("..."), design);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAccessibleName(folderLabel->text());
  //% "Create search list"
  CreateDB_Btn = new QPushButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.CreateDB_Btn"), "Create search list"), design);
  CreateDB_Btn->setObjectName(QStringLiteral("CreateDB_Btn"));
  //% "Delete search list"
  DeleteDB_Btn = new QPushButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.DeleteDB_Btn"), "Delete search list"), design);
  DeleteDB_Btn->setObjectName(QStringLiteral("DeleteDB_Btn"));
  for (QPushButton* button : {Button2, CreateDB_Btn, DeleteDB_Btn}) button->setAutoDefault(false);
  //% "Network Drive"
  NetworkDriveRG = new QGroupBox(translatedText(QT_TRID_NOOP("TfrmEnvironment.NetworkDriveRG"), "Network Drive"), design);
  NetworkDriveRG->setObjectName(QStringLiteral("NetworkDriveRG"));
  // A Windows switch (network drives for programs run with raised rights): nothing to set here.
  NetworkDriveRG->setVisible(false);
  designLayout->addWidget(folderLabel, 0, 0, 1, 3);
  designLayout->addWidget(edDesignFolder, 1, 0, 1, 2);
  designLayout->addWidget(Button2, 1, 2);
  designLayout->addWidget(CreateDB_Btn, 2, 0);
  designLayout->addWidget(DeleteDB_Btn, 2, 1);
  designLayout->addWidget(NetworkDriveRG, 3, 0, 1, 3);
  designLayout->setRowStretch(4, 1);
  //% "Design folder"
  PageControl1->addTab(design, translatedText(QT_TRID_NOOP("TfrmEnvironment.tsDesignFolder"), "Design folder"));

  // --- Production control
  tsProductionControl = new QWidget(PageControl1);
  auto* productionLayout = new QGridLayout(tsProductionControl);
  //% "Production Control I/F Folder"
  auto* productionLabel = new QLabel(
      translatedText(QT_TRID_NOOP("TfrmEnvironment.lblProductionControlFolder"), "Production Control I/F Folder"),
      tsProductionControl);
  edProductionControlFolder = new QLineEdit(tsProductionControl);
  edProductionControlFolder->setObjectName(QStringLiteral("edProductionControlFolder"));
  edProductionControlFolder->setEnabled(false);
  productionLabel->setBuddy(edProductionControlFolder);
  //% "OS"
  PrdRadio = new QGroupBox(translatedText(QT_TRID_NOOP("TfrmEnvironment.PrdRadio"), "OS"), tsProductionControl);
  PrdRadio->setObjectName(QStringLiteral("PrdRadio"));
  auto* osButtons = new QHBoxLayout(PrdRadio);
  rbX86 = new QRadioButton(QStringLiteral("x86"), PrdRadio);
  rbX64 = new QRadioButton(QStringLiteral("x64"), PrdRadio);
  osButtons->addWidget(rbX86);
  osButtons->addWidget(rbX64);
  // The OS buttons are never clicked by the user; the dialog sets them from the CPU it runs on.
  PrdRadio->setEnabled(false);
  PRD_Init = new QToolButton(tsProductionControl);
  PRD_Init->setObjectName(QStringLiteral("PRD_Init"));
  //% "Product data Initialize"
  PRD_Init->setText(translatedText(QT_TRID_NOOP("TfrmEnvironment.PRD_Init"), "Product data Initialize"));
  productionLayout->addWidget(productionLabel, 0, 0);
  PccFolderPath_Button = new QPushButton(QStringLiteral("..."), tsProductionControl);
  PccFolderPath_Button->setObjectName(QStringLiteral("PccFolderPath_Button"));
  PccFolderPath_Button->setAccessibleName(productionLabel->text());
  PccFolderPath_Button->setAutoDefault(false);
  productionLayout->addWidget(edProductionControlFolder, 1, 0);
  productionLayout->addWidget(PccFolderPath_Button, 1, 1);
  productionLayout->addWidget(PrdRadio, 2, 0);
  productionLayout->addWidget(PRD_Init, 3, 0);
  productionLayout->setRowStretch(4, 1);
  //% "Production control"
  PageControl1->addTab(tsProductionControl,
                       translatedText(QT_TRID_NOOP("TfrmEnvironment.tsProductionControl"), "Production control"));

  //% "Close"
  btnEnvironmentClose = new QPushButton(translatedText(QT_TRID_NOOP("TfrmEnvironment.btnEnvironmentClose"), "Close"), this);
  btnEnvironmentClose->setObjectName(QStringLiteral("btnEnvironmentClose"));
  btnEnvironmentClose->setAutoDefault(false);
  layout->addWidget(btnEnvironmentClose, 0, Qt::AlignRight);
  PageControl1->setCurrentIndex(0);

  connect(btnEnvironmentClose, &QPushButton::clicked, this, &TfrmEnvironment::btnEnvironmentCloseClick);
  connect(btnAdd, &QPushButton::clicked, this, &TfrmEnvironment::btnAddClick);
  connect(btnDelete, &QPushButton::clicked, this, &TfrmEnvironment::btnDeleteClick);
  connect(Button1, &QPushButton::clicked, this, &TfrmEnvironment::Button1Click);
  connect(btnBasicSettingOK, &QPushButton::clicked, this, &TfrmEnvironment::btnBasicSettingOKClick);
  connect(btnMode, &QPushButton::clicked, this, &TfrmEnvironment::btnModeClick);
  connect(Button2, &QPushButton::clicked, this, &TfrmEnvironment::Button2Click);
  connect(CreateDB_Btn, &QPushButton::clicked, this, &TfrmEnvironment::CreateDB_BtnClick);
  connect(DeleteDB_Btn, &QPushButton::clicked, this, &TfrmEnvironment::DeleteDB_BtnClick);
  connect(PRD_Init, &QToolButton::clicked, this, &TfrmEnvironment::PRD_InitClick);
  connect(cbProductionControl, &QCheckBox::clicked, this, &TfrmEnvironment::cbProductionControlClick);
  connect(PccFolderPath_Button, &QPushButton::clicked, this, &TfrmEnvironment::PccFolderPath_ButtonClick);
  // Address parts are normalised as octets and the port as plain digits. edIp0 is the only machine
  // address part the user can type.
  for (QLineEdit* octet : {edIp0, edBasicSettingIp3, edBasicSettingIp2, edBasicSettingIp1, edBasicSettingIp0})
    connect(octet, &QLineEdit::textChanged, this, [this, octet] { digitFieldChanged(octet, true); });
  connect(edPort, &QLineEdit::textChanged, this, [this] { digitFieldChanged(edPort, false); });
  // Enter in the port field checks the port as "OK" does.
  connect(edPort, &QLineEdit::returnPressed, this, &TfrmEnvironment::btnBasicSettingOKClick);
  connect(edClientName, &QLineEdit::textChanged, this, &TfrmEnvironment::edClientNameChange);
  // Enter in the name field adds the machine, as Add does.
  connect(edClientName, &QLineEdit::returnPressed, this, &TfrmEnvironment::btnAddClick);
}

void TfrmEnvironment::FormCreate() {
  SettingsStore& store = settings();
  // keys[0] is the first address part and goes to edIp3 and edBasicSettingIp3;
  // btnBasicSettingOKClick writes them in the same order.
  const SettingKey* const keys[4] = {&LanSettings::EthAdrs3, &LanSettings::EthAdrs2,
                                                  &LanSettings::EthAdrs1, &LanSettings::EthAdrs0};
  QString parts[4];
  for (int i = 0; i < 4; ++i) {
    // An unset part shows the default address's part in that place, e.g. "192" first.
    const std::string stored = readString(store, *keys[i], DefaultAddress[i]);
    // A stored part that is no address part is not shown (and not written back).
    parts[i] = folders::isOctetText(stored) ? fromStd(stored) : QString();
  }
  // adjusting_ stops the change handlers from rewriting the text set here. edIp0 is left empty for
  // the user to type.
  adjusting_ = true;
  edIp3->setText(parts[0]);
  edIp2->setText(parts[1]);
  edIp1->setText(parts[2]);
  edBasicSettingIp3->setText(parts[0]);
  edBasicSettingIp2->setText(parts[1]);
  edBasicSettingIp1->setText(parts[2]);
  edBasicSettingIp0->setText(parts[3]);
  edPort->setText(fromStd(readString(store, LanSettings::EthPortNumber, std::to_string(LanSettings::DefaultPort))));
  adjusting_ = false;
  // The port was filled under the guard, so it is normalised once here; this changes only the
  // field, not the setting.
  digitFieldChanged(edPort, false);

  const int mode = LanSettings::readChildMode(store);
  (mode == 1 ? rbLanMonitor : rbNormal)->setChecked(true);
  // The stored mode is handed to the program as soon as the dialog opens, even if nothing is
  // changed.
  if (host_.SetMachineWindowMode) host_.SetMachineWindowMode(mode);

  // The host's folder is used if it has one; either way the text is shown as it is.
  const QString access = host_.AccessFolder ? host_.AccessFolder()
                                            : fromStd(readString(store, LanSettings::AccessFolder, ""));
  edDesignFolder->setText(access);
  if (host_.ProductionFolder) edProductionControlFolder->setText(host_.ProductionFolder());

  // The port can be typed only while the server is stopped.
  const bool serverActive = host_.IsServerActive && host_.IsServerActive();
  edPort->setEnabled(!serverActive);
  lblPort->setEnabled(!serverActive);

  ReadHostsFile();

  const bool production = host_.ProductionControl && host_.ProductionControl();
  cbProductionControl->setChecked(production);
  if (production) {
    const QString architecture = QSysInfo::currentCpuArchitecture();
    // QSysInfo names these "i386" and "x86_64". On any other CPU neither button is checked, and
    // closing then copies nothing.
    if (architecture == QLatin1String("i386")) rbX86->setChecked(true);
    else if (architecture == QLatin1String("x86_64")) rbX64->setChecked(true);
  }
  // The production tab is shown only while production control is on.
  PageControl1->setTabVisible(PageControl1->indexOf(tsProductionControl), production);
}

void TfrmEnvironment::ReadHostsFile() {
  // The state is reset first, so a read that fails leaves an empty list marked unavailable.
  hosts_ = {};
  hostsAvailable_ = false;
  const QString path = host_.machineListPath;
  QFile file(path);
  // Only a regular file is read. A path that exists but is a folder or some other entry is neither
  // read nor replaced, and the list counts as unavailable.
  if (!path.isEmpty() && file.exists() && QFileInfo(path).isFile()) {
    // A file that cannot be opened, or one larger than 4 MiB, is not read, and the list stays
    // unavailable.
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaximumHostsFileSize) {
      const QByteArray text = file.readAll();
      hosts_ = folders::MachineListText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
      hostsAvailable_ = true;
    }
  } else if (!path.isEmpty() && !file.exists()) {
    // A missing list is made, empty.
    hostsAvailable_ = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
  }
  ShowHostsLines();
}

void TfrmEnvironment::ShowHostsLines() {
  lbIpAndName->clear();
  QPalette palette = lbIpAndName->palette();
  // When the list is unavailable, one red line says so, and the machine address, name, Add and
  // Delete controls are disabled.
  if (!hostsAvailable_) {
    lbIpAndName->addItem(message(MessageId::SNotFindHosts));
    palette.setColor(QPalette::Text, Qt::red);
    lbIpAndName->setPalette(palette);
    for (QWidget* control : std::initializer_list<QWidget*>{edIp3, edIp2, edIp1, edIp0, btnAdd, edClientName, btnDelete})
      control->setEnabled(false);
    return;
  }
  // Lines are added in list order, so row i of the widget is line i of hosts_, which Delete relies
  // on.
  for (const std::string& line : hosts_.lines()) lbIpAndName->addItem(fromStd(line));
}

QStringList TfrmEnvironment::HostsLines() const {
  QStringList lines;
  // Reads back what the widget shows; while the list is unavailable, that is the message line.
  for (int i = 0; i < lbIpAndName->count(); ++i) lines << lbIpAndName->item(i)->text();
  return lines;
}

bool TfrmEnvironment::WriteHostsFile(const folders::MachineListText& hosts) {
  const std::string text = hosts.text();
  const WriteResult written = writeLinkedFileAtomically(
      toStd(host_.machineListPath),
      ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // On a failed write, hosts_ and the shown list stay as they were.
  if (!written) {
    //% "The machine list %1 could not be written: %2"
    ShowError(this, translatedText(QT_TRID_NOOP("TfrmEnvironment.WriteFailed"),
                                   "The machine list %1 could not be written: %2")
                        .arg(host_.machineListPath, fromStd(written.error)));
    return false;
  }
  // The edited copy becomes the list only after the file was written.
  hosts_ = hosts;
  ShowHostsLines();
  return true;
}

void TfrmEnvironment::ShowInformation(const QString& text) { ::ShowInformation(this, text); }

bool TfrmEnvironment::SaveSettings() {
  // Only a QtSettingsStore can be synced: the dialog's own store, or the host's when it is one.
  // Any other store, or none, counts as saved.
  auto* file = ownSettings_ ? ownSettings_.get() : dynamic_cast<QtSettingsStore*>(host_.settings);
  if (!file || file->sync()) return true;
  const QString problem = file->writeProblem();
  // The problem goes to standard error as well as to a message box.
  std::fprintf(stderr, "ZORVOLAN: the settings file %s could not be written: %s\n", qPrintable(file->fileName()),
               qPrintable(problem));
  //% "The settings could not be saved in %1: %2"
  ShowError(this, translatedText(QT_TRID_NOOP("TfrmEnvironment.SettingsNotSaved"),
                                 "The settings could not be saved in %1: %2")
                      .arg(QDir::toNativeSeparators(file->fileName()), problem));
  return false;
}

bool TfrmEnvironment::IsDigitText(const QString& text) {
  // Empty text is not digit text, and only ASCII 0 to 9 count.
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool TfrmEnvironment::IsMachineNameText(const QString& text) { return folders::isMachineNameText(toStd(text)); }

void TfrmEnvironment::digitFieldChanged(QLineEdit* edit, bool octet) {
  // Skips text set under the guard and the change this function makes itself.
  if (adjusting_) return;
  const std::string text = toStd(edit->text());
  const QString normal = fromStd(octet ? folders::normaliseOctetText(text) : folders::normaliseDigitText(text));
  // Text that is already normal is left alone, cursor included.
  if (normal == edit->text()) return;
  adjusting_ = true;
  edit->setText(normal);
  // The cursor goes to the end, because the normal text may be shorter than what was typed.
  edit->setCursorPosition(static_cast<int>(normal.size()));
  adjusting_ = false;
}

void TfrmEnvironment::edClientNameChange() {
  if (adjusting_) return;
  // The name is normalised by the list rules in the same way as the digit fields.
  const QString normal = fromStd(folders::normaliseMachineName(toStd(edClientName->text())));
  if (normal == edClientName->text()) return;
  adjusting_ = true;
  edClientName->setText(normal);
  edClientName->setCursorPosition(static_cast<int>(normal.size()));
  adjusting_ = false;
}

// Close rejects, and done still runs FormClose, as it does for any other way the dialog ends.
void TfrmEnvironment::btnEnvironmentCloseClick() { reject(); }

void TfrmEnvironment::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TfrmEnvironment::FormClose() {
  // Whether production control is on is asked at close time, so a change made on the Mode tab
  // counts.
  if (host_.ProductionControl && host_.ProductionControl()) CopyProductionConfiguration();
}

void TfrmEnvironment::CopyProductionConfiguration() {
  // The checked architecture picks the source file; with neither checked nothing is copied.
  const char* source = rbX86->isChecked() ? "Jobvane.exe_x86.config" : rbX64->isChecked() ? "Jobvane.exe_x64.config" : nullptr;
  if (!source) return;
  // Both the source and the target lie below the program's start folder.
  const QDir jobyard(QDir(host_.startFolder).filePath(QStringLiteral("Jobyard")));
  QFile file(jobyard.filePath(QStringLiteral("config/") + QString::fromLatin1(source)));
  // Without the source the configuration in place is kept rather than removed.
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumConfigurationSize) {
    qCWarning(lcFolders) << "production configuration not copied:" << file.fileName() << file.errorString();
    return;
  }
  const QByteArray bytes = file.readAll();
  const WriteResult written =
      writeFileAtomically(toStd(jobyard.filePath(QStringLiteral("Jobvane.exe.config"))),
                          ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
  // A failed write is only logged, and the dialog closes anyway.
  if (!written) qCWarning(lcFolders) << "production configuration not written:" << fromStd(written.error);
}

void TfrmEnvironment::btnAddClick() {
  const std::array<std::string, 4> parts{toStd(edIp3->text()), toStd(edIp2->text()), toStd(edIp1->text()),
                                         toStd(edIp0->text())};
  const std::string name = toStd(edClientName->text());
  // Any empty part is refused before the list is asked, including a stored part that was not shown
  // because it was no address part.
  if (name.empty() || std::any_of(parts.begin(), parts.end(), [](const std::string& part) { return part.empty(); })) {
    ShowInformation(message(MessageId::SPleaseInputData));
    return;
  }
  // The list is changed on a copy, so a failed write leaves hosts_ as it was.
  folders::MachineListText hosts = hosts_;
  switch (hosts.add(parts, name)) {
    case folders::AddOutcome::Added:
      WriteHostsFile(hosts);
      return;
    case folders::AddOutcome::MissingData:
      ShowInformation(message(MessageId::SPleaseInputData));
      return;
    case folders::AddOutcome::LineExists:
      ShowInformation(message(MessageId::SAlreadyDefind));
      return;
    case folders::AddOutcome::AddressTaken:
      ShowInformation(message(MessageId::SAlreadyDefindIP));
      return;
    case folders::AddOutcome::NameTaken:
      ShowInformation(message(MessageId::SAlreadyDefindName));
      return;
    case folders::AddOutcome::AddressAndNameTaken:
      // When both are taken, the two messages are shown one after the other.
      ShowInformation(message(MessageId::SAlreadyDefindIP));
      ShowInformation(message(MessageId::SAlreadyDefindName));
      return;
  }
}

void TfrmEnvironment::btnDeleteClick() {
  const int row = lbIpAndName->currentRow();
  // Nothing is deleted unless the list is available and the current row is selected and lies
  // within the parsed lines.
  if (!hostsAvailable_ || row < 0 || !lbIpAndName->currentItem()->isSelected() ||
      row >= static_cast<int>(hosts_.lines().size()))
    return;
  folders::MachineListText hosts = hosts_;
  hosts.erase(static_cast<std::size_t>(row));
  WriteHostsFile(hosts);
}

void TfrmEnvironment::Button1Click() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(PrintResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("dlgHostsPrint"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintHostsList(printer);
}

void TfrmEnvironment::btnBasicSettingOKClick() {
  QLineEdit* const parts[4] = {edBasicSettingIp3, edBasicSettingIp2, edBasicSettingIp1, edBasicSettingIp0};
  // All four PC address parts and the port must be filled in.
  if (edPort->text().isEmpty() ||
      std::any_of(std::begin(parts), std::end(parts), [](QLineEdit* part) { return part->text().isEmpty(); })) {
    ShowInformation(message(MessageId::SPleaseInputData));
    return;
  }
  bool number = false;
  // Text longer than five characters counts as no number, without converting it. For example,
  // "0078" converts to 78 and then meets the range check.
  const int port = edPort->text().size() <= 5 ? edPort->text().toInt(&number) : 0;
  if (!number || port < LanSettings::LowestPort || port > LanSettings::HighestPort) {
    ShowInformation(message(MessageId::SPort) + message(MessageId::SOverRange));
    adjusting_ = true;
    // A refused port is replaced by the stored one, under the guard, so it is not normalised
    // again.
    edPort->setText(QString::number(LanSettings::readPort(settings())));
    adjusting_ = false;
    return;
  }
  SettingsStore& store = settings();
  const SettingKey* const keys[4] = {&LanSettings::EthAdrs3, &LanSettings::EthAdrs2,
                                                  &LanSettings::EthAdrs1, &LanSettings::EthAdrs0};
  // Parts are stored as they stand, already normalised, first part first.
  for (int i = 0; i < 4; ++i) writeString(store, *keys[i], toStd(parts[i]->text()));
  writeInt(store, LanSettings::EthPortNumber, port);
  // On a failed save the port is not handed on, and the machine address fields keep their old
  // parts.
  if (!SaveSettings()) return;
  if (host_.SetServerPort) host_.SetServerPort(port);
  adjusting_ = true;
  // The first three parts of the machine address follow the PC address just saved.
  edIp3->setText(edBasicSettingIp3->text());
  edIp2->setText(edBasicSettingIp2->text());
  edIp1->setText(edBasicSettingIp1->text());
  adjusting_ = false;
  ShowInformation(message(MessageId::SChangeIPaddress));
}

void TfrmEnvironment::btnModeClick() {
  // 1 is LAN monitor and 0 is Normal, as FormCreate reads them.
  const int mode = rbLanMonitor->isChecked() ? 1 : 0;
  writeInt(settings(), LanSettings::ChildMode, mode);
  if (!SaveSettings()) return;
  if (host_.SetMachineWindowMode) host_.SetMachineWindowMode(mode);
  if (host_.RepaintMachineWindows) host_.RepaintMachineWindows();
}

void TfrmEnvironment::Button2Click() {
  const QString current = host_.AccessFolder ? host_.AccessFolder()
                                             : fromStd(readString(settings(), LanSettings::AccessFolder, ""));
  // The chooser starts at the current folder only if that is an existing folder; otherwise it has
  // no start.
  const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : QString();
  QString chosen;
  if (host_.ChooseFolder) {
    chosen = host_.ChooseFolder(this, start);
  } else {
    chosen = QFileDialog::getExistingDirectory(this, edDesignFolder->accessibleName(), start, QFileDialog::ShowDirsOnly);
  }
  if (chosen.isEmpty()) return;
  chosen = QDir::cleanPath(chosen);
  // The field shows a trailing slash, while the setting and the host get the cleaned path without
  // one. For example, "/data/designs/" is cleaned to "/data/designs", stored that way, and shown
  // as "/data/designs/".
  edDesignFolder->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
  writeString(settings(), LanSettings::AccessFolder, toStd(chosen));
  if (!SaveSettings()) return;
  if (host_.SetAccessFolder) host_.SetAccessFolder(chosen);
}

void TfrmEnvironment::CreateDB_BtnClick() {
  const QString access = host_.AccessFolder ? host_.AccessFolder()
                                            : fromStd(readString(settings(), LanSettings::AccessFolder, ""));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  // The scan runs on a worker; the program keeps serving its machines meanwhile.
  QFutureWatcher<SearchListResult> watcher;
  QEventLoop loop;
  connect(&watcher, &QFutureWatcher<SearchListResult>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(createSearchList(access, host_.searchListPath));
  // The nested loop ends on finished. Checking first keeps it from waiting for a signal that has
  // already come.
  if (!watcher.isFinished()) loop.exec();
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  // The number of designs found is not shown; only a failed write is reported.
  const SearchListResult result = watcher.result();
  if (!result.written) {
    //% "The search list %1 could not be written: %2"
    ShowError(this, translatedText(QT_TRID_NOOP("TfrmEnvironment.SearchListFailed"),
                                   "The search list %1 could not be written: %2")
                        .arg(host_.searchListPath, result.error));
  }
}

void TfrmEnvironment::DeleteDB_BtnClick() {
  // The message is shown whether or not a file was there to remove.
  deleteSearchList(host_.searchListPath);
  //% "[DB] deleted"
  ShowMessage(this, QString::fromLatin1(ProgramCaption), translatedText(QT_TRID_NOOP("TfrmEnvironment.DBDeleted"), "[DB] deleted"));
}

void TfrmEnvironment::cbProductionControlClick() {
  const bool on = cbProductionControl->isChecked();
  writeInt(settings(), LanSettings::ProductControlEnabled, on ? 1 : 0);
  if (!SaveSettings()) {
    // A failed save puts the box back, so it matches the stored setting; setChecked does not emit
    // clicked again.
    cbProductionControl->setChecked(!on);
    return;
  }
  if (host_.SetProductionControl) host_.SetProductionControl(on);
  // Turning it on with no OS chosen picks one from the CPU, so that closing can copy the
  // configuration.
  if (on && !rbX86->isChecked() && !rbX64->isChecked()) {
    const QString architecture = QSysInfo::currentCpuArchitecture();
    if (architecture == QLatin1String("i386")) rbX86->setChecked(true);
    else if (architecture == QLatin1String("x86_64")) rbX64->setChecked(true);
  }
  // The production tab appears or disappears with the setting.
  PageControl1->setTabVisible(PageControl1->indexOf(tsProductionControl), on);
}

void TfrmEnvironment::PccFolderPath_ButtonClick() {
  const QString current = host_.ProductionFolder ? host_.ProductionFolder() : edProductionControlFolder->text();
  // Starts at the program's folder when no existing production folder is known.
  const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : host_.startFolder;
  QString chosen;
  if (host_.ChooseFolder) {
    chosen = host_.ChooseFolder(this, start);
  } else {
    // The standard chooser, which can make new folders.
    chosen = QFileDialog::getExistingDirectory(this, PccFolderPath_Button->accessibleName(), start,
                                               QFileDialog::ShowDirsOnly);
  }
  if (chosen.isEmpty()) return;
  chosen = QDir::cleanPath(chosen);
  // Unlike the design folder, the production folder is stored and handed on with its trailing
  // slash.
  if (!chosen.endsWith(u'/')) chosen += u'/';
  edProductionControlFolder->setText(chosen);
  writeString(settings(), LanSettings::ProductControlFolder, toStd(chosen));
  if (!SaveSettings()) return;
  if (host_.SetProductionFolder) host_.SetProductionFolder(chosen);
}

void TfrmEnvironment::PRD_InitClick() {
  QMessageBox box(QMessageBox::Information,
                  //% "initialize the production management information"
                  translatedText(QT_TRID_NOOP("TfrmEnvironment.PRD_Init.Caption"),
                                 "initialize the production management information"),
                  //% "want to initialize the production management information?"
                  translatedText(QT_TRID_NOOP("TfrmEnvironment.PRD_Init.Question"),
                                 "want to initialize the production management information?"),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  // The data is reset only on OK, and only if the host provides the reset.
  if (box.exec() == QMessageBox::Ok && host_.ResetProductionData) host_.ResetProductionData();
}
