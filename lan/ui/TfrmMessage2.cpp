/*
 * Builds the OK/Cancel box: a centred plain-text label above two buttons whose clicks end the box
 * with mrOk or mrCancel, while SetMessage fills the label and resizes the box to it.
 */
#include "lan/ui/TfrmMessage2.h"

#include <QLabel>
#include <QPushButton>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

TfrmMessage2* frmMessage2 = nullptr;

TfrmMessage2::TfrmMessage2(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmMessage2"));
  //% "Message"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmMessage2.Caption"), "Message"));
  setSizeGripEnabled(true);

  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  // Plain text, so markup characters in a message show as typed.
  lblMessage->setTextFormat(Qt::PlainText);
  lblMessage->setAlignment(Qt::AlignCenter);

  Button1 = new QPushButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  //% "Ok"
  Button1->setText(translatedText(QT_TRID_NOOP("TfrmMessage2.Button1"), "Ok"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });

  Button2 = new QPushButton(this);
  Button2->setObjectName(QStringLiteral("Button2"));
  //% "Cancel"
  Button2->setText(translatedText(QT_TRID_NOOP("TfrmMessage2.Button2"), "Cancel"));
  // Any other way out, such as closing the window, gives a result that AskOkCancel reads as
  // Cancel.
  connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });

  layOutTwoButtonBox(this, lblMessage, Button1, Button2);
}

void TfrmMessage2::SetMessage(const QString& text) {
  lblMessage->setText(text);
  lblMessage->setAccessibleName(text);
  // Resized after each new text, so the box fits it before it is shown.
  adjustSize();
}
