#include "lan/ui/LanMessageBoxes.h"

#include <QPointer>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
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

// The program's boxes carry no icon: the caption says what kind of message it is. The warning
// questions (the layout window's "This file changed...") and the layout window's notices
// (showStandardOk) stay the platform's box with its icon.
class LanMessageBoxes final : public MessageBoxKind {
 public:
  void showOk(QWidget* owner, Icon, const QString& caption, const QString& text) override {
    auto* box = new TfrmMessage(owner);
    box->SetMessage(caption, text);
    showModal(box, frmMessage, owner);
  }

  QDialog* openOk(QWidget* shownOver, Icon, const QString& caption, const QString& text) override {
    auto* box = new TfrmMessage(shownOver);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->SetMessage(caption, text);
    centreOnMainWindow(box, shownOver);
    frmMessage = box;
    const auto forget = [box] {
      if (frmMessage == box) frmMessage = nullptr;
    };
    QObject::connect(box, &QDialog::finished, box, forget);
    QObject::connect(box, &QObject::destroyed, box, forget);
    box->open();
    return box;
  }

  // The program's own OK box is wrapped to the screen.
  void showWholeOk(QWidget* owner, Icon icon, const QString& caption, const QString& text) override {
    showOk(owner, icon, caption, text);
  }

  void updateOk(QDialog* box, const QString& text) override {
    if (auto* own = qobject_cast<TfrmMessage*>(box)) own->SetMessage(own->windowTitle(), text);
  }

  int askOkCancel(QWidget* owner, const QString& text) override {
    auto* box = new TfrmMessage2(owner);
    box->SetMessage(text);
    return showModal(box, frmMessage2, owner) == mrOk ? mrOk : mrCancel;
  }

  int askYesNo(QWidget* owner, const QString& caption, const QString& text) override {
    auto* box = new TfrmMessage3(owner);
    box->SetMessage(caption, text);
    return showModal(box, frmMessage3, owner) == mrYes ? mrYes : mrNo;
  }
};

}  // namespace

void useLanMessageBoxes() {
  static LanMessageBoxes boxes;
  useMessageBoxKind(&boxes);
}
