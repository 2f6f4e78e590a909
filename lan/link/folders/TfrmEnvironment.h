#pragma once
// "Environment options": the machine list, the PC's address and the server port, the machine
// windows' mode with the production-control switch, the folder machines may browse with its
// search list, and (while production control is on) the production settings. Each tab acts at
// once through its own button; the switch acts as soon as it is clicked.
//
// The machine list is the program's own hosts-format file, never the system's: "Add" puts a
// new line on top, "Delete" removes the selected one, and every other line stays as it was.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "common/protocol/folders/MachineListRules.h"
#include "lan/link/folders/EnvironmentHost.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QtSettingsStore;

class TfrmEnvironment : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmEnvironment(EnvironmentHost host, QWidget* owner = nullptr);
  ~TfrmEnvironment() override;

  // The lines of the list in its own page layout: the title, rules and column headers, a new
  // page with the rules and headers again when a page is full.
  void PrintHostsList(QPrinter& printer);
  // The resolution asked of the printer.
  static constexpr int PrintResolution = 600;
  // The resolution the layout's positions are given for: pixels of a 300 dpi printer, where
  // the names of the lines (17 characters of 10-point Courier after x = 500) begin under the
  // "Machine name" header at x = 900. They are scaled to the printer's own resolution.
  static constexpr int PrintLayoutResolution = 300;
  static constexpr int PrintFontPointSize = 10;

  static bool IsDigitText(const QString& text);
  static bool IsMachineNameText(const QString& text);

  // The machine list's lines as the list shows them (the file's own lines).
  QStringList HostsLines() const;
  bool HostsListAvailable() const { return hostsAvailable_; }

  // Controls, by their given names.
  QTabWidget* PageControl1;
  QListWidget* lbIpAndName;
  QLineEdit* edIp3;
  QLineEdit* edIp2;
  QLineEdit* edIp1;
  QLineEdit* edIp0;
  QLineEdit* edClientName;
  QPushButton* btnAdd;
  QPushButton* btnDelete;
  QPushButton* Button1;
  QLabel* lblPort;
  QLabel* lblPortRange;
  QLineEdit* edPort;
  QLineEdit* edBasicSettingIp3;
  QLineEdit* edBasicSettingIp2;
  QLineEdit* edBasicSettingIp1;
  QLineEdit* edBasicSettingIp0;
  QPushButton* btnBasicSettingOK;
  QGroupBox* rgMode;
  QRadioButton* rbNormal;
  QRadioButton* rbLanMonitor;
  QPushButton* btnMode;
  QCheckBox* cbProductionControl;
  QLineEdit* edDesignFolder;
  QPushButton* Button2;
  QPushButton* CreateDB_Btn;
  QPushButton* DeleteDB_Btn;
  QGroupBox* NetworkDriveRG;
  QLineEdit* edProductionControlFolder;
  QPushButton* PccFolderPath_Button;
  QGroupBox* PrdRadio;
  QRadioButton* rbX86;
  QRadioButton* rbX64;
  QToolButton* PRD_Init;
  QPushButton* btnEnvironmentClose;
  QWidget* tsProductionControl;

 public slots:
  void btnEnvironmentCloseClick();
  void btnAddClick();
  void btnDeleteClick();
  void Button1Click();
  void btnBasicSettingOKClick();
  void btnModeClick();
  void Button2Click();
  void CreateDB_BtnClick();
  void DeleteDB_BtnClick();
  void PRD_InitClick();
  void cbProductionControlClick();
  void PccFolderPath_ButtonClick();

 protected:
  void done(int result) override;

 private:
  void CreateControls();
  void FormCreate();
  void FormClose();
  void digitFieldChanged(QLineEdit* edit, bool octet);
  void edClientNameChange();
  void ReadHostsFile();
  void ShowHostsLines();
  bool WriteHostsFile(const folders::MachineListText& hosts);
  void CopyProductionConfiguration();
  void ShowInformation(const QString& text);
  SettingsStore& settings();
  // Writes the settings file; a failure is shown with the file's name. False then.
  bool SaveSettings();

  EnvironmentHost host_;
  std::unique_ptr<QtSettingsStore> ownSettings_;
  folders::MachineListText hosts_;
  bool hostsAvailable_ = false;
  bool adjusting_ = false;
};

// The dialog being shown, empty while there is none.
extern TfrmEnvironment* frmEnvironment;
