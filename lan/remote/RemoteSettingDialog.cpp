/*
 * Base of the remote setting dialogs. The constructor subscribes to the exchange's reply kind, and
 * FormCreate sends the request and starts the one-shot wait. Whichever comes first, a usable reply
 * or the end of the wait, decides whether the subclass enables its buttons or keeps them off.
 * sendSetting runs the session's busy check with the dialog disabled, then sends a frame built at
 * that moment only if the machine is not busy and its values arrived.
 */
#include "lan/remote/RemoteSettingDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "common/protocol/MachineStates.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"

RemoteSettingDialog::RemoteSettingDialog(MachineSession* session, QWidget* owner, Exchange exchange,
                                         std::unique_ptr<WaitTimer> noReplyTimer)
    : QDialog(owner), session_(session), exchange_(exchange),
      noReplyTimer_(noReplyTimer ? std::move(noReplyTimer) : std::make_unique<QtWaitTimer>()) {
  // With a null session nothing is subscribed or sent, and only the timer ends the wait.
  if (session_)
    session_->registerReplies(this, {exchange_.reply},
                              [this](const FrameView& frame, const std::vector<PatternListEntry>&) { receive(frame); });
  // The panel that opened the dialog takes it along when it closes.
  if (auto* panel = qobject_cast<QDialog*>(owner)) connect(panel, &QDialog::finished, this, [this] { done(Rejected); });
}

RemoteSettingDialog::~RemoteSettingDialog() {
  // The timer is stopped first so its callback cannot reach a half-destroyed dialog; unregistering
  // stops replies from arriving afterwards.
  noReplyTimer_->stop();
  if (session_) session_->unregisterReplies(this);
}

// This must be called after the subclass's controls exist, because receive and noReply call
// closeButton and the other overrides.
void RemoteSettingDialog::FormCreate() {
  if (session_) session_->send(remote::buildRequest(exchange_.request));
  noReplyTimer_->start(std::chrono::milliseconds(exchange_.noReplyMilliseconds), [this] { noReply(); });
}

void RemoteSettingDialog::receive(const FrameView& frame) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool taken = takeReply(frame);
  QApplication::restoreOverrideCursor();
  // A rejected frame does not stop the timer, so the wait can still run out after it.
  if (!taken) return;  // too short: as if it never came
  dataReceived_ = true;
  replyReceived_ = true;
  enableAfterReply();
  closeButton()->setEnabled(true);
}

void RemoteSettingDialog::noReply() {
  noReplyTimer_->stop();
  // A reply, or a Close that is already enabled, means the outcome is settled, and a second call
  // does nothing.
  if (replyReceived_ || closeButton()->isEnabled()) return;
  closeButton()->setEnabled(true);
  disableWithoutReply();
  // Posted: the wait may end inside another wait's event loop.
  const QString text = message(MessageId::SNotGetDataTryAgain);
  if (exchange_.plainInformationBox)
    PostInformation(this, text);
  else
    PostMessage(this, MessageBoxKind::Icon::Information, message(MessageId::SMessage), text);
}

void RemoteSettingDialog::sendSetting(std::function<Bytes()> frame) {
  // checking_ blocks another Set while a busy check is still pending.
  if (!session_ || checking_) return;
  checking_ = true;
  setEnabled(false);
  QPointer<RemoteSettingDialog> self(this);
  session_->checkBusy(this, [this, self, frame = std::move(frame)](int state) {
    // The dialog may be destroyed before the check answers; `this` is used only after the QPointer
    // confirms it still exists.
    if (!self) return;
    checking_ = false;
    setEnabled(true);
    if (state == MachineState::Busy) {
      messageEdit()->setText(message(MessageId::SMachineBusy));
      return;
    }
    if (!dataReceived_) {
      messageEdit()->setText(message(MessageId::SDataExist));
      return;
    }
    // frame() is called only now, so the setting reflects the controls as they are when it is
    // sent.
    if (session_) session_->send(frame());
  });
}
