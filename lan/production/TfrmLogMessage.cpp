/*
 * Shows a machine's log lines in a read-only box and clears that log. refresh reads the lines from
 * the host when the window is built, each time it is shown, and whenever the owner calls it, and
 * cuts the joined text at MaxCharacters. Log Clear passes the box, the two file paths and the
 * owner's clearing to clearMachineLog as steps.
 */
#include "lan/production/TfrmLogMessage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/production/model/MachineLogClear.h"

TfrmLogMessage::TfrmLogMessage(Host host, QWidget* owner) : QDialog(owner), host_(std::move(host)) {
  setObjectName(QStringLiteral("frmLogMessage"));
  //% "Log message"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmLogMessage.Caption"), "Log message"));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);
  resize(374, 304);

  auto* layout = new QVBoxLayout(this);
  memoLog = new QPlainTextEdit(this);
  memoLog->setObjectName(QStringLiteral("memoLog"));
  //% "Log"
  memoLog->setAccessibleName(translatedText(QT_TRID_NOOP("TfrmLogMessage.memoLog"), "Log"));
  memoLog->setReadOnly(true);
  memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Input methods are switched off for the read-only box.
  memoLog->setAttribute(Qt::WA_InputMethodEnabled, false);
  layout->addWidget(memoLog, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  spbLogClear = new QToolButton(this);
  spbLogClear->setObjectName(QStringLiteral("spbLogClear"));
  //% "Log Clear"
  spbLogClear->setText(translatedText(QT_TRID_NOOP("TfrmLogMessage.spbLogClear"), "Log Clear"));
  spbLogClear->setToolTip(spbLogClear->text());
  spbLogClear->setCursor(Qt::PointingHandCursor);
  buttons->addWidget(spbLogClear);
  //% "Close"
  btnClose = new QPushButton(translatedText(QT_TRID_NOOP("TfrmLogMessage.btnClose"), "Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  // Not auto-default, so Enter does not trigger Close merely because it has focus.
  btnClose->setAutoDefault(false);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);

  connect(spbLogClear, &QToolButton::clicked, this, &TfrmLogMessage::spbLogClearClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmLogMessage::btnCloseClick);
  // Any mouse button pressed on "Close" closes the window at once.
  btnClose->installEventFilter(this);
  refresh();
}

void TfrmLogMessage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred when shown, once the size is final, relative to the owner widget.
  centreOnMainWindow(this, parentWidget());
  refresh();
}

void TfrmLogMessage::refresh() {
  const QStringList lines = host_.logLines ? host_.logLines() : QStringList();
  // The lines are joined with newlines before the cut, so a log of 10,050 characters keeps its
  // first 10,000; the oldest lines, last in the list, are the ones dropped, and the last line kept
  // may be cut in the middle.
  memoLog->setPlainText(lines.join(u'\n').left(MaxCharacters));
  // Scrolls to the start, where the newest line is.
  memoLog->moveCursor(QTextCursor::Start);
  // Focus goes to the box only while the window is visible.
  if (isVisible()) memoLog->setFocus();
}

void TfrmLogMessage::spbLogClearClick() {
  const QPointer<TfrmLogMessage> alive(this);
  MachineLogClear steps;
  steps.confirm = [this, alive] {
    // alive is tested after the box returns: a window closed during the box counts as Cancel.
    return AskOkCancelInformation(this, message(MessageId::SFileDelete)) == mrOk && alive;
  };
  // Emptying the shown text is a separate step, so clearMachineLog decides when it happens.
  steps.clearShownLog = [this] { memoLog->clear(); };
  steps.logFile = host_.logFile;
  steps.backupFile = host_.backupFile;
  steps.clearOwnerLog = host_.clearOwnerLog;
  clearMachineLog(steps);
}

void TfrmLogMessage::btnCloseClick() { accept(); }

bool TfrmLogMessage::eventFilter(QObject* watched, QEvent* event) {
  // A press of any mouse button on Close is consumed and accepts at once, so a mouse click never
  // reaches btnCloseClick; activation from the keyboard still does.
  if (watched == btnClose && event->type() == QEvent::MouseButtonPress) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
