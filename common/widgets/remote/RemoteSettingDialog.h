#pragma once
// What the remote setting dialogs (offset, adjust, auto origin, repeat) have in common: on
// opening the machine is asked for its values and the dialog waits a while for the reply; the
// reply fills the dialog and lets the operator work; without a reply the operator is told and
// only Close is usable, or the dialog closes (RemoteDialogPolicy). Set checks that the machine
// is ready and that its values came, then sends the dialog's setting frame; the dialog stays
// open. Only replies of the session's machine reach the dialog, and only while it is open.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/services/StateWait.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"
#include "common/widgets/remote/RemoteDialogSupport.h"

class QLineEdit;
class QPushButton;

class RemoteSettingDialog : public QDialog {
  Q_OBJECT

 public:
  ~RemoteSettingDialog() override;

  // The machine's values have arrived.
  bool dataReceived() const { return dataReceived_; }
  // Where the opener hands the dialog its replies when the dialog does not register itself.
  MachineSession::Handler replyHandler();
  const RemoteDialogPolicy& policy() const { return policy_; }

 protected:
  struct Exchange {
    RemoteReply reply;            // what the machine answers
    remote::Request request;      // what the dialog asks
    int noReplyMilliseconds;      // how long it waits for the answer
    bool plainInformationBox;     // "INFORMATION" box; else the "Message" box
  };
  // noReplyTimer: the one-shot wait for the reply (null: one of the policy's timers).
  RemoteSettingDialog(MachineSession* session, QWidget* owner, Exchange exchange, RemoteDialogPolicy policy,
                      std::unique_ptr<WaitTimer> noReplyTimer);

  // Sends the request (when the policy says the dialog does) and arms the wait; the subclass
  // calls it once its controls exist.
  void FormCreate();
  // Takes a reply into the controls; false when the frame is too short for its fields
  // (nothing changes then).
  virtual bool takeReply(const FrameView& frame) = 0;
  // The reply has been taken: the buttons that need it become usable.
  virtual void enableAfterReply() = 0;
  // Without a reply: what else must stay unusable (Close becomes usable in any case).
  virtual void disableWithoutReply() {}
  virtual QPushButton* closeButton() const = 0;
  virtual QLineEdit* messageEdit() const = 0;

  // After Set has sent: the wait armed again (0: none), before or after the ready check.
  struct SendWait {
    int milliseconds;
    bool beforeCheck;
  };
  // Set: the ready check (the policy's, or the session's busy check with "Machine is busy"),
  // "Data do not exist." without the machine's values, or the frame built now sent to the
  // machine.
  void sendSetting(std::function<Bytes()> frame, SendWait wait = {0, false});
  // "No data" as the policy shows messages.
  void showNoData();

 private:
  void receive(const FrameView& frame);
  void noReply();
  // "It could not get data.Please try again." in the dialog's no-reply box, posted.
  void postNoData();
  void showMessage(MessageId id, bool error);
  void sendFrame(const Bytes& frame);
  void armSendWait(const SendWait& wait);

  QPointer<MachineSession> session_;
  Exchange exchange_;
  RemoteDialogPolicy policy_;
  std::unique_ptr<WaitTimer> noReplyTimer_;
  bool dataReceived_ = false;
  bool replyReceived_ = false;
  bool checking_ = false;
  bool gaveUp_ = false;  // the reply did not come in time and the dialog closes
};

