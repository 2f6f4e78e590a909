#include "lan/lettering/TfrmArranger.h"

#include <QCoreApplication>
#include <QFile>

#include "common/widgets/Messages.h"

TfrmArranger* frmArranger = nullptr;

TfrmArranger::TfrmArranger(QWidget* owner)
    : QDialog(owner), plugins_(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) {
  setObjectName(QStringLiteral("frmArranger"));
  //% "Design Layout"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmArranger.Caption"), "Design Layout"));
  resize(800, 600);
}
