#include "lan/ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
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

Q_LOGGING_CATEGORY(lcMessageBoxes, "zorvo.messages")

namespace {

// A posted box, from the post until the box is gone.
struct PostedBox {
  const TfrmMessage* box = nullptr;  // null until shown; only compared, never used
  int repeats = 0;                   // the same message posted again meanwhile
};

struct PostedKey {
  quintptr owner = 0;
  QString caption;
  QString text;
  bool operator==(const PostedKey&) const = default;
};
size_t qHash(const PostedKey& key, size_t seed = 0) { return qHashMulti(seed, key.owner, key.caption, key.text); }

QHash<PostedKey, PostedBox>& postedBoxes() {
  static QHash<PostedKey, PostedBox> boxes;
  return boxes;
}

void forgetPosted(const PostedKey& key) {
  const auto found = postedBoxes().constFind(key);
  if (found == postedBoxes().constEnd()) return;
  if (found->repeats > 0)
    qCInfo(lcMessageBoxes).noquote() << key.caption << key.text << "- posted" << found->repeats
                                     << "more time(s) while its box was up";
  postedBoxes().erase(found);
}

void showPosted(const PostedKey& key, QWidget* shownOver) {
  auto* box = new TfrmMessage(shownOver);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->SetMessage(key.caption, key.text);
  centreOnMainWindow(box, shownOver);
  postedBoxes()[key].box = box;
  frmMessage = box;
  // Whichever comes first: the operator's answer, or the owner taking the box with it.
  QObject::connect(box, &QDialog::finished, box, [key, box] {
    if (frmMessage == box) frmMessage = nullptr;
    const auto found = postedBoxes().constFind(key);
    if (found != postedBoxes().constEnd() && found->box == box) forgetPosted(key);
  });
  QObject::connect(box, &QObject::destroyed, QCoreApplication::instance(), [key, box] {
    if (frmMessage == box) frmMessage = nullptr;
    const auto found = postedBoxes().constFind(key);
    if (found != postedBoxes().constEnd() && found->box == box) forgetPosted(key);
  });
  // open(), not exec(): a loop of its own would run the next machine frames, and their
  // boxes, inside this box.
  box->open();
}

void post(QWidget* owner, const QString& caption, const QString& text) {
  const PostedKey key{reinterpret_cast<quintptr>(owner), caption, text};
  auto found = postedBoxes().find(key);
  if (found != postedBoxes().end()) {
    ++found->repeats;
    return;
  }
  postedBoxes().insert(key, PostedBox{});
  QPointer<QWidget> guard(owner);
  QTimer::singleShot(0, QCoreApplication::instance(), [guard, key] {
    showPosted(key, guard ? guard.data() : mainWindow());
  });
}
}  // namespace

int PostedBoxCount() { return static_cast<int>(postedBoxes().size()); }

void PostInformation(QWidget* owner, const QString& text) {
  post(owner, message(MessageId::STitleInformation), text);
}

void PostError(QWidget* owner, const QString& text) {
  post(owner, message(MessageId::STitleError), text);
}
