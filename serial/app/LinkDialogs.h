#pragma once
// The two small link dialogs:
// - "Port Setting" (TcommSettingForm): the RS-232C port (Port 1 or 2) and its baud rate.
//   "Ok" stores both and the link takes them (the watch opens the new port); "Cancel"
//   stores nothing. A stored value outside the choices shows no choice and is stored again
//   unchanged.
// - "Communication select" (TfrmFromNowOn): the connection method asked at the first starts,
//   until the operator leaves "From now on, this Tip won't be done" ticked. It has no close
//   box: only "OK" closes it. A stored method or USB-COM port outside the choices is
//   replaced (RS232C, COM1) and 0 is stored at once.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QtSettingsStore;
class TMainForm;

// The connection method choice both the Options and "Communication select" dialogs show:
// "RS232C", "USB", "USB-COM" in two columns and the COM1..COM30 list of the USB-COM adapter.
struct MethodChoice {
  QRadioButton* rs232c = nullptr;
  QRadioButton* usb = nullptr;
  QRadioButton* usbCom = nullptr;
  QComboBox* comList = nullptr;
  // Checks the button of a method (0..2) and enables the COM list for USB-COM only.
  void show(int method) const;
};
MethodChoice addMethodChoice(QGroupBox* group, const char* comListName);

class TcommSettingForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int BaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200};

  explicit TcommSettingForm(TMainForm& form);

  QGroupBox* portRadioGroup = nullptr;
  QButtonGroup* ports = nullptr;  // ids 1 and 2
  QGroupBox* baudRadioGroup = nullptr;
  QButtonGroup* bauds = nullptr;  // ids: the rates
  QPushButton* btnCommSetOk = nullptr;
  QPushButton* btnCommSetCancel = nullptr;

  void btnCommSetOkClick();
  int portNumber() const { return port_; }
  int baudRate() const { return baud_; }

 private:
  TMainForm& form_;
  int port_ = 1;
  int baud_ = 38400;
};

class TfrmFromNowOn : public QDialog {
  Q_OBJECT
 public:
  // Reads the settings and replaces a stored value outside the choices at once.
  TfrmFromNowOn(QtSettingsStore& settings, QWidget* owner);

  QGroupBox* rgCommuniSel = nullptr;
  QRadioButton* CommRs232c = nullptr;
  QRadioButton* CommUsb = nullptr;
  QRadioButton* CommUsbCom = nullptr;
  QComboBox* UsbComBox2 = nullptr;
  QPushButton* btnOk = nullptr;
  QCheckBox* cbFronOnNow = nullptr;
  QLabel* Label1 = nullptr;

  void btnOkClick();
  int method() const { return method_; }

 protected:
  // The operator closes it only with OK: the window system's close and Esc are ignored (the
  // program may still end it, when the session ends).
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void chooseMethod(int method);

  QtSettingsStore& settings_;
  int method_ = 0;
};

// Shows "Communication select" over the main window (its first-start step).
void ShowCommunicationSelect(TMainForm& form);
