#include "lan/ui/TfrmMessage.h"

#include <QPushButton>

#include "common/widgets/Messages.h"
#include "lan/ui/LanMessageBoxes.h"

TfrmMessage* frmMessage = nullptr;

namespace {
// Wherever the program's boxes are linked in, the shared box functions show them.
[[maybe_unused]] const bool boxesInstalled = (useLanMessageBoxes(), true);
}  // namespace

TfrmMessage::TfrmMessage(QWidget* owner) : OkBox(owner) {
  setObjectName(QStringLiteral("frmMessage"));
  //% "Message"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmMessage.Caption"), "Message"));
  //% "Ok"
  btnOk->setText(translatedText(QT_TRID_NOOP("TfrmMessage.btnOk"), "Ok"));
  SetMessage(windowTitle(), QString());
}
