#include "lan/ui/TfrmMessage.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "lan/ui/LanMessageBoxes.h"

TfrmMessage* frmMessage = nullptr;

namespace {
// Wherever the program's boxes are linked in, the shared box functions show them.
[[maybe_unused]] const bool boxesInstalled = (useLanMessageBoxes(), true);
}  // namespace

namespace {
constexpr int LabelTop = 20;
constexpr int ButtonHeight = 25;
constexpr int GapBelowLabel = 15;
constexpr int BottomMargin = 15;
}  // namespace

TfrmMessage::TfrmMessage(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmMessage"));
  //% "Message"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmMessage.Caption"), "Message"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setTextFormat(Qt::PlainText);

  btnOk = new QPushButton(this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  //% "Ok"
  btnOk->setText(translatedText(QT_TRID_NOOP("TfrmMessage.btnOk"), "Ok"));
  btnOk->setDefault(true);
  btnOk->resize(ButtonWidth, ButtonHeight);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });

  SetMessage(windowTitle(), QString());
}

void TfrmMessage::SetMessage(const QString& caption, const QString& text) {
  setWindowTitle(caption);
  lblMessage->setText(text);
  lblMessage->setAccessibleName(text);
  lblMessage->adjustSize();

  const int labelWidth = lblMessage->width();
  const int boxWidth = std::max(labelWidth + 50, MinimumWidth);
  lblMessage->move((boxWidth - labelWidth) / 2, LabelTop);

  // The designed height holds one line; a longer text makes the box taller rather than
  // hiding the button.
  const int buttonTop = std::max(DesignHeight - BottomMargin - ButtonHeight,
                                 LabelTop + lblMessage->height() + GapBelowLabel);
  btnOk->move(boxWidth / 2 - ButtonWidth / 2, buttonTop);
  setFixedSize(boxWidth, buttonTop + ButtonHeight + BottomMargin);
}
