/*
 * Builds the "LOCATE" dialog: four buttons in a 2×2 grid, where Entry, Return and Repair each send
 * one frame-position command to the machine and Close rejects the dialog. Each command passes a
 * readiness check and then an Ok/Cancel confirmation before it is sent. When the policy asks for
 * its own ready check, the check and the sending go through the policy (confirmAndSend). Otherwise
 * the session's asynchronous busy check runs, and `checking_` blocks a second check while the
 * first is pending. Modal boxes can outlive the dialog, so a QPointer is checked after each one
 * before members are touched.
 */
#include "common/widgets/remote/TpositionForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>

#include "common/protocol/MachineStates.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/RemoteReadyCheck.h"

namespace {

QPushButton* formButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  // With auto-default off, pressing Enter never triggers a button that moves the frame.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TpositionForm::TpositionForm(MachineSession* session, QWidget* owner, RemoteDialogPolicy policy)
    : QDialog(owner), session_(session), policy_(std::move(policy)) {
  setObjectName(QStringLiteral("positionForm"));
  //% "LOCATE"
  setWindowTitle(translatedText(QT_TRID_NOOP("TpositionForm.Caption"), "LOCATE"));
  //% "Entry"
  btnPositionSet = formButton(this, "btnPositionSet", translatedText(QT_TRID_NOOP("TpositionForm.btnPositionSet"), "Entry"),
                              //% "Registration of start point"
                              translatedText(QT_TRID_NOOP("TpositionForm.btnPositionSet.Hint"), "Registration of start point"));
  //% "Return"
  btnPosition = formButton(this, "btnPosition", translatedText(QT_TRID_NOOP("TpositionForm.btnPosition"), "Return"),
                           //% "Return to registered position"
                           translatedText(QT_TRID_NOOP("TpositionForm.btnPosition.Hint"), "Return to registered position"));
  //% "Repair"
  btnPositionRepair = formButton(this, "btnPositionRepair", translatedText(QT_TRID_NOOP("TpositionForm.btnPositionRepair"), "Repair"),
                                 //% "Return to position on pattern data"
                                 translatedText(QT_TRID_NOOP("TpositionForm.btnPositionRepair.Hint"),
                                                "Return to position on pattern data"));
  //% "Close"
  btnPositionClose = formButton(this, "btnPositionClose", translatedText(QT_TRID_NOOP("TpositionForm.btnPositionClose"), "Close"));

  connect(btnPositionSet, &QPushButton::clicked, this, [this] { sendCommand(remote::FramePosition::Entry); });
  connect(btnPosition, &QPushButton::clicked, this, [this] { sendCommand(remote::FramePosition::Return); });
  connect(btnPositionRepair, &QPushButton::clicked, this, [this] { sendCommand(remote::FramePosition::Repair); });
  connect(btnPositionClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  auto* layout = new QGridLayout(this);
  layout->addWidget(btnPositionSet, 0, 0);
  layout->addWidget(btnPosition, 0, 1);
  layout->addWidget(btnPositionRepair, 1, 0);
  layout->addWidget(btnPositionClose, 1, 1);
  resize(349, 225);
}

void TpositionForm::sendCommand(remote::FramePosition command) {
  if (policy_.checkReady) {
    // When the policy's check refuses, nothing is asked or sent.
    if (!ReadyForCommand(*this, policy_, checking_)) return;
    // confirmAndSend opens a modal box, and the dialog may be destroyed while it is up; `self`
    // shows whether calling done() is still possible.
    QPointer<TpositionForm> self(this);
    confirmAndSend(command);
    // Return and Repair end the dialog whatever the answer; Entry keeps it.
    if (self && policy_.positionClosesAfterReturn && command != remote::FramePosition::Entry) done(QDialog::Rejected);
    return;
  }
  // A click while a busy check is pending is dropped, as is any click once the session is gone.
  if (checking_ || !session_) return;
  checking_ = true;
  session_->checkBusy(this, [this, command](int state) {
    // Cleared before any return, so a busy or cancelled answer leaves the buttons usable again.
    checking_ = false;
    // A machine in its menu is not refused here.
    if (state == MachineState::Busy) return ShowInformation(this, message(MessageId::SMachineBusy));
    QPointer<TpositionForm> self(this);
    const int answer = AskOkCancel(this, message(MessageId::SAtentionMove));
    // The box's own event loop may have destroyed the dialog or the session, so both are rechecked
    // before sending.
    if (!self || answer != mrOk || !session_) return;
    // The wait cursor covers only the send and is restored right after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    session_->send(remote::buildFramePosition(command));
    QApplication::restoreOverrideCursor();
  });
}

void TpositionForm::confirmAndSend(remote::FramePosition command) {
  QPointer<TpositionForm> self(this);
  const int answer = AskOkCancel(this, message(MessageId::SAtentionMove));
  if (!self || answer != mrOk) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A sender given by the policy takes precedence over the session. With neither, the confirmation
  // is asked but nothing is sent.
  if (policy_.send)
    policy_.send(remote::buildFramePosition(command));
  else if (session_)
    session_->send(remote::buildFramePosition(command));
  QApplication::restoreOverrideCursor();
}
