/*
 * The frame-out dialog. The constructor builds the distance panel and the colour-change list, and
 * starts the one-shot timer with the no-reply wait. When the policy says the dialog asks for
 * itself, it also registers for FrameOut replies and sends the request. ShowFrameOutReply loads
 * list_ and the distances and enables the controls; a row click loads that row's mark into the
 * checkbox, and the checkbox writes it back. Set runs either the session's busy check or the
 * policy's ready check, disables both buttons, restarts the same timer with the send wait and
 * sends setFrame(). The one timer handler deals with both cases, the end of a send wait and a
 * missing reply, telling them apart by setPending_.
 */
#include "common/widgets/remote/TfrmoutForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Settings.h"
#include "common/protocol/MachineStates.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/FrameOutDistances.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/NeedleBlockModel.h"
#include "common/widgets/remote/RemoteDialogSupport.h"

TfrmoutForm::TfrmoutForm(MachineSession* session, QWidget* owner, std::shared_ptr<SettingsStore> settings,
                         std::unique_ptr<WaitTimer> timer, RemoteDialogPolicy policy)
    : QDialog(owner),
      session_(session),
      settings_(std::move(settings)),
      policy_(std::move(policy)),
      tmRemoteFrmout_(std::move(timer)) {
  // Without an injected timer, the policy supplies one.
  if (!tmRemoteFrmout_) tmRemoteFrmout_ = policy_.makeTimer();
  setObjectName(QStringLiteral("frmoutForm"));
  //% "FRMOUT"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmFrmout.Caption"), "FRMOUT"));

  distances = new FrameOutDistances(this);
  blockModel = new NeedleBlockModel(this);
  lbFrmout = makeNeedleBlockList(this, "lbFrmout", blockModel, NeedleRowLayout::MachineFrameOut());
  lbFrmout->setEnabled(false);
  //% "Frame out"
  cbFrmout = new QCheckBox(translatedText(QT_TRID_NOOP("TfrmFrmout.cbFrmoutSet"), "Frame out"), this);
  cbFrmout->setObjectName(QStringLiteral("cbFrmout"));
  cbFrmout->setEnabled(false);
  //% "Set"
  btnFrmoutOk = makeDialogButton(this, "btnFrmoutOk", translatedText(QT_TRID_NOOP("TfrmNdl.btnRemoteNeedleOk"), "Set"));
  //% "Close"
  btnFrmoutCancel =
      makeDialogButton(this, "btnFrmoutCancel", translatedText(QT_TRID_NOOP("TfrmNdl.btnRemoteNeedleCancel"), "Close"));
  btnFrmoutOk->setEnabled(false);
  btnFrmoutCancel->setEnabled(false);
  edRemoteFrmoutMessage = makeMessageLine(this, "edRemoteFrmoutMessage");
  // When the policy reports through message boxes, the message line is hidden.
  edRemoteFrmoutMessage->setVisible(!policy_.messageBoxes);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbFrmout);
  buttons->addStretch();
  buttons->addWidget(btnFrmoutOk);
  buttons->addWidget(btnFrmoutCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(distances);
  layout->addWidget(lbFrmout, 1);
  layout->addLayout(buttons);
  layout->addWidget(edRemoteFrmoutMessage);
  resize(508, 436);

  connect(cbFrmout, &QCheckBox::clicked, this, &TfrmoutForm::cbFrmoutClick);
  connect(btnFrmoutOk, &QPushButton::clicked, this, &TfrmoutForm::btnFrmoutOkClick);
  connect(btnFrmoutCancel, &QPushButton::clicked, this, &TfrmoutForm::btnFrmoutCancelClick);
  // The list follows the current index, so keyboard moves also pick a row; a cleared selection
  // gives an invalid index, which is ignored.
  connect(lbFrmout->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) lbFrmoutClick(current.row());
  });

  // The distances read 0/0 until a reply arrives.
  distances->ShowValues(0, 0);
  if (session_ && policy_.dialogSendsRequest) {
    QPointer<TfrmoutForm> self(this);
    // The QPointer keeps a reply that comes after the dialog is gone from reaching it; the
    // destructor unregisters under the same condition.
    session_->registerReplies(this, {RemoteReply::FrameOut}, [self](const FrameView& frame, const auto&) {
      if (self) self->ShowFrameOutReply(frame);
    });
    session_->send(remote::buildRequest(remote::Request::FrameOutSettings));
  }
  // The no-reply timer runs even when the dialog does not send the request itself, because a reply
  // handed in through ShowFrameOutReply is then what it waits for.
  tmRemoteFrmout_->start(std::chrono::milliseconds(policy_.frameOutNoReplyMilliseconds),
                         [this] { tmRemoteFrmoutTimer(); });
}

