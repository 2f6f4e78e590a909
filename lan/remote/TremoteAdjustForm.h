#pragma once
// TremoteAdjustForm, "Remote Adjust": how the machine adjusts its current design (scale in X
// and Y, angle, width change, conversion), read from the machine when the dialog opens and set
// on it with Set (M "PAA"). The controls are those of the design viewer's adjust dialog.
//
// A conversion code beyond 7 from the machine checks no button and goes back unchanged with
// Set until the operator chooses one.

#include "common/formats/ParameterModels.h"
#include "common/widgets/remote/RemoteSettingDialog.h"

class AdjustControls;

class TremoteAdjustForm : public RemoteSettingDialog {
  Q_OBJECT

 public:
  static constexpr int NoReplyMilliseconds = 900;

  TremoteAdjustForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer = nullptr);

  const AdjustValues& Values() const;
  AdjustControls& Controls() const { return *controls_; }

  void btnRemoteAdjustSetClick();

  QPushButton* btnRemoteAdjustSet = nullptr;
  QPushButton* btnRemoteAdjustRet = nullptr;
  QLineEdit* edRemoteAdjustMessage = nullptr;

 protected:
  bool takeReply(const FrameView& frame) override;
  void enableAfterReply() override;
  QPushButton* closeButton() const override { return btnRemoteAdjustRet; }
  QLineEdit* messageEdit() const override { return edRemoteAdjustMessage; }

 private:
  AdjustControls* controls_;
};
