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
#include "common/widgets/OkBox.h"
#include "common/widgets/TerminationSignal.h"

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

void showPlatformOk(QWidget* owner, MessageBoxKind::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(platformIcon(icon), caption, text, QMessageBox::Ok, owner);
  centreOnMainWindow(&box, owner);
  box.exec();
}

// The platform's boxes.
class PlatformMessageBoxes final : public MessageBoxKind {
 public:
  void showOk(QWidget* owner, Icon icon, const QString& caption, const QString& text) override {
    showPlatformOk(owner, icon, caption, text);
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

// While the program ends nobody is there to read a box, and every question is answered with
// its "No" (or "Cancel"): so is one that was open when the ending began and was closed by it.
namespace {

void showOk(QWidget* owner, MessageBoxKind::Icon icon, const QString& caption, const QString& text) {
  if (TerminationSignal::ending()) return;
  messageBoxKind().showOk(owner, icon, caption, text);
}

template <typename Ask>
int ask(int declined, Ask&& asking) {
  if (TerminationSignal::ending()) return declined;
  const int answer = asking();
  return TerminationSignal::ending() ? declined : answer;
}

}  // namespace

void ShowMessage(QWidget* owner, const QString& caption, const QString& text) {
  showOk(owner, MessageBoxKind::Icon::Information, caption, text);
}

void ShowInformation(QWidget* owner, const QString& text) {
  showOk(owner, MessageBoxKind::Icon::Information, message(MessageId::STitleInformation), text);
}

void ShowError(QWidget* owner, const QString& text) {
  showOk(owner, MessageBoxKind::Icon::Error, message(MessageId::STitleError), text);
}

void ShowWarning(QWidget* owner, const QString& text) {
  showOk(owner, MessageBoxKind::Icon::Warning, message(MessageId::STitleWarning), text);
}

void MessageBoxKind::showStandardOk(QWidget* owner, Icon icon, const QString& caption, const QString& text) {
  showPlatformOk(owner, icon, caption, text);
}

void MessageBoxKind::showWholeOk(QWidget* owner, Icon, const QString& caption, const QString& text) {
  OkBox box(owner);
  box.SetMessage(caption, text);
  centreOnMainWindow(&box, owner);
  box.exec();
}

void ShowStandardWarning(QWidget* owner, const QString& text) {
  if (TerminationSignal::ending()) return;
  messageBoxKind().showStandardOk(owner, MessageBoxKind::Icon::Warning, message(MessageId::STitleWarning), text);
}

void ShowStandardError(QWidget* owner, const QString& text) {
  if (TerminationSignal::ending()) return;
  messageBoxKind().showStandardOk(owner, MessageBoxKind::Icon::Error, message(MessageId::STitleError), text);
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

void MessageBoxKind::updateOk(QDialog* box, const QString& text) {
  if (auto* platform = qobject_cast<QMessageBox*>(box)) platform->setText(text);
}

int AskOkCancel(QWidget* owner, const QString& text) {
  return ask(mrCancel, [&] { return messageBoxKind().askOkCancel(owner, text); });
}

int AskYesNo(QWidget* owner, const QString& caption, const QString& text) {
  return ask(mrNo, [&] { return messageBoxKind().askYesNo(owner, caption, text); });
}

int AskYesNoCancelWarning(QWidget* owner, const QString& caption, const QString& text) {
  return ask(mrNo, [&] { return messageBoxKind().askWarningQuestion(owner, caption, text, true); });
}

int AskYesNoWarning(QWidget* owner, const QString& caption, const QString& text) {
  return ask(mrNo, [&] { return messageBoxKind().askWarningQuestion(owner, caption, text, false); });
}

int MessageBoxKind::askInformationOkCancel(QWidget* owner, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
  box.setEscapeButton(QMessageBox::Cancel);
  centreOnMainWindow(&box, owner);
  return box.exec() == QMessageBox::Ok ? mrOk : mrCancel;
}

int AskOkCancelInformation(QWidget* owner, const QString& text) {
  return ask(mrCancel, [&] {
    return messageBoxKind().askInformationOkCancel(owner, message(MessageId::STitleInformation), text);
  });
}

Q_LOGGING_CATEGORY(lcMessageBoxes, "zorvo.messages")

namespace {

// A posted box, from the post until the box is gone.
struct PostedBox {
  QPointer<QObject> box;          // null until shown, and once it is gone
  const QObject* shown = nullptr;  // which box that was, only compared
  int notices = 1;        // notices of its kind posted while it waits or is up
  QString text;           // the newest of them
};

// One box per owner, caption and kind of notice: a machine that sends ever new codes still
// has one box per window, not one per code.
struct PostedKey {
  quintptr owner = 0;
  QString caption;
  QString kind;
  bool operator==(const PostedKey&) const = default;
};
size_t qHash(const PostedKey& key, size_t seed = 0) { return qHashMulti(seed, key.owner, key.caption, key.kind); }

QHash<PostedKey, PostedBox>& postedBoxes() {
  static QHash<PostedKey, PostedBox> boxes;
  return boxes;
}

QString shownText(const PostedBox& posted) {
  if (posted.notices <= 1) return posted.text;
  //% "(%1 times)"
  return posted.text + QStringLiteral("\n\n") +
         translatedText(QT_TRID_NOOP("MessageBoxes.NoticeCount"), "(%1 times)").arg(posted.notices);
}

void forgetPosted(const PostedKey& key) {
  const auto found = postedBoxes().constFind(key);
  if (found == postedBoxes().constEnd()) return;
  if (found->notices > 1)
    qCInfo(lcMessageBoxes).noquote() << key.caption << found->text << "- posted" << found->notices - 1
                                     << "more time(s) while its box was up";
  postedBoxes().erase(found);
}

void showPosted(const PostedKey& key, MessageBoxKind::Icon icon, QWidget* shownOver) {
  const auto found = postedBoxes().find(key);
  if (found == postedBoxes().end()) return;
  // open(), not exec(): a loop of its own would run the next machine frames, and their
  // boxes, inside this box.
  QDialog* box = messageBoxKind().openOk(shownOver, icon, key.caption, shownText(*found));
  found->box = box;
  found->shown = box;
  if (!box) {
    postedBoxes().erase(found);
    return;
  }
  // Whichever comes first: the operator's answer, or the owner taking the box with it.
  QObject* const shown = box;
  const auto forget = [key, shown] {
    const auto posted = postedBoxes().constFind(key);
    if (posted != postedBoxes().constEnd() && posted->shown == shown) forgetPosted(key);
  };
  QObject::connect(box, &QDialog::finished, box, forget);
  QObject::connect(box, &QObject::destroyed, QCoreApplication::instance(), forget);
}

void post(QWidget* owner, MessageBoxKind::Icon icon, const QString& caption, const QString& text,
          const QString& kind) {
  const PostedKey key{reinterpret_cast<quintptr>(owner), caption, kind.isEmpty() ? text : kind};
  auto found = postedBoxes().find(key);
  if (found != postedBoxes().end()) {
    // The box already waiting or up takes the newest text and counts it.
    ++found->notices;
    found->text = text;
    if (auto* box = qobject_cast<QDialog*>(found->box.data())) messageBoxKind().updateOk(box, shownText(*found));
    return;
  }
  postedBoxes().insert(key, PostedBox{nullptr, nullptr, 1, text});
  QPointer<QWidget> guard(owner);
  QTimer::singleShot(0, QCoreApplication::instance(), [guard, key, icon] {
    showPosted(key, icon, guard ? guard.data() : mainWindow());
  });
}
}  // namespace

int PostedBoxCount() { return static_cast<int>(postedBoxes().size()); }

void PostInformation(QWidget* owner, const QString& text, const QString& kind) {
  post(owner, MessageBoxKind::Icon::Information, message(MessageId::STitleInformation), text, kind);
}

void PostError(QWidget* owner, const QString& text, const QString& kind) {
  post(owner, MessageBoxKind::Icon::Error, message(MessageId::STitleError), text, kind);
}

void PostMessage(QWidget* owner, MessageBoxKind::Icon icon, const QString& caption, const QString& text,
                 const QString& kind) {
  post(owner, icon, caption, text, kind);
}
