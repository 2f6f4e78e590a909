/*
 * Builds a fixed-size, captioned dialog with one centred, larger-type label, centred on its owner
 * window.
 */
#include "serial/app/TexportMessageForm.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

#include "common/widgets/FormSupport.h"
#include "serial/app/SerialTexts.h"

TexportMessageForm::TexportMessageForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("exportMessageForm"));
  setWindowTitle(serialText("TexportMessageForm.Caption"));
  setFont(QFont(QStringLiteral("Arial"), 14));
  setFixedSize(298, 52);
  Label1 = new QLabel(serialText("TexportMessageForm.Label1"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(QFont(QStringLiteral("Arial"), 16));
  Label1->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  centreOnMainWindow(this, owner);
}
