/*
 * Builds the DIRECT dialog and drives one exchange with the machine: it asks for the frame
 * position (only when the policy says the dialog sends the request), unlocks its buttons once the
 * reply gives a stitch and a colour-change number, and sends a move to the chosen one after a
 * ready check and the operator's OK. Two timers (tmDirect_, tmDirectWait_) give the buttons back
 * after a move, or report that no reply came. The edits keep stitch_ and change_ in step with what
 * the operator types, and method_ picks which of the two the move frame carries.
 */
#include "common/widgets/remote/TdirectForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/IntegerText.h"
#include "common/protocol/MachineStates.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/services/MachineSession.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/remote/RemoteDialogSupport.h"
#include "common/widgets/remote/RemoteReadyCheck.h"

namespace {

// Every button starts disabled. Close, Method 1, Method 2 and Action come back with
// ShowDirectReply; Close also comes back when tmDirectTimer finds no reply.
QPushButton* formButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  // Enter in an edit moves the frame; no button takes it.
  button->setAutoDefault(false);
  button->setEnabled(false);
  return button;
}

// The length limit caps the number: six digits allow a stitch up to 999999, and three allow a
// change up to 999.
QLineEdit* numberEdit(QWidget* parent, const char* name, int digits, const QString& hint) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(digits);
  edit->setToolTip(hint);
  return edit;
}

}  // namespace

