/*
 * Asks for a design's new base name in a modal dialog. Each edit by the operator runs through
 * filterRenameText, and OK is enabled only while isDesignBaseName accepts the text. textEdited
 * drives the filter and textChanged drives OK, so the filter's own setText rechecks OK without
 * filtering again. askNewDesignName fills in the current name, runs the dialog and checks the name
 * once more before handing it back.
 */
#include "lan/designs/dialogs/TfrmRenameFileInput.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

namespace {

bool isNameCharacter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

bool allNameCharacters(const QString& text) {
  for (const QChar c : text)
    if (!isNameCharacter(c)) return false;
  return true;
}

}  // namespace

// Cuts from the end, so a bad character takes everything after it too: "a b1" becomes "a b", then
// "a ", then "a"; a lone "-" stays.
QString filterRenameText(QString text) {
  while (!text.isEmpty() && text != QLatin1String("-") && !allNameCharacters(text)) text.chop(1);
  return text;
}

bool isDesignBaseName(const QString& text) {
  // A lone "-" that the filter lets through fails here, since '-' is no name character.
  return !text.isEmpty() && text.size() <= TfrmRenameFileInput::MaxNameLength && allNameCharacters(text);
}

TfrmRenameFileInput::TfrmRenameFileInput(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRenameFileInput"));
  // A title bar without buttons: the dialog ends through its own buttons, Enter or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  //% "frmRenameFileInput"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmRenameFileInput.Caption"), "frmRenameFileInput"));

  edRename = new QLineEdit(this);
  edRename->setObjectName(QStringLiteral("edRename"));
  // setText is cut to this length too, so a longer current name arrives shortened.
  edRename->setMaxLength(MaxNameLength);
  edRename->setAttribute(Qt::WA_InputMethodEnabled, false);
  //% "New name"
  edRename->setAccessibleName(translatedText(QT_TRID_NOOP("TfrmRenameFileInput.edRename"), "New name"));
  connect(edRename, &QLineEdit::textEdited, this, &TfrmRenameFileInput::edRenameChange);
  connect(edRename, &QLineEdit::textChanged, this, &TfrmRenameFileInput::updateOk);

  //% "Ok"
  btnOk = new QPushButton(translatedText(QT_TRID_NOOP("TfrmRenameFileInput.btnOk"), "Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  //% "Cancel"
  btnCancel = new QPushButton(translatedText(QT_TRID_NOOP("TfrmRenameFileInput.btnCancel"), "Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edRename);
  layout->addLayout(buttons);
  // Sets OK's state for the empty box, since textChanged only fires on later changes.
  updateOk();
}

void TfrmRenameFileInput::edRenameChange() {
  const QString text = edRename->text();
  const QString kept = filterRenameText(text);
  if (kept == text) return;
  // A programmatic setText emits textChanged but not textEdited, so OK is rechecked and this slot
  // is not entered again.
  edRename->setText(kept);
  edRename->setCursorPosition(static_cast<int>(kept.size()));
}

void TfrmRenameFileInput::updateOk() { btnOk->setEnabled(isDesignBaseName(edRename->text())); }

void TfrmRenameFileInput::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnMainWindow(this, parentWidget());
  edRename->setFocus();
}

std::optional<QString> askNewDesignName(QWidget* owner, const QString& currentName) {
  TfrmRenameFileInput dialog(owner);
  dialog.edRename->setText(currentName);
  // Every result other than OK is Cancel; a name OK could not accept never comes back.
  if (dialog.exec() != mrOk || !isDesignBaseName(dialog.edRename->text())) return std::nullopt;
  return dialog.edRename->text();
}
