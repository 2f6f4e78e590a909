#pragma once
// TfrmFrmout ("FRMOUT"): where the machine moves the frame out, as X and Y distances in tenths
// of a millimetre (typed in millimetres, or one of the presets Left, Front, Right; Reset gives
// 0/0), and at which colour changes (the frame-out mark of each block). A view over a
// FrameOutMarks.
//
// OK puts the distances into the viewer's record at once, before the save, as the viewer then
// shows them whatever the save gives. On volumes other than removable ones the marks reach the
// record too once the save has got as far as writing (even when the write then fails); the
// failure has shown its box. The frame-out cell then follows the record. Cancel changes
// nothing.

#include <QDialog>

#include <cstdint>
#include <memory>

#include "common/formats/DesignDialogData.h"
#include "common/formats/FrameOutMarks.h"

class NeedleBlockModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

class TfrmFrmout : public QDialog {
  Q_OBJECT

 public:
  // Distances of the presets, in millimetres as the edits show them.
  static constexpr const char* LeftX = "100";
  static constexpr const char* LeftY = "100";
  static constexpr const char* FrontX = "0";
  static constexpr const char* FrontY = "100";
  static constexpr const char* RightX = "-100";
  static constexpr const char* RightY = "100";

  // `data` outlives the dialog.
  TfrmFrmout(QWidget* owner, FrameOutDialogData& data);
  ~TfrmFrmout() override;

  std::int32_t FrameOutX() const { return x_; }
  std::int32_t FrameOutY() const { return y_; }
  const FrameOutMarks& Marks() const { return *marks_; }
  // The preset picture shown opaque; the others are transparent.
  bool PictureOpaque(const QLabel* picture) const;

  QLineEdit* edFrmoutX = nullptr;
  QLineEdit* edFrmoutY = nullptr;
  QPushButton* btnSendFrmout = nullptr;  // "Reset"
  QRadioButton* rbLeft = nullptr;
  QRadioButton* rbFront = nullptr;
  QRadioButton* rbRight = nullptr;
  QLabel* imgLeft = nullptr;
  QLabel* imgFront = nullptr;
  QLabel* imgRight = nullptr;
  QListView* lbFrmout = nullptr;
  NeedleBlockModel* blockModel = nullptr;
  QCheckBox* cbFrmoutSet = nullptr;
  QPushButton* btnFrmoutOk = nullptr;
  QPushButton* btnFrmoutCancel = nullptr;

  void rbLeftClick();
  void rbFrontClick();
  void rbRightClick();
  void btnSendFrmoutClick();
  void lbFrmoutClick(int row);
  void cbFrmoutSetClick(bool checked);
  void btnFrmoutOkClick();
  void btnFrmoutCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void edFrmoutChange(QLineEdit* edit, std::int32_t& value);
  void choosePreset(QRadioButton* chosen, const char* x, const char* y);
  void clearPresets();

  FrameOutDialogData& data_;
  std::unique_ptr<FrameOutMarks> marks_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  int row_ = -1;
  bool settingText_ = false;
};

// Shows the dialog modally over `owner`; true when it closed with OK.
bool showFrameOut(QWidget* owner, FrameOutDialogData& data);