TfrmoutForm::~TfrmoutForm() {
  tmRemoteFrmout_->stop();
  if (session_ && policy_.dialogSendsRequest) session_->unregisterReplies(this);
}

bool TfrmoutForm::send(const Bytes& frame) {
  if (policy_.send) return policy_.send(frame);
  return session_ && session_->send(frame);
}

Bytes TfrmoutForm::setFrame() const {
  // The distances are narrowed to std::int16_t for the Set frame.
  return list_.BuildSet(static_cast<std::int16_t>(distances->X()), static_cast<std::int16_t>(distances->Y()));
}

std::int32_t TfrmoutForm::FrameOutX() const { return distances->X(); }
std::int32_t TfrmoutForm::FrameOutY() const { return distances->Y(); }

void TfrmoutForm::SetData() {
  const NeedleColours stored = settings_ ? NeedleColours::load(*settings_) : NeedleColours();
  // DialogColour is copied for each needle from 1 to Count; without a settings store the default
  // NeedleColours is used.
  for (int n = 1; n <= NeedleColours::Count; ++n) colours_.Set(n, stored.DialogColour(n));
  // Clearing the selection emits an invalid current index, which the list handler ignores.
  lbFrmout->selectionModel()->clear();
  refreshRows();
}

void TfrmoutForm::refreshRows() { blockModel->SetRows(colourChangeRows(list_.Entries(), colours_)); }

void TfrmoutForm::ShowFrameOutReply(const FrameView& frame) {
  // After the dialog has given up waiting it is closing: a late reply is dropped.
  if (policy_.closeWithoutReply && closing_) return;
  const auto reply = remote::parseFrameOutReply(frame.bytes().data(), frame.size());
  // A reply without the distances or the count sets nothing: the operator is told to ask again.
  if (!reply) return postRefusedReply(*this, policy_);
  lbFrmout->setEnabled(true);
  list_.TakeReply(*reply);
  // row_ goes back to -1 and the checkbox is disabled, so no mark can be changed until the
  // operator picks a row again.
  row_ = -1;
  cbFrmout->setEnabled(false);
  distances->ShowValues(reply->x, reply->y);
  if (policy_.frameOutReplyShowsPreset) distances->ShowPresetOf(reply->x, reply->y);
  refreshRows();
  lbFrmout->selectionModel()->clear();
  // replyReceived_ is what lets Set proceed and tells the timer handler that the reply came.
  replyReceived_ = true;
  btnFrmoutOk->setEnabled(true);
  btnFrmoutCancel->setEnabled(true);
}

void TfrmoutForm::lbFrmoutClick(int row) {
  // A row outside the list is ignored, and the previous row_ is kept.
  if (row < 0 || row >= list_.Count()) return;
  row_ = row;
  cbFrmout->setEnabled(true);
  cbFrmout->setChecked(list_.Marked(row));
}

void TfrmoutForm::cbFrmoutClick(bool checked) {
  list_.SetMark(row_, checked);
  refreshRows();
}

