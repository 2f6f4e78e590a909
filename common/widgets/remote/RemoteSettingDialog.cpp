/*
 * Handles the shared life of a remote setting dialog. The constructor registers for the reply,
 * unless the opener feeds replies through replyHandler. FormCreate sends the request and arms the
 * no-reply timer, and then receive or noReply decides whether the subclass's controls become
 * usable. replyReceived_, gaveUp_ and Close's enabled state stop a late reply or a repeated
 * timeout from acting twice. sendSetting takes one of two ready paths: the policy's check, which
 * runs at once, or the session's busy check, whose answer comes later.
 */
#include "common/widgets/remote/RemoteSettingDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "common/protocol/MachineStates.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/RemoteDialogSupport.h"

RemoteSettingDialog::RemoteSettingDialog(MachineSession* session, QWidget* owner, Exchange exchange,
                                         RemoteDialogPolicy policy, std::unique_ptr<WaitTimer> noReplyTimer)
    : QDialog(owner), session_(session), exchange_(exchange), policy_(std::move(policy)),
      noReplyTimer_(noReplyTimer ? std::move(noReplyTimer) : policy_.makeTimer()) {
  if (session_ && policy_.dialogSendsRequest)
    session_->registerReplies(this, {exchange_.reply},
                              [this](const FrameView& frame, const std::vector<PatternListEntry>&) { receive(frame); });
  // The panel that opened the dialog takes it along when it closes.
  if (auto* panel = qobject_cast<QDialog*>(owner)) connect(panel, &QDialog::finished, this, [this] { done(Rejected); });
}

RemoteSettingDialog::~RemoteSettingDialog() {
  // Stopped first, so its callback, which uses `this`, cannot run after destruction begins.
  noReplyTimer_->stop();
  if (session_) session_->unregisterReplies(this);
}

MachineSession::Handler RemoteSettingDialog::replyHandler() {
  // The guard lets the opener keep this handler after the dialog has gone; frames arriving then
  // are dropped.
  return [self = QPointer<RemoteSettingDialog>(this)](const FrameView& frame, const std::vector<PatternListEntry>&) {
    if (self) self->receive(frame);
  };
}

void RemoteSettingDialog::FormCreate() {
  if (session_ && policy_.dialogSendsRequest) session_->send(remote::buildRequest(exchange_.request));
  noReplyTimer_->start(std::chrono::milliseconds(exchange_.noReplyMilliseconds), [this] { noReply(); });
}

void RemoteSettingDialog::receive(const FrameView& frame) {
  if (gaveUp_) return;  // too late: the dialog is closing
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool taken = takeReply(frame);
  QApplication::restoreOverrideCursor();
  // A reply without every field the dialog shows sets nothing; the operator is told to ask
  // again, in the box the dialog gives when no reply comes.
  if (!taken) {
    // A refused reply leaves dataReceived_ false, so a later Set still answers "Data do not
    // exist.".
    if (policy_.closeWithoutReply) return postRefusedReply(*this, policy_);
    return postNoData();
  }
  // The timer is not stopped here; replyReceived_ makes its later end, and the end of any send
  // wait that re-arms it, return at once.
  dataReceived_ = true;
  replyReceived_ = true;
  enableAfterReply();
  closeButton()->setEnabled(true);
}

void RemoteSettingDialog::noReply() {
  noReplyTimer_->stop();
  // Close already usable means a reply or an earlier timeout has settled the dialog, so a second
  // end of the wait changes nothing.
  if (replyReceived_ || closeButton()->isEnabled()) return;
  closeButton()->setEnabled(true);
  disableWithoutReply();
  // Posted: the wait may end inside another wait's event loop.
  if (policy_.closeWithoutReply) {
    // Set before the box is posted, so receive drops a reply that arrives before the dialog is
    // gone.
    gaveUp_ = true;
    giveUpWithPostedBox(*this, policy_);
    return;
  }
  postNoData();
}

void RemoteSettingDialog::postNoData() {
  const QString text = message(MessageId::SNotGetDataTryAgain);
  if (exchange_.plainInformationBox)
    PostInformation(this, text);
  else
    PostMessage(this, MessageBoxKind::Icon::Information, message(MessageId::SMessage), text);
}

void RemoteSettingDialog::showMessage(MessageId id, bool error) {
  if (!policy_.messageBoxes) {
    messageEdit()->setText(message(id));
    return;
  }
  ShowMessage(this, message(error ? MessageId::STitleError : MessageId::STitleInformation), message(id));
}

void RemoteSettingDialog::showNoData() { showMessage(MessageId::SNoData, false); }

void RemoteSettingDialog::sendFrame(const Bytes& frame) {
  if (policy_.send)
    policy_.send(frame);
  else if (session_)
    session_->send(frame);
}

void RemoteSettingDialog::armSendWait(const SendWait& wait) {
  if (wait.milliseconds <= 0) return;
  noReplyTimer_->start(std::chrono::milliseconds(wait.milliseconds), [this] { noReply(); });
}

void RemoteSettingDialog::sendSetting(std::function<Bytes()> frame, SendWait wait) {
  // A Set clicked while a check is still running is ignored, so two clicks cannot start two
  // checks.
  if (checking_) return;
  if (policy_.checkReady) {
    // The program's ready check: it runs the event loop and shows its own refusal.
    if (wait.beforeCheck) armSendWait(wait);
    checking_ = true;
    const QPointer<RemoteSettingDialog> self(this);
    const bool goesOn = policy_.checkReady();
    // The check may have deleted the dialog; no member may be touched after that.
    if (!self) return;
    checking_ = false;
    if (!goesOn) {
      done(Rejected);
      return;
    }
    // The values are checked only after the ready check, so a refusal closes the dialog even when
    // no values came.
    if (!dataReceived_) {
      showMessage(MessageId::SDataExist, true);
      return;
    }
    if (!wait.beforeCheck) armSendWait(wait);
    // frame() is called only now, so it reads the controls as they stand after the check.
    sendFrame(frame());
    return;
  }
  if (!session_) return;
  checking_ = true;
  // The whole dialog stays disabled until the busy answer arrives, and it is enabled again before
  // any outcome is handled.
  setEnabled(false);
  QPointer<RemoteSettingDialog> self(this);
  session_->checkBusy(this, [this, self, frame = std::move(frame), wait](int state) {
    // The answer may come after the dialog has gone; `this` is then never used.
    if (!self) return;
    checking_ = false;
    setEnabled(true);
    if (state == MachineState::Busy) {
      showMessage(MessageId::SMachineBusy, false);
      return;
    }
    if (!dataReceived_) {
      showMessage(MessageId::SDataExist, true);
      return;
    }
    armSendWait(wait);
    sendFrame(frame());
  });
}
