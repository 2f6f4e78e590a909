#pragma once
// TRemoteRepeatForm, "Remote Repeat": how often the machine sews its current design side by
// side (pieces in X and Y), the spacing between the pieces and which axis comes first, read
// from the machine when the dialog opens and set on it with Set (M "PKA"). The controls are
// those of the design viewer's repeat dialog. An axis with one piece keeps the spacing the
// machine reported (shown, not changeable); making it one piece here sets the spacing to 0.
// What the two programs do differently (who asks the machine, the check before Set, the waits,
// messages in boxes) is the policy's.

#include "common/formats/ParameterModels.h"
#include "common/widgets/remote/RemoteSettingDialog.h"

class RepeatControls;

class TRemoteRepeatForm : public RemoteSettingDialog {
  Q_OBJECT

 public:
  // The LAN program's dialog; noReplyTimer: the wait for the reply (null: a real one).
  TRemoteRepeatForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer = nullptr);
  // The dialog with a program's policy.
  TRemoteRepeatForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy);

  const RepeatValues& Values() const;
  RepeatControls& Controls() const { return *controls_; }

  void btnRemoteRepeatSetClick();

  QPushButton* btnRemoteRepeatSet = nullptr;
  QPushButton* btnRemoteRepeatReturn = nullptr;
  QLineEdit* edRemoteRepeatMessage = nullptr;

 protected:
  bool takeReply(const FrameView& frame) override;
  void enableAfterReply() override;
  void disableWithoutReply() override;
  QPushButton* closeButton() const override { return btnRemoteRepeatReturn; }
  QLineEdit* messageEdit() const override { return edRemoteRepeatMessage; }

 private:
  TRemoteRepeatForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy,
                    std::unique_ptr<WaitTimer> noReplyTimer);

  RepeatControls* controls_;
};
