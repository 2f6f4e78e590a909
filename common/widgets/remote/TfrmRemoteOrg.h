#pragma once
// TfrmRemoteOrg, "Auto origin": whether the machine returns to the origin by itself, read
// from the machine when the dialog opens and switched with Set (M "PO" 0xFF, 's' on, 'r' off).
// What differs between the programs is in its policy.

#include "common/widgets/remote/RemoteSettingDialog.h"

#include <memory>

class QGroupBox;
class QRadioButton;

class TfrmRemoteOrg : public RemoteSettingDialog {
  Q_OBJECT

 public:
  static constexpr int NoReplyMilliseconds = 900;

  TfrmRemoteOrg(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> noReplyTimer = nullptr,
                RemoteDialogPolicy policy = {});

  // 0 ON, 1 OFF.
  int ItemIndex() const;

  void btnRemoteOrgReturnClick();

  QGroupBox* rgpRemoteOrg = nullptr;
  QRadioButton* rbOn = nullptr;
  QRadioButton* rbOff = nullptr;
  QPushButton* btnRemoteOrgReturn = nullptr;
  QPushButton* btnRemoteOrgCancel = nullptr;
  QLineEdit* edRemoteOrgMessage = nullptr;

 private:
  void tmSetWaitTimer();
  // Set is pending: it comes back when the wait is over (zorvolink; null for the LAN program).
  std::unique_ptr<WaitTimer> setWait_;

 protected:
  bool takeReply(const FrameView& frame) override;
  void enableAfterReply() override;
  QPushButton* closeButton() const override { return btnRemoteOrgCancel; }
  QLineEdit* messageEdit() const override { return edRemoteOrgMessage; }
};
