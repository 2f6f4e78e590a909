#pragma once
// "Change Pitch": the spacing a line leaves between its objects, typed in millimetres or inches.
// The dialog edits the caller's pitch variable (tenths of a millimetre): it starts from it, checks
// every change of the text by the rules of LayoutPitch.h (a refused text is replaced by the last
// accepted value at once, without a message) and OK writes the last accepted value back, unless
// the edit is empty. OK ends with QDialog::Accepted; Cancel, Esc and the close box with Rejected.

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TdlgPitch : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgPitch(QWidget* owner = nullptr);

  // Keeps `target` (the window's current pitch) and `unit` (0 millimetres, 1 inches), shows the
  // target's value in that unit and the unit beside it. `pitchLabel` is the window's pitch
  // read-out, kept for the window; the dialog does not write it.
  void Setup(std::int32_t* target, int unit, QLabel* pitchLabel);

  std::int32_t Value() const { return value_; }

  QGroupBox* gbPitch = nullptr;
  QLineEdit* edPitch = nullptr;
  QLabel* lbDlgPitch = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void edPitchChange(const QString& text);
  void OKBtnClick();

  int unit_ = 0;
  std::int32_t* target_ = nullptr;
  std::int32_t value_ = 0;
  QLabel* pitchLabel_ = nullptr;
};
