#pragma once
// "Options": the machine type, the number of needles, the connection method (RS232C, USB or
// USB-COM with its COM port), the borer and the connection mode (Single or Multi, with the
// machine names of the COM ports). Nothing takes effect before "Ok": "Cancel" leaves the
// settings and the running program as they were. An "Ok" that chooses USB starts the USB
// link first; when it does not start, nothing is written and the dialog stays open.

#include <QDialog>

#include <optional>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class PortNamesGrid;
class TMainForm;

// The needle edit's rule: a text of digits only is a count (held to 6..15 by the controls);
// an empty text or "-" is not finished yet (nullopt, the edit is left alone); any other text
// is refused (nullopt) and the last accepted count is shown again.
struct NeedleEditResult {
  enum Kind { Accepted, Unfinished, Refused };
  Kind kind = Refused;
  int count = 0;
};
NeedleEditResult readNeedleEdit(const QString& text);

class TfrmModeSetting : public QDialog {
  Q_OBJECT
 public:
  static constexpr int GridWidth = 320;

  explicit TfrmModeSetting(TMainForm& form);
  ~TfrmModeSetting() override;

  QGroupBox* rgType = nullptr;
  QRadioButton* TypeTwoWay = nullptr;
  QRadioButton* TypePast = nullptr;
  QGroupBox* gbNeedleType = nullptr;
  QSlider* tbNeedleType = nullptr;
  QLineEdit* edNeedleType = nullptr;
  QSpinBox* udNeedleType = nullptr;
  QGroupBox* rgCommunication = nullptr;
  QRadioButton* CommRs232c = nullptr;
  QRadioButton* CommUsb = nullptr;
  QRadioButton* CommUsbCom = nullptr;
  QComboBox* UsbComBox = nullptr;
  QGroupBox* rgBorer = nullptr;
  QRadioButton* BorerYes = nullptr;
  QRadioButton* BorerNo = nullptr;
  QGroupBox* rgConnectMode = nullptr;
  QRadioButton* ModeSingle = nullptr;
  QRadioButton* ModeMulti = nullptr;
  QPushButton* EntryMachineList = nullptr;
  PortNamesGrid* StringGrid_ComList = nullptr;
  QPushButton* btnModSetOk = nullptr;
  QPushButton* btnModeSetCancel = nullptr;

  void btnModSetOkClick();
  void btnModeSetCancelClick();
  void EntryMachineListClick();
  // The needle edit's text was finished (Enter or leaving it).
  void edNeedleTypeChange();

  int method() const { return method_; }
  bool multi() const { return multi_; }
  int lastAcceptedNeedles() const { return lastAccepted_; }

 private:
  void chooseMethod(int method);
  void chooseMulti(bool multi);
  void showNeedles(int count);

  TMainForm& form_;
  int method_ = 0;
  bool multi_ = false;
  int lastAccepted_ = 15;
  bool syncing_ = false;
};
