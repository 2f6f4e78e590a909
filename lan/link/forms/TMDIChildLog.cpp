// The machine window's log: error lines, releases, messages, and the log file.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "common/protocol/Frames.h"
#include "common/protocol/MachineErrors.h"
#include "common/services/DataFolder.h"
#include "common/widgets/MachineErrorTexts.h"
#include "common/widgets/Messages.h"
#include "lan/link/LinkTrace.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/TMDIChild.h"

QString TMDIChild::ErrorCodeText(unsigned code) const { return machineErrorText(code); }

QString TMDIChild::dateStamp() const {
  const QDateTime now = clock_();
  return QString::fromStdString(
      logDateStamp(now.date().month(), now.date().day(), now.time().hour(), now.time().minute()));
}

QString TMDIChild::LogFilePath() const {
  return DataFolder::filePath(QString::fromStdString(machineLogFileName(caption_.toStdString())));
}

void TMDIChild::ShowMachineError(const QString& errorText) {
  setStatePanelRed(true);
  setLogRed(true);
  // Not dated and not saved: the next dated line writes it with the rest.
  insertLogLine(errorText);
}

void TMDIChild::LogStateError(std::uint16_t shownNumber, std::uint8_t textCode) {
  const std::string error = machineErrorLine(shownNumber, ErrorCodeText(textCode).toStdString());
  setLogRed(true);
  insertLogLine(QString::fromStdString(datedLogLine(dateStamp().toStdString(), error)));
  trimAndSaveLog();
}

void TMDIChild::LogErrorRelease() {
  setLogRed(false);
  insertLogLine(dateStamp() + u'\t' + message(MessageId::SReleaseError));
  trimAndSaveLog();
}

void TMDIChild::AddLogLine(const QString& text) {
  if (!machineLeft_) {
    setStatePanelRed(true);
    setLogRed(true);
  }
  insertLogLine(dateStamp() + u'\t' + text);
  trimAndSaveLog();
}

void TMDIChild::LogMachineMessage(const FrameView& record) {
  const auto message = decodeMachineMessage(record);
  if (!message) return dropFrame(FrameRoute::MachineMessage, record, "too short");
  insertLogLine(QString::fromStdString(datedLogLine(message->stamp, message->text)));
  trimAndSaveLog();
}

Bytes TMDIChild::BuildMessageRecord(const QString& text) const {
  const QDateTime now = clock_();
  const QByteArray latin1 = text.toLatin1();
  return buildMessageRecord(std::string_view(latin1.constData(), static_cast<std::size_t>(latin1.size())),
                            now.date().day(), now.date().month(), now.time().hour(), now.time().minute());
}

void TMDIChild::memoLogClick() {
  const bool wasRed = panelRed_;
  setLogRed(false);
  if (panelRed_) {
    setStatePanelRed(false);
    LogErrorRelease();
  }
  if (wasRed && link_ && link_->isReady()) SendErrorClear();
}

void TMDIChild::SendErrorClear() {
  // E "CR" 0, sent as it is without the leading zero bytes.
  static constexpr std::uint8_t Letters[] = {'C', 'R', 0};
  sendToMachine(
      buildCommandFrame('E', std::string_view(reinterpret_cast<const char*>(Letters), sizeof Letters), {}, false));
}

QStringList TMDIChild::LogLines() const {
  QStringList lines;
  for (const auto& line : log_.lines()) lines << QString::fromStdString(line);
  return lines;
}

void TMDIChild::ClearLog() {
  log_.clear();
  showLog();
}

void TMDIChild::insertLogLine(const QString& line) {
  log_.insertFirst(line.toStdString());
  showLog();
}

void TMDIChild::trimAndSaveLog() {
  // The line just inserted is on screen already; the whole log is set again only when the
  // trim took lines away.
  const std::size_t before = log_.lines().size();
  log_.trim();
  if (log_.lines().size() != before) showLog();
  const WriteResult saved = log_.save(LogFilePath().toStdString());
  if (!saved)
    qCWarning(lcLink).noquote() << caption_ << "log file" << LogFilePath()
                                << "not written:" << QString::fromStdString(saved.error);
}

void TMDIChild::showLog() {
  // A window whose machine has left keeps and saves its lines but no longer shows them: it is
  // about to close, and a hall leaving at once writes a line into every window in one turn.
  if (machineLeft_) {
    emit logChanged();
    return;
  }
  memoLog->setPlainText(LogLines().join(u'\n'));
  // The newest line, selected, is what the one-line log shows.
  QTextCursor cursor(memoLog->document());
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  memoLog->setTextCursor(cursor);
  // Only inside the window the operator is using: a log line must not pull another machine's
  // window to the front.
  const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget());
  const bool active = sub ? (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) : isActiveWindow();
  if (active && !log_.empty()) memoLog->setFocus();
  emit logChanged();
}
