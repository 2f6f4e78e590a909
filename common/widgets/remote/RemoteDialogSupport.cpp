#include "common/widgets/remote/RemoteDialogSupport.h"

#include <QLineEdit>
#include <QPushButton>

QLineEdit* makeMessageLine(QWidget* parent, const char* name) {
  auto* line = new QLineEdit(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setReadOnly(true);
  line->setFocusPolicy(Qt::NoFocus);
  QPalette red = line->palette();
  red.setColor(QPalette::Text, Qt::red);
  line->setPalette(red);
  return line;
}

QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}
