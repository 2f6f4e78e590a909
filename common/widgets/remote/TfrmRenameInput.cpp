/*
 * A rename prompt whose line edit only ever holds pattern-name characters. filterPatternNameText
 * cuts characters from the end until all of them pass remote::isPatternNameCharacter.
 * edRenameChange applies that filter on each text change and enables OK only while the name is not
 * empty. OK and Cancel end the dialog with mrOk or mrCancel, and the caller reads the name from
 * edRename.
 */
#include "common/widgets/remote/TfrmRenameInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/protocol/remote/MachinePatternList.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"

namespace {

// Empty text passes, because no character fails the test.
bool allNameCharacters(const QString& text) {
  for (const QChar c : text)
    if (!remote::isPatternNameCharacter(c.unicode())) return false;
  return true;
}

}  // namespace

QString filterPatternNameText(QString text) {
  while (!text.isEmpty() && !allNameCharacters(text)) text.chop(1);
  return text;
}

TfrmRenameInput::TfrmRenameInput(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmRenameInput"));
  // No border icons: the dialog ends through its own buttons, Enter or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  //% "Rename"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmRenameInput.Caption"), "Rename"));

  //% "Input new name"
  const QString prompt = translatedText(QT_TRID_NOOP("TfrmRenameInput.Label1"), "Input new name");
  auto* label = new QLabel(prompt, this);
  edRename = new QLineEdit(this);
  edRename->setObjectName(QStringLiteral("edRename"));
  // The edit itself limits the text to PatternNameLength characters, before the filter ever sees
  // it.
  edRename->setMaxLength(static_cast<int>(remote::PatternNameLength));
  // Input methods are turned off, so no composed text reaches the edit.
  edRename->setAttribute(Qt::WA_InputMethodEnabled, false);
  edRename->setToolTip(prompt);
  label->setBuddy(edRename);
  connect(edRename, &QLineEdit::textChanged, this, &TfrmRenameInput::edRenameChange);

  //% "Ok"
  btnOk = new QPushButton(translatedText(QT_TRID_NOOP("TfrmRenameInput.btnOk"), "Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  //% "Cancel"
  btnCancel = new QPushButton(translatedText(QT_TRID_NOOP("TfrmRenameInput.btnCancel"), "Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Cancel is not auto-default, so it does not take over Enter when it has focus; Enter stays with
  // OK.
  btnCancel->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edRename);
  layout->addLayout(buttons);
  resize(342, 151);
  // Running the check once on the empty starting text leaves OK disabled.
  edRenameChange();
}

void TfrmRenameInput::edRenameChange() {
  const QString text = edRename->text();
  const QString kept = filterPatternNameText(text);
  if (kept != text) {
    // Setting the shorter text runs this again; the caret goes to the end.
    edRename->setText(kept);
    edRename->setCursorPosition(static_cast<int>(kept.size()));
    return;
  }
  // This is reached only once the text already passes the filter.
  btnOk->setEnabled(!kept.isEmpty());
}

void TfrmRenameInput::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog is centred on the main window each time it is shown, and focus goes to the edit.
  centreOnMainWindow(this, parentWidget());
  edRename->setFocus();
}