// policy_ is declared before both timers, so it is built first and policy_.makeTimer() can stand
// in for a timer given as null.
TdirectForm::TdirectForm(MachineSession* session, QWidget* owner, std::unique_ptr<WaitTimer> tmDirect,
                         std::unique_ptr<WaitTimer> tmDirectWait, RemoteDialogPolicy policy)
    : QDialog(owner), session_(session), policy_(std::move(policy)),
      tmDirect_(tmDirect ? std::move(tmDirect) : policy_.makeTimer()),
      tmDirectWait_(tmDirectWait ? std::move(tmDirectWait) : policy_.makeTimer()) {
  setObjectName(QStringLiteral("directForm"));
  //% "DIRECT"
  setWindowTitle(translatedText(QT_TRID_NOOP("TdirectForm.Caption"), "DIRECT"));

  //% "Stitch"
  pnlDirectSth = new QGroupBox(translatedText(QT_TRID_NOOP("TdirectForm.pnlDirectSth"), "Stitch"), this);
  pnlDirectSth->setObjectName(QStringLiteral("pnlDirectSth"));
  //% "Stitch"
  lblDirectSth = new QLabel(translatedText(QT_TRID_NOOP("TdirectForm.lblDirectSth"), "Stitch"), pnlDirectSth);
  lblDirectSth->setObjectName(QStringLiteral("lblDirectSth"));
  //% "Input stitch"
  lblDirectSth->setToolTip(translatedText(QT_TRID_NOOP("TdirectForm.lblDirectSth.Hint"), "Input stitch"));
  edDirectSth = numberEdit(pnlDirectSth, "edDirectSth", StitchDigits, lblDirectSth->toolTip());
  lblDirectSth->setBuddy(edDirectSth);

  //% "Change"
  pnlDirectChg = new QGroupBox(translatedText(QT_TRID_NOOP("TdirectForm.pnlDirectChg"), "Change"), this);
  pnlDirectChg->setObjectName(QStringLiteral("pnlDirectChg"));
  //% "Change"
  lblDirectChg = new QLabel(translatedText(QT_TRID_NOOP("TdirectForm.lblDirectChg"), "Change"), pnlDirectChg);
  lblDirectChg->setObjectName(QStringLiteral("lblDirectChg"));
  //% "Input Color change number"
  lblDirectChg->setToolTip(translatedText(QT_TRID_NOOP("TdirectForm.lblDirectChg.Hint"), "Input Color change number"));
  lblDirectChg->setEnabled(false);
  edDirectChg = numberEdit(pnlDirectChg, "edDirectChg", ChangeDigits, lblDirectChg->toolTip());
  lblDirectChg->setBuddy(edDirectChg);

  //% "Method 1"
  btnMethod1 = formButton(this, "btnMethod1", translatedText(QT_TRID_NOOP("TdirectForm.btnMethod1"), "Method 1"),
                          //% "select method1"
                          translatedText(QT_TRID_NOOP("TdirectForm.btnMethod1.Hint"), "select method1"));
  //% "Method 2"
  btnMethod2 = formButton(this, "btnMethod2", translatedText(QT_TRID_NOOP("TdirectForm.btnMethod2"), "Method 2"),
                          //% "select method2"
                          translatedText(QT_TRID_NOOP("TdirectForm.btnMethod2.Hint"), "select method2"));
  //% "Action"
  btnDirectGo = formButton(this, "btnDirectGo", translatedText(QT_TRID_NOOP("TdirectForm.btnDirectGo"), "Action"),
                           //% "Frame move"
                           translatedText(QT_TRID_NOOP("TdirectForm.btnDirectGo.Hint"), "Frame move"));
  //% "Close"
  btnDirectClose = formButton(this, "btnDirectClose", translatedText(QT_TRID_NOOP("TdirectForm.btnDirectClose"), "Close"));

  // Each group holds its own label and edit in one row; the edit takes the spare width.
  for (QGroupBox* group : {pnlDirectSth, pnlDirectChg}) {
    auto* row = new QHBoxLayout(group);
    QLabel* label = group == pnlDirectSth ? lblDirectSth : lblDirectChg;
    row->addWidget(label);
    row->addWidget(group == pnlDirectSth ? edDirectSth : edDirectChg, 1);
  }
  auto* methods = new QHBoxLayout;
  methods->addWidget(btnMethod1);
  methods->addWidget(pnlDirectSth, 1);
  auto* changes = new QHBoxLayout;
  changes->addWidget(btnMethod2);
  changes->addWidget(pnlDirectChg, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnDirectGo);
  buttons->addWidget(btnDirectClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(methods);
  layout->addLayout(changes);
  layout->addLayout(buttons);
  resize(474, 256);

  // Each edit writes through numberEdited into the member its move uses, so stitch_ and change_
  // always match the shown text.
  connect(edDirectSth, &QLineEdit::textChanged, this, [this] { numberEdited(edDirectSth, stitch_); });
  connect(edDirectChg, &QLineEdit::textChanged, this, [this] { numberEdited(edDirectChg, change_); });
  // Enter in either edit runs the same path as a click on Action, with the same ready check and
  // confirmation.
  connect(edDirectSth, &QLineEdit::returnPressed, this, &TdirectForm::SendDirectMove);
  connect(edDirectChg, &QLineEdit::returnPressed, this, &TdirectForm::SendDirectMove);
  connect(btnMethod1, &QPushButton::clicked, this, [this] { chooseMethod(1); });
  connect(btnMethod2, &QPushButton::clicked, this, [this] { chooseMethod(2); });
  connect(btnDirectGo, &QPushButton::clicked, this, &TdirectForm::SendDirectMove);
  connect(btnDirectClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  // Only when the policy asks for it does focus on Action run the move; otherwise eventFilter
  // never sees that button.
  if (policy_.directActionOnFocus) btnDirectGo->installEventFilter(this);
  // The session routes M "FD" replies here only when the dialog sends the request itself; in the
  // other case whoever receives the reply must call ShowDirectReply.
  if (session_ && policy_.dialogSendsRequest) {
    session_->registerReplies(this, {RemoteReply::DirectPosition},
                              [this](const FrameView& frame, const std::vector<PatternListEntry>&) { ShowDirectReply(frame); });
  }
  FormCreate();
}

// Both timers are stopped first because their callbacks capture this and must not run on a
// destroyed dialog.
TdirectForm::~TdirectForm() {
  tmDirect_->stop();
  tmDirectWait_->stop();
  if (session_) session_->unregisterReplies(this);
}

// Method 1 is chosen first, so the stitch controls are active and the change controls inactive.
void TdirectForm::FormCreate() {
  chooseMethod(1);
  lblDirectSth->setEnabled(false);  // until the machine has answered
  if (session_ && policy_.dialogSendsRequest) session_->send(remote::buildRequest(remote::Request::DirectPosition));
  // The no-reply wait starts whether or not a request went out; after 1000 ms without a reply,
  // tmDirectTimer gives Close back and reports it.
  tmDirect_->start(std::chrono::milliseconds(NoReplyMilliseconds), [this] { tmDirectTimer(); });
  // Until the machine answers, a move goes to stitch 0 or colour change 1.
  stitch_ = 0;
  change_ = 1;
  edDirectSth->setText(QStringLiteral("0"));
  edDirectChg->setText(QStringLiteral("1"));
}

// Method 1 enables the stitch group and disables the change group, and Method 2 does the reverse;
// sendMove reads method_ to pick the frame.
void TdirectForm::chooseMethod(int method) {
  method_ = method;
  for (QWidget* widget : {static_cast<QWidget*>(pnlDirectSth), static_cast<QWidget*>(lblDirectSth),
                          static_cast<QWidget*>(edDirectSth)})
    widget->setEnabled(method == 1);
  for (QWidget* widget : {static_cast<QWidget*>(pnlDirectChg), static_cast<QWidget*>(lblDirectChg),
                          static_cast<QWidget*>(edDirectChg)})
    widget->setEnabled(method == 2);
}

// An Incomplete status leaves both the text and the number alone. Ok stores the value. Any other
// status keeps the previous number and puts it back in the edit. For example, if "007" parses as
// 7, the edit is rewritten to "7". That setText fires textChanged again, but the second pass finds
// plain equal to the text and returns, so there is no loop.
void TdirectForm::numberEdited(QLineEdit* edit, int& number) {
  const QString text = edit->text();
  const IntegerTextResult result = parseIntegerText(text.toStdString());
  if (result.status == IntegerTextStatus::Incomplete) return;
  if (result.status == IntegerTextStatus::Ok) number = result.value;
  // A wrong character goes, and so do leading zeros: the edit shows the number.
  const QString plain = QString::number(number);
  if (plain == text) return;
  edit->setText(plain);
  edit->setCursorPosition(static_cast<int>(plain.size()));
}

// A successful reply stores both numbers and sets replyReceived_, which stops tmDirectTimer from
// reporting missing data. Writing the edits afterwards passes through numberEdited, which finds
// nothing to change.
void TdirectForm::ShowDirectReply(const FrameView& frame) {
  const auto position = remote::parseDirectReply(frame.bytes().data(), frame.size());
  // A reply without both numbers sets nothing: the operator is told to ask again (posted: the
  // reply arrives inside the link's frame handling).
  if (!position) return postRefusedReply(*this, policy_);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  stitch_ = position->stitch;
  change_ = position->change;
  replyReceived_ = true;
  QApplication::restoreOverrideCursor();
  // Only the stitch label is re-enabled here; whether each edit is usable still follows
  // chooseMethod.
  for (QWidget* widget : {static_cast<QWidget*>(btnDirectClose), static_cast<QWidget*>(btnMethod1),
                          static_cast<QWidget*>(btnMethod2), static_cast<QWidget*>(lblDirectSth),
                          static_cast<QWidget*>(btnDirectGo)})
    widget->setEnabled(true);
  edDirectSth->setText(QString::number(stitch_));
  edDirectChg->setText(QString::number(change_));
}

// A mouse press brings MouseFocusReason and the window's return brings ActiveWindowFocusReason, so
// neither matches. The call is queued so the move starts only after the focus change has finished.
bool TdirectForm::eventFilter(QObject* watched, QEvent* event) {
  // Tabbing onto "Action" runs it as a click does (the confirmation guards it). A click gives
  // the focus too, and runs it once through the click; the window coming back to the front
  // after the confirmation runs nothing.
  if (watched == btnDirectGo && event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
      QMetaObject::invokeMethod(this, &TdirectForm::SendDirectMove, Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, event);
}

// checking_ blocks a second run while a check or question is open; otherwise Enter or a focus
// change could start another. On the ready-check path the modal question can outlive the dialog,
// which is why the QPointer is tested before any member is touched.
void TdirectForm::SendDirectMove() {
  if (policy_.checkReady) {
    if (!ReadyForCommand(*this, policy_, checking_)) return;
    QPointer<TdirectForm> self(this);
    checking_ = true;
    const int answer = AskOkCancel(this, message(MessageId::SAtentionMove));
    if (!self) return;
    checking_ = false;
    if (answer == mrOk) sendMove();
    return;
  }
  // Without a session, the busy check cannot run and nothing is sent.
  if (checking_ || !session_) return;
  checking_ = true;
  // The answer arrives asynchronously. A Busy or Menu state only shows a message and nothing is
  // sent.
  session_->checkBusy(this, [this](int state) {
    checking_ = false;
    if (state == MachineState::Busy) return ShowInformation(this, message(MessageId::SMachineBusy));
    if (state == MachineState::Menu) return ShowInformation(this, message(MessageId::SMachineIsMenu));
    // Busy before the question: the machine takes no other setting meanwhile.
    if (session_ && session_->link()) session_->link()->setMachineState(MachineState::Busy);
    QPointer<TdirectForm> self(this);
    const int answer = AskOkCancel(this, message(MessageId::SAtentionMove));
    if (!self || answer != mrOk) return;
    sendMove();
  });
}

// Action and Close stay disabled while a move is in flight. tmDirect_ gives Action back after 500
// ms and tmDirectWait_ gives both back after 1000 ms.
void TdirectForm::sendMove() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  tmDirect_->start(std::chrono::milliseconds(AfterMoveMilliseconds), [this] { tmDirectTimer(); });
  btnDirectGo->setEnabled(false);
  movePending_ = true;
  btnDirectClose->setEnabled(false);
  tmDirectWait_->start(std::chrono::milliseconds(WaitMilliseconds), [this] { tmDirectWaitTimer(); });
  // change_ comes from an edit of at most three digits, so it fits the 16-bit field.
  const Bytes frame = method_ == 1 ? remote::buildDirectMoveToStitch(stitch_)
                                   : remote::buildDirectMoveToChange(static_cast<std::uint16_t>(change_));
  // A send function in the policy takes precedence over the session.
  if (policy_.send)
    policy_.send(frame);
  else if (session_)
    session_->send(frame);
  QApplication::restoreOverrideCursor();
}

// The enabled check on Close keeps the no-reply report from repeating while Close is already back.
// After that, the policy either closes the dialog with a posted box, or the stitch edit is
// disabled and the operator is told to try again.
void TdirectForm::tmDirectTimer() {
  tmDirect_->stop();
  if (movePending_) {
    btnDirectGo->setEnabled(true);
    movePending_ = false;
  }
  if (!replyReceived_ && !btnDirectClose->isEnabled()) {
    btnDirectClose->setEnabled(true);
    if (policy_.closeWithoutReply) return giveUpWithPostedBox(*this, policy_);
    edDirectSth->setEnabled(false);
    ShowInformation(this, message(MessageId::SNotGetDataTryAgain));
  }
}

// Because it restarts itself, Action and Close are re-enabled every second until the dialog
// closes.
void TdirectForm::tmDirectWaitTimer() {
  btnDirectGo->setEnabled(true);
  btnDirectClose->setEnabled(true);
  // It goes on firing until the dialog closes.
  tmDirectWait_->start(std::chrono::milliseconds(WaitMilliseconds), [this] { tmDirectWaitTimer(); });
}
