#pragma once
// What the remote setting dialogs (offset, adjust, auto origin, repeat) have in common: on
// opening they ask the session's machine for its values and wait a while for the reply; the
// reply fills the dialog and lets the operator work; without a reply only Close is usable and
// the operator is told. Set checks that the machine is not busy and that its values came,
// then sends the dialog's setting frame; the dialog stays open. Only replies of the session's
// machine reach the dialog, and only while it is open.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "common/core/Bytes.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/services/StateWait.h"
#include "common/widgets/remote/RemoteDialogSupport.h"

class QLineEdit;
class QPushButton;

class RemoteSettingDialog : public QDialog {
  Q_OBJECT

 public:
  ~RemoteSettingDialog() override;

  // The machine's values have arrived.
  bool dataReceived() const { return dataReceived_; }

 protected:
  struct Exchange {
    RemoteReply reply;            // what the machine answers
    remote::Request request;      // what the dialog asks
    int noReplyMilliseconds;      // how long it waits for the answer
    bool plainInformationBox;     // "INFORMATION" box; else the "Message" box
  };
  // noReplyTimer: the one-shot wait for the reply (a real timer when null).
  RemoteSettingDialog(MachineSession* session, QWidget* owner, Exchange exchange,
                      std::unique_ptr<WaitTimer> noReplyTimer);

  // Sends the request and arms the wait; the subclass calls it once its controls exist.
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

  // Set: the busy check, then "Machine is busy" or "Data do not exist." in the message line,
  // or the frame built now sent to the machine.
  void sendSetting(std::function<Bytes()> frame);

 private:
  void receive(const FrameView& frame);
  void noReply();

  QPointer<MachineSession> session_;
  Exchange exchange_;
  std::unique_ptr<WaitTimer> noReplyTimer_;
  bool dataReceived_ = false;
  bool replyReceived_ = false;
  bool checking_ = false;
};

