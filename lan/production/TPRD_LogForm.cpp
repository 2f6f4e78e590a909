/*
 * Shows the production logs in a read-only memo and saves the shown text to a file. The
 * constructor fills the pick list with "ALL", then the host's machine names, then "CSV", and shows
 * the first entry. Each change of the pick list asks the host's logFile for that name's path and
 * shows at most the last ShownBytes of the file, starting at a whole line. "Save" takes its target
 * from the host's chooser or a platform save dialog and writes the memo's text in one atomic step;
 * a failure is reported with its reason.
 */
#include "lan/production/TPRD_LogForm.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/AtomicFile.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/production/model/ProductionPlan.h"

namespace {

constexpr QSize FirstSize(560, 400);

// The end of the file, from the start of a line; empty when it cannot be read.
QString readLogEnd(const std::filesystem::path& file, qint64 limit) {
  // An unreadable or missing file gives empty text, so the memo stays empty rather than showing an
  // error.
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) return {};
  const qint64 size = in.size();
  QByteArray bytes;
  // Only the last `limit` bytes are read. For example, a 10 MiB file with a 4 MiB limit is read
  // from 6 MiB onward.
  if (size > limit) {
    in.seek(size - limit);
    bytes = in.read(limit);
    // The window almost always starts inside a line, so everything up to the first newline is
    // dropped. A window with no newline at all gives empty text.
    const qsizetype lineStart = bytes.indexOf('\n');
    bytes = lineStart < 0 ? QByteArray() : bytes.mid(lineStart + 1);
  } else {
    bytes = in.readAll();
  }
  return QString::fromUtf8(bytes);
}

}  // namespace

TPRD_LogForm::TPRD_LogForm(Host host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("PRD_LogForm"));
  setWindowTitle(QStringLiteral("PRD_LogForm"));
  resize(FirstSize);

  cbLogName = new QComboBox(this);
  cbLogName->setObjectName(QStringLiteral("cbLogName"));
  cbLogName->addItem(QString::fromLatin1(prdplan::FinishLogAll.data(), prdplan::FinishLogAll.size()));
  for (const QString& machine : host_.machines) cbLogName->addItem(machine);
  cbLogName->addItem(QString::fromLatin1(prdplan::FinishLogCsv.data(), prdplan::FinishLogCsv.size()));
  cbLogName->setCurrentIndex(0);
  //% "Log"
  cbLogName->setAccessibleName(translatedText(QT_TRID_NOOP("TPRD_LogForm.LogName"), "Log"));

  memoLog = new QPlainTextEdit(this);
  memoLog->setObjectName(QStringLiteral("memoLog"));
  memoLog->setReadOnly(true);
  memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoLog->setAccessibleName(cbLogName->accessibleName());

  //% "Save"
  btnSave = new QPushButton(translatedText(QT_TRID_NOOP("TPRD_LogForm.Save"), "Save"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  //% "Close"
  btnClose = new QPushButton(translatedText(QT_TRID_NOOP("TPRD_LogForm.Close"), "Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbLogName, 1);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(memoLog, 1);

  // The signal is connected only after the items are added, so filling the list does not load a
  // log; the call at the end of the constructor shows "ALL" once.
  connect(cbLogName, &QComboBox::currentIndexChanged, this, &TPRD_LogForm::cbLogNameChange);
  connect(btnSave, &QPushButton::clicked, this, &TPRD_LogForm::btnSaveClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  cbLogNameChange();
}

void TPRD_LogForm::cbLogNameChange() {
  // The memo is cleared first, so a missing logFile or a name without a path leaves it empty
  // instead of keeping the previous log.
  memoLog->clear();
  if (!host_.logFile) return;
  const auto file = host_.logFile(cbLogName->currentText().toStdString());
  if (file) memoLog->setPlainText(readLogEnd(*file, ShownBytes));
}

void TPRD_LogForm::btnSaveClick() {
  QString target;
  if (host_.chooseSaveFile) {
    target = host_.chooseSaveFile(this);
  } else {
    //% "text|*.txt"
    const QString filter =
        fileDialogFilter(translatedText(QT_TRID_NOOP("TPRD_LogForm.SaveFilter"), "text|*.txt"));
    QString chosenFilter;
    target = QFileDialog::getSaveFileName(
        this, btnSave->text(), cbLogName->currentText() + QStringLiteral(".txt"), filter, &chosenFilter);
    // Only the platform dialog adds ".txt" to a name without a suffix; a name from the host's
    // chooser is used as it is.
    if (!target.isEmpty() && QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".txt");
  }
  if (target.isEmpty()) return;
  QString text = memoLog->toPlainText();
  // The saved file always ends with a line end unless it is empty; empty text is written as an
  // empty file.
  if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
  const QByteArray bytes = text.toUtf8();
  // The whole text is written at once, so a failed save leaves any earlier file at the target
  // unchanged.
  const WriteResult written = writeFileAtomically(
      target.toStdString(), ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
  if (!written) {
    //% "The log could not be saved."
    ShowError(this, translatedText(QT_TRID_NOOP("TPRD_LogForm.SaveFailed"), "The log could not be saved.") +
                        QStringLiteral("\n") + QString::fromStdString(written.error));
  }
}
