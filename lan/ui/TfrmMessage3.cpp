/*
 * Builds the Yes/No box: a centred plain-text label and two buttons that end the box with mrYes or
 * mrNo, while SetMessage replaces both caption and text and then resizes the box to them.
 */
#include "lan/ui/TfrmMessage3.h"

#include <QLabel>
#include <QPushButton>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

TfrmMessage3* frmMessage3 = nullptr;

TfrmMessage3::TfrmMessage3(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmMessage3"));
  // The customize hint with only the title hint keeps the title bar but drops the close button, so
  // only the two buttons end the box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  //% "Message"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmMessage3.Caption"), "Message"));

  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setTextFormat(Qt::PlainText);
  lblMessage->setAlignment(Qt::AlignCenter);
  //% "Massage"
  lblMessage->setText(translatedText(QT_TRID_NOOP("TfrmMessage3.lblMessage"), "Massage"));

  // Each button answers for its own box, so a second box opened meanwhile cannot take
  // the answer of the first.
  Button1 = new QPushButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  //% "Yes"
  Button1->setText(translatedText(QT_TRID_NOOP("TfrmMessage3.Button1"), "Yes"));
  // Yes is the default button, so Enter answers Yes.
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { done(mrYes); });

  Button2 = new QPushButton(this);
  Button2->setObjectName(QStringLiteral("Button2"));
  //% "No"
  Button2->setText(translatedText(QT_TRID_NOOP("TfrmMessage3.Button2"), "No"));
  connect(Button2, &QPushButton::clicked, this, [this] { done(mrNo); });

  layOutTwoButtonBox(this, lblMessage, Button1, Button2);
}

void TfrmMessage3::SetMessage(const QString& caption, const QString& text) {
  setWindowTitle(caption);
  lblMessage->setText(text);
  lblMessage->setAccessibleName(text);
  // Resized to the new text, since the box is built before the message is known.
  adjustSize();
}
