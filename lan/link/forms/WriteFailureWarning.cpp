#include "lan/link/forms/WriteFailureWarning.h"

#include <QDir>
#include <QMessageBox>

#include "common/widgets/Messages.h"

QString writeFailureText(const QString& path, const QString& reason) {
  //% "The file %1 could not be written: %2. What it should hold stays on screen; the program writes it again at the next change."
  return translatedText(QT_TRID_NOOP("SFileNotWritten"),
                        "The file %1 could not be written: %2. What it should hold stays on screen; the program "
                        "writes it again at the next change.")
      .arg(QDir::toNativeSeparators(path), reason);
}

QMessageBox* ShowWriteFailure(QWidget* owner, const QString& path, const QString& reason) {
  auto* box = new QMessageBox(QMessageBox::Warning, message(MessageId::STitleWarning), writeFailureText(path, reason),
                              QMessageBox::Ok, owner);
  box->setObjectName(QStringLiteral("writeFailureWarning"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
  return box;
}
