#pragma once
// TRemoteRepeatForm, "Remote Repeat": how often the machine sews its current design side by
// side (pieces in X and Y), the spacing between the pieces and which axis comes first, read
// from the machine when the dialog opens and set on it with Set (M "PKA"). The controls are
// those of the design viewer's repeat dialog. An axis with one piece keeps the spacing the
// machine reported (shown, not changeable); making it one piece here sets the spacing to 0.

#include "common/formats/ParameterModels.h"
#include "common/widgets/remote/RemoteSettingDialog.h"

class RepeatControls;

class TRemoteRepeatForm : public RemoteSettingDialog {
  Q_OBJECT

 public:
  static constexpr int NoReplyMilliseconds = 2000;

  TRemoteRepeatForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer = nullptr);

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
  RepeatControls* controls_;
};
