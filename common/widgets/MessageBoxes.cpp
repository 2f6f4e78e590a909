#include "common/widgets/MessageBoxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

namespace {

QMessageBox::Icon platformIcon(MessageBoxKind::Icon icon) {
  switch (icon) {
    case MessageBoxKind::Icon::Warning:
      return QMessageBox::Warning;
    case MessageBoxKind::Icon::Error:
      return QMessageBox::Critical;
    case MessageBoxKind::Icon::Information:
      break;
  }
  return QMessageBox::Information;
}

// The platform's boxes.
class PlatformMessageBoxes final : public MessageBoxKind {
 public:
  void showOk(QWidget* owner, Icon icon, const QString& caption, const QString& text) override {
    QMessageBox box(platformIcon(icon), caption, text, QMessageBox::Ok, owner);
    centreOnMainWindow(&box, owner);
    box.exec();
  }

  QDialog* openOk(QWidget* shownOver, Icon icon, const QString& caption, const QString& text) override {
    auto* box = new QMessageBox(platformIcon(icon), caption, text, QMessageBox::Ok, shownOver);
    box->setAttribute(Qt::WA_DeleteOnClose);
    centreOnMainWindow(box, shownOver);
    box->open();
    return box;
  }

  int askOkCancel(QWidget* owner, const QString& text) override {
    QMessageBox box(QMessageBox::Question, message(MessageId::STitleInformation), text,
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    centreOnMainWindow(&box, owner);
    return box.exec() == QMessageBox::Ok ? mrOk : mrCancel;
  }

  int askYesNo(QWidget* owner, const QString& caption, const QString& text) override {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    centreOnMainWindow(&box, owner);
    return box.exec() == QMessageBox::Yes ? mrYes : mrNo;
  }
};

MessageBoxKind*& installedKind() {
  static MessageBoxKind* kind = nullptr;
  return kind;
}

}  // namespace

void useMessageBoxKind(MessageBoxKind* kind) { installedKind() = kind; }

MessageBoxKind& messageBoxKind() {
  static PlatformMessageBoxes platform;
  MessageBoxKind* kind = installedKind();
  return kind ? *kind : platform;
}

void ShowMessage(QWidget* owner, const QString& caption, const QString& text) {
  messageBoxKind().showOk(owner, MessageBoxKind::Icon::Information, caption, text);
}

void ShowInformation(QWidget* owner, const QString& text) {
  messageBoxKind().showOk(owner, MessageBoxKind::Icon::Information, message(MessageId::STitleInformation), text);
}

void ShowError(QWidget* owner, const QString& text) {
  messageBoxKind().showOk(owner, MessageBoxKind::Icon::Error, message(MessageId::STitleError), text);
}

void ShowWarning(QWidget* owner, const QString& text) {
  messageBoxKind().showOk(owner, MessageBoxKind::Icon::Warning, message(MessageId::STitleWarning), text);
}

int MessageBoxKind::askWarningQuestion(QWidget* owner, const QString& caption, const QString& text,
                                       bool offerCancel) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  owner);
  // Esc or the close box answers neither Yes nor No: without a Cancel to offer, a hidden one
  // takes them, so that a question about unsaved work is never answered "No" by a dismissal.
  if (!offerCancel) box.button(QMessageBox::Cancel)->hide();
  box.setEscapeButton(QMessageBox::Cancel);
  centreOnMainWindow(&box, owner);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return mrYes;
    case QMessageBox::No:
      return mrNo;
    default:
      return mrCancel;
  }
}

int AskOkCancel(QWidget* owner, const QString& text) { return messageBoxKind().askOkCancel(owner, text); }

int AskYesNo(QWidget* owner, const QString& caption, const QString& text) {
  return messageBoxKind().askYesNo(owner, caption, text);
}

int AskYesNoCancelWarning(QWidget* owner, const QString& caption, const QString& text) {
  return messageBoxKind().askWarningQuestion(owner, caption, text, true);
}

int AskYesNoWarning(QWidget* owner, const QString& caption, const QString& text) {
  return messageBoxKind().askWarningQuestion(owner, caption, text, false);
}

int MessageBoxKind::askInformationOkCancel(QWidget* owner, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
  box.setEscapeButton(QMessageBox::Cancel);
  centreOnMainWindow(&box, owner);
  return box.exec() == QMessageBox::Ok ? mrOk : mrCancel;
}

int AskOkCancelInformation(QWidget* owner, const QString& text) {
  return messageBoxKind().askInformationOkCancel(owner, message(MessageId::STitleInformation), text);
}

Q_LOGGING_CATEGORY(lcMessageBoxes, "zorvo.messages")

namespace {

// A posted box, from the post until the box is gone.
struct PostedBox {
  const QDialog* box = nullptr;  // null until shown; only compared, never used
  int repeats = 0;               // the same message posted again meanwhile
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

void showPosted(const PostedKey& key, MessageBoxKind::Icon icon, QWidget* shownOver) {
  // open(), not exec(): a loop of its own would run the next machine frames, and their
  // boxes, inside this box.
  QDialog* box = messageBoxKind().openOk(shownOver, icon, key.caption, key.text);
  postedBoxes()[key].box = box;
  // Whichever comes first: the operator's answer, or the owner taking the box with it.
  const auto forget = [key, box] {
    const auto found = postedBoxes().constFind(key);
    if (found != postedBoxes().constEnd() && found->box == box) forgetPosted(key);
  };
  QObject::connect(box, &QDialog::finished, box, forget);
  QObject::connect(box, &QObject::destroyed, QCoreApplication::instance(), forget);
}

void post(QWidget* owner, MessageBoxKind::Icon icon, const QString& caption, const QString& text) {
  const PostedKey key{reinterpret_cast<quintptr>(owner), caption, text};
  auto found = postedBoxes().find(key);
  if (found != postedBoxes().end()) {
    ++found->repeats;
    return;
  }
  postedBoxes().insert(key, PostedBox{});
  QPointer<QWidget> guard(owner);
  QTimer::singleShot(0, QCoreApplication::instance(), [guard, key, icon] {
    showPosted(key, icon, guard ? guard.data() : mainWindow());
  });
}
}  // namespace

int PostedBoxCount() { return static_cast<int>(postedBoxes().size()); }

void PostInformation(QWidget* owner, const QString& text) {
  post(owner, MessageBoxKind::Icon::Information, message(MessageId::STitleInformation), text);
}

void PostError(QWidget* owner, const QString& text) {
  post(owner, MessageBoxKind::Icon::Error, message(MessageId::STitleError), text);
}

void PostMessage(QWidget* owner, MessageBoxKind::Icon icon, const QString& caption, const QString& text) {
  post(owner, icon, caption, text);
}
