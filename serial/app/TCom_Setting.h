#pragma once
// "Select send port": in the Multi connection mode the operator picks the machine's COM port
// (shown with its machine name from ComPortName.bin) and the baud rate before a pattern send
// or remote mode. Send stores them and makes the link use them; Cancel changes nothing.

#include <QDialog>

#include <vector>

#include "common/formats/ComPortNames.h"

class QComboBox;
class SettingsStore;
class QLineEdit;
class QPushButton;
class PortNamesGrid;
class TMainForm;

// The COM numbers of the ports present, in ascending order: the ports the system lists, each
// known by the COM number whose device it is ([PORTMAP], else the default device of the
// method), and the [PORTMAP] entries whose device exists (pseudo-terminals are not listed).
std::vector<int> PresentComNumbers(const SettingsStore& store, int method);
// The item of a port: "COMn : name"; ports above COM30 have no name.
QString PortItemText(int comNumber, const ComPortNames::Table& names);

class TCom_Setting : public QDialog {
  Q_OBJECT
 public:
  static constexpr int BaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200, 240000};

  explicit TCom_Setting(TMainForm& form);
  ~TCom_Setting() override;

  // Send completed (the dialog closed with it); false after Cancel or a refused Send.
  bool SendPortConfirmed() const { return confirmed_; }

  QComboBox* ComboBox_Port = nullptr;
  QComboBox* ComboBox_Baudrate = nullptr;
  QPushButton* OK = nullptr;      // "Send"
  QPushButton* Cancel = nullptr;  // "Cancel"
  PortNamesGrid* StringGrid_ComList = nullptr;
  QPushButton* ListEdit = nullptr;  // "Entry": hidden, nothing shows it
  QLineEdit* machine_name = nullptr;
  int baudRate() const { return baud_; }

  void OKClick();
  void CancelClick();
  void ListEditClick();
  // Reads the names, fills the port list and selects the stored port.
  void FillPortList();

 private:
  TMainForm& form_;
  ComPortNames::Table names_;
  int baud_ = 0;
  int usbComNumber_ = 0;
  int method_ = 0;
  bool confirmed_ = false;
};
