/*
 * Builds a save-mode file dialog with the caller's title, filter and starting folder, proposing
 * `proposedName` and adding "tap" to a name typed without a suffix; the caller owns the dialog and
 * runs it.
 */
#include "common/widgets/TapeSaveDialog.h"

std::unique_ptr<QFileDialog> MakeTapeSaveDialog(QWidget* owner, const QString& title, const QString& filter,
                                                const QString& folder, const QString& proposedName) {
  auto dialog = std::make_unique<QFileDialog>(owner, title, folder, filter);
  dialog->setObjectName(QStringLiteral("dlgFileSave"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // The folder must exist; overwriting asks first (the dialog's default for saving).
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QStringLiteral("tap"));
  dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog->selectFile(proposedName);
  return dialog;
}
