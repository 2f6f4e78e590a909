/*
 * Builds the read-only red message line and the buttons the remote dialogs share, and carries out
 * the three ways a dialog reports that the machine's data did not come: a box posted over the
 * parent once the dialog has closed, a box posted over the dialog while it keeps waiting, or a
 * modal box after which the caller decides whether to close.
 */
#include "common/widgets/remote/RemoteDialogSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"

QLineEdit* makeMessageLine(QWidget* parent, const char* name) {
  auto* line = new QLineEdit(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setReadOnly(true);
  line->setFocusPolicy(Qt::NoFocus);
  // The line shows the machine's refusals in red: a screen reader hears it as the message line.
  //% "Message"
  line->setAccessibleName(translatedText(QT_TRID_NOOP("RemoteDialog.MessageLine"), "Message"));
  // Only the text colour is changed; the rest of the line keeps the palette it inherited from its
  // parent.
  QPalette red = line->palette();
  red.setColor(QPalette::Text, Qt::red);
  line->setPalette(red);
  return line;
}

QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

void giveUpWithPostedBox(QDialog& dialog, const RemoteDialogPolicy& policy) {
  if (policy.resetReceiveState) policy.resetReceiveState();
  PostMessage(dialog.parentWidget(), MessageBoxKind::Icon::Information, message(MessageId::STitleError),
              message(MessageId::SNotGetDataTryAgain));
  dialog.done(QDialog::Rejected);
}

void postRefusedReply(QDialog& dialog, const RemoteDialogPolicy& policy) {
  if (policy.closeWithoutReply)
    PostMessage(&dialog, MessageBoxKind::Icon::Information, message(MessageId::STitleError),
                message(MessageId::SNotGetDataTryAgain));
  else
    PostInformation(&dialog, message(MessageId::SNotGetDataTryAgain));
}

bool showGiveUpBox(QDialog& dialog, const RemoteDialogPolicy& policy) {
  if (policy.resetReceiveState) policy.resetReceiveState();
  // The modal box runs an event loop in which the dialog can be deleted; the guard tells the
  // caller whether `dialog` may still be touched afterwards.
  const QPointer<QDialog> self(&dialog);
  ShowMessage(&dialog, message(MessageId::STitleError), message(MessageId::SNotGetDataTryAgain));
  return !self.isNull();
}
