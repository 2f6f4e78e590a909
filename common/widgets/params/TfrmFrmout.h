#pragma once
// TfrmFrmout ("FRMOUT"): where the machine moves the frame out, as X and Y distances in tenths
// of a millimetre (typed in millimetres, or one of the presets Left, Front, Right; Reset gives
// 0/0), and at which colour changes (the frame-out mark of each block). A view over a
// FrameOutMarks.
//
// OK with the LAN program's commit rules (see ParameterDialogPolicy) puts the distances into
// the viewer's record at once, before the save, as the viewer then shows them whatever the save
// gives. On volumes other than removable ones the marks reach the record too once the save has
// got as far as writing (even when the write then fails); the failure has shown its box. The
// frame-out cell then follows the record. Cancel changes nothing.

#include <QDialog>

#include <cstdint>
#include <memory>

#include "common/formats/DesignDialogData.h"
#include "common/formats/FrameOutMarks.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/params/ParameterDialogPolicy.h"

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
  static constexpr const char* LeftX = FrameOutDistances::LeftX;
  static constexpr const char* LeftY = FrameOutDistances::LeftY;
  static constexpr const char* FrontX = FrameOutDistances::FrontX;
  static constexpr const char* FrontY = FrameOutDistances::FrontY;
  static constexpr const char* RightX = FrameOutDistances::RightX;
  static constexpr const char* RightY = FrameOutDistances::RightY;

  // `data` outlives the dialog.
  TfrmFrmout(QWidget* owner, FrameOutDialogData& data, ParameterDialogPolicy policy);
  ~TfrmFrmout() override;

  std::int32_t FrameOutX() const;
  std::int32_t FrameOutY() const;
  const FrameOutMarks& Marks() const { return *marks_; }
  // The preset picture shown opaque; the others are transparent.
  bool PictureOpaque(const QLabel* picture) const;

  FrameOutDistances* distances = nullptr;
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
  // zorvolink's OK (SerialCommit.cpp).
  void serialOk();
  FrameOutDialogData& data_;
  ParameterDialogPolicy policy_;
  std::unique_ptr<FrameOutMarks> marks_;
  int row_ = -1;
};

// Shows the dialog modally over `owner`; true when it closed with OK.
bool showFrameOut(QWidget* owner, FrameOutDialogData& data, const ParameterDialogPolicy& policy);