void TfrmoutForm::btnFrmoutOkClick() {
  // With a ready check the Set goes through setAfterReadyCheck. Otherwise the session's busy check
  // runs, and checking_ stops a second click while one check is still out.
  if (policy_.checkReady) return setAfterReadyCheck();
  if (!session_ || checking_) return;
  checking_ = true;
  QPointer<TfrmoutForm> self(this);
  session_->checkBusy(this, [this, self](int state) {
    if (!self) return;
    checking_ = false;
    // If the machine is busy, or no reply has arrived yet, only a message is shown; both buttons
    // keep their state.
    if (state == MachineState::Busy) return edRemoteFrmoutMessage->setText(message(MessageId::SMachineBusy));
    if (!replyReceived_) return edRemoteFrmoutMessage->setText(message(MessageId::SDataExist));
    tmRemoteFrmout_->start(std::chrono::milliseconds(policy_.frameOutSendWaitMilliseconds),
                           [this] { tmRemoteFrmoutTimer(); });
    // Because setPending_ is set, the send-wait timeout re-enables both buttons instead of
    // treating the wait as a missing reply.
    btnFrmoutOk->setEnabled(false);
    btnFrmoutCancel->setEnabled(false);
    setPending_ = true;
    send(setFrame());
  });
}

void TfrmoutForm::setAfterReadyCheck() {
  // Set is ignored before a reply, while a Set is pending, or once the dialog is closing.
  if (!replyReceived_ || setPending_ || closing_) return;
  if (policy_.frameOutEmptyEditStopsSet &&
      (distances->edFrmoutX->text().isEmpty() || distances->edFrmoutY->text().isEmpty()))
    return ShowInformation(this, message(MessageId::SNoData));
  btnFrmoutOk->setEnabled(false);
  btnFrmoutCancel->setEnabled(false);
  setPending_ = true;
  const QPointer<TfrmoutForm> self(this);
  const bool ready = policy_.checkReady();
  // The QPointer is checked after the ready check, so a check that destroys the dialog ends the
  // Set here.
  if (!self) return;
  if (!ready) {
    // The check has shown why; the dialog goes.
    setPending_ = false;
    closing_ = true;
    close();
    return;
  }
  tmRemoteFrmout_->start(std::chrono::milliseconds(policy_.frameOutSendWaitMilliseconds), [this] { tmRemoteFrmoutTimer(); });
  send(setFrame());
}

// There are three outcomes: a send wait ending, a reply that never came, or neither.
void TfrmoutForm::tmRemoteFrmoutTimer() {
  tmRemoteFrmout_->stop();
  if (setPending_) {
    setPending_ = false;
    btnFrmoutOk->setEnabled(true);
    btnFrmoutCancel->setEnabled(true);
    return;
  }
  // No reply and a still-disabled Close means the no-reply wait ran out. With closeWithoutReply
  // the dialog closes only if showGiveUpBox returns true; otherwise the distance edits and Reset
  // are disabled and the operator is asked to try again.
  if (!replyReceived_ && !btnFrmoutCancel->isEnabled()) {
    btnFrmoutCancel->setEnabled(true);
    if (policy_.closeWithoutReply) {
      closing_ = true;
      if (showGiveUpBox(*this, policy_)) close();
      return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{distances->edFrmoutX, distances->edFrmoutY, distances->btnReset})
      w->setEnabled(false);
    PostInformation(this, message(MessageId::SNotGetDataTryAgain));
    return;
  }
  // This case is reached after a reply with no Set pending, and it re-enables Set.
  if (replyReceived_) btnFrmoutOk->setEnabled(true);
}

void TfrmoutForm::btnFrmoutCancelClick() { close(); }

void TfrmoutForm::closeEvent(QCloseEvent* event) {
  // The timer is stopped on close so its handler cannot run on a closed dialog.
  tmRemoteFrmout_->stop();
  QDialog::closeEvent(event);
}
