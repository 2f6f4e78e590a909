#include "lan/ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "common/widgets/FormSupport.h"
#include "lan/ui/Messages.h"
#include "lan/ui/TfrmMessage.h"
#include "lan/ui/TfrmMessage2.h"
#include "lan/ui/TfrmMessage3.h"

namespace {

// Shows a box modally and frees it. The program-wide pointer names the box while it is
// shown; a box opened inside another's modal loop puts the outer one back afterwards.
// The owner may close (and free the box) while the box is shown: the guard sees that.
template <typename Box>
int showModal(Box* box, Box*& globalPointer, QWidget* owner) {
  QPointer<Box> guard(box);
  Box* previous = globalPointer;
  globalPointer = box;
  centreOnMainWindow(box, owner);
  const int result = box->exec();
  globalPointer = previous;
  delete guard.data();
  return result;
}

}  // namespace

void ShowMessage(QWidget* owner, const QString& caption, const QString& text) {
  auto* box = new TfrmMessage(owner);
  box->SetMessage(caption, text);
  showModal(box, frmMessage, owner);
}

void ShowInformation(QWidget* owner, const QString& text) {
  ShowMessage(owner, message(MessageId::STitleInformation), text);
}

void ShowError(QWidget* owner, const QString& text) {
  ShowMessage(owner, message(MessageId::STitleError), text);
}

int AskOkCancel(QWidget* owner, const QString& text) {
  auto* box = new TfrmMessage2(owner);
  box->SetMessage(text);
  const int result = showModal(box, frmMessage2, owner);
  return result == mrOk ? mrOk : mrCancel;
}

int AskYesNo(QWidget* owner, const QString& caption, const QString& text) {
  auto* box = new TfrmMessage3(owner);
  box->SetMessage(caption, text);
  const int result = showModal(box, frmMessage3, owner);
  return result == mrYes ? mrYes : mrNo;
}

namespace {
void post(QWidget* owner, const QString& caption, const QString& text) {
  QPointer<QWidget> guard(owner);
  QTimer::singleShot(0, QCoreApplication::instance(), [guard, caption, text] {
    QWidget* shownOver = guard ? guard.data() : mainWindow();
    ShowMessage(shownOver, caption, text);
  });
}
}  // namespace

void PostInformation(QWidget* owner, const QString& text) {
  post(owner, message(MessageId::STitleInformation), text);
}

void PostError(QWidget* owner, const QString& text) {
  post(owner, message(MessageId::STitleError), text);
}
