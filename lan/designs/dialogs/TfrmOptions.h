#pragma once
// TfrmOptions, the needle-count option: the number of needles (6 to 15) of a machine that
// has not told its own, kept as NDLSPEC/NdlNumber of the LAN program's settings. The slider
// and the number box always show the same value; OK stores it, Cancel stores nothing. The
// value it opens with is LanSettings::readNeedleCount's, which is also how others read it.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QSlider;
class QSpinBox;
class SettingsStore;

class TfrmOptions : public QDialog {
  Q_OBJECT

 public:
  // `settings` must outlive the dialog.
  TfrmOptions(QWidget* owner, SettingsStore& settings);

  int NeedleCount() const;

  QGroupBox* gbNeedleType = nullptr;
  QSlider* tbNeedleType = nullptr;
  QSpinBox* edNeedleType = nullptr;
  QPushButton* Button1 = nullptr;  // "OK"
  QPushButton* Button2 = nullptr;  // "Cancel"

  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SettingsStore& settings_;
};

// Shows the option modally over `owner`; true when OK stored a value.
bool showNeedleCountOptions(QWidget* owner, SettingsStore& settings);
