#pragma once
// TremoteAdjustForm, "Remote Adjust": how the machine adjusts its current design (scale in X
// and Y, angle, width change, conversion), read from the machine when the dialog opens and set
// on it with Set (M "PAA"). The controls are those of the design viewer's adjust dialog.
//
// A conversion code beyond 7 from the machine checks no button and goes back unchanged with
// Set until the operator chooses one. What the two programs do differently (who asks the
// machine, the check before Set, the waits, messages in boxes) is the policy's.

#include "common/formats/ParameterModels.h"
#include "common/widgets/remote/RemoteSettingDialog.h"

class AdjustControls;

class TremoteAdjustForm : public RemoteSettingDialog {
  Q_OBJECT

 public:
  // The LAN program's dialog; noReplyTimer: the wait for the reply (null: a real one).
  TremoteAdjustForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer = nullptr);
  // The dialog with a program's policy.
  TremoteAdjustForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy);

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
  TremoteAdjustForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy,
                    std::unique_ptr<WaitTimer> noReplyTimer);

  AdjustControls* controls_;
};
